// The core against the simulated pedal on one virtual clock.
#include "sim/harness/pair.hpp"
#include "testing/core_abi.hpp"

#include <gtest/gtest.h>

#include "proto/src/frame.hpp"
#include "proto/src/preset.hpp"

namespace sim {
namespace {

// Runs the real core against the simulated pedal and checks what comes out at both ends. A test
// builds a Pair from Options and this model table, connects it, then moves the shared clock with
// run_for or run_until. The events returned show the core's side, traffic() shows the messages in
// both directions, and pedal().state() lets a test prepare or inspect the pedal directly. Times
// are virtual milliseconds counted from the start of the pair, so a fault set for 10000 falls
// after connecting.
const ModelTable& models() { return builtin_models(); }

// The brace inside the string "}" and the escaped quote before "]" are the traps: a splitter that
// counted brackets without following strings and escapes would cut these objects in the wrong
// place.
TEST(PairHarness, SplitsAnEventArrayIntoItsObjects) {
  auto parts = testing_pair::split_events(R"([{"type":"a","x":[1,{"y":"}"}]},{"type":"b","s":"\"]"}])");
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0], R"({"type":"a","x":[1,{"y":"}"}]})");
  EXPECT_EQ(event_type(parts[1]), "b");
  EXPECT_TRUE(testing_pair::split_events("[]").empty());
}

TEST(PairHarness, ARunThatWouldNotEndStopsAtTheStepLimit) {
  Pair pair(Options{}, models());
  // Set before connect, which has to fit within the 50 steps. The long run after it does not fit,
  // so it returns with the clock short of 10000, and the flag tells this apart from a finished
  // run.
  pair.step_limit = 50;
  pair.connect();
  EXPECT_FALSE(pair.hit_step_limit());
  // Reading the names takes far more moments than 50.
  pair.run_for(10000);
  EXPECT_TRUE(pair.hit_step_limit());
  EXPECT_LT(pair.now(), 10000u);
}

TEST(PairWithCore, ConnectsToThePedalWithKjuStudio) {
  Pair pair(Options{}, models());
  auto got = pair.connect();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().json,
            R"({"type":"connected","kju":{"major":1,"minor":1,"settings":true,"eq":true,"scenes":true}})");
  EXPECT_FALSE(pair.hit_step_limit());
  // Identification, sync and the probe, in that order, at least 5 ms apart.
  std::vector<std::uint64_t> sent;
  // The traffic holds both directions, so the answers are left out before the gaps between
  // requests are measured.
  for (const auto& c : pair.traffic())
    if (c.to_pedal) sent.push_back(c.at);
  ASSERT_GE(sent.size(), 3u);
  EXPECT_GE(sent[1] - sent[0], 5u);
  EXPECT_GE(sent[2] - sent[1], 5u);
}

TEST(PairWithCore, APedalWithoutKjuStudioConnectsAfterTheProbeGivesUp) {
  Options o;
  o.kju = false;
  Pair pair(o, models());
  auto got = pair.connect();
  ASSERT_FALSE(got.empty());
  // A null kju stands for a pedal without the extension. Features that are merely switched off
  // give an object with false in it, as the next test shows.
  EXPECT_EQ(got.back().json, R"({"type":"connected","kju":null})");
  // The event may not come before 1500 ms, since the core has to wait for the probe's answer
  // before it can settle for null.
  EXPECT_GE(got.back().at, 1500u);
}

TEST(PairWithCore, FeaturesSwitchedOffShowInTheConnectedEvent) {
  Options o;
  o.settings = false;
  o.scenes = false;
  Pair pair(o, models());
  auto got = pair.connect();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().json,
            R"({"type":"connected","kju":{"major":1,"minor":1,"settings":false,"eq":true,"scenes":false}})");
}

TEST(PairWithCore, ASlowPedalIsStillAPedal) {
  Options o;
  // With the jitter added, an answer takes between 600 and 1500 ms.
  o.faults.latency_ms = 600;
  o.faults.jitter_ms = 900;
  Pair pair(o, models());
  auto got = pair.connect();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().type, "connected");
  // An empty list means that 20000 ms went by without a disconnected event.
  EXPECT_EQ(pair.run_until("disconnected", 20000).size(), 0u);
}

TEST(PairWithCore, AMissingSyncAnswerEndsTheConnection) {
  Options o;
  o.faults.drop_answer = 2;  // identification is the first, sync the second
  Pair pair(o, models());
  auto got = pair.connect();
  ASSERT_FALSE(got.empty());
  // The text contains )" after the word sync, which would end a plain raw string there, hence the
  // delimiter j.
  EXPECT_EQ(got.back().json, R"j({"type":"disconnected","why":"the pedal did not answer (sync)"})j");
}

TEST(PairWithCore, AnUnpluggedPedalIsNoticedByTheKeepAlive) {
  Options o;
  o.faults.silent_from_ms = 10000;
  Pair pair(o, models());
  ASSERT_EQ(pair.connect().back().type, "connected");
  auto got = pair.run_until("disconnected", 20000);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().json, R"j({"type":"disconnected","why":"the pedal did not answer (identification)"})j");
  EXPECT_GT(got.back().at, 10000u);
  // The worst case is 15100: silence begins just after an answered keep-alive, the next one leaves
  // up to 3100 ms later, and its answer is given 2000 ms.
  EXPECT_LE(got.back().at, 10000u + 3100u + 2000u);
}

