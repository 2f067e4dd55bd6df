/*
 * Reads JSON in one pass from left to right and refuses the whole text at the first departure from
 * the core's writing rules. One cursor is shared by all the reading steps: value looks at the next
 * character and hands over to the step for that kind, and arrays and objects call value again one
 * level deeper. A failure travels up as an empty optional, with no attempt to go on. Numbers stay
 * as their written text, so callers can check the spelling as well as the value. The UTF-8 check
 * stands on its own and also serves the string step.
 */
#include "fuzz/targets/json_check.hpp"

#include <set>

namespace fuzz {
namespace {

// The core never nests deeper than a handful of levels; the cap keeps a
// broken writer from overflowing the reader's stack instead of failing.
constexpr int kMaxDepth = 32;

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // upper-case digits are not the core's
}

// Keeps a view of the text, not a copy, so the text must outlive the reader. The cursor at_ never
// passes the end of s_.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  std::optional<JsonValue> whole() {
    // A correct value is not enough: anything left behind it, even a blank or a line feed, refuses
    // the text.
    auto v = value(0);
    if (!v || at_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  bool more() const { return at_ < s_.size(); }
  char peek() const { return s_[at_]; }
  // Moves the cursor only on a full match, so a failed try can be followed by another at the same
  // place. Near the end, substr gives a shorter piece, which simply does not match.
  bool take(std::string_view word) {
    if (s_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  std::optional<JsonValue> value(int depth) {
    // The outermost value has depth 0, so depth 32 is still read and depth 33 is refused. The test
    // for more text must come before peek, which does not check.
    if (!more() || depth > kMaxDepth) return std::nullopt;
    JsonValue v;
    switch (peek()) {
      case 'n':
        if (!take("null")) return std::nullopt;
        return v;
      case 't':
      case 'f':
        v.kind = JsonValue::Kind::Bool;
        v.truth = peek() == 't';
        if (!take(v.truth ? "true" : "false")) return std::nullopt;
        return v;
      case '"': {
        auto s = string();
        if (!s) return std::nullopt;
        v.kind = JsonValue::Kind::String;
        v.text = std::move(*s);
        return v;
      }
      case '[':
        return array(depth);
      case '{':
        return object(depth);
      default:
        // Blanks and stray characters end up here too and are refused because number finds no
        // digit.
        return number();
    }
  }

  std::optional<JsonValue> array(int depth) {
    JsonValue v;
    v.kind = JsonValue::Kind::Array;
    ++at_;
    if (take("]")) return v;
    for (;;) {
      auto item = value(depth + 1);
      if (!item) return std::nullopt;
      v.items.push_back(std::move(*item));
      if (take("]")) return v;
      // After a comma the loop asks for another value, so "[1,]" fails on its closing bracket.
      if (!take(",")) return std::nullopt;
    }
  }

  std::optional<JsonValue> object(int depth) {
    JsonValue v;
    v.kind = JsonValue::Kind::Object;
    ++at_;
    if (take("}")) return v;
    std::set<std::string> seen;
    for (;;) {
      if (!more() || peek() != '"') return std::nullopt;
      auto key = string();
      // insert tells whether the key was new, so a key that comes twice refuses the object.
      if (!key || !seen.insert(*key).second || !take(":")) return std::nullopt;
      auto item = value(depth + 1);
      if (!item) return std::nullopt;
      // Key and value are added together, which keeps keys[k] and items[k] a pair; member and the
      // targets' lookups by position depend on that.
      v.keys.push_back(std::move(*key));
      v.items.push_back(std::move(*item));
      if (take("}")) return v;
      if (!take(",")) return std::nullopt;
    }
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)? : JSON's number without the exponent.
  std::optional<JsonValue> number() {
    const std::size_t start = at_;
    auto digit = [&] { return more() && peek() >= '0' && peek() <= '9'; };
    take("-");
    if (!digit()) return std::nullopt;
    // A leading zero ends the whole part. Of "01" only the "0" is taken, and the "1" left behind
    // is then refused by the caller.
    if (peek() == '0') {
      ++at_;
    } else {
      while (digit()) ++at_;
    }
    if (take(".")) {
      if (!digit()) return std::nullopt;
      while (digit()) ++at_;
    }
    JsonValue v;
    v.kind = JsonValue::Kind::Number;
    v.text = std::string(s_.substr(start, at_ - start));
    return v;
  }

  std::optional<std::string> string() {
    ++at_;  // the opening quote
    const std::size_t start = at_;
    std::string out;
    while (more() && peek() != '"') {
      const auto c = static_cast<unsigned char>(peek());
      if (c < 0x20) return std::nullopt;  // control characters are always escaped
      if (c != '\\') {
        out.push_back(static_cast<char>(c));
        ++at_;
        continue;
      }
      ++at_;
      if (take("\"")) {
        out.push_back('"');
      } else if (take("\\")) {
        out.push_back('\\');
      } else if (take("n")) {
        out.push_back('\n');
      } else if (take("u00")) {
        if (s_.size() - at_ < 2) return std::nullopt;
        const int hi = hex_value(s_[at_]), lo = hex_value(s_[at_ + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        const int code = hi * 16 + lo;
        if (code >= 0x20 || code == '\n') return std::nullopt;  // written raw, or as \n
        out.push_back(static_cast<char>(code));
        at_ += 2;
      } else {
        return std::nullopt;
      }
    }
    if (!more()) return std::nullopt;
    // Checks the raw text between the quotes, escapes included. That suffices because the accepted
    // escapes are ASCII and stand for ASCII characters.
    if (!strict_utf8(s_.substr(start, at_ - start))) return std::nullopt;
    ++at_;  // the closing quote
    return out;
  }

  std::string_view s_;
  std::size_t at_ = 0;
};

}  // namespace

// The pointer leads into items and holds only as long as this value lives unchanged. On anything
// but an object, keys is empty and the result is null.
const JsonValue* JsonValue::member(std::string_view key) const {
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (keys[k] == key) return &items[k];
  }
  return nullptr;
}

std::string JsonValue::key_list() const {
  std::string out;
  for (const auto& k : keys) {
    if (!out.empty()) out += ',';
    out += k;
  }
  return out;
}

std::optional<JsonValue> read_core_json(std::string_view text) { return Reader(text).whole(); }

bool strict_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra;
    char32_t cp, least;
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The lead bytes C0 and C1 are left out because they could only begin two-byte forms of
    // characters below 0x80.
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, cp = c & 0x1F, least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, cp = c & 0x0F, least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, cp = c & 0x07, least = 0x10000;
    } else {
      return false;
    }
    // The lead byte itself is still counted in the rest, so the rest must be larger than extra;
    // this keeps the loop below inside the text.
    if (s.size() - i <= static_cast<std::size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // The least value refuses longer forms than needed: E0 80 80 gives 0, below 0x800. The lead
    // byte F4 can still reach beyond U+10FFFF, hence the upper limit.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace fuzz
