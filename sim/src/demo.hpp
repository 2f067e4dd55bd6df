#pragma once
// The demo content: what a new player should see first. Where the seeded
// content is random (to shake out the editor), these presets are written by
// hand in styles a player knows: a chain in the usual order, models that fit
// the block and the name, values in musical ranges, scenes on some.
#include <array>
#include <string>
#include <vector>

#include "proto/src/preset.hpp"
#include "sim/src/models.hpp"
#include "sim/src/presets.hpp"
#include "sim/src/scenes.hpp"

namespace sim {

struct DemoContent {
  std::array<proto::Record, kPatches> factory{}, user{};
  std::array<SceneSet, kPatches> user_scenes;
  // Models the presets name that the table lacks (their blocks hold the
  // table's first model instead): none with the pedal's own list.
  std::vector<std::string> missing;
};

// The demo presets, built from the given model table.
DemoContent make_demo(const ModelTable& models);

}  // namespace sim
