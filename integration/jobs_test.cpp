// The long jobs against the simulated pedal: backup and restore, export and
// put, and the user files.
#include <gtest/gtest.h>

#include "integration/support.hpp"
#include "proto/src/frame.hpp"
#include "proto/src/kju.hpp"
#include "proto/src/preset.hpp"
#include "proto/src/text_form.hpp"

namespace {

using namespace integration;
using sim::Crossing;

// The text of the "backup" or "exported" event, unquoted.
std::string text_of(const std::string& json) {
  const std::string key = "\"text\":\"";
  std::string out;
  // The scan stops at the first quote that is not escaped; an escaped one is consumed together
  // with its backslash and never reaches the loop's test.
  for (std::size_t i = json.find(key) + key.size(); json[i] != '"'; ++i) {
    if (json[i] == '\\') {
      ++i;
      // Only the newline escape needs translating. For an escaped quote or backslash the character
      // after the backslash is already the right one.
      out.push_back(json[i] == 'n' ? '\n' : json[i]);
    } else {
      out.push_back(json[i]);
    }
  }
  return out;
}

std::string all_patches() {
  std::string list;
  // Gives "0,1,2" and so on up to "98", with no comma in front, as the restore command takes its
  // list.
  for (int p = 0; p < 99; ++p) list += (p ? "," : "") + std::to_string(p);
  return list;
}

TEST(BackupAndRestore, EveryRestoredSlotSoundsTheSameScenesIncluded) {
  std::string text;
  sim::PedalState original;
  {
    Pair first;
    settle_in(first);
    auto got = run(first, "backup", 120000);
    auto backup = of_type(got, "backup");
    ASSERT_EQ(backup.size(), 1u);
    const auto progress = of_type(got, "progress");
    ASSERT_EQ(progress.size(), 99u);
    // The count starts at 0 and is sent before each preset is read, so the last of the 99 events
    // says 98.
    EXPECT_EQ(progress[98].json, "{\"type\":\"progress\",\"what\":\"Reading presets\",\"done\":98,\"total\":99}");
    text = text_of(backup[0].json);
    // A copy, because the pair and its simulated pedal end with this block while the comparison
    // comes later.
    original = first.pedal().state();
  }
  auto parsed = proto::parse_text(text);
  ASSERT_TRUE(parsed.collection) << parsed.error;
  EXPECT_EQ(parsed.collection->presets.size(), 99u);
  EXPECT_TRUE(parsed.collection->globals);

  Options other;
  // Another seed fills the second pedal with other presets. The assert on slot 0 below makes sure
  // of it, as a restore onto equal contents would prove nothing.
  other.seed = 77;
  Pair second(other);
  settle_in(second);
  ASSERT_FALSE(proto::sounds_the_same(second.pedal().state().user[0], original.user[0], false));
  auto got = run(second, "restore " + all_patches() + "\n" + text, 600000);
  auto done = of_type(got, "done");
  ASSERT_EQ(done.size(), 1u);
  std::size_t with_scenes = 0;
  for (int p = 0; p < 99; ++p) {
    const auto& now = second.pedal().state();
    EXPECT_TRUE(proto::sounds_the_same(now.user[p], original.user[p], false)) << p;
    EXPECT_EQ(now.user_scenes[p].present, original.user_scenes[p].present) << p;
    EXPECT_EQ(now.user_scenes[p].contents, original.user_scenes[p].contents) << p;
    if (original.user_scenes[p].present > 1) ++with_scenes;
  }
  // Without at least one slot that has a scene body, the scene comparisons above would pass
  // without testing any.
  ASSERT_GT(with_scenes, 0u);
  // Only the start of the message is compared, since the number of scenes restored depends on what
  // the seed put into the pedal.
  EXPECT_EQ(done[0].json.rfind("{\"type\":\"done\",\"ok\":true,\"message\":\"99 of 99 presets imported and checked. Scenes restored: ", 0), 0u)
      << done[0].json;
}

TEST(BackupAndRestore, CancelStopsABackupAtTheNextCheck) {
  Pair pair;
  settle_in(pair);
  // Events pile up over the life of the pair, so the mark separates those of this job from those
  // of settling in.
  const std::size_t mark = pair.events().size();
  pair.command("backup");
  pair.run_for(600);
  queue_together({"cancel"});
  pair.run_for(5000);
  auto got = since(pair, mark);
  auto done = of_type(got, "done");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].json, "{\"type\":\"done\",\"ok\":false,\"message\":\"backup cancelled\"}");
  EXPECT_TRUE(of_type(got, "backup").empty());
  // Fewer than 99 shows that the cancel landed while presets were still being read, not after the
  // last one.
  EXPECT_LT(of_type(got, "progress").size(), 99u);
}

