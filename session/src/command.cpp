/*
 * Turns the text of one command into a Command, or into nullopt when its name, a number or its
 * shape is wrong. parse_command cuts the text at the first newline into head and body, splits the
 * head into words and goes by the first one: commands with free text are split again at single
 * blanks, a few others have branches of their own, and the rest are looked up in kPlainShapes.
 * Single numbers end up in digits(), which holds each to the limit its caller gives. is_edit and
 * edit_key work on a parsed command, telling whether it is an edit and what the edit acts on.
 */
#include "session/src/command.hpp"

#include <array>

#include "proto/src/backup.hpp"
#include "proto/src/hex.hpp"

namespace session {
namespace {

// ---- words -------------------------------------------------------------

// Reads one UTF-8 code point at s[i] (the line is known to be valid UTF-8).
char32_t code_point(std::string_view s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  // The lead byte tells how many bytes follow, and the mask keeps the bits of it that belong to
  // the value. For E2 82 AC two follow: E2 leaves 2, then 82 makes it 0x82 and AC makes it 0x20AC.
  int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
  char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
  ++i;
  for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return cp;
}

bool is_white(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The head split at any run of white space.
std::vector<std::string_view> words(std::string_view head) {
  std::vector<std::string_view> out;
  std::size_t i = 0, start = 0;
  bool in_word = false;
  while (i < head.size()) {
    std::size_t at = i;
    bool white = is_white(code_point(head, i));
    if (white && in_word) out.push_back(head.substr(start, at - start));
    if (!white && !in_word) start = at;
    in_word = !white;
  }
  if (in_word) out.push_back(head.substr(start));
  return out;
}

// The head split at the first `count` (at most 3) single blanks; the last
// piece is the rest.
std::optional<std::array<std::string_view, 4>> blank_pieces(std::string_view head, int count) {
  std::array<std::string_view, 4> out;
  for (int k = 0; k < count; ++k) {
    auto at = head.find(' ');
    // One blank too few refuses the line, so "rename 5" fails while "rename 5 " has an empty text.
    // Blanks are not merged: in "rename 5  My Tone" the second of the two belongs to the text.
    if (at == std::string_view::npos) return std::nullopt;
    out[static_cast<std::size_t>(k)] = head.substr(0, at);
    head.remove_prefix(at + 1);
  }
  out[static_cast<std::size_t>(count)] = head;
  return out;
}

// ---- numbers -----------------------------------------------------------

std::optional<std::uint64_t> digits(std::string_view w, std::uint64_t max) {
  if (w.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : w) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<unsigned>(c - '0');
    // Checked after every digit, so v stays near max and cannot wrap round, however long the word
    // is. Leading zeros do not count against the limit.
    if (v > max) return std::nullopt;
  }
  return v;
}

// An unsigned number, "+" allowed in front, at most `max`.
std::optional<std::uint32_t> unsigned_word(std::string_view w, std::uint64_t max) {
  if (!w.empty() && w.front() == '+') w.remove_prefix(1);
  auto v = digits(w, max);
  if (!v) return std::nullopt;
  return static_cast<std::uint32_t>(*v);
}

std::optional<std::int32_t> signed_word(std::string_view w) {
  bool negative = false;
  if (!w.empty() && (w.front() == '+' || w.front() == '-')) {
    negative = w.front() == '-';
    w.remove_prefix(1);
  }
  constexpr std::uint64_t kMin = std::uint64_t{1} << 31;  // magnitude of INT32_MIN
  auto v = digits(w, negative ? kMin : kMin - 1);
  if (!v) return std::nullopt;
  // Negated in 64 bits, because 2147483648, the magnitude of the lowest value, does not fit a
  // positive int32.
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*v) : static_cast<std::int64_t>(*v));
}

constexpr std::uint64_t kU8 = 255, kU16 = 65535;

// The largest value each numeric argument may take, by command. A constant
// table: nothing to build at start-up, and no code to build it in core.wasm.
struct Shape {
  std::string_view name;
  Verb verb;
  std::uint8_t count;
  std::array<std::uint16_t, 11> max;
};

