#pragma once
// Moving the pedal between its preset slots: making a stored preset current,
// saving the current preset into a user slot, and the scene data KJU STUDIO
// keeps for each stored user preset.
#include <cstdint>
#include <optional>

#include "proto/src/scene_data.hpp"
#include "session/src/pedal.hpp"

namespace session {

// Bank select and program change, then a quiet time.
Task<> select_slot(Pedal& pedal, std::uint8_t bank, std::uint8_t patch);
// Stores the pedal's current preset into user slot `patch`; done when the
// pedal answers the identification request that follows.
Task<Status> save_into(Pedal& pedal, std::uint8_t patch);

// What reading the scene data of a stored user preset found: its record,
// or none; `damaged` when none is because the answers kept failing their
// checks, so that what the pedal holds is not known.
struct SceneRead {
  std::optional<proto::SceneRecord> record;
  bool damaged = false;
};

// A part whose answers fail their checks is asked for again, twice at most.
inline constexpr int kSceneReadTries = 3;

// The scene data of a stored user preset. A header without its mark means
// the preset has none.
Task<Result<SceneRead>> read_scene_data(Pedal& pedal, std::uint8_t patch);
// Writes the record into the preset in the edit buffer and saves it into `patch`.
Task<Status> write_scene_data(Pedal& pedal, std::uint8_t patch, const proto::SceneRecord& record);

}  // namespace session