TEST(BackupAndRestore, CancelStopsARestoreAndTheSummaryCoversWhatWasWritten) {
  Options o;
  // Without scenes the summary has no "Scenes restored" part, so the whole message can be
  // compared.
  o.scenes = false;
  Pair pair(o);
  settle_in(pair);
  std::string text = text_of(of_type(run(pair, "backup", 120000), "backup")[0].json);
  const std::size_t mark = pair.events().size();
  pair.command("restore 0,1,2,3,4,5,6,7,8,9\n" + text);
  pair.run_for(1500);
  queue_together({"cancel"});
  pair.run_for(30000);
  auto got = since(pair, mark);
  auto done = of_type(got, "done");
  ASSERT_EQ(done.size(), 1u);
  // Progress is sent before each preset and the cancel is noticed after it: four progress events
  // mean three presets written.
  const auto written = of_type(got, "progress").size() - 1;  // the last progress found the flag
  // A cancelled restore still reports ok, because every preset it did write was read back and
  // matched. The total stays at the 10 asked for.
  EXPECT_EQ(done[0].json, "{\"type\":\"done\",\"ok\":true,\"message\":\"" + std::to_string(written) +
                              " of 10 presets imported and checked.\"}");
  // Both bounds together make sure the cancel fell in the middle of the restore; at either end the
  // test would say little.
  EXPECT_GT(written, 0u);
  EXPECT_LT(written, 10u);
}

TEST(BackupAndRestore, ARestoreThatReadsBackDifferentlySaysSoAndLosesNothingElse) {
  Options o;
  o.scenes = false;
  o.faults.alter_write = 2;  // the second preset written (patch 2) is kept with its volume one off
  Pair pair(o);
  settle_in(pair);
  std::string text = text_of(of_type(run(pair, "backup", 120000), "backup")[0].json);
  const auto before = pair.pedal().state().user;
  auto done = of_type(run(pair, "restore 1,2,3\n" + text, 60000), "done");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].json,
            "{\"type\":\"done\",\"ok\":false,\"message\":\"3 of 3 presets imported; 2 of them read back as written."
            " Read back differently: P01-3. A knob may have been turned on the pedal. Import it again.\"}");
  const auto& after = pair.pedal().state().user;
  for (int p : {1, 3}) EXPECT_TRUE(proto::sounds_the_same(after[p], before[p], false)) << p;
  for (int p = 4; p < 99; ++p) EXPECT_EQ(after[p], before[p]) << p;
}

// The scenes line of a patch in a backup text, line feed included, or empty.
std::string scenes_line(const std::string& text, int patch) {
  const std::string start = "\nscenes " + std::to_string(patch) + " ";
  const auto at = text.find(start);
  if (at == std::string::npos) return {};
  return text.substr(at, text.find('\n', at + 1) - at + 1);
}

std::string without(std::string text, const std::string& piece) {
  if (!piece.empty()) text.erase(text.find(piece), piece.size() - 1);
  return text;
}

