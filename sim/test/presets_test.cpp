// The pedal's stored presets: made from the seed, fitting the model table.
#include "proto/src/preset.hpp"
#include "support.hpp"

namespace sim::test {
namespace {

// Makes pedals from a seed and a model table and reads their stored records field by field. The
// rules a single record must keep are gathered in expect_fits(), which the tests run over whole
// banks; the others count how often a property occurs over many presets, as the contents are drawn
// from the seed. The small table from tiny_models() gives known codes and ranges, while
// builtin_models() brings in the full list.
TEST(PedalPresets, TheSameSeedMakesTheSamePedalAndAnotherSeedAnother) {
  Pedal a(quiet_options(11), tiny_models()), b(quiet_options(11), tiny_models()), c(quiet_options(12), tiny_models());
  EXPECT_EQ(a.state().user, b.state().user);
  EXPECT_EQ(a.state().factory, b.state().factory);
  EXPECT_EQ(a.state().user_scenes, b.state().user_scenes);
  EXPECT_NE(a.state().user, c.state().user);
}

void expect_fits(const proto::Record& r, const ModelTable& models, std::uint8_t bank, std::uint8_t patch) {
  ASSERT_EQ(r.size(), proto::kRecordSize);
  EXPECT_EQ(r[proto::at::kBank], bank);
  EXPECT_EQ(r[proto::at::kPatch], patch);
  EXPECT_EQ(r[2], 0);
  EXPECT_LE(r[proto::at::kVolume], 99);
  std::size_t length = 0;
  // The length is tested before the byte is read, so a name without a closing zero ends with its
  // field.
  while (length < proto::at::kNameLength && r[proto::at::kName + length] != 0) {
    EXPECT_GE(r[proto::at::kName + length], 0x20);
    EXPECT_LE(r[proto::at::kName + length], 0x7E);
    ++length;
  }
  EXPECT_GT(length, 0u);
  EXPECT_LE(length, 16u);
  for (std::size_t b = 0; b < kBlocks; ++b) {
    const ModelSpec* m = find_model(models, b, proto::read_pair(r, proto::at::block(b) + 1));
    // Stops on an unknown code, since m is dereferenced next. That leaves only this helper; the
    // caller goes on with the next record.
    ASSERT_NE(m, nullptr) << "block " << b;
    for (const ParamSpec& p : m->params) {
      std::uint16_t v = proto::read_pair(r, proto::at::param(b, p.index));
      EXPECT_GE(v, p.min);
      EXPECT_LE(v, p.max);
    }
  }
  std::uint32_t bpm = proto::preset_tempo(r);
  EXPECT_GE(bpm, 40u);
  EXPECT_LE(bpm, 250u);
  std::array<bool, kBlocks> taken{};
  for (std::size_t b = 0; b < kBlocks; ++b) {
    EXPECT_EQ(r[proto::at::kChain + 2 * b], 0);
    std::uint8_t pos = r[proto::at::kChain + 2 * b + 1];
    // Must hold before pos is used as an index. With every position below kBlocks and none taken
    // twice, the chain is a permutation of the blocks.
    ASSERT_LT(pos, kBlocks);
    EXPECT_FALSE(taken[pos]);
    taken[pos] = true;
  }
}

TEST(PedalPresets, EveryPresetFitsTheModelTable) {
  for (std::uint32_t seed : {1u, 2u, 77u}) {
    Pedal pedal(quiet_options(seed), tiny_models());
    for (std::uint8_t p = 0; p < kPatches; ++p) {
      expect_fits(pedal.state().user[p], tiny_models(), 1, p);
      expect_fits(pedal.state().factory[p], tiny_models(), 0, p);
    }
  }
}

TEST(PedalPresets, TheBuiltInModelsGivePresetsThatFitThemToo) {
  Pedal pedal(quiet_options());
  for (std::uint8_t p = 0; p < kPatches; ++p) expect_fits(pedal.state().user[p], builtin_models(), 1, p);
}

TEST(PedalPresets, TheBuiltInModelsComeFromTheModelListFile) {
  const ModelTable& models = builtin_models();
  for (std::size_t b = 0; b < kBlocks; ++b) EXPECT_FALSE(models[b].empty()) << "block " << b;
  // The user IR slots of the cabinet block and the ten capture slots.
  for (std::uint16_t code = 144; code <= 153; ++code) EXPECT_NE(find_model(models, 4, code), nullptr) << code;
  for (int n = 1; n <= 10; ++n) {
    bool found = false;
    for (const auto& block : models)
      for (const auto& m : block) found |= m.name == "Sound Clone " + std::to_string(n);
    EXPECT_TRUE(found) << n;
  }
  // Presets made from them use the player's own files now and then.
  Pedal pedal(quiet_options());
  std::size_t user_irs = 0;
  for (const auto& r : pedal.state().user) {
    std::uint16_t cab = proto::read_pair(r, proto::at::model(4));
    user_irs += cab >= 144 && cab <= 153;
  }
  EXPECT_GT(user_irs, 0u);
  EXPECT_LT(user_irs, kPatches / 2);
}

TEST(PedalPresets, SyncedValuesHoldANoteOfTheTempo) {
  // With the Sync switch on, the delay time is a whole number of 398 steps.
  std::size_t synced = 0;
  for (std::uint32_t seed = 1; seed < 6; ++seed) {
    Pedal pedal(quiet_options(seed), tiny_models());
    for (const auto& r : pedal.state().user) {
      // Parameter 0 of model 300 is the Sync switch. Presets with another model, or with the
      // switch off, are passed over.
      if (proto::read_pair(r, proto::at::block(7) + 1) != 300 || proto::read_pair(r, proto::at::param(7, 0)) == 0) continue;
      ++synced;
      std::uint16_t time = proto::read_pair(r, proto::at::param(7, 1));
      EXPECT_EQ(time % 398, 0);
      // 0 is a multiple of 398 too, so it is ruled out here. A time of 1592, for instance, passes
      // as 4 * 398.
      EXPECT_GE(time, 398);
    }
  }
  // Without this the test would also pass if no preset had the switch on.
  EXPECT_GT(synced, 0u);
}

TEST(PedalPresets, SomeUserPresetsHaveScenesAndSomeDoNot) {
  Pedal pedal(quiet_options(), tiny_models());
  std::size_t with = 0;
  // A value above 1 means that some bit beyond the lowest is set in present.
  for (const auto& s : pedal.state().user_scenes) with += s.present > 1;
  EXPECT_GT(with, 5u);
  EXPECT_LT(with, kPatches - 5);
}

}  // namespace
}  // namespace sim::test
