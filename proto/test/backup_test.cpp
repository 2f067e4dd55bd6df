/*
 * Tests the functions that list, select, export and report on backups, together with the UTF-8
 * check, the patch list reader and the import summary. Two helpers build records and collections
 * in memory; several cases pass these through write_text, so that writer and parser are exercised
 * together. Results are largely compared as exact JSON or message text, so a changed word or key
 * order fails here.
 */
#include "proto/src/backup.hpp"
#include "proto/src/utf8.hpp"

#include <gtest/gtest.h>

#include "proto/src/import_summary.hpp"
#include "proto/test/scene_fixture.hpp"

namespace proto {
namespace {

// A record of zeros but for its user slot and name. The name has to fit its place in the record.
Record preset(std::uint8_t patch, std::string_view name) {
  Record r{};
  r[at::kBank] = 1;
  r[at::kPatch] = patch;
  std::copy(name.begin(), name.end(), r.begin() + at::kName);
  return r;
}

// Keeps the patches in the order given, which the tests of text order rely on, and sets the
// globals.
PresetCollection backup_of(std::initializer_list<std::uint8_t> patches) {
  PresetCollection c;
  c.globals = GlobalSettings{};
  for (auto p : patches) c.presets.push_back(preset(p, "Patch " + std::to_string(p)));
  return c;
}

TEST(BackupInfo, ListsEachPresetLineWithItsNameAndScenes) {
  PresetCollection c = backup_of({3, 0});
  c.presets[0][at::kName + 2] = 0xE9;  // shown as "?"
  c.presets[1] = preset(0, "Say \"hi\"");
  // A scene header without a body is enough for "scenes" to be true.
  c.scenes[3] = SceneRecord{fixture::scene_header(1), std::nullopt};
  c.scenes[50] = fixture::scenes_with_body(2, 2);  // no preset line: not listed
  EXPECT_EQ(backup_info(write_text(c)),
            R"({"presets":[{"patch":3,"name":"Pa?ch 3","scenes":true},{"patch":0,"name":"Say \"hi\"","scenes":false}]})");
}

TEST(BackupInfo, AnEmptyBackupListsNothing) {
  EXPECT_EQ(backup_info("KJU-AMPERO-MINI-BACKUP 1\nend 0\n"), R"({"presets":[]})");
}

TEST(BackupInfo, AnswersTheParsersMessage) {
  EXPECT_EQ(backup_info("something else\n"), R"({"error":"this is not an KJU Ampero Mini backup"})");
  EXPECT_EQ(backup_info("KJU-AMPERO-MINI-BACKUP 1\n"), R"({"error":"the backup file is incomplete"})");
  EXPECT_EQ(backup_info("KJU-AMPERO-MINI-BACKUP 1\npreset 00\nend 1\n"),
            R"({"error":"the backup is damaged at line 2","damaged":[2]})");
  EXPECT_EQ(backup_info("KJU-AMPERO-MINI-BACKUP 1\npreset 00\nglobals 0\npreset 01\nend 1\n"),
            R"({"error":"the backup is damaged at line 2","damaged":[2,3,4]})");
}

TEST(BackupInfo, InvalidUtf8CountsAsAnEmptyText) {
  const std::string good = write_text(backup_of({1}));
  // The cut-off sequence follows the end line, where the parser does not read, so the refusal
  // shows that the whole text is checked as UTF-8. Complete sequences of two, three and four bytes
  // in the same place change nothing.
  EXPECT_EQ(backup_info(good + "\xC3"), R"({"error":"this is not an KJU Ampero Mini backup"})");
  EXPECT_EQ(backup_info(good + "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB8"), backup_info(good));
}

