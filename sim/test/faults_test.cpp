// The pedal's faults: slow, silent, forgetful and damaged answers, and the
// player working the pedal's own knobs.
#include <set>

#include "proto/src/preset.hpp"
#include "support.hpp"

namespace sim::test {
namespace {

// Runs a Pedal in simulated time: tests set faults in Options, pass the millisecond of each
// request to receive, and use next_due and take_due to see which answers leave and when. No real
// waiting is involved, so exact times can be checked. take_due(t) hands over everything due up to
// and including t, which lets one late call collect a whole run of messages. Some tests also look
// into or change pedal.state() to compare answers with what the pedal holds.
const Bytes kIdentify = read(0x00000500);

TEST(PedalFaults, WithoutLatencyAnAnswerIsDueAtOnce) {
  Pedal pedal(quiet_options(), tiny_models());
  pedal.receive(kIdentify, 500);
  EXPECT_EQ(pedal.next_due(), 500u);
  EXPECT_EQ(pedal.take_due(500).size(), 1u);
  EXPECT_FALSE(pedal.next_due());
}

TEST(PedalFaults, FixedLatencyHoldsEveryAnswerBack) {
  Options o = quiet_options();
  o.faults.latency_ms = 40;
  Pedal pedal(o, tiny_models());
  pedal.receive(kIdentify, 100);
  // 100 on arrival plus 40 of latency; one millisecond earlier nothing may leave.
  EXPECT_EQ(pedal.next_due(), 140u);
  EXPECT_TRUE(pedal.take_due(139).empty());
  EXPECT_EQ(pedal.take_due(140).size(), 1u);
}

TEST(PedalFaults, JitterIsSeededBoundedAndNeverReordersAnswers) {
  Options o = quiet_options(5);
  o.faults.latency_ms = 10;
  o.faults.jitter_ms = 50;
  // Requests close together: their answers leave in order however the
  // jitter falls.
  auto dues = [&] {
    Pedal pedal(o, tiny_models());
    // Requests at 0, 5 and so on to 195 make 40. They are closer together than the jitter of up to
    // 50, so independent delays could overtake one another.
    for (std::uint64_t t = 0; t < 200; t += 5) pedal.receive(read(0x00000501), t);
    std::vector<std::uint64_t> out;
    while (auto due = pedal.next_due()) {
      auto got = pedal.take_due(*due);
      // Records the due time once per message taken, so answers sharing a millisecond still count
      // separately.
      out.insert(out.end(), got.size(), *due);
    }
    return out;
  };
  auto first = dues(), second = dues();
  // Each call builds a new pedal from the same options, so equal lists show that the jitter
  // repeats with its seed.
  EXPECT_EQ(first, second);
  EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
  EXPECT_EQ(first.size(), 40u);

  Pedal pedal(o, tiny_models());
  std::set<std::uint64_t> delays;
  for (int k = 0; k < 40; ++k) {
    // A full second apart, no earlier answer can hold back a later one, so each delay is latency
    // plus jitter alone: 10 to 60.
    std::uint64_t t = 1000u * k;
    pedal.receive(kIdentify, t);
    auto due = pedal.next_due();
    ASSERT_TRUE(due);
    EXPECT_GE(*due - t, 10u);
    EXPECT_LE(*due - t, 60u);
    delays.insert(*due - t);
    pedal.take_due(*due);
  }
  // Several different delays show that the jitter is really applied and not constant.
  EXPECT_GT(delays.size(), 5u);
}

TEST(PedalFaults, SilenceSwallowsRequestsAndWhatWasStillQueued) {
  Options o = quiet_options();
  o.faults.latency_ms = 30;
  o.faults.silent_from_ms = 1000;
  Pedal pedal(o, tiny_models());
  pedal.receive(kIdentify, 960);  // due at 990: still heard
  pedal.receive(kIdentify, 980);  // due at 1010: lost with the plug
  EXPECT_EQ(pedal.take_due(2000).size(), 1u);
  // The silence includes its first millisecond, so this request is lost as well.
  pedal.receive(kIdentify, 1000);
  EXPECT_FALSE(pedal.next_due());
  EXPECT_TRUE(pedal.take_due(5000).empty());
}

TEST(PedalFaults, ASilenceThatEndsIsAReplugThatForgetsTheUnsavedEdits) {
  Options o = quiet_options();
  o.faults.silent_from_ms = 1000;
  o.faults.silent_for_ms = 500;
  Pedal pedal(o, tiny_models());
  // A copy, not a reference, because the next line changes the edit buffer itself.
  const proto::Record stored = pedal.state().current;
  pedal.state().current[proto::at::kVolume] ^= 1;  // an edit not saved
  pedal.receive(kIdentify, 1000);
  pedal.receive(kIdentify, 1499);
  EXPECT_TRUE(pedal.take_due(1499).empty());
  // The edit survives the silence itself; it is only gone once the pedal is back at 1500, the
  // first millisecond heard again.
  EXPECT_NE(pedal.state().current, stored);
  pedal.receive(kIdentify, 1500);
  EXPECT_EQ(pedal.take_due(1500).size(), 1u);
  EXPECT_EQ(pedal.state().current, stored);
}

TEST(PedalFaults, KnobTurnsPauseWhileThePedalIsUnplugged) {
  Options o = quiet_options();
  o.faults.knob_every_ms = 100;
  o.faults.silent_from_ms = 450;
  o.faults.silent_for_ms = 300;  // 400 heard, 500..700 not, 800 and on heard
  o.faults.knob_count = 10;
  Pedal pedal(o, tiny_models());
  // Ten turns fall at 100 to 1000. Those at 500, 600 and 700 are lost yet still count towards
  // knob_count, which leaves seven.
  EXPECT_EQ(pedal.take_due(10000).size(), 7u);
}

TEST(PedalFaults, TheDroppedAnswerIsTheNthOnly) {
  Options o = quiet_options();
  // Counted from 1 over the pedal's answers: the second is lost and the third comes through.
  o.faults.drop_answer = 2;
  Pedal pedal(o, tiny_models());
  EXPECT_EQ(ask(pedal, kIdentify).size(), 1u);
  EXPECT_TRUE(ask(pedal, kIdentify).empty());
  EXPECT_EQ(ask(pedal, kIdentify).size(), 1u);
}

TEST(PedalFaults, TheDamagedChecksumFaultHitsNameRecordsAndSettingsToo) {
  Options o = quiet_options();
  o.faults.damage_checksum = 1;
  Pedal pedal(o, tiny_models());
  auto bad = only_answer(ask(pedal, read(0x00020700, {0})), proto::cmd::kData, 0x00020700);
  // The damaged checksum is one above the true sum, modulo 256: a sum of 255 would be sent as 0.
  // It follows the 67 data nibbles as two nibbles, high one first.
  EXPECT_EQ((sum_mod_256(proto::ByteView(bad).first(67)) + 1) & 0xFF, bad[67] * 16 + bad[68]);
  auto good = only_answer(ask(pedal, read(0x00020900)), proto::cmd::kData, 0x00020900);
  // Only the first answer was to be damaged, so this second one, with 200 data nibbles, must add
  // up.
  EXPECT_EQ(sum_mod_256(proto::ByteView(good).first(200)), good[200] * 16 + good[201]);
}

TEST(PedalFaults, DamagedSceneDataHitsItsRunOfAnswersAndNoOther) {
  Options o = quiet_options();
  o.faults.damage_scene_data = 2;
  // Two damaged answers starting with the second: 2 and 3 are hit, 1 and 4 are not.
  o.faults.damage_scene_count = 2;
  Pedal pedal(o, tiny_models());
  const proto::Bytes header = scene_header(pedal.state().user_scenes[0]);
  for (int n = 1; n <= 4; ++n) {
    auto answer = only_answer(ask(pedal, kju(0x20, {0, 0, 0, 0})), proto::cmd::kKjuAnswer, proto::kju_address(0x20));
    // One status byte, five more bytes, then two nibbles for each header byte.
    ASSERT_EQ(answer.size(), 1u + 5u + 2u * header.size()) << n;
    const bool damaged = n == 2 || n == 3;
    // The answer ends with the low nibble of the header's last byte, so comparing that one nibble
    // tells a damaged answer from a good one.
    EXPECT_EQ(answer.back() != (header.back() & 0x0F), damaged) << n;
  }
}

TEST(PedalFaults, KnobTurnsArriveUnaskedAtTheirRateAndChangeTheEditBuffer) {
  Options o = quiet_options();
  o.faults.knob_every_ms = 100;
  o.faults.knob_from_ms = 1000;
  o.faults.knob_count = 10;
  Pedal pedal(o, tiny_models());
  // The first turn comes one full interval after knob_from_ms: 1000 + 100.
  EXPECT_EQ(pedal.next_due(), 1100u);
  EXPECT_TRUE(pedal.take_due(1099).empty());
  std::vector<Bytes> frames;
  for (std::uint64_t t = 1100; t <= 3000; t += 100) {
    auto got = pedal.take_due(t);
    frames.insert(frames.end(), got.begin(), got.end());
    // The tenth turn falls at 2000. The loop runs on to 3000 so that the total below would show an
    // eleventh.
    if (t <= 2000) {
      EXPECT_EQ(got.size(), 1u) << t;
    }
  }
  EXPECT_EQ(frames.size(), 10u);
  EXPECT_FALSE(pedal.next_due());
  // Each is a parameter message for the model the block holds, and the edit
  // buffer holds the value it names.
  for (const Bytes& m : frames) {
    auto f = proto::recognise_frame(m);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->command, proto::cmd::kData);
    // The mask leaves out the byte that carries the block, which is its number plus one: block 0
    // is addressed as 0x10010002.
    EXPECT_EQ(f->address & 0xFF00FFFFu, 0x10000002u);
    ASSERT_EQ(f->payload.size(), 5u);
  }
  // Only the last turn is compared with the edit buffer, as the buffer is read once all turns are
  // over.
  auto last = proto::recognise_frame(frames.back());
  std::size_t b = ((last->address >> 16) & 0xFF) - 1;
  EXPECT_EQ(proto::read_pair(pedal.state().current, proto::at::block(b) + 1),
            proto::read_seven_bit_pair(last->payload[0], last->payload[1]));
}

TEST(PedalFaults, KnobTurnsStopWithTheSilence) {
  Options o = quiet_options();
  o.faults.knob_every_ms = 100;
  o.faults.silent_from_ms = 450;
  Pedal pedal(o, tiny_models());
  // Turns at 100, 200, 300 and 400 are heard. This silence has no end set, so no later turn is
  // pending either.
  EXPECT_EQ(pedal.take_due(10000).size(), 4u);
  EXPECT_FALSE(pedal.next_due());
}

}  // namespace
}  // namespace sim::test

