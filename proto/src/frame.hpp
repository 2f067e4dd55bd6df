#pragma once
// The pedal's SysEx frame: F0, the seven-byte maker/model head, a command
// byte, a four-byte address (most significant first), a payload, F7.
// Everything here is pure: bytes in, values out.
#include <array>
#include <cstdint>
#include <optional>

#include "proto/src/bytes.hpp"

namespace proto {

inline constexpr std::array<std::uint8_t, 8> kHead = {0xF0, 0x21, 0x25, 0x7F, 0x4D, 0x50, 0x2D, 0x32};
inline constexpr std::size_t kFrameOverhead = 14;  // head, command, address, F7

namespace cmd {
inline constexpr std::uint8_t kRead = 0x11;
inline constexpr std::uint8_t kData = 0x12;
inline constexpr std::uint8_t kKjuRequest = 0x51;
inline constexpr std::uint8_t kKjuAnswer = 0x52;
}  // namespace cmd

// The address bytes of a KJU STUDIO frame: the letters KJU, then the sub-command.
inline constexpr std::uint32_t kju_address(std::uint8_t sub) { return 0x4B4A5500u | sub; }

struct Frame {
  std::uint8_t command = 0;
  std::uint32_t address = 0;
  ByteView payload;  // a view into the recognised bytes
};

struct KjuAnswer {
  std::uint8_t sub = 0;
  ByteView payload;  // status byte first, then the answer's data
};

Bytes build_frame(std::uint8_t command, std::uint32_t address, ByteView payload = {});

// A frame is recognised when it is at least 14 bytes, starts with the head
// and ends with F7; anything else is not an answer to anything.
std::optional<Frame> recognise_frame(ByteView bytes);
std::optional<KjuAnswer> recognise_kju_answer(ByteView bytes);

// Numbers of up to 14 bits travel as two seven-bit bytes, high part first.
inline std::array<std::uint8_t, 2> seven_bit_pair(std::uint16_t value) {
  return {static_cast<std::uint8_t>((value >> 7) & 0x7F), static_cast<std::uint8_t>(value & 0x7F)};
}
inline std::uint16_t read_seven_bit_pair(std::uint8_t high, std::uint8_t low) {
  return static_cast<std::uint16_t>(high * 128u + low);
}

}  // namespace proto
