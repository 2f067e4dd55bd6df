#include "proto/src/decimal.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace proto {
namespace {

// The bits of a positive float, read as a whole number, count the floats
// from zero upwards, and the bits of infinity are one step above the
// largest float: stepping to the nearest float is adding or taking one.
constexpr std::uint32_t kInfinity = 0x7F800000;

// Significant digits kept of a decimal. A point halfway between two floats
// is an odd number below 2^25 times a power of two from 2^-150 up, so it
// has at most 113 significant digits. A decimal cut after 120 digits, with
// a 1 put after them when what was cut was not all zeros, therefore lies on
// the same side of every halfway point as the whole decimal.
constexpr int kDigits = 120;

// A decimal with its significant digits apart: digits × 10^exponent, the
// first digit and the last not 0 (no digits: zero).
struct Decimal {
  char digits[kDigits + 1];
  int count = 0;
  std::int64_t exponent = 0;
};

// The value of the first 19 digits (at most 10^19 - 1, within 64 bits), and
// how many digits that is.
std::uint64_t leading_digits(const Decimal& d, int& taken) {
  std::uint64_t lead = 0;
  for (taken = 0; taken < d.count && taken < 19; ++taken) lead = lead * 10 + static_cast<std::uint64_t>(d.digits[taken] - '0');
  return lead;
}

// A whole number of up to 768 bits, least significant 32 first, with no
// zero limbs on top. The comparisons below need less than 600.
class Big {
 public:
  explicit Big(std::uint32_t v) : size_(v != 0) { limb_[0] = v; }

  bool zero() const { return size_ == 0; }

