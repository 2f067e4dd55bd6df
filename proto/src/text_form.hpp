#pragma once
// The one text form of presets: an exported preset and a full backup alike.
// A header line, optional global settings, a line per preset record, a line
// per preset with scene data, and an end line that counts the presets:
//
//   KJU-AMPERO-MINI-BACKUP 1
//   globals <100 bytes in hex>
//   preset <459 bytes in hex>
//   scenes <patch> <26 header bytes in hex> <886 body bytes in hex, or ->
//   end <number of preset lines>
//
// Every line ends with a line feed; hex is two lower-case digits a byte.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "proto/src/globals.hpp"
#include "proto/src/preset.hpp"
#include "proto/src/scene_data.hpp"

namespace proto {

inline constexpr std::string_view kTextHeader = "KJU-AMPERO-MINI-BACKUP 1";
inline constexpr std::string_view kNotABackup = "this is not an KJU Ampero Mini backup";
inline constexpr std::string_view kBackupIncomplete = "the backup file is incomplete";
inline constexpr std::string_view kBackupDamagedAtLine = "the backup is damaged at line ";

// What a text holds once parsed. Each preset names its own slot in bytes 0
// and 1; scenes are filed by patch, in ascending order.
struct PresetCollection {
  std::optional<GlobalSettings> globals;
  std::vector<Record> presets;
  std::map<std::uint8_t, SceneRecord> scenes;
};

std::string write_text(const PresetCollection& collection);

// A collection, or the message that says why the text is not one.
struct ParsedText {
  std::optional<PresetCollection> collection;
  std::string error;
  // When the text is refused for damaged lines: every such line's number, in
  // order (the error names the first). The parse goes on past a damaged line
  // so that one reading finds them all.
  std::vector<std::size_t> damaged;
};

// Blank lines are skipped and lines are trimmed; lines are counted among the
// lines that are not blank, the header being line 1. Lines of unknown
// keywords are skipped; nothing after a correct end line is read.
ParsedText parse_text(std::string_view text);

// The one preset of a text that `put` writes: the preset whose byte 1 is
// from, placed in user slot to, with the scenes filed under from now filed
// under to. Nothing when the text has no preset for from.
std::optional<PresetCollection> put_selection(const PresetCollection& parsed, std::uint8_t from, std::uint8_t to);

// What `export` hands out: the one record, placed in user slot patch (also
// when it came from the factory bank), with its scenes under patch.
PresetCollection exported_collection(const Record& record, std::uint8_t patch, std::optional<SceneRecord> scenes);

// {"type":"exported","label":...,"name":...,"text":...}: the label is the
// slot read, with the bank as given; the name that of the record.
std::string exported_event(unsigned bank, std::uint8_t patch, const PresetCollection& exported);

}  // namespace proto
