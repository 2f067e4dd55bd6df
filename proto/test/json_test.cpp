#include "proto/src/json.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace proto {
namespace {

TEST(JsonString, EscapesQuoteBackslashLineFeedAndControlsOnly) {
  struct Case {
    std::string in, out;
  };
  // The explicit length 5 keeps the byte after the zero, where a plain literal would end.
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"two\nlines", "\"two\\nlines\""},
      {std::string("tab\tcr\r\x01\x1f", 9), "\"tab\\u0009cr\\u000d\\u0001\\u001f\""},
      {"/ slash and \x7f stay", "\"/ slash and \x7f stay\""},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
  };
  for (const auto& c : cases) EXPECT_EQ(json_string(c.in), c.out);
}

// The quick ways copy whole and overlapping words: a byte that needs an
// escape, and its neighbours in value that do not, at every place of every
// length up to three words, against the rule applied a byte at a time. The
// text and the room sit in heap blocks of exactly their size, so that a
// read or write past either is an ASan report in the sanitized run.
TEST(JsonString, EscapesTheSameAtEveryPlaceAndStaysInItsRoom) {
  auto by_the_rule = [](std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
      const auto u = static_cast<unsigned char>(c);
      static constexpr char kHex[] = "0123456789abcdef";
      if (c == '"' || c == '\\') {
        out += '\\';
        out += c;
      } else if (c == '\n') {
        out += "\\n";
      } else if (u < 0x20) {
        out += std::string("\\u00") + kHex[u >> 4] + kHex[u & 0xF];
      } else {
        out += c;
      }
    }
    return out + "\"";
  };
  const char odd[] = {'"', '\\', '\n', '\x1f', '\0', ' ', '#', ']', '!', '\x7f', '\x80'};
  for (std::size_t n = 0; n <= 24; ++n) {
    for (std::size_t at = 0; at <= n; ++at) {
      for (const char c : odd) {
        auto text = std::make_unique<char[]>(n);
        for (std::size_t k = 0; k < n; ++k) text[k] = static_cast<char>('a' + k % 26);
        if (at < n) text[at] = c;
        const std::string_view s(text.get(), n);
        const std::string want = by_the_rule(s);
        auto room = std::make_unique<char[]>(6 * n + 2);
        const char* const begin = room.get();
        const char* end = write_json_string(room.get(), s);
        EXPECT_EQ(std::string(begin, end), want) << n << " " << at << " " << int(c);
        EXPECT_EQ(json_string(s), want) << n << " " << at << " " << int(c);
      }
    }
  }
}

TEST(Json, WritesNestedMembersInOrderWithoutBlanks) {
  Json j = event("connected");
  j.key("kju").object().num("major", 1).num("minor", 1).boolean("settings", true).boolean("eq", false).end();
  j.key("list").array().str("a").num(2).null().array().end().end();
  // Closes the outer object, which event() opened.
  j.end();
  EXPECT_EQ(j.text(),
            "{\"type\":\"connected\",\"kju\":{\"major\":1,\"minor\":1,\"settings\":true,\"eq\":false},"
            "\"list\":[\"a\",2,null,[]]}");
}

TEST(Json, EventWithNumberMember) {
  EXPECT_EQ(event("saved").num("patch", 5).end().text(), "{\"type\":\"saved\",\"patch\":5}");
}

}  // namespace
}  // namespace proto
