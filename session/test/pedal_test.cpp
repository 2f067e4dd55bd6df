/*
 * Drives the conversation with the pedal one poll at a time on a hand-set clock: spaced sending,
 * waiting for answers, add-on requests, settling and the arithmetic of deadlines. A test starts a
 * coroutine in the rig, feeds frames in, moves the time with at, and looks at the outgoing queue,
 * the wake time and the result, which stays empty until the coroutine ends.
 */
#include "session/src/pedal.hpp"

#include <gtest/gtest.h>

#include "proto/src/frame.hpp"
#include "testing/rig.hpp"

namespace session {
namespace {

using proto::Bytes;
using testing_pair::Rig;

Bytes data(std::uint32_t address, Bytes payload = {}) { return proto::build_frame(proto::cmd::kData, address, payload); }
Bytes kju(std::uint8_t sub, Bytes payload) { return proto::build_frame(proto::cmd::kKjuAnswer, proto::kju_address(sub), payload); }

TEST(Send, FramesLeaveAtLeastFiveMillisecondsApartInOrder) {
  Rig r;
  r.ex.now_ms = 1000;
  // The pedal comes in as a parameter, which the coroutine frame keeps; a lambda's captures would
  // die with the temporary closure while the coroutine is still suspended.
  r.start([](Pedal& p) -> Task<> {
    // (GCC 12 cannot take braced byte lists inside a co_await expression.)
    for (std::uint8_t b = 1; b <= 3; ++b) co_await p.send(Bytes(1, b));
  }(r.pedal));
  EXPECT_EQ(r.ex.outgoing.size(), 1u);
  EXPECT_EQ(r.ex.wake_ms, 1005u);
  r.at(1004);
  EXPECT_EQ(r.ex.outgoing.size(), 1u);
  r.at(1005);
  EXPECT_EQ(r.ex.outgoing.size(), 2u);
  r.at(1030);  // a late poll sends the next at once, and spaces the one after from then
  ASSERT_EQ(r.ex.outgoing.size(), 3u);
  EXPECT_EQ(r.ex.outgoing[2], Bytes{3});
}

// A frame that does not match is dropped and sets unsolicited, and the wait goes on, so the right
// answer still counts at 1999, a millisecond before the deadline.
TEST(AwaitAnswer, TakesOnlyADataFrameWithTheSameAddress) {
  Rig r;
  std::optional<Result<Bytes>> got;
  r.start(r.pedal.request(0x500, {}, "identification"), got);
  ASSERT_EQ(r.ex.outgoing.size(), 1u);
  EXPECT_EQ(r.ex.outgoing[0], proto::build_frame(proto::cmd::kRead, 0x500));

  r.from_pedal(proto::build_frame(proto::cmd::kRead, 0x500, Bytes{0, 5}));  // right address, command 0x11
  r.from_pedal(data(0x501, Bytes{0}));                                     // other address
  r.from_pedal(Bytes{0xF0, 0x01, 0xF7});                                   // not a frame at all
  r.at(10);
  EXPECT_FALSE(got);
  EXPECT_TRUE(r.pedal.unsolicited);

  r.from_pedal(data(0x500, Bytes{0, 5}));
  r.at(1999);
  ASSERT_TRUE(got);
  ASSERT_TRUE(got->ok());
  EXPECT_EQ(got->value(), (Bytes{0, 5}));
}

// The limit runs from the request at 500, so it falls at 2500, and polls in between do not move
// it.
TEST(AwaitAnswer, GivesUpExactlyTwoSecondsAfterTheWaitBegan) {
  Rig r;
  r.ex.now_ms = 500;
  std::optional<Result<Bytes>> got;
  r.start(r.pedal.request(0x501, {}, "sync"), got);
  EXPECT_EQ(r.at(1000), 2500u);  // the deadline is the wake time
  EXPECT_EQ(r.at(2499), 2500u);
  EXPECT_FALSE(got);
  r.at(2500);
  ASSERT_TRUE(got);
  ASSERT_FALSE(got->ok());
  EXPECT_EQ(got->failure().kind, Failure::Kind::NoAnswer);
  EXPECT_EQ(got->failure().text(), "the pedal did not answer (sync)");
}

// The missing add-on is noticed before anything is queued, so the result is there without a poll.
TEST(KjuRequest, WithoutTheAddOnFailsAtOnceAndSendsNothing) {
  Rig r;
  std::optional<Result<Bytes>> got;
  r.start(r.pedal.kju_request(0x10), got);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->failure().kind, Failure::Kind::Message);
  EXPECT_EQ(got->failure().text(), "this pedal does not run KJU STUDIO 1.1 or later");
  EXPECT_TRUE(r.ex.outgoing.empty());
}

// The first payload byte is the status: 0 accepts and the rest is the data, so 0 3 4 yields 3 4.
// Status 1 or a payload without a status is a refusal that ends the wait at once, unlike in the
// connect probe, which keeps waiting.
TEST(KjuRequest, AnswersByStatus) {
  struct Case {
    const char* what;
    Bytes payload;
    std::optional<Bytes> data;  // nothing: refused
  } cases[] = {
      {"accepted", {0, 3, 4}, Bytes{3, 4}},
      {"accepted with no data", {0}, Bytes{}},
      {"status 1", {1, 3, 4}, std::nullopt},
      {"empty payload", {}, std::nullopt},
  };
  for (auto& c : cases) {
    Rig r;
    r.pedal.kju = KjuInfo{1, 1, 7};
    std::optional<Result<Bytes>> got;
    r.start(r.pedal.kju_request(0x10, Bytes{9}), got);
    ASSERT_EQ(r.ex.outgoing.size(), 1u);
    EXPECT_EQ(r.ex.outgoing[0], proto::build_frame(proto::cmd::kKjuRequest, 0x4B4A5510, Bytes{9}));
    r.from_pedal(kju(0x11, Bytes{0}));  // another sub-command: not the answer
    r.from_pedal(kju(0x10, c.payload));
    r.at(5);
    ASSERT_TRUE(got) << c.what;
    EXPECT_TRUE(r.pedal.unsolicited) << c.what;
    if (c.data) {
      ASSERT_TRUE(got->ok()) << c.what;
      EXPECT_EQ(got->value(), *c.data) << c.what;
    } else {
      ASSERT_FALSE(got->ok()) << c.what;
      EXPECT_EQ(got->failure().text(), "the pedal refused that change") << c.what;
    }
  }
}

TEST(KjuRequest, SilenceIsNoAnswer) {
  Rig r;
  r.pedal.kju = KjuInfo{1, 1, 7};
  std::optional<Result<Bytes>> got;
  r.start(r.pedal.kju_request(0x10), got);
  r.at(2000);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->failure().text(), "the pedal did not answer (an KJU STUDIO request)");
}

