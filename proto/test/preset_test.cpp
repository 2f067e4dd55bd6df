/*
 * Checks the reading, changing, comparing and JSON output of a 459-byte preset record. The tests
 * prepare a zeroed or filled record, or take sample(), write single fields through the offsets in
 * at, and look at what the preset functions make of them. Several rest on the chain, which the
 * record stores as one position per block and preset_chain returns as the list of blocks by
 * position.
 */
#include "proto/src/preset.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace proto {
namespace {

Record blank() { return Record{}; }

// Writes no closing zero and checks no length: the record must still be zero after the text, and
// the text must fit the 20 bytes of the field.
void put_name(Record& r, const char* text) {
  std::memcpy(r.data() + at::kName, text, std::strlen(text));
}

// The index is the block and the value its position, stored high byte first in two full bytes, so
// 0x105 becomes 01 05. A Chain is the inverse and lists the block at each position.
void put_positions(Record& r, const std::array<unsigned, BLOCKS>& positions) {
  for (std::size_t b = 0; b < BLOCKS; ++b) {
    r[at::kChain + 2 * b] = static_cast<std::uint8_t>(positions[b] >> 8);
    r[at::kChain + 2 * b + 1] = static_cast<std::uint8_t>(positions[b] & 0xFF);
  }
}

TEST(PresetRecord, FieldsSitWhereThePedalKeepsThem) {
  EXPECT_EQ(at::block(8) + at::kBlockSize, at::kTempo);
  // A block holds its on byte, a two-byte model and then 15 two-byte parameters, so parameter 14
  // starts at 1 + 2 + 28 = 31.
  EXPECT_EQ(at::param(0, 14), 95u + 31u);
  EXPECT_EQ(at::exp_target(1, 0), 67u);
  EXPECT_EQ(at::exp_target(1, 3) + at::kExpTargetSize, at::kBlocks);
  EXPECT_EQ(at::knob(2) + at::kKnobSize, 408u);
}

TEST(PresetRecord, OnlyExactly459BytesMakeARecord) {
  EXPECT_TRUE(to_record(Bytes(459, 0)));
  EXPECT_FALSE(to_record(Bytes(458, 0)));
  EXPECT_FALSE(to_record(Bytes(460, 0)));
  Bytes b(459, 0);
  b[458] = 7;
  EXPECT_EQ((*to_record(b))[458], 7);
}

TEST(PresetName, StopsAtZeroOrTwentyBytesAndMarksUnprintableBytes) {
  struct Case {
    const char* what;
    std::string field;  // up to 20 bytes written at offset 4
    std::string name;
  };
  // The literals are split after escapes such as \x01 so that the letter behind is not read as a
  // further hex digit.
  const Case cases[] = {
      {"ended by a zero byte", std::string("Amp\0Junk", 8), "Amp"},
      {"twenty letters and no zero", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
      {"a byte 0xE9 inside", "Caf\xE9 Noir", "Caf? Noir"},
      {"controls and DEL", "a\x01" "b\x7F" "c~ ", "a?b?c~ "},
      {"empty", std::string(1, '\0'), ""},
  };
  for (const auto& c : cases) {
    Record r = blank();
    std::memcpy(r.data() + at::kName, c.field.data(), c.field.size());
    r[at::kName + 20] = 'X';  // the byte after the field never belongs to the name
    EXPECT_EQ(preset_name(r), c.name) << c.what;
  }
}

TEST(PatchLabel, ShowsBankGroupAndPlaceInGroup) {
  // Three places make a group: 98 is 32 * 3 + 2, shown as group 33, place 3. Bank 0 gives F, banks
  // 1 and 5 give P.
  EXPECT_EQ(patch_label(1, 0), "P01-1");
  EXPECT_EQ(patch_label(0, 98), "F33-3");
  EXPECT_EQ(patch_label(1, 7), "P03-2");
  EXPECT_EQ(patch_label(5, 29), "P10-3");
  EXPECT_EQ(patch_label(0, 27), "F10-1");
}

TEST(PresetChain, ListsBlocksByPositionOrIsInvalid) {
  struct Case {
    const char* what;
    std::array<unsigned, BLOCKS> positions;
    std::optional<Chain> chain;
  };
  // Positions 1, 2, 0 put block 2 first, then blocks 0 and 1, hence a chain that begins 2, 0, 1.
  // 0x108 has the valid low byte 8, so its refusal must come from the high byte.
  const Case cases[] = {
      {"in order", {0, 1, 2, 3, 4, 5, 6, 7, 8}, Chain{0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"reversed", {8, 7, 6, 5, 4, 3, 2, 1, 0}, Chain{8, 7, 6, 5, 4, 3, 2, 1, 0}},
      {"amp first", {1, 2, 0, 3, 4, 5, 6, 7, 8}, Chain{2, 0, 1, 3, 4, 5, 6, 7, 8}},
      {"two blocks at 3", {0, 1, 2, 3, 3, 5, 6, 7, 8}, std::nullopt},
      {"a position of 9", {0, 1, 2, 3, 4, 5, 6, 7, 9}, std::nullopt},
      {"high byte set", {0, 1, 2, 3, 4, 5, 6, 7, 0x108}, std::nullopt},
  };
  for (const auto& c : cases) {
    Record r = blank();
    put_positions(r, c.positions);
    EXPECT_EQ(preset_chain(r), c.chain) << c.what;
  }
}

TEST(SetChain, WritesEachBlocksPositionAsTwoBytes) {
  Record r = blank();
  // The old high bytes are 1, so a set_chain that wrote just the low bytes would leave an invalid
  // chain.
  put_positions(r, {0x105, 0x105, 0x105, 0x105, 0x105, 0x105, 0x105, 0x105, 0x105});
  set_chain(r, Chain{2, 0, 1, 3, 4, 5, 6, 7, 8});
  const std::uint8_t want[] = {0, 1, 0, 2, 0, 0, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8};
  EXPECT_TRUE(std::equal(std::begin(want), std::end(want), r.begin() + at::kChain));
  EXPECT_EQ(preset_chain(r), (Chain{2, 0, 1, 3, 4, 5, 6, 7, 8}));
}

TEST(SetChain, SkipsNumbersAboveEightAndLeavesTheRestAtPositionZero) {
  // 9 is no block, so position 1 stays unused. Block 0 is not in the list and keeps position 0,
  // which block 5 also holds.
  EXPECT_EQ(chain_positions(Chain{5, 9, 1, 2, 3, 4, 6, 7, 8}), (Chain{0, 2, 3, 4, 5, 0, 6, 7, 8}));
}

TEST(SetPlace, MakesTheRecordAUserSlotAndTouchesNothingElse) {
  Record r;
  // The filler makes a stray write to a later byte show up.
  r.fill(0x55);
  r[0] = 0;
  set_place(r, 42);
  EXPECT_EQ(r[0], 1);
  EXPECT_EQ(r[1], 42);
  EXPECT_EQ(r[2], 0);
  EXPECT_TRUE(std::all_of(r.begin() + 3, r.end(), [](auto b) { return b == 0x55; }));
}

Record sample() {
  Record r = blank();
  put_name(r, "Crunch Lead");
  r[at::kVolume] = 80;
  set_tempo(r, 120);
  put_positions(r, {0, 1, 2, 3, 4, 5, 6, 7, 8});
  r[at::block(2)] = 1;
  write_pair(r, at::model(2), 300);
  write_pair(r, at::param(2, 0), 16383);
  write_pair(r, at::param(2, 14), 129);
  return r;
}

TEST(SoundsTheSame, ComparesWhatIsHeardAndNothingElse) {
  struct Case {
    const char* what;
    void (*change)(Record&);
    bool same;
    bool same_ignoring_tempo;
  };
  // The name has 11 letters, so its byte 15 lies after the closing zero. In the last case block 0
  // moves to position 1, where block 1 already sits, and that makes the chain invalid.
  const Case cases[] = {
      {"identical", [](Record&) {}, true, true},
      {"CTRL byte differs", [](Record& r) { r[at::kCtrl] = 0x0D; }, true, true},
      {"knob differs", [](Record& r) { r[at::knob(1)] = 4; }, true, true},
      {"expression target differs", [](Record& r) { r[at::exp_target(1, 2) + 4] = 50; }, true, true},
      {"expression volume differs", [](Record& r) { r[at::kExpVolume] = 1; }, true, true},
      {"place differs", [](Record& r) { r[at::kPatch] = 9; }, true, true},
      {"an uninterpreted byte differs", [](Record& r) { r[458] = 3; }, true, true},
      {"junk after the name's zero", [](Record& r) { r[at::kName + 15] = 'Z'; }, true, true},
      {"one parameter byte differs", [](Record& r) { r[at::param(8, 14) + 1] = 1; }, false, false},
      {"block switched off", [](Record& r) { r[at::block(2)] = 0; }, false, false},
      {"name differs", [](Record& r) { r[at::kName] = 'c'; }, false, false},
      {"volume differs", [](Record& r) { r[at::kVolume] = 81; }, false, false},
      {"tempo differs", [](Record& r) { set_tempo(r, 121); }, false, true},
      {"chain order differs", [](Record& r) { set_chain(r, Chain{1, 0, 2, 3, 4, 5, 6, 7, 8}); }, false, false},
      {"chain invalid on one side", [](Record& r) { r[at::kChain + 1] = 1; }, false, false},
  };
  const Record a = sample();
  for (const auto& c : cases) {
    Record b = a;
    c.change(b);
    EXPECT_EQ(sounds_the_same(a, b, false), c.same) << c.what;
    EXPECT_EQ(sounds_the_same(a, b, true), c.same_ignoring_tempo) << c.what;
  }
}

TEST(SoundsTheSame, TwoInvalidChainsCountAsEqual) {
  Record a = sample(), b = sample();
  // Two blocks at 0 and a position of 9 are different bytes, yet both chains read as invalid and
  // so compare equal.
  put_positions(a, {0, 0, 2, 3, 4, 5, 6, 7, 8});
  put_positions(b, {9, 1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_TRUE(sounds_the_same(a, b, false));
}

TEST(PresetJson, WritesEveryMemberInOrderWithoutBlanks) {
  Record r = sample();
  r[at::block(4)] = 0x40;  // any non-zero byte means on
  // The low three bits are reported: 0x0D gives 5 and 0xFF gives 7.
  r[at::kCtrl + 0] = 0x0D;
  r[at::kCtrl + 8] = 0xFF;
  r[at::knob(0)] = 1;
  r[at::knob(2)] = 5;
  write_pair(r, at::knob(2) + 1, 300);
  r[at::knob(2) + 3] = 7;
  r[at::exp_target(0, 0)] = 9;  // the first set is not reported
  // In order: module, effect as a seven-bit pair (1 * 128 + 1 = 129), param, min, max and curve.
  const std::uint8_t target[] = {3, 1, 1, 2, 10, 100, 2};
  std::copy(std::begin(target), std::end(target), r.begin() + at::exp_target(1, 3));
  // The byte is inverted in the JSON: 1 is written as false, and the zero of a blank record as
  // true.
  r[at::kExpVolume] = 1;

  const std::string zeros = "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]";
  const std::string off = "{\"on\":false,\"model\":0,\"params\":" + zeros + "}";
  const std::string target0 = R"({"module":0,"effect":0,"param":0,"min":0,"max":0,"curve":0})";
  const std::string want =
      R"({"name":"Crunch Lead","volume":80,"bpm":120,"chain":[0,1,2,3,4,5,6,7,8],"blocks":[)" + off + "," +
      off + R"(,{"on":true,"model":300,"params":[16383,0,0,0,0,0,0,0,0,0,0,0,0,0,129]},)" + off +
      R"(,{"on":true,"model":0,"params":)" + zeros + "}," + off + "," + off + "," + off + "," + off +
      R"(],"ctrl":[5,0,0,0,0,0,0,0,7],"knobs":[{"module":1,"effect":0,"param":0},)"
      R"({"module":0,"effect":0,"param":0},{"module":5,"effect":300,"param":7}],"exp":[)" +
      target0 + "," + target0 + "," + target0 +
      R"(,{"module":3,"effect":129,"param":2,"min":10,"max":100,"curve":2}],"expVolume":false})";
  EXPECT_EQ(preset_json(r), want);
}

TEST(PresetJson, InvalidChainIsNullAndQuotesTheName) {
  Record r = blank();
  put_name(r, "Say \"hi\"\\");
  put_positions(r, {0, 1, 2, 3, 3, 5, 6, 7, 8});
  const std::string json = preset_json(r);
  const std::string head = R"({"name":"Say \"hi\"\\","volume":0,"bpm":0,"chain":null,"blocks":[{)";
  EXPECT_EQ(json.substr(0, head.size()), head);
  // 17 is the length of the expected ending.
  EXPECT_EQ(json.substr(json.size() - 17), R"("expVolume":true})");
}

}  // namespace
}  // namespace proto
