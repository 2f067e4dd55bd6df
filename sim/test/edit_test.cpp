// Edits, selection and saving as they change the pedal's edit buffer and
// its stored presets.
#include "sim/src/record.hpp"
#include "support.hpp"

namespace sim::test {
namespace {

struct EditCase {
  const char* what;
  Bytes message;
  std::size_t at;      // first byte of the record that changes
  Bytes bytes;         // what stands there afterwards
};

TEST(PedalEdits, EveryEditLandsInTheEditBuffer) {
  const EditCase cases[] = {
      {"block 4 off", {0xB0, 0x34, 0x00}, record::block(4), {0}},
      {"block 4 on", {0xB0, 0x34, 0x7F}, record::block(4), {1}},
      {"volume", {0xB0, 0x07, 0x63}, record::kVolume, {99}},
      {"volume above 99", {0xB0, 0x07, 0x70}, record::kVolume, {99}},
      {"tempo 250", data(0x00020605, {0, 0, 0x0F, 0x0A}), record::kTempo, {0, 0, 0, 250}},
      {"chain reversed", data(0x0002060D, {8, 7, 6, 5, 4, 3, 2, 1, 0}), record::kChain,
       {0, 8, 0, 7, 0, 6, 0, 5, 0, 4, 0, 3, 0, 2, 0, 1, 0, 0}},
      {"name of sixteen", data(0x10000000, {1, 0, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'}),
       record::kName, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 0, 0, 0, 0}},
      {"short name", data(0x10000000, {1, 0, 'A', 'm', 'p', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), record::kName,
       {'A', 'm', 'p', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"ctrl of block 8", data(0x00000008, {0x05}), record::kCtrl + 8, {5}},
      {"knob 2", data(0x00020400, {5, 0, 17, 3}), record::kKnobs + 8, {5, 0, 17, 3}},
      {"expression target 1", data(0x00000303, {3, 0, 12, 0}), record::target(1, 1), {3, 0, 12, 0}},
      {"expression range of target 3, curve", data(0x0000040B, {0x01}), record::target(1, 3) + 6, {1}},
      {"expression range of target 0, maximum", data(0x00000401, {77}), record::target(1, 0) + 5, {77}},
      {"expression volume on", data(0x00020624, {1, 0}), record::kExpVolume, {0}},
      {"expression volume off", data(0x00020624, {1, 1}), record::kExpVolume, {1}},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    Pedal pedal(quiet_options(), tiny_models());
    Bytes before = pedal.state().current;
    EXPECT_TRUE(ask(pedal, c.message).empty());
    const Bytes& after = pedal.state().current;
    EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), after.begin() + c.at));
    // Nothing else moved, and nothing was stored.
    for (std::size_t k = 0; k < record::kSize; ++k) {
      if (k < c.at || k >= c.at + c.bytes.size()) {
        ASSERT_EQ(after[k], before[k]) << "byte " << k;
      }
    }
    EXPECT_EQ(pedal.state().user[0], before);
  }
}

TEST(PedalEdits, AModelChangeResetsTheBlockToTheModelsDefaults) {
  Pedal pedal(quiet_options(), tiny_models());
  ask(pedal, data(0x10080001, {0x02, 0x2C}));  // block 7, code 300
  const Bytes& r = pedal.state().current;
  EXPECT_EQ(record::pair_at(r, record::block(7) + 1), 300);
  EXPECT_EQ(record::pair_at(r, record::param(7, 0)), 0);
  EXPECT_EQ(record::pair_at(r, record::param(7, 1)), 1592);
  EXPECT_EQ(record::pair_at(r, record::param(7, 2)), 30);
  for (std::size_t i = 3; i < kParams; ++i) EXPECT_EQ(record::pair_at(r, record::param(7, i)), 0);
}

TEST(PedalEdits, AParameterChangeCountsOnlyForTheBlocksModelAndIsHeldInRange) {
  Pedal pedal(quiet_options(), tiny_models());
  ask(pedal, data(0x10080001, {0x02, 0x2C}));
  ask(pedal, data(0x10080002, {0x02, 0x2C, 2, 0, 44}));
  EXPECT_EQ(record::pair_at(pedal.state().current, record::param(7, 2)), 44);
  ask(pedal, data(0x10080002, {0x02, 0x2C, 2, 0x7F, 0x7F}));
  EXPECT_EQ(record::pair_at(pedal.state().current, record::param(7, 2)), 100);
  ask(pedal, data(0x10080002, {0x00, 17, 2, 0, 5}));  // another model's code: ignored
  EXPECT_EQ(record::pair_at(pedal.state().current, record::param(7, 2)), 100);
}

TEST(PedalEdits, BankSelectAndProgramChangeLoadAStoredPreset) {
  Pedal pedal(quiet_options(), tiny_models());
  ask(pedal, {0xB0, 0x00, 0x00});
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
  Bytes expected = pedal.state().factory[3];
  expected[record::kBank] = 1;
  expected[record::kPatch] = 5;
  expected[record::kVolume] = 11;
  EXPECT_EQ(pedal.state().user[5], expected);
  EXPECT_EQ(pedal.state().current_bank, 1);
  EXPECT_EQ(pedal.state().current_patch, 5);
  // The save is over when the identification is answered.
  EXPECT_EQ(only_answer(ask(pedal, read(0x00000500)), proto::cmd::kData, 0x00000500), (Bytes{0, 5}));
}

}  // namespace
}  // namespace sim::test
