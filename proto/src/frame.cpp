#include "proto/src/frame.hpp"

#include <algorithm>

namespace proto {

Bytes build_frame(std::uint8_t command, std::uint32_t address, ByteView payload) {
  Bytes out(kFrameOverhead + payload.size());
  auto at = std::copy(kHead.begin(), kHead.end(), out.begin());
  *at++ = command;
  for (int shift = 24; shift >= 0; shift -= 8) *at++ = static_cast<std::uint8_t>(address >> shift);
  at = std::copy(payload.begin(), payload.end(), at);
  *at = 0xF7;
  return out;
}

std::optional<Frame> recognise_frame(ByteView bytes) {
  if (bytes.size() < kFrameOverhead || bytes.back() != 0xF7) return std::nullopt;
  if (!std::equal(kHead.begin(), kHead.end(), bytes.begin())) return std::nullopt;
  // Between F0 and F7 MIDI carries data bytes only; a status byte there is a
  // damaged message, and whatever was read from it could end up in a frame
  // sent back.
  if (std::any_of(bytes.begin() + 1, bytes.end() - 1, [](std::uint8_t b) { return b >= 0x80; })) return std::nullopt;
  Frame f;
  f.command = bytes[8];
  f.address = (std::uint32_t{bytes[9]} << 24) | (std::uint32_t{bytes[10]} << 16) |
              (std::uint32_t{bytes[11]} << 8) | bytes[12];
  f.payload = bytes.subspan(13, bytes.size() - kFrameOverhead);
  return f;
}

std::optional<KjuAnswer> recognise_kju_answer(ByteView bytes) {
  auto f = recognise_frame(bytes);
  if (!f || f->command != cmd::kKjuAnswer || (f->address & 0xFFFFFF00u) != kju_address(0)) return std::nullopt;
  return KjuAnswer{static_cast<std::uint8_t>(f->address & 0xFF), f->payload};
}

}  // namespace proto
