#pragma once
// The exchange record: everything the host and the controller pass to each
// other. The host fills `incoming` and `commands` and reads `outgoing` and
// `events`; the controller does the opposite. Nothing here does I/O.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "proto/src/bytes.hpp"
#include "session/src/command.hpp"

namespace session {

// The queues are vectors, not deques: they hold a few items between polls,
// and in core.wasm the four deques cost 5 KB more code than vectors. The one
// queue taken from the front, `incoming`, moves the rest down.
struct Exchange {
  std::uint64_t now_ms = 0;               // never goes back
  std::optional<std::uint64_t> wake_ms;   // when the controller wants the next poll
  std::vector<proto::Bytes> outgoing;     // whole MIDI messages, oldest first
  std::vector<std::string> events;        // JSON objects, oldest first
  std::vector<proto::Bytes> incoming;     // frames from the pedal, unchecked
  std::vector<Command> commands;
  bool cancel = false;                    // set by the cancel line, cleared by jobs as they start

  void wake_at(std::uint64_t ms) {
    if (!wake_ms || ms < *wake_ms) wake_ms = ms;
  }
};

}  // namespace session
