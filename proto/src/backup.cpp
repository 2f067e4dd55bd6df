#include "proto/src/backup.hpp"

#include <algorithm>

#include "proto/src/json.hpp"

namespace proto {

bool is_valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra;
    std::uint32_t cp, least;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, cp = c & 0x1F, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (s.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::string backup_info(std::string_view text) {
  const ParsedText parsed = parse_text(is_valid_utf8(text) ? text : std::string_view());
  Json j;
  j.object();
  if (!parsed.collection) {
    j.str("error", parsed.error).end();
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

PresetCollection restore_selection(const PresetCollection& parsed, std::span<const std::uint8_t> patches) {
  PresetCollection kept;
  kept.scenes = parsed.scenes;
  for (const Record& r : parsed.presets) {
    if (std::find(patches.begin(), patches.end(), r[at::kPatch]) != patches.end()) kept.presets.push_back(r);
  }
  return kept;
}

std::string backup_event(const PresetCollection& backup) {
  Json j = event("backup");
  j.num("presets", backup.presets.size()).num("scenes", backup.scenes.size()).str("text", write_text(backup));
  j.end();
  return j.take();
}

}  // namespace proto