  // this × factor + add
  void mul_add(std::uint32_t factor, std::uint32_t add) {
    std::uint64_t carry = add;
    for (int i = 0; i < size_; ++i) {
      carry += std::uint64_t{limb_[i]} * factor;
      limb_[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0 && size_ < kLimbs) limb_[size_++] = static_cast<std::uint32_t>(carry);
  }

  // this × base^n, as few multiplications as 32 bits allow
  void mul_pow(std::uint32_t base, std::int64_t n) {
    while (n > 0) {
      std::uint32_t factor = 1;
      for (; n > 0 && factor <= 0xFFFFFFFFu / base; --n) factor *= base;
      mul_add(factor, 0);
    }
  }

  // this / d, giving back the remainder
  std::uint32_t div_small(std::uint32_t d) {
    std::uint64_t rest = 0;
    for (int i = size_; i-- > 0;) {
      rest = rest << 32 | limb_[i];
      limb_[i] = static_cast<std::uint32_t>(rest / d);
      rest %= d;
    }
    while (size_ > 0 && limb_[size_ - 1] == 0) --size_;
    return static_cast<std::uint32_t>(rest);
  }

  friend int compare(const Big& a, const Big& b) {
    if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
    for (int i = a.size_; i-- > 0;) {
      if (a.limb_[i] != b.limb_[i]) return a.limb_[i] < b.limb_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  static constexpr int kLimbs = 24;
  std::uint32_t limb_[kLimbs];
  int size_;
};

// The powers of ten that are exact in a float.
constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// A positive float's bits as m × 2^k.
void split(std::uint32_t bits, std::uint32_t& m, int& k) {
  m = bits & 0x7FFFFF;
  k = -149;
  if (bits >> 23) {
    m |= 0x800000;
    k = static_cast<int>(bits >> 23) - 150;
  }
}

// The decimal against the point halfway between the float of these bits
// and the next one up: (2m + 1) × 2^(k - 1). Both are made whole numbers
// by moving the powers of ten and of two to the side where they multiply.
int compare_halfway(const Decimal& d, std::uint32_t bits) {
  std::uint32_t m;
  int k;
  split(bits, m, k);
  Big decimal(0), halfway(2 * m + 1);
  for (int i = 0; i < d.count;) {
    std::uint32_t chunk = 0, factor = 1;
    for (; i < d.count && factor < 1000000000; ++i, factor *= 10) chunk = chunk * 10 + static_cast<std::uint32_t>(d.digits[i] - '0');
    decimal.mul_add(factor, chunk);
  }
  if (d.exponent >= 0) {
    decimal.mul_pow(10, d.exponent);
  } else {
    halfway.mul_pow(10, -d.exponent);
  }
  if (k >= 1) {
    halfway.mul_pow(2, k - 1);
  } else {
    decimal.mul_pow(2, 1 - k);
  }
  return compare(decimal, halfway);
}

std::uint32_t bits_of(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// The bits of the float nearest to a decimal (a positive one, or zero).
std::uint32_t nearest_bits(const Decimal& d) {
  if (d.count == 0) return 0;
  // The decimal lies in [10^(top - 1), 10^top): beyond the largest float
  // and its half step from top = 40 up, below half the smallest at -46.
  const std::int64_t top = d.exponent + d.count;
  if (top > 39) return kInfinity;
  if (top < -45) return 0;
  int taken;
  const std::uint64_t lead = leading_digits(d, taken);
  const int e = static_cast<int>(d.exponent) + (d.count - taken);
  // Digits exact in a float and an exact power of ten: the one
  // multiplication or division is the only rounding.
  if (taken == d.count && lead <= (1u << 24) && e >= -10 && e <= 10) {
    const float v = static_cast<float>(lead);
    return bits_of(e >= 0 ? v * kPowers[e] : v / kPowers[-e]);
  }
  // Otherwise a double within a millionth of a float's step of the
  // decimal gives the float nearest to it or one next to that, and the
  // exact comparisons with the halfway points decide.
  double p = 1;
  for (int n = e < 0 ? -e : e; n > 0; --n) p *= 10;
  const double near = e >= 0 ? static_cast<double>(lead) * p : static_cast<double>(lead) / p;
  std::uint32_t bits = near > 3.4028234663852886e38 ? kInfinity : bits_of(static_cast<float>(near));
  while (true) {
    if (bits < kInfinity) {
      const int c = compare_halfway(d, bits);
      if (c > 0 || (c == 0 && (bits & 1))) {
        ++bits;
        continue;
      }
    }
    if (bits > 0) {
      const int c = compare_halfway(d, bits - 1);
      if (c < 0 || (c == 0 && (bits & 1))) {
        --bits;
        continue;
      }
    }
    return bits;
  }
}

// The text's digits and exponent, or nothing when it is not an optional
// sign, digits with an optional point (one digit at least) and an optional
// exponent; the sign is left to the caller.
bool read_decimal(std::string_view t, Decimal& d) {
  std::size_t i = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
  bool point = false, cut = false, any = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    any = true;
    if (point) --d.exponent;
    if (c == '0' && d.count == 0) continue;
    if (d.count < kDigits) {
      d.digits[d.count++] = c;
    } else {
      ++d.exponent;
      cut = cut || c != '0';
    }
  }
  if (!any) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    const bool down = i < t.size() && t[i] == '-';
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i == t.size()) return false;
    std::int64_t e = 0;  // held below 10^13: far beyond any float, far within 64 bits
    for (; i < t.size(); ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      if (e < 1000000000000) e = e * 10 + (t[i] - '0');
    }
    d.exponent += down ? -e : e;
  }
  if (i != t.size()) return false;
  if (cut) {
    d.digits[d.count++] = '1';
    --d.exponent;
  }
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count, ++d.exponent;
  return true;
}

// n × 10^e as a decimal.
Decimal decimal_of(std::uint64_t n, int e) {
  Decimal d;
  char text[20];
  int at = sizeof text;
  for (; n > 0; n /= 10) text[--at] = static_cast<char>('0' + n % 10);
  d.count = static_cast<int>(sizeof text) - at;
  std::memcpy(d.digits, text + at, static_cast<std::size_t>(d.count));
  d.exponent = e;
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count, ++d.exponent;
  return d;
}

// The shortest decimal that reads back as the positive float of these
// bits. Its exact digits come first (m × 2^k is m × 5^-k × 10^k); for each
// length from one digit up, the rounding of them to that length is the
// nearest decimal of that length, and when it does not read back, the one
// on the other side of the float may still (the step below a power of two
// is half the step above).
Decimal shortest(std::uint32_t bits) {
  std::uint32_t m;
  int k;
  split(bits, m, k);
  Big whole(m);
  if (k >= 0) {
    whole.mul_pow(2, k);
  } else {
    whole.mul_pow(5, -k);
  }
  char exact[126];  // at most 112 digits, in pieces of 9
  int at = sizeof exact;
  while (!whole.zero()) {
    std::uint32_t piece = whole.div_small(1000000000);
    for (int j = 0; j < 9; ++j, piece /= 10) exact[--at] = static_cast<char>('0' + piece % 10);
  }
  while (exact[at] == '0') ++at;
  const char* digits = exact + at;
  const int count = static_cast<int>(sizeof exact) - at;
  const int exponent = k < 0 ? k : 0;  // the value is digits × 10^exponent

  for (int length = 1;; ++length) {
    std::uint64_t cut = 0;
    for (int i = 0; i < length && i < count; ++i) cut = cut * 10 + static_cast<std::uint64_t>(digits[i] - '0');
    const int e = exponent + count - length;
    if (length >= count) return decimal_of(cut, e);
    bool rest = false;  // digits after the first one dropped that are not 0
    for (int i = length + 1; i < count && !rest; ++i) rest = digits[i] != '0';
    const char next = digits[length];
    const bool up = next > '5' || (next == '5' && (rest || (cut & 1)));
    Decimal nearest = decimal_of(cut + up, e);
    if (nearest_bits(nearest) == bits) return nearest;
    Decimal other = decimal_of(up ? cut : cut + 1, e);
    if (nearest_bits(other) == bits) return other;
  }
}

// The decimal digits of n, with a "-" before them when asked, at the end
// of a buffer of 21 bytes; gives where they start.
char* digits_of(std::uint64_t n, bool minus, char* end) {
  char* at = end;
  do {
    *--at = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  if (minus) *--at = '-';
  return at;
}

}  // namespace

std::string int_text(std::int64_t n) {
  char text[21];
  const auto magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  const char* at = digits_of(magnitude, n < 0, text + sizeof text);
  return std::string(at, static_cast<std::size_t>(text + sizeof text - at));
}

void append_int(std::string& out, std::uint64_t n) {
  char text[21];
  const char* at = digits_of(n, false, text + sizeof text);
  out.append(at, static_cast<std::size_t>(text + sizeof text - at));
}


std::optional<float> decimal_float(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const bool negative = text[0] == '-';
  // The common numbers of a model list, "12", "-6" or "0.25", take a
  // shorter way: at most seven digits and a point are exact in a float, and
  // so is the power of ten, so the one division is the only rounding.
  std::size_t i = negative || text[0] == '+' ? 1 : 0;
  std::uint32_t whole = 0;
  int count = 0, places = -1;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      whole = whole * 10 + static_cast<std::uint32_t>(c - '0');
      ++count;
      if (places >= 0) ++places;
    } else if (c == '.' && places < 0) {
      places = 0;
    } else {
      break;
    }
  }
  if (i == text.size() && count > 0 && count <= 7) {
    const float v = places > 0 ? static_cast<float>(whole) / kPowers[places] : static_cast<float>(whole);
    return negative ? -v : v;
  }
  Decimal d;
  if (!read_decimal(text, d)) return std::nullopt;
  const std::uint32_t bits = nearest_bits(d) | (negative ? 0x80000000u : 0);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

char* write_fraction(char* at, float v) {
  const std::uint32_t bits = bits_of(v);
  const Decimal d = shortest(bits & 0x7FFFFFFF);
  if (bits >> 31) *at++ = '-';
  const auto n = static_cast<std::size_t>(d.count);
  const std::int64_t point = d.count + d.exponent;  // digits before the decimal point
  if (point <= 0) {
    const auto zeros = static_cast<std::size_t>(-point);
    std::memcpy(at, "0.", 2);
    std::memset(at + 2, '0', zeros);
    std::memcpy(at + 2 + zeros, d.digits, n);
    return at + 2 + zeros + n;
  }
  const auto whole = static_cast<std::size_t>(point);
  if (whole >= n) {
    std::memcpy(at, d.digits, n);
    std::memset(at + n, '0', whole - n);
    return at + whole;
  }
  std::memcpy(at, d.digits, whole);
  at[whole] = '.';
  std::memcpy(at + whole + 1, d.digits + whole, n - whole);
  return at + n + 1;
}

std::string float_text(float v) {
  char text[kFloatTextMax];
  return std::string(text, write_float(text, v));
}

}  // namespace proto
