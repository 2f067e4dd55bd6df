/*
 * Builds a pedal's demo presets, two full banks of them, from a table of playing styles and the
 * model table handed in. For each preset number make_demo picks a style and a turn within it, and
 * make_record writes one binary record: the blocks first, then controls, tempo, knobs and signal
 * order. Lookup turns model names into entries of the model table and notes the names it cannot
 * find, while put_block and raw_of turn settings into stored values. The variation between presets
 * comes from arithmetic on the preset number, and the scene sets draw on a generator with a fixed
 * seed.
 */
#include "sim/src/demo.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sim/src/rng.hpp"

namespace sim {

namespace {

// A value by parameter name: for a range, its share of the range (0 to 1);
// for a choice or a switch, the value itself.
struct Setting {
  // Has to equal the model's parameter name exactly, spaces and capitals included. put_block skips
  // a setting whose name the chosen model does not have, without reporting it.
  const char* param;
  double value;
};

// One block of a style: the models it takes turns with from preset to
// preset, whether it is on, and what it is set to.
struct Part {
  // Must hold at least one name: turn takes the remainder by the list's size.
  std::vector<const char*> models;
  bool on = false;
  // One list serves every model the part takes turns with, so it may name parameters that only
  // some of them have. Spring and Room, for instance, share a list with both Dwell and Decay, and
  // each takes what it knows.
  std::vector<Setting> settings;
};

// An amplifier with the cabinet that goes with it. They are kept as a pair so that both change
// together from one turn to the next and are never mixed across rigs.
struct Rig {
  const char* amp;
  const char* cab;
};

// Where the blocks that move stand in the signal; order_of turns each value into a full list of
// positions.
enum class Order { usual, drive_first, delay_last };

// A family of eleven presets with a common sound. styles() fills the fields by position, so a
// field added, removed or moved here means changing every entry there.
struct Style {
  std::vector<const char*> names;  // eleven each: 18 styles give 198 presets
  // Taken in rotation by the turn number, so a style may have fewer rigs than names, but not none.
  std::vector<Rig> rigs;
  // Applies to every amplifier of the style. A setting called Gain is shifted a little from preset
  // to preset; the others are used as written.
  std::vector<Setting> amp;
  Part nr, fx1, fx2, eq, fx3, dly, rvb;
  Order order = Order::usual;
  std::uint32_t bpm = 100;
  // Gives the style's presets in the user bank a scene set; the factory bank gets none.
  bool scenes = false;
};

// Signal order by block number (0 FX1, 1 FX2, 2 AMP, 3 NR, 4 CAB, 5 EQ, 6 FX3,
// 7 DLY, 8 RVB): the gate first, a drive before the amplifier, the cabinet
// after it, then the time effects. Some styles put their second drive
// before the amplifier too, or the delay after the reverb.
std::array<std::uint8_t, kBlocks> order_of(Order order) {
  // Each list runs from the first position to the last and holds block numbers, so it must name
  // every block exactly once. Taking the usual order, the 1 in sixth place puts FX2 after the
  // equaliser; drive_first moves it to third place, just before the amplifier.
  switch (order) {
    case Order::drive_first: return {3, 0, 1, 2, 4, 5, 6, 7, 8};
    case Order::delay_last: return {3, 0, 2, 4, 5, 1, 6, 8, 7};
    case Order::usual: break;
  }
  return {3, 0, 2, 4, 5, 1, 6, 7, 8};
}

// These shared parts are built as the program starts, and styles() copies them on its first call.
// For that reason make_demo must not be called while another source file's globals are still being
// initialised. A part that is off still gets its model and settings written to the record, so
// switching the block on gives a usable sound.
const Part kGate{{"Smart Gate"}, false, {{"Threshold", 0.55}, {"Release", 0.1}}};
// Both gates share this list; a setting that one of them lacks is passed over for that gate.
const Part kTightGate{{"Smart Gate", "Fast Gate"}, true, {{"Threshold", 0.6}, {"Release", 0.08}, {"Range", 0.2}}};
const Part kComp{{"Comprosso"}, true, {{"Sustain", 0.55}, {"Attack", 0.35}, {"Tone", 0.55}, {"Level", 0.55}}};
const Part kGuitarEq{{"Guitar EQ 2", "V-EQ"}, false, {}};
const Part kChorusOff{{"Aozora Chorus", "Choruium B"}, false, {{"Rate", 0.2}, {"Depth", 0.45}, {"Mix", 0.4}}};
const Part kEchoOff{{"Analog Eko", "Pure Eko"}, false, {{"Time", 0.1}, {"Feedback", 0.25}, {"Mix", 0.2}}};

// The table is built once, on the first call, and kept for the life of the program, so references
// into it stay valid. An entry's place in the list decides which preset numbers it fills: moving
// one renumbers presets, and the number of entries has to agree with the number of names per
// style, as make_demo counts through both.
const std::vector<Style>& styles() {
  static const std::vector<Style> all = {
      {{"Jazz Box", "Sunday Clean", "Warm Archtop", "Smoky Lounge", "Satin Chords", "Late Set Jazz",
        "Mellow Hollow", "Velvet Comp", "Quiet Room", "Round Tone", "Blue Note Clean"},
       {{"Jazz Clean", "Jazz Twin 2x12"}, {"Black Twin", "Black Twin 2x12"}, {"Emperor Clean", "Emperor 2x12"}},
       {{"Gain", 0.22}, {"Bass", 0.6}, {"Middle", 0.45}, {"Treble", 0.4}, {"Presence", 0.35}, {"Volume", 0.6}},
       kGate, kComp, {{"Enhancer"}, false, {}}, kGuitarEq, kChorusOff,
       {{"Analog Eko"}, true, {{"Time", 0.09}, {"Feedback", 0.2}, {"Mix", 0.15}}},
       {{"Hall", "Plate"}, true, {{"Decay", 0.4}, {"Mix", 0.25}}},
       Order::usual, 96},
      {{"Chime Crunch", "British Jangle", "Top Boost Ring", "Mersey Beat", "Chiming Chords", "Class A Grit",
        "Bright Strum", "Brit Pop Rhythm", "Jangle Box", "Twelve Bar Brit", "Cathedral Chime"},
       {{"Voxy 30HW TB", "Voxy 2x12"}, {"Voxy 30HW Norm", "Voxy 1x12"}, {"Marshell 45", "UK Trad 4x12"}},
       {{"Gain", 0.58}, {"Bass", 0.45}, {"Middle", 0.55}, {"Treble", 0.65}, {"Presence", 0.55}, {"Volume", 0.6}},
       kGate, {{"Affinity Boost", "FET Boost"}, false, {{"Gain", 0.3}, {"Level", 0.6}}}, {{"Enhancer"}, false, {}},
       kGuitarEq, kChorusOff, kEchoOff, {{"Room"}, true, {{"Decay", 0.3}, {"Mix", 0.2}}},
       Order::usual, 124},
      {{"Deep Crunch", "Plexi Roar", "Stadium Rock", "Hot Rod Crunch", "Power Chords", "Arena Rhythm",
        "Riff Machine", "Cranked Stack", "Seventies Rock", "Heavy Crunch", "Full Stack"},
       {{"Marshell 50 Jump", "UK Lead 4x12"}, {"Marshell 45 Jump", "UK Trad 4x12"}, {"Marshell 800", "UK Black 4x12"}},
       {{"Gain", 0.82}, {"Bass", 0.55}, {"Middle", 0.65}, {"Treble", 0.6}, {"Presence", 0.6}, {"Volume", 0.62}},
       kGate, {{"Screamood"}, true, {{"Drive", 0.15}, {"Tone", 0.55}, {"Level", 0.75}}},
       {{"Affinity Boost"}, false, {{"Gain", 0.35}, {"Level", 0.6}}}, kGuitarEq, kChorusOff, kEchoOff,
       {{"Room", "Plate"}, true, {{"Decay", 0.3}, {"Mix", 0.18}}},
       Order::drive_first, 132},
      {{"Delta Blues", "Texas Shuffle", "Slow Burn Blues", "Chicago Grit", "Juke Joint", "Blues Breaker",
        "Tweed Growl", "Midnight Blues", "Greasy Shuffle", "Crossroads", "Porch Blues"},
       {{"Baseman Bright", "Baseman 4x10"}, {"Tweed Lux", "Tweed Lux 1x12"}, {"Tweed Prince", "Tweed Chap 1x8"}},
       {{"Gain", 0.48}, {"Bass", 0.5}, {"Middle", 0.6}, {"Treble", 0.55}, {"Presence", 0.5}, {"Volume", 0.62}},
       kGate, {{"Blues Butter", "Dr. Blues", "Green Drive"}, true, {{"Drive", 0.4}, {"Tone", 0.5}, {"Level", 0.6}}},
       {{"Enhancer"}, false, {}}, kGuitarEq, kChorusOff, kEchoOff,
       {{"Spring", "Room"}, true, {{"Dwell", 0.45}, {"Decay", 0.3}, {"Mix", 0.22}}},
       Order::usual, 88},
      {{"Singing Lead", "Soaring Solo", "Violin Lead", "Sustain Lead", "Smooth Legato", "Hero Solo", "Fat Lead",
        "Liquid Lead", "Neck Pickup Solo", "Creamy Lead", "Last Chorus Solo"},
       {{"Soloist 100 Lead", "Soloist 4x12"}, {"Marshell 900", "UK Modern 4x12"}, {"Hot Kitty Drive", "Bad Kitty 1x12"}},
       {{"Gain", 0.78}, {"Bass", 0.5}, {"Middle", 0.7}, {"Treble", 0.55}, {"Presence", 0.5}, {"Volume", 0.65}},
       kTightGate, {{"Screamood", "Green Drive"}, true, {{"Drive", 0.2}, {"Tone", 0.5}, {"Level", 0.7}}},
       {{"Enhancer"}, false, {}}, kGuitarEq, kChorusOff,
       {{"Pure Eko", "Analog Eko"}, true, {{"Time", 0.11}, {"Feedback", 0.3}, {"Mix", 0.25}}},
       {{"Hall"}, true, {{"Decay", 0.5}, {"Mix", 0.25}}},
       Order::usual, 110, true},
      {{"Modern Metal", "Djent Tight", "Thrash Rhythm", "Drop Tuned Chug", "Palm Mute Wall", "Black Riffs",
        "Brutal Gate", "Metal Lead", "Iron Rhythm", "Breakdown", "Scooped Thrash"},
       {{"Rector Dual M", "Rector 4x12"}, {"Engle Saga 2", "Engle 4x12"}, {"Dizzle VH+ S", "Dizzle 4x12"},
        {"Eddie 51", "Eddie 4x12"}},
       {{"Gain", 0.85}, {"Bass", 0.6}, {"Middle", 0.4}, {"Treble", 0.65}, {"Presence", 0.6}, {"Volume", 0.58}},
       kTightGate, {{"Green Drive", "Super Drive"}, true, {{"Drive", 0.05}, {"Tone", 0.6}, {"Level", 0.8}}},
       {{"Gated Boost"}, false, {}}, {{"Guitar EQ 1"}, true, {{"100Hz", 0.54}, {"800Hz", 0.42}, {"3.2kHz", 0.56}}},
       {{"Jetter"}, false, {}}, {{"Slapback"}, false, {{"Time", 0.03}, {"Mix", 0.15}}},
       {{"Room"}, true, {{"Decay", 0.2}, {"Mix", 0.12}}},
       Order::usual, 160},
      {{"Ambient Pad", "Shimmer Swell", "Glass Cathedral", "Frozen Lake", "Ethereal Wash", "Slow Bloom", "Starfield",
        "Dream Wash", "Northern Sky", "Tidal Drift", "Weightless"},
       {{"Glacian Clean", "Glacian 1x12"}, {"Superstar Clean", "Superstar 2x12"}, {"Match 30 Clean", "Ace 20 1x12"}},
       {{"Gain", 0.25}, {"Bass", 0.5}, {"Middle", 0.5}, {"Treble", 0.55}, {"Presence", 0.45}, {"Volume", 0.58}},
       kGate, kComp, {{"Sweller"}, true, {{"Attack", 0.3}, {"Level", 0.55}}}, kGuitarEq,
       {{"Liquid C", "Grand Choruium"}, true, {{"Rate", 0.15}, {"Depth", 0.5}, {"Mix", 0.35}}},
       {{"Ping Pong", "Mag Eko"}, true, {{"Time", 0.12}, {"Feedback", 0.55}, {"Mix", 0.35}}},
       {{"Shimmer", "Cloud", "Oceandeep"}, true, {{"Decay", 0.75}, {"Mix", 0.45}}},
       Order::delay_last, 72, true},
      {{"Fuzz Wall", "Sixties Fuzz", "Stoner Sludge", "Desert Fuzz", "Woolly Fuzz", "Fuzz Riot", "Sludge Crawl",
        "Garage Fuzz", "Doom Fuzz", "Fuzz Lead", "Buzzsaw"},
       {{"Marshell 45", "UK Green 4x12"}, {"Baseman Norm", "Baseman 2x12"}, {"Tweed Lux", "Tweed Super 2x10"}},
       {{"Gain", 0.42}, {"Bass", 0.55}, {"Middle", 0.55}, {"Treble", 0.5}, {"Presence", 0.5}, {"Volume", 0.6}},
       kGate, {{"Big Pie", "Face Fuzz", "Bend Fuzz"}, true, {{"Fuzz", 0.75}, {"Tone", 0.45}, {"Level", 0.55}}},
       {{"Enhancer"}, false, {}}, kGuitarEq, kChorusOff, kEchoOff,
       {{"Room", "Spring"}, true, {{"Decay", 0.35}, {"Mix", 0.2}}},
       Order::usual, 80},
      {{"Funk Strut", "Wah Groove", "Disco Scratch", "Sixteenth Funk", "Quack Attack", "Motown Chops",
        "Envelope Funk", "Tight Stab", "Groove Machine", "Clean Stabs", "Soul Rhythm"},
       {{"Black Twin", "Black Twin 2x12"}, {"Superstar Clean", "Superstar 2x12"}, {"Jazz Clean", "Jazz Twin 2x12"}},
       {{"Gain", 0.18}, {"Bass", 0.45}, {"Middle", 0.55}, {"Treble", 0.6}, {"Presence", 0.55}, {"Volume", 0.6}},
       kGate, {{"Squeezer"}, true, {{"Threshold", 0.55}, {"Ratio", 2}, {"Level", 0.55}}},
       {{"Toucher", "Cry Wah"}, true, {{"Sense", 0.6}, {"Range", 0.7}, {"Position", 0.5}}}, kGuitarEq, kChorusOff,
       kEchoOff, {{"Room"}, true, {{"Decay", 0.2}, {"Mix", 0.15}}},
       Order::drive_first, 104},
      {{"Round Bass", "Low End Theory", "Finger Bass", "Pick Bass Grit", "Motown Bass", "Slap Bass", "Dub Bass",
        "Fat Bottom", "Growl Bass", "Vintage Bass", "Sub Thump"},
       {{"Ampage Classic", "Ampage 8x10"}, {"Ampage Flip", "Flip Top 1x15"}, {"Voxy Bass", "Ampage 4x10"},
        {"Messe Bass 400", "Adam 4x10"}},
       {{"Gain", 0.35}, {"Bass", 0.6}, {"Low Mid", 0.5}, {"High Mid", 0.55}, {"Treble", 0.48}, {"Volume", 0.62}},
       kGate, kComp, {{"Bass Crusher"}, false, {{"Gain", 0.5}, {"Blend", 0.6}}},
       {{"Bass EQ 1", "Bass EQ 2"}, true, {{"80Hz", 0.56}, {"500Hz", 0.46}}},
       {{"Aozora Chorus"}, false, {}}, {{"Analog Eko"}, false, {}}, {{"Room"}, false, {{"Mix", 0.1}}},
       Order::usual, 100},
      {{"Campfire Strum", "Fingerstyle", "Bright Acoustic", "Warm Dreadnought", "Folk Picking", "Unplugged",
        "Studio Acoustic", "Nylon Warmth", "Coffeehouse", "Jumbo Strum", "Open Tuning"},
       {{"Acoustic Preamp 1", "Dreadnought 1"}, {"Acoustic Preamp 2", "Jumbo"}, {"Acoustic Preamp 1", "Auditorium"},
        {"Acoustic Preamp 2", "Classical"}},
       {{"Bass", 0.5}, {"Middle", 0.48}, {"Treble", 0.54}, {"Presence", 0.52}, {"Volume", 0.6}},
       kGate, kComp, {{"Enhancer"}, false, {}}, {{"Para EQ"}, false, {}}, kChorusOff, kEchoOff,
       {{"Hall", "Room"}, true, {{"Decay", 0.35}, {"Mix", 0.2}}},
       Order::usual, 92},
      {{"Silver Twang", "Chicken Pickin", "Nashville Snap", "Honky Tonk", "Bakersfield", "Western Swing",
        "Dusty Road", "Twang Machine", "Slapback Twang", "Country Clean", "Hot Picking"},
       {{"Tweed Lux", "Tweed Super 2x10"}, {"Black Prince", "Black Lux 1x12"}, {"Black Twin", "Black Twin 2x12"}},
       {{"Gain", 0.3}, {"Bass", 0.45}, {"Middle", 0.5}, {"Treble", 0.68}, {"Presence", 0.6}, {"Volume", 0.6}},
       kGate, kComp, {{"Enhancer"}, false, {}}, kGuitarEq, kChorusOff,
       {{"Slapback"}, true, {{"Time", 0.03}, {"Feedback", 0.1}, {"Mix", 0.3}}},
       {{"Spring"}, true, {{"Dwell", 0.35}, {"Mix", 0.2}}},
       Order::usual, 140},
      {{"Surf Spring", "Wet Reverb", "Pipeline Drip", "Tremolo Surf", "Tiki Bar", "Beach Party", "Reverb Tank",
        "Spy Theme", "Desert Twang", "Wave Rider", "Dripping Spring"},
       {{"Black Twin", "Black Twin 2x12"}, {"Tweed Lux", "Tweed Super 2x10"}, {"Superstar Clean", "Superstar 2x12"}},
       {{"Gain", 0.28}, {"Bass", 0.45}, {"Middle", 0.5}, {"Treble", 0.65}, {"Presence", 0.55}, {"Volume", 0.6}},
       kGate, {{"Comprosso"}, false, {}}, {{"Enhancer"}, false, {}}, kGuitarEq,
       {{"Pulser", "Custom Trem"}, true, {{"Rate", 0.45}, {"Depth", 0.55}}}, kEchoOff,
       {{"Spring"}, true, {{"Dwell", 0.7}, {"Tone", 0.6}, {"Mix", 0.55}}},
       Order::usual, 150},
      {{"Shoegaze Wall", "Jet Flanger", "Hazy Daze", "Dream Pop", "Vibrato Haze", "Fuzzy Clouds", "Swirl",
        "Sonic Blur", "Noise Pop", "Hazy Chords", "Wall of Sound"},
       {{"Marshell 45", "UK Green 4x12"}, {"Voxy 30HW Norm", "Voxy 2x12"}},
       {{"Gain", 0.38}, {"Bass", 0.5}, {"Middle", 0.5}, {"Treble", 0.55}, {"Presence", 0.5}, {"Volume", 0.6}},
       kGate, {{"Big Pie", "Face Fuzz"}, true, {{"Fuzz", 0.65}, {"Tone", 0.5}, {"Level", 0.5}}},
       {{"Enhancer"}, false, {}}, kGuitarEq,
       {{"Jetter", "Grand Vibrato", "Jetter N"}, true, {{"Rate", 0.12}, {"Depth", 0.65}, {"Mix", 0.5}}},
       {{"Mag Eko"}, true, {{"Time", 0.1}, {"Feedback", 0.45}, {"Mix", 0.3}}},
       {{"Cloud"}, true, {{"Decay", 0.8}, {"Mix", 0.5}}},
       Order::delay_last, 84, true},
      {{"Phase Rock", "Swirly Phaser", "Seventies Phase", "Phased Rhythm", "Lazy Phaser", "Groove Phaser",
        "Warm Phase", "Phase Lead", "Slow Sweep", "Retro Phaser", "Brown Phase"},
       {{"Marshell 50", "UK Trad 4x12"}, {"Superstar Drive", "Superstar 2x12"}},
       {{"Gain", 0.55}, {"Bass", 0.5}, {"Middle", 0.6}, {"Treble", 0.55}, {"Presence", 0.5}, {"Volume", 0.6}},
       kGate, {{"Zen Garden"}, true, {{"Drive", 0.35}, {"Tone", 0.5}, {"Level", 0.6}}}, {{"Enhancer"}, false, {}},
       kGuitarEq, {{"90 Phaser", "Green Phaser"}, true, {{"Speed", 0.25}, {"Rate", 0.2}, {"Depth", 0.6}}},
       {{"Analog Eko"}, true, {{"Time", 0.09}, {"Feedback", 0.25}, {"Mix", 0.2}}},
       {{"Plate"}, true, {{"Decay", 0.35}, {"Mix", 0.2}}},
       Order::usual, 118},
      {{"Tape Echo", "Echo Chamber", "Wobbly Tape", "Rockabilly Echo", "Sun Studio Slap", "Old Tube Echo",
        "Dub Echo", "Vintage Echo", "Warm Repeats", "Spaghetti Echo", "Echo Valley"},
       {{"Tweed Prince", "Tweed Chap 1x8"}, {"Baseman Norm", "Baseman 2x12"}, {"Voxy 30HW Norm", "Voxy 1x12"}},
       {{"Gain", 0.4}, {"Bass", 0.5}, {"Middle", 0.55}, {"Treble", 0.55}, {"Presence", 0.5}, {"Volume", 0.6}},
       kGate, {{"Precise Attack"}, false, {{"Drive", 0.3}}}, {{"Enhancer"}, false, {}}, kGuitarEq, kChorusOff,
       {{"Tube Eko", "Mag Eko"}, true, {{"Time", 0.09}, {"Feedback", 0.45}, {"Mix", 0.35}, {"Wow", 0.25}}},
       {{"Spring"}, true, {{"Dwell", 0.4}, {"Mix", 0.2}}},
       Order::usual, 126},
      {{"Shred Lead", "Harmony Lead", "Eighties Shred", "Tapping Lead", "Neo Classical", "Sweep Picking",
        "Dive Bomb", "Arena Solo", "Ballad Solo", "Boosted Lead", "Tight Shred"},
       {{"Messe IIC+ 2", "Triple 4x12"}, {"Boger XT Blue M", "Boger 4x12"}, {"Fryman HB+", "The Way 4x12"}},
       {{"Gain", 0.84}, {"Bass", 0.5}, {"Middle", 0.6}, {"Treble", 0.6}, {"Presence", 0.55}, {"Volume", 0.6}},
       kTightGate, {{"Super Drive", "Screamood"}, true, {{"Drive", 0.1}, {"Tone", 0.55}, {"Level", 0.75}}},
       {{"Affinity Boost"}, true, {{"Gain", 0.3}, {"Level", 0.55}}}, kGuitarEq, kChorusOff,
       {{"Ping Pong", "Multi Head"}, true, {{"Time", 0.1}, {"Feedback", 0.35}, {"Mix", 0.25}}},
       {{"Plate", "Hall"}, true, {{"Decay", 0.45}, {"Mix", 0.22}}},
       Order::drive_first, 144, true},
      {{"Lo-Fi Radio", "Octave Down", "Bit Crush", "Ring Mod Bells", "Backwards", "Detune Chorus", "Telephone",
        "Robot Voice", "Pitch Dive", "Broken Radio", "Octave Up Lead"},
       {{"Marshell 45", "UK Trad 4x12"}, {"Black Twin", "Black Twin 2x12"}},
       {{"Gain", 0.45}, {"Bass", 0.5}, {"Middle", 0.55}, {"Treble", 0.55}, {"Presence", 0.5}, {"Volume", 0.6}},
       kGate, {{"Green Drive"}, false, {}},
       {{"Telephone Line", "Clean Octa", "Bit Krusher", "Ring Mod", "Pitch Shift", "Detune"}, true,
        {{"Mix", 0.5}, {"Low Oct", 0.6}, {"Dry", 0.6}}},
       kGuitarEq, kChorusOff, {{"Lofi Eko", "Backmask"}, true, {{"Time", 0.12}, {"Feedback", 0.3}, {"Mix", 0.3}}},
       {{"Room"}, true, {{"Decay", 0.3}, {"Mix", 0.18}}},
       Order::usual, 98},
  };
  return all;
}

// The model table and what was looked for in it in vain.
struct Lookup {
  // Both members are references: the table and the list of missing names must outlive the Lookup,
  // and the pointers that named returns point into the table itself.
  const ModelTable& models;
  std::vector<std::string>& missing;

