/*
 * Reads and edits fields of the fixed-size preset record in place and writes a record out as JSON,
 * keeping no state between calls. The record stores a position for each block, while callers
 * handle a block for each position, so preset_chain inverts the table on reading and set_chain
 * inverts it back on writing. The comparison and the JSON writer share the same name and chain
 * readers, so they agree on what a record says.
 */
#include "proto/src/preset.hpp"

#include <algorithm>

#include "proto/src/decimal.hpp"
#include "proto/src/frame.hpp"
#include "proto/src/json.hpp"

namespace proto {

std::optional<Record> to_record(ByteView bytes) {
  if (bytes.size() != kRecordSize) return std::nullopt;
  Record r;
  std::copy(bytes.begin(), bytes.end(), r.begin());
  return r;
}

std::uint16_t read_pair(const Record& r, std::size_t offset) {
  return read_seven_bit_pair(r[offset], r[offset + 1]);
}

void write_pair(Record& r, std::size_t offset, std::uint16_t value) {
  const auto pair = seven_bit_pair(value);
  r[offset] = pair[0];
  r[offset + 1] = pair[1];
}

std::uint32_t preset_tempo(const Record& r) {
  std::uint32_t t = 0;
  for (std::size_t i = 0; i < 4; ++i) t = (t << 8) | r[at::kTempo + i];
  return t;
}

void set_tempo(Record& r, std::uint32_t bpm) {
  for (std::size_t i = 0; i < 4; ++i) r[at::kTempo + i] = static_cast<std::uint8_t>(bpm >> (24 - 8 * i));
}

std::string preset_name(const Record& r) {
  std::string name;
  for (std::size_t i = 0; i < at::kNameLength; ++i) {
    const std::uint8_t c = r[at::kName + i];
    if (c == 0) break;
    name.push_back(c >= 0x20 && c <= 0x7E ? static_cast<char>(c) : '?');
  }
  return name;
}

std::string patch_label(unsigned bank, unsigned patch) {
  std::string label(bank != 0 ? "P" : "F");
  // Patches sit three to a group, both counted from 1: patch 98 gives 98 / 3 + 1 = 33 and 98 % 3 +
  // 1 = 3.
  const std::string group = int_text(patch / 3 + 1);
  if (group.size() < 2) label.push_back('0');
  label += group;
  label.push_back('-');
  label += int_text(patch % 3 + 1);
  return label;
}

std::optional<Chain> preset_chain(const Record& r) {
  Chain chain;
  std::array<bool, BLOCKS> taken{};
  for (std::size_t b = 0; b < BLOCKS; ++b) {
    const unsigned pos = (unsigned{r[at::kChain + 2 * b]} << 8) | r[at::kChain + 2 * b + 1];
    // Nine blocks with distinct positions below 9 fill every place, so chain, which starts
    // uninitialised, is complete once the loop ends.
    if (pos >= BLOCKS || taken[pos]) return std::nullopt;
    taken[pos] = true;
    chain[pos] = static_cast<std::uint8_t>(b);
  }
  return chain;
}

Chain chain_positions(const Chain& order) {
  Chain positions{};
  // Position 0 is left to the zero fill and order[0] is never read: the block missing from
  // order[1..8] lands there. If two are missing, both get 0 and preset_chain refuses the record.
  for (std::size_t k = 1; k < BLOCKS; ++k) {
    if (order[k] < BLOCKS) positions[order[k]] = static_cast<std::uint8_t>(k);
  }
  return positions;
}

void set_chain(Record& r, const Chain& order) {
  const Chain positions = chain_positions(order);
  for (std::size_t b = 0; b < BLOCKS; ++b) {
    r[at::kChain + 2 * b] = 0;
    r[at::kChain + 2 * b + 1] = positions[b];
  }
}

void set_place(Record& r, std::uint8_t patch) {
  r[at::kBank] = 1;
  r[at::kPatch] = patch;
  r[at::kZero] = 0;
}

bool sounds_the_same(const Record& a, const Record& b, bool ignore_tempo) {
  auto same = [&](std::size_t from, std::size_t to) {
    return std::equal(a.begin() + from, a.begin() + to, b.begin() + from);
  };
  // Names compare as shown, so bytes after the first zero do not count. Two chains that both fail
  // to read compare equal, as both are empty optionals.
  return preset_name(a) == preset_name(b) && a[at::kVolume] == b[at::kVolume] &&
         (ignore_tempo || same(at::kTempo, at::kTempo + 4)) && preset_chain(a) == preset_chain(b) &&
         same(at::kBlocks, at::kBlocks + at::kBlockSize * BLOCKS);
}

void write_preset_json(Json& j, const Record& r) {
  j.object().str("name", preset_name(r)).num("volume", r[at::kVolume]).num("bpm", preset_tempo(r));
  j.key("chain");
  if (const auto chain = preset_chain(r)) {
    j.array();
    for (auto b : *chain) j.num(b);
    j.end();
  } else {
    j.null();
  }
  j.key("blocks").array();
  for (std::size_t b = 0; b < BLOCKS; ++b) {
    j.object().boolean("on", r[at::block(b)] != 0).num("model", read_pair(r, at::model(b)));
    j.key("params").array();
    for (std::size_t i = 0; i < PARAMS; ++i) j.num(read_pair(r, at::param(b, i)));
    j.end().end();
  }
  j.end();
  j.key("ctrl").array();
  // Only the low three bits are reported: a stored 0x0A comes out as 2.
  for (std::size_t b = 0; b < BLOCKS; ++b) j.num(r[at::kCtrl + b] & 0x07);
  j.end();
  j.key("knobs").array();
  for (std::size_t k = 0; k < KNOBS_ON_PEDAL; ++k) {
    const std::size_t o = at::knob(k);
    j.object().num("module", r[o]).num("effect", read_pair(r, o + 1)).num("param", r[o + 3]).end();
  }
  j.end();
  // Only the second set of targets is the expression pedal the screens edit.
  j.key("exp").array();
  for (std::size_t t = 0; t < TARGETS; ++t) {
    // Set 1 starts at 39 + 7 × 4 = 67, after the four targets of set 0.
    const std::size_t o = at::exp_target(1, t);
    j.object().num("module", r[o]).num("effect", read_pair(r, o + 1)).num("param", r[o + 3]);
    j.num("min", r[o + 4]).num("max", r[o + 5]).num("curve", r[o + 6]).end();
  }
  j.end();
  j.boolean("expVolume", r[at::kExpVolume] == 0);
  j.end();
}

std::string preset_json(const Record& r) {
  Json j;
  write_preset_json(j, r);
  return j.take();
}

}  // namespace proto
