#pragma once
// The core's one way of writing JSON: no blanks outside strings, members in
// the order they are written, strings quoted by a single rule.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace proto {

// Appends s as a JSON string: quote and backslash escaped, line feed as \n,
// other control characters as \u00xx, everything else as its UTF-8 bytes.
void append_json_string(std::string& out, std::string_view s);
std::string json_string(std::string_view s);

// The same quoted text written at `at`, which has room for 6 × s.size() + 2
// bytes (every byte escaped as \u00xx); gives the end of what was written.
char* write_json_string(char* at, std::string_view s);

// A small streaming writer. Keys and values alternate inside objects; the
// writer places the commas.
class Json {
 public:
  Json& object();
  Json& array();
  Json& end();  // closes the innermost object or array

  Json& key(std::string_view k);
  Json& str(std::string_view s);
  Json& num(std::uint64_t n);
  Json& boolean(bool b);
  Json& null();
  Json& raw(std::string_view json);  // an already written JSON value

  Json& str(std::string_view k, std::string_view s) { return key(k).str(s); }
  Json& num(std::string_view k, std::uint64_t n) { return key(k).num(n); }
  Json& boolean(std::string_view k, bool b) { return key(k).boolean(b); }

  // Room for a text of about this many bytes, so that a long one is not
  // copied as it grows.
  void reserve(std::size_t bytes) { out_.reserve(bytes); }

  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void before_value();
  std::string out_;
  struct Open {
    char closer;
    bool empty;
  };
  std::vector<Open> open_;
  bool after_key_ = false;
};

// The start of every event: {"type":"<type>" with the object left open.
Json event(std::string_view type);

}  // namespace proto
