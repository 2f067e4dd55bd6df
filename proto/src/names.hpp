#pragma once
// The names of the pedal's user files: ten impulse-response slots and ten
// capture slots. Each name comes in a record of its own: the slot, 32 name
// bytes and the file's check byte as nibble pairs, and a checksum.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "proto/src/bytes.hpp"

namespace proto {

inline constexpr std::uint32_t kIrNames = 0x00020700;
inline constexpr std::uint32_t kNamNames = 0x00020500;
inline constexpr std::size_t kUserSlots = 10;

namespace text {
inline constexpr std::string_view kNameDamaged = "an IR or clone name arrived damaged";
}

struct UserFileName {
  std::uint8_t slot = 0;
  std::string name;  // empty: an empty slot
  std::uint8_t check = 0;
};

// Nothing when the record is damaged (too short, a byte of 0x80 or more, or
// a checksum that does not match).
std::optional<UserFileName> parse_user_file_name(ByteView payload);

// Sum of the bytes but the last two, against the last two as a nibble pair.
bool nibble_checksum_ok(ByteView payload);

}  // namespace proto
