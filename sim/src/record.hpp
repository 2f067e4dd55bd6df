/*
 * Gives the offsets of the fields in a preset record and small helpers that read and write them in
 * place. Model codes and parameter values are pairs of 7-bit bytes, while the tempo takes four
 * full bytes. The helpers do no bounds checks, so the caller must pass a full-size record and
 * valid indices.
 */
#pragma once
// Where things stand in the pedal's 459-byte preset record, as the simulated
// pedal reads and writes them.
#include <cstddef>
#include <cstdint>

#include "proto/src/bytes.hpp"

namespace sim::record {

inline constexpr std::size_t kSize = 459;
inline constexpr std::size_t kBank = 0, kPatch = 1, kVolume = 3;
inline constexpr std::size_t kName = 4, kNameSize = 20;
inline constexpr std::size_t kCtrl = 26;
// Two sets of four targets take 56 bytes, 39 to 94, and so end right where the blocks begin.
inline constexpr std::size_t kExp = 39, kExpSize = 7, kTargets = 4;
// Nine blocks of 33 bytes fill 95 to 391, up to the tempo.
inline constexpr std::size_t kBlockAt = 95, kBlockSize = 33;
inline constexpr std::size_t kTempo = 392;
inline constexpr std::size_t kKnobs = 396, kKnobSize = 4;
inline constexpr std::size_t kChain = 409;
inline constexpr std::size_t kExpVolume = 429;

inline std::size_t block(std::size_t b) { return kBlockAt + kBlockSize * b; }
// Skips the on/off byte and the two code bytes, so param(2, 5) is 95 + 66 + 3 + 10 = 174. A block
// has room for 15 values.
inline std::size_t param(std::size_t b, std::size_t i) { return block(b) + 3 + 2 * i; }
inline std::size_t target(std::size_t set, std::size_t t) { return kExp + kExpSize * (kTargets * set + t); }

inline std::uint16_t pair_at(const proto::Bytes& r, std::size_t at) {
  return static_cast<std::uint16_t>(r[at] * 128u + r[at + 1]);
}
// High part first: 398 is stored as 3 and 14. Bits above the lowest 14 are dropped, so 16383 is
// the largest value that survives.
inline void put_pair(proto::Bytes& r, std::size_t at, std::uint16_t v) {
  r[at] = static_cast<std::uint8_t>((v >> 7) & 0x7F);
  r[at + 1] = static_cast<std::uint8_t>(v & 0x7F);
}
inline std::uint32_t tempo(const proto::Bytes& r) {
  return (std::uint32_t{r[kTempo]} << 24) | (std::uint32_t{r[kTempo + 1]} << 16) |
         (std::uint32_t{r[kTempo + 2]} << 8) | r[kTempo + 3];
}
inline void put_tempo(proto::Bytes& r, std::uint32_t bpm) {
  for (int k = 0; k < 4; ++k) r[kTempo + k] = static_cast<std::uint8_t>(bpm >> (24 - 8 * k));
}

}  // namespace sim::record
