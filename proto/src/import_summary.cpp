/*
 * Builds the closing message of an import from the tally, sentence by sentence, leaving out those
 * that do not apply.
 */
#include "proto/src/import_summary.hpp"

#include "proto/src/preset.hpp"

namespace proto {

std::string import_summary(const ImportTally& t) {
  std::string m;
  // A single preset cancelled before its write has written 0 and takes the other branch: "0 of 1
  // presets imported and checked."
  if (t.presets == 1 && t.written == 1) {
    m = patch_label(1, t.first_patch) + " written and checked.";
  } else {
    m = std::to_string(t.written) + " of " + std::to_string(t.presets) + " presets imported and checked.";
  }
  if (t.scenes_restored > 0) m += " Scenes restored: " + std::to_string(t.scenes_restored) + ".";
  if (t.scenes_left_out > 0) m += " Scenes left out (needs KJU STUDIO 1.1): " + std::to_string(t.scenes_left_out) + ".";
  if (!t.differ.empty()) {
    m += " Read back differently: ";
    for (std::size_t i = 0; i < t.differ.size(); ++i) {
      if (i > 0) m += ", ";
      m += patch_label(1, t.differ[i]);
    }
    m += ".";
  }
  return m;
}

}  // namespace proto
