/*
 * Drives the exported functions as a host would, partly by direct calls and partly through
 * AbiCore, whose constructor resets the one shared core so that a test does not inherit state from
 * the test before. Time is whatever number a test passes to poll, so timeouts are checked without
 * waiting. Tests that need a pedal on the other end run the core in a Pair with a scripted one.
 */
#include "web-core/src/lib.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "proto/src/backup.hpp"
#include "proto/src/eq_text.hpp"
#include "web-core/test/abi_core.hpp"

namespace {

using namespace testing_pair;
using proto::Bytes;

TEST(Answers, EmptyQueuesGiveEmptyAnswers) {
  AbiCore core;
  EXPECT_EQ(answer_text(core_take_events()), "[]");
  EXPECT_EQ(answer_length(core_take_midi()), 0u);
}

TEST(Answers, TheNextAnswerOverwritesTheBuffer) {
  AbiCore core;
  core.command("connect");
  core.poll(0);
  const std::uint8_t* frames = core_take_midi();
  ASSERT_GT(answer_length(frames), 0u);
  const std::uint8_t* events = core_take_events();
  // The pointers can be equal because the second answer is the shorter: one frame takes at least
  // its 4 length bytes and "[]" takes 2, so the buffer shrinks in place and does not move.
  EXPECT_EQ(frames, events);  // one buffer, reused
  EXPECT_EQ(answer_text(events), "[]");
}

TEST(Alloc, ZeroBytesIsAnAddressAndFreeingItIsNothing) {
  std::uint8_t* a = core_alloc(0);
  EXPECT_NE(a, nullptr);
  core_dealloc(a, 0);
  std::uint8_t* b = core_alloc(16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(b[i], 0);
  core_dealloc(b, 16);
}

// The death test runs the statement in a child process, so the abort does not end the test run.
TEST(AllocDeathTest, NegativeLengthAborts) { EXPECT_DEATH(core_alloc(-1), ""); }

TEST(Command, InvalidUtf8HasNoEffect) {
  // In order: a byte that never occurs in UTF-8, an overlong zero, the surrogate U+D800, U+110000
  // just above the limit, and a three-byte character cut short. Each follows a word that alone
  // would queue a frame, so an empty queue shows the whole line was dropped.
  const char* lines[] = {"connect\xFF", "connect\xC0\x80", "connect\xED\xA0\x80", "connect\xF4\x90\x80\x80",
                         "connect\xE2\x82"};
  for (const char* line : lines) {
    AbiCore core;
    core.command(line);
    core.poll(0);
    EXPECT_TRUE(core.take_midi().empty()) << line;
  }
  AbiCore core;
  // The literal is split because a hex escape takes in every hex digit after it, and would swallow
  // the 1.
  core.command("select\xC2\xA0" "1 5");  // valid UTF-8 with a Unicode blank still parses, and does nothing unconnected
  core.poll(0);
  EXPECT_TRUE(core.take_midi().empty());
}

TEST(Command, CancelIsTakenOnlyAsTheExactSixBytes) {
  // None of these may start anything: "cancel" is no command for the queue,
  // and the near-misses do not parse.
  for (const char* line : {"cancel", "cancel\n", " cancel", "cancel "}) {
    // Made inside the loop, so each line meets a fresh core.
    AbiCore core;
    core.command(line);
    core.poll(0);
    EXPECT_TRUE(core.take_midi().empty()) << line;
    EXPECT_EQ(answer_text(core_take_events()), "[]") << line;
  }
}

TEST(Command, SelectBeforeConnectDoesNothingAndSaysNothing) {
  AbiCore core;
  Pair pair(core, [](const Bytes& m, std::uint64_t now) { return plain_pedal(m, now); });
  pair.command("select 1 5");
  pair.command("tempo 120");
  pair.run_for(5000);
  EXPECT_TRUE(pair.sent.empty());
  EXPECT_TRUE(pair.events.empty());
}

TEST(Poll, TheClockNeverGoesBack) {
  AbiCore core;
  core.command("connect");
  EXPECT_EQ(core_poll(0), 2000);  // the identification answer is awaited two seconds
  // The wait ends at 2000, so 500 are left at 1500.
  EXPECT_EQ(core_poll(1500), 500);
  EXPECT_EQ(core_poll(1000), 500);  // still 1500 inside
  // Not-a-number and negative times reach the core as 0, which is earlier than 1500 and so changes
  // nothing.
  EXPECT_EQ(core_poll(std::nan("")), 500);
  EXPECT_EQ(core_poll(-7), 500);
  // Reaching 2000 exactly is enough to end the wait and queue the event.
  core_poll(2000);
  EXPECT_EQ(split_events(answer_text(core_take_events())),
            (std::vector<std::string>{"{\"type\":\"disconnected\",\"why\":\"the pedal did not answer (identification)\"}"}));
}

TEST(Poll, AnIdleCoreStillWakesEveryHundredMilliseconds) {
  AbiCore core;
  EXPECT_EQ(core_poll(0), 100);
  // Polling early does not restart the hundred: 40 of it are gone, 60 remain.
  EXPECT_EQ(core_poll(40), 60);
  // Infinity is passed on as the largest 64-bit value, by which time the wake-up is long due.
  EXPECT_EQ(core_poll(std::numeric_limits<double>::infinity()), 0);  // saturates, never wraps
}

TEST(Reset, ForgetsTheConnectionAndWhatWasQueued) {
  AbiCore core;
  core.command("connect");
  core.poll(0);
  core_reset();
  EXPECT_TRUE(core.take_midi().empty());
  // Well past the two-second wait for identification: had the reset left that wait in place, a
  // disconnected event would show up here.
  core.poll(5000);
  EXPECT_EQ(answer_text(core_take_events()), "[]");
}

TEST(Connect, ThroughTheInterfaceReportsConnectedWithTheAddOn) {
  AbiCore core;
  Pair pair(core, [](const Bytes& m, std::uint64_t now) { return plain_pedal(m, now); });
  pair.command("connect");
  auto ev = pair.run_to("connected", 10000);
  // Must stop the test on failure, as ev is dereferenced next.
  ASSERT_TRUE(ev);
  EXPECT_EQ(ev->json,
            "{\"type\":\"connected\",\"kju\":{\"major\":1,\"minor\":1,\"settings\":true,\"eq\":true,\"scenes\":true}}");
}

// Lends the bytes the way a host does: allocate, copy in, call, read the answer, free. The block
// is freed with the same length it was allocated with, and an empty string goes through the
// zero-length path.
std::string lent_answer(const std::string& bytes, const std::uint8_t* (*call)(const std::uint8_t*, std::int32_t)) {
  std::uint8_t* at = core_alloc(static_cast<std::int32_t>(bytes.size()));
  std::memcpy(at, bytes.data(), bytes.size());
  std::string out = answer_text(call(at, static_cast<std::int32_t>(bytes.size())));
  core_dealloc(at, static_cast<std::int32_t>(bytes.size()));
  return out;
}

TEST(Services, CatalogAnswersNullForWhatIsNoModelList) {
  EXPECT_EQ(lent_answer("", core_catalog), "null");
  EXPECT_EQ(lent_answer("<html><body>not a list</body></html>", core_catalog), "null");
  const std::string list =
      "<Catalog Name=\"AMP\"><Algorithm Name=\"Tweed\" BaseIndex=\"0\" ChildIndex=\"3\">"
      "<Knob Name=\"Gain\" ID=\"1\" Min=\"0\" Max=\"100\" DefaultValue=\"50\"/></Algorithm></Catalog>";
  const std::string json = lent_answer(list, core_catalog);
  EXPECT_EQ(json.front(), '[');
  EXPECT_NE(json.find("\"Tweed\""), std::string::npos);
}

TEST(Services, BackupInfoAndEqTextAnswerText) {
  // rfind from position 0 can match only at the start, so this is a prefix test that leaves the
  // wording of the error open.
  EXPECT_EQ(lent_answer("hello", core_backup_info).rfind("{\"error\":", 0), 0u);
  EXPECT_EQ(lent_answer("\xFF", core_backup_info).rfind("{\"error\":", 0), 0u);
  // Compared with a direct call, so the test checks that the interface passes the text through
  // unchanged, whatever that text is.
  EXPECT_EQ(lent_answer("hello", core_text_presets), proto::text_presets("hello"));
  EXPECT_EQ(answer_text(core_eq_text(7, 100)), proto::eq_text(7, 100));
  EXPECT_FALSE(answer_text(core_eq_text(0, 200)).empty());
}

}  // namespace
