#pragma once
// The exchange record: everything the host and the controller pass to each
// other. The host fills `incoming` and `commands` and reads `outgoing` and
// `events`; the controller does the opposite. Nothing here does I/O.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "proto/src/bytes.hpp"
#include "session/src/command.hpp"

namespace session {

struct Exchange {
  std::uint64_t now_ms = 0;               // never goes back
  std::optional<std::uint64_t> wake_ms;   // when the controller wants the next poll
  std::deque<proto::Bytes> outgoing;      // whole MIDI messages, oldest first
  std::deque<std::string> events;         // JSON objects, oldest first
  std::deque<proto::Bytes> incoming;      // frames from the pedal, unchecked
  std::deque<Command> commands;
  bool cancel = false;                    // set by the cancel line, cleared by jobs as they start

  void wake_at(std::uint64_t ms) {
    if (!wake_ms || ms < *wake_ms) wake_ms = ms;
  }
};

}  // namespace session