TEST(TextPresets, GivesEachPresetInItsJsonFormWithItsScenes) {
  PresetCollection c = backup_of({3, 0});
  c.presets[0][3] = 77;  // volume
  c.scenes[3] = fixture::scenes_with_body(2, 2);
  const std::string json = text_presets(write_text(c));
  const std::string first = R"({"presets":[{"patch":3,"preset":)" + preset_json(c.presets[0]) + R"(,"scenes":{"present":)";
  ASSERT_EQ(json.rfind(first, 0), 0u) << json;
  EXPECT_NE(json.find(R"("volume":77)"), std::string::npos);
  EXPECT_NE(json.find(R"("names":[0,3,14,7],"colours":[7,0,1,2],"contents":"a0a0a0a0a0a0a0a0)"), std::string::npos);
  // Header bytes 4..11 and the 882 body bytes past the identifier.
  const auto contents = json.find(R"("contents":")") + 12;
  // The 12 above skips the key with its quotes, the colon and the opening quote; 890 bytes then
  // make 1780 hex digits.
  EXPECT_EQ(json.find('"', contents) - contents, 2 * (8 + 882));
  EXPECT_NE(json.find(R"({"patch":0,"preset":)" + preset_json(c.presets[1]) + R"(,"scenes":null})"), std::string::npos);
}

TEST(TextPresets, AnswersTheParsersMessage) {
  EXPECT_EQ(text_presets("something else\n"), R"({"error":"this is not an KJU Ampero Mini backup"})");
  EXPECT_EQ(text_presets("KJU-AMPERO-MINI-BACKUP 1\nend 0\n"), R"({"presets":[]})");
}

TEST(Utf8, RefusesBrokenAndOverlongSequences) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  // The invalid ones are, in turn, a cut-off sequence, one broken by "A", a lone continuation
  // byte, overlong forms of two and three bytes, a surrogate, a code point just above U+10FFFF,
  // and a byte that UTF-8 never uses.
  const Case cases[] = {
      {"", true},
      {"plain", true},
      {"\xC3\xA9", true},
      {"\xF4\x8F\xBF\xBF", true},
      {"\xC3", false},
      {"\xC3\x41", false},
      {"\x80", false},
      {"\xC0\xAF", false},
      {"\xE0\x80\xAF", false},
      {"\xED\xA0\x80", false},
      {"\xF4\x90\x80\x80", false},
      {"\xFF", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
}

TEST(PatchList, ReadsUpToTheFirstEntryThatIsNoPatchNumber) {
  struct Case {
    std::string word;
    std::vector<std::uint8_t> patches;
  };
  // Entries are bounded by 255, not by the last patch, 98: 256 ends the list, and the 1 after it
  // is not read. An empty entry ends it too, so "1,,2" gives just 1.
  const Case cases[] = {
      {"3,7,x,9", {3, 7}},
      {"3,50", {3, 50}},
      {"98", {98}},
      {"0,255,256,1", {0, 255}},
      {"+4,5", {4, 5}},
      {"1,,2", {1}},
      {"1,", {1}},
      {"", {}},
      {"-1,2", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_patch_list(c.word), c.patches) << c.word;
}

TEST(RestoreSelection, KeepsListedPresetsInTextOrderAndDropsTheGlobals) {
  PresetCollection c = backup_of({9, 3, 7, 1});
  c.scenes[3] = fixture::scenes_with_body(1, 1);
  // The request is out of text order and 50 is not in the backup; the result is 3, then 7, with 50
  // passed over.
  const std::uint8_t asked[] = {7, 3, 50};
  const PresetCollection kept = restore_selection(c, asked);
  EXPECT_FALSE(kept.globals);
  ASSERT_EQ(kept.presets.size(), 2u);
  EXPECT_EQ(kept.presets[0], c.presets[1]);
  EXPECT_EQ(kept.presets[1], c.presets[2]);
  EXPECT_EQ(kept.scenes, c.scenes);
}

TEST(BackupEvent, CountsPresetsAndScenesAndCarriesTheText) {
  PresetCollection c = backup_of({0, 1});
  c.scenes[1] = SceneRecord{fixture::scene_header(1), std::nullopt};
  const std::string text = write_text(c);
  std::string quoted;
  for (char ch : text) {
    if (ch == '\n') {
      quoted += "\\n";
    } else {
      quoted += ch;
    }
  }
  EXPECT_EQ(backup_event(c), R"({"type":"backup","presets":2,"scenes":1,"notes":[],"text":")" + quoted + "\"}");
  // Labels count by threes: 30 / 3 + 1 = 11 and 30 % 3 + 1 = 1 give P11-1. Patch 30 is not in the
  // collection and still gets its note.
  const std::uint8_t unread[] = {0, 30};
  EXPECT_EQ(backup_event(c, unread),
            R"({"type":"backup","presets":2,"scenes":1,"notes":["P01-1: its scenes could not be read (damaged answers) and are not in this file.",)"
            R"("P11-1: its scenes could not be read (damaged answers) and are not in this file."],"text":")" + quoted + "\"}");
}

TEST(Export, PlacesTheRecordInTheUserSlotAndLabelsTheSlotRead) {
  Record factory = preset(0, "Factory");
  factory[at::kBank] = 0;
  const PresetCollection one = exported_collection(factory, 0, std::nullopt);
  ASSERT_EQ(one.presets.size(), 1u);
  EXPECT_EQ(one.presets[0][at::kBank], 1);
  EXPECT_EQ(one.presets[0][at::kPatch], 0);
  EXPECT_TRUE(one.scenes.empty());
  // The bank passed is the one the preset was read from, so the label begins with F although the
  // record now carries bank 1.
  const std::string ev = exported_event(0, 0, one);
  EXPECT_TRUE(ev.starts_with(R"({"type":"exported","label":"F01-1","name":"Factory","text":"KJU-AMPERO-MINI-BACKUP 1\n)"))
      << ev.substr(0, 80);
  // Inside JSON the line feed shows as a backslash and an "n"; 01 and 00 are the user bank and
  // patch 0.
  EXPECT_NE(ev.find(R"(\npreset 0100)"), std::string::npos);

  const SceneRecord s = fixture::scenes_with_body(5, 5);
  const PresetCollection user = exported_collection(preset(12, "U"), 12, s);
  EXPECT_EQ(user.scenes.at(12), s);
  EXPECT_TRUE(exported_event(1, 12, user).starts_with(R"({"type":"exported","label":"P05-1","name":"U","text":)"));
}

// A preset that did not read back as written is never also called checked.
TEST(ImportSummary, SaysWhatWasWrittenRestoredLeftOutAndDiffers) {
  struct Case {
    ImportTally tally;
    const char* message;
  };
  // The values are presets in all, presets written, the patch, scenes restored, scenes left out,
  // the patches that differ, and those without scenes. The message names the patch's slot alone
  // when one preset of one was written; otherwise it counts, and the listed patches come off the
  // number that read back as written, as in 5 - 2 = 3.
  const Case cases[] = {
      {{1, 1, 13, 0, 0, {}, {}}, "P05-2 written and checked."},
      {{1, 1, 13, 1, 0, {}, {}}, "P05-2 written and checked. Scenes restored: 1."},
      {{1, 1, 89, 0, 0, {89}, {}},
       "P30-3 written, but it reads back differently: a knob may have been turned on the pedal. Import it again."},
      {{1, 1, 89, 0, 1, {89}, {}},
       "P30-3 written, but it reads back differently: a knob may have been turned on the pedal. Import it again."
       " Scenes left out (needs KJU STUDIO 1.1): 1."},
      {{1, 1, 2, 0, 0, {}, {2}}, "P01-3: restored without its scenes: knobs were turned on the pedal while they were written."},
      {{1, 0, 13, 0, 0, {}, {}}, "0 of 1 presets imported and checked."},
      {{3, 1, 0, 0, 0, {}, {}}, "1 of 3 presets imported and checked."},
      {{3, 3, 0, 0, 0, {1}, {}},
       "3 of 3 presets imported; 2 of them read back as written. Read back differently: P01-2."
       " A knob may have been turned on the pedal. Import it again."},
      {{5, 5, 0, 2, 0, {}, {2, 96}},
       "5 of 5 presets imported; 3 of them read back as written. Scenes restored: 2."
       " P01-3: restored without its scenes: knobs were turned on the pedal while they were written."
       " P33-1: restored without its scenes: knobs were turned on the pedal while they were written."},
      {{99, 99, 0, 4, 2, {1, 9}, {}},
       "99 of 99 presets imported; 97 of them read back as written. Scenes restored: 4. Scenes left out (needs KJU STUDIO 1.1): 2."
       " Read back differently: P01-2, P04-1. A knob may have been turned on the pedal. Import them again."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(import_summary(c.tally), c.message);
    // ok() follows the two lists alone: the tally with 1 of 3 presets written and both lists empty
    // is still ok.
    EXPECT_EQ(c.tally.ok(), c.tally.differ.empty() && c.tally.without_scenes.empty());
  }
}

}  // namespace
}  // namespace proto
