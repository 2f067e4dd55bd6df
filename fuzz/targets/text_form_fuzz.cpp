// libFuzzer target for the preset text form and what is built on it. Any
// bytes must either parse to a collection that keeps the form's rules or
// give one of its three messages. A collection, whether parsed or built from
// the bytes, must come back unchanged from its written text, also with
// carriage returns, blank lines and garbage after the end; backup_info and
// the events must be JSON that tells the same as the collection.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/targets/check.hpp"
#include "fuzz/targets/json_check.hpp"
#include "proto/src/backup.hpp"
#include "proto/src/text_form.hpp"
#include "proto/src/utf8.hpp"

namespace {

using fuzz::check;
using fuzz::JsonValue;
using proto::PresetCollection;
using Kind = JsonValue::Kind;

// Presets compare as an ordered list, so the same records in another order count as different.
// Every round trip below therefore also proves that writing and parsing keep the order.
bool same(const PresetCollection& a, const PresetCollection& b) {
  return a.globals == b.globals && a.presets == b.presets && a.scenes == b.scenes;
}

// What every parsed collection holds to.
void check_kept_rules(const PresetCollection& c) {
  for (std::size_t k = 0; k < c.presets.size(); ++k) {
    const auto& r = c.presets[k];
    check(r[proto::at::kBank] != 0, "a preset whose byte 0 is 0");
    check(r[proto::at::kPatch] <= 98, "a preset for a patch above 98");
    // Looking only at the earlier presets is enough, since each pair is met once, when k reaches
    // the later of the two.
    for (std::size_t j = 0; j < k; ++j) {
      check(c.presets[j][proto::at::kPatch] != r[proto::at::kPatch], "two presets for one patch");
    }
  }
  // Scenes may stand for a patch that has no preset in the collection; only the patch range and
  // the record itself are held to rules here.
  for (const auto& [patch, scenes] : c.scenes) {
    check(patch <= 98, "scenes for a patch above 98");
    check(proto::is_scene_header(scenes.header), "a scene header that fails its checks");
    check(!scenes.body || proto::body_fits_header(*scenes.body, scenes.header), "a scene body that does not fit");
  }
}

void check_message(const std::string& error) {
  if (error == proto::kNotABackup || error == proto::kBackupIncomplete) return;
  check(error.starts_with(proto::kBackupDamagedAtLine), "a message that is none of the three");
  const std::string_view number = std::string_view(error).substr(proto::kBackupDamagedAtLine.size());
  check(!number.empty() && number.front() != '0' &&
            std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }),
        "a damaged line without its number");
  check(number != "1", "the header line reported as damaged");
}

// The written text: the header, one line per item, the end line; every
// line ended by a line feed, nothing but printable ASCII in between.
void check_written(const std::string& text, const PresetCollection& c) {
  check(text.starts_with(std::string(proto::kTextHeader) + "\n"), "a text without its header line");
  // The end line counts presets only, not globals or scenes. With globals, two presets and one
  // scene record the text has 2 + 1 + 2 + 1 = 6 lines and closes with "end 2".
  check(text.ends_with("\nend " + std::to_string(c.presets.size()) + "\n"), "a text without its end line");
  const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  check(lines == 2 + (c.globals ? 1 : 0) + c.presets.size() + c.scenes.size(), "a line too many or too few");
  // Bytes from 0x80 up fail here whether char is signed or not: as negative values they are below
  // 0x20, as positive ones they are not below 0x7F.
  check(std::all_of(text.begin(), text.end(), [](char ch) { return ch == '\n' || (ch >= 0x20 && ch < 0x7F); }),
        "a character that is not printable ASCII");
  const std::string_view body = std::string_view(text).substr(proto::kTextHeader.size());
  check(std::none_of(body.begin(), body.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; }),
        "upper case after the header (hex is written in lower case)");
}

// Blank lines and blanks around a line change nothing, not even the number
// of a damaged line.
std::string loosened(std::string_view text) {
  std::string out;
  // Each line feed becomes two, so the third line of a text without blank lines moves to the
  // fifth. A damaged line there must still be reported as 3, which holds only if the parser leaves
  // blank lines out of its count.
  for (char ch : text) out += ch == '\n' ? std::string(" \r\n \t\n") : std::string(1, ch);
  return out;
}

