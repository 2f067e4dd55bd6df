/*
 * Builds the frames that upload, rename and empty a file slot, and reads the reply to an upload
 * packet. An upload cuts name and file into packets, wraps each with its slot and index, and
 * matches the acknowledgement against the same slot and index. The ir flag picks the address in
 * each frame, so it has to stay the same throughout one upload.
 */
#include "proto/src/files.hpp"

#include <algorithm>

#include "proto/src/frame.hpp"
#include "proto/src/names.hpp"
#include "proto/src/nibble.hpp"

namespace proto {
namespace {

constexpr std::uint32_t kIrRename = 0x00020620, kNamRename = 0x00020520;
constexpr std::uint32_t kIrEmpty = 0x00020621, kNamEmpty = 0x00020521;

bool is_white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && is_white(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_white(s.back())) s.remove_suffix(1);
  return s;
}

std::uint32_t names_address(bool ir) { return ir ? kIrNames : kNamNames; }

Bytes name_field(std::string_view name) {
  // A shorter name is followed by zeros; one of 16 bytes or more fills the field and has no
  // terminator.
  Bytes field(kFileNameLength, 0);
  std::copy_n(name.begin(), std::min(name.size(), kFileNameLength), field.begin());
  return field;
}

}  // namespace

std::optional<std::string> file_name_as_sent(std::string_view requested) {
  std::string_view s = trimmed(requested);
  std::string out;
  // Characters, not bytes: a multi-byte character counts once and becomes one "_".
  for (std::size_t i = 0; i < s.size() && out.size() < kFileNameLength;) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte alone gives the length. A stray continuation byte counts as one character, and
    // a sequence cut off at the end just carries i past the size, which ends the loop.
    std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    out.push_back(length == 1 && b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : '_');
    i += length;
  }
  // The cut at 16 characters can fall just after a space, so the result is trimmed again.
  std::string name(trimmed(out));
  if (name.empty()) return std::nullopt;
  return name;
}

std::uint8_t file_check_byte(ByteView file) {
  unsigned sum = 0;
  // A byte 0x3A adds 3 + 10 = 13.
  for (std::uint8_t b : file) sum += (b >> 4) + (b & 0x0F);
  return static_cast<std::uint8_t>(sum);
}

std::vector<Bytes> upload_packets(std::string_view name, ByteView file) {
  Bytes body = name_field(name);
  // The name takes 16 bytes and zeros fill the header to 32, so the file starts at offset 32.
  body.resize(32, 0);
  append(body, file);
  std::vector<Bytes> packets;
  // A 4096-byte file makes a body of 4128: 4128 / 14 is 294, so 295 packets, the last with 12
  // bytes and two zeros. A body that divides evenly gets one more packet, all zeros.
  const std::size_t count = body.size() / kUploadPacket + 1;
  for (std::size_t k = 0; k < count; ++k) {
    Bytes p(kUploadPacket, 0);
    const std::size_t from = k * kUploadPacket;
    if (from < body.size())
      std::copy(body.begin() + from, body.begin() + std::min(from + kUploadPacket, body.size()), p.begin());
    packets.push_back(std::move(p));
  }
  return packets;
}

Bytes upload_frame(bool ir, std::uint8_t slot, std::uint16_t index, ByteView packet) {
  const auto at = seven_bit_pair(index);
  Bytes payload = {slot, at[0], at[1]};
  // The sum covers the packet's nibbles, not the slot or index. Its low eight bits go out as two
  // nibbles, high first: 0x123 sends 2, then 3.
  unsigned sum = 0;
  for (std::uint8_t n : nibble_split(packet)) {
    payload.push_back(n);
    sum += n;
  }
  payload.push_back(static_cast<std::uint8_t>((sum >> 4) & 0x0F));
  payload.push_back(static_cast<std::uint8_t>(sum & 0x0F));
  return build_frame(cmd::kData, names_address(ir), payload);
}

Bytes rename_frame(bool ir, std::uint8_t slot, std::string_view name) {
  Bytes payload = {slot};
  const Bytes field = name_field(name);
  append(payload, field);
  payload.resize(1 + 2 * kFileNameLength, 0);
  return build_frame(cmd::kData, ir ? kIrRename : kNamRename, payload);
}

Bytes empty_frame(bool ir, std::uint8_t slot) {
  const std::uint8_t payload[] = {slot};
  return build_frame(cmd::kData, ir ? kIrEmpty : kNamEmpty, payload);
}

std::optional<std::uint8_t> upload_ack_status(ByteView bytes, bool ir, std::uint8_t slot, std::uint16_t index) {
  // 18 is the 14 bytes of frame overhead plus four of payload, which keeps the payload indexes
  // below in range.
  if (bytes.size() != 18) return std::nullopt;
  auto f = recognise_frame(bytes);
  if (!f || f->command != cmd::kData || f->address != names_address(ir)) return std::nullopt;
  const auto at = seven_bit_pair(index);
  if (f->payload[0] != slot || f->payload[1] != at[0] || f->payload[2] != at[1]) return std::nullopt;
  return f->payload[3];
}

}  // namespace proto
