/*
 * Writes a collection of presets as text, reads such a text back, and makes collections of one
 * preset for a single-slot write or an export. Parsing draws trimmed lines from one reader and
 * hands each by its keyword to a helper, which adds a fully checked item to the collection or
 * refuses it. Refused lines are only noted by number, and the end line settles the result: noted
 * damage is reported ahead of a wrong count, and a text that runs out before its end line is
 * refused.
 */
#include "proto/src/text_form.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "proto/src/decimal.hpp"
#include "proto/src/hex.hpp"
#include "proto/src/json.hpp"

namespace proto {
namespace {

// Patches run from 0 to 98. The size of Taken and the range checks in take_preset and take_scenes
// rest on this value.
constexpr std::uint8_t kLastPatch = 98;

// Exactly N bytes of hex, upper or lower case.
template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> hex_bytes(std::string_view s) {
  // The exact length comes first, so the loop below can read two characters a byte without passing
  // the end.
  if (s.size() != 2 * N) return std::nullopt;
  std::array<std::uint8_t, N> out;
  for (std::size_t i = 0; i < N; ++i) {
    const int hi = hex_digit(s[2 * i]), lo = hex_digit(s[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return out;
}

// Digits with an optional leading "+"; nothing when it is not a number or
// does not fit below limit.
std::optional<std::uint64_t> decimal(std::string_view s, std::uint64_t limit) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
    // Checking after each digit also prevents overflow: with the largest limit used here, 10^18, n
    // is at most 10^18 before a step and about 10^19 after it, which fits in 64 bits. The limit
    // itself is accepted.
    if (n > limit) return std::nullopt;
  }
  return n;
}

// The line feed is absent because Lines cuts the text there; "\r" is present so that lines ending
// in CR LF read the same.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// Reads the text's non-blank lines one by one, trimmed.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}
  std::optional<std::string_view> next() {
    while (!done_) {
      const std::size_t lf = rest_.find('\n');
      const std::string_view line = trim(rest_.substr(0, lf));
      if (lf == std::string_view::npos) {
        // A last line without a line feed is still returned; the flag ends the loop on the call
        // after it.
        done_ = true;
      } else {
        rest_.remove_prefix(lf + 1);
      }
      if (!line.empty()) {
        // Blank lines are not counted, so a number in an error can be lower than the one an editor
        // shows.
        ++number_;
        return line;
      }
    }
    return std::nullopt;
  }
  std::size_t number() const { return number_; }

 private:
  std::string_view rest_;
  std::size_t number_ = 0;
  bool done_ = false;
};

// Two spaces in a row give an empty piece. The pieces are views into the text given.
std::vector<std::string_view> split_at_spaces(std::string_view s) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const std::size_t sp = s.find(' ');
    pieces.push_back(s.substr(0, sp));
    if (sp == std::string_view::npos) return pieces;
    s.remove_prefix(sp + 1);
  }
}

// The patches already taken: a flag for each, which in core.wasm is far less
// code than a set.
using Taken = std::array<bool, kLastPatch + 1>;

bool take_preset(PresetCollection& c, Taken& patches, std::string_view hex) {
  const auto bytes = hex_bytes<kRecordSize>(hex);
  if (!bytes) return false;
  const Record& r = *bytes;
  // The order matters: the patch is known to be at most 98 before it indexes the flags, and its
  // flag is set only after the bank and range have passed, so a refused record does not block a
  // later good one. A second record for a patch finds the flag set and is refused.
  if (r[at::kBank] == 0 || r[at::kPatch] > kLastPatch || std::exchange(patches[r[at::kPatch]], true)) return false;
  c.presets.push_back(r);
  return true;
}

bool take_scenes(PresetCollection& c, std::string_view rest) {
  const auto pieces = split_at_spaces(rest);
  if (pieces.size() < 3) return false;
  const auto patch = decimal(pieces[0], 255);
  if (!patch || *patch > kLastPatch) return false;
  const auto header = hex_bytes<kSceneHeaderSize>(pieces[1]);
  if (!header || !is_scene_header(*header)) return false;
  SceneRecord record{*header, std::nullopt};
  if (pieces[2] != "-") {
    const auto body = hex_bytes<kSceneBodySize>(pieces[2]);
    if (!body || !body_fits_header(*body, *header)) return false;
    record.body = *body;
  }
  // emplace keeps the first entry, so a second scenes line for the same patch counts as damaged.
  return c.scenes.emplace(static_cast<std::uint8_t>(*patch), record).second;
}

