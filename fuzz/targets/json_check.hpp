#pragma once
// A small, strict JSON reader for the fuzz targets: it checks that what the
// core writes is JSON a browser reads unchanged, and gives the values back so
// a target can compare them with what it wrote.
//
// Beyond RFC 8259 it holds the core's own writing rules: no white space
// between tokens, no exponent in numbers, no key twice in one object, and
// strings quoted the one way the core quotes them (\" \\ \n, other control
// characters as \u00xx with lower-case digits, everything else as raw UTF-8).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool truth = false;
  std::string text;  // a number as written, or a string decoded
  std::vector<JsonValue> items;   // an array's items, or an object's values
  std::vector<std::string> keys;  // an object's keys, in written order

  bool is(Kind k) const { return kind == k; }
  // The member's value, or nothing when the object has no such member.
  const JsonValue* member(std::string_view key) const;
  // The object's keys in order, joined by ",".
  std::string key_list() const;
};

// The value the whole text holds, or nothing when the text breaks a rule.
std::optional<JsonValue> read_core_json(std::string_view text);

// Whether s is well-formed UTF-8: shortest forms only, no surrogates, at
// most U+10FFFF.
bool strict_utf8(std::string_view s);

}  // namespace fuzz
