#pragma once
// Bytes as hexadecimal text: two digits a byte, high digit first. Written in
// lower case; read in either case.
#include <optional>
#include <string>
#include <string_view>

#include "proto/src/bytes.hpp"

namespace proto {

// The value of one hexadecimal digit, or -1.
int hex_digit(char c);
void append_hex(std::string& out, ByteView bytes);
// Nothing when the count of digits is odd or a character is not a digit.
std::optional<Bytes> parse_hex(std::string_view text);

}  // namespace proto
