/*
 * Composes the closing message of an import from the counts and patch lists of a tally. A single
 * preset that was written is named by its label; other imports are reported as counts, followed by
 * notes on scenes and differing presets.
 */
#include "proto/src/import_summary.hpp"

#include "proto/src/decimal.hpp"
#include "proto/src/preset.hpp"

namespace proto {

namespace {

constexpr std::string_view kMayBeKnob = "a knob may have been turned on the pedal.";

std::string labels(const std::vector<std::uint8_t>& patches) {
  std::string out;
  for (std::size_t i = 0; i < patches.size(); ++i) {
    if (i > 0) out += ", ";
    out += patch_label(1, patches[i]);
  }
  return out;
}

}  // namespace

std::string without_scenes_note(std::uint8_t patch) {
  return patch_label(1, patch) + ": restored without its scenes: knobs were turned on the pedal while they were written.";
}

std::string import_summary(const ImportTally& t) {
  std::string m;
  // A lone preset that was not written takes the counted form below, "0 of 1".
  if (t.presets == 1 && t.written == 1) {
    const std::string label = patch_label(1, t.first_patch);
    // Missing scenes take precedence: if the patch is in both lists, only the scenes note appears.
    if (!t.without_scenes.empty()) {
      m = without_scenes_note(t.first_patch);
    } else if (!t.differ.empty()) {
      m = label + " written, but it reads back differently: " + std::string(kMayBeKnob) + " Import it again.";
    } else {
      m = label + " written and checked.";
      if (t.scenes_restored > 0) m += " Scenes restored: " + int_text(t.scenes_restored) + ".";
    }
    if (t.scenes_left_out > 0) m += " Scenes left out (needs KJU STUDIO 1.1): " + int_text(t.scenes_left_out) + ".";
    return m;
  }
  m = int_text(t.written) + " of " + int_text(t.presets) + " presets imported";
  if (t.ok()) {
    m += " and checked.";
  } else {
    // The subtraction is unsigned, so both lists may hold only written presets, and no patch may
    // be in both, or it is taken off twice. Three written, one differing and one without scenes
    // leave 1.
    const std::size_t as_written = t.written - t.differ.size() - t.without_scenes.size();
    m += "; " + int_text(as_written) + " of them read back as written.";
  }
  if (t.scenes_restored > 0) m += " Scenes restored: " + int_text(t.scenes_restored) + ".";
  if (t.scenes_left_out > 0) m += " Scenes left out (needs KJU STUDIO 1.1): " + int_text(t.scenes_left_out) + ".";
  for (std::uint8_t patch : t.without_scenes) m += " " + without_scenes_note(patch);
  if (!t.differ.empty()) {
    m += " Read back differently: " + labels(t.differ) + ". A knob may have been turned on the pedal. Import " +
         (t.differ.size() == 1 ? "it" : "them") + " again.";
  }
  return m;
}

}  // namespace proto
