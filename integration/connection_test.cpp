// Connecting to the simulated pedal and keeping the picture current.
#include <gtest/gtest.h>

#include "integration/support.hpp"
#include "proto/src/frame.hpp"

namespace {

using namespace integration;

// When the core asked for the current preset, from `from` on.
std::vector<std::uint64_t> current_reads(const Pair& pair, std::uint64_t from) {
  std::vector<std::uint64_t> at;
  for (const auto& c : pair.traffic()) {
    auto f = proto::recognise_frame(c.bytes);
    // Bytes that are no frame give an empty result, so `f` is tested before it is dereferenced.
    // Frames coming from the pedal are left out, because an answer may carry the same address as
    // its request.
    if (c.to_pedal && c.at >= from && f && f->command == proto::cmd::kRead && f->address == 0x00020A00)
      at.push_back(c.at);
  }
  return at;
}

TEST(Connection, ReportsEverythingTheScreensShowFirstThenTheNamesInPatchOrder) {
  Pair pair;
  pair.command("connect");
  auto got = pair.run_for(10000);
  // Five opening events and one name for each of the 99 slots. This is an assert because the
  // iterators below step five elements in.
  ASSERT_GE(got.size(), 5u + 99u);
  const auto order = types(got);
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 5),
            (std::vector<std::string>{"connected", "userNames", "current", "scenes", "kju"}));
  auto names = of_type(got, "name");
  ASSERT_EQ(names.size(), 99u);
  // The patch number in each event must equal its index, so a skipped, repeated or reordered name
  // fails here.
  for (std::size_t p = 0; p < names.size(); ++p) {
    const std::string head = "{\"type\":\"name\",\"bank\":1,\"patch\":" + std::to_string(p) + ",\"name\":";
    EXPECT_EQ(names[p].json.rfind(head, 0), 0u) << names[p].json;
  }
  // The names are the stored presets' own.
  const auto& user = pair.pedal().state().user;
  EXPECT_NE(names[7].json.find(proto::preset_name(user[7])), std::string::npos);
  EXPECT_TRUE(of_type(got, "disconnected").empty());
  // A name that cannot be read shows up as a "done" event, as the damaged preset further down
  // does, so none may come here.
  EXPECT_TRUE(of_type(got, "done").empty());
}

TEST(Connection, WithoutKjuStudioThereAreNoScenesAndNoKjuEvent) {
  Options o;
  o.kju = false;
  Pair pair(o);
  pair.command("connect");
  auto got = pair.run_for(12000);
  ASSERT_GE(got.size(), 3u);
  // The missing feature is told in the first event itself, as null, and the later "scenes" and
  // "kju" events are then left out.
  EXPECT_EQ(got[0].json, "{\"type\":\"connected\",\"kju\":null}");
  EXPECT_EQ(got[1].type, "userNames");
  EXPECT_EQ(got[2].type, "current");
  EXPECT_TRUE(of_type(got, "scenes").empty());
  EXPECT_TRUE(of_type(got, "kju").empty());
  EXPECT_EQ(of_type(got, "name").size(), 99u);
}

TEST(Connection, APedalThatGivesNoFileNamesStillConnects) {
  Options o;
  o.faults.drop_answer = 5;  // identification, sync, probe, the first name: then silence for the second
  Pair pair(o);
  pair.command("connect");
  // Stopping at "kju" keeps the 99 name events out of the exact comparison below, where only
  // "userNames" is gone from the usual order.
  auto got = pair.run_until("kju", 20000);
  EXPECT_EQ(types(got), (std::vector<std::string>{"connected", "current", "scenes", "kju"}));
}

TEST(Connection, UnaskedFramesLeadToOneRefreshTwoHundredFiftyMillisecondsAfterTheLast) {
  Options o;
  o.faults.knob_from_ms = 8000;  // the names are read by then
  o.faults.knob_every_ms = 100;
  o.faults.knob_count = 10;
  Pair pair(o);
  pair.command("connect");
  // The events up to here are dropped, so that the read of the current preset made while
  // connecting is not taken for the refresh.
  pair.run_for(7900);
  auto got = pair.run_for(4000);
  // The first turn comes one interval after the start, so the ten turns fall at 8100, 8200 and so
  // on up to 9000 ms.
  const std::uint64_t last_knob = 8000 + 100 * 10;
  auto reads = current_reads(pair, 7900);
  // Ten turns but a single read: each turn puts the refresh off again. The read must fall between
  // 9250 and 9360 ms.
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_GE(reads[0], last_knob + 250);
  EXPECT_LE(reads[0], last_knob + 250 + 110);
  auto current = of_type(got, "current");
  ASSERT_EQ(current.size(), 1u);
  // The refresh shows the parameter the player turned.
  EXPECT_NE(current[0].json.find("\"preset\":"), std::string::npos);
}

TEST(Connection, APedalThatFallsSilentEndsTheConnectionWithinAboutFiveSeconds) {
  Options o;
  o.scenes = false;  // only the keep-alive talks to an idle pedal
  o.faults.silent_from_ms = 9000;
  Pair pair(o);
  pair.command("connect");
  auto got = pair.run_until("disconnected", 30000);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().json, "{\"type\":\"disconnected\",\"why\":\"the pedal did not answer (identification)\"}");
  // The lower bound shows that the silence ended the connection and not some earlier timeout; the
  // upper one allows up to 14200 ms.
  EXPECT_GT(got.back().at, 9000u);
  EXPECT_LE(got.back().at, 9000u + 5200u);
}

TEST(Connection, WithScenesTheStatusPollNoticesSilenceFirst) {
  Options o;
  o.faults.silent_from_ms = 9000;
  Pair pair(o);
  pair.command("connect");
  auto got = pair.run_until("disconnected", 30000);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().json, "{\"type\":\"disconnected\",\"why\":\"the pedal did not answer (an KJU STUDIO request)\"}");
  // At most 11800 ms, well before the 14200 ms allowed when only the keep-alive is there to
  // notice.
  EXPECT_LE(got.back().at, 9000u + 2800u);
}

TEST(Connection, ADamagedPresetGivesItsMessageAndTheConnectionStays) {
  Options o;
  // 20 file names, the current and stored preset, the global settings: the
  // 30th checksummed answer is the seventh preset name's.
  o.faults.damage_checksum = 30;
  // 20 + 2 + 1 = 23 checksummed answers come before the names, and those start at patch 0, so the
  // 30th belongs to patch 6.
  Pair pair(o);
  pair.command("connect");
  auto got = pair.run_for(12000);
  auto done = of_type(got, "done");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].json, "{\"type\":\"done\",\"ok\":false,\"message\":\"the preset failed its checksum\"}");
  EXPECT_TRUE(of_type(got, "disconnected").empty());
  EXPECT_EQ(of_type(got, "name").size(), 98u);  // the others still come
}

TEST(Connection, ConnectingAgainStartsAfresh) {
  Pair pair;
  pair.command("connect");
  pair.run_for(6000);
  // The traffic list keeps growing across connections, so its size now is the index of the first
  // frame after the second command.
  const std::size_t before = pair.traffic().size();
  pair.command("connect");
  auto got = pair.run_until("kju", 10000);
  const auto order = types(got);
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 2),
            (std::vector<std::string>{"connected", "userNames"}));
  auto first = proto::recognise_frame(pair.traffic()[before].bytes);
  ASSERT_TRUE(first);
  // The second connection opens with a request of its own instead of carrying on with the reads of
  // the first.
  EXPECT_EQ(first->address, 0x500u);
}

}  // namespace
