#pragma once
// The simulated pedal's stored contents, made from a seed: 99 user and 99
// factory presets with plausible chains, models and values that fit the
// model table, and the scenes some user presets carry.
#include <array>
#include <cstdint>
#include <optional>

#include "proto/src/bytes.hpp"
#include "proto/src/preset.hpp"
#include "sim/src/models.hpp"
#include "sim/src/rng.hpp"
#include "sim/src/scenes.hpp"

namespace sim {

inline constexpr std::size_t kPatches = 99;

// One preset record of 459 bytes for slot (bank, patch).
proto::Record make_preset(const ModelTable& models, Rng& rng, std::uint8_t bank, std::uint8_t patch);

// The block's values for a model: every parameter at its default, the rest 0.
void reset_block_values(proto::Record& record, std::size_t block, const ModelSpec* model);

}  // namespace sim
