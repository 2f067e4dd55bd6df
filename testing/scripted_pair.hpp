#pragma once
// A core and a scripted pedal on one virtual clock, for the core's tests.
// The script sees every message the core sends and says what the pedal
// answers and how long it takes; the pair jumps time from one wake to the
// next and keeps everything that crossed, with its time, for the checks.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "proto/src/bytes.hpp"
#include "proto/src/frame.hpp"

namespace testing_pair {

using proto::Bytes;

// The core as the pair drives it: through the C interface or in-process.
struct CoreSide {
  virtual ~CoreSide() = default;
  virtual void command(const std::string& line) = 0;
  virtual void midi_in(const Bytes& frame) = 0;
  virtual double poll(std::uint64_t now_ms) = 0;
  virtual std::vector<Bytes> take_midi() = 0;
  virtual std::vector<std::string> take_events() = 0;
};

struct Answer {
  Bytes frame;
  std::uint64_t after_ms = 1;
};

struct Sent {
  std::uint64_t at;
  Bytes bytes;
};

struct Event {
  std::uint64_t at;
  std::string json;
};

// The pedal's part: the answers to one message (none for silence).
using Script = std::function<std::vector<Answer>(const Bytes& message, std::uint64_t now)>;

// Answers identification, sync and the KJU STUDIO probe like a pedal with
// the add-on; everything else goes unanswered.
inline std::vector<Answer> plain_pedal(const Bytes& m, std::uint64_t, std::optional<Bytes> probe_answer = Bytes{0, 1, 1, 1, 7}) {
  auto f = proto::recognise_frame(m);
  if (!f) return {};
  if (f->command == proto::cmd::kRead && (f->address == 0x500 || f->address == 0x501))
    return {{proto::build_frame(proto::cmd::kData, f->address, f->address == 0x500 ? Bytes{0, 5} : Bytes{0})}};
  if (f->command == proto::cmd::kKjuRequest && f->address == proto::kju_address(1) && probe_answer)
    return {{proto::build_frame(proto::cmd::kKjuAnswer, f->address, *probe_answer)}};
  return {};
}

class Pair {
 public:
  Pair(CoreSide& core, Script script) : core_(core), script_(std::move(script)) {}

  std::uint64_t now() const { return now_; }
  void command(const std::string& line) {
    core_.command(line);
    step();
  }
  // The pedal speaks unasked at `at`.
  void unasked(Bytes frame, std::uint64_t at) { due_.emplace(at, std::move(frame)); }

  // Runs until `until_ms`, or until `stop` says so after an event.
  void run_until(std::uint64_t until_ms, const std::function<bool(const Event&)>& stop = {}) {
    stop_ = stop;
    stopped_ = false;
    while (!stopped_) {
      std::optional<std::uint64_t> next = wake_;
      if (!due_.empty() && (!next || due_.begin()->first < *next)) next = due_.begin()->first;
      if (!next || *next > until_ms) {
        now_ = std::max(now_, until_ms);
        step();
        break;
      }
      now_ = std::max(now_, *next);
      step();
    }
  }
  void run_for(std::uint64_t ms) { run_until(now_ + ms); }
  // Runs until an event of that type (or the limit); gives it.
  std::optional<Event> run_to(const std::string& type, std::uint64_t limit_ms = 600000) {
    const std::string needle = "{\"type\":\"" + type + "\"";
    std::optional<Event> hit;
    run_until(now_ + limit_ms, [&](const Event& e) {
      if (e.json.rfind(needle, 0) != 0) return false;
      hit = e;
      return true;
    });
    return hit;
  }

  std::vector<Sent> sent;
  std::vector<Event> events;

 private:
  // Delivers what is due and polls, again at once while the core asks to be
  // polled at the current time.
  void step() {
    for (int spins = 0; spins < 100000; ++spins) {
      for (auto it = due_.begin(); it != due_.end() && it->first <= now_;) {
        core_.midi_in(it->second);
        it = due_.erase(it);
      }
      double wait = core_.poll(now_);
      wake_.reset();
      if (wait >= 0) wake_ = now_ + static_cast<std::uint64_t>(wait);
      for (auto& m : core_.take_midi()) {
        for (auto& a : script_(m, now_)) due_.emplace(now_ + a.after_ms, std::move(a.frame));
        sent.push_back({now_, std::move(m)});
      }
      for (auto& e : core_.take_events()) {
        events.push_back({now_, std::move(e)});
        if (stop_ && stop_(events.back())) stopped_ = true;
      }
      bool more_now = (wake_ && *wake_ <= now_) || (!due_.empty() && due_.begin()->first <= now_);
      if (stopped_ || !more_now) return;
    }
  }

  CoreSide& core_;
  Script script_;
  std::uint64_t now_ = 0;
  std::optional<std::uint64_t> wake_;
  std::multimap<std::uint64_t, Bytes> due_;
  std::function<bool(const Event&)> stop_;
  bool stopped_ = false;
};

}  // namespace testing_pair