// Damaged scene-data answers are asked for again; scenes that still cannot
// be read are left out whole and named, never kept as a header without its
// body, which put back would leave the preset with its base scene only. The
// pedal hands scene data over in pieces of up to 48 bytes: P01-1's header is
// answer 1, its body answers 2 to 20, each further read of it 19 more.
TEST(BackupAndRestore, DamagedSceneAnswersAreAskedAgainAndWhatStaysDamagedIsNamedAndLeftOut) {
  std::string whole;
  sim::PedalState original;
  {
    Pair healthy;
    settle_in(healthy);
    whole = text_of(of_type(run(healthy, "backup", 120000), "backup").at(0).json);
    original = healthy.pedal().state();
  }
  ASSERT_GT(original.user_scenes[0].present, 1);  // P01-1 has a body
  const std::string line = scenes_line(whole, 0);
  ASSERT_FALSE(line.empty());
  const auto count_of = [](const std::string& text) {
    int n = 0;
    for (auto k = text.find("\nscenes "); k != std::string::npos; k = text.find("\nscenes ", k + 1)) ++n;
    return n;
  };
  const std::string note = "P01-1: its scenes could not be read (damaged answers) and are not in this file.";

  struct Case {
    std::uint32_t first, count;  // the damaged answers
    bool named;                  // P01-1's scenes are left out and named
  };
  std::vector<Case> cases;
  for (std::uint32_t n = 1; n <= 14; ++n) cases.push_back({n, 1, false});
  cases.push_back({1, 2, false});   // the header twice: the third read is sound
  cases.push_back({20, 2, false});  // the first two reads of the body
  cases.push_back({1, 3, true});    // the header three times
  cases.push_back({20, 21, true});  // a piece of each of three reads of the body
  for (const Case& c : cases) {
    SCOPED_TRACE("answers " + std::to_string(c.first) + " to " + std::to_string(c.first + c.count - 1));
    Options o;
    o.faults.damage_scene_data = c.first;
    o.faults.damage_scene_count = c.count;
    Pair pair(o);
    settle_in(pair);
    auto got = run(pair, "backup", 120000);
    EXPECT_TRUE(of_type(got, "done").empty());
    auto backup = of_type(got, "backup");
    ASSERT_EQ(backup.size(), 1u);
    const std::string text = text_of(backup[0].json);
    const std::string kept = scenes_line(text, 0);
    EXPECT_EQ(kept, c.named ? "" : line);
    EXPECT_EQ(without(text, kept), without(whole, line)) << "every other line as the healthy pedal gave it";
    const int scenes = count_of(whole) - (c.named ? 1 : 0);
    EXPECT_NE(backup[0].json.find("\"scenes\":" + std::to_string(scenes) + ",\"notes\":[" + (c.named ? "\"" + note + "\"" : "") + "],"),
              std::string::npos)
        << backup[0].json.substr(0, 200);

    // Put back whole onto a pedal that holds what was backed up, the file
    // leaves every preset's scenes as they were.
    Pair fresh;
    settle_in(fresh);
    auto done = of_type(run(fresh, "restore " + all_patches() + "\n" + text, 900000), "done");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NE(done[0].json.find("\"ok\":true"), std::string::npos) << done[0].json;
    for (int p = 0; p < 99; ++p) EXPECT_EQ(fresh.pedal().state().user_scenes[p], original.user_scenes[p]) << p;
  }
}

// Export and copy hand their scenes on to a put or a paste, which would
// write a header without its body: scenes that stay damaged stop them.
TEST(BackupAndRestore, ExportAndCopyOfScenesThatStayDamagedStopWithoutAFileOrACopy) {
  for (const char* line : {"export 1 0", "copy 1 0"}) {
    SCOPED_TRACE(line);
    Options o;
    o.faults.damage_scene_data = 1;  // P01-1's header, three times over
    o.faults.damage_scene_count = 3;
    Pair pair(o);
    queue_together({"connect", line});
    pair.run_for(8000);
    EXPECT_TRUE(of_type(pair.events(), "exported").empty());
    EXPECT_TRUE(of_type(pair.events(), "copied").empty());
    auto done = of_type(pair.events(), "done");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].json, "{\"type\":\"done\",\"ok\":false,\"message\":\"the pedal's answer could not be understood\"}");
    EXPECT_TRUE(of_type(pair.events(), "disconnected").empty());
  }
}

