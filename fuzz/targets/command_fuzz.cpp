// libFuzzer target for the command language. The screens send any UTF-8
// line; whatever comes back must keep every number within its width, carry
// text and body only where the command has them (the file of "fileput" as
// the bytes its hex gives), and read the same when it is written out again,
// canonically or with odd white space and extra words.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/targets/check.hpp"
#include "fuzz/targets/json_check.hpp"
#include "session/src/command.hpp"

namespace {

using fuzz::check;
using session::Command;
using session::Verb;

constexpr std::uint32_t kU8 = 255, kU16 = 65535;

// The largest value each numeric argument may hold, in order; every later
// one must be 0.
std::vector<std::uint32_t> widths(const Command& c) {
  // The length of the list is also the number of arguments the verb takes: check_fields demands 0
  // beyond it, and render writes that many numbers in its default case.
  switch (c.verb) {
    case Verb::Connect: case Verb::ReadKju: case Verb::Backup: case Verb::Restore:
      return {};
    case Verb::Select: case Verb::Copy: case Verb::Export: case Verb::Name:
      return {kU8, kU8};
    case Verb::Save: case Verb::Volume: case Verb::ExpVolume: case Verb::Names: case Verb::Theme:
      return {kU8};
    case Verb::Paste: case Verb::Rename:
      return {98};
    case Verb::Power: return {8, kU8};
    case Verb::Model: return {8, kU16};
    case Verb::Param: return {8, kU16, kU8, kU16};
    case Verb::Tempo: return {kU16};
    // Two bytes first, then nine block numbers from 0 to 8. That each block occurs once is checked
    // apart, in check_fields.
    case Verb::Chain: return {kU8, kU8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
    case Verb::Ctrl: return {8, 7};
    case Verb::Knob: return {2, kU8, kU16, kU8};
    case Verb::Exp: return {3, kU8, kU16, kU8};
    case Verb::ExpRange: return {3, 2, 127};
    case Verb::Set: return {11, kU8};
    case Verb::Eq: return {kU16};
    case Verb::Scene:
      // This runs before n[0] itself has been checked. A value above 4 lands in the default case,
      // whose first limit of 4 then makes check_fields fail.
      switch (c.n[0]) {
        case 1: case 2: return {4, 3, kU8};  // name, colour
        case 3: return {4, 3, 3};            // copy
        default: return {4, 3};              // go, remove
      }
    case Verb::FilePut: return {0, 9};  // only IRs are uploaded
    case Verb::FileName: case Verb::FileDel: return {1, 9};
    case Verb::Put: return {98, 98};
  }
  // Reached by a verb that no case names; check aborts, so the empty list is never handed on.
  check(false, "a verb outside the table");
  return {};
}

bool has_text(Verb v) { return v == Verb::Name || v == Verb::Rename || v == Verb::FileName || v == Verb::FilePut; }
bool has_body(Verb v) { return v == Verb::Put || v == Verb::Restore || v == Verb::FilePut; }

std::string_view verb_name(Verb v) {
  // render takes its command words from here, so a wrong spelling would show as a command that
  // reads differently the second time.
  static constexpr std::pair<Verb, std::string_view> kNames[] = {
      {Verb::Connect, "connect"}, {Verb::Select, "select"}, {Verb::Save, "save"}, {Verb::Copy, "copy"},
      {Verb::Paste, "paste"}, {Verb::Rename, "rename"}, {Verb::Name, "name"}, {Verb::Power, "power"},
      {Verb::Model, "model"}, {Verb::Param, "param"}, {Verb::Volume, "volume"}, {Verb::Tempo, "tempo"},
      {Verb::Chain, "chain"}, {Verb::Ctrl, "ctrl"}, {Verb::Knob, "knob"}, {Verb::Exp, "exp"},
      {Verb::ExpRange, "exprange"}, {Verb::ExpVolume, "expvolume"}, {Verb::Names, "names"}, {Verb::Set, "set"},
      {Verb::Eq, "eq"}, {Verb::Theme, "theme"}, {Verb::ReadKju, "readkju"}, {Verb::Scene, "scene"},
      {Verb::FilePut, "fileput"}, {Verb::FileName, "filename"}, {Verb::FileDel, "filedel"},
      {Verb::Export, "export"}, {Verb::Put, "put"}, {Verb::Backup, "backup"}, {Verb::Restore, "restore"}};
  for (const auto& [verb, name] : kNames) {
    if (verb == v) return name;
  }
  check(false, "a verb without a name");
  return {};
}

// The file of "fileput" travels as hex after the line feed, blanks around it.
std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  // High half first, then the low half: the byte 0xAF gives "af".
  for (unsigned char b : bytes) out += {kDigits[b >> 4], kDigits[b & 0x0F]};
  return out;
}

std::string_view trimmed(std::string_view s) {
  // The ASCII blanks only: the space and the codes 9 to 13, from tab to carriage return.
  auto blank = [](char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Changes ASCII letters alone. It lets hex typed in upper case match the lower-case digits that
// hex writes.
std::string lower_case(std::string_view s) {
  std::string out(s);
  for (char& ch : out) ch = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
  return out;
}

void check_fields(const Command& c, std::string_view line) {
  const auto w = widths(c);
  for (std::size_t k = 0; k < c.n.size(); ++k) {
    // One comparison covers both rules: inside the list the limit is the verb's width, past its
    // end it is 0.
    check(c.n[k] <= (k < w.size() ? w[k] : 0), "a number beyond its width, or one the command does not take");
  }
  if (c.verb == Verb::Chain) {
    unsigned seen = 0;
    // The loop above has held these nine numbers to 8 at most, so the shifts stay within nine
    // bits. Nine numbers can fill all nine bits of 0x1FF only when none repeats; a chain with
    // block 3 twice leaves another bit clear.
    for (std::size_t k = 2; k < 11; ++k) seen |= 1u << c.n[k];
    check(seen == 0x1FF, "a chain that is not the nine blocks once each");
  }
  check(c.verb == Verb::Eq || c.band == 0, "a band outside eq");
  check(c.verb == Verb::Restore || c.slots.empty(), "slots outside restore");

  // Only the first line feed divides the line; later ones belong to the body. Without one, the
  // whole line is the head and the body is empty.
  const auto lf = line.find('\n');
  const std::string_view head = line.substr(0, lf);
  const std::string_view body = lf == std::string_view::npos ? std::string_view() : line.substr(lf + 1);
  // An upper bound, not an exact count, since entries that are no patch number may be dropped:
  // "1,x,5" has two commas, so at most three slots.
  check(c.slots.size() <= static_cast<std::size_t>(std::count(head.begin(), head.end(), ',')) + 1,
        "more slots than entries");
  if (c.verb == Verb::FilePut) {
    // The decoded bytes are turned back into hex and compared with the sent text, so an odd digit
    // or a foreign character that was quietly skipped would show.
    check(hex(c.body) == lower_case(trimmed(body)), "a file other than the hex after the first line feed");
  } else {
    check(has_body(c.verb) ? c.body == body : c.body.empty(), "a body other than the text after the first line feed");
  }
  if (has_text(c.verb)) {
    // The size comparison comes first because it keeps the index of the blank from running below
    // 0. It also covers an empty text, where the head must still end in a blank.
    check(head.size() > c.text.size() && head.ends_with(c.text) && head[head.size() - c.text.size() - 1] == ' ',
          "a text that is not the head's rest after a blank");
    check(head.starts_with(std::string(verb_name(c.verb)) + " "),
          "a text command whose head does not start with its name and a blank");
  } else {
    check(c.text.empty(), "a text on a command without one");
  }
}

// The supersede keys: block, index, t, which as the edits name them.
void check_edit_key(const Command& c) {
  // A key must exist for edits and for nothing else. Two edits with equal keys stand for the same
  // setting, so the key may hold what names the setting but not its new value.
  const auto key = session::edit_key(c);
  check(key.has_value() == session::is_edit(c.verb), "an edit without a key, or a key on a non-edit");
  if (!key) return;
  check(key->verb == c.verb, "a key of another kind");
  std::uint32_t a = 0, b = 0;
  switch (c.verb) {
    case Verb::Power: case Verb::Model: case Verb::Ctrl: case Verb::Knob: case Verb::Exp: a = c.n[0]; break;
    // The model in n[1] and the value in n[3] stay out of the key: the numbers 2, 300, 5, 40 must
    // give a = 2 and b = 5.
    case Verb::Param: a = c.n[0], b = c.n[2]; break;
    case Verb::ExpRange: a = c.n[0], b = c.n[1]; break;
    default: break;
  }
  check(key->a == a && key->b == b, "a key with the wrong numbers");
}

// How the command is written again: canonically (one blank, plain digits),
// or oddly (Unicode white space, leading zeros after a "+", extra words).
enum class Style { Plain, Odd };

// The odd form of 7 is "+07", which must read as 7 again.
std::string number(std::uint32_t v, Style style) { return (style == Style::Odd ? "+0" : "") + std::to_string(v); }

// The inverse of parse_command for commands it has accepted. It relies on check_fields having run:
// the scene verb indexes a table here, and numbers beyond a verb's list are not written, so they
// must be 0 for the comparison to hold.
std::string render(const Command& c, Style style) {
  const bool odd = style == Style::Odd;
  const std::string gap = odd ? "\t\u3000 " : " ";
  std::string out = odd ? "\u2003" : "";
  out += verb_name(c.verb);
  switch (c.verb) {
    // The commands with a text use single plain blanks whatever the style, because the text starts
    // right after one blank and a wider gap would become part of it.
    case Verb::Name:
      out += " " + std::to_string(c.n[0]) + " " + std::to_string(c.n[1]) + " " + c.text;
      break;
    case Verb::Rename:
      out += " " + std::to_string(c.n[0]) + " " + c.text;
      break;
    case Verb::FileName: case Verb::FilePut:
      out += std::string(c.n[0] == 0 ? " ir " : " nam ") + std::to_string(c.n[1]) + " " + c.text;
      break;
    case Verb::FileDel:
      out += gap + (c.n[0] == 0 ? "ir" : "nam") + gap + number(c.n[1], style);
      break;
    case Verb::Scene: {
      static constexpr std::string_view kVerbs[] = {"go", "name", "colour", "copy", "remove"};
      out += gap + std::string(kVerbs[c.n[0]]) + gap + number(c.n[1], style);
      // Go and remove take no third number; widths has held it to 0 for them, so leaving it out
      // loses nothing.
      if (c.n[0] >= 1 && c.n[0] <= 3) out += gap + number(c.n[2], style);
      break;
    }
    case Verb::Eq: {
      // Widened before its sign is turned, so that even the lowest 32-bit value can be negated.
      // The sign is written apart from the digits: -3 becomes "-" and "3", and a positive band
      // gets "+0" in the odd style.
      const auto band = static_cast<std::int64_t>(c.band);
      out += gap + (band < 0 ? "-" : odd ? "+0" : "") + std::to_string(band < 0 ? -band : band);
      out += gap + number(c.n[0], style);
      break;
    }
    case Verb::Restore: {
      // A word without a patch number restores nothing.
      out += gap;
      // The list is one word, so its entries are joined by bare commas even in the odd style; a
      // gap would end the list early.
      for (std::size_t k = 0; k < c.slots.size(); ++k) out += (k ? "," : "") + std::to_string(c.slots[k]);
      if (c.slots.empty()) out += "none";
      break;
    }
    default:
      for (std::size_t k = 0; k < widths(c).size(); ++k) out += gap + number(c.n[k], style);
  }
  // Added before the line feed, so the extra words end the head and leave the body as it was. The
  // no-break space in front must count as white space too.
  if (odd) out += "\u00a0extra 7";
  // The body of "fileput" is held as decoded bytes and needs its hex again; the others go out as
  // they came.
  if (has_body(c.verb)) out += "\n" + (c.verb == Verb::FilePut ? hex(c.body) : c.body);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  // The screens only send UTF-8; the core checks it before parsing.
  if (!fuzz::strict_utf8(line)) return 0;
  const auto c = session::parse_command(line);
  if (!c) return 0;
  check_fields(*c, line);
  check_edit_key(*c);

  // Both rewritten forms are compared with the first result as whole commands, so a field the
  // checks above do not look at must also survive.
  const auto again = session::parse_command(render(*c, Style::Plain));
  check(again && *again == *c, "the command written out canonically reads differently");
  // A text runs to the end of the head, so extra words would rightly be read as part of it; these
  // commands get the plain round trip alone.
  if (!has_text(c->verb)) {
    const auto odd = session::parse_command(render(*c, Style::Odd));
    check(odd && *odd == *c, "the command written with odd white space and extra words reads differently");
  }
  return 0;
}
