#pragma once
// The core and the simulated pedal on one virtual clock, in one process.
//
// The pair drives the core through its byte-buffer interface exactly as the
// screens do, and carries every frame the core queues to the pedal and every
// message the pedal sends back to the core, at the virtual time it is due.
// Time jumps straight to the next moment anything can happen: the core's
// wake time or the pedal's next message, whichever comes first. Nothing
// waits on a real clock, so a minute of conversation runs in milliseconds.
//
// The core is one instance per process: build one Pair at a time. A step
// limit stops a run that would otherwise never end (a core that asks to be
// polled again at the same moment for ever); hit_step_limit() says so. The
// limit counts the moments of one run.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "proto/src/bytes.hpp"
#include "sim/src/pedal.hpp"

namespace sim {

struct PairEvent {
  std::uint64_t at = 0;  // virtual milliseconds
  std::string type;      // the event's "type"
  std::string json;      // the whole event text
};

struct Crossing {
  std::uint64_t at = 0;
  bool to_pedal = true;  // false: from the pedal to the core
  proto::Bytes bytes;
};

class Pair {
 public:
  explicit Pair(Options options = {});
  Pair(Options options, const ModelTable& models);
  ~Pair();
  Pair(const Pair&) = delete;
  Pair& operator=(const Pair&) = delete;

  Pedal& pedal() { return pedal_; }
  std::uint64_t now() const { return now_; }

  // Hands one command line to the core and runs the moment through.
  void command(std::string_view line);
  // Runs the clock ms forward; gives the events that came meanwhile.
  std::vector<PairEvent> run_for(std::uint64_t ms);
  // Runs until an event of that type comes (it is the last one given), or
  // until limit_ms have passed (then the last one given is not of the type).
  std::vector<PairEvent> run_until(std::string_view type, std::uint64_t limit_ms = 60000);
  // "connect", then run until "connected" or "disconnected".
  std::vector<PairEvent> connect(std::uint64_t limit_ms = 60000);

  // Everything so far.
  const std::vector<PairEvent>& events() const { return events_; }
  const std::vector<Crossing>& traffic() const { return traffic_; }
  bool hit_step_limit() const { return hit_limit_; }

  // When set, frames from the core for which it answers true never reach the
  // pedal (a link that loses messages).
  std::function<bool(const proto::Bytes&)> lose_to_pedal;
  std::size_t step_limit = 1'000'000;  // moments per run

 private:
  // Runs until `until` or until stop() says so after an event.
  void run(std::uint64_t until, const std::function<bool(const PairEvent&)>& stop);
  // One moment: deliver, poll, carry, collect; answers whether anything is
  // still to happen at this same moment.
  bool step(std::vector<PairEvent>& got, const std::function<bool(const PairEvent&)>& stop, bool& stopped);

  Pedal pedal_;
  std::uint64_t now_ = 0;
  std::optional<std::uint64_t> wake_;
  std::vector<PairEvent> events_;
  std::vector<PairEvent>* sink_ = nullptr;
  std::vector<Crossing> traffic_;
  std::size_t steps_ = 0;
  bool hit_limit_ = false;
};

// The "type" of an event text, or empty.
std::string event_type(std::string_view json);

}  // namespace sim
