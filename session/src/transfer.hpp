#pragma once
// Reading a preset from the pedal and writing one into a user slot, packet
// by packet, with the time limits of each step. The packets themselves are
// proto/src/transfer's.
#include <cstdint>
#include <optional>

#include "proto/src/preset.hpp"
#include "session/src/pedal.hpp"

namespace session {

struct Slot {
  std::uint8_t bank, patch;
};

struct ReadPreset {
  proto::Record record;
  std::uint8_t bank, patch;  // where the pedal says it comes from
};

// Reads the current preset (no slot) or a stored one.
Task<Result<ReadPreset>> read_preset(Pedal& pedal, std::optional<Slot> slot);

// Writes the record into user slot `patch`; forgets the remembered chain.
Task<Status> write_preset(Pedal& pedal, const proto::Record& record, std::uint8_t patch);

}  // namespace session
