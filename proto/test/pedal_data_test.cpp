// The small answers of the pedal: user file names, the global settings
// block and the KJU STUDIO data.
#include <gtest/gtest.h>

#include "proto/src/globals.hpp"
#include "proto/src/kju.hpp"
#include "proto/src/names.hpp"
#include "proto/src/nibble.hpp"

namespace proto {
namespace {

// A name record as the pedal sends it: slot, 32 name bytes and the check
// byte as nibble pairs, then the checksum pair.
Bytes name_record(std::uint8_t slot, Bytes name, std::uint8_t check = 0x5A, int checksum_off = 0, Bytes extra = {}) {
  // Pads with zero bytes, or cuts, to 32 bytes. Without extra bytes the record is then 1 + 64 + 2
  // + 2 = 69 bytes long, one more than the record that the table calls too short.
  name.resize(32, 0);
  Bytes p = {slot};
  for (auto n : nibble_split(name)) p.push_back(n);
  p.push_back(check >> 4);
  p.push_back(check & 0xF);
  p.insert(p.end(), extra.begin(), extra.end());
  // The sum runs over slot, nibbles and extra bytes as they are sent, and its low 8 bits go out as
  // two nibbles. checksum_off spoils the sum and leaves the data intact.
  unsigned sum = 0;
  for (auto b : p) sum += b;
  sum = (sum + checksum_off) & 0xFF;
  p.push_back(static_cast<std::uint8_t>(sum >> 4));
  p.push_back(static_cast<std::uint8_t>(sum & 0xF));
  return p;
}

Bytes ascii(std::string_view s) { return Bytes(s.begin(), s.end()); }

TEST(UserFileName, RecordsAndWhatTheyName) {
  struct Case {
    const char* what;
    Bytes record;
    std::optional<std::string> name;  // nothing: damaged
  } cases[] = {
      {"a plain name", name_record(3, ascii("Big Room")), "Big Room"},
      {"blanks around the word", name_record(3, ascii("  Hall  ")), "Hall"},
      {"0xFF bytes: an empty slot", name_record(3, Bytes(32, 0xFF)), ""},
      {"cut at the first 0xFF", name_record(3, ascii("Ab\xFF" "cd")), "Ab"},
      {"invalid UTF-8 replaced", name_record(3, ascii("A\xC3(")), "A\xEF\xBF\xBD("},
      {"checksum one off", name_record(3, ascii("X"), 0, 1), std::nullopt},
      {"too short", Bytes(68, 0), std::nullopt},
  };
  for (const auto& c : cases) {
    auto n = parse_user_file_name(c.record);
    // Stops the test on a mismatch, so *c.name is read below just when both sides have a name. An
    // empty slot still parses, with an empty name, unlike a damaged record.
    ASSERT_EQ(n.has_value(), c.name.has_value()) << c.what;
    if (n) {
      EXPECT_EQ(n->name, *c.name) << c.what;
      EXPECT_EQ(n->slot, 3) << c.what;
    }
  }
  auto n = parse_user_file_name(name_record(4, ascii("IR"), 0xC3));
  ASSERT_TRUE(n);
  EXPECT_EQ(n->check, 0xC3);
  Bytes high = name_record(4, ascii("IR"));
  high[0] = 0x80;
  EXPECT_FALSE(parse_user_file_name(high));
  // Bytes between the check byte and the checksum count in the sum.
  Bytes longer = name_record(4, ascii("IR"), 0x5A, 0, Bytes{1, 2});
  EXPECT_TRUE(parse_user_file_name(longer));
  // Without extra bytes the checksum would start at 67; here 67 holds the first extra byte, so 1
  // becomes 3 and the sum no longer fits.
  longer[67] = 3;
  EXPECT_FALSE(parse_user_file_name(longer));
}

Bytes globals_answer(const GlobalSettings& g, int nibble_at = -1) {
  Bytes p = nibble_split(g);
  // Placed before the sum is taken, so the checksum matches and the value 16, too large for a
  // nibble, is the one reason to refuse.
  if (nibble_at >= 0) p[nibble_at] = 16;
  unsigned sum = 0;
  for (auto b : p) sum += b;
  p.push_back(static_cast<std::uint8_t>((sum >> 4) & 0xF));
  p.push_back(static_cast<std::uint8_t>(sum & 0xF));
  return p;
}

TEST(GlobalSettings, TheBlockArrivesAsNibblesWithAChecksum) {
  GlobalSettings g{};
  // Gives neighbouring bytes different values, so a shifted or swapped byte shows up.
  for (std::size_t i = 0; i < g.size(); ++i) g[i] = static_cast<std::uint8_t>(i * 3);
  auto parsed = parse_global_settings(globals_answer(g));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, g);
  EXPECT_FALSE(parse_global_settings(globals_answer(g, 10)));       // a nibble of 16
  EXPECT_FALSE(parse_global_settings(Bytes(200, 0)));               // no checksum: 99 bytes
  EXPECT_FALSE(parse_global_settings(Bytes(203, 0)));               // odd
  Bytes off = globals_answer(g);
  off.back() ^= 1;
  EXPECT_FALSE(parse_global_settings(off));
  // The 72 near the end is 200 - 128: the value is cut to seven bits.
  EXPECT_EQ(theme_message(200), (Bytes{0xF0, 0x21, 0x25, 0x7F, 0x4D, 0x50, 0x2D, 0x32, 0x12, 0x00, 0x02, 0x01, 0x20, 72, 0xF7}));
}

TEST(KjuData, OptionsEqAndTexts) {
  EXPECT_FALSE(parse_options(Bytes(11, 0)));
  auto o = parse_options(Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  ASSERT_TRUE(o);
  EXPECT_EQ((*o)[11], 12);

  // One flag byte, then eight entries of three seven-bit pairs: 1 + 8 * 6 = 49. Entry 7 starts at
  // 43, which puts the low byte of its third pair at 48.
  Bytes eq(49, 0);
  eq[0] = 3;
  eq[1] = 2;  // entry 0 value 300
  eq[2] = 44;
  eq[48] = 9;  // entry 7 max low byte
  auto e = parse_eq(eq);
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->on);
  EXPECT_EQ(e->bands[0].value, 300);
  EXPECT_EQ(e->bands[7].max, 9);
  EXPECT_FALSE(parse_eq(Bytes(48, 0)));

  EXPECT_EQ(parse_text_item(nibble_split(ascii("Looper"))), "Looper");
  EXPECT_EQ(parse_text_item(nibble_split(ascii(" Tap "))), " Tap ");  // used as it is
  EXPECT_FALSE(parse_text_item(Bytes{4, 1, 6}));
  EXPECT_FALSE(parse_text_item(Bytes{4, 16}));

  // Numbers go out in seven-bit bytes: -1 becomes 127, 0x81 becomes 1, and 201 is split into 1 and
  // 73, as 1 * 128 + 73.
  EXPECT_EQ(set_eq_payload(-1, 1), (Bytes{127, 0, 1}));
  EXPECT_EQ(set_eq_payload(2, 300), (Bytes{2, 2, 44}));
  EXPECT_EQ(set_option_payload(9, 0x81), (Bytes{9, 1}));
  EXPECT_EQ(text_item_payload(201), (Bytes{1, 73}));
}

TEST(SceneStatus, TheFirst21BytesDecideWithTheRecordFlagAsYesOrNo) {
  // Byte 2 is the current scene, byte 3 holds the present bits and byte 4 the record flag. Names
  // start at 13 and colours at 17, four of each, which ends at byte 20.
  Bytes raw(24, 0);
  raw[2] = 2;
  raw[3] = 0b0111;
  raw[4] = 5;
  raw[13 + 3] = 14;
  raw[17 + 1] = 7;
  auto s = parse_scene_status(raw);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->current(), 2);
  EXPECT_EQ(s->present(), 7);
  EXPECT_TRUE(s->record());
  EXPECT_EQ(s->name(3), 14);
  EXPECT_EQ(s->colour(1), 7);
  EXPECT_FALSE(parse_scene_status(Bytes(20, 0)));

  // 5 and 1 both count as a set record flag, and byte 22 lies past the 21 that decide, so neither
  // change matters; a new current scene does.
  Bytes flag = raw;
  flag[4] = 1;
  Bytes tail = raw;
  tail[22] = 9;
  Bytes moved = raw;
  moved[2] = 3;
  EXPECT_TRUE(same_scene_status(*s, *parse_scene_status(flag)));
  EXPECT_TRUE(same_scene_status(*s, *parse_scene_status(tail)));
  EXPECT_FALSE(same_scene_status(*s, *parse_scene_status(moved)));
  EXPECT_EQ(change_scene_payload(1, 9, 3), (Bytes{1, 3, 3}));
}

}  // namespace
}  // namespace proto
