#include "proto/src/tag_scan.hpp"

#include "proto/src/byte_find.hpp"
#include "proto/src/decimal.hpp"

#include <cstdint>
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

// The five entities, each with the character it stands for.
struct Entity {
  std::string_view name;
  char c;
};
constexpr Entity kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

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

// Each entity begins with "&" and ends at the first ";" after it, so no two
// can overlap, and what one turns into is no part of another: replacing
// each over the whole text in turn comes to the same as one pass from the
// left that replaces whichever stands at each "&". "&amp;" last therefore
// leaves "&amp;lt;" as "&lt;".
std::string_view decode_entities(std::string_view text, std::string& room) {
  const char* p = text.data();
  const char* const end = p + text.size();
  if (!word::contains(p, end, '&')) return text;
  const char* amp = find_byte(p, end, '&');
  room.clear();
  while (amp != end) {
    room.append(p, static_cast<std::size_t>(amp - p));
    const std::string_view rest(amp, static_cast<std::size_t>(end - amp));
    p = amp + 1;
    char c = '&';
    for (const Entity& e : kEntities) {
      if (rest.substr(0, e.name.size()) == e.name) {
        c = e.c;
        p = amp + e.name.size();
        break;
      }
    }
    room.push_back(c);
    amp = find_byte(p, end, '&');
  }
  room.append(p, static_cast<std::size_t>(end - p));
  return room;
}

std::string decode_entities(std::string_view text) {
  std::string room;
  return std::string(decode_entities(text, room));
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

std::optional<float> read_other_float(std::string_view text) {
  // Numbers in a model list come without blanks around them.
  const bool bare = !text.empty() && static_cast<unsigned char>(text.front()) - 0x21u < 0x5Fu &&
                    static_cast<unsigned char>(text.back()) - 0x21u < 0x5Fu;
  return decimal_float(bare ? text : trim_space(text));
}

std::optional<std::string_view> Tag::attribute(std::string_view key) const {
  for (const auto& [k, v] : attributes) {
    if (k == key) return v;
  }
  return std::nullopt;
}

namespace {

#if defined(__SSE2__)
// The quick reading's view of the input: the marks of 64 bytes at a time,
// moved on as the reading passes them. Near the end of the input, where 64
// bytes are no longer there, it gives up and the general rules read.
class Window {
 public:
  explicit Window(const char* end) : end_(end) {}

  // Marks from p on, or false.
  bool move(const char* p) {
    if (end_ - p < 64) return false;
    if (base_) passed_high_ = passed_high_ || marks_.high != 0;
    base_ = p;
    marks_ = tag_marks(p);
    return true;
  }

  // The first byte from p on that has the mark, or null when the input
  // runs out of whole windows first.
  const char* find(const char* p, std::uint64_t TagMarks::*mark) {
    while (true) {
      if (p - base_ >= 64 && !move(p)) return nullptr;
      const auto at = static_cast<unsigned>(p - base_);
      if (const std::uint64_t bits = (marks_.*mark) >> at) return p + __builtin_ctzll(bits);
      p = base_ + 64;
    }
  }

  // Whether a byte of 0x80 or more lies between the first window and p
  // (at most one byte past this window).
  bool high_before(const char* p) const {
    const auto at = static_cast<unsigned>(p - base_);
    const std::uint64_t before = at >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << at) - 1;
    return passed_high_ || (marks_.high & before) != 0;
  }

 private:
  const char* const end_;
  const char* base_ = nullptr;
  TagMarks marks_{};
  bool passed_high_ = false;
};

bool values_are_utf8(const Tag& tag) {
  for (const auto& [key, value] : tag.attributes) {
    if (!is_valid_utf8(value)) return false;
  }
  return true;
}

// Nearly every tag of a model list has one form: "<", an optional "/", a
// name, then attributes, each white space, a key, "=" and a double-quoted
// value, then optional white space, an optional "/" and ">"; no byte of
// 0x80 or more outside the values, and the values valid UTF-8. Such a tag
// reads by the general rules exactly as its form says: its quotes pair up
// around the values, so its first ">" outside them is the last byte; the
// name ends at the first white space; each "=" found is the one after a
// key, with nothing to trim. This reads it so in one walk over the marks
// of its bytes, and gives its ">", or null for any other tag (or one near
// the end of the input), which the general rules then read. A byte of 0x80
// or more can only be inside a value of a tag of this form, so one look at
// the marks at the end says whether the values need checking.
const char* quick_tag(const char* open, const char* end, Tag& tag) {
  Window window(end);
  if (!window.move(open)) return nullptr;
  tag.attributes.clear();
  const char* p = open + 1;
  tag.closing = *p == '/';
  if (tag.closing) ++p;
  const char* name_end = window.find(p, &TagMarks::stop);
  if (!name_end || name_end == p) return nullptr;
  tag.name = std::string_view(p, static_cast<std::size_t>(name_end - p));
  p = name_end;
  while (true) {
    // Attributes are parted by a blank or so, passed over a byte at a time.
    const char* q = p;
    while (q < end && is_ascii_space(static_cast<unsigned char>(*q))) ++q;
    if (q == end) return nullptr;
    if (*q == '>' || *q == '/') {
      tag.self_closing = *q == '/';
      if (tag.self_closing && (++q == end || *q != '>')) return nullptr;
      if (window.high_before(q) && !values_are_utf8(tag)) return nullptr;
      return q;
    }
    if (q == p) return nullptr;
    const char* key_end = window.find(q, &TagMarks::stop);
    if (!key_end || key_end == q || end - key_end < 2 || key_end[0] != '=' || key_end[1] != '"') return nullptr;
    const char* value = key_end + 2;
    const char* close = window.find(value, &TagMarks::quote);
    if (!close) return nullptr;
    tag.attributes.emplace_back(std::string_view(q, static_cast<std::size_t>(key_end - q)),
                                std::string_view(value, static_cast<std::size_t>(close - value)));
    p = close + 1;
  }
}

#endif

}  // namespace

