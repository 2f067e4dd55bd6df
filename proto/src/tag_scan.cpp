#include "proto/src/tag_scan.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace proto {
namespace {

bool is_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The code point that starts at text[i] in valid UTF-8, and its length.
std::pair<char32_t, std::size_t> code_point_at(std::string_view text, std::size_t i) {
  auto b = static_cast<unsigned char>(text[i]);
  std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return {c, len};
}

// The start of the code point that ends just before text[end] in valid UTF-8.
std::size_t code_point_before(std::string_view text, std::size_t end) {
  std::size_t i = end - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  return i;
}

// The ASCII white space of is_space: tab to carriage return, and blank.
bool is_ascii_space(unsigned char b) { return (b >= 0x09 && b <= 0x0D) || b == 0x20; }

// Most of the file is ASCII: its bytes are judged on their own, and only a
// byte of 0x80 or more takes the way through the code point.
std::size_t first_space(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      if (is_ascii_space(b)) return i;
      ++i;
      continue;
    }
    auto [c, len] = code_point_at(text, i);
    if (is_space(c)) return i;
    i += len;
  }
  return text.size();
}

std::size_t skip_space(std::string_view text, std::size_t i) {
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      if (!is_ascii_space(b)) break;
      ++i;
      continue;
    }
    auto [c, len] = code_point_at(text, i);
    if (!is_space(c)) break;
    i += len;
  }
  return i;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  std::size_t at = text.find(from);
  if (at == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  std::size_t done = 0;
  for (; at != std::string::npos; at = text.find(from, done)) {
    out.append(text, done, at - done);
    out += to;
    done = at + from.size();
  }
  out.append(text, done);
  text = std::move(out);
}

bool is_ascii(std::string_view text) {
  // Eight bytes at a time: none of them has its top bit set.
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (word & 0x8080808080808080ull) return false;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  }
  return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The decimal grammar that read_float accepts, so that strtof never sees
