// The core against the simulated pedal on one virtual clock.
#include "sim/harness/pair.hpp"

#include <gtest/gtest.h>

#include "proto/src/frame.hpp"

namespace sim {
namespace {

const ModelTable& models() { return builtin_models(); }

TEST(PairHarness, SplitsAnEventArrayIntoItsObjects) {
  auto parts = split_event_array(R"([{"type":"a","x":[1,{"y":"}"}]},{"type":"b","s":"\"]"}])");
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0], R"({"type":"a","x":[1,{"y":"}"}]})");
  EXPECT_EQ(event_type(parts[1]), "b");
  EXPECT_TRUE(split_event_array("[]").empty());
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
  EXPECT_EQ(got.back().json, R"({"type":"connected","kju":null})");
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
  o.faults.latency_ms = 600;
  o.faults.jitter_ms = 900;
  Pair pair(o, models());
  auto got = pair.connect();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().type, "connected");
  EXPECT_EQ(pair.run_until("disconnected", 20000).size(), 0u);
}

TEST(PairWithCore, AMissingSyncAnswerEndsTheConnection) {
  Options o;
  o.faults.drop_answer = 2;  // identification is the first, sync the second
  Pair pair(o, models());
  auto got = pair.connect();
  ASSERT_FALSE(got.empty());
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
  EXPECT_LE(got.back().at, 10000u + 3100u + 2000u);
}

TEST(PairWithCore, KeepAlivesGoOutEveryThreeSecondsAndAreAnswered) {
  Options o;
  o.scenes = false;  // no scene polls that could delay a keep-alive by the 5 ms spacing
  Pair pair(o, models());
  ASSERT_EQ(pair.connect().back().type, "connected");
  pair.run_for(5000);  // the preset names are read first
  std::size_t before = pair.traffic().size();
  pair.run_for(30000);
  std::vector<std::uint64_t> asked;
  for (std::size_t k = before; k < pair.traffic().size(); ++k) {
    const auto& c = pair.traffic()[k];
    auto f = proto::recognise_frame(c.bytes);
    if (c.to_pedal && f && f->command == proto::cmd::kRead && f->address == 0x500) asked.push_back(c.at);
  }
  ASSERT_GE(asked.size(), 8u);
  for (std::size_t k = 1; k < asked.size(); ++k) {
    EXPECT_GE(asked[k] - asked[k - 1], 3000u);
    EXPECT_LE(asked[k] - asked[k - 1], 3100u);
  }
}

}  // namespace
}  // namespace sim
