/*
 * Splits bytes into nibbles and joins them again: 0xA7 becomes 0x0A, 0x07 and back.
 */
#include "proto/src/nibble.hpp"

namespace proto {

Bytes nibble_split(ByteView bytes) {
  Bytes out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    out.push_back(b >> 4);
    out.push_back(b & 0x0F);
  }
  return out;
}

Bytes nibble_join(ByteView nibbles) {
  Bytes out;
  out.reserve(nibbles.size() / 2);
  // Testing i + 1 keeps the read of the second nibble inside the input.
  for (std::size_t i = 0; i + 1 < nibbles.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>((nibbles[i] << 4) | nibbles[i + 1]));
  return out;
}

}  // namespace proto
