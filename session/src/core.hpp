#pragma once
// One protocol core: the exchange record, the scheduler and the controller
// task. The byte-buffer interface wraps one of these; the tests drive it
// directly. No I/O and no clock reads: time arrives through `poll`.
#include <optional>
#include <string_view>

#include "session/src/controller.hpp"

namespace session {

class Core {
 public:
  Core() { scheduler_.start(task_.handle()); }
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  // One command line, already known to be valid UTF-8. Exactly "cancel"
  // sets the cancel flag at once; anything else is parsed and queued, or
  // dropped when it does not parse.
  void command(std::string_view line) {
    if (line == "cancel") {
      ex_.cancel = true;
      return;
    }
    if (auto c = parse_command(line)) ex_.commands.push_back(std::move(*c));
  }

  void midi_in(proto::ByteView frame) { ex_.incoming.emplace_back(frame.begin(), frame.end()); }

  // Runs the controller until it waits; gives the milliseconds until it
  // wants the next poll, or nothing when nothing is pending.
  std::optional<std::uint64_t> poll(std::uint64_t now_ms) {
    if (now_ms > ex_.now_ms) ex_.now_ms = now_ms;
    ex_.wake_ms.reset();
    scheduler_.run();
    if (!ex_.wake_ms) return std::nullopt;
    return *ex_.wake_ms > ex_.now_ms ? *ex_.wake_ms - ex_.now_ms : 0;
  }

  Exchange& exchange() { return ex_; }
  const Controller& controller() const { return controller_; }

 private:
  Exchange ex_;
  Scheduler scheduler_{ex_};
  Controller controller_{scheduler_};
  Task<> task_ = controller_.run();
};

}  // namespace session