bool same_result(const proto::ParsedText& a, const proto::ParsedText& b) {
  // The collections are compared last, once both sides are known to agree on having one, so
  // neither optional is read while empty.
  return a.error == b.error && a.collection.has_value() == b.collection.has_value() &&
         (!a.collection || same(*a.collection, *b.collection));
}

// Takes any collection that keeps the rules, parsed, built or made by put and export. The written
// text is checked for its shape first, then parsed three times: as it stands, loosened, and with
// garbage added.
void check_round_trip(const PresetCollection& c) {
  const std::string text = proto::write_text(c);
  check_written(text, c);
  const auto back = proto::parse_text(text);
  check(back.collection && back.error.empty() && same(*back.collection, c), "a written text parses differently");

  // Carriage returns, blank lines and indentation change nothing.
  const auto loose_back = proto::parse_text("\n \t\n  " + loosened(text));
  check(loose_back.collection && same(*loose_back.collection, c), "blank lines or carriage returns change a text");

  // Nothing after a correct end line is read.
  const auto garbage_back = proto::parse_text(text + "preset zz\nend 7\n\xff\xfe");
  check(garbage_back.collection && same(*garbage_back.collection, c), "a line after the end was read");
}

void check_backup_info(std::string_view input, const proto::ParsedText& parsed) {
  const bool utf8 = fuzz::strict_utf8(input);
  // The fuzz target's own UTF-8 reader serves as a second opinion on the core's, and its answer
  // also picks the expected result below.
  check(proto::is_valid_utf8(input) == utf8, "the two UTF-8 checks disagree");
  const std::string info = proto::backup_info(input);
  const auto j = fuzz::read_core_json(info);
  check(j && j->is(Kind::Object), "backup_info is not a JSON object");

  // For input that is not UTF-8, backup_info must answer as it does for an empty text, even where
  // parse_text accepts the bytes, as it does when the bad ones come after a correct end line.
  const auto expected = utf8 ? parsed : proto::parse_text({});
  if (!expected.collection) {
    // The "damaged" member may appear only when there are damaged lines to list. The exact key
    // list also makes the reads of items[0] and items[1] below stay in range.
    check(j->key_list() == (expected.damaged.empty() ? "error" : "error,damaged") && j->items[0].is(Kind::String) &&
              j->items[0].text == expected.error,
          "backup_info does not tell the parse's message");
    if (expected.damaged.empty()) return;
    const auto& lines = j->items[1].items;
    check(j->items[1].is(Kind::Array) && lines.size() == expected.damaged.size(), "backup_info with other damaged lines");
    for (std::size_t k = 0; k < lines.size(); ++k) {
      check(lines[k].is(Kind::Number) && lines[k].text == std::to_string(expected.damaged[k]) &&
                (k == 0 || expected.damaged[k] > expected.damaged[k - 1]),
            "a damaged line out of order or told otherwise");
    }
    check(expected.error == std::string(proto::kBackupDamagedAtLine) + std::to_string(expected.damaged.front()),
          "the message names another line than the first damaged one");
    return;
  }
  const auto& presets = expected.collection->presets;
  check(j->key_list() == "presets" && j->items[0].is(Kind::Array), "backup_info without its presets");
  const auto& entries = j->items[0].items;
  check(entries.size() == presets.size(), "backup_info with a preset too many or too few");
  for (std::size_t k = 0; k < presets.size(); ++k) {
    const auto& e = entries[k];
    const auto patch = presets[k][proto::at::kPatch];
    check(e.key_list() == "patch,name,scenes", "a backup_info entry with other members");
    check(e.items[0].is(Kind::Number) && e.items[0].text == std::to_string(patch), "an entry's patch");
    check(e.items[1].is(Kind::String) && e.items[1].text == proto::preset_name(presets[k]), "an entry's name");
    check(e.items[2].is(Kind::Bool) && e.items[2].truth == (expected.collection->scenes.count(patch) != 0),
          "an entry's scenes flag");
  }
}