  // Finds a model by exact name within one block's list. A name that is not there is noted once,
  // however many presets ask for it, and the first model of the block stands in so that the preset
  // still gets a real one. The answer is null only when the block has no models at all.
  const ModelSpec* named(std::size_t block, const char* name) const {
    const auto& list = models[block];
    auto it = std::find_if(list.begin(), list.end(), [&](const ModelSpec& m) { return m.name == name; });
    if (it != list.end()) return &*it;
    if (std::find(missing.begin(), missing.end(), name) == missing.end()) missing.push_back(name);
    return list.empty() ? nullptr : &list.front();
  }
};

// Turns a setting into the stored number. A choice or switch is clamped to its limits and its
// fraction dropped, so 2 stays 2, while a share such as 0.4 that meets a switch running from 0 to
// 1 becomes 0. A range takes the share of the way from min to max, and shares outside 0 to 1 stop
// at the ends.
std::uint16_t raw_of(const ParamSpec& p, double value) {
  if (p.kind != ParamKind::range) return static_cast<std::uint16_t>(std::clamp<double>(value, p.min, p.max));
  double raw = p.min + std::clamp(value, 0.0, 1.0) * (p.max - p.min);
  // Rounding matters because shares are not exact in binary: 0.58 of a range from 0 to 100 comes
  // out a hair under 58, which a plain cast would store as 57.
  return static_cast<std::uint16_t>(std::lround(raw));
}

// Writes one whole block: the on flag, then the model's code as a pair, then the parameter values.
void put_block(proto::Record& r, const Lookup& models, std::size_t block, const char* name, bool on,
               const std::vector<Setting>& settings) {
  const ModelSpec* model = models.named(block, name);
  std::size_t at = proto::at::block(block);
  r[at] = on ? 1 : 0;
  proto::write_pair(r, at + 1, model ? model->code : 0);
  // Has to come before the settings are written, so that they have the last word over whatever the
  // reset puts there. With no model the code is 0 and the block is left as the reset made it.
  reset_block_values(r, block, model);
  if (!model) return;
  // Parameters that the style does not mention keep their value from the reset. The test on the
  // index keeps a write within the parameters a block has room for, even if the model lists more.
  for (const Setting& s : settings) {
    for (const ParamSpec& p : model->params)
      if (p.name == s.param && p.index < kParams) proto::write_pair(r, proto::at::param(block, p.index), raw_of(p, s.value));
  }
}

// Cycles through a list: with two entries, turns 0, 1, 2 and 3 give the first, second, first and
// second. The list must not be empty.
template <class List>
const char* turn(const List& list, std::size_t k) {
  return list[k % list.size()];
}

// Builds the record of a style's preset number k, which must be a valid index into the style's
// names. The same arguments give the same record, as nothing here is random.
proto::Record make_record(const Lookup& models, const Style& style, std::size_t k, std::uint8_t bank,
                          std::uint8_t patch) {
  // Starts from all zeros, so a byte that no step below writes stays 0.
  proto::Record r{};
  r[proto::at::kBank] = bank;
  r[proto::at::kPatch] = patch;
  // A little movement within a style, so that its presets are not copies.
  double lean = (static_cast<double>(k % 5) - 2) * 0.03;
  // The remainder is 0 for an even k and 7 for an odd one, so the volume alternates between 62 and
  // 69.
  r[proto::at::kVolume] = static_cast<std::uint8_t>(62 + (k * 7) % 14);
  const std::string name = style.names[k];
  // Copies the characters alone, with no terminator and no cut, so a name in the table has to fit
  // the record's name field. The longest there now have 16 characters, such as Warm Dreadnought.
  std::copy(name.begin(), name.end(), r.begin() + proto::at::kName);

  const Rig& rig = style.rigs[k % style.rigs.size()];
  std::vector<Setting> amp = style.amp;
  // The shift runs from -0.06 to 0.06 in steps of 0.03 and repeats every five presets: a Gain of
  // 0.22 becomes 0.16 at k = 0 and 0.22 at k = 2. It works on a copy, because the style itself is
  // shared by all its presets. An amplifier list without Gain, like the acoustic one, is left as
  // it is.
  for (Setting& s : amp)
    if (std::string_view(s.param) == "Gain") s.value += lean;
  put_block(r, models, 2, rig.amp, true, amp);
  // The microphone type goes round 0, 1 and 2 with k, and counts as a value rather than a share
  // where the parameter is a choice.
  put_block(r, models, 4, rig.cab, true, {{"Mic Type", static_cast<double>(k % 3)}, {"Volume", 0.7}});
  // Pairs each part with its block number. Blocks 2 and 4 are absent because the rig has already
  // filled them above.
  const std::pair<std::size_t, const Part*> parts[] = {{3, &style.nr},  {0, &style.fx1}, {1, &style.fx2},
                                                       {5, &style.eq},  {6, &style.fx3}, {7, &style.dly},
                                                       {8, &style.rvb}};
  // Each list turns at its own length, so combinations vary: at k = 3 a style with three rigs is
  // back at its first one, while a part with two models uses its second.
  for (auto [block, part] : parts) put_block(r, models, block, turn(part->models, k), part->on, part->settings);

  // CTRL 1 switches the drive, CTRL 2 the delay, CTRL 3 the modulation.
  r[proto::at::kCtrl + 0] = 1;
  // The entries go by block number, 7 being the delay and 6 the modulation, and the value holds
  // one bit per switch: 1, 2 and 4 for CTRL 1, 2 and 3.
  r[proto::at::kCtrl + 7] = 2;
  r[proto::at::kCtrl + 6] = 4;
  // Adds 0, 4, 8 or 12 to the style's tempo, so a style at 96 gives 96, 100, 104, 108 and then 96
  // again.
  proto::set_tempo(r, style.bpm + static_cast<std::uint32_t>(k % 4) * 4);
  // The quick-access knobs: tempo, volume and the amplifier's first knob.
  r[proto::at::knob(0)] = 1;
  r[proto::at::knob(1)] = 2;
  // Asks again for the amplifier that put_block used, so that if another model stood in for a
  // missing name, the knob points at that same one. If there is no model, or it has no parameters,
  // the knob's entry stays zero.
  if (const ModelSpec* a = models.named(2, rig.amp); a && !a->params.empty()) {
    r[proto::at::knob(2)] = 3 + 2;
    proto::write_pair(r, proto::at::knob(2) + 1, a->code);
    // Stores the parameter's own index, which need not be its place in the model's list.
    r[proto::at::knob(2) + 3] = a->params.front().index;
  }
  r[proto::at::kExpVolume] = 0;

  const auto order = order_of(style.order);
  // Turns the list round: order says which block stands at a position, while the record keeps a
  // position for each block. In the usual order position 5 holds block 1, so the second byte of
  // block 1's pair becomes 5. A block left out of the list would keep position 0 and clash with
  // the first one.
  for (std::size_t pos = 0; pos < kBlocks; ++pos) {
    r[proto::at::kChain + 2 * order[pos]] = 0;
    r[proto::at::kChain + 2 * order[pos] + 1] = static_cast<std::uint8_t>(pos);
  }
  return r;
}

// A player names scenes for what they do: the base clean, then a drive, a
// solo and a delay (the pedal's names 1, 2, 7 and 13), not names at random.
SceneSet named_as_played(SceneSet s) {
  // One name for each scene, by scene number, so a scene set may not have more scenes than this
  // list has entries.
  constexpr std::array<std::uint8_t, 4> kNames{1, 2, 7, 13};
  // Bit n of present says whether scene n exists. With scenes 0 and 2 present the names become 1,
  // 0, 7, 0: an absent scene gets 0, and those after it keep their own names rather than moving
  // up.
  for (std::size_t n = 0; n < s.names.size(); ++n) s.names[n] = s.present & (1u << n) ? kNames[n] : 0;
  return s;
}

}  // namespace

// Fills both banks from the models given. Names that the table lacks do not stop it; they come
// back in the result's missing list, for the caller to look at.
DemoContent make_demo(const ModelTable& models) {
  DemoContent demo;
  // Writes straight into the result's own list, so missing is complete once the loop ends.
  const Lookup lookup{models, demo.missing};
  const auto& all = styles();
  // One style after another down the list, so that neighbouring presets
  // differ; the user bank takes the first 99, the factory bank the rest.
  Rng scenes(0x5ce7e5);
  for (std::size_t n = 0; n < 2 * kPatches; ++n) {
    const Style& style = all[n % all.size()];
    // The style changes with every preset and k goes up by one after each full round of styles.
    // With 18 styles, n = 20 is style 2 at k = 1, Plexi Roar, and the last, n = 197, is style 17
    // at k = 10, Octave Up Lead. Fewer styles would push k past the eleven names.
    std::size_t k = n / all.size();
    bool user = n < kPatches;
    // Numbers start again from 0 in each bank: n = 98 is the last user patch and n = 99 is factory
    // patch 0.
    auto patch = static_cast<std::uint8_t>(user ? n : n - kPatches);
    proto::Record r = make_record(lookup, style, k, user ? 1 : 0, patch);
    if (user) {
      demo.user[patch] = r;
      // Patch 0 gets scenes whatever its style says, so the first user preset has a set. One
      // generator serves all the sets in patch order.
      if (style.scenes || patch == 0) demo.user_scenes[patch] = named_as_played(make_scenes(scenes));
    } else {
      demo.factory[patch] = r;
    }
  }
  return demo;
}

}  // namespace sim
