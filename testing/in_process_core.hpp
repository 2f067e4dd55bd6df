#pragma once
// The scripted pair's view of a core built in-process, with its exchange
// record open to the checks.
#include "session/src/core.hpp"
#include "testing/scripted_pair.hpp"

namespace testing_pair {

struct InProcessCore : CoreSide {
  session::Core core;

  void command(const std::string& line) override { core.command(line); }
  void midi_in(const Bytes& frame) override { core.midi_in(frame); }
  double poll(std::uint64_t now_ms) override {
    auto wait = core.poll(now_ms);
    return wait ? static_cast<double>(*wait) : -1.0;
  }
  std::vector<Bytes> take_midi() override {
    auto& q = core.exchange().outgoing;
    std::vector<Bytes> out(q.begin(), q.end());
    q.clear();
    return out;
  }
  std::vector<std::string> take_events() override {
    auto& q = core.exchange().events;
    std::vector<std::string> out(q.begin(), q.end());
    q.clear();
    return out;
  }
};

}  // namespace testing_pair
