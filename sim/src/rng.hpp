#pragma once
// A small seeded random source: the same seed always gives the same pedal.
// The standard library's distributions differ between implementations, so
// every draw here is defined on top of splitmix64 alone.
#include <cstdint>

namespace sim {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number from lo to hi, both included.
  std::uint32_t between(std::uint32_t lo, std::uint32_t hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<std::uint32_t>(next() % (std::uint64_t{hi} - lo + 1));
  }
  bool chance(std::uint32_t percent) { return between(0, 99) < percent; }
  std::uint8_t byte() { return static_cast<std::uint8_t>(next()); }
  // A separate stream for one purpose, so that adding draws to one purpose
  // does not change what another purpose gets.
  Rng fork(std::uint64_t salt) const { return Rng(state_ ^ (salt * 0xD1B54A32D192ED03ull)); }

 private:
  std::uint64_t state_;
};

}  // namespace sim
