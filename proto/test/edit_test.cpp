/*
 * Checks the messages that carry edits to the pedal in both directions, and the effect of an edit
 * on a preset record. One table pairs each edit with its exact bytes: edit_message must produce
 * them, and decode_edit must turn them back into an edit that sends the same bytes again. Edits
 * that do not fit their message are marked as lossy and decode to the reduced value. The
 * apply_edit cases then start from a filled sample record and compare the named field as well as
 * every byte around it.
 */
#include "proto/src/edit.hpp"

#include <gtest/gtest.h>

#include "proto/src/frame.hpp"

namespace proto {
namespace {

// A data frame spelled out byte by byte: head, 0x12, address, payload, F7.
Bytes frame(std::initializer_list<std::uint8_t> address, std::initializer_list<std::uint8_t> payload) {
  // The bytes are put in as given, with no splitting or masking, so the expected message does not
  // depend on build_frame or on the builders under test.
  Bytes b(kHead.begin(), kHead.end());
  b.push_back(0x12);
  b.insert(b.end(), address);
  b.insert(b.end(), payload);
  b.push_back(0xF7);
  return b;
}

// Pads a name frame to its fixed 16 characters: "Amp" has 3, so 13 zeros are added. The head must
// not be empty, as the insert position is one before its end.
Bytes with_zeros(Bytes head, std::size_t zeros) {
  head.insert(head.end() - 1, zeros, 0);  // before the F7
  return head;
}

struct Case {
  const char* what;
  Edit edit;
  Bytes bytes;
  bool decodes_back;  // false where the message loses part of the edit
};

// The table is built on the first call and then shared by reference, so encoding and decoding are
// checked against the same rows.
const std::vector<Case>& cases() {
  // Numbers above 7 bits travel as two 7-bit parts, high part first: 300 = 2 * 128 + 44 gives 02
  // 2C, and 0xC001 keeps only its low 14 bits, 00 01. Tempo uses 4-bit parts after limiting to 40
  // to 250, so 120 = 0x78 ends in 07 08. The chain edit lists blocks by position, but the message
  // lists positions by block: {2, 0, 1, ...} puts block 0 at position 1, hence 1, 2, 0. The last
  // address byte of exprange is target * 3 + part, so target 3 part 2 gives 0B.
  static const std::vector<Case> table = {
      {"power CAB on", edit::Power{4, true}, {0xB0, 0x34, 0x7F}, true},
      {"power CAB off", edit::Power{4, false}, {0xB0, 0x34, 0x00}, true},
      {"power RVB on", edit::Power{8, true}, {0xB0, 0x38, 0x7F}, true},
      {"model of AMP 300", edit::Model{2, 300}, frame({0x10, 0x03, 0x00, 0x01}, {0x02, 0x2C}), true},
      {"param FX1 code 5 index 14 value 16383", edit::Param{0, 5, 14, 16383},
       frame({0x10, 0x01, 0x00, 0x02}, {0x00, 0x05, 0x0E, 0x7F, 0x7F}), true},
      {"param RVB code 300 index 3 value 129", edit::Param{8, 300, 3, 129},
       frame({0x10, 0x09, 0x00, 0x02}, {0x02, 0x2C, 0x03, 0x01, 0x01}), true},
      {"param value above 14 bits loses its top bits", edit::Param{0, 0x4005, 1, 0xC001},
       frame({0x10, 0x01, 0x00, 0x02}, {0x00, 0x05, 0x01, 0x00, 0x01}), false},
      {"volume 80", edit::Volume{80}, {0xB0, 0x07, 0x50}, true},
      {"volume 150 is sent as 99", edit::Volume{150}, {0xB0, 0x07, 0x63}, false},
      {"tempo 120", edit::Tempo{120}, frame({0x00, 0x02, 0x06, 0x05}, {0, 0, 0x07, 0x08}), true},
      {"tempo 300 is sent as 250", edit::Tempo{300}, frame({0x00, 0x02, 0x06, 0x05}, {0, 0, 0x0F, 0x0A}), false},
      {"tempo 20 is sent as 40", edit::Tempo{20}, frame({0x00, 0x02, 0x06, 0x05}, {0, 0, 0x02, 0x08}), false},
      {"chain reversed", edit::ChainOrder{{8, 7, 6, 5, 4, 3, 2, 1, 0}},
       frame({0x00, 0x02, 0x06, 0x0D}, {8, 7, 6, 5, 4, 3, 2, 1, 0}), true},
      {"chain with AMP first", edit::ChainOrder{{2, 0, 1, 3, 4, 5, 6, 7, 8}},
       frame({0x00, 0x02, 0x06, 0x0D}, {1, 2, 0, 3, 4, 5, 6, 7, 8}), true},
      {"name Amp", edit::Name{1, 5, "Amp"}, with_zeros(frame({0x10, 0, 0, 0}, {1, 5, 'A', 'm', 'p'}), 13), true},
      {"name of 21 characters keeps 16 and no zero", edit::Name{0, 98, "Twenty-one chars long"},
       frame({0x10, 0, 0, 0}, {0, 98, 'T', 'w', 'e', 'n', 't', 'y', '-', 'o', 'n', 'e', ' ', 'c', 'h', 'a', 'r', 's'}),
       false},
      {"name in bank 3 is sent for bank 1", edit::Name{3, 0, "A"}, with_zeros(frame({0x10, 0, 0, 0}, {1, 0, 'A'}), 15),
       false},
      {"name leaves out an accented letter and closes up", edit::Name{1, 2, "Caf\xC3\xA9 Noir\tX"},
       with_zeros(frame({0x10, 0, 0, 0}, {1, 2, 'C', 'a', 'f', ' ', 'N', 'o', 'i', 'r', 'X'}), 7), false},
      {"name of unprintable characters only", edit::Name{1, 2, "\x01\x7F"}, with_zeros(frame({0x10, 0, 0, 0}, {1, 2}), 16),
       false},
      {"ctrl RVB mask 5", edit::Ctrl{8, 5}, frame({0, 0, 0, 0x08}, {0x05}), true},
      {"ctrl FX1 keeps three bits of the mask", edit::Ctrl{0, 0x0D}, frame({0, 0, 0, 0}, {0x05}), false},
      {"knob 1", edit::Knob{1, 4, 300, 7}, frame({0x00, 0x02, 0x03, 0x00}, {0x04, 0x02, 0x2C, 0x07}), true},
      {"knob 0 keeps seven bits of module and param", edit::Knob{0, 0x85, 1, 0xFF},
       frame({0x00, 0x02, 0x02, 0x00}, {0x05, 0x00, 0x01, 0x7F}), false},
      {"exp target 2", edit::Exp{2, 3, 129, 2}, frame({0, 0, 0x03, 0x06}, {0x03, 0x01, 0x01, 0x02}), true},
      {"exp target 0 off", edit::Exp{0, 0, 0, 0}, frame({0, 0, 0x03, 0x00}, {0, 0, 0, 0}), true},
      {"exprange target 3 curve 1", edit::ExpRange{3, 2, 1}, frame({0, 0, 0x04, 0x0B}, {0x01}), true},
      {"exprange target 0 minimum 10", edit::ExpRange{0, 0, 10}, frame({0, 0, 0x04, 0x00}, {0x0A}), true},
      {"exprange target 1 maximum 100", edit::ExpRange{1, 1, 100}, frame({0, 0, 0x04, 0x04}, {0x64}), true},
      {"expvolume on", edit::ExpVolume{true}, frame({0x00, 0x02, 0x06, 0x24}, {0x01, 0x00}), true},
      {"expvolume off", edit::ExpVolume{false}, frame({0x00, 0x02, 0x06, 0x24}, {0x01, 0x01}), true},
  };
  return table;
}

TEST(EditMessages, EachEditSendsExactlyItsBytes) {
  for (const auto& c : cases()) EXPECT_EQ(edit_message(c.edit), c.bytes) << c.what;
}

TEST(EditMessages, PlainNumberBuildersMatchTheTable) {
  EXPECT_EQ(power_message(4, true), (Bytes{0xB0, 0x34, 0x7F}));
  EXPECT_EQ(param_message(0, 5, 14, 16383), frame({0x10, 0x01, 0x00, 0x02}, {0x00, 0x05, 0x0E, 0x7F, 0x7F}));
  // The reversed chain is its own inverse, so this line alone cannot show whether order and
  // position were swapped; the AMP-first row of the table does.
  EXPECT_EQ(chain_message(Chain{8, 7, 6, 5, 4, 3, 2, 1, 0}), frame({0x00, 0x02, 0x06, 0x0D}, {8, 7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(exprange_message(3, 2, 1), frame({0, 0, 0x04, 0x0B}, {0x01}));
  // The second payload byte is inverted: 00 stands for on and 01 for off.
  EXPECT_EQ(expvolume_message(true), frame({0x00, 0x02, 0x06, 0x24}, {0x01, 0x00}));
}

TEST(EditMessages, TheSameTableDecodesBackIntoItsEdits) {
  for (const auto& c : cases()) {
    const auto decoded = decode_edit(c.bytes);
    // Stops the test here on failure, because the lines below dereference the result.
    ASSERT_TRUE(decoded) << c.what;
    if (c.decodes_back) {
      EXPECT_EQ(*decoded, c.edit) << c.what;
    }
    // Whatever was lost, what the pedal understood sends the same bytes again.
    EXPECT_EQ(edit_message(*decoded), c.bytes) << c.what;
  }
}

TEST(EditMessages, LossyEditsDecodeAsWhatThePedalReceives) {
  // These spell out the reduced values, which the table test does not check: it only asks that
  // they send the same bytes.
  EXPECT_EQ(decode_edit(volume_message(150)), Edit(edit::Volume{99}));
  EXPECT_EQ(decode_edit(tempo_message(300)), Edit(edit::Tempo{250}));
  EXPECT_EQ(decode_edit(name_message(3, 0, "A")), Edit(edit::Name{1, 0, "A"}));
  EXPECT_EQ(decode_edit(name_message(0, 98, "Twenty-one chars long")), Edit(edit::Name{0, 98, "Twenty-one chars"}));
}

TEST(EditMessages, OtherMessagesAreNoEdits) {
  struct NoEdit {
    const char* what;
    Bytes bytes;
  };
  // Many rows are one step away from a valid edit. Control 0x39 would be block 9, where the last
  // is 8 at 0x38. Exp targets start at every third address, so 01 matches none, and exprange 0C
  // would be target 4. Payload lengths must match exactly, and a chain that gives position 0 to
  // two blocks is refused.
  const NoEdit others[] = {
      {"bank select", {0xB0, 0x00, 0x01}},
      {"program change", {0xC0, 0x05}},
      {"a control change beyond the blocks", {0xB0, 0x39, 0x7F}},
      {"a short control change", {0xB0, 0x34}},
      {"identification request", build_frame(cmd::kRead, 0x00000500)},
      {"identification answer", build_frame(cmd::kData, 0x00000500, Bytes{1, 2})},
      {"save", build_frame(cmd::kData, 0x00020607, Bytes{1, 4})},
      {"a read request at a model address", build_frame(cmd::kRead, 0x10030001, Bytes{0x02, 0x2C})},
      {"model of a tenth block", frame({0x10, 0x0A, 0x00, 0x01}, {0x02, 0x2C})},
      {"model with a short payload", frame({0x10, 0x03, 0x00, 0x01}, {0x02})},
      {"param with a long payload", frame({0x10, 0x03, 0x00, 0x02}, {0, 5, 1, 0, 1, 0})},
      {"ctrl of a tenth block", frame({0, 0, 0, 0x09}, {0x01})},
      {"exp between targets", frame({0, 0, 0x03, 0x01}, {0, 0, 0, 0})},
      {"exprange beyond target 3", frame({0, 0, 0x04, 0x0C}, {0x01})},
      {"chain with two blocks at one position", frame({0x00, 0x02, 0x06, 0x0D}, {0, 0, 1, 2, 3, 4, 5, 6, 7})},
      {"name with 15 bytes", frame({0x10, 0, 0, 0}, {1, 2, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l',
                                                    'm', 'n', 'o'})},
      {"a KJU STUDIO request", build_frame(cmd::kKjuRequest, kju_address(0x10))},
      {"nothing", {}},
  };
  for (const auto& o : others) EXPECT_FALSE(decode_edit(o.bytes)) << o.what;
}

// Fills the name, the chain and the parameters of block 2 with values other than zero, so that an
// edit that clears or shifts neighbouring bytes is noticed.
Record sample() {
  Record r{};
  const char name[] = "Crunch Lead Extra L";
  // Taking one off the end leaves out the closing zero of the literal.
  std::copy(std::begin(name), std::end(name) - 1, r.begin() + at::kName);
  r[at::kVolume] = 50;
  set_chain(r, Chain{0, 1, 2, 3, 4, 5, 6, 7, 8});
  for (std::size_t i = 0; i < PARAMS; ++i) write_pair(r, at::param(2, i), static_cast<std::uint16_t>(i + 1));
  return r;
}

TEST(ApplyEdit, ChangesTheFieldTheEditNamesAndNothingElse) {
  struct Applied {
    const char* what;
    Edit edit;
    std::size_t offset;
    Bytes field;  // the bytes at offset afterwards
  };
  // Each field holds the bytes from offset on, and may run past the edited value to show what must
  // stay, as the pairs 0 1 and 0 2 after the new model do. The record stores tempo as a plain
  // number, unlike the message. The chain row lists four pairs only, since blocks 4 to 8 keep
  // their places. An exprange edit sets one of the three bytes after a target's first four, so
  // curve changes just the third.
  const Applied table[] = {
      {"power", edit::Power{4, true}, at::block(4), {1}},
      {"model keeps the parameters", edit::Model{2, 300}, at::model(2), {0x02, 0x2C, 0, 1, 0, 2}},
      {"param", edit::Param{0, 5, 14, 16383}, at::param(0, 14), {0x7F, 0x7F}},
      {"volume", edit::Volume{80}, at::kVolume, {80}},
      {"tempo", edit::Tempo{120}, at::kTempo, {0, 0, 0, 120}},
      {"chain", edit::ChainOrder{{2, 0, 1, 3, 4, 5, 6, 7, 8}}, at::kChain, {0, 1, 0, 2, 0, 0, 0, 3}},
      {"name clears the whole field",
       edit::Name{1, 0, "Amp"},
       at::kName,
       {'A', 'm', 'p', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"ctrl", edit::Ctrl{8, 5}, at::kCtrl + 8, {5}},
      {"knob", edit::Knob{1, 4, 300, 7}, at::knob(1), {4, 0x02, 0x2C, 7}},
      {"exp changes the second set", edit::Exp{2, 3, 129, 2}, at::exp_target(1, 2), {3, 1, 1, 2}},
      {"exprange minimum", edit::ExpRange{0, 0, 10}, at::exp_target(1, 0) + 4, {10, 0, 0}},
      {"exprange curve", edit::ExpRange{3, 2, 1}, at::exp_target(1, 3) + 4, {0, 0, 1}},
      {"expvolume off", edit::ExpVolume{false}, at::kExpVolume, {1}},
  };
  for (const auto& a : table) {
    const Record before = sample();
    Record after = before;
    apply_edit(after, a.edit);
    EXPECT_EQ(Bytes(after.begin() + a.offset, after.begin() + a.offset + a.field.size()), a.field) << a.what;
    // Each byte outside the field is compared on its own, so a failure names the offset that
    // changed.
    for (std::size_t i = 0; i < kRecordSize; ++i) {
      if (i >= a.offset && i < a.offset + a.field.size()) continue;
      EXPECT_EQ(after[i], before[i]) << a.what << ": byte " << i;
    }
  }
}

TEST(ApplyEdit, DecodedMessagesShowInThePresetsJson) {
  // The edits go through decode_edit first, so the record gets what the pedal would receive:
  // volume 150 arrives as 99. The exp edit leaves min, max and curve at the sample's zeros.
  Record r = sample();
  for (const Bytes& m : {power_message(8, true), exp_message(3, 5, 2, 1), expvolume_message(false), volume_message(150)}) {
    const auto e = decode_edit(m);
    ASSERT_TRUE(e);
    apply_edit(r, *e);
  }
  const std::string json = preset_json(r);
  EXPECT_NE(json.find(R"("volume":99,)"), std::string::npos);
  EXPECT_NE(json.find(R"({"module":5,"effect":2,"param":1,"min":0,"max":0,"curve":0}],"expVolume":false})"),
            std::string::npos);
  EXPECT_NE(json.find(R"({"on":true,"model":0,"params":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}],"ctrl")"), std::string::npos);
}

TEST(ApplyEdit, AnEditOutsideTheRecordChangesNothing) {
  const Record before = sample();
  // Each edit is out of range in one number: blocks 9 and 200 where the last is 8, parameter index
  // 15 where the last is 14, a knob 3, a target 4, and an exprange part 3 after minimum, maximum
  // and curve. apply_edit must ignore them, as writing would land in a neighbouring field or past
  // the record.
  const Edit outside[] = {edit::Power{9, true},      edit::Param{2, 0, 15, 1}, edit::Model{200, 1},
                          edit::Ctrl{9, 1},          edit::Knob{3, 1, 1, 1},   edit::Exp{4, 1, 1, 1},
                          edit::ExpRange{0, 3, 1}};
  for (const auto& e : outside) {
    Record after = before;
    apply_edit(after, e);
    EXPECT_EQ(after, before);
  }
}

}  // namespace
}  // namespace proto