TEST(PairWithCore, KeepAlivesGoOutEveryThreeSecondsAndAreAnswered) {
  Options o;
  o.scenes = false;  // no scene polls that could delay a keep-alive by the 5 ms spacing
  Pair pair(o, models());
  ASSERT_EQ(pair.connect().back().type, "connected");
  pair.run_for(5000);  // the preset names are read first
  // Counting starts from here, so the identification sent while connecting does not enter the
  // gaps.
  std::size_t before = pair.traffic().size();
  pair.run_for(30000);
  std::vector<std::uint64_t> asked;
  for (std::size_t k = before; k < pair.traffic().size(); ++k) {
    const auto& c = pair.traffic()[k];
    auto f = proto::recognise_frame(c.bytes);
    if (c.to_pedal && f && f->command == proto::cmd::kRead && f->address == 0x500) asked.push_back(c.at);
  }
  // Gaps of at most 3100 ms put at least nine requests into 30000 ms, so eight leaves one to
  // spare. Without this check the loop below would pass on an empty list.
  ASSERT_GE(asked.size(), 8u);
  for (std::size_t k = 1; k < asked.size(); ++k) {
    EXPECT_GE(asked[k] - asked[k - 1], 3000u);
    EXPECT_LE(asked[k] - asked[k - 1], 3100u);
  }
}

TEST(PairWithCore, TheCurrentEventCarriesThePedalsEditBufferReadThroughTheCoresTransfer) {
  // The pedal hides the chain order of its edit buffer: the stored preset's
  // stands in for it only when nothing else differs.
  for (bool edited : {false, true}) {
    Pair pair(Options{}, models());
    auto& state = pair.pedal().state();
    proto::Chain order{2, 0, 1, 3, 4, 5, 6, 7, 8};
    proto::set_chain(state.user[0], order);
    // Copied after the chain is set, so the stored preset and the edit buffer agree until the
    // volume is changed. All of this has to happen before connect, because the core reads the
    // buffer soon after.
    state.current = state.user[0];
    if (edited) state.current[proto::at::kVolume] = 77;
    ASSERT_EQ(pair.connect().back().type, "connected");
    auto got = pair.run_until("current");
    ASSERT_FALSE(got.empty());
    ASSERT_EQ(got.back().type, "current");
    proto::Record shown = state.current;
    // Nine chain entries of two bytes make 18. They are blanked in the expected copy because the
    // core cannot know the order once the volume differs.
    if (edited) std::fill(shown.begin() + proto::at::kChain, shown.begin() + proto::at::kChain + 18, 0);
    EXPECT_EQ(got.back().json, "{\"type\":\"current\",\"bank\":1,\"patch\":0,\"preset\":" + proto::preset_json(shown) +
                                   (edited ? ",\"saved\":false,\"chainKnown\":false}" : ",\"saved\":true}"));
    EXPECT_EQ(got.back().json.find("\"chain\":[2,0,1,3,4,5,6,7,8]") != std::string::npos, !edited);
  }
}

TEST(PairWithCore, AModelChosenInTheEditorIsWhatTheNextCurrentEventShows) {
  Pair pair(Options{}, models());
  ASSERT_EQ(pair.connect().back().type, "connected");
  // Lets the current event that follows connecting go by. Otherwise run_until would return that
  // one instead of the event caused by the model command.
  pair.run_for(10000);
  const ModelSpec& amp = models()[2].back();
  pair.command("model 2 " + std::to_string(amp.code));
  auto got = pair.run_until("current", 3000);
  ASSERT_FALSE(got.empty());
  ASSERT_EQ(got.back().type, "current");
  const auto& r = pair.pedal().state().current;
  EXPECT_EQ(proto::read_pair(r, proto::at::model(2)), amp.code);
  // Choosing a model also puts its parameters at their defaults, so the record is checked for
  // p.def and not for the values held before.
  for (const ParamSpec& p : amp.params) {
    if (p.index < kParams) {
      EXPECT_EQ(proto::read_pair(r, proto::at::param(2, p.index)), p.def) << p.name;
    }
  }
  // The on state is taken from the record, so the check holds whether the block is on or off. The
  // comma after the code keeps 12 from matching 120.
  EXPECT_NE(got.back().json.find("{\"on\":" + std::string(r[proto::at::block(2)] ? "true" : "false") +
                                 ",\"model\":" + std::to_string(amp.code) + ","),
            std::string::npos);
}

TEST(PairWithCore, AScenePressOnThePedalShowsWithinASecond) {
  Options o;
  o.faults.scene_press_ms = 12000;  // the names are read by then
  o.faults.scene_press_to = 2;
  Pair pair(o, models());
  ASSERT_EQ(pair.connect().back().type, "connected");
  // Stops exactly at the press, so the 1500 ms below count from it. Connecting has to be over
  // before 12000 for the subtraction to make sense.
  pair.run_for(12000 - pair.now());
  auto got = pair.run_until("scenes", 1500);
  ASSERT_FALSE(got.empty());
  ASSERT_EQ(got.back().type, "scenes");
  EXPECT_NE(got.back().json.find("\"current\":2"), std::string::npos) << got.back().json;
  EXPECT_LE(got.back().at, 13000u);
  // The list ends with the scenes event, so a current event found in it came no later than that
  // one.
  bool current_first = false;
  for (const auto& e : got) current_first |= e.type == "current";
  EXPECT_TRUE(current_first);
}

}  // namespace
}  // namespace sim
