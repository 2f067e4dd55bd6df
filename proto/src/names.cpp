/*
 * Decodes a user file's name record and supplies the nibble checksum that the global settings also
 * use.
 */
#include "proto/src/names.hpp"

#include <algorithm>

#include "proto/src/utf8.hpp"

namespace proto {
namespace {

std::uint8_t join(std::uint8_t high, std::uint8_t low) { return static_cast<std::uint8_t>((high << 4) | low); }

bool is_white(std::uint8_t c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

}  // namespace

bool nibble_checksum_ok(ByteView p) {
  if (p.size() < 2) return false;
  unsigned sum = 0;
  for (std::size_t i = 0; i + 2 < p.size(); ++i) sum += p[i];
  // Only the low byte of the sum counts. The bytes 15, 15, 1, 14 pass, since 15 + 15 = 30 and 1 *
  // 16 + 14 = 30.
  return (sum & 0xFF) == ((p[p.size() - 2] * 16u + p[p.size() - 1]) & 0xFF);
}

std::optional<UserFileName> parse_user_file_name(ByteView p) {
  if (p.size() < 69 || std::any_of(p.begin(), p.end(), [](std::uint8_t b) { return b >= 0x80; })) return std::nullopt;
  if (!nibble_checksum_ok(p)) return std::nullopt;
  Bytes raw;
  for (std::size_t i = 1; i < 65; i += 2) {
    const std::uint8_t b = join(p[i], p[i + 1]);
    if (b == 0x00 || b == 0xFF) break;
    raw.push_back(b);
  }
  auto first = std::find_if_not(raw.begin(), raw.end(), is_white);
  auto last = std::find_if_not(raw.rbegin(), raw.rend(), is_white).base();
  UserFileName n;
  n.slot = p[0];
  // For an empty or all-white name first is the end and last the beginning, so nothing is
  // dereferenced and the name stays empty.
  if (first < last) n.name = valid_utf8(std::string_view(reinterpret_cast<const char*>(&*first), static_cast<std::size_t>(last - first)));
  n.check = join(p[65], p[66]);
  return n;
}

}  // namespace proto
