// Preset names, global settings and the KJU STUDIO commands against the
// simulated pedal.
#include <gtest/gtest.h>

#include "integration/support.hpp"
#include "proto/src/frame.hpp"

namespace {

using namespace integration;

// The KJU STUDIO requests the core sent with this sub-command since `from`.
std::vector<proto::Bytes> kju_sent(const Pair& pair, std::uint8_t sub, std::size_t from = 0) {
  std::vector<proto::Bytes> out;
  // Starting at an index rather than a time lets a test take traffic().size() before a command and
  // count only the frames sent after it.
  for (std::size_t k = from; k < pair.traffic().size(); ++k) {
    const auto& c = pair.traffic()[k];
    auto f = proto::recognise_frame(c.bytes);
    // All four conditions are needed: traffic holds both directions, some entries may not be
    // recognised as frames, and the address is what tells one sub-command from another.
    if (c.to_pedal && f && f->command == proto::cmd::kKjuRequest && f->address == proto::kju_address(sub))
      out.emplace_back(f->payload.begin(), f->payload.end());
  }
  return out;
}

// The argument 5 must come back as bank 1, so the reply shows the bank actually read and not the
// number typed.
TEST(Names, AnyBankButZeroIsTheUserBankAndAskingTwiceReadsOnce) {
  Pair pair;
  settle_in(pair);
  std::size_t mark = pair.events().size();
  pair.command("names 5");
  pair.run_for(6000);
  auto user = of_type(since(pair, mark), "name");
  ASSERT_EQ(user.size(), 99u);
  EXPECT_EQ(user[0].json.rfind("{\"type\":\"name\",\"bank\":1,\"patch\":0,", 0), 0u);

  // The mark is moved so that the 99 user names already reported don't count towards the factory
  // total.
  mark = pair.events().size();
  // Both lines reach the core in one batch. Reading the bank for each of them would give 198 name
  // events, so the count of 99 shows that the second request added no reading of its own.
  queue_together({"names 0", "names 0"});
  pair.run_for(8000);
  auto factory = of_type(since(pair, mark), "name");
  ASSERT_EQ(factory.size(), 99u);
  EXPECT_EQ(factory[98].json.rfind("{\"type\":\"name\",\"bank\":0,\"patch\":98,", 0), 0u);
  const auto& f = pair.pedal().state().factory;
  EXPECT_NE(factory[98].json.find(proto::preset_name(f[98])), std::string::npos);
}

TEST(Kju, ReadingAgainDoesNotReadTheTextsAgain) {
  Pair pair;
  settle_in(pair);
  // Connecting already asks for all 30 texts, which is what makes the later absence of such
  // requests meaningful.
  EXPECT_EQ(kju_sent(pair, 0x06).size(), 23u + 7u);
  const std::size_t from = pair.traffic().size();
  const std::size_t mark = pair.events().size();
  pair.command("readkju");
  pair.run_for(1000);
  auto got = of_type(since(pair, mark), "kju");
  ASSERT_EQ(got.size(), 1u);
  // Counting starts at the index taken after connecting. The event below must still hold the
  // texts, so they come from what the core kept.
  EXPECT_TRUE(kju_sent(pair, 0x06, from).empty());
  EXPECT_NE(got[0].json.find("\"KJU\"]}"), std::string::npos);  // the theme list ends with it
}

TEST(Kju, WithoutTheOptionsFeatureSettingsAreZerosAndThereAreNoTexts) {
  Options o;
  o.settings = false;
  Pair pair(o);
  settle_in(pair);
  auto got = of_type(pair.events(), "kju");
  ASSERT_EQ(got.size(), 1u);
  // The prefix stops right after the "on" key, so twelve zero settings are required while the EQ
  // state is left open.
  EXPECT_EQ(got[0].json.rfind("{\"type\":\"kju\",\"settings\":[0,0,0,0,0,0,0,0,0,0,0,0],\"eq\":{\"on\":", 0), 0u);
  EXPECT_NE(got[0].json.find("\"functions\":[],\"themes\":[]}"), std::string::npos);
  // Empty lists alone could also come from failed reads. These two checks show that neither
  // sub-command was sent at all.
  EXPECT_TRUE(kju_sent(pair, 0x06).empty());
  EXPECT_TRUE(kju_sent(pair, 0x02).empty());
}

TEST(Kju, SetAndEqSendTheirBytesAndReportThePedalsNewState) {
  Pair pair;
  settle_in(pair);
  const std::size_t from = pair.traffic().size();
  const std::size_t mark = pair.events().size();
  pair.command("set 4 0");
  pair.command("eq -1 0");
  pair.command("eq 2 300");
  pair.run_for(2000);
  auto got = since(pair, mark);
  // The payload is the setting's index followed by its value, one byte each.
  EXPECT_EQ(kju_sent(pair, 0x03, from), (std::vector<proto::Bytes>{{4, 0}}));
  // The band is kept to 7 bits, so -1 goes out as 127. The value is split into two 7-bit halves,
  // high half first: 300 = 2 * 128 + 44 gives 2, 44.
  EXPECT_EQ(kju_sent(pair, 0x05, from), (std::vector<proto::Bytes>{{127, 0, 0}, {2, 2, 44}}));
  auto kju = of_type(got, "kju");
  // Each of the three commands yields its own kju event, and the last one is checked because it
  // reflects all three changes.
  ASSERT_EQ(kju.size(), 3u);
  EXPECT_EQ(kju.back().json.rfind("{\"type\":\"kju\",\"settings\":[", 0), 0u);
  EXPECT_NE(kju.back().json.find("\"eq\":{\"on\":false"), std::string::npos);
  EXPECT_EQ(pair.pedal().state().options[4], 0);
  // A change that succeeds is answered by the kju event alone; a done event appears only when a
  // change is refused or impossible.
  EXPECT_TRUE(of_type(got, "done").empty());
}

TEST(Kju, ThemeWritesTheIndexAndTheKjuEventShowsIt) {
  Pair pair;
  settle_in(pair);
  const std::size_t mark = pair.events().size();
  pair.command("theme 131");  // 131 & 0x7F = 3
  pair.run_for(1000);
  auto kju = of_type(since(pair, mark), "kju");
  ASSERT_EQ(kju.size(), 1u);
  EXPECT_NE(kju[0].json.find("\"theme\":3,"), std::string::npos);
  // The event could echo the command, so the simulated pedal's own byte is checked as well.
  EXPECT_EQ(pair.pedal().state().globals[48], 3);
}

TEST(Kju, WithoutTheAddOnCommandsSayWhyAndReadkjuDoesNothing) {
  Options o;
  o.kju = false;
  Pair pair(o);
  settle_in(pair);
  const std::size_t from = pair.traffic().size();
  const std::size_t mark = pair.events().size();
  pair.command("readkju");
  pair.command("set 1 1");
  pair.command("eq 0 5");
  pair.run_for(1000);
  auto got = since(pair, mark);
  auto done = of_type(got, "done");
  // Three commands give two answers: set and eq each explain themselves, while readkju stays
  // silent.
  ASSERT_EQ(done.size(), 2u);
  for (const auto& d : done)
    EXPECT_EQ(d.json, "{\"type\":\"done\",\"ok\":false,\"message\":\"this pedal does not run KJU STUDIO 1.1 or later\"}");
  EXPECT_TRUE(of_type(got, "kju").empty());
  // The refusal has to be decided in the core, so no request may appear in the traffic after the
  // mark.
  for (std::size_t k = from; k < pair.traffic().size(); ++k) {
    auto f = proto::recognise_frame(pair.traffic()[k].bytes);
    EXPECT_FALSE(f && f->command == proto::cmd::kKjuRequest);
  }
}

TEST(Kju, ARefusedChangeIsADoneAndTheConnectionStays) {
  Options o;
  o.eq = false;  // a pedal whose add-on keeps no global EQ refuses to set one
  Pair pair(o);
  settle_in(pair);
  const std::size_t mark = pair.events().size();
  pair.command("eq 0 5");
  pair.run_for(1000);
  auto got = since(pair, mark);
  auto done = of_type(got, "done");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].json, "{\"type\":\"done\",\"ok\":false,\"message\":\"the pedal refused that change\"}");
  // A refusal is an answer, unlike silence, so it must not be treated as a lost connection.
  EXPECT_TRUE(of_type(got, "disconnected").empty());
}

}  // namespace