// A KJU STUDIO request that gets no answer ends the link at its own
// deadline, also the paste's read of the tempo option, whose refusal alone
// would let the paste go on comparing tempos.
TEST(Copying, APedalSilentAtThePastesFirstRequestEndsTheLinkAtThatRequestsDeadline) {
  Options o;
  o.seed = 36;
  o.faults.silent_from_ms = 567;
  Pair pair(o);
  // The page connects 80 ms after the pedal started: the copy's last answer
  // then comes 2 ms before the pedal falls silent, and the paste follows.
  pair.run_for(80);
  queue_together({"connect", "copy 1 57", "paste 17"});
  ASSERT_EQ(pair.run_until("copied").back().type, "copied");
  const std::size_t from = pair.traffic().size();
  auto got = pair.run_until("disconnected", 20000);
  ASSERT_EQ(got.back().type, "disconnected");
  EXPECT_EQ(got.back().json, "{\"type\":\"disconnected\",\"why\":\"the pedal did not answer (an KJU STUDIO request)\"}");
  std::optional<Crossing> first;
  for (std::size_t k = from; k < pair.traffic().size() && !first; ++k)
    if (pair.traffic()[k].to_pedal) first = pair.traffic()[k];
  ASSERT_TRUE(first);
  auto f = proto::recognise_frame(first->bytes);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->command, proto::cmd::kKjuRequest);
  EXPECT_EQ(f->address, proto::kju_address(proto::kju::kReadOptions));
  EXPECT_GE(first->at, o.faults.silent_from_ms.value());
  EXPECT_EQ(got.back().at, first->at + 2000);
  for (std::size_t k = from; k < pair.traffic().size(); ++k) EXPECT_TRUE(pair.traffic()[k].to_pedal) << "the pedal was silent";
}

TEST(ExportAndPut, AFactoryPresetExportsAsAUserSlotAndPutWritesItWhereAsked) {
  Pair pair;
  settle_in(pair);
  auto exported = of_type(run(pair, "export 0 0", 3000), "exported");
  ASSERT_EQ(exported.size(), 1u);
  EXPECT_EQ(exported[0].json.rfind("{\"type\":\"exported\",\"label\":\"F01-1\",\"name\":", 0), 0u);
  const std::string text = text_of(exported[0].json);
  // The exported record carries bank 1 and patch 0, the user bank, although it was read from the
  // factory bank.
  EXPECT_NE(text.find("\npreset 0100"), std::string::npos);

  // The first number picks the preset inside the text, the second the slot to write: patch 10 is
  // group 3, place 1, hence P04-2.
  auto got = run(pair, "put 0 10\n" + text, 20000);
  auto done = of_type(got, "done");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].json, "{\"type\":\"done\",\"ok\":true,\"message\":\"P04-2 written and checked.\"}");
  EXPECT_TRUE(proto::sounds_the_same(pair.pedal().state().user[10], pair.pedal().state().factory[0], false));
  // A put that cannot be carried out brings no event at all, not even a failed "done".
  EXPECT_TRUE(run(pair, "put 5 10\n" + text, 3000).empty());  // no preset for patch 5 in that text
  EXPECT_TRUE(run(pair, "put 0 10\nnot a backup", 3000).empty());
}

std::string ir_hex() {
  std::string hex;
  static const char* digits = "0123456789abcdef";
  for (int i = 0; i < 4096; ++i) {
    // Because 37 is odd, all 256 byte values occur in every 256 bytes, which makes swapped or
    // shifted packets show. For i = 7 it is 259 & 0xFF = 3, written "03".
    const int b = (i * 37) & 0xFF;
    hex += digits[b >> 4];
    hex += digits[b & 0xF];
  }
  return hex;
}

TEST(UserFiles, AnImpulseResponseGoesInPacketByPacketAndReadsBackTheSame) {
  Pair pair;
  settle_in(pair);
  // The two UTF-8 bytes of the accented letter become one underscore, and the name is cut to 16
  // characters: "Caf_ Room Of Man".
  auto got = run(pair, "fileput ir 2 Caf\xC3\xA9 Room Of Many Echoes\n" + ir_hex(), 60000);
  auto progress = of_type(got, "progress");
  ASSERT_EQ(progress.size(), 295u);
  EXPECT_EQ(progress.front().json, "{\"type\":\"progress\",\"what\":\"Sending the file\",\"done\":0,\"total\":295}");
  EXPECT_EQ(progress.back().json, "{\"type\":\"progress\",\"what\":\"Sending the file\",\"done\":294,\"total\":295}");
  auto done = of_type(got, "done");
  ASSERT_EQ(done.size(), 1u);
  // Commands number the slots from 0 and messages from 1, so index 2 is reported as slot 3.
  EXPECT_EQ(done[0].json, "{\"type\":\"done\",\"ok\":true,\"message\":\"Caf_ Room Of Man is in slot 3 and reads back the same.\"}");
  // The new name reaches the screens through one fresh list of names, sent only after the slot has
  // changed.
  EXPECT_EQ(of_type(got, "userNames").size(), 1u);
  EXPECT_EQ(pair.pedal().state().irs[2].name, "Caf_ Room Of Man");
}

