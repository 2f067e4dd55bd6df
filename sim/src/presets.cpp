/*
 * Builds complete preset records out of random draws, so that one seed gives one set of presets.
 * make_preset writes filler bytes, slot, name and tempo, and has draw_model and fill_block set up
 * the nine blocks. The knobs and expression targets come after the blocks, because pick_param
 * reads the model codes back out of the record to find a parameter that exists. All steps share
 * the caller's generator, so adding, dropping or reordering a draw changes whatever is drawn after
 * it.
 */
#include "sim/src/presets.hpp"

#include <algorithm>
#include <string>

#include "proto/src/preset.hpp"

namespace sim {

namespace {

constexpr const char* kFirst[] = {"Glass", "Brown", "Velvet", "Rusty", "Neon", "Amber", "Iron", "Silver",
                                  "Deep", "Dusty", "Wild", "Quiet", "Hot", "Blue", "Cosmic", "Vintage"};
constexpr const char* kSecond[] = {"Clean", "Crunch", "Lead", "Rhythm", "Ambient", "Fuzz", "Blues", "Drive",
                                   "Solo", "Echo", "Swell", "Chug", "Twang", "Shimmer", "Stack", "Funk"};
// Also bounds the draws from kSecond, so the two lists must stay the same length, 16 words now. A
// shorter kSecond would be read past its end.
constexpr std::size_t kWords = std::size(kFirst);

// Blocks an ordinary preset leaves off now and then; the amp and cab are nearly always on.
constexpr std::uint32_t kOnChance[kBlocks] = {50, 40, 97, 60, 95, 30, 30, 60, 70};

// A parameter that is not a range gets an even draw over min to max. A range takes its default in
// 40 of 100 cases and an even draw otherwise.
std::uint16_t draw_value(Rng& rng, const ParamSpec& p) {
  if (p.kind != ParamKind::range) return static_cast<std::uint16_t>(rng.between(p.min, p.max));
  // Mostly near the default, like real presets.
  if (rng.chance(40)) return p.def;
  return static_cast<std::uint16_t>(rng.between(p.min, p.max));
}

// The result points into the table's own vector, so it is valid only while that table is
// unchanged. An empty list gives null, which fill_block stores as code 0 with all values 0.
const ModelSpec* draw_model(Rng& rng, const std::vector<ModelSpec>& models, std::size_t block) {
  if (models.empty()) return nullptr;
  // The player's own captures and IRs turn up now and then, not often.
  for (int tries = 0; tries < 4; ++tries) {
    const ModelSpec& m = models[rng.between(0, static_cast<std::uint32_t>(models.size() - 1))];
    // rfind with position 0 tests for a prefix. In block 4 the ten codes 144 to 153 count as the
    // player's own too, whatever their name.
    bool own = m.name.rfind("Sound Clone", 0) == 0 || (block == 4 && m.code >= 144 && m.code <= 153);
    if (!own || rng.chance(15)) return &m;
  }
  // Reached when four draws in a row hit an own model and each failed its 15 percent chance. The
  // first model is then taken without a further test.
  return &models.front();
}

// Writes the on/off byte, the model code and then the values. The defaults go in before the draws,
// so positions the model does not use hold 0.
void fill_block(proto::Record& r, Rng& rng, std::size_t b, const ModelSpec* model) {
  std::size_t at = proto::at::block(b);
  r[at] = rng.chance(kOnChance[b]) ? 1 : 0;
  proto::write_pair(r, at + 1, model ? model->code : 0);
  reset_block_values(r, b, model);
  if (!model) return;
  for (const ParamSpec& p : model->params) {
    if (p.index < kParams) proto::write_pair(r, proto::at::param(b, p.index), draw_value(rng, p));
  }
  // A value tied to a Sync switch that is on holds a note of the tempo.
  for (const ParamSpec& p : model->params) {
    // This needs a second pass because a switch may stand after the value it governs in the list,
    // and its drawn state is known only once the first pass is over.
    if (p.follows.empty() || p.index >= kParams) continue;
    auto sync = std::find_if(model->params.begin(), model->params.end(),
                             [&](const ParamSpec& q) { return q.name == p.follows; });
    if (sync == model->params.end() || sync->index >= kParams) continue;
    if (proto::read_pair(r, proto::at::param(b, sync->index)) == 0) continue;
    // The multiplier runs from 1 to 10, so a parameter with a maximum above 100 gets 398 to 3980
    // and a smaller one 10 to 100. A draw of 3 gives 1194 or 30.
    std::uint16_t step = p.max > 100 ? 398 : 10;
    proto::write_pair(r, proto::at::param(b, p.index), static_cast<std::uint16_t>(step * rng.between(1, 10)));
  }
}

// A parameter of a block that has one, for the knobs and the expression pedal.
bool pick_param(const proto::Record& r, Rng& rng, const ModelTable& models, std::size_t& block, std::uint16_t& code,
                std::uint8_t& index) {
  // Eight tries, since a drawn block may have no known model or no parameters. The outputs can
  // already be changed when this returns false, so callers use them only on true.
  for (int tries = 0; tries < 8; ++tries) {
    block = rng.between(0, kBlocks - 1);
    code = proto::read_pair(r, proto::at::block(block) + 1);
    const ModelSpec* m = find_model(models, block, code);
    if (!m || m->params.empty()) continue;
    index = m->params[rng.between(0, static_cast<std::uint32_t>(m->params.size() - 1))].index;
    return true;
  }
  return false;
}

}  // namespace

// Clears every position first, so that no value of a previous model survives where the new one has
// no parameter.
void reset_block_values(proto::Record& r, std::size_t b, const ModelSpec* model) {
  for (std::size_t i = 0; i < kParams; ++i) proto::write_pair(r, proto::at::param(b, i), 0);
  if (!model) return;
  for (const ParamSpec& p : model->params)
    if (p.index < kParams) proto::write_pair(r, proto::at::param(b, p.index), p.def);
}

proto::Record make_preset(const ModelTable& models, Rng& rng, std::uint8_t bank, std::uint8_t patch) {
  proto::Record r{};
  // The bytes the editor leaves alone still hold something, so that a copy
  // that loses them shows.
  for (std::size_t at : {24, 25, 35, 36, 37, 38, 408, 427, 428}) r[at] = rng.byte();
  for (std::size_t at = 430; at < proto::kRecordSize; ++at) r[at] = rng.byte();

  r[proto::at::kBank] = bank;
  r[proto::at::kPatch] = patch;
  r[2] = 0;
  r[proto::at::kVolume] = static_cast<std::uint8_t>(rng.between(40, 90));

  std::string name = std::string(kFirst[rng.between(0, kWords - 1)]) + " " + kSecond[rng.between(0, kWords - 1)];
  // Factory names carry the slot number counted from 1, so patch 0 becomes "F1 Glass Clean". The
  // cut to 16 characters matters for these: "F99 Vintage Ambient" has 19 and ends as "F99 Vintage
  // Ambi". The record began zeroed, so the bytes after the name stay 0.
  if (bank == 0) name = "F" + std::to_string(patch + 1) + " " + name;
  name.resize(std::min<std::size_t>(name.size(), 16));
  std::copy(name.begin(), name.end(), r.begin() + proto::at::kName);

  for (std::size_t b = 0; b < kBlocks; ++b) fill_block(r, rng, b, draw_model(rng, models[b], b));
  for (std::size_t b = 0; b < kBlocks; ++b)
    r[proto::at::kCtrl + b] = rng.chance(25) ? static_cast<std::uint8_t>(rng.between(1, 7)) : 0;

  proto::set_tempo(r, rng.between(60, 200));

  // The first byte of a knob is 1 for tempo, 2 for volume, or 3 plus the block, so block 4 is
  // stored as 7. Only the first knob can get tempo and only the second volume. If pick_param
  // fails, the entry stays 0.
  for (std::size_t k = 0; k < 3; ++k) {
    std::size_t at = proto::at::kKnobs + proto::at::kKnobSize * k;
    std::size_t block;
    std::uint16_t code;
    std::uint8_t index;
    if (k == 0 && rng.chance(30)) {
      r[at] = 1;  // tempo
    } else if (k == 1 && rng.chance(30)) {
      r[at] = 2;  // volume
    } else if (pick_param(r, rng, models, block, code, index)) {
      r[at] = static_cast<std::uint8_t>(3 + block);
      proto::write_pair(r, at + 1, code);
      r[at + 3] = index;
    }
  }

  // The first target of each set is always attempted, the others in one case of five. Here the
  // block is stored plus 1, so block 4 becomes 5 and 0 means no target. The two range ends cannot
  // cross, as the low one stops at 30 and the high one starts at 70.
  for (std::size_t set = 0; set < 2; ++set) {
    for (std::size_t t = 0; t < proto::TARGETS; ++t) {
      std::size_t at = proto::at::exp_target(set, t);
      std::size_t block;
      std::uint16_t code;
      std::uint8_t index;
      if ((t == 0 || rng.chance(20)) && pick_param(r, rng, models, block, code, index)) {
        r[at] = static_cast<std::uint8_t>(1 + block);
        proto::write_pair(r, at + 1, code);
        r[at + 3] = index;
        r[at + 4] = static_cast<std::uint8_t>(rng.between(0, 30));
        r[at + 5] = static_cast<std::uint8_t>(rng.between(70, 100));
        r[at + 6] = static_cast<std::uint8_t>(rng.between(0, 2));
      }
    }
  }

  // Chain: the usual order, with a block or two moved in some presets.
  std::array<std::uint8_t, kBlocks> order{0, 1, 2, 3, 4, 5, 6, 7, 8};
  // Swapping keeps the order a permutation of the nine blocks, even when both draws name the same
  // place and nothing moves.
  for (std::uint32_t moves = rng.chance(50) ? rng.between(1, 2) : 0; moves > 0; --moves)
    std::swap(order[rng.between(0, 8)], order[rng.between(0, 8)]);
  // The chain is indexed by block, not by position: a block's entry holds a 0 and then its place.
  // If order starts 1, 0, block 1 gets place 0 and block 0 gets place 1.
  for (std::size_t pos = 0; pos < kBlocks; ++pos) {
    r[proto::at::kChain + 2 * order[pos]] = 0;
    r[proto::at::kChain + 2 * order[pos] + 1] = static_cast<std::uint8_t>(pos);
  }
  r[proto::at::kExpVolume] = rng.chance(70) ? 0 : 1;
  return r;
}

}  // namespace sim
