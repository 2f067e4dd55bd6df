#pragma once
// Finding one of one or two bytes in a range many bytes at a time: sixteen
// with SSE2 where the target has it, else eight in a machine word (the wasm
// build takes this way). Nothing is read outside [p, end): the last few bytes
// are looked at one by one, or, in a short text, read in overlapping words.
// With SSE2 also the marks of the bytes a tag scanner looks for, 64 bytes
// at a time.
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace proto {

namespace word {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighs = 0x8080808080808080ull;

// The high bit of every byte of w that is zero. A borrow can only set bits
// above the lowest true zero byte, so the lowest bit found is exact.
inline std::uint64_t zero_bytes(std::uint64_t w) { return (w - kOnes) & ~w & kHighs; }

// The high bit of every byte of w below n (n at most 0x80), exact for the
// lowest in the same way.
inline std::uint64_t below(std::uint64_t w, unsigned char n) { return (w - kOnes * n) & ~w & kHighs; }

inline std::uint64_t load(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// The byte the lowest marked high bit stands for: the first in memory on
// the little-endian targets we build for (x86, ARM, wasm32).
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the word-at-a-time search reads bytes little-endian");
inline unsigned first(std::uint64_t marks) { return static_cast<unsigned>(__builtin_ctzll(marks)) >> 3; }

// The first c in [p, end), or end: a word at a time, whatever the target.
inline const char* find(const char* p, const char* end, char c) {
  const std::uint64_t pattern = kOnes * static_cast<unsigned char>(c);
  for (; end - p >= 8; p += 8) {
    if (const std::uint64_t m = zero_bytes(load(p) ^ pattern)) return p + first(m);
  }
  while (p < end && *p != c) ++p;
  return p;
}

// The first a or b in [p, end), or end.
inline const char* find_either(const char* p, const char* end, char a, char b) {
  const std::uint64_t pa = kOnes * static_cast<unsigned char>(a), pb = kOnes * static_cast<unsigned char>(b);
  for (; end - p >= 8; p += 8) {
    const std::uint64_t w = load(p);
    if (const std::uint64_t m = zero_bytes(w ^ pa) | zero_bytes(w ^ pb)) return p + first(m);
  }
  while (p < end && *p != a && *p != b) ++p;
  return p;
}

// Four bytes read as the low half of a word.
inline std::uint64_t load4(const char* p) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// Whether c is in [p, end), for short texts such as names: up to sixteen
// bytes are read as at most two overlapping words, with no loop to leave.
inline bool contains(const char* p, const char* end, char c) {
  const auto n = static_cast<std::size_t>(end - p);
  const std::uint64_t pattern = kOnes * static_cast<unsigned char>(c);
  if (n >= 8 && n <= 16) return (zero_bytes(load(p) ^ pattern) | zero_bytes(load(end - 8) ^ pattern)) != 0;
  if (n >= 4 && n < 8) return zero_bytes((load4(p) | load4(end - 4) << 32) ^ pattern) != 0;
  if (n < 4) return n > 0 && (p[0] == c || p[n / 2] == c || p[n - 1] == c);
  return find(p, end, c) != end;
}

// Whether a byte of [p, end) has its top bit set.
inline bool any_high(const char* p, const char* end) {
  for (; end - p >= 8; p += 8) {
    if (load(p) & kHighs) return true;
  }
  for (; p < end; ++p) {
    if (static_cast<unsigned char>(*p) >= 0x80) return true;
  }
  return false;
}

}  // namespace word

// The first c in [p, end), or end.
inline const char* find_byte(const char* p, const char* end, char c) {
#if defined(__SSE2__)
  const __m128i needle = _mm_set1_epi8(c);
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (const int m = _mm_movemask_epi8(_mm_cmpeq_epi8(v, needle))) return p + __builtin_ctz(static_cast<unsigned>(m));
  }
#endif
  return word::find(p, end, c);
}

// The first a or b in [p, end), or end.
inline const char* find_either(const char* p, const char* end, char a, char b) {
#if defined(__SSE2__)
  const __m128i na = _mm_set1_epi8(a), nb = _mm_set1_epi8(b);
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, na), _mm_cmpeq_epi8(v, nb)));
    if (m) return p + __builtin_ctz(static_cast<unsigned>(m));
  }
#endif
  return word::find_either(p, end, a, b);
}

#if defined(__SSE2__)
// The bytes of a tag that its quick reading looks for, in 64 bytes from p,
// one bit each (bit k for p[k]): found together, so that walking a tag from
// one to the next is arithmetic on these words, with no load waiting on
// the one before. Only with SSE2: a byte at a time the marks would cost
// more than they save, and core.wasm has no room for them.
struct TagMarks {
  std::uint64_t quote;     // a double quote
  std::uint64_t stop;      // what ends a name or a key: a byte up to 0x20 or of 0x80 or more, "=", '"', ">", "/"
  std::uint64_t high;      // a byte of 0x80 or more
};

// The marks of the 64 bytes from p, all of which must be there.
inline TagMarks tag_marks(const char* p) {
  TagMarks m{0, 0, 0};
  // A signed comparison takes the bytes of 0x80 and more as negative, so
  // one test finds them with those up to 0x20.
  const __m128i quote = _mm_set1_epi8('"'), eq = _mm_set1_epi8('='), gt = _mm_set1_epi8('>'),
                slash = _mm_set1_epi8('/'), above_space = _mm_set1_epi8(0x21);
  for (unsigned k = 0; k < 64; k += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    const __m128i q = _mm_cmpeq_epi8(v, quote);
    const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(v, above_space), q),
                                      _mm_or_si128(_mm_cmpeq_epi8(v, eq), _mm_or_si128(_mm_cmpeq_epi8(v, gt), _mm_cmpeq_epi8(v, slash))));
    const auto bits = [](__m128i x) { return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(x))); };
    m.quote |= bits(q) << k;
    m.stop |= bits(stop) << k;
    m.high |= bits(v) << k;
  }
  return m;
}
#endif

}  // namespace proto
