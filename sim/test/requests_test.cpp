// The pedal's answers to single requests, byte for byte.
#include <string>

#include "proto/src/preset.hpp"
#include "support.hpp"

namespace sim::test {
namespace {

using proto::cmd::kData;
using proto::cmd::kKjuAnswer;

// Sends single frames to a Pedal and compares what comes back, with no core and no clock in
// between. ask returns the frames the pedal gave, and only_answer reduces a lone frame with the
// expected command and address to its payload. In the kju answers the payload opens with a status
// byte, 0 for done and 1 for refused, while some requests get no frame at all; the tests keep
// refusal and silence apart. Each test makes its own Pedal, so settings changed in one do not
// reach another.
struct Case {
  const char* what;
  Bytes request;
  Bytes answer;  // the whole frame expected, or empty for silence
};

// Builds the complete expected frame, so the head, the address made from the sub-command and the
// end byte are compared along with the payload.
Bytes kju_answer(std::uint8_t sub, Bytes payload) { return frame(kKjuAnswer, proto::kju_address(sub), payload); }

TEST(PedalRequests, SimpleRequestsGetTheirAnswersByteForByte) {
  Pedal pedal(quiet_options(), tiny_models());
  const auto& opts = pedal.state().options;
  // The status byte 0 comes first, then the options as this pedal holds them, so the case does not
  // depend on their starting values.
  Bytes options_answer{0};
  options_answer.insert(options_answer.end(), opts.begin(), opts.end());
  // Text items are asked for in two seven-bit halves: 0x01, 0x28 is 1 * 128 + 40 = 168. Names come
  // back as nibbles, high one first, so 4, 15 is 0x4F, the letter O. The thirteen-byte frame is
  // the identification request with one byte missing.
  const Case cases[] = {
      {"identification", read(0x00000500), {0xF0, 0x21, 0x25, 0x7F, 0x4D, 0x50, 0x2D, 0x32, 0x12, 0x00, 0x00, 0x05, 0x00, 0x00, 0x05, 0xF7}},
      {"sync", read(0x00000501), data(0x00000501, {0x00})},
      {"probe", kju(0x01), kju_answer(0x01, {0, 1, 1, 1, 7})},
      {"options", kju(0x02), kju_answer(0x02, options_answer)},
      {"function name 168", kju(0x06, {0x01, 0x28}), kju_answer(0x06, {0, 4, 15, 6, 6, 6, 6})},          // "Off"
      {"last theme name 207", kju(0x06, {0x01, 0x4F}), kju_answer(0x06, {0, 4, 3, 6, 15, 7, 0, 7, 0, 6, 5, 7, 2})},  // "Copper"
      {"unknown text item", kju(0x06, {0x01, 0x40}), kju_answer(0x06, {1})},
      {"option index 12", kju(0x03, {12, 1}), kju_answer(0x03, {1})},
      {"unknown sub-command", kju(0x30), kju_answer(0x30, {1})},
      {"read of an unknown address", read(0x00001234), {}},
      {"frame with a damaged head", Bytes{0xF0, 0x21, 0x25, 0x7F, 0x4D, 0x50, 0x2D, 0x33, 0x11, 0, 0, 5, 0, 0xF7}, {}},
      {"thirteen bytes", Bytes{0xF0, 0x21, 0x25, 0x7F, 0x4D, 0x50, 0x2D, 0x32, 0x11, 0, 0, 5, 0xF7}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto out = ask(pedal, c.request);
    // An empty answer in the table means that the pedal must stay silent, which is not the same as
    // the refusal {1}.
    if (c.answer.empty()) {
      EXPECT_TRUE(out.empty());
    } else {
      // Has to stop the test when it fails, as out[0] does not exist in an empty list.
      ASSERT_EQ(out.size(), 1u);
      EXPECT_EQ(out[0], c.answer);
    }
  }
}

TEST(PedalRequests, ProbeReportsOnlyTheFeaturesSwitchedOn) {
  struct Features {
    bool settings, eq, scenes;
    std::uint8_t bits;
  };
  // Settings count 1, eq 2 and scenes 4 in the last byte, so eq and scenes without settings give
  // 6.
  for (auto f : {Features{true, true, true, 7}, Features{false, true, true, 6}, Features{true, false, false, 1},
                 Features{false, false, false, 0}}) {
    Options o = quiet_options();
    o.settings = f.settings;
    o.eq = f.eq;
    o.scenes = f.scenes;
    Pedal pedal(o, tiny_models());
    EXPECT_EQ(only_answer(ask(pedal, kju(0x01)), kKjuAnswer, proto::kju_address(0x01)), (Bytes{0, 1, 1, 1, f.bits}));
  }
}

TEST(PedalRequests, WithoutKjuStudioEveryKjuRequestGoesUnanswered) {
  Options o = quiet_options();
  o.kju = false;
  Pedal pedal(o, tiny_models());
  // Silence is what lets a client tell a pedal without the extension from one that refuses a
  // request with {1}.
  for (std::uint8_t sub : {0x01, 0x02, 0x04, 0x06, 0x10, 0x20}) EXPECT_TRUE(ask(pedal, kju(sub, {0, 0, 0, 0})).empty());
  // The ordinary requests are not touched by the switch.
  EXPECT_EQ(ask(pedal, read(0x00000500)).size(), 1u);
}

TEST(PedalRequests, AFeatureSwitchedOffRefusesItsRequests) {
  Options o = quiet_options();
  o.settings = false;
  o.eq = false;
  o.scenes = false;
  Pedal pedal(o, tiny_models());
  // The payloads are ones a pedal with the features on accepts where other tests send them, such
  // as {1, 40} for text item 168, so the refusal comes from the switch and not from a bad value.
  for (auto [sub, payload] : std::initializer_list<std::pair<std::uint8_t, Bytes>>{
           {0x02, {}}, {0x03, {9, 1}}, {0x04, {}}, {0x05, {0, 0, 1}}, {0x06, {1, 40}}, {0x10, {}}, {0x11, {0, 1, 0}},
           {0x20, {0, 0, 0, 0}}, {0x21, {}}}) {
    SCOPED_TRACE(int(sub));
    EXPECT_EQ(only_answer(ask(pedal, kju(sub, payload)), kKjuAnswer, proto::kju_address(sub)), Bytes{1});
  }
}

TEST(PedalRequests, SettingAnOptionAnswersAllTwelveAsTheyNowStand) {
  Pedal pedal(quiet_options(), tiny_models());
  // Data bytes inside a SysEx frame keep their top bit clear. 0x81 & 0x7F is 1, the value that
  // option 9 is set to.
  auto answer = only_answer(ask(pedal, kju(0x03, {9, 0x81 & 0x7F})), kKjuAnswer, proto::kju_address(0x03));
  ASSERT_EQ(answer.size(), 13u);
  EXPECT_EQ(answer[0], 0);
  // Index 9 sits one place further on because of the status byte.
  EXPECT_EQ(answer[1 + 9], 1);
  EXPECT_EQ(pedal.state().options[9], 1);
}

TEST(PedalRequests, EqRecordCarriesTheSwitchAndEightEntriesOfThreePairs) {
  Pedal pedal(quiet_options(), tiny_models());
  auto answer = only_answer(ask(pedal, kju(0x04)), kKjuAnswer, proto::kju_address(0x04));
  // One status byte, one switch byte and eight entries of six bytes make 50.
  ASSERT_EQ(answer.size(), 50u);
  EXPECT_EQ(answer[0], 0);
  EXPECT_EQ(answer[1], 1);
  const EqEntry& low = pedal.state().eq[0];
  // Each entry holds value, minimum and maximum in this order, two seven-bit bytes apiece.
  EXPECT_EQ(proto::read_seven_bit_pair(answer[2], answer[3]), low.value);
  EXPECT_EQ(proto::read_seven_bit_pair(answer[4], answer[5]), low.min);
  EXPECT_EQ(proto::read_seven_bit_pair(answer[6], answer[7]), low.max);

  // Band 127 is the switch; a value beyond an entry's range is held at its edge.
  auto off = only_answer(ask(pedal, kju(0x05, {127, 0, 0})), kKjuAnswer, proto::kju_address(0x05));
  ASSERT_EQ(off.size(), 50u);
  EXPECT_EQ(off[1], 0);
  auto high = only_answer(ask(pedal, kju(0x05, {2, 0x7F, 0x7F})), kKjuAnswer, proto::kju_address(0x05));
  // Entry 2 starts at 2 + 2 * 6 = 14. The value sent, 127 * 128 + 127 = 16383, is held at the
  // maximum.
  EXPECT_EQ(proto::read_seven_bit_pair(high[2 + 12], high[3 + 12]), pedal.state().eq[2].max);
  auto mid = only_answer(ask(pedal, kju(0x05, {2, 2, 44})), kKjuAnswer, proto::kju_address(0x05));
  // 2 * 128 + 44 is 300, which lies within the entry's range and so is kept as sent.
  EXPECT_EQ(proto::read_seven_bit_pair(mid[14], mid[15]), 300);
  EXPECT_EQ(pedal.state().eq[2].value, 300);
  // The entries are numbered 0 to 7, so 8 is refused, although the higher number 127 is taken as
  // the switch.
  EXPECT_EQ(only_answer(ask(pedal, kju(0x05, {8, 0, 1})), kKjuAnswer, proto::kju_address(0x05)), Bytes{1});
}

TEST(PedalRequests, AllTextItemsAreThereAndNothingBeyondThem) {
  Pedal pedal(quiet_options(), tiny_models());
  // The range runs past both ends of the known items and through the gap from 191 to 200.
  for (int item = 160; item < 215; ++item) {
    auto answer = only_answer(ask(pedal, kju(0x06, {static_cast<std::uint8_t>(item >> 7), static_cast<std::uint8_t>(item & 0x7F)})),
                              kKjuAnswer, proto::kju_address(0x06));
    bool known = (item >= 168 && item <= 190) || (item >= 201 && item <= 207);
    SCOPED_TRACE(item);
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer[0], known ? 0 : 1);
    if (known) {
      EXPECT_GT(answer.size(), 1u);
      // A status byte followed by two nibbles for each character gives an odd length.
      EXPECT_EQ(answer.size() % 2, 1u);
      for (std::size_t k = 1; k < answer.size(); ++k) EXPECT_LE(answer[k], 15);
    }
  }
}

TEST(PedalRequests, UserFileNameRecordsHoldNameCheckByteAndChecksum) {
  Pedal pedal(quiet_options(), tiny_models());
  pedal.state().irs[3] = UserFile{"Cab A", 0xA7};
  pedal.state().captures[4] = UserFile{};
  auto ir = only_answer(ask(pedal, read(0x00020700, {3})), kData, 0x00020700);
  // The slot number, 64 nibbles for a 32-byte name, two for the check byte and two for the
  // checksum make 69.
  ASSERT_EQ(ir.size(), 69u);
  EXPECT_EQ(ir[0], 3);
  auto name = proto::nibble_join(proto::ByteView(ir).subspan(1, 64));
  EXPECT_EQ(std::string(name.begin(), name.begin() + 5), "Cab A");
  EXPECT_EQ(name[5], 0);
  EXPECT_EQ(ir[65], 0x0A);
  EXPECT_EQ(ir[66], 0x07);
  // The checksum covers the first 67 bytes as sent, slot number included, and travels as two
  // nibbles with the high one first.
  EXPECT_EQ(sum_mod_256(proto::ByteView(ir).first(67)), ir[67] * 16 + ir[68]);

  auto empty = only_answer(ask(pedal, read(0x00020500, {4})), kData, 0x00020500);
  ASSERT_EQ(empty.size(), 69u);
  // A slot without a file reads as 0xFF throughout its name, unlike a short name, which is
  // followed by zero.
  for (std::size_t k = 1; k < 65; ++k) EXPECT_EQ(empty[k], 0x0F);
  // A slot number of 10 gets silence here, not an answer with a status byte.
  EXPECT_TRUE(ask(pedal, read(0x00020700, {10})).empty());
}

TEST(PedalRequests, GlobalSettingsComeAsNibblesWithAChecksumAndFollowTheTheme) {
  Pedal pedal(quiet_options(), tiny_models());
  // 200 & 0x7F is 72, the theme value looked for in the block below. The write itself is not
  // answered.
  EXPECT_TRUE(ask(pedal, data(0x00020120, {200 & 0x7F})).empty());
  auto answer = only_answer(ask(pedal, read(0x00020900)), kData, 0x00020900);
  // 100 bytes of settings as 200 nibbles, then two more for the checksum.
  ASSERT_EQ(answer.size(), 202u);
  for (std::uint8_t n : answer) EXPECT_LE(n, 15);
  // The sum is taken over the nibbles as they travel, not over the bytes they join into.
  EXPECT_EQ(sum_mod_256(proto::ByteView(answer).first(200)), answer[200] * 16 + answer[201]);
  auto block = proto::nibble_join(proto::ByteView(answer).first(200));
  EXPECT_EQ(block, pedal.state().globals);
  // Byte 48 holds the theme, so this shows that the unanswered write took effect.
  EXPECT_EQ(block[48], 72);
}

}  // namespace
}  // namespace sim::test