// The coroutine finishes inside start, with no poll, and the dropped frames still leave
// unsolicited set.
TEST(Settle, WithQuietTimeZeroOnlyDropsWhatIsWaiting) {
  Rig r;
  r.from_pedal(data(0x10020002));
  r.from_pedal(data(0x10020002));
  bool done = false;
  r.start([](Pedal& p, bool& d) -> Task<> {
    co_await p.settle(Duration::zero());
    d = true;
  }(r.pedal, done));
  EXPECT_TRUE(done);
  EXPECT_TRUE(r.ex.incoming.empty());
  EXPECT_TRUE(r.pedal.unsolicited);
}

// A frame every 100 ms keeps restarting the 150 ms of quiet, so only the 3000 ms limit can end
// this wait. The bound of 10000 stops the loop should settle never finish.
TEST(Settle, EndsWhenThePedalIsQuietOrAfterThreeSecondsOfChatter) {
  Rig r;
  bool done = false;
  r.start([](Pedal& p, bool& d) -> Task<> {
    co_await p.settle(milliseconds(150));
    d = true;
  }(r.pedal, done));
  std::uint64_t t = 0;
  while (!done && t < 10000) {
    t += 100;
    r.from_pedal(data(0x10020002));
    r.at(t);
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(t, 3000u);  // the frame at 3 s is the first one after the limit

  Rig quiet;
  bool over = false;
  quiet.start([](Pedal& p, bool& d) -> Task<> {
    co_await p.settle(milliseconds(150));
    d = true;
  }(quiet.pedal, over));
  EXPECT_EQ(quiet.ex.wake_ms, 150u);
  quiet.at(149);
  EXPECT_FALSE(over);
  quiet.at(150);
  EXPECT_TRUE(over);
  EXPECT_FALSE(quiet.pedal.unsolicited);
}

// Rounding down would wake the core before its deadline. 1 ms plus 1.5 ms is 2.5 ms and gives 3,
// an exact 2 ms stays 2, and one nanosecond past 999 ms already gives 1000.
TEST(Instant, DeadlinesRoundUpToTheNextMillisecond) {
  EXPECT_EQ((Instant::from_ms(1) + Duration(1'500'000)).ceil_ms(), 3u);
  EXPECT_EQ((Instant::from_ms(1) + Duration(1'000'000)).ceil_ms(), 2u);
  EXPECT_EQ((Instant::from_ms(999) + Duration(1)).ceil_ms(), 1000u);
  EXPECT_EQ((Instant::from_ms(1999) + milliseconds(1)), (Instant{2, 0}));
  const auto end = Instant::from_ms(UINT64_MAX);
  EXPECT_EQ(end.ceil_ms(), UINT64_MAX);
  EXPECT_EQ((end + seconds(8)).ceil_ms(), UINT64_MAX);  // saturates, never wraps
  EXPECT_GE(end + seconds(8), end);
}

}  // namespace
}  // namespace session
