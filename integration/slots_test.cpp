// Editing and moving presets between slots on the simulated pedal.
#include <gtest/gtest.h>

#include "integration/support.hpp"
#include "proto/src/frame.hpp"
#include "proto/src/preset.hpp"

namespace {

using namespace integration;

// Matches on the address alone, whatever the frame's command, and looks only at frames going to
// the pedal.
bool sent_since(const Pair& pair, std::size_t from, std::uint32_t address) {
  for (std::size_t k = from; k < pair.traffic().size(); ++k) {
    auto f = proto::recognise_frame(pair.traffic()[k].bytes);
    if (pair.traffic()[k].to_pedal && f && f->address == address) return true;
  }
  return false;
}

// A user slot whose stored preset has scenes beyond the base scene.
int user_slot_with_scenes(Pair& pair, int after = -1) {
  // The search begins just past `after`, so passing the last result finds the next such slot. The
  // result is -1 when none is left up to slot 98.
  const auto& scenes = pair.pedal().state().user_scenes;
  for (int p = after + 1; p < 99; ++p)
    if (scenes[p].present > 1) return p;
  return -1;
}

TEST(Editing, AParameterChangesThePedalsPresetAndTheNextCurrentShowsIt) {
  Pair pair;
  settle_in(pair);
  // This is a reference into the simulated pedal, so reads through it after a command see the
  // edited preset.
  const auto& current = pair.pedal().state().current;
  const std::uint16_t code = proto::read_pair(current, proto::at::model(2));
  run(pair, "param 2 " + std::to_string(code) + " 3 77");
  EXPECT_EQ(proto::read_pair(pair.pedal().state().current, proto::at::param(2, 3)), 77);

  const std::uint16_t delay = proto::read_pair(current, proto::at::model(7));
  // Block 7 is given the model it already has. The command is used for the read-back it causes,
  // which brings the earlier parameter change into a current event.
  auto got = of_type(run(pair, "model 7 " + std::to_string(delay)), "current");
  ASSERT_EQ(got.size(), 1u);  // the model edit reads the preset back
  // The block is located by its model code, and the search below starts from there so that values
  // of earlier blocks can't match.
  const auto at = got[0].json.find("\"model\":" + std::to_string(code) + ",\"params\":[");
  ASSERT_NE(at, std::string::npos);
  const std::string params = got[0].json.substr(at);
  // The fourth parameter of the AMP block is the one turned.
  std::size_t comma = params.find('[');
  // From the opening bracket, three commas lead to the separator just before the fourth value,
  // index 3. Comparing "77," with its comma keeps 770 from passing.
  for (int k = 0; k < 3; ++k) comma = params.find(',', comma + 1);
  EXPECT_EQ(params.substr(comma + 1, 3), "77,");
}

TEST(Saving, StoresTheCurrentPresetAndReportsItsName) {
  Pair pair;
  settle_in(pair);
  run(pair, "name 1 0 Saved Here");
  auto got = run(pair, "save 5");
  ASSERT_GE(got.size(), 2u);
  // The order matters: the slot's new name is reported first, then the save itself.
  EXPECT_EQ(got[0].json, "{\"type\":\"name\",\"bank\":1,\"patch\":5,\"name\":\"Saved Here\"}");
  EXPECT_EQ(got[1].json, "{\"type\":\"saved\",\"patch\":5}");
  EXPECT_TRUE(proto::sounds_the_same(pair.pedal().state().user[5], pair.pedal().state().current, false));
}

TEST(Saving, ASaveWhoseAnswerNeverComesEndsTheConnection) {
  Options o;
  // A first pair runs only to learn the simulated time at which settling ends. The second pair
  // goes through the same steps, so that time also fits its own save.
  Pair probe(o);  // when the save would be sent
  settle_in(probe);
  o.faults.silent_from_ms = probe.now() + 100;  // after the save frame, before its answer
  Pair pair(o);
  settle_in(pair);
  // The run is long enough for the core to give up waiting, and the reason must name the step that
  // was under way.
  auto got = run(pair, "save 5", 12000);
  auto gone = of_type(got, "disconnected");
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].json, "{\"type\":\"disconnected\",\"why\":\"the pedal did not answer (saving)\"}");
}

TEST(Renaming, ReadsTheNewNameBackAndSelectsTheCurrentPresetAgain) {
  Pair pair;
  settle_in(pair);
  // The current preset is put in a slot other than 7, so the checks below can tell whether the
  // selection came back after the rename.
  run(pair, "select 1 2");
  auto got = run(pair, "rename 7 Night Drive Lead Tone XL");
  auto done = of_type(got, "done");
  ASSERT_EQ(done.size(), 1u);
  // Slots are labelled in groups of three counting from 1: 7 = 2 * 3 + 1 gives P03-2. The name is
  // cut to its first 16 characters, which drops " Tone XL".
  EXPECT_EQ(done[0].json, "{\"type\":\"done\",\"ok\":true,\"message\":\"P03-2 is now called Night Drive Lead.\"}");
  EXPECT_EQ(proto::preset_name(pair.pedal().state().user[7]), "Night Drive Lead");
  EXPECT_EQ(pair.pedal().state().current_bank, 1);
  EXPECT_EQ(pair.pedal().state().current_patch, 2);
  auto current = of_type(got, "current");
  ASSERT_FALSE(current.empty());
  EXPECT_EQ(current.back().json.rfind("{\"type\":\"current\",\"bank\":1,\"patch\":2,", 0), 0u);
}