// hexadecimal, "inf", "nan" or trailing text.
bool is_decimal(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < t.size() && is_digit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && is_digit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < t.size() && is_digit(t[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  return i == t.size();
}

}  // namespace

std::string_view trim_space(std::string_view text) {
  std::size_t begin = skip_space(text, 0);
  std::size_t end = text.size();
  while (end > begin) {
    const auto b = static_cast<unsigned char>(text[end - 1]);
    if (b < 0x80) {
      if (!is_ascii_space(b)) break;
      --end;
      continue;
    }
    std::size_t start = code_point_before(text, end);
    if (!is_space(code_point_at(text, start).first)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::string decode_entities(std::string_view text) {
  std::string out(text);
  if (out.find('&') == std::string::npos) return out;
  replace_all(out, "&lt;", "<");
  replace_all(out, "&gt;", ">");
  replace_all(out, "&quot;", "\"");
  replace_all(out, "&apos;", "'");
  replace_all(out, "&amp;", "&");
  return out;
}

std::optional<std::uint16_t> read_u16(std::string_view text) {
  std::string_view t = trim_space(text);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : t) {
    if (!is_digit(c)) return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
    if (value > 65535) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

// The float of a decimal that is_decimal accepted, when one multiplication
// or division gives it correctly rounded: digits whose value fits in 24 bits
// and a power of ten from 10^-10 to 10^10, both exact in a float, so that
// the one rounding is the only one (as strtof rounds).
std::optional<float> exact_float(std::string_view t) {
  std::size_t i = 0;
  bool negative = false;
  if (t[i] == '+' || t[i] == '-') negative = t[i++] == '-';
  std::uint32_t digits = 0;  // at most 2^24: every such integer is exact in a float
  int scale = 0;
  bool point = false;
  for (; i < t.size() && (is_digit(t[i]) || t[i] == '.'); ++i) {
    if (t[i] == '.') {
      point = true;
      continue;
    }
    if (digits == 0 && t[i] == '0') {
      if (point) --scale;
      continue;
    }
    digits = digits * 10 + static_cast<std::uint32_t>(t[i] - '0');
    if (digits > (1u << 24)) return std::nullopt;
    if (point) --scale;
  }
  if (i < t.size()) {  // the exponent
    ++i;
    bool down = false;
    if (t[i] == '+' || t[i] == '-') down = t[i++] == '-';
    int e = 0;
    for (; i < t.size(); ++i) {
      if (e > 100) return std::nullopt;
      e = e * 10 + (t[i] - '0');
    }
    scale += down ? -e : e;
  }
  if (digits == 0) return negative ? -0.0f : 0.0f;
  if (scale < -10 || scale > 10) return std::nullopt;
  static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  float v = static_cast<float>(digits);
  v = scale >= 0 ? v * kPowers[scale] : v / kPowers[-scale];
  return negative ? -v : v;
}

std::optional<float> read_float(std::string_view text) {
  std::string_view t = trim_space(text);
  if (!is_decimal(t)) return std::nullopt;
  if (auto v = exact_float(t)) return v;
  // strtof rounds correctly and gives an infinity on overflow; errno is of
  // no interest here.
  return std::strtof(std::string(t).c_str(), nullptr);
}

std::optional<std::string_view> Tag::attribute(std::string_view key) const {
  for (const auto& [k, v] : attributes) {
    if (k == key) return v;
  }
  return std::nullopt;
}

const Tag* TagScanner::next() {
  while (true) {
    std::size_t open = bytes_.find('<', pos_);
    if (open == std::string_view::npos) {
      pos_ = bytes_.size();
      return nullptr;
    }
    if (bytes_.substr(open + 1, 3) == "!--") {
      std::size_t end = bytes_.find("-->", open + 4);
      if (end == std::string_view::npos) {
        pos_ = bytes_.size();
        return nullptr;
      }
      pos_ = end + 3;
      continue;
    }
    // The tag ends at the first ">" outside double quotes. Quoted values
    // are hopped over; the ">" is looked for again only when one of them
    // covered the one found.
    std::size_t from = open + 1, close = bytes_.find('>', from);
    while (close != std::string_view::npos) {
      const void* quote = std::memchr(bytes_.data() + from, '"', close - from);
      if (quote == nullptr) break;
      const auto opened = static_cast<std::size_t>(static_cast<const char*>(quote) - bytes_.data());
      const std::size_t end_quote = bytes_.find('"', opened + 1);
      if (end_quote == std::string_view::npos) {
        close = std::string_view::npos;
        break;
      }
      from = end_quote + 1;
      if (end_quote > close) close = bytes_.find('>', from);
    }
    if (close == std::string_view::npos) {
      pos_ = bytes_.size();
      return nullptr;
    }
    pos_ = close + 1;

    std::string_view raw = bytes_.substr(open + 1, close - open - 1);
    if (!raw.empty() && (raw.front() == '!' || raw.front() == '?')) continue;
    std::string_view t = raw;
    if (!is_ascii(raw)) {
      text_ = valid_utf8(raw);
      t = text_;
    }

    Tag& tag = tag_;  // its attribute list keeps its room from tag to tag
    tag.attributes.clear();
    tag.closing = !t.empty() && t.front() == '/';
    tag.self_closing = !t.empty() && t.back() == '/';
    while (!t.empty() && t.front() == '/') t.remove_prefix(1);
    while (!t.empty() && t.back() == '/') t.remove_suffix(1);

    std::size_t name_end = first_space(t);
    tag.name = t.substr(0, name_end);
    std::string_view rest = t.substr(name_end);
    std::size_t at = 0;
    while (true) {
      std::size_t eq = rest.find('=', at);
      if (eq == std::string_view::npos) break;
      std::string_view key = trim_space(rest.substr(at, eq - at));
      std::size_t quote = skip_space(rest, eq + 1);
      if (quote >= rest.size() || rest[quote] != '"') break;
      std::size_t end = rest.find('"', quote + 1);
      if (end == std::string_view::npos) break;
      tag.attributes.emplace_back(key, rest.substr(quote + 1, end - quote - 1));
      at = end + 1;
    }
    return &tag;
  }
}

}  // namespace proto
