#include "proto/src/json.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "proto/src/byte_find.hpp"
#include "proto/src/decimal.hpp"

namespace proto {

namespace {

// The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative, count as
// below 0x20 and be escaped.
bool needs_escape(char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }

// The high bit of each byte of w that needs an escape, exact for the
// lowest one.
std::uint64_t escapes(std::uint64_t w) {
  return word::zero_bytes(w ^ (word::kOnes * '"')) | word::zero_bytes(w ^ (word::kOnes * '\\')) | word::below(w, 0x20);
}

// The length of the leading run of s that goes in as it is, eight bytes at
// a time.
std::size_t plain_run(std::string_view s) {
  const char* const begin = s.data();
  const char* p = begin;
  const char* const end = p + s.size();
  for (; end - p >= 8; p += 8) {
    if (const std::uint64_t marks = escapes(word::load(p))) return static_cast<std::size_t>(p - begin) + word::first(marks);
  }
  while (p < end && !needs_escape(*p)) ++p;
  return static_cast<std::size_t>(p - begin);
}

// The escaped form of one byte that needs it.
char* write_escape(char* at, char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  *at++ = '\\';
  if (c == '"' || c == '\\') {
    *at++ = c;
  } else if (c == '\n') {
    *at++ = 'n';
  } else {
    const auto u = static_cast<unsigned char>(c);
    std::memcpy(at, "u00", 3);
    at[3] = kHex[u >> 4];
    at[4] = kHex[u & 0xF];
    at += 5;
  }
  return at;
}

}  // namespace

// A text of four bytes or more without an escape goes across in whole
// words, the last one overlapping the one before, with no loop over its
// last bytes; the room of six bytes for each byte holds every word.
bool write_plain(char* at, std::string_view s) {
  const char* p = s.data();
  const std::size_t n = s.size();
  if (n >= 8) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      const std::uint64_t w = word::load(p + i);
      if (escapes(w)) return false;
      std::memcpy(at + i, &w, 8);
    }
    if (i < n) {
      const std::uint64_t w = word::load(p + n - 8);
      if (escapes(w)) return false;
      std::memcpy(at + n - 8, &w, 8);
    }
    return true;
  }
  const std::uint64_t low = word::load4(p), high = word::load4(p + n - 4);
  if (escapes(low | high << 32)) return false;
  std::memcpy(at, &low, 4);
  std::memcpy(at + n - 4, &high, 4);
  return true;
}

char* write_json_string(char* at, std::string_view s) {
  *at++ = '"';
  if (s.size() >= 4 && write_plain(at, s)) {
    at += s.size();
    *at++ = '"';
    return at;
  }
  for (const char c : s) at = needs_escape(c) ? write_escape(at, c) : (*at = c, at + 1);
  *at++ = '"';
  return at;
}

void append_json_string(std::string& out, std::string_view s) {
  const std::size_t plain = plain_run(s);
  if (plain == s.size()) {
    out.reserve(out.size() + s.size() + 2);
    out.push_back('"');
    out.append(s);
    out.push_back('"');
    return;
  }
  // Only the rest after the plain run can grow sixfold.
  const std::size_t start = out.size();
  out.resize(start + plain + 6 * (s.size() - plain) + 2);
  const char* end = write_json_string(out.data() + start, s);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

std::string json_string(std::string_view s) {
  std::string out;
  append_json_string(out, s);
  return out;
}

void Json::before_value() {
  // A value after its key takes no comma, since the key has placed it: in {"a":1,"b":2} the comma
  // comes with key b.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!open_.empty()) {
    if (!open_.back().empty) out_.push_back(',');
    open_.back().empty = false;
  }
}

Json& Json::object() {
  before_value();
  out_.push_back('{');
  open_.push_back({'}', true});
  return *this;
}

Json& Json::array() {
  before_value();
  out_.push_back('[');
  open_.push_back({']', true});
  return *this;
}

Json& Json::end() {
  out_.push_back(open_.back().closer);
  open_.pop_back();
  return *this;
}

Json& Json::key(std::string_view k) {
  before_value();
  // A short key without escapes, as every key of ours is: one append.
  char quoted[40];
  // Two quotes and the colon take three bytes, so keys of up to 37 bytes fit the buffer.
  if (k.size() + 3 <= sizeof quoted && std::none_of(k.begin(), k.end(), needs_escape)) {
    quoted[0] = '"';
    std::memcpy(quoted + 1, k.data(), k.size());
    quoted[k.size() + 1] = '"';
    quoted[k.size() + 2] = ':';
    out_.append(quoted, k.size() + 3);
    after_key_ = true;
    return *this;
  }
  append_json_string(out_, k);
  out_.push_back(':');
  after_key_ = true;
  return *this;
}

Json& Json::str(std::string_view s) {
  before_value();
  append_json_string(out_, s);
  return *this;
}

Json& Json::num(std::uint64_t n) {
  before_value();
  append_int(out_, n);
  return *this;
}

Json& Json::boolean(bool b) {
  before_value();
  out_ += b ? "true" : "false";
  return *this;
}

Json& Json::null() {
  before_value();
  out_ += "null";
  return *this;
}

Json& Json::raw(std::string_view json) {
  before_value();
  out_ += json;
  return *this;
}

Json event(std::string_view type) {
  Json j;
  j.object().str("type", type);
  return j;
}

}  // namespace proto
