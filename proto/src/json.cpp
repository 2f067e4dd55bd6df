#include "proto/src/json.hpp"

namespace proto {

void append_json_string(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (char c : s) {
    auto u = static_cast<unsigned char>(c);
    if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (u < 0x20) {
      out += "\\u00";
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 0xF]);
    } else {
      out.push_back(c);
    }
  }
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
  out_ += std::to_string(n);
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