// Only commands made of plain unsigned numbers stand here; parse_command deals with the other
// names before it searches the table. A new command that edits also needs its place in is_edit and
// edit_key.
constexpr Shape kPlainShapes[] = {
    {"connect", Verb::Connect, 0, {}},
    {"select", Verb::Select, 2, {kU8, kU8}},
    {"save", Verb::Save, 1, {kU8}},
    {"copy", Verb::Copy, 2, {kU8, kU8}},
    {"paste", Verb::Paste, 1, {98}},
    {"power", Verb::Power, 2, {8, kU8}},
    {"model", Verb::Model, 2, {8, kU16}},
    {"param", Verb::Param, 4, {8, kU16, kU8, kU16}},
    {"volume", Verb::Volume, 1, {kU8}},
    {"tempo", Verb::Tempo, 1, {kU16}},
    {"chain", Verb::Chain, 11, {kU8, kU8, kU8, kU8, kU8, kU8, kU8, kU8, kU8, kU8, kU8}},
    {"ctrl", Verb::Ctrl, 2, {8, 7}},
    {"knob", Verb::Knob, 4, {2, kU8, kU16, kU8}},
    {"exp", Verb::Exp, 4, {3, kU8, kU16, kU8}},
    {"exprange", Verb::ExpRange, 3, {3, 2, 127}},
    {"expvolume", Verb::ExpVolume, 1, {kU8}},
    {"names", Verb::Names, 1, {kU8}},
    {"set", Verb::Set, 2, {11, kU8}},
    {"theme", Verb::Theme, 1, {kU8}},
    {"readkju", Verb::ReadKju, 0, {}},
    {"export", Verb::Export, 2, {kU8, kU8}},
    {"put", Verb::Put, 2, {98, 98}},
    {"backup", Verb::Backup, 0, {}},
};

bool numbers(Command& c, const std::vector<std::string_view>& w, std::size_t from, const Shape& shape) {
  // Too few words fail, but extra ones are ignored: "save 3 4" reads as "save 3".
  if (w.size() < from + shape.count) return false;
  for (std::size_t k = 0; k < shape.count; ++k) {
    auto v = unsigned_word(w[from + k], shape.max[k]);
    if (!v) return false;
    c.n[k] = *v;
  }
  return true;
}

bool chain_is_permutation(const Command& c) {
  unsigned seen = 0;
  for (int k = 2; k < 11; ++k) {
    // Must come before the shift: the table lets values up to 255 through, and shifting by the
    // width of unsigned or more is undefined.
    if (c.n[k] > 8) return false;
    seen |= 1u << c.n[k];
  }
  // Nine values have to fill the nine bits 0 to 8, which make 0x1FF, so a repeated value leaves
  // some bit unset. n[0] and n[1] take no part in this.
  return seen == 0x1FF;
}

// parse_text_command allows "nam" for filename and not for fileput, which therefore takes "ir"
// alone.
std::optional<FileKind> file_kind(std::string_view w, bool nam_allowed) {
  if (w == "ir") return FileKind::Ir;
  if (w == "nam" && nam_allowed) return FileKind::Nam;
  return std::nullopt;
}

// ---- commands with a text argument -------------------------------------

// "rename patch text", "name bank patch text", "filename kind slot text",
// "fileput kind slot text": split at single blanks, the text is the rest.
std::optional<Command> parse_text_command(std::string_view name, std::string_view head) {
  Command c;
  if (name == "rename") {
    auto p = blank_pieces(head, 2);
    // words() found the name by any white space, but here only ' ' splits. A blank before the name
    // or a tab after it makes the first piece differ from the name, and the line is refused.
    if (!p || (*p)[0] != name) return std::nullopt;
    // Uses digits() and not unsigned_word(), so "rename +5 x" is refused although "save +5" is
    // accepted.
    auto patch = digits((*p)[1], 98);
    if (!patch) return std::nullopt;
    c.verb = Verb::Rename;
    c.n[0] = static_cast<std::uint32_t>(*patch);
    c.text = std::string((*p)[2]);
    return c;
  }
  auto p = blank_pieces(head, 3);
  if (!p || (*p)[0] != name) return std::nullopt;
  if (name == "name") {
    auto bank = digits((*p)[1], kU8), patch = digits((*p)[2], kU8);
    if (!bank || !patch) return std::nullopt;
    c.verb = Verb::Name;
    c.n[0] = static_cast<std::uint32_t>(*bank);
    c.n[1] = static_cast<std::uint32_t>(*patch);
  } else {
    auto kind = file_kind((*p)[1], name == "filename");
    auto slot = digits((*p)[2], 9);
    if (!kind || !slot) return std::nullopt;
    c.verb = name == "filename" ? Verb::FileName : Verb::FilePut;
    c.n[0] = static_cast<std::uint32_t>(*kind);
    c.n[1] = static_cast<std::uint32_t>(*slot);
  }
  c.text = std::string((*p)[3]);
  return c;
}

