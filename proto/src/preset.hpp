#pragma once
// The pedal's preset record: 459 bytes, moved whole between the pedal, the
// core and preset text. The core never builds a preset from nothing; it reads
// records, reports them, compares them and writes back their place and chain.
// Bytes this file does not name are carried unchanged and never set.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "proto/src/bytes.hpp"

namespace proto {

class Json;

inline constexpr std::size_t BLOCKS = 9;          // FX1, FX2, AMP, NR, CAB, EQ, FX3, DLY, RVB
inline constexpr std::size_t PARAMS = 15;         // parameters per block
inline constexpr std::size_t KNOBS_ON_PEDAL = 3;  // quick-access knobs
inline constexpr std::size_t PEDALS = 2;          // sets of expression targets
inline constexpr std::size_t TARGETS = 4;         // expression targets per set
inline constexpr std::size_t kRecordSize = 459;

using Record = std::array<std::uint8_t, kRecordSize>;
// Chain: for position 0..8 the block at that position (or, as "order", the
// blocks from the first position to the last).
using Chain = std::array<std::uint8_t, BLOCKS>;

// Where the fields live.
namespace at {
inline constexpr std::size_t kBank = 0;
inline constexpr std::size_t kPatch = 1;
inline constexpr std::size_t kZero = 2;
inline constexpr std::size_t kVolume = 3;
inline constexpr std::size_t kName = 4;
inline constexpr std::size_t kNameLength = 20;
inline constexpr std::size_t kCtrl = 26;  // one byte per block
inline constexpr std::size_t kExp = 39;   // 2 sets x 4 targets x 7 bytes
inline constexpr std::size_t kExpTargetSize = 7;
inline constexpr std::size_t kBlocks = 95;  // 9 blocks x 33 bytes
inline constexpr std::size_t kBlockSize = 33;
inline constexpr std::size_t kTempo = 392;  // 32-bit, most significant byte first
inline constexpr std::size_t kKnobs = 396;  // 3 knobs x 4 bytes
inline constexpr std::size_t kKnobSize = 4;
inline constexpr std::size_t kChain = 409;      // per block, 16-bit position, high byte first
inline constexpr std::size_t kExpVolume = 429;  // 0: the expression pedal moves the volume

// Block b: on (1 byte), model code (pair), 15 parameter values (pair each).
inline constexpr std::size_t block(std::size_t b) { return kBlocks + kBlockSize * b; }
inline constexpr std::size_t model(std::size_t b) { return block(b) + 1; }
inline constexpr std::size_t param(std::size_t b, std::size_t i) { return block(b) + 3 + 2 * i; }
// Target t of set p: module, effect (pair), parameter index, minimum, maximum, curve.
inline constexpr std::size_t exp_target(std::size_t p, std::size_t t) {
  return kExp + kExpTargetSize * (TARGETS * p + t);
}
// Knob k: module, effect (pair), parameter index.
inline constexpr std::size_t knob(std::size_t k) { return kKnobs + kKnobSize * k; }
}  // namespace at

// A record is exactly 459 bytes; anything else is not a preset.
std::optional<Record> to_record(ByteView bytes);

std::uint16_t read_pair(const Record& r, std::size_t offset);
void write_pair(Record& r, std::size_t offset, std::uint16_t value);
std::uint32_t preset_tempo(const Record& r);
void set_tempo(Record& r, std::uint32_t bpm);

// Bytes 4..23 up to the first zero, each byte outside 0x20..0x7E shown as "?".
std::string preset_name(const Record& r);

// The place as the pedal shows it: P01-1 for user patch 0, F33-3 for factory patch 98.
std::string patch_label(unsigned bank, unsigned patch);

// The blocks in chain order, or nothing when a position is above 8 or two
// blocks share one.
std::optional<Chain> preset_chain(const Record& r);
// For each block, its position in order: order[k] gets position k for k = 1..8
// (numbers above 8 are skipped); every other block gets position 0.
Chain chain_positions(const Chain& order);
void set_chain(Record& r, const Chain& order);

// Makes the record belong to user slot patch, as before it is written there.
void set_place(Record& r, std::uint8_t patch);

// Whether a copy plays like the original: name, volume, tempo (unless
// ignored), chain and the blocks. CTRL, knobs and expression are left out.
bool sounds_the_same(const Record& a, const Record& b, bool ignore_tempo);

// The preset as the "current" event reports it.
void write_preset_json(Json& j, const Record& r);
std::string preset_json(const Record& r);

}  // namespace proto
