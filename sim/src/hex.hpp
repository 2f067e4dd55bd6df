#pragma once
// MIDI messages as text, the way the page's simulator link carries them:
// one message per line, two hexadecimal digits per byte, nothing between.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "proto/src/bytes.hpp"

namespace sim {

struct HexError {
  std::string text;  // a short explanation for the page
};

// Each non-empty line (blanks and a carriage return around it allowed) is
// one message; digits in either case.
std::variant<std::vector<proto::Bytes>, HexError> parse_hex_lines(std::string_view text);
// Lower-case digits, each message followed by a line feed.
std::string hex_lines(const std::vector<proto::Bytes>& messages);

}  // namespace sim