TEST(CopyAndPaste, AUserPresetWithScenesIsWrittenAndChecked) {
  Pair pair;
  settle_in(pair);
  const int from = user_slot_with_scenes(pair);
  ASSERT_GE(from, 0);
  // The target must differ from the source, since pasting a preset onto its own slot is refused.
  const int to = from == 40 ? 41 : 40;
  auto copied = of_type(run(pair, "copy 1 " + std::to_string(from)), "copied");
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_EQ(copied[0].json.rfind("{\"type\":\"copied\",\"label\":\"" + proto::patch_label(1, from) + "\"", 0), 0u);

  auto got = run(pair, "paste " + std::to_string(to), 20000);
  auto done = of_type(got, "done");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].json, "{\"type\":\"done\",\"ok\":true,\"message\":\"" + proto::patch_label(1, to) +
                              " written and checked. Scenes copied too.\"}");
  const auto& state = pair.pedal().state();
  EXPECT_TRUE(proto::sounds_the_same(state.user[to], state.user[from], false));
  EXPECT_EQ(state.user_scenes[to].present, state.user_scenes[from].present);
  EXPECT_EQ(state.user_scenes[to].contents, state.user_scenes[from].contents);
  // The names are read again afterwards.
  EXPECT_GE(of_type(since(pair, 0), "name").size(), 99u * 2);
}

TEST(CopyAndPaste, ChecksComeBeforeAnythingIsWritten) {
  Pair pair;
  settle_in(pair);
  // A failed ASSERT inside the lambda leaves only the lambda, so the line is added to each message
  // to show which paste it was.
  const auto paste_refused = [&](const std::string& line, const std::string& message) {
    const std::size_t from = pair.traffic().size();
    auto done = of_type(run(pair, line), "done");
    ASSERT_EQ(done.size(), 1u) << line;
    EXPECT_EQ(done[0].json, "{\"type\":\"done\",\"ok\":false,\"message\":\"" + message + "\"}") << line;
    EXPECT_FALSE(sent_since(pair, from, 0x00020607)) << line;  // no save
  };

  EXPECT_TRUE(run(pair, "paste 9").empty());  // nothing copied yet: no effect, no event
  run(pair, "copy 1 4");
  paste_refused("paste 4", "that is the preset you copied; choose another place for the copy");

  // The source is edited and saved on the pedal after the copy.
  auto& source = pair.pedal().state().user[4];
  // The modulo keeps the value within 0 to 99 and still changes it: 99 becomes 0. The edit goes
  // straight into the pedal's memory, so the core can find it only by reading the source again.
  proto::write_pair(source, proto::at::param(2, 0), (proto::read_pair(source, proto::at::param(2, 0)) + 1) % 100);
  paste_refused("paste 20", "the preset you copied has changed since; copy it again");

  // The same slot number in the other bank is a different place, so this paste is allowed where
  // the earlier one onto slot 4 was not.
  run(pair, "copy 0 4");  // a factory preset may go into user slot 4
  auto done = of_type(run(pair, "paste 4", 20000), "done");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].json, "{\"type\":\"done\",\"ok\":true,\"message\":\"P02-2 written and checked.\"}");
}

TEST(Scenes, AChangeOnThePedalShowsWithinASecondAndTheSceneCommandRefreshes) {
  Pair pair;
  settle_in(pair);
  run(pair, "select 1 " + std::to_string(user_slot_with_scenes(pair)));
  // This gives the core three seconds with an unrelated command, showing that it reports scenes on
  // a change and not on every look.
  auto quiet = run(pair, "readkju", 3000);
  EXPECT_TRUE(of_type(quiet, "scenes").empty());  // nothing changes, nothing is said

  auto got = run(pair, "scene go 2", 2000);
  auto scenes = of_type(got, "scenes");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].json.rfind("{\"type\":\"scenes\",\"current\":2,", 0), 0u);
  EXPECT_EQ(of_type(got, "current").size(), 1u);

  // The player steps on a footswitch: scene 0 on the pedal itself.
  const std::size_t mark = pair.events().size();
  const std::uint64_t pressed = pair.now();
  // The state is changed behind the core's back with no command given, so the event can come only
  // from the core noticing the change itself.
  pair.pedal().state().live_scenes.current = 0;
  pair.run_for(1000);
  auto noticed = of_type(since(pair, mark), "scenes");
  ASSERT_EQ(noticed.size(), 1u);
  EXPECT_EQ(noticed[0].json.rfind("{\"type\":\"scenes\",\"current\":0,", 0), 0u);
  EXPECT_LE(noticed[0].at - pressed, 1000u);
}

}  // namespace
