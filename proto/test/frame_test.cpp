/*
 * Checks that a frame is built byte by byte as expected and that only a whole, well-formed one is
 * taken apart again. The later tests get their input from the builder itself, so a mistake shared
 * by builder and reader could slip past them; the first test guards against that by comparing with
 * bytes written out by hand. The seven-bit pairs and nibbles are held to fixed values as well as
 * to round trips for the same reason.
 */
#include "proto/src/frame.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "proto/src/nibble.hpp"

namespace proto {
namespace {

// Sized once: growing the head's eight bytes by insert() makes GCC 12 warn
// of a copy out of bounds that the reallocation never does.
Bytes head_plus(std::initializer_list<std::uint8_t> rest) {
  Bytes b(kHead.size() + rest.size());
  std::copy(kHead.begin(), kHead.end(), b.begin());
  std::copy(rest.begin(), rest.end(), b.begin() + static_cast<std::ptrdiff_t>(kHead.size()));
  return b;
}

TEST(Frame, BuildLaysOutHeadCommandAddressPayloadAndEnd) {
  const Bytes payload = {0x01, 0x05};
  // The address goes out high byte first, so 0x00020C00 becomes 00 02 0C 00.
  EXPECT_EQ(build_frame(cmd::kRead, 0x00020C00, payload),
            head_plus({0x11, 0x00, 0x02, 0x0C, 0x00, 0x01, 0x05, 0xF7}));
}

TEST(Frame, EmptyPayloadIsFourteenBytesAndTheShortestRecognised) {
  const Bytes f = build_frame(cmd::kData, 0x00000500);
  // Eight bytes of head, one of command, four of address and the closing F7 make 14.
  ASSERT_EQ(f.size(), 14u);
  auto r = recognise_frame(f);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->command, cmd::kData);
  EXPECT_EQ(r->address, 0x00000500u);
  EXPECT_TRUE(r->payload.empty());
}

TEST(Frame, RecognitionRefusesWhatIsNotAFrame) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes wrong_head = build_frame(cmd::kData, 0x500, Bytes{1, 5});
  // Each broken frame differs from a good one in one place, so a refusal can only come from the
  // rule its case names.
  wrong_head[4] = 0x4E;
  Bytes no_end = build_frame(cmd::kData, 0x500, Bytes{1, 5});
  no_end.back() = 0x7F;
  // A status byte where data should be: its bytes must never be echoed back.
  const Bytes status_in_payload = build_frame(cmd::kData, 0x00021200, Bytes{0, 0xC5, 0x07, 0x30, 0, 0});
  // The address byte 0x82 has its high bit set, which the payload case alone would not cover.
  const Bytes status_in_address = build_frame(cmd::kData, 0x00821200, Bytes{0, 1});
  const Case cases[] = {
      {"a status byte in the payload", status_in_payload},
      {"a status byte in the address", status_in_address},
      {"13 bytes that start with the head and end with F7", head_plus({0x12, 0, 0, 5, 0xF7})},
      {"one byte of the head differs", wrong_head},
      {"last byte is not F7", no_end},
      {"nothing at all", {}},
  };
  for (const auto& c : cases) EXPECT_FALSE(recognise_frame(c.bytes)) << c.what;
}

TEST(Frame, RecognisedPayloadIsEverythingBetweenAddressAndEnd) {
  const Bytes f = build_frame(cmd::kData, 0x10030002, Bytes{0x00, 0x0C, 0x03, 0x02, 0x2C});
  auto r = recognise_frame(f);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->address, 0x10030002u);
  EXPECT_EQ(Bytes(r->payload.begin(), r->payload.end()), (Bytes{0x00, 0x0C, 0x03, 0x02, 0x2C}));
}

TEST(Frame, KjuAnswerNeedsCommand52AndTheLettersKju) {
  const Bytes ok = build_frame(cmd::kKjuAnswer, kju_address(0x10), Bytes{0, 7});
  auto a = recognise_kju_answer(ok);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->sub, 0x10);
  EXPECT_EQ(Bytes(a->payload.begin(), a->payload.end()), (Bytes{0, 7}));

  EXPECT_FALSE(recognise_kju_answer(build_frame(cmd::kKjuRequest, kju_address(0x10), Bytes{0})));
  // One letter off: 0x56 stands where the U, 0x55, belongs. The cases around it keep the right
  // address and change only the command.
  EXPECT_FALSE(recognise_kju_answer(build_frame(cmd::kKjuAnswer, 0x4B4A5610, Bytes{0})));
  EXPECT_FALSE(recognise_kju_answer(build_frame(cmd::kData, kju_address(0x10), Bytes{0})));
}

TEST(SevenBitPair, CarriesFourteenBitsHighPartFirst) {
  // 300 is 2 * 128 + 44, hence 0x02 and 0x2C.
  EXPECT_EQ(seven_bit_pair(300), (std::array<std::uint8_t, 2>{0x02, 0x2C}));
  EXPECT_EQ(read_seven_bit_pair(0x02, 0x2C), 300);
  // The values sit on both sides of the carry into the high part, and 16383 is the largest that 14
  // bits hold.
  for (std::uint16_t v : {0, 1, 127, 128, 16383}) {
    auto p = seven_bit_pair(v);
    EXPECT_LT(p[0], 0x80);
    EXPECT_LT(p[1], 0x80);
    EXPECT_EQ(read_seven_bit_pair(p[0], p[1]), v);
  }
}

TEST(Nibble, SplitsHighNibbleFirstAndJoinsBack) {
  EXPECT_EQ(nibble_split(Bytes{0xA7}), (Bytes{0x0A, 0x07}));
  EXPECT_EQ(nibble_join(Bytes{0x0A, 0x07}), (Bytes{0xA7}));
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(nibble_join(nibble_split(all)), all);
  EXPECT_TRUE(nibble_split(Bytes{}).empty());
}

}  // namespace
}  // namespace proto
