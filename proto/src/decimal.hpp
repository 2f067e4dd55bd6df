#pragma once
// Decimal text of numbers. Whole numbers are written by one plain loop,
// in place of the standard library's table-driven ones (2 KB of core.wasm).
//
// Decimal text and 32-bit floats, both ways and exactly: reading rounds to
// the nearest float as strtof does, writing gives the shortest digits that
// read back as the same float, as std::to_chars does. The standard
// library's versions weigh a tenth of core.wasm (strtof computes in 128-bit
// long double, which wasm only has in software); these compare a decimal
// with the points halfway between floats in whole-number arithmetic of a
// few hundred bits, which is all a 32-bit float needs.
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
char* write_int(char* at, std::uint64_t n);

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

// float_text(v) written at `at` (room for kFloatTextMax bytes); gives the end.
char* write_float(char* at, float v);

}  // namespace proto
