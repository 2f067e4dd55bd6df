// The simulated pedal's own model list, sim/data/algorithm_50.xml, read
// through the catalog reader: every model the gear pictures know sits in its
// block, and the parameters are what the screens build their controls from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "proto/src/catalog.hpp"

namespace proto {
namespace {

std::filesystem::path source_dir() {
#ifdef TONELOOM_SOURCE_DIR
  return TONELOOM_SOURCE_DIR;
#else
  // Three steps up from proto/test/model_list_test.cpp is the source root. If the compiler was
  // given a relative path, the result can be empty, and sim/data is then looked up from the
  // working directory.
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
#endif
}

// Reads and parses the XML once, on the first call, and returns the same catalog to later callers.
// Pointers from find() point into it, so they stay valid while the tests run.
const Catalog& model_list() {
  static const Catalog cat = [] {
    std::ifstream in(source_dir() / "sim" / "data" / "algorithm_50.xml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return scan_catalog(text.str());
  }();
  return cat;
}

// The values 0 to 8 index the catalog's blocks and kCatalogBlocks, so the order here must match
// the catalog's. The enum is unscoped because find() and the tests use it directly as an index.
enum Block { FX1, FX2, AMP, NR, CAB, EQ, FX3, DLY, RVB };

// Both ends count: sound_clones(6, 10) gives the five names from Sound Clone 6 to Sound Clone 10.
std::vector<std::string> sound_clones(int first, int last) {
  std::vector<std::string> out;
  for (int n = first; n <= last; ++n) out.push_back("Sound Clone " + std::to_string(n));
  return out;
}

// Kept apart from the other cabinet names because the microphone test walks exactly this list; a
// name added here must then also have the microphone parameters.
const std::vector<std::string> kCabs = {
    "Super Zep 1x6",   "Tweed Chap 1x8",  "Black Lux 1x12",   "Black Vint 1x12", "Glacian 1x12",  "Bad Kitty 1x12",
    "Voxy 1x12",       "Tweed Lux 1x12",  "Ace 20 1x12",      "UK G12M 1x12",    "Voxy 2x12",     "Emperor 2x12",
    "Jazz Twin 2x12",  "Black Twin 2x12", "Tweed Super 2x10", "Boutique 2x12",   "Baseman 2x12",  "Superb 2x12",
    "Superstar 2x12",  "Twin Rock 2x12",  "Bluesky 2x12",     "Baseman 4x10",    "UK Lead 4x12",  "UK Trad 4x12",
    "UK Modern 4x12",  "UK Green 4x12",   "Eddie 4x12",       "Rector 4x12",     "Boger 4x12",    "Engle 4x12",
    "Urban 4x12",      "Soloist 4x12",    "Tang 4x12",        "Hiway 4x12",      "UK Black 4x12", "The Way 4x12",
    "Dizzle 4x12",     "Triple 4x12",     "UK T75 4x12",      "US King 4x12",    "Adam 1x15",     "Worker 1x15",
    "Flip Top 1x15",   "US Bass 2x10",    "Mark 2x10",        "Adam 4x10",       "Ampage 4x10",   "Worker 4x10",
    "Hacker 4x12",     "Ampage 8x10"};

// Every model name the gear and about tables know, with the blocks it
// belongs in; the user IR slots of the cabinet block come on top.
const std::vector<std::pair<std::vector<Block>, std::vector<std::string>>>& expected_models() {
  // A row's names go into each block the row lists, so the rows for FX1 and FX2 are expected in
  // both. A block may have several rows; the three for the cabinet block add up.
  static const std::vector<std::pair<std::vector<Block>, std::vector<std::string>>> table = [] {
    std::vector<std::pair<std::vector<Block>, std::vector<std::string>>> t = {
        {{FX1, FX2},
         {"Comprosso",      "Squeezer",       "Affinity Boost", "FET Boost",   "Enhancer",     "Gated Boost",
          "Green Drive",    "Super Drive",    "Screamood",      "Zen Garden",  "Magic T",      "Blues Butter",
          "Dr. Blues",      "Precise Attack", "Big Pie",        "Face Fuzz",   "Bend Fuzz",    "Black Tail",
          "Smooth Dist",    "Governor",       "Crunchist",      "Bass Crusher", "Solid Steel", "AC Sim",
          "Acoustic Refiner", "Toucher",      "Crier",          "Voxy Wah",    "Cry Wah",      "Bass Press",
          "Clean Octa",     "Harmony",        "Classic PS",     "Pitch Shift", "Detune",       "Telephone Line",
          "Satisfaction",   "Path Filter",    "Bit Krusher",    "Ring Mod",    "Sweller"}},
        {{FX1, FX2}, sound_clones(1, 5)},
        {{NR}, {"Smart Gate", "Fast Gate"}},
        {{FX3},
         {"Aozora Chorus", "Grand Choruium", "Liquid C", "Choruium B", "Jetter", "Jetter B", "Jetter N", "Trem Jet",
          "Pulser", "Grand Vibrato", "Shiver T", "90 Phaser", "Green Phaser", "Revolver", "Helicopter",
          "Custom Trem"}},
        {{AMP},
         {"Tweed Lux",        "Baseman Norm",      "Baseman Bright",    "Black Twin",      "Voxy 30HW Norm",
          "Voxy 30HW TB",     "Jazz Clean",        "Emperor Clean",     "Emperor Drive",   "Superstar Clean",
          "Superstar Drive",  "Glacian Clean",     "Glacian Drive",     "Tweed Prince",    "Black Prince",
          "Marshell 45",      "Marshell 45+",      "Marshell 45 Jump",  "Marshell 50",     "Marshell 50+",
          "Marshell 50 Jump", "Hot Kitty Drive",   "Messe IIC+ 1",      "Messe IIC+ 2",    "Messe IIC+ 3",
          "Soloist 100 Crunch", "Soloist 100 Lead", "Marshell 800",     "Marshell 900",    "Fryman B1",
          "Fryman B2",        "Fryman HB",         "Fryman HB+",        "Dizzle VH B",     "Dizzle VH S",
          "Dizzle VH+ B",     "Dizzle VH+ S",      "Engle Saga 1",      "Engle Saga 2",    "Eddie 51",
          "Messe IV Lead 1",  "Messe IV Lead 2",   "Messe IV Lead 3",   "Tangerine R100",  "Rector Dual V",
          "Rector Dual M",    "Boger XT Red M",    "Boger XT Blue M",   "Alchemy Pre",     "Ampage Classic",
          "Ampage Flip",      "Voxy Bass",         "Messe Bass 400",    "Acoustic Preamp 1", "Acoustic Preamp 2",
          "Match 30 Clean"}},
        {{AMP}, sound_clones(6, 10)},
        {{CAB}, kCabs},
        {{CAB},
         {"Dreadnought 1", "Dreadnought 2", "Orchestal", "Jumbo", "Hum Bird", "Auditorium", "Classical", "Mandolin",
          "Fretless Bass", "Double Bass"}},
        {{CAB},
         {"User 1", "User 2", "User 3", "User 4", "User 5", "User 6", "User 7", "User 8", "User 9", "User 10"}},
        {{EQ}, {"Guitar EQ 1", "Guitar EQ 2", "Bass EQ 1", "Bass EQ 2", "Para EQ", "Graphic EQ", "V-EQ"}},
        {{DLY},
         {"Sweetie", "Recaller", "Pure Eko", "Analog Eko", "Mag Eko", "Tube Eko", "2290 Mod", "Backmask", "Ping Pong",
          "Multi Head", "Slapback", "Vintage Rack", "Sweep Eko", "Trem Eko", "Lofi Eko", "Ring Eko", "Ekoverb"}},
        {{RVB},
         {"Room", "Hall", "Church", "Plate", "Spring", "Izumi", "Northstar", "Oceandeep", "Sweet Space", "Shimmer",
          "Cloud"}},
    };
    return t;
  }();
  return table;
}

// Compares the exact name and returns the first match, or null if the block lacks it; callers
// assert on null before they read the model.
const CatalogModel* find(Block block, std::string_view name) {
  for (const auto& m : model_list().blocks[block]) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

const CatalogParam* param(const CatalogModel& m, std::string_view name) {
  for (const auto& p : m.params) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

TEST(ModelList, HoldsEveryKnownModelInItsBlockAndNothingElse) {
  // Multisets keep repeats, so a model listed twice in the catalog fails the comparison, where a
  // plain set would hide it.
  std::array<std::multiset<std::string>, 9> expected;
  for (const auto& [blocks, names] : expected_models()) {
    for (Block b : blocks) expected[b].insert(names.begin(), names.end());
  }
  for (std::size_t b = 0; b < 9; ++b) {
    std::multiset<std::string> got;
    for (const auto& m : model_list().blocks[b]) got.insert(m.name);
    EXPECT_FALSE(got.empty()) << kCatalogBlocks[b];
    EXPECT_EQ(got, expected[b]) << kCatalogBlocks[b];
  }
}

TEST(ModelList, GivesEachModelOneFourteenBitCodeWithinItsBlock) {
  for (std::size_t b = 0; b < 9; ++b) {
    // A fresh set per block: the same code may occur in two blocks, but not twice in one.
    std::set<std::uint16_t> codes;
    for (const auto& m : model_list().blocks[b]) {
      // 16383 is 127 * 128 + 127, the most that two seven-bit bytes can carry.
      EXPECT_LE(m.code, 16383) << m.name;
      EXPECT_TRUE(codes.insert(m.code).second) << kCatalogBlocks[b] << " code " << m.code << " twice";
    }
  }
}

TEST(ModelList, PutsTheUserIrSlotsAtCabinetCodes144To153) {
  // Slots count from 0 here and from 1 in the names: slot 0 is User 1 at 144, slot 9 is User 10 at
  // 153.
  for (int slot = 0; slot < 10; ++slot) {
    const CatalogModel* m = find(CAB, "User " + std::to_string(slot + 1));
    ASSERT_NE(m, nullptr) << slot;
    EXPECT_EQ(m->code, 144 + slot);
  }
  // The other way round: no other cabinet may hold a code in this range.
  for (const auto& m : model_list().blocks[CAB]) {
    if (m.code >= 144 && m.code <= 153) {
      // With position 0, rfind matches at the start alone, so a result of 0 means that the name
      // begins with this text.
      EXPECT_EQ(m.name.rfind("User ", 0), 0u) << m.name;
    }
  }
}

TEST(ModelList, GivesEveryCabinetTheMicrophoneScreensParameters) {
  // The user slots and the names from Dreadnought 1 to Double Bass are not in kCabs, so nothing is
  // asked of them here.
  for (const auto& name : kCabs) {
    const CatalogModel* m = find(CAB, name);
    ASSERT_NE(m, nullptr) << name;
    const CatalogParam* mic = param(*m, "Mic Type");
    ASSERT_NE(mic, nullptr) << name;
    EXPECT_EQ(mic->kind, ParamKind::Choice) << name;
    EXPECT_GE(mic->choices.size(), 2u) << name;
    for (const char* n : {"Position X", "Position Y", "Position Z"}) {
      const CatalogParam* p = param(*m, n);
      ASSERT_NE(p, nullptr) << name << " " << n;
      EXPECT_EQ(p->kind, ParamKind::Range);
      // The position scale is fixed at 0 to 100; for the three parameters further down, just the
      // kind is checked, not the bounds.
      EXPECT_EQ(p->smin, 0);
      EXPECT_EQ(p->smax, 100);
    }
    for (const char* n : {"Low Cut", "Hi Cut", "Volume"}) {
      const CatalogParam* p = param(*m, n);
      ASSERT_NE(p, nullptr) << name << " " << n;
      EXPECT_EQ(p->kind, ParamKind::Range);
    }
  }
}

TEST(ModelList, KeepsEveryParameterWithinTheValuesThePedalTakes) {
  for (std::size_t b = 0; b < 9; ++b) {
    for (const auto& m : model_list().blocks[b]) {
      // Adds block and model to a failure below, since the checks themselves name at most the
      // parameter.
      SCOPED_TRACE(std::string(kCatalogBlocks[b]) + " " + m.name);
      EXPECT_FALSE(m.params.empty());
      std::set<int> indices;
      std::set<std::string> names;
      for (const auto& p : m.params) {
        // Indices run from 0 to 14, as a block of the preset record has room for 15 parameter
        // values.
        EXPECT_LE(p.i, 14) << p.name;
        EXPECT_TRUE(indices.insert(p.i).second) << p.name;
        EXPECT_TRUE(names.insert(p.name).second) << p.name;
        switch (p.kind) {
          case ParamKind::Range:
            EXPECT_LT(p.min, p.max) << p.name;
            EXPECT_GE(p.def, p.min) << p.name;
            EXPECT_LE(p.def, p.max) << p.name;
            // Not equal is enough here: a display scale may run downwards, though the raw range
            // must rise from min to max.
            EXPECT_NE(p.smin, p.smax) << p.name;
            break;
          case ParamKind::Choice:
            EXPECT_GE(p.choices.size(), 2u) << p.name;
            // The default is an index into the choices, so with two choices it may be 0 or 1.
            EXPECT_LT(p.def, p.choices.size()) << p.name;
            break;
          case ParamKind::Switch:
            EXPECT_LE(p.def, 1) << p.name;
            break;
        }
      }
    }
  }
}

// With Sync on, a follower holds a note: a time of 0..3980 in steps of 398
// or a rate of 0..100 in steps of 10.
TEST(ModelList, TiesDelayTimesAndModulationRatesToASyncParameter) {
  // Models in these two blocks must have a Sync parameter with at least one follower. In the other
  // blocks a follower is optional, and the second loop checks those that exist.
  for (Block b : {FX3, DLY}) {
    for (const auto& m : model_list().blocks[b]) {
      SCOPED_TRACE(m.name);
      const CatalogParam* sync = param(m, "Sync");
      ASSERT_NE(sync, nullptr);
      EXPECT_NE(sync->kind, ParamKind::Range);
      int followers = 0;
      // follows is optional, and an empty one compares unequal to the text, so a parameter adds
      // either 0 or 1.
      for (const auto& p : m.params) followers += p.follows == "Sync";
      EXPECT_GE(followers, 1);
    }
  }
  for (std::size_t b = 0; b < 9; ++b) {
    for (const auto& m : model_list().blocks[b]) {
      for (const auto& p : m.params) {
        if (!p.follows) continue;
        SCOPED_TRACE(m.name + " " + p.name);
        // The name is looked up in the same model, so a follower cannot refer to another model's
        // parameter.
        const CatalogParam* sync = param(m, *p.follows);
        ASSERT_NE(sync, nullptr);
        EXPECT_NE(sync->kind, ParamKind::Range);
        EXPECT_EQ(p.kind, ParamKind::Range);
        EXPECT_EQ(p.min, 0);
        // Both maxima are ten steps, 10 * 398 and 10 * 10, which gives eleven positions counting
        // 0.
        EXPECT_TRUE(p.max == 3980 || p.max == 100) << p.max;
      }
    }
  }
  const CatalogModel* delay = find(DLY, "Pure Eko");
  ASSERT_NE(delay, nullptr);
  ASSERT_NE(param(*delay, "Time"), nullptr);
  EXPECT_EQ(param(*delay, "Time")->follows, "Sync");
}

TEST(ModelList, ReadsAsTheCatalogJsonTheScreensTake) {
  // Reads the text again because model_list() keeps the parsed result, not the XML that catalog()
  // takes.
  std::ifstream in(source_dir() / "sim" / "data" / "algorithm_50.xml", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  auto json = catalog(text.str());
  ASSERT_TRUE(json);
  // The search is for the exact text, so the expected pieces also fix the member order and the
  // absence of blanks. Low Cut follows no other parameter, hence the null.
  EXPECT_NE(json->find("{\"code\":144,\"name\":\"User 1\",\"params\":[{\"i\":0,\"name\":\"Low Cut\",\"def\":80,"
                       "\"follows\":null,\"type\":\"range\",\"min\":20,\"max\":500,\"smin\":20,\"smax\":500}"),
            std::string::npos);
  EXPECT_NE(json->find("{\"i\":0,\"name\":\"Time\",\"def\":450,\"follows\":\"Sync\",\"type\":\"range\",\"min\":0,"
                       "\"max\":3980,\"smin\":0,\"smax\":3980}"),
            std::string::npos);
  // The display scale may differ from the raw one: raw 0 to 100 is shown as 0.1 to 10, and the
  // fraction must come out as 0.1.
  EXPECT_NE(json->find("\"name\":\"Rate\",\"def\":20,\"follows\":\"Sync\",\"type\":\"range\",\"min\":0,\"max\":100,"
                       "\"smin\":0.1,\"smax\":10}"),
            std::string::npos);
}

}  // namespace
}  // namespace proto
