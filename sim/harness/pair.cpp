/*
 * Plays the core and the simulated pedal against each other on one virtual clock. The calls that
 * return events point sink_ at a local vector for the length of a run, then clear it. run()
 * repeats step() until a moment is quiet, then jumps now_ to the next wake time or pedal message.
 * Each event lands in events_ and in the current list.
 */
#include "sim/harness/pair.hpp"

#include <cmath>

#include "testing/core_abi.hpp"

namespace sim {

// Matches only text that starts with exactly {"type":" so a space or another key in front gives an
// empty type.
std::string event_type(std::string_view json) {
  constexpr std::string_view head = "{\"type\":\"";
  if (json.substr(0, head.size()) != head) return {};
  auto end = json.find('"', head.size());
  return end == std::string_view::npos ? std::string{} : std::string(json.substr(head.size(), end - head.size()));
}

Pair::Pair(Options options) : pedal_(options) { core_reset(); }
Pair::Pair(Options options, const ModelTable& models) : pedal_(options, models) { core_reset(); }
Pair::~Pair() { core_reset(); }

void Pair::command(std::string_view line) {
  testing_pair::lend_line(line);
  run(now_, {});
}

std::vector<PairEvent> Pair::run_for(std::uint64_t ms) {
  std::vector<PairEvent> got;
  sink_ = &got;
  run(now_ + ms, {});
  sink_ = nullptr;
  return got;
}

std::vector<PairEvent> Pair::run_until(std::string_view type, std::uint64_t limit_ms) {
  std::vector<PairEvent> got;
  sink_ = &got;
  std::string wanted(type);
  run(now_ + limit_ms, [&](const PairEvent& e) { return e.type == wanted; });
  sink_ = nullptr;
  return got;
}

std::vector<PairEvent> Pair::connect(std::uint64_t limit_ms) {
  std::vector<PairEvent> got;
  sink_ = &got;
  testing_pair::lend_line("connect");
  run(now_ + limit_ms, [](const PairEvent& e) { return e.type == "connected" || e.type == "disconnected"; });
  sink_ = nullptr;
  return got;
}

void Pair::run(std::uint64_t until, const std::function<bool(const PairEvent&)>& stop) {
  std::vector<PairEvent> scratch;
  std::vector<PairEvent>& got = sink_ ? *sink_ : scratch;
  bool stopped = false;
  // The count starts over with each run, but hit_limit_ stays set, so after one overrun a later
  // run ends after a single step.
  steps_ = 0;
  for (;;) {
    while (step(got, stop, stopped)) {
      if (stopped || hit_limit_) return;
    }
    if (stopped || hit_limit_) return;
    std::optional<std::uint64_t> next = wake_;
    if (auto due = pedal_.next_due(); due && (!next || *due < *next)) next = due;
    if (!next || *next > until) {
      if (now_ < until) {
        now_ = until;
        continue;  // one last look at the end of the run
      }
      return;
    }
    now_ = std::max(now_, *next);
  }
}

bool Pair::step(std::vector<PairEvent>& got, const std::function<bool(const PairEvent&)>& stop, bool& stopped) {
  if (++steps_ > step_limit) {
    hit_limit_ = true;
    return false;
  }
  for (auto& m : pedal_.take_due(now_)) {
    testing_pair::lend_frame(m);
    traffic_.push_back({now_, false, std::move(m)});
  }
  double wait = core_poll(static_cast<double>(now_));
  wake_.reset();
  // Rounding up keeps the core from being polled early: a wait of 0.2 at 100 wakes at 101. A
  // negative wait leaves no wake time.
  if (wait >= 0) wake_ = now_ + static_cast<std::uint64_t>(std::ceil(wait));
  bool sent = false;
  for (auto& m : testing_pair::take_frames()) {
    sent = true;
    // The pedal must get the frame before it is moved into traffic_, which records lost frames
    // too.
    if (!lose_to_pedal || !lose_to_pedal(m)) pedal_.receive(m, now_);
    traffic_.push_back({now_, true, std::move(m)});
  }
  for (auto& json : testing_pair::take_event_texts()) {
    PairEvent e{now_, event_type(json), json};
    events_.push_back(e);
    got.push_back(e);
    if (stop && stop(e)) stopped = true;
  }
  if (stopped) return false;
  auto due = pedal_.next_due();
  return sent || (wake_ && *wake_ <= now_) || (due && *due <= now_);
}

}  // namespace sim
