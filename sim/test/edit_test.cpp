// Edits, selection and saving as they change the pedal's edit buffer and
// its stored presets.
#include "proto/src/preset.hpp"
#include "support.hpp"

namespace sim::test {
namespace {

// Sends MIDI messages to a simulated pedal and then reads its state directly: the edit buffer, the
// stored user and factory records, and the selected bank and patch. The first test walks a table
// of these cases, where each row gives one message, an offset into the record and the bytes
// expected there. The other tests send several messages to one pedal, and their order counts: a
// model is set before its parameters, and a bank is selected before the program change that loads
// from it.
struct EditCase {
  const char* what;
  Bytes message;
  std::size_t at;      // first byte of the record that changes
  Bytes bytes;         // what stands there afterwards
};

TEST(PedalEdits, EveryEditLandsInTheEditBuffer) {
  // Payload values are not always stored as sent. The tempo goes out in nibbles, 0x0F and 0x0A for
  // 15 * 16 + 10 = 250, and is kept as four bytes, while each chain position gains a zero byte in
  // front.
  const EditCase cases[] = {
      {"block 4 off", {0xB0, 0x34, 0x00}, proto::at::block(4), {0}},
      {"block 4 on", {0xB0, 0x34, 0x7F}, proto::at::block(4), {1}},
      {"volume", {0xB0, 0x07, 0x63}, proto::at::kVolume, {99}},
      {"volume above 99", {0xB0, 0x07, 0x70}, proto::at::kVolume, {99}},
      {"tempo 250", data(0x00020605, {0, 0, 0x0F, 0x0A}), proto::at::kTempo, {0, 0, 0, 250}},
      {"chain reversed", data(0x0002060D, {8, 7, 6, 5, 4, 3, 2, 1, 0}), proto::at::kChain,
       {0, 8, 0, 7, 0, 6, 0, 5, 0, 4, 0, 3, 0, 2, 0, 1, 0, 0}},
      {"name of sixteen", data(0x10000000, {1, 0, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'}),
       proto::at::kName, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 0, 0, 0, 0}},
      {"short name", data(0x10000000, {1, 0, 'A', 'm', 'p', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), proto::at::kName,
       {'A', 'm', 'p', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"ctrl of block 8", data(0x00000008, {0x05}), proto::at::kCtrl + 8, {5}},
      {"knob 2", data(0x00020400, {5, 0, 17, 3}), proto::at::kKnobs + 8, {5, 0, 17, 3}},
      {"expression target 1", data(0x00000303, {3, 0, 12, 0}), proto::at::exp_target(1, 1), {3, 0, 12, 0}},
      {"expression range of target 3, curve", data(0x0000040B, {0x01}), proto::at::exp_target(1, 3) + 6, {1}},
      {"expression range of target 0, maximum", data(0x00000401, {77}), proto::at::exp_target(1, 0) + 5, {77}},
      {"expression volume on", data(0x00020624, {1, 0}), proto::at::kExpVolume, {0}},
      {"expression volume off", data(0x00020624, {1, 1}), proto::at::kExpVolume, {1}},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    Pedal pedal(quiet_options(), tiny_models());
    // A copy, since the state's own record changes once the message is handled.
    proto::Record before = pedal.state().current;
    EXPECT_TRUE(ask(pedal, c.message).empty());
    const proto::Record& after = pedal.state().current;
    EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), after.begin() + c.at));
    // Nothing else moved, and nothing was stored.
    for (std::size_t k = 0; k < proto::kRecordSize; ++k) {
      if (k < c.at || k >= c.at + c.bytes.size()) {
        ASSERT_EQ(after[k], before[k]) << "byte " << k;
      }
    }
    // A new pedal starts with the first user preset in its edit buffer, so the copy taken before
    // the edit must still equal that preset.
    EXPECT_EQ(pedal.state().user[0], before);
  }
}

TEST(PedalEdits, AModelChangeResetsTheBlockToTheModelsDefaults) {
  Pedal pedal(quiet_options(), tiny_models());
  // The code travels as two 7-bit halves: 2 * 128 + 44 = 300.
  ask(pedal, data(0x10080001, {0x02, 0x2C}));  // block 7, code 300
  const proto::Record& r = pedal.state().current;
  EXPECT_EQ(proto::read_pair(r, proto::at::block(7) + 1), 300);
  EXPECT_EQ(proto::read_pair(r, proto::at::param(7, 0)), 0);
  EXPECT_EQ(proto::read_pair(r, proto::at::param(7, 1)), 1592);
  EXPECT_EQ(proto::read_pair(r, proto::at::param(7, 2)), 30);
  // The slots from 3 on must read 0, so no value of the former model stays behind.
  for (std::size_t i = 3; i < kParams; ++i) EXPECT_EQ(proto::read_pair(r, proto::at::param(7, i)), 0);
}

TEST(PedalEdits, AParameterChangeCountsOnlyForTheBlocksModelAndIsHeldInRange) {
  Pedal pedal(quiet_options(), tiny_models());
  ask(pedal, data(0x10080001, {0x02, 0x2C}));
  ask(pedal, data(0x10080002, {0x02, 0x2C, 2, 0, 44}));
  EXPECT_EQ(proto::read_pair(pedal.state().current, proto::at::param(7, 2)), 44);
  // 0x7F, 0x7F is 127 * 128 + 127 = 16383, far over the maximum of 100 at which this parameter is
  // held.
  ask(pedal, data(0x10080002, {0x02, 0x2C, 2, 0x7F, 0x7F}));
  EXPECT_EQ(proto::read_pair(pedal.state().current, proto::at::param(7, 2)), 100);
  ask(pedal, data(0x10080002, {0x00, 17, 2, 0, 5}));  // another model's code: ignored
  EXPECT_EQ(proto::read_pair(pedal.state().current, proto::at::param(7, 2)), 100);
}

TEST(PedalEdits, BankSelectAndProgramChangeLoadAStoredPreset) {
  Pedal pedal(quiet_options(), tiny_models());
  ask(pedal, {0xB0, 0x00, 0x00});
  // The program change copies the patch over the edit buffer from the bank selected before it: 0
  // for factory, 1 for user.
  ask(pedal, {0xC0, 12});
  EXPECT_EQ(pedal.state().current, pedal.state().factory[12]);
  EXPECT_EQ(pedal.state().current_bank, 0);
  ask(pedal, {0xB0, 0x07, 10});  // an unsaved change, lost by the next selection
  ask(pedal, {0xB0, 0x00, 0x01});
  ask(pedal, {0xC0, 98});
  EXPECT_EQ(pedal.state().current, pedal.state().user[98]);
  EXPECT_EQ(pedal.state().current_patch, 98);
  ask(pedal, {0xC0, 99});  // no such patch
  EXPECT_EQ(pedal.state().current_patch, 98);
}

TEST(PedalEdits, SavingStoresTheEditBufferUnderItsNewPlace) {
  Pedal pedal(quiet_options(), tiny_models());
  ask(pedal, {0xB0, 0x00, 0x00});
  ask(pedal, {0xC0, 3});
  ask(pedal, {0xB0, 0x07, 11});
  EXPECT_TRUE(ask(pedal, data(0x00020607, {1, 5})).empty());
  proto::Record expected = pedal.state().factory[3];
  // A record carries its own bank and patch, so the stored copy differs from factory preset 3 in
  // these two bytes besides the volume.
  expected[proto::at::kBank] = 1;
  expected[proto::at::kPatch] = 5;
  expected[proto::at::kVolume] = 11;
  EXPECT_EQ(pedal.state().user[5], expected);
  EXPECT_EQ(pedal.state().current_bank, 1);
  EXPECT_EQ(pedal.state().current_patch, 5);
  // The save is over when the identification is answered.
  EXPECT_EQ(only_answer(ask(pedal, read(0x00000500)), proto::cmd::kData, 0x00000500), (Bytes{0, 5}));
}

}  // namespace
}  // namespace sim::test
