#pragma once
// The pure side of backups: what a backup text holds, told to the screens
// before anything is written; the patch list of a restore and the presets it
// keeps; the "backup" event. The jobs that read and write the pedal are the
// controller's.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "proto/src/text_form.hpp"

namespace proto {

// {"presets":[{"patch":p,"name":n,"scenes":s},...]} with one entry per
// preset line in text order, or {"error":message} when the text does not
// parse. Bytes that are not valid UTF-8 make the text count as empty.
std::string backup_info(std::string_view text);

// {"presets":[{"patch":p,"preset":P,"scenes":C},...]}: each preset line of
// the text in its JSON form (the "current" event's), and its scene record as
// the screens compare it: {"present":mask,"names":[4],"colours":[4],
// "contents":hex} or null. `contents` is what the scene comparison reads
// beyond the header's masks, names and colours. {"error":message} as
// backup_info.
std::string text_presets(std::string_view text);

// The patches of a restore's word, "3,7,x,9" giving 3 and 7: read in order
// up to the first entry that is not a decimal number 0..255.
std::vector<std::uint8_t> parse_patch_list(std::string_view word);

// The presets of a parsed text whose byte 1 is listed, in text order, with
// the scenes as parsed and without the global settings (never written back).
PresetCollection restore_selection(const PresetCollection& parsed, std::span<const std::uint8_t> patches);

// "P02-1: its scenes could not be read (damaged answers) and are not in
// this file."
std::string unread_scenes_note(std::uint8_t patch);

// {"type":"backup","presets":n,"scenes":m,"notes":[...],"text":t} for a
// finished backup; the notes name, in patch order, each preset whose scenes
// could not be read and are missing from the text.
std::string backup_event(const PresetCollection& backup, std::span<const std::uint8_t> unread_scenes = {});

}  // namespace proto
