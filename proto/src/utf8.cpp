#include "proto/src/utf8.hpp"

namespace proto {
namespace {

struct Sequence {
  std::size_t length;  // bytes taken; for an invalid one, its longest invalid start
  bool valid;
};

// The sequence that starts at bytes[i] (a byte of 0x80 or more).
Sequence sequence_at(std::string_view bytes, std::size_t i) {
  const auto b = static_cast<unsigned char>(bytes[i]);
  std::size_t need = 0;
  unsigned char lower = 0x80, upper = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2;
    if (b == 0xE0) lower = 0xA0;
    if (b == 0xED) upper = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 3;
    if (b == 0xF0) lower = 0x90;
    if (b == 0xF4) upper = 0x8F;  // nothing above U+10FFFF
  } else {
    return {1, false};
  }
  std::size_t j = i + 1, seen = 0;
  while (seen < need && j < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[j]);
    if (c < lower || c > upper) break;
    lower = 0x80;
    upper = 0xBF;
    ++j;
    ++seen;
  }
  // An invalid sequence ends before the byte that broke it, which is read again.
  return {j - i, seen == need};
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const Sequence s = sequence_at(bytes, i);
    if (!s.valid) return false;
    i += s.length;
  }
  return true;
}

std::string valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      std::size_t run = i + 1;
      while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80) ++run;
      out.append(bytes.substr(i, run - i));
      i = run;
      continue;
    }
    const Sequence s = sequence_at(bytes, i);
    if (s.valid) out.append(bytes.substr(i, s.length));
    else out += "\xEF\xBF\xBD";
    i += s.length;
  }
  return out;
}

}  // namespace proto
