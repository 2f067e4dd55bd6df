/*
 * Turns a raw equaliser value into display text. eq_text rounds and clamps the double to 32 bits,
 * then holds it in 64, so the formatters can subtract and multiply without overflow, and the entry
 * number picks the formatter.
 */
#include "proto/src/eq_text.hpp"

#include <cmath>
#include <limits>

#include "proto/src/decimal.hpp"

namespace proto {
namespace {

std::int32_t round_to_int32(double raw) {
  if (std::isnan(raw)) return 0;
  const double r = std::round(raw);  // halves away from zero
  // Clamping happens while the value is still a double, because casting one that does not fit is
  // undefined; infinities end at the limits too.
  if (r <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (r >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}

// Raw steps are 1 Hz up to 1000 Hz and 100 Hz above.
std::string frequency(std::int64_t r) {
  // Raw 1100 gives 1000, shown as "1.0 kHz"; raw 1101 gives 100 * 11 = 1100, shown as "1.1 kHz".
  const std::int64_t f = r - 100 <= 1000 ? r - 100 : 100 * (r - 1090);
  std::string out = int_text(f >= 1000 ? f / 1000 : f);
  if (f >= 1000) {
    out += '.';
    out += static_cast<char>('0' + f / 100 % 10);
    out += " kHz";
  } else {
    out += " Hz";
  }
  return out;
}

std::string gain(std::int64_t r) {
  const std::int64_t db = r - 112;
  std::string out = db >= 0 ? "+" : "";
  out += int_text(db);
  out += " dB";
  return out;
}

// Tenths; a value below the entry's range keeps its sign in front.
std::string q_value(std::int64_t r) {
  const std::int64_t q = r - 99;
  // The sign is split off first because -5 / 10 is 0 and would lose it: raw 94 gives "-0.5".
  const std::int64_t a = q < 0 ? -q : q;
  std::string out = q < 0 ? "-" : "";
  out += int_text(a / 10);
  out += '.';
  out += static_cast<char>('0' + a % 10);
  return out;
}

}  // namespace

std::string eq_text(std::int32_t band, double raw) {
  const std::int64_t r = round_to_int32(raw);
  switch (band) {
    case 0:
    case 2:
    case 5:
      return frequency(r);
    case 3:
      return q_value(r);
    case 7:
      return int_text(r - 100);
    default:
      return gain(r);
  }
}

}  // namespace proto
