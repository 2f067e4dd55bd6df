#pragma once
// Decimal text of numbers. Whole numbers are written place by place or by
// one plain loop, in place of the standard library's table-driven ones (2 KB
// of core.wasm). The ways the catalog writes numbers in the hundreds of
// thousands (write_int, and write_float for a whole number) are here in the
// header, where the writer's own code takes them in.
//
// Decimal text and 32-bit floats, both ways and exactly: reading rounds to
// the nearest float as strtof does, writing gives the shortest digits that
// read back as the same float, as std::to_chars does. The standard
// library's versions weigh a tenth of core.wasm (strtof computes in 128-bit
// long double, which wasm only has in software); these compare a decimal
// with the points halfway between floats in whole-number arithmetic of a
// few hundred bits, which is all a 32-bit float needs.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace proto {

// n in decimal, with "-" before it when negative.
std::string int_text(std::int64_t n);

// Appends n in decimal.
void append_int(std::string& out, std::uint64_t n);

// n in decimal written at `at` (room for 20 bytes); gives the end.
inline char* write_int(char* at, std::uint64_t n) {
  // The catalog writes a few hundred thousand numbers, nearly all below
  // 1000: those are written place by place, with no loop.
  if (n < 10) {
    *at = static_cast<char>('0' + n);
    return at + 1;
  }
  if (n < 100) {
    at[0] = static_cast<char>('0' + n / 10);
    at[1] = static_cast<char>('0' + n % 10);
    return at + 2;
  }
  if (n < 1000) {
    at[0] = static_cast<char>('0' + n / 100);
    at[1] = static_cast<char>('0' + n / 10 % 10);
    at[2] = static_cast<char>('0' + n % 10);
    return at + 3;
  }
  std::size_t length = 1;
  for (std::uint64_t rest = n; rest >= 10; rest /= 10) ++length;
  char* const end = at + length;
  for (char* p = end; p > at; n /= 10) *--p = static_cast<char>('0' + n % 10);
  return end;
}

// The float nearest to a decimal (ties to the even one): an optional sign,
// digits with an optional point, at least one digit, an optional exponent
// ("e" or "E", an optional sign, at least one digit), nothing else; any
// other text gives nothing. Too large reads as an infinity, too small as a
// zero of the same sign.
std::optional<float> decimal_float(std::string_view text);

// The shortest decimal that reads back as v (the nearest to v when there
// are several), written out in plain decimal without an exponent: 1e20 as
// 100000000000000000000, 0.5 as 0.5, -12 as -12. v is finite.
std::string float_text(float v);

// Room for any text float_text gives: a "-", "0.", at most 44 zeros (the
// smallest float is above 10^-45) and at most the nine digits that tell
// any two floats apart.
inline constexpr std::size_t kFloatTextMax = 56;

// The rest of write_float: a float that is not a whole number below 2^24.
char* write_fraction(char* at, float v);

// float_text(v) written at `at` (room for kFloatTextMax bytes); gives the end.
inline char* write_float(char* at, float v) {
  if (v == 0) {  // negative zero too
    *at = '0';
    return at + 1;
  }
  // A whole number below 2^24: floats lie at most 1 apart there, so its
  // shortest digits are the number itself.
  if (v > -16777216.0f && v < 16777216.0f && static_cast<float>(static_cast<std::int32_t>(v)) == v) {
    if (v < 0) *at++ = '-';
    return write_int(at, static_cast<std::uint32_t>(v < 0 ? -v : v));
  }
  return write_fraction(at, v);
}

}  // namespace proto
