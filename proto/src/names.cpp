#include "proto/src/names.hpp"

#include <algorithm>

namespace proto {
namespace {

std::uint8_t join(std::uint8_t high, std::uint8_t low) { return static_cast<std::uint8_t>((high << 4) | low); }

bool is_white(std::uint8_t c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// The length of the valid UTF-8 sequence at s[i], or 0.
std::size_t sequence(ByteView s, std::size_t i) {
  const std::uint8_t b = s[i];
  if (b < 0x80) return 1;
  std::size_t extra;
  std::uint8_t lo = 0x80, hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    extra = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    extra = 2;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    extra = 3;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k <= extra; ++k) {
    if (i + k >= s.size()) return 0;
    const std::uint8_t c = s[i + k];
    if (k == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF)) return 0;
  }
  return extra + 1;
}

}  // namespace

std::string utf8_or_replacement(ByteView s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    if (std::size_t n = sequence(s, i)) {
      out.append(reinterpret_cast<const char*>(s.data() + i), n);
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

bool nibble_checksum_ok(ByteView p) {
  if (p.size() < 2) return false;
  unsigned sum = 0;
  for (std::size_t i = 0; i + 2 < p.size(); ++i) sum += p[i];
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
  if (first < last) n.name = utf8_or_replacement(ByteView(&*first, static_cast<std::size_t>(last - first)));
  n.check = join(p[65], p[66]);
  return n;
}

}  // namespace proto