void check_put(const PresetCollection& c, std::uint8_t from, std::uint8_t to) {
  const auto one = proto::put_selection(c, from, to);
  const auto it = std::find_if(c.presets.begin(), c.presets.end(),
                               [&](const proto::Record& r) { return r[proto::at::kPatch] == from; });
  // Both sides must agree on whether the preset exists. Once put has returned a collection, this
  // also guarantees that the iterator can be dereferenced below.
  check(one.has_value() == (it != c.presets.end()), "put finds a preset that is not there, or misses one");
  if (!one) return;
  // The expected record is a copy moved with set_place, so the comparison covers all its bytes and
  // not just the patch.
  proto::Record placed = *it;
  proto::set_place(placed, to);
  check(!one->globals && one->presets.size() == 1 && one->presets[0] == placed, "put takes another preset");
  const auto scenes = c.scenes.find(from);
  check(scenes == c.scenes.end() ? one->scenes.empty()
                                 : one->scenes.size() == 1 && one->scenes.count(to) && one->scenes.at(to) == scenes->second,
        "put moves the wrong scenes");
  check_round_trip(*one);
}

void check_restore(const PresetCollection& c, std::string_view word) {
  // The word is arbitrary text, so only an upper bound is known: a word with two commas can give
  // at most three patches, fewer if entries are dropped.
  const auto patches = proto::parse_patch_list(word);
  check(patches.size() <= static_cast<std::size_t>(std::count(word.begin(), word.end(), ',')) + 1,
        "a patch list longer than its entries");
  const auto kept = proto::restore_selection(c, patches);
  PresetCollection expected;
  // A selection narrows the presets only. All scenes stay, also those of patches not listed, and
  // the globals are left out.
  expected.scenes = c.scenes;
  for (const auto& r : c.presets) {
    // Walking the collection rather than the list fixes the expected order and means that a patch
    // listed twice still gives one preset.
    if (std::find(patches.begin(), patches.end(), r[proto::at::kPatch]) != patches.end()) expected.presets.push_back(r);
  }
  check(same(kept, expected), "restore keeps other presets than those listed");

  const auto event = fuzz::read_core_json(proto::backup_event(kept));
  check(event && event->key_list() == "type,presets,scenes,notes,text", "a backup event that is not its JSON");
  // The counts are compared as strings because the JSON reader keeps a number as it was written.
  check(event->items[0].text == "backup" && event->items[1].text == std::to_string(kept.presets.size()) &&
            event->items[2].text == std::to_string(kept.scenes.size()) &&
            event->items[3].is(Kind::Array) && event->items[3].items.empty() &&
            event->items[4].text == proto::write_text(kept),
        "a backup event that tells another collection");
}

void check_export(const PresetCollection& c, std::uint8_t patch) {
  if (c.presets.empty()) return;
  const auto& record = c.presets.front();
  // The first scenes are paired with the first preset whatever patch they were stored under, since
  // the export must place both at the given patch.
  const auto scenes = c.scenes.empty() ? std::nullopt : std::optional(c.scenes.begin()->second);
  const auto exported = proto::exported_collection(record, patch, scenes);
  check(exported.presets.size() == 1 && exported.presets[0][proto::at::kPatch] == patch &&
            exported.scenes.size() == (scenes ? 1u : 0u) && (!scenes || exported.scenes.count(patch)),
        "an export placed elsewhere");
  check_round_trip(exported);
  // The parity of the patch picks the bank, so inputs of different sizes try labels of both banks:
  // patch 7 goes with bank 1, patch 8 with bank 0.
  const unsigned bank = patch % 2;
  const auto event = fuzz::read_core_json(proto::exported_event(bank, patch, exported));
  check(event && event->key_list() == "type,label,name,text", "an exported event that is not its JSON");
  check(event->items[1].text == proto::patch_label(bank, patch) &&
            event->items[2].text == proto::preset_name(exported.presets[0]) &&
            event->items[3].text == proto::write_text(exported),
        "an exported event that tells another preset");
}

