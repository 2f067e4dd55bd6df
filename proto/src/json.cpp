#include "proto/src/json.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "proto/src/decimal.hpp"

namespace proto {

namespace {

bool needs_escape(char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }

}  // namespace

void append_json_string(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Most strings need no escape at all: they go in with one copy.
  std::size_t plain = 0;
  while (plain < s.size() && !needs_escape(s[plain])) ++plain;
  out.push_back('"');
  out.append(s.data(), plain);
  if (plain == s.size()) {
    out.push_back('"');
    return;
  }
  std::size_t from = plain;
  for (std::size_t i = plain; i < s.size(); ++i) {
    const char c = s[i];
    if (!needs_escape(c)) continue;
    out.append(s.data() + from, i - from);
    from = i + 1;
    if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      const auto u = static_cast<unsigned char>(c);
      out += "\\u00";
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 0xF]);
    }
  }
  out.append(s.data() + from, s.size() - from);
  out.push_back('"');
}

std::string json_string(std::string_view s) {
  std::string out;
  append_json_string(out, s);
  return out;
}

void Json::before_value() {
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