ParsedText failed(std::string message) { return {std::nullopt, std::move(message), {}}; }

}  // namespace

std::string write_text(const PresetCollection& c) {
  std::string out;
  out.reserve(64 + c.presets.size() * (8 + 2 * kRecordSize) + c.scenes.size() * (16 + 2 * (26 + 886)));
  out += kTextHeader;
  out += '\n';
  if (c.globals) {
    out += "globals ";
    append_hex(out, *c.globals);
    out += '\n';
  }
  for (const Record& r : c.presets) {
    out += "preset ";
    append_hex(out, r);
    out += '\n';
  }
  for (const auto& [patch, scenes] : c.scenes) {
    out += "scenes " + int_text(patch) + " ";
    append_hex(out, scenes.header);
    out += ' ';
    if (scenes.body) {
      append_hex(out, *scenes.body);
    } else {
      out += '-';
    }
    out += '\n';
  }
  out += "end " + int_text(c.presets.size()) + "\n";
  return out;
}

ParsedText parse_text(std::string_view text) {
  Lines lines(text);
  const auto first = lines.next();
  if (!first || *first != kTextHeader) return failed(std::string(kNotABackup));

  PresetCollection c;
  Taken patches{};
  std::vector<std::size_t> damaged;
  // Call this only with damage noted, and only to return: it reads the first number, then moves
  // the list away.
  const auto refused_for_damage = [&damaged] {
    ParsedText refused = failed(std::string(kBackupDamagedAtLine) + int_text(damaged.front()));
    refused.damaged = std::move(damaged);
    return refused;
  };
  while (const auto line = lines.next()) {
    const std::size_t sp = line->find(' ');
    const std::string_view keyword = line->substr(0, sp);
    const std::string_view rest = sp == std::string_view::npos ? std::string_view() : line->substr(sp + 1);
    bool good = true;
    if (keyword == "globals") {
      const auto globals = hex_bytes<kGlobalSettingsSize>(rest);
      good = globals.has_value();
      if (good) c.globals = *globals;
    } else if (keyword == "preset") {
      good = take_preset(c, patches, rest);
    } else if (keyword == "scenes") {
      good = take_scenes(c, rest);
    } else if (keyword == "end") {
      // A refused preset line is missing from c.presets and would make the count wrong too, so the
      // damage is reported first.
      if (!damaged.empty()) return refused_for_damage();
      const auto count = decimal(rest, 1000000000000000000u);
      if (!count || *count != c.presets.size()) return failed(std::string(kBackupIncomplete));
      return {std::move(c), {}, {}};
    }
    // A damaged line changes nothing in c, so the lines after it read as
    // they would without it.
    if (!good) damaged.push_back(lines.number());
  }
  if (!damaged.empty()) return refused_for_damage();
  return failed(std::string(kBackupIncomplete));
}

std::optional<PresetCollection> put_selection(const PresetCollection& parsed, std::uint8_t from, std::uint8_t to) {
  const auto it = std::find_if(parsed.presets.begin(), parsed.presets.end(),
                               [&](const Record& r) { return r[at::kPatch] == from; });
  if (it == parsed.presets.end()) return std::nullopt;
  PresetCollection one;
  // The slot is rewritten in a copy, so parsed keeps its own.
  one.presets.push_back(*it);
  set_place(one.presets.back(), to);
  if (const auto scenes = parsed.scenes.find(from); scenes != parsed.scenes.end()) {
    one.scenes.emplace(to, scenes->second);
  }
  return one;
}

PresetCollection exported_collection(const Record& record, std::uint8_t patch, std::optional<SceneRecord> scenes) {
  PresetCollection c;
  c.presets.push_back(record);
  set_place(c.presets.back(), patch);
  if (scenes) c.scenes.emplace(patch, *scenes);
  return c;
}

std::string exported_event(unsigned bank, std::uint8_t patch, const PresetCollection& exported) {
  Json j = event("exported");
  j.str("label", patch_label(bank, patch));
  j.str("name", exported.presets.empty() ? std::string() : preset_name(exported.presets.front()));
  j.str("text", write_text(exported)).end();
  return j.take();
}

}  // namespace proto
