// The demo content: presets a new player takes for real ones.
#include <algorithm>
#include <cctype>
#include <set>

#include "proto/src/preset.hpp"
#include "sim/src/demo.hpp"
#include "support.hpp"

namespace sim::test {
namespace {

// Builds the demo content once from the built-in models and checks it as plain data: names, slots,
// value ranges, block order, choice of models and scenes. The last test then checks that a Pedal
// asked for the demo starts out with that content. demo() owns the one shared copy, every_preset()
// points into it, and the other helpers look up or decode single records. The constants are block
// numbers, used both to find a block in a record and as entries of a chain; block 6 has no name
// here and appears as a bare number.
constexpr std::size_t FX1 = 0, FX2 = 1, AMP = 2, NR = 3, CAB = 4, EQ = 5, DLY = 7, RVB = 8;

// Built at the first call and kept until the program ends, which keeps the pointers and references
// handed out by the helpers below valid.
const DemoContent& demo() {
  static const DemoContent d = make_demo(builtin_models());
  return d;
}

std::vector<const proto::Record*> every_preset() {
  std::vector<const proto::Record*> all;
  for (const auto& r : demo().user) all.push_back(&r);
  for (const auto& r : demo().factory) all.push_back(&r);
  return all;
}

// An unknown model fails the test but still yields an empty ModelSpec, so callers see no
// parameters and no name rather than a null pointer. It is static because a reference to it is
// returned.
const ModelSpec& model_of(const proto::Record& r, std::size_t block) {
  const ModelSpec* m = find_model(builtin_models(), block, proto::read_pair(r, proto::at::model(block)));
  EXPECT_NE(m, nullptr);
  static const ModelSpec none;
  return m ? *m : none;
}

// The chain as block numbers in signal order.
std::vector<std::size_t> chain_of(const proto::Record& r) {
  // The record stores a position for each block; this inverts it. If block 3 holds position 0,
  // order[0] becomes 3. The remainder keeps a bad position inside the vector, and two blocks
  // sharing a position lose one of them, which the sorted comparison in the chain test catches.
  std::vector<std::size_t> order(kBlocks);
  for (std::size_t b = 0; b < kBlocks; ++b) order[r[proto::at::kChain + 2 * b + 1] % kBlocks] = b;
  return order;
}

// A parameter's share of its range.
double share(const proto::Record& r, std::size_t block, const char* name) {
  // With a range of 0 to 100, a stored 70 gives 0.7. A parameter the model lacks fails the test
  // and gives -1.
  for (const ParamSpec& p : model_of(r, block).params)
    if (p.name == name) return double(proto::read_pair(r, proto::at::param(block, p.index)) - p.min) / (p.max - p.min);
  ADD_FAILURE() << "no " << name << " in " << model_of(r, block).name;
  return -1;
}

// An unknown name fails the test and falls back to the first user preset, so the caller still gets
// a valid reference.
const proto::Record& named(const std::string& name) {
  for (const proto::Record* r : every_preset())
    if (proto::preset_name(*r) == name) return *r;
  ADD_FAILURE() << "no preset " << name;
  return demo().user[0];
}

TEST(DemoContent, EveryModelItNamesIsInThePedalsList) {
  EXPECT_EQ(demo().missing, std::vector<std::string>{});
  // A table without them says which.
  auto elsewhere = make_demo(tiny_models()).missing;
  // The small table lacks this model, so make_demo must list it as missing.
  EXPECT_NE(std::find(elsewhere.begin(), elsewhere.end(), "Jazz Clean"), elsewhere.end());
}

TEST(DemoContent, NamesAreDistinctWholeWordsWithoutASlotPrefix) {
  std::set<std::string> seen;
  for (const proto::Record* r : every_preset()) {
    std::string name = proto::preset_name(*r);
    EXPECT_TRUE(seen.insert(name).second) << name << " twice";
    EXPECT_GE(name.size(), 3u);
    EXPECT_LE(name.size(), 16u) << name;
    // F and a digit at the start would read as a slot number. The cast is needed because isdigit
    // takes no negative character values.
    EXPECT_FALSE(name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) << name << ": a slot prefix";
    EXPECT_EQ(name.find("  "), std::string::npos) << name;
    EXPECT_NE(name.back(), ' ') << name;
    for (char c : name) EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << name;
  }
  EXPECT_EQ(seen.size(), 2 * kPatches);
}

TEST(DemoContent, PresetsSitInTheirOwnSlotsWithValuesInRange) {
  for (std::uint8_t bank : {0, 1}) {
    for (std::size_t p = 0; p < kPatches; ++p) {
      const proto::Record& r = bank ? demo().user[p] : demo().factory[p];
      EXPECT_EQ(r[proto::at::kBank], bank);
      EXPECT_EQ(r[proto::at::kPatch], p);
      EXPECT_LE(r[proto::at::kVolume], 99);
      EXPECT_GE(proto::preset_tempo(r), 60u);
      EXPECT_LE(proto::preset_tempo(r), 200u);
      // Inside the inner loop `p` is the parameter and hides the slot number of the outer loop.
      for (std::size_t b = 0; b < kBlocks; ++b)
        for (const ParamSpec& p : model_of(r, b).params) {
          std::uint16_t v = proto::read_pair(r, proto::at::param(b, p.index));
          EXPECT_GE(v, p.min) << proto::preset_name(r) << " " << p.name;
          EXPECT_LE(v, p.max) << proto::preset_name(r) << " " << p.name;
        }
    }
  }
}

TEST(DemoContent, ChainsRunInTheUsualOrderWithAFewKnownMoves) {
  const std::vector<std::size_t> usual{NR, FX1, AMP, CAB, EQ, FX2, 6, DLY, RVB};
  std::size_t drive_first = 0, delay_last = 0;
  for (const proto::Record* r : every_preset()) {
    auto chain = chain_of(*r);
    std::vector<std::size_t> sorted = chain;
    std::sort(sorted.begin(), sorted.end());
    // Stops here unless each block appears exactly once; the position comparisons below mean
    // nothing for a block that is absent.
    ASSERT_EQ(sorted, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    auto at = [&](std::size_t b) { return std::find(chain.begin(), chain.end(), b) - chain.begin(); };
    EXPECT_EQ(chain.front(), NR);
    EXPECT_EQ(at(CAB), at(AMP) + 1) << proto::preset_name(*r) << ": the cabinet follows the amplifier";
    EXPECT_LT(at(FX1), at(AMP));
    if (at(FX2) < at(AMP)) ++drive_first;
    if (at(RVB) < at(DLY)) ++delay_last;
    // A chain that departs from the usual order must show at least one of the two known moves: FX2
    // ahead of the amplifier, or reverb ahead of delay.
    if (chain != usual) {
      EXPECT_TRUE(at(FX2) < at(AMP) || at(RVB) < at(DLY)) << proto::preset_name(*r);
    }
  }
  EXPECT_GT(drive_first, 0u);
  EXPECT_GT(delay_last, 0u);
  // A preset with both moves is subtracted twice, so the true number of usual chains is at least
  // this figure.
  EXPECT_GT(2 * kPatches - drive_first - delay_last, kPatches) << "most keep the usual order";
}

TEST(DemoContent, ModelsSuitTheInstrumentAndTheBlock) {
  // This list alone decides what counts as a bass preset. A new bass amplifier in the demo must be
  // added here, or its bass EQ fails the check below.
  const std::set<std::string> bass_amps{"Ampage Classic", "Ampage Flip", "Voxy Bass", "Messe Bass 400", "Alchemy Pre"};
  for (const proto::Record* r : every_preset()) {
    std::string name = proto::preset_name(*r);
    bool bass = bass_amps.count(model_of(*r, AMP).name) > 0;
    // rfind from position 0 finds the text only at the very start, so this asks whether the name
    // begins with it.
    bool bass_eq = model_of(*r, EQ).name.rfind("Bass EQ", 0) == 0;
    EXPECT_EQ(bass, bass_eq) << name << ": a bass EQ goes with a bass amplifier, and only there";
    EXPECT_NE(model_of(*r, FX1).name, model_of(*r, FX2).name) << name;
    EXPECT_EQ(model_of(*r, AMP).name.rfind("Sound Clone", 0), std::string::npos) << name;
    EXPECT_TRUE(r->at(proto::at::block(AMP)) && r->at(proto::at::block(CAB))) << name << ": amplifier and cabinet on";
  }
  EXPECT_GE(share(named("Deep Crunch"), AMP, "Gain"), 0.7) << "a crunch drives its amplifier hard";
  EXPECT_LE(share(named("Jazz Box"), AMP, "Gain"), 0.3);
  EXPECT_EQ(model_of(named("Surf Spring"), RVB).name, "Spring");
  EXPECT_GE(share(named("Surf Spring"), RVB, "Mix"), 0.5);
}

TEST(DemoContent, SomeUserPresetsCarryScenes) {
  std::size_t with = 0;
  // `present` has one bit per scene. The value 1 means only the first scene exists, so anything
  // above it has more.
  for (const SceneSet& s : demo().user_scenes) with += s.present > 1 ? 1 : 0;
  EXPECT_GT(with, 5u);
  EXPECT_LT(with, kPatches / 2);
  EXPECT_GT(demo().user_scenes[0].present, 1) << "the first preset has scenes to find";
  // Named as a player names them (CLEAN, DRIVE, SOLO, DELAY), every one there.
  constexpr std::array<int, 4> kNames{1, 2, 7, 13};
  for (const SceneSet& s : demo().user_scenes) {
    if (s.present == 1) continue;
    // With present 0b0101 the names must be 1, 0, 7, 0: an absent scene has name 0.
    for (std::size_t n = 0; n < 4; ++n) EXPECT_EQ(s.names[n], s.present & (1u << n) ? kNames[n] : 0) << "scene " << n;
  }
}

TEST(DemoContent, APedalAskedForTheDemoHoldsItAndAnotherTheSeededPresets) {
  Options o = quiet_options(3);
  o.demo = true;
  // Both pedals get the same options except for the demo flag, so the difference checked at the
  // end comes from that flag.
  Pedal shown(o), seeded(quiet_options(3));
  EXPECT_EQ(shown.state().user, demo().user);
  EXPECT_EQ(shown.state().factory, demo().factory);
  EXPECT_EQ(shown.state().user_scenes, demo().user_scenes);
  // The edit buffer starts as a copy of the first user preset.
  EXPECT_EQ(shown.state().current, demo().user[0]);
  EXPECT_NE(seeded.state().user, demo().user);
}

}  // namespace
}  // namespace sim::test