std::optional<Command> parse_scene(const std::vector<std::string_view>& w) {
  // The order must be that of SceneVerb, because the index found here is cast to it and also
  // stored in n[0].
  static constexpr std::string_view kVerbs[] = {"go", "name", "colour", "copy", "remove"};
  if (w.size() < 3) return std::nullopt;
  Command c;
  c.verb = Verb::Scene;
  std::size_t code = 0;
  while (code < std::size(kVerbs) && kVerbs[code] != w[1]) ++code;
  if (code == std::size(kVerbs)) return std::nullopt;
  auto scene = unsigned_word(w[2], kU8);
  if (!scene) return std::nullopt;
  c.n[0] = static_cast<std::uint32_t>(code);
  // A scene above 3 is brought down to 3 rather than refused: "scene go 7" reads as scene 3, while
  // 256 is over the limit and fails. The second scene of a copy is treated the same way below.
  c.n[1] = *scene > 3 ? 3 : *scene;
  auto verb = static_cast<SceneVerb>(code);
  if (verb == SceneVerb::Name || verb == SceneVerb::Colour || verb == SceneVerb::Copy) {
    if (w.size() < 4) return std::nullopt;
    auto arg = unsigned_word(w[3], kU8);
    if (!arg) return std::nullopt;
    c.n[2] = verb == SceneVerb::Copy && *arg > 3 ? 3 : *arg;
  }
  return c;
}

// The hexadecimal body of "fileput", trimmed: the file's bytes.
std::optional<std::string> hex_body(std::string_view body) {
  while (!body.empty() && is_white(static_cast<unsigned char>(body.front()))) body.remove_prefix(1);
  while (!body.empty() && is_white(static_cast<unsigned char>(body.back()))) body.remove_suffix(1);
  auto bytes = proto::parse_hex(body);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace

std::optional<Command> parse_command(std::string_view line) {
  auto lf = line.find('\n');
  std::string_view head = line.substr(0, lf);
  std::string_view body = lf == std::string_view::npos ? std::string_view{} : line.substr(lf + 1);

  auto w = words(head);
  if (w.empty()) return std::nullopt;
  const std::string_view name = w[0];

  // These get the raw head, since the split words no longer tell how many blanks stood between
  // them, and in a name or title that matters.
  if (name == "rename" || name == "name" || name == "filename" || name == "fileput") {
    auto c = parse_text_command(name, head);
    if (c && c->verb == Verb::FilePut) {
      auto file = hex_body(body);
      if (!file) return std::nullopt;
      c->body = std::move(*file);
    }
    return c;
  }
  if (name == "scene") return parse_scene(w);

  Command c;
  if (name == "eq") {
    if (w.size() < 3) return std::nullopt;
    auto band = signed_word(w[1]);
    auto value = unsigned_word(w[2], kU16);
    if (!band || !value) return std::nullopt;
    c.verb = Verb::Eq;
    c.band = *band;
    c.n[0] = *value;
    return c;
  }
  if (name == "filedel") {
    if (w.size() < 3) return std::nullopt;
    auto kind = file_kind(w[1], true);
    auto slot = unsigned_word(w[2], 9);
    if (!kind || !slot) return std::nullopt;
    c.verb = Verb::FileDel;
    c.n[0] = static_cast<std::uint32_t>(*kind);
    c.n[1] = *slot;
    return c;
  }
  if (name == "restore") {
    if (w.size() < 2) return std::nullopt;
    c.slots = proto::parse_patch_list(w[1]);
    c.verb = Verb::Restore;
    c.body = std::string(body);
    return c;
  }

  for (const Shape& s : kPlainShapes) {
    if (s.name != name) continue;
    // A known name with bad numbers gives up at once. c may be partly filled by then, but it is
    // dropped.
    if (!numbers(c, w, 1, s)) return std::nullopt;
    c.verb = s.verb;
    if (c.verb == Verb::Chain && !chain_is_permutation(c)) return std::nullopt;
    if (c.verb == Verb::Put) c.body = std::string(body);
    return c;
  }
  return std::nullopt;
}

// Holds the same twelve verbs that get a key in edit_key, so the two lists must change together.
// Eq and Scene are in neither.
bool is_edit(Verb v) {
  switch (v) {
    case Verb::Power: case Verb::Model: case Verb::Param: case Verb::Volume: case Verb::Tempo:
    case Verb::Chain: case Verb::Name: case Verb::Ctrl: case Verb::Knob: case Verb::Exp:
    case Verb::ExpRange: case Verb::ExpVolume:
      return true;
    default:
      return false;
  }
}

std::optional<EditKey> edit_key(const Command& c) {
  switch (c.verb) {
    case Verb::Power: case Verb::Model: case Verb::Ctrl: case Verb::Knob: case Verb::Exp:
      return EditKey{c.verb, c.n[0]};
    case Verb::Param:
      // n[1] and n[3] stay out of the key: "param 2 500 7 40" and "param 2 500 7 90" share one,
      // while 8 in place of 7 gives another.
      return EditKey{c.verb, c.n[0], c.n[2]};
    case Verb::ExpRange:
      return EditKey{c.verb, c.n[0], c.n[1]};
    case Verb::Volume: case Verb::Tempo: case Verb::Chain: case Verb::Name: case Verb::ExpVolume:
      // The verb alone is the key here, whatever the numbers are: two name commands share it even
      // when their bank or patch differs.
      return EditKey{c.verb};
    default:
      return std::nullopt;
  }
}

}  // namespace session
