#pragma once
// The pedal's data services that the connection and the commands build on:
// user file names, the global settings block and the KJU STUDIO data.
#include <cstdint>

#include "proto/src/globals.hpp"
#include "proto/src/kju.hpp"
#include "proto/src/names.hpp"
#include "session/src/command.hpp"
#include "session/src/events.hpp"
#include "session/src/pedal.hpp"

namespace session {

Task<Result<proto::UserFileName>> read_one_name(Pedal& pedal, FileKind kind, std::uint8_t slot);
// All twenty, each filed under the slot its record names; the first failure ends it.
Task<Result<UserNames>> read_all_names(Pedal& pedal);

Task<Result<proto::GlobalSettings>> read_global_settings(Pedal& pedal);

// The names of the latch functions and themes, read once per connection.
struct KjuTexts {
  std::vector<std::string> functions, themes;
};

// Gathers options, EQ, theme and texts as far as the add-on offers them.
// Nothing at all without KJU STUDIO.
Task<Result<std::optional<KjuData>>> read_kju_data(Pedal& pedal, KjuTexts& texts);

Task<Result<proto::SceneStatus>> read_scene_status(Pedal& pedal);

}  // namespace session