const Tag* TagScanner::next() {
  const char* const begin = bytes_.data();
  const char* const end = begin + bytes_.size();
  while (true) {
    const char* open = find_byte(begin + pos_, end, '<');
    if (open == end) {
      pos_ = bytes_.size();
      return nullptr;
    }
    const std::size_t at = static_cast<std::size_t>(open - begin);
#if defined(__SSE2__)
    if (open + 1 < end && open[1] != '!' && open[1] != '?') {
      if (const char* close = quick_tag(open, end, tag_)) {
        pos_ = static_cast<std::size_t>(close - begin) + 1;
        return &tag_;
      }
    }
#endif
    if (bytes_.substr(at + 1, 3) == "!--") {
      std::size_t close = bytes_.find("-->", at + 4);
      if (close == std::string_view::npos) {
        pos_ = bytes_.size();
        return nullptr;
      }
      pos_ = close + 3;
      continue;
    }
    // The tag ends at the first ">" outside double quotes: each quoted
    // value is hopped over whole.
    const char* close = find_either(open + 1, end, '>', '"');
    while (close != end && *close == '"') {
      const char* end_quote = find_byte(close + 1, end, '"');
      close = end_quote == end ? end : find_either(end_quote + 1, end, '>', '"');
    }
    if (close == end) {
      pos_ = bytes_.size();
      return nullptr;
    }
    pos_ = static_cast<std::size_t>(close - begin) + 1;

    std::string_view raw(open + 1, static_cast<std::size_t>(close - open - 1));
    if (!raw.empty() && (raw.front() == '!' || raw.front() == '?')) continue;
    // The general rules are for the odd tag that the quick reading leaves
    // (and for every tag where it is not built, as in core.wasm, whose size
    // counts more), so they take the text decoded whether it needs it or not.
    text_ = valid_utf8(raw);
    std::string_view t = text_;

    Tag& tag = tag_;  // its attribute list keeps its room from tag to tag
    tag.attributes.clear();
    tag.closing = !t.empty() && t.front() == '/';
    tag.self_closing = !t.empty() && t.back() == '/';
    while (!t.empty() && t.front() == '/') t.remove_prefix(1);
    while (!t.empty() && t.back() == '/') t.remove_suffix(1);

    std::size_t name_end = first_space(t);
    tag.name = t.substr(0, name_end);
    const char* p = t.data() + name_end;
    const char* const stop = t.data() + t.size();
    while (true) {
      const char* eq = find_byte(p, stop, '=');
      if (eq == stop) break;
      const std::string_view key = trim_space(std::string_view(p, static_cast<std::size_t>(eq - p)));
      const char* quote = t.data() + skip_space(t, static_cast<std::size_t>(eq + 1 - t.data()));
      if (quote >= stop || *quote != '"') break;
      const char* value_end = find_byte(quote + 1, stop, '"');
      if (value_end == stop) break;
      tag.attributes.emplace_back(key, std::string_view(quote + 1, static_cast<std::size_t>(value_end - quote - 1)));
      p = value_end + 1;
    }
    return &tag;
  }
}

}  // namespace proto
