/*
 * Checks how scene data is validated, compared, read in pieces and written in pieces. A record is
 * a 26-byte header and, when the header's mask names more than the base scene, an 886-byte body
 * that must belong to it. The fixture builds good headers and bodies, and the tests then spoil one
 * thing at a time. After changing a header byte a test must call seal to renew the check value, or
 * the refusal would come from that value and not from the rule under test.
 */
#include "proto/src/scene_data.hpp"

#include <gtest/gtest.h>

#include "proto/test/scene_fixture.hpp"

namespace proto {
namespace {

using fixture::seal;
SceneBody body(std::uint16_t id, std::uint8_t fill) { return fixture::scene_body(id, fill); }
SceneHeader header(std::uint16_t mask, const SceneBody* b = nullptr) { return fixture::scene_header(mask, b); }

TEST(SceneCheckValue, RotatesAddsAndFoldsTo16Bits) {
  const std::uint8_t a[] = {'A'}, th[] = {'T', 'H'};
  std::uint8_t counting[200], ones[40];
  for (int i = 0; i < 200; ++i) counting[i] = static_cast<std::uint8_t>(i);
  std::fill(std::begin(ones), std::end(ones), 0xFF);
  // The short inputs can be checked by hand: 42435 is 0xA5C3, which shifted left five bits plus
  // 'A' gives 0x14B8A1, and its upper and lower 16 bits xored give 0xB8B5, or 47285.
  EXPECT_EQ(scene_check_value({}), 42435);
  EXPECT_EQ(scene_check_value(a), 47285);
  EXPECT_EQ(scene_check_value(th), 5215);
  EXPECT_EQ(scene_check_value(counting), 44434);
  EXPECT_EQ(scene_check_value(ones), 42753);
}

TEST(SceneHeader, BreakingAnyRuleMakesItNoHeader) {
  struct Case {
    const char* what;
    void (*change)(SceneHeader&);
    bool still_header;
  };
  // The mask is stored low byte first in bytes 2 and 3 and must have bit 0 set and nothing above
  // bit 3. So 15 passes, 6 lacks the base scene, 17 sets bit 4, and a 1 in byte 3 turns mask 3
  // into 259. The last two cases leave out seal on purpose.
  const Case cases[] = {
      {"untouched", [](SceneHeader&) {}, true},
      {"unchecked bytes differ", [](SceneHeader& h) { h[5] = 0x7F; seal(h); }, true},
      {"mask 15", [](SceneHeader& h) { h[2] = 15; seal(h); }, true},
      {"wrong mark", [](SceneHeader& h) { h[1] = 0x53; seal(h); }, false},
      {"mask without the base scene", [](SceneHeader& h) { h[2] = 6; seal(h); }, false},
      {"mask 0", [](SceneHeader& h) { h[2] = 0; seal(h); }, false},
      {"mask 17", [](SceneHeader& h) { h[2] = 17; seal(h); }, false},
      {"mask with its high byte set", [](SceneHeader& h) { h[3] = 1; seal(h); }, false},
      {"name number 15 in byte 13", [](SceneHeader& h) { h[13] = 15; seal(h); }, false},
      {"colour number 8", [](SceneHeader& h) { h[19] = 8; seal(h); }, false},
      {"header check value off by one", [](SceneHeader& h) { h[24] ^= 1; }, false},
      {"a byte changed without a new check value", [](SceneHeader& h) { h[6] = 0; }, false},
  };
  for (const auto& c : cases) {
    SceneHeader h = header(3);
    c.change(h);
    EXPECT_EQ(is_scene_header(h), c.still_header) << c.what;
  }
  const SceneHeader good = header(1);
  EXPECT_FALSE(is_scene_header(ByteView(good).first(25)));
}

// A header that names a body is only ever kept with it: written back alone
// it would leave the preset with its base scene only.
TEST(SceneRecordFrom, KeepsAGoodBodyAndNeverAHeaderThatLostItsBody) {
  const SceneBody b = body(0x1234, 9);
  // Mask 0x0B is binary 1011: the base scene and two others, so a body is required.
  const SceneHeader h = header(0x0B, &b);
  SceneBody other_id = b;
  // The identifier's low byte comes first, at byte 2, so this turns 0x1234 into 0x1235.
  other_id[2] = 0x35;
  SceneBody other_contents = b;
  // Mark and identifier still fit here, so only a check of the contents against the header can
  // refuse this body.
  other_contents[500] = 1;
  SceneBody wrong_mark = b;
  wrong_mark[1] = 0x48;

  const auto good = scene_record_from(h, ByteView(b));
  ASSERT_TRUE(good);
  ASSERT_TRUE(good->body);
  EXPECT_EQ(*good->body, b);
  EXPECT_EQ(good->header, h);

  for (const SceneBody* bad : {&other_id, &other_contents, &wrong_mark}) EXPECT_FALSE(scene_record_from(h, ByteView(*bad)));
  // One byte short of the 886 a body has.
  EXPECT_FALSE(scene_record_from(h, ByteView(b).first(885)));
  EXPECT_FALSE(scene_record_from(h, std::nullopt));
}

TEST(SceneMark, TellsADamagedHeaderFromNone) {
  SceneHeader damaged = header(3);
  // The mark in the first two bytes is untouched, so the header fails its check value but can
  // still be told from a place where none was written.
  damaged[25] ^= 1;
  EXPECT_FALSE(is_scene_header(damaged));
  EXPECT_TRUE(has_scene_mark(damaged));
  const SceneHeader none{};
  EXPECT_FALSE(has_scene_mark(none));
  EXPECT_FALSE(has_scene_mark(ByteView(damaged).first(1)));
}

TEST(SceneRecordFrom, MaskOneNamesNoBodyAndABadHeaderNoRecord) {
  const SceneBody b = body(7, 1);
  // A body is offered here and must be left out, because mask 1 names none; the record itself is
  // still good.
  const auto base_only = scene_record_from(header(1, &b), ByteView(b));
  ASSERT_TRUE(base_only);
  EXPECT_FALSE(base_only->body);
  EXPECT_FALSE(scene_header_has_body(header(1)));
  EXPECT_TRUE(scene_header_has_body(header(2 | 1)));

  SceneHeader bad = header(3, &b);
  bad[13] = 15;
  // Sealed again, so the name number is what makes the header bad, and a good body does not make
  // up for it.
  seal(bad);
  EXPECT_FALSE(scene_record_from(bad, ByteView(b)));
}

TEST(SameScenes, IgnoresIdentifiersAndCheckValuesOnly) {
  const SceneBody b1 = body(0x0101, 4), b2 = body(0x0202, 4);
  const SceneRecord a{header(3, &b1), b1};
  const SceneRecord renumbered{header(3, &b2), b2};
  EXPECT_TRUE(same_scenes(a, renumbered));

  SceneRecord other_contents = a;
  (*other_contents.body)[885] = 5;
  EXPECT_FALSE(same_scenes(a, other_contents));

  SceneRecord other_name = a;
  other_name.header[12] = 1;
  EXPECT_FALSE(same_scenes(a, other_name));

  SceneRecord other_unchecked = a;
  // Bytes that the header check lets vary still count as a difference between two records.
  other_unchecked.header[4] = 0;
  EXPECT_FALSE(same_scenes(a, other_unchecked));

  // The header still names a body that is not there. The comparison is made both ways round, so
  // that a missing body is noticed on either side.
  const SceneRecord header_alone{a.header, std::nullopt};
  EXPECT_FALSE(same_scenes(a, header_alone));
  EXPECT_FALSE(same_scenes(header_alone, a));
  EXPECT_TRUE(same_scenes(header_alone, SceneRecord{a.header, std::nullopt}));
}

TEST(SceneRead, RequestCarriesPatchPartAndSevenBitOffset) {
  // Offset 300 is sent as a seven-bit pair, high part first: 2 * 128 + 44.
  EXPECT_EQ(scene_read_payload(98, ScenePart::body, 300), (Bytes{98, 1, 0x02, 0x2C}));
  EXPECT_EQ(scene_read_payload(0, ScenePart::header, 0), (Bytes{0, 0, 0, 0}));
}

TEST(SceneRead, AnswerPiecesJoinAndBadOnesAreNotUnderstood) {
  Bytes part;
  // A piece is four unused bytes, a count of bytes, then two nibbles for each byte, high one
  // first: 5 4 4 8 gives 0x54 0x48. The 26 is the size of the whole part.
  ASSERT_TRUE(take_scene_piece(part, 26, Bytes{9, 9, 9, 9, 2, 0x5, 0x4, 0x4, 0x8}));
  EXPECT_EQ(part, (Bytes{0x54, 0x48}));

  // Two bytes are held; 25 more would make 27 of a 26-byte part.
  Bytes past_the_part = {0, 0, 0, 0, 25};
  // Fifty nibbles match the count of 25, so the piece is well formed and only the room left in the
  // part can refuse it.
  past_the_part.resize(5 + 50, 0);
  struct Case {
    const char* what;
    Bytes data;
  };
  const Case bad[] = {
      {"only the unused bytes and a count", {0, 0, 0, 0, 1}},
      {"count zero", {0, 0, 0, 0, 0, 1, 2}},
      {"odd number of nibbles", {0, 0, 0, 0, 1, 1, 2, 3}},
      {"count says two, one byte given", {0, 0, 0, 0, 2, 1, 2}},
      {"a nibble of 16", {0, 0, 0, 0, 1, 16, 0}},
      {"runs past the part", past_the_part},
  };
  for (const auto& c : bad) {
    // A fresh copy for each case, since a refused piece must leave what is already held unchanged.
    Bytes held = part;
    EXPECT_FALSE(take_scene_piece(held, 26, c.data)) << c.what;
    EXPECT_EQ(held, part) << c.what;
  }
}

TEST(SceneWrite, HeaderAloneIsOnePieceOf52Nibbles) {
  const SceneRecord r{header(1), std::nullopt};
  const auto payloads = scene_write_payloads(r);
  ASSERT_EQ(payloads.size(), 1u);
  // Three bytes come before the nibbles: the part number and the offset as a seven-bit pair.
  ASSERT_EQ(payloads[0].size(), 3u + 52u);
  EXPECT_EQ(Bytes(payloads[0].begin(), payloads[0].begin() + 7), (Bytes{0, 0, 0, 0x5, 0x4, 0x4, 0x8}));
}

TEST(SceneWrite, BodyFollowsInFourteenPiecesWithSevenBitOffsets) {
  SceneBody b = body(3, 0);
  // The first four bytes keep the mark and identifier. The rest count upwards so that a piece cut
  // at the wrong place shows; values repeat every 256 bytes, which the offset check below tells
  // apart.
  for (std::size_t i = 4; i < kSceneBodySize; ++i) b[i] = static_cast<std::uint8_t>(i);
  const SceneRecord r{header(3, &b), b};
  const auto payloads = scene_write_payloads(r);
  ASSERT_EQ(payloads.size(), 15u);
  for (std::size_t k = 1; k < 15; ++k) {
    // Payload 0 is the header, so body pieces start at k = 1. For k = 4 the offset is 192, sent as
    // 1 and 64.
    const std::size_t offset = (k - 1) * 64;
    const auto& p = payloads[k];
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1] * 128 + p[2], offset);
    // Thirteen full pieces carry 832 bytes, which leaves 54 for the last.
    const std::size_t size = k < 14 ? 64 : 886 - 13 * 64;
    ASSERT_EQ(p.size(), 3 + 2 * size);
    EXPECT_EQ(p[3] * 16 + p[4], b[offset]);
    EXPECT_EQ(p[p.size() - 2] * 16 + p.back(), b[offset + size - 1]);
  }
  EXPECT_EQ(payloads[14].size(), 3u + 2 * 54u);
}

}  // namespace
}  // namespace proto