namespace sim::test {
namespace {

TEST(PedalFaults, AScenePressCallsTheSceneUpWithoutAWord) {
  Options o = quiet_options();
  o.faults.scene_press_ms = 2000;
  o.faults.scene_press_to = 2;
  Pedal pedal(o, tiny_models());
  // Starts from a default scene set, so the scenes found afterwards come from the press alone.
  pedal.state().live_scenes = SceneSet{};
  // Index 0 is the status byte, so 1 + 2 is the third byte of the scene data, the scene in use.
  EXPECT_EQ(only_answer(ask(pedal, kju(0x10), 1999), proto::cmd::kKjuAnswer, proto::kju_address(0x10))[1 + 2], 0);
  EXPECT_FALSE(pedal.next_due());
  auto after = only_answer(ask(pedal, kju(0x10), 2000), proto::cmd::kKjuAnswer, proto::kju_address(0x10));
  EXPECT_EQ(after[1 + 2], 2);
  // One bit per scene: scene 0 was there, and calling up scene 2 has added its bit.
  EXPECT_EQ(after[1 + 3], 0b101);
}

TEST(PedalFaults, ABusySaveHoldsTheAnswersBackUntilItIsOver) {
  Options o = quiet_options();
  o.faults.save_busy_ms = 7000;
  Pedal pedal(o, tiny_models());
  pedal.receive(data(0x00020607, {1, 5}), 1000);
  pedal.receive(read(0x00000500), 1300);
  // The save at 1000 keeps the pedal busy for 7000, so the answer to the request of 1300 waits
  // until 8000. The save sends no answer of its own, hence the single message below.
  EXPECT_EQ(pedal.next_due(), 8000u);
  EXPECT_TRUE(pedal.take_due(7999).empty());
  EXPECT_EQ(pedal.take_due(8000).size(), 1u);
  // After the busy time a request is answered at once again.
  EXPECT_EQ(ask(pedal, read(0x00000500), 9000).size(), 1u);
}

}  // namespace
}  // namespace sim::test
