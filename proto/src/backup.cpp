/*
 * Turns backup texts into JSON for the screens and back into a choice of presets to restore.
 * backup_info and text_presets parse a text afresh on each call and answer with its presets or an
 * error; parse_patch_list supplies the patches by which restore_selection filters a parsed
 * collection. backup_event goes the other way, writing a collection out as text.
 */
#include "proto/src/backup.hpp"

#include <algorithm>

#include "proto/src/hex.hpp"
#include "proto/src/json.hpp"
#include "proto/src/utf8.hpp"

namespace proto {

std::string backup_info(std::string_view text) {
  const ParsedText parsed = parse_text(is_valid_utf8(text) ? text : std::string_view());
  Json j;
  j.object();
  if (!parsed.collection) {
    j.str("error", parsed.error);
    // Present only when the parser named damaged lines; text_presets gives the message alone.
    if (!parsed.damaged.empty()) {
      j.key("damaged").array();
      for (const std::size_t line : parsed.damaged) j.num(line);
      j.end();
    }
    j.end();
    return j.take();
  }
  j.key("presets").array();
  for (const Record& r : parsed.collection->presets) {
    j.object().num("patch", r[at::kPatch]).str("name", preset_name(r));
    j.boolean("scenes", parsed.collection->scenes.count(r[at::kPatch]) != 0).end();
  }
  j.end().end();
  return j.take();
}

namespace {

void write_scene_json(Json& j, const SceneRecord& scenes) {
  const SceneHeader& h = scenes.header;
  // The mask is stored low byte first: h[2] = 5 and h[3] = 1 give 261.
  j.object().num("present", static_cast<unsigned>(h[2] | (h[3] << 8)));
  j.key("names").array();
  for (std::size_t n = 0; n < 4; ++n) j.num(h[12 + n]);
  j.end().key("colours").array();
  for (std::size_t n = 0; n < 4; ++n) j.num(h[16 + n]);
  // The bytes the scene comparison reads besides the masks, names and
  // colours: header bytes 4..11 and the body past its identifier.
  std::string contents;
  append_hex(contents, ByteView(h).subspan(4, 8));
  // Without a body, contents holds the eight header bytes alone.
  if (scenes.body) append_hex(contents, ByteView(*scenes.body).subspan(4));
  j.end().str("contents", contents).end();
}

}  // namespace

std::string text_presets(std::string_view text) {
  const ParsedText parsed = parse_text(is_valid_utf8(text) ? text : std::string_view());
  Json j;
  j.object();
  if (!parsed.collection) {
    j.str("error", parsed.error).end();
    return j.take();
  }
  j.key("presets").array();
  for (const Record& r : parsed.collection->presets) {
    // The key is left waiting for its value, so both branches below must write exactly one.
    j.object().num("patch", r[at::kPatch]).key("preset").raw(preset_json(r)).key("scenes");
    const auto found = parsed.collection->scenes.find(r[at::kPatch]);
    if (found == parsed.collection->scenes.end()) j.null();
    else write_scene_json(j, found->second);
    j.end();
  }
  j.end().end();
  return j.take();
}

// An empty entry also ends the list, so "3,,7" gives 3. One leading plus is dropped, and
// duplicates are kept.
std::vector<std::uint8_t> parse_patch_list(std::string_view word) {
  std::vector<std::uint8_t> patches;
  for (;;) {
    const std::size_t comma = word.find(',');
    std::string_view entry = word.substr(0, comma);
    if (!entry.empty() && entry[0] == '+') entry.remove_prefix(1);
    if (entry.empty()) break;
    unsigned n = 0;
    bool number = true;
    for (char c : entry) {
      // Testing after each digit keeps n from overflowing; "256" fails at its last digit and adds
      // nothing, though earlier patches stay.
      if (c < '0' || c > '9' || (n = n * 10 + static_cast<unsigned>(c - '0')) > 255) {
        number = false;
        break;
      }
    }
    if (!number) break;
    patches.push_back(static_cast<std::uint8_t>(n));
    if (comma == std::string_view::npos) break;
    word.remove_prefix(comma + 1);
  }
  return patches;
}

// A patch listed twice still keeps its preset once. Scenes are copied whole, so they can include
// patches that were not chosen.
PresetCollection restore_selection(const PresetCollection& parsed, std::span<const std::uint8_t> patches) {
  PresetCollection kept;
  kept.scenes = parsed.scenes;
  for (const Record& r : parsed.presets) {
    if (std::find(patches.begin(), patches.end(), r[at::kPatch]) != patches.end()) kept.presets.push_back(r);
  }
  return kept;
}

std::string unread_scenes_note(std::uint8_t patch) {
  return patch_label(1, patch) + ": its scenes could not be read (damaged answers) and are not in this file.";
}

std::string backup_event(const PresetCollection& backup, std::span<const std::uint8_t> unread_scenes) {
  Json j = event("backup");
  j.num("presets", backup.presets.size()).num("scenes", backup.scenes.size());
  j.key("notes").array();
  // Notes follow the order of the span, so the caller must pass it in patch order.
  for (std::uint8_t patch : unread_scenes) j.str(unread_scenes_note(patch));
  j.end();
  j.str("text", write_text(backup));
  j.end();
  return j.take();
}

}  // namespace proto
