#pragma once
// Time as the core keeps it: a duration since the host clock's origin, in
// whole seconds plus nanoseconds. The host speaks whole milliseconds; a
// deadline goes back to milliseconds rounded up, so nobody is woken early.
#include <chrono>
#include <compare>
#include <cstdint>
#include <limits>

namespace session {

using Duration = std::chrono::nanoseconds;
using std::chrono::milliseconds;
using std::chrono::seconds;

struct Instant {
  std::uint64_t sec = 0;
  std::uint32_t nsec = 0;  // below 1e9

  static Instant from_ms(std::uint64_t ms) {
    return {ms / 1000, static_cast<std::uint32_t>(ms % 1000) * 1'000'000u};
  }

  // Milliseconds, any remainder rounded up; saturates instead of wrapping.
  std::uint64_t ceil_ms() const {
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t part = (nsec + 999'999u) / 1'000'000u;
    if (sec > (kMax - part) / 1000) return kMax;
    return sec * 1000 + part;
  }

  // Later by d (d is never negative here); saturates at the end of time.
  Instant operator+(Duration d) const {
    const auto ns = static_cast<std::uint64_t>(d.count());
    std::uint64_t total_ns = nsec + ns % 1'000'000'000u;
    std::uint64_t s = sec + ns / 1'000'000'000u + total_ns / 1'000'000'000u;
    if (s < sec) return {std::numeric_limits<std::uint64_t>::max(), 999'999'999u};
    return {s, static_cast<std::uint32_t>(total_ns % 1'000'000'000u)};
  }

  friend auto operator<=>(const Instant&, const Instant&) = default;
};

}  // namespace session
