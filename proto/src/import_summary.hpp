#pragma once
// The message that ends an import (put and restore): what was written and
// checked, what happened to scenes, and which presets read back differently.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace proto {

struct ImportTally {
  std::size_t presets = 0;           // presets in the collection
  std::size_t written = 0;           // presets written before the end or a cancel
  std::uint8_t first_patch = 0;      // the patch of the collection's first preset
  std::size_t scenes_restored = 0;   // scene records written
  std::size_t scenes_left_out = 0;   // scene records the pedal cannot take
  std::vector<std::uint8_t> differ;  // patches that read back differently, as noted

  bool ok() const { return differ.empty(); }
};

// "P04-2 written and checked." for one preset, else "2 of 3 presets imported
// and checked.", then " Scenes restored: n.", " Scenes left out (needs KJU
// STUDIO 1.1): n." and " Read back differently: P01-2, P03-1." as they apply.
std::string import_summary(const ImportTally& tally);

}  // namespace proto
