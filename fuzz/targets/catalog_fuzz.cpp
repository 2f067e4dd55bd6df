// libFuzzer target for the model-list reader. Any bytes must give a catalog
// whose values keep their ranges, and JSON that a browser reads as exactly
// that catalog: nine block arrays, members in their order, numbers that read
// back as the same values. Text before the first tag and an unterminated
// comment at the end change nothing.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/targets/check.hpp"
#include "fuzz/targets/json_check.hpp"
#include "proto/src/catalog.hpp"

namespace {

using fuzz::check;
using fuzz::JsonValue;
using Kind = JsonValue::Kind;

// The first gate: the JSON comparison that follows trusts these values, so their own limits are
// settled here. check aborts on the first broken rule, so later lines may rely on the earlier
// ones.
void check_values(const proto::Catalog& cat) {
  for (const auto& models : cat.blocks) {
    for (const auto& m : models) {
      check(!m.name.empty() && fuzz::strict_utf8(m.name), "a model name that is empty or not UTF-8");
      // A fresh table for each model: two models may use the same index, two parameters of one
      // model may not.
      bool used[256] = {};
      for (const auto& p : m.params) {
        check(!used[p.i], "two parameters of one model with one index");
        used[p.i] = true;
        check(fuzz::strict_utf8(p.name) && (!p.follows || fuzz::strict_utf8(*p.follows)), "a name not UTF-8");
        check(p.def <= 16383, "a default beyond 14 bits");
        if (p.kind == proto::ParamKind::Range) {
          check(p.min <= 16383 && p.max <= 16383, "a raw bound beyond 14 bits");
          // JSON has no way to write infinity or NaN, so such a bound could not be told to the
          // browser. The shown bounds are looked at on ranges alone, the one kind whose JSON
          // carries them.
          check(std::isfinite(p.smin) && std::isfinite(p.smax), "a shown bound without a JSON number");
        }
        // Choice lists belong to one kind only; a list left on another kind would be lost in the
        // JSON, which has no "choices" member there.
        check(p.kind == proto::ParamKind::Choice || p.choices.empty(), "choices on a range or switch");
        for (const auto& c : p.choices) check(fuzz::strict_utf8(c), "a choice not UTF-8");
      }
    }
  }
}

// Compares the digits as written, not the value: "7" passes for 7, while "7.0" fails.
bool is_integer(const JsonValue& v, std::uint64_t n) { return v.is(Kind::Number) && v.text == std::to_string(n); }
bool is_string(const JsonValue& v, std::string_view s) { return v.is(Kind::String) && v.text == s; }

// The digits of a number without its sign, point, and the zeros that only
// place the point: "-0.0125" gives "125", "1200" gives "12".
std::string significant(std::string_view text) {
  std::string digits;
  for (char c : text) {
    // A zero counts once a nonzero digit has been seen, which drops the leading ones; the loop
    // below drops the trailing ones. Zero itself gives an empty text.
    if (c >= '0' && c <= '9' && (c != '0' || !digits.empty())) digits.push_back(c);
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return digits;
}

// A shown value: the shortest text that reads back as the float (as long
// as the shortest the standard library finds), never an exponent, no
// fraction on a whole number.
bool is_shown(const JsonValue& v, float f) {
  if (!v.is(Kind::Number)) return false;
  const bool point = v.text.find('.') != std::string::npos;
  if (point && v.text.back() == '0') return false;
  // The two sides are equal in the two bad cases: a point on a whole number ("2.") and no point on
  // a fraction. The line above has already refused "2.0" and "2.50".
  if (point == (std::trunc(f) == f)) return false;
  if (std::strtof(v.text.c_str(), nullptr) != f) return false;
  char buf[32];
  // Without a precision, to_chars gives the fewest digits that read back as the same float. For
  // 0.0125 that is "1.25e-02", cut at the "e" to "1.25", three significant digits, as many as
  // "0.0125" has. The counts are compared and not the digits, because the line above has already
  // proved that the text reads back as f.
  const auto end = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::scientific).ptr;
  const std::string_view sci(buf, static_cast<std::size_t>(end - buf));
  return significant(v.text).size() == significant(sci.substr(0, sci.find('e'))).size();
}

// The key list is checked first because everything after it picks members by position: items[3] is
// "follows" and items[5] is "min" or "choices", depending on the kind.
void check_param(const JsonValue& j, const proto::CatalogParam& p) {
  static constexpr const char* kTypes[] = {"range", "choice", "switch"};
  const char* keys = p.kind == proto::ParamKind::Range    ? "i,name,def,follows,type,min,max,smin,smax"
                     : p.kind == proto::ParamKind::Choice ? "i,name,def,follows,type,choices"
                                                          : "i,name,def,follows,type";
  check(j.is(Kind::Object) && j.key_list() == keys, "a parameter with other members or another order");
  check(is_integer(j.items[0], p.i) && is_string(j.items[1], p.name) && is_integer(j.items[2], p.def),
        "a parameter's index, name or default");
  check(p.follows ? is_string(j.items[3], *p.follows) : j.items[3].is(Kind::Null), "a parameter's follows");
  // The kind's number indexes kTypes, so that table must keep the order of the enum's values.
  check(is_string(j.items[4], kTypes[static_cast<int>(p.kind)]), "a parameter's type");
  if (p.kind == proto::ParamKind::Range) {
    check(is_integer(j.items[5], p.min) && is_integer(j.items[6], p.max), "a parameter's raw range");
    check(is_shown(j.items[7], p.smin) && is_shown(j.items[8], p.smax), "a parameter's shown range");
  } else if (p.kind == proto::ParamKind::Choice) {
    const auto& choices = j.items[5];
    check(choices.is(Kind::Array) && choices.items.size() == p.choices.size(), "a parameter's choices");
    for (std::size_t k = 0; k < p.choices.size(); ++k) check(is_string(choices.items[k], p.choices[k]), "a choice");
  }
}

void check_json(const std::string& json, const proto::Catalog& cat) {
  const auto j = fuzz::read_core_json(json);
  check(j.has_value(), "the catalog is not the core's JSON");
  check(j->is(Kind::Array) && j->items.size() == 9, "the catalog is not nine blocks");
  for (std::size_t b = 0; b < 9; ++b) {
    const auto& block = j->items[b];
    const auto& models = cat.blocks[b];
    // The counts must agree before the loop below, which uses one index for both lists.
    check(block.is(Kind::Array) && block.items.size() == models.size(), "a block with a model too many or too few");
    for (std::size_t k = 0; k < models.size(); ++k) {
      const auto& jm = block.items[k];
      const auto& m = models[k];
      check(jm.is(Kind::Object) && jm.key_list() == "code,name,params", "a model with other members");
      check(is_integer(jm.items[0], m.code) && is_string(jm.items[1], m.name), "a model's code or name");
      const auto& params = jm.items[2];
      check(params.is(Kind::Array) && params.items.size() == m.params.size(), "a model's parameter count");
      for (std::size_t n = 0; n < m.params.size(); ++n) check_param(params.items[n], m.params[n]);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const proto::Catalog cat = proto::scan_catalog(bytes);
  check_values(cat);
  const auto json = proto::catalog_json(cat);
  // Exactly one of the two must hold: a catalog with content gives JSON, an empty one gives
  // nothing. With != on two booleans, both failures are caught at once.
  check(json.has_value() != cat.empty(), "JSON for an empty catalog, or none for a full one");
  if (json) check_json(*json, cat);
  const auto answer = proto::catalog(bytes);
  check(answer == json, "the one-step answer differs from the two steps");

  const std::string bytes_text(bytes);
  // Both changed inputs are compared with the answer for the plain bytes, which may also be no
  // answer: input without a catalog must stay without one.
  check(proto::catalog("x" + bytes_text) == answer, "text before the first tag changes the catalog");
  check(proto::catalog(bytes_text + "<!--") == answer, "an unterminated comment at the end changes the catalog");
  return 0;
}