// A collection that keeps every rule, taken from the bytes: any globals, any
// preset bytes, scene headers and bodies with their marks and check values.
void put_le16(std::uint8_t* at, std::uint16_t v) {
  // Low byte first: 0x1234 is stored as 34 12.
  at[0] = static_cast<std::uint8_t>(v & 0xFF);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

PresetCollection collection_from(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  PresetCollection c;
  auto fill = [&](auto& bytes) {
    // The provider returns fewer bytes than asked once the input runs out, so only those received
    // are copied and the rest of the array stays as it was.
    const auto got = in.ConsumeBytes<std::uint8_t>(bytes.size());
    std::copy(got.begin(), got.end(), bytes.begin());
  };
  if (in.ConsumeBool()) fill(c.globals.emplace());
  const int presets = in.ConsumeIntegralInRange(0, 3);
  for (int k = 0; k < presets; ++k) {
    proto::Record r{};
    fill(r);
    // Random bytes are bent to the rules instead of being rejected: a byte 0 of 0 becomes 1, and a
    // patch of 200 becomes 200 % 99 = 2. A preset whose patch is already taken is dropped.
    r[proto::at::kBank] = std::max<std::uint8_t>(r[proto::at::kBank], 1);
    r[proto::at::kPatch] %= 99;
    const bool taken = std::any_of(c.presets.begin(), c.presets.end(),
                                   [&](const proto::Record& o) { return o[proto::at::kPatch] == r[proto::at::kPatch]; });
    if (!taken) c.presets.push_back(r);
  }
  const int scenes = in.ConsumeIntegralInRange(0, 2);
  for (int k = 0; k < scenes; ++k) {
    proto::SceneRecord s;
    fill(s.header);
    auto& h = s.header;
    h[0] = 'T', h[1] = 'H';
    // Keeps the low four bits, sets the lowest and clears the high byte, so 0x36 in h[2] gives
    // 0x07. This has to come before the question whether the header has a body, which is asked of
    // the finished fields.
    put_le16(&h[2], static_cast<std::uint16_t>((h[2] & 0x0F) | 1));
    for (int n = 0; n < 4; ++n) h[12 + n] %= 15, h[16 + n] %= 8;
    if (proto::scene_header_has_body(h)) {
      auto& b = s.body.emplace();
      fill(b);
      b[0] = 'T', b[1] = 'S', b[2] = h[20], b[3] = h[21];
      // The body's check value goes into the header, so the body must be complete by now, its mark
      // and the two bytes shared with the header included.
      put_le16(&h[22], proto::scene_check_value(b));
    }
    // Must be the last write to the header: it covers the first 24 bytes, among them the body's
    // check value at 22 and 23. Any later change there would make the header fail its check.
    put_le16(&h[24], proto::scene_check_value(proto::ByteView(h.data(), 24)));
    c.scenes.emplace(in.ConsumeIntegralInRange<std::uint8_t>(0, 98), s);
  }
  return c;
}

}  // namespace

// Uses the same bytes twice. First they are read as text, and a parsed collection goes through
// round trip, put, restore and export, while a refusal has its message checked. Then they feed
// collection_from, so the writer and parser are exercised on full collections even when the bytes
// are no valid text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = proto::parse_text(text);
  check(parsed.collection.has_value() == parsed.error.empty(), "a collection with a message, or neither");
  check(same_result(proto::parse_text(loosened(text)), parsed), "blank lines or blanks around lines change the result");
  check_backup_info(text, parsed);

  // Without a line feed rfind gives npos, and adding 1 wraps to 0, so the whole text is taken.
  // Text after the end line is not parsed, so an input ending in "0,1" can carry both a valid
  // backup and a patch list.
  const auto last_line = text.substr(std::min(text.size(), text.rfind('\n') + 1)).substr(0, 40);
  if (parsed.collection) {
    const auto& c = *parsed.collection;
    check_kept_rules(c);
    check_round_trip(c);
    for (std::size_t k = 0; k < c.presets.size() && k < 3; ++k) {
      const std::uint8_t from = c.presets[k][proto::at::kPatch];
      // The target place depends on the input size too: patch 5 in an input of 100 bytes goes to
      // (35 + 100) % 99 = 36.
      check_put(c, from, static_cast<std::uint8_t>((from * 7 + size) % 99));
    }
    // The patch asked for lies between 99 and 255, which fits the byte but is above every allowed
    // patch, so this tries the case where put finds nothing.
    check_put(c, static_cast<std::uint8_t>(99 + size % 157), 0);
    check_restore(c, last_line);
    check_export(c, static_cast<std::uint8_t>(size % 99));
  } else {
    check_message(parsed.error);
  }

  const auto built = collection_from(data, size);
  // Holds the builder itself to the rules first, so that a failure in the round trip after it
  // points at the writer or the parser.
  check_kept_rules(built);
  check_round_trip(built);
  check_restore(built, last_line);
  return 0;
}
