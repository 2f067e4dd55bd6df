#pragma once
// What the tests of the core against the simulated pedal share.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "sim/harness/pair.hpp"
#include "testing/core_abi.hpp"

namespace integration {

using sim::Options;
using sim::Pair;
using sim::PairEvent;

// The events from the n-th on.
inline std::vector<PairEvent> since(const Pair& pair, std::size_t n) {
  return std::vector<PairEvent>(pair.events().begin() + static_cast<std::ptrdiff_t>(n), pair.events().end());
}

inline std::vector<PairEvent> of_type(const std::vector<PairEvent>& events, const std::string& type) {
  std::vector<PairEvent> out;
  for (const auto& e : events)
    if (e.type == type) out.push_back(e);
  return out;
}

inline std::vector<std::string> types(const std::vector<PairEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.type);
  return out;
}

// Runs one command line for `ms`; gives what it reported.
inline std::vector<PairEvent> run(Pair& pair, const std::string& line, std::uint64_t ms = 15000) {
  const std::size_t mark = pair.events().size();
  pair.command(line);
  pair.run_for(ms);
  return since(pair, mark);
}

// Connected, with the user bank's names read.
inline void settle_in(Pair& pair) {
  pair.command("connect");
  pair.run_for(8000);
}

// Lines handed to the core before it is polled again: one batch. "cancel"
// this way acts at once, as it does while a job runs.
inline void queue_together(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) testing_pair::lend_line(line);
}

}  // namespace integration