TEST(UserFiles, CancelStopsAnUploadBeforeItsNextPacket) {
  Pair pair;
  settle_in(pair);
  const std::size_t mark = pair.events().size();
  // Kept as a copy, to show at the end that the slot still has its old name.
  const std::string before = pair.pedal().state().irs[2].name;
  pair.command("fileput ir 2 Room\n" + ir_hex());
  pair.run_for(52);  // about ten packets
  queue_together({"cancel"});
  pair.run_for(5000);
  auto got = since(pair, mark);
  auto done = of_type(got, "done");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].json, "{\"type\":\"done\",\"ok\":false,\"message\":\"cancelled; the slot was not touched\"}");
  EXPECT_LT(of_type(got, "progress").size(), 295u);
  EXPECT_TRUE(of_type(got, "userNames").empty());
  EXPECT_EQ(pair.pedal().state().irs[2].name, before);
}

TEST(UserFiles, BadUploadsEndBeforeAnyPacket) {
  Pair pair;
  settle_in(pair);
  // In order: one byte too few, no data at all, and a name made only of blanks.
  struct Case {
    std::string line, message;
  } cases[] = {
      {"fileput ir 2 Room\n" + ir_hex().substr(2), "the file is not the size the pedal takes"},
      {"fileput ir 2 Room", "the file is not the size the pedal takes"},
      {"fileput ir 2    \n" + ir_hex(), "the file needs a name"},
  };
  for (const auto& c : cases) {
    const std::size_t from = pair.traffic().size();
    auto got = run(pair, c.line, 2000);
    auto done = of_type(got, "done");
    ASSERT_EQ(done.size(), 1u) << c.message;
    EXPECT_EQ(done[0].json, "{\"type\":\"done\",\"ok\":false,\"message\":\"" + c.message + "\"}");
    EXPECT_TRUE(of_type(got, "progress").empty());
    // Other requests may go on while the job fails, so only frames to the pedal at the upload's
    // address are ruled out.
    for (std::size_t k = from; k < pair.traffic().size(); ++k) {
      auto f = proto::recognise_frame(pair.traffic()[k].bytes);
      EXPECT_FALSE(pair.traffic()[k].to_pedal && f && f->address == 0x00020700);
    }
  }
  EXPECT_TRUE(run(pair, "fileput nam 2 Room\n" + ir_hex(), 2000).empty());  // refused as a line
}

TEST(UserFiles, ARefusedPacketStopsTheUpload) {
  Options o;
  // The fifth packet falls in the middle of the upload, so the refusal has to be noticed while
  // packets are still going out.
  o.faults.refuse_packet = 5;
  Pair pair(o);
  settle_in(pair);
  auto done = of_type(run(pair, "fileput ir 0 Room\n" + ir_hex(), 10000), "done");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].json, "{\"type\":\"done\",\"ok\":false,\"message\":\"the pedal refused a packet of the file\"}");
}

TEST(UserFiles, RenamingAndEmptyingAreCheckedByReadingTheNameBack) {
  Pair pair;
  settle_in(pair);
  auto renamed = run(pair, "filename nam 1 Room", 5000);
  auto done = of_type(renamed, "done");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].json, "{\"type\":\"done\",\"ok\":true,\"message\":\"Slot 2 is now called Room.\"}");
  EXPECT_EQ(pair.pedal().state().captures[1].name, "Room");
  EXPECT_EQ(of_type(renamed, "userNames").size(), 1u);

  // A check that waited for the name to change would fail here; comparing with the wanted name
  // does not.
  done = of_type(run(pair, "filename nam 1 Room", 5000), "done");  // the same name again still works
  ASSERT_EQ(done.size(), 1u);
  EXPECT_NE(done[0].json.find("\"ok\":true"), std::string::npos);

  done = of_type(run(pair, "filedel ir 0", 5000), "done");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].json, "{\"type\":\"done\",\"ok\":true,\"message\":\"Slot 1 is empty.\"}");
  // An emptied slot is one whose name is empty.
  EXPECT_TRUE(pair.pedal().state().irs[0].name.empty());
}

}  // namespace
