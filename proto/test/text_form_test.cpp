/*
 * Checks the text form of a backup in both directions, and the picking of one preset out of a
 * collection. preset() and full() build sample data, while hex() and preset_line() spell out lines
 * without the help of write_text, so a mistake shared by writer and parser would still show. A
 * text opens with the header line, may hold globals, preset and scenes lines, and closes with an
 * end line that counts the presets. The parse tests tell three failures apart by message: not a
 * backup, damaged at a numbered line, and incomplete.
 */
#include "proto/src/text_form.hpp"

#include <gtest/gtest.h>

#include "proto/test/scene_fixture.hpp"

namespace proto {
namespace {

// The bank byte is 1 because the parser refuses a preset whose bank is 0. The name is copied
// without its closing zero and without a length check, so it must fit the room after at::kName.
Record preset(std::uint8_t patch, const char* name) {
  Record r{};
  r[at::kBank] = 1;
  r[at::kPatch] = patch;
  for (std::size_t i = 0; name[i] != 0; ++i) r[at::kName + i] = static_cast<std::uint8_t>(name[i]);
  r[458] = 0xAB;  // uninterpreted bytes travel too
  return r;
}

std::string hex(ByteView bytes) {
  static constexpr char d[] = "0123456789abcdef";
  std::string s;
  for (auto b : bytes) {
    s.push_back(d[b >> 4]);
    s.push_back(d[b & 15]);
  }
  return s;
}

const std::string kHeaderLine = "KJU-AMPERO-MINI-BACKUP 1";
std::string preset_line(std::uint8_t patch) { return "preset " + hex(preset(patch, "P")); }

PresetCollection full() {
  PresetCollection c;
  GlobalSettings g;
  for (std::size_t i = 0; i < g.size(); ++i) g[i] = static_cast<std::uint8_t>(i * 3);
  c.globals = g;
  c.presets = {preset(4, "Lead"), preset(0, "Clean \"Jazz\"")};
  // Patch 9 has scenes but no preset, and patch 4 has a scene header without a body, which the
  // text form writes as "-".
  c.scenes[9] = fixture::scenes_with_body(0x1234, 0x5E);
  c.scenes[4] = SceneRecord{fixture::scene_header(1), std::nullopt};
  return c;
}

void expect_same(const PresetCollection& a, const PresetCollection& b) {
  EXPECT_EQ(a.globals, b.globals);
  EXPECT_EQ(a.presets, b.presets);
  EXPECT_EQ(a.scenes, b.scenes);
}

TEST(TextForm, EmptyCollectionIsTheHeaderAndEndZero) {
  EXPECT_EQ(write_text({}), "KJU-AMPERO-MINI-BACKUP 1\nend 0\n");
  const auto parsed = parse_text("KJU-AMPERO-MINI-BACKUP 1\nend 0\n");
  ASSERT_TRUE(parsed.collection) << parsed.error;
  EXPECT_FALSE(parsed.collection->globals);
  EXPECT_TRUE(parsed.collection->presets.empty());
}

TEST(TextForm, WritesEveryLineInItsPlaceInLowerCaseHex) {
  const PresetCollection c = full();
  // Presets keep the order of the collection, here patch 4 before patch 0, while scenes go by
  // rising patch number, 4 before 9 although 9 was put in first. The end line says 2 because
  // scenes do not count.
  const std::string want = kHeaderLine + "\nglobals " + hex(*c.globals) + "\npreset " + hex(c.presets[0]) +
                           "\npreset " + hex(c.presets[1]) + "\nscenes 4 " + hex(c.scenes.at(4).header) +
                           " -\nscenes 9 " + hex(c.scenes.at(9).header) + " " + hex(*c.scenes.at(9).body) +
                           "\nend 2\n";
  EXPECT_EQ(write_text(c), want);
}

TEST(TextForm, WhatIsWrittenParsesBackTheSame) {
  const PresetCollection c = full();
  const auto parsed = parse_text(write_text(c));
  ASSERT_TRUE(parsed.collection) << parsed.error;
  expect_same(*parsed.collection, c);
}

TEST(TextForm, BlankLinesCarriageReturnsUpperCaseHexAndOddBlanksParseTheSame) {
  const PresetCollection c = full();
  std::string loose;
  std::string text = write_text(c);
  for (std::size_t at = 0, lf; (lf = text.find('\n', at)) != std::string::npos; at = lf + 1) {
    std::string line = text.substr(at, lf - at);
    if (line.rfind("preset ", 0) == 0) {
      for (auto& ch : line) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      // Only the digits may change case. The keyword is put back, as "PRESET" would be skipped as
      // unknown and the end count would no longer agree.
      line.replace(0, 7, "preset ");
    }
    loose += "  \t" + line + "   \r\n\n \r\n";
  }
  const auto parsed = parse_text(loose);
  ASSERT_TRUE(parsed.collection) << parsed.error;
  expect_same(*parsed.collection, c);
}

TEST(TextForm, NotABackupUnlessTheFirstLineIsTheHeader) {
  // Letter case, version digit and inner blanks must match exactly, and no other line may come
  // first; blanks and a carriage return after the header do no harm.
  for (const char* text : {"", "\n\n  \n", "KJU-AMPERO-MINI-BACKUP 2\nend 0\n", "kju-ampero-mini-backup 1\nend 0\n",
                           "preset 00\nKJU-AMPERO-MINI-BACKUP 1\nend 0\n", "KJU-AMPERO-MINI-BACKUP  1\nend 0\n"}) {
    const auto parsed = parse_text(text);
    EXPECT_FALSE(parsed.collection) << text;
    EXPECT_EQ(parsed.error, "this is not an KJU Ampero Mini backup") << text;
  }
  EXPECT_TRUE(parse_text("KJU-AMPERO-MINI-BACKUP 1   \r\nend 0").collection);
}

TEST(TextForm, DamagedLinesAreReportedByTheirNumberAmongNonBlankLines) {
  const SceneRecord s = fixture::scenes_with_body(7, 1);
  const std::string good_scenes = " " + hex(s.header) + " " + hex(*s.body);
  Record bank_zero = preset(3, "x");
  bank_zero[at::kBank] = 0;
  Record patch_99 = preset(3, "x");
  patch_99[at::kPatch] = 99;
  SceneBody other_id = *s.body;
  other_id[2] = 8;
  SceneHeader bad_header = s.header;
  bad_header[13] = 15;
  // Sealed again so that the header's own check value agrees and the 15 in byte 13 is the one
  // thing wrong. Otherwise the stale check value could get the header refused, and the test would
  // not show that byte 13 is looked at.
  fixture::seal(bad_header);

  struct Case {
    const char* what;
    std::string line;
  };
  // The first case keeps the 7 characters of "preset " and 916 digits, which is 458 bytes, and so
  // loses byte 458. Patch 256 would turn into the free patch 0 if it were cut down to a byte, so
  // its range must be checked before any narrowing.
  const Case cases[] = {
      {"preset of 458 bytes", preset_line(3).substr(0, 7 + 916)},
      {"preset with one digit too many", preset_line(3) + "0"},
      {"preset with a letter that is no hex digit", "preset g" + preset_line(3).substr(8)},
      {"preset with no hex at all", "preset"},
      {"preset whose bank byte is 0", "preset " + hex(bank_zero)},
      {"preset of patch 99", "preset " + hex(patch_99)},
      {"second preset of the same patch", preset_line(1)},
      {"globals of 99 bytes", "globals " + std::string(198, '0')},
      {"globals of an odd number of digits", "globals " + std::string(201, '0')},
      {"scenes of patch 99", "scenes 99" + good_scenes},
      {"scenes of patch 256", "scenes 256" + good_scenes},
      {"scenes of patch -1", "scenes -1" + good_scenes},
      {"scenes without the body piece", "scenes 5 " + hex(s.header)},
      {"scenes with two blanks", "scenes 5  " + hex(s.header) + " -"},
      {"scenes with a header that fails its checks", "scenes 5 " + hex(bad_header) + " -"},
      {"scenes with a body of another identifier", "scenes 5 " + hex(s.header) + " " + hex(other_id)},
      {"scenes with a short body", "scenes 5 " + hex(s.header) + " " + hex(*s.body).substr(2)},
      {"second scenes of the same patch", "scenes 2" + good_scenes},
  };
  for (const auto& c : cases) {
    // Blank lines are not counted: the header is 1, the preset 2, the scenes 3 and the line of the
    // case 4, though it is the sixth line of the text. The globals and scenes cases leave only two
    // preset lines before "end 3", so damage must be told ahead of a wrong count.
    const std::string text = kHeaderLine + "\n\n" + preset_line(1) + "\n   \nscenes 2" + good_scenes + "\n" + c.line +
                             "\n" + preset_line(7) + "\nend 3\n";
    const auto parsed = parse_text(text);
    EXPECT_FALSE(parsed.collection) << c.what;
    EXPECT_EQ(parsed.error, "the backup is damaged at line 4") << c.what;
    EXPECT_EQ(parsed.damaged, std::vector<std::size_t>{4}) << c.what;
  }
}

TEST(TextForm, OneReadingFindsEveryDamagedLine) {
  // A damaged preset, a damaged scenes line and a preset of a patch already
  // taken: the parse goes on past each, so the lines after read as sound.
  const std::string text = kHeaderLine + "\n" + preset_line(1) + "\npreset 00\n" + preset_line(2) + "\nscenes 2 zz -\n" +
                           preset_line(1) + "\n" + preset_line(3) + "\nend 5\n";
  const auto parsed = parse_text(text);
  EXPECT_FALSE(parsed.collection);
  EXPECT_EQ(parsed.error, "the backup is damaged at line 3");
  EXPECT_EQ(parsed.damaged, (std::vector<std::size_t>{3, 5, 6}));

  // Damage without an end line is still told as damage, with every line.
  const auto cut = parse_text(kHeaderLine + "\n" + preset_line(1) + "\npreset 00\n" + preset_line(2) + "\nglobals 1\n");
  EXPECT_EQ(cut.error, "the backup is damaged at line 3");
  EXPECT_EQ(cut.damaged, (std::vector<std::size_t>{3, 5}));

  // A sound text lists none.
  EXPECT_TRUE(parse_text(kHeaderLine + "\n" + preset_line(1) + "\nend 1\n").damaged.empty());
}

TEST(TextForm, TheEndLineMustCountThePresetLines) {
  const std::string three = kHeaderLine + "\n" + preset_line(0) + "\n" + preset_line(1) + "\n" + preset_line(2) + "\n";
  struct Case {
    std::string tail;
    bool complete;
  };
  // An end line that cannot be read is treated like a missing one, so the message is "incomplete"
  // and not "damaged". Reading stops at a good end line, which is why the garbage after "end 3"
  // does no harm.
  const Case cases[] = {
      {"end 3\n", true},
      {"end +3", true},
      {"end 3\ngarbage\npreset zz\n", true},
      {"end 2\n", false},
      {"end 4\n", false},
      {"end\n", false},
      {"end x\n", false},
      {"end 3x\n", false},
      {"end -3\n", false},
      {"end 99999999999999999999999999\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_text(three + c.tail);
    EXPECT_EQ(parsed.collection.has_value(), c.complete) << c.tail;
    if (!c.complete) {
      EXPECT_EQ(parsed.error, "the backup file is incomplete") << c.tail;
    }
  }
}

TEST(TextForm, UnknownKeywordsAreSkippedAndLoneScenesKept) {
  const SceneRecord s{fixture::scene_header(3), std::nullopt};
  const std::string text = kHeaderLine + "\n" + preset_line(5) + "\ntempo 120\nPRESET 00\npresets 00\n" +
                           "scenes +42 " + hex(s.header) + " - and more\n" + preset_line(6) + "\nend 2\n";
  // A keyword must match whole and in lower case, so "PRESET" and "presets" are passed over and
  // add nothing to the count of 2. The words after the "-" of the scenes line are ignored too.
  const auto parsed = parse_text(text);
  ASSERT_TRUE(parsed.collection) << parsed.error;
  ASSERT_EQ(parsed.collection->presets.size(), 2u);
  EXPECT_EQ(parsed.collection->presets[1][at::kPatch], 6);
  ASSERT_EQ(parsed.collection->scenes.count(42), 1u);
  EXPECT_EQ(parsed.collection->scenes.at(42), s);
}

TEST(TextForm, ALaterGlobalsLineReplacesAnEarlierOne) {
  const std::string text = kHeaderLine + "\nglobals " + std::string(200, '1') + "\nglobals " + std::string(200, 'F') +
                           "\nend 0\n";
  const auto parsed = parse_text(text);
  ASSERT_TRUE(parsed.collection) << parsed.error;
  ASSERT_TRUE(parsed.collection->globals);
  // 200 digits make 100 bytes, so index 99 is the last one, and FF shows that the second line won.
  EXPECT_EQ((*parsed.collection->globals)[99], 0xFF);
}

TEST(PutSelection, TakesThePresetOfFromIntoSlotToWithItsScenes) {
  PresetCollection c = full();
  c.scenes[0] = fixture::scenes_with_body(1, 2);
  const auto one = put_selection(c, 4, 10);
  ASSERT_TRUE(one);
  EXPECT_FALSE(one->globals);
  ASSERT_EQ(one->presets.size(), 1u);
  // The copy differs from its source in the patch byte alone, which must name the slot it now goes
  // to.
  Record want = c.presets[0];
  want[at::kPatch] = 10;
  EXPECT_EQ(one->presets[0], want);
  ASSERT_EQ(one->scenes.size(), 1u);
  EXPECT_EQ(one->scenes.at(10), c.scenes.at(4));

  const auto no_scenes = put_selection(c, 0, 0);
  ASSERT_TRUE(no_scenes);
  EXPECT_EQ(no_scenes->scenes.at(0), c.scenes.at(0));
  EXPECT_FALSE(put_selection(c, 9, 1));  // scenes of 9 but no preset
}

}  // namespace
}  // namespace proto
