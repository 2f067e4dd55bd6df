#include "sim/src/models.hpp"

#include <algorithm>

namespace sim {

const ModelSpec* find_model(const ModelTable& table, std::size_t block, std::uint16_t code) {
  if (block >= table.size()) return nullptr;
  const auto& models = table[block];
  auto it = std::find_if(models.begin(), models.end(), [&](const ModelSpec& m) { return m.code == code; });
  return it == models.end() ? nullptr : &*it;
}

namespace {

ParamSpec knob(std::uint8_t i, std::string name, std::uint16_t def, std::uint16_t max = 100,
               std::string follows = {}) {
  return ParamSpec{i, std::move(name), ParamKind::range, 0, max, def, std::move(follows)};
}
ParamSpec choice(std::uint8_t i, std::string name, std::uint16_t count, std::uint16_t def = 0) {
  return ParamSpec{i, std::move(name), ParamKind::choice, 0, static_cast<std::uint16_t>(count - 1), def, {}};
}
ParamSpec toggle(std::uint8_t i, std::string name, std::uint16_t def = 0) {
  return ParamSpec{i, std::move(name), ParamKind::switch_, 0, 1, def, {}};
}

std::vector<ParamSpec> drive() { return {knob(0, "Gain", 50), knob(1, "Tone", 50), knob(2, "Volume", 60)}; }
std::vector<ParamSpec> amp() {
  return {knob(0, "Gain", 45), knob(1, "Bass", 50), knob(2, "Middle", 50), knob(3, "Treble", 55),
          knob(4, "Presence", 50), knob(5, "Volume", 60)};
}
std::vector<ParamSpec> cab() {
  return {choice(0, "Mic Type", 8, 0), knob(1, "Position X", 20), knob(2, "Position Y", 10),
          knob(3, "Position Z", 30), knob(4, "Low Cut", 10), knob(5, "Hi Cut", 90), knob(6, "Volume", 70)};
}
std::vector<ParamSpec> modulation() {
  return {toggle(0, "Sync"), knob(1, "Rate", 30, 100, "Sync"), knob(2, "Depth", 50), knob(3, "Mix", 50)};
}
std::vector<ParamSpec> delay() {
  return {toggle(0, "Sync"), knob(1, "Time", 1592, 3980, "Sync"), knob(2, "Feedback", 35), knob(3, "Mix", 30)};
}
std::vector<ParamSpec> reverb() { return {knob(0, "Decay", 40), knob(1, "Pre Delay", 20), knob(2, "Mix", 30)}; }

ModelTable make_table() {
  ModelTable t;
  // FX1, FX2 and FX3 share their stompboxes; the first five capture slots live there.
  std::vector<ModelSpec> fx = {
      {0, "Green OD", drive()}, {1, "Blues Drive", drive()}, {2, "Fuzz Face", drive()},
      {3, "Chorus", modulation()}, {4, "Phaser", modulation()}, {5, "Compressor", {knob(0, "Sustain", 50), knob(1, "Level", 50)}},
  };
  for (std::uint16_t n = 0; n < 5; ++n)
    fx.push_back({static_cast<std::uint16_t>(100 + n), "Sound Clone " + std::to_string(n + 1), {knob(0, "Level", 50)}});
  t[0] = fx;
  t[1] = fx;
  t[6] = fx;
  t[2] = {{0, "Tweed Deluxe", amp()}, {1, "Brit Plexi", amp()}, {2, "Recto Red", amp()}, {3, "Jazz Clean", amp()}};
  for (std::uint16_t n = 5; n < 10; ++n)
    t[2].push_back({static_cast<std::uint16_t>(95 + n), "Sound Clone " + std::to_string(n + 1), {knob(0, "Level", 50)}});
  t[3] = {{0, "Noise Gate", {knob(0, "Threshold", 40), knob(1, "Decay", 30)}}};
  t[4] = {{0, "US 2x12", cab()}, {1, "UK 4x12", cab()}, {2, "Tweed 1x12", cab()}};
  for (std::uint16_t n = 0; n < 10; ++n)
    t[4].push_back({static_cast<std::uint16_t>(144 + n), "User IR " + std::to_string(n + 1),
                    {knob(0, "Low Cut", 10), knob(1, "Hi Cut", 90), knob(2, "Volume", 70)}});
  t[5] = {{0, "Graphic EQ", {knob(0, "100Hz", 12, 24), knob(1, "800Hz", 12, 24), knob(2, "3.2kHz", 12, 24)}}};
  t[7] = {{0, "Analog Delay", delay()}, {1, "Tape Echo", delay()}, {2, "Ping Pong", delay()}};
  t[8] = {{0, "Room", reverb()}, {1, "Hall", reverb()}, {2, "Spring", reverb()}};
  return t;
}

}  // namespace

const ModelTable& builtin_models() {
  static const ModelTable table = make_table();
  return table;
}

}  // namespace sim
