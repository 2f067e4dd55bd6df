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
  // patches that hold their preset but not its scenes: knobs turned on the
  // pedal kept changing what the scene write saved
  std::vector<std::uint8_t> without_scenes;

  bool ok() const { return differ.empty() && without_scenes.empty(); }
};

// A preset that was not checked is never also called checked. For one
// preset: "P04-2 written and checked.", or "P04-2 written, but it reads back
// differently: ...", or "P04-2: restored without its scenes: ...". For more:
// "2 of 3 presets imported and checked." when all read back as written, else
// "3 of 3 presets imported; 1 of them read back as written."; then " Scenes
// restored: n.", " Scenes left out (needs KJU STUDIO 1.1): n.", a sentence
// for each preset restored without its scenes and " Read back differently:
// P01-2, P03-1. ..." as they apply.
std::string import_summary(const ImportTally& tally);

// "P01-3: restored without its scenes: knobs were turned on the pedal while
// they were written."
std::string without_scenes_note(std::uint8_t patch);

}  // namespace proto
