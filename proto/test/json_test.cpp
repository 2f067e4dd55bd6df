/*
 * Checks the JSON writer: the escaping of single strings, then whole texts built by chained calls.
 * Objects and arrays stay open until their own end(), and text() is read after the last one is
 * closed.
 */
#include "proto/src/json.hpp"

#include <gtest/gtest.h>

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
