// What a fresh pedal holds, made from its seed.
#include "sim/src/demo.hpp"
#include "sim/src/pedal.hpp"

namespace sim {

namespace {

constexpr const char* kIrNames[] = {"V30 SM57 Edge", "Greenback 4x12", "Blue 1x12 Room", "Jensen C10R",
                                    "Oversize 2x12", "Alnico Cream", "Bass 8x10", "Open Back 57"};
constexpr const char* kCaptureNames[] = {"TS9 Boost", "Klone Mid", "Rat Fuzz", "JCM800 Crunch", "Plexi 1959 Lead",
                                         "Dumble Clean", "5150 Rhythm", "AC30 Top Boost", "Twin Reverb"};

std::uint8_t check_of(Rng& rng) { return rng.byte(); }

}  // namespace

void Pedal::init_state() {
  if (options_.demo) {
    // The demo content takes no seed, so these presets do not vary with it; the files and globals
    // below still do.
    DemoContent demo = make_demo(*models_);
    state_.factory = demo.factory;
    state_.user = demo.user;
    state_.user_scenes = demo.user_scenes;
  } else {
    // Factory and user presets share one stream, so an extra draw in make_preset shifts the
    // presets after it, but not the scenes, files or globals.
    Rng presets = Rng(options_.seed).fork(10);
    for (std::uint8_t p = 0; p < kPatches; ++p) state_.factory[p] = make_preset(*models_, presets, 0, p);
    for (std::uint8_t p = 0; p < kPatches; ++p) state_.user[p] = make_preset(*models_, presets, 1, p);

    Rng scenes = Rng(options_.seed).fork(11);
    for (std::uint8_t p = 0; p < kPatches; ++p) {
      // The first user preset always has scenes, so that there is one to find.
      if (p == 0 || scenes.chance(30)) state_.user_scenes[p] = make_scenes(scenes);
    }
  }

  Rng files = Rng(options_.seed).fork(12);
  for (std::size_t s = 0; s < kUserFiles; ++s) {
    // The first three slots skip the chance draw. Braces evaluate left to right, so the name is
    // drawn before the check byte; swapping them would change what a seed gives.
    if (s < 3 || files.chance(40))
      state_.irs[s] = UserFile{kIrNames[files.between(0, std::size(kIrNames) - 1)], check_of(files)};
    if (s < 2 || s == 5 || files.chance(40))
      state_.captures[s] = UserFile{kCaptureNames[files.between(0, std::size(kCaptureNames) - 1)], check_of(files)};
  }

  Rng globals = Rng(options_.seed).fork(13);
  state_.globals.resize(kGlobals);
  for (auto& b : state_.globals) b = static_cast<std::uint8_t>(globals.between(0, 0x7F));
  // Drawn again after the loop, so this entry ends as 0 to 7; kGlobals must be above 48.
  state_.globals[48] = static_cast<std::uint8_t>(globals.between(0, 7));
  state_.options = {0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 2};
  state_.eq_on = true;
  state_.eq = {EqEntry{200, 120, 1100}, EqEntry{112, 100, 124}, EqEntry{1100, 300, 1140}, EqEntry{106, 100, 199},
               EqEntry{112, 100, 124},  EqEntry{1130, 1100, 1250}, EqEntry{112, 100, 124}, EqEntry{100, 88, 112}};

  // Comes last, since it loads user preset 0 from the slots filled above.
  select(1, 0);
}

}  // namespace sim
