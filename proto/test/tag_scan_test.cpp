/*
 * Pins down the text helpers and the tag scanner of tag_scan.hpp with inputs and the outputs
 * expected of them. The helpers that repair UTF-8, trim, decode entities and read numbers are
 * called directly, and a refused number shows as nullopt. The scanner tests hand a text to a
 * TagScanner and take tags from next(), which yields them in text order and gives nothing once the
 * text ends or a comment or tag is left open. Bytes outside ASCII are written as hex escapes, so
 * the results do not hang on the encoding of the source.
 */
#include "proto/src/tag_scan.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace proto {
namespace {

// Flattens a scan into strings, with "/" in front for a closing tag and behind for a self-closing
// one: "<c/>" becomes "c/" and "<//e//>" becomes "/e/".
std::vector<std::string> names_of(std::string_view text) {
  std::vector<std::string> out;
  TagScanner scanner(text);
  while (auto tag = scanner.next()) {
    out.push_back((tag->closing ? "/" : "") + std::string(tag->name) + (tag->self_closing ? "/" : ""));
  }
  return out;
}

TEST(ValidUtf8, ReplacesEachInvalidSequenceByOneReplacementCharacter) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string in, out;
  };
  // The number of replacement characters follows from where a sequence breaks. After the lead F4
  // only 80 to 8F may follow, so 90 breaks it at once and the four bytes give one each. F0 9F 8E
  // is a sound beginning that is merely cut, so its three bytes give one together.
  const Case cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB8"},
      {"a\xFFz", "a" + r + "z"},                   // never a lead byte
      {"a\x80\x80z", "a" + r + r + "z"},           // lone continuations, one each
      {"a\xC3z", "a" + r + "z"},                   // cut short: the ASCII byte stays
      {"a\xE2\x82z", "a" + r + "z"},               // a cut three-byte sequence is one
      {"\xC0\xAF", r + r},                         // overlong
      {"\xE0\x80\xAF", r + r + r},                 // overlong three bytes
      {"\xED\xA0\x80", r + r + r},                 // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},         // above U+10FFFF
      {"\xF0\x9F\x8E", r},                         // cut at the end
      {"\xE2\x82\xC3\xA9", r + "\xC3\xA9"},        // the breaking byte starts afresh
  };
  for (const auto& c : cases) EXPECT_EQ(valid_utf8(c.in), c.out) << c.in;
}

TEST(TrimSpace, TrimsUnicodeWhiteSpaceAtBothEndsOnly) {
  EXPECT_EQ(trim_space(" \t\r\n a b \n"), "a b");
  EXPECT_EQ(trim_space("\xC2\xA0" "x" "\xE3\x80\x80"), "x");  // no-break space, ideographic space
  EXPECT_EQ(trim_space("\xE2\x80\x8B" "x"), "\xE2\x80\x8B" "x");  // zero width space is not white space
  EXPECT_EQ(trim_space("   "), "");
  EXPECT_EQ(trim_space("\xC3\xA9"), "\xC3\xA9");
}

TEST(DecodeEntities, DecodesFiveEntitiesInOrderWithAmpersandLast) {
  struct Case {
    std::string in, out;
  };
  // Decoding "&amp;" last keeps a text from being decoded twice: were it first, "&amp;lt;" would
  // become "&lt;" and then "<". Numeric references, other names, upper case and a missing
  // semicolon leave the text as it is.
  const Case cases[] = {
      {"Rock &amp; Roll", "Rock & Roll"},
      {"&lt;b&gt; &quot;x&quot; &apos;y&apos;", "<b> \"x\" 'y'"},
      {"&amp;lt;", "&lt;"},
      {"&amp;amp;", "&amp;"},
      {"&#38; &#x26; &nbsp; &AMP; &amp", "&#38; &#x26; &nbsp; &AMP; &amp"},
      {"&&lt;;", "&<;"},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_entities(c.in), c.out) << c.in;
}

TEST(ReadU16, TakesAPlusAndDigitsUpTo65535Only) {
  struct Case {
    std::string in;
    std::optional<std::uint16_t> out;
  };
  // The limit is on the value and not on the length: 21 digits that are mostly zeros still read as
  // 12, while twenty nines, more than 64 bits hold, must be refused rather than wrap round into
  // range.
  const Case cases[] = {
      {"0", 0},          {" 42 ", 42},    {"+7", 7},           {"65535", 65535},
      {"000000000000000000012", 12},      {"65536", std::nullopt}, {"99999999999999999999", std::nullopt},
      {"-1", std::nullopt}, {"++1", std::nullopt}, {"+", std::nullopt}, {"", std::nullopt},
      {"1.0", std::nullopt}, {"1e2", std::nullopt}, {"0x10", std::nullopt}, {"1 2", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(read_u16(c.in), c.out) << c.in;
}

TEST(ReadFloat, TakesPlainDecimalsOnly) {
  struct Case {
    std::string in;
    std::optional<float> out;
  };
  // A number too small for a float is no error: 1e-60 reads as zero. At least one digit is needed
  // beside the point, and another after "e".
  const Case cases[] = {
      {"1", 1.0f},        {" -12 ", -12.0f}, {"+0.5", 0.5f},     {".5", 0.5f},       {"5.", 5.0f},
      {"1e2", 100.0f},    {"2.5E-1", 0.25f}, {"0.1", 0.1f},      {"1e-60", 0.0f},
      {"", std::nullopt}, {".", std::nullopt}, {"-", std::nullopt}, {"1e", std::nullopt},
      {"1e+", std::nullopt}, {"0x10", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
      {"1.5abc", std::nullopt}, {"1,5", std::nullopt}, {"--1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(read_float(c.in), c.out) << c.in;
  auto huge = read_float("1e400");
  ASSERT_TRUE(huge);
  EXPECT_TRUE(std::isinf(*huge));
  EXPECT_EQ(read_float(std::string(5000, '9') + ".5"), std::numeric_limits<float>::infinity());
}

// Short decimals take a way of their own that skips strtof; whatever way a
// number takes, it reads as strtof rounds it, sign of zero included.
TEST(ReadFloat, EveryDecimalReadsAsStrtofRoundsIt) {
  // Several of these sit where rounding is delicate. Floats hold every integer up to 16777216, so
  // 16777217 lies halfway to 16777218 and the tie goes to 16777216; 1e10 is the last power of ten
  // that a float holds exactly.
  std::vector<std::string> texts = {"0", "-0", "+0.000", "0e40", "-0.0e-3", "1", "-6", "100", "12.5", "0.1", "0.3",
                                    "16777215", "16777216", "16777217", "33554431", "1e10", "1e11", "1e-10", "1e-11",
                                    "123.456e-3", "7.0e+2", "000123.4500", "3.4028235e38", "1.17549435e-38",
                                    "0.30000001192092896", "9999999", "99999999", ".5", "5.", "-.25e1"};
  std::uint64_t seed = 99;
  // A linear congruential generator modulo 2^64. Its low bits repeat after short periods, so the
  // callers shift them away.
  auto next = [&] { return seed = seed * 6364136223846793005ull + 1442695040888963407ull; };
  for (int k = 0; k < 20000; ++k) {
    std::string t = (next() >> 60) % 3 == 0 ? "-" : "";
    const int whole = static_cast<int>((next() >> 40) % 9), fraction = static_cast<int>((next() >> 40) % 9);
    for (int d = 0; d < whole; ++d) t.push_back(static_cast<char>('0' + (next() >> 50) % 10));
    // With neither whole nor fraction digits, one digit is still put after the point, because
    // read_float refuses a lone ".".
    if (fraction > 0 || whole == 0) {
      t.push_back('.');
      for (int d = 0; d < std::max(fraction, 1); ++d) t.push_back(static_cast<char>('0' + (next() >> 50) % 10));
    }
    if ((next() >> 60) % 4 == 0) t += "e" + std::to_string(static_cast<int>((next() >> 40) % 25) - 12);
    texts.push_back(t);
  }
  for (const auto& t : texts) {
    auto got = read_float(t);
    ASSERT_TRUE(got) << t;
    const float want = std::strtof(t.c_str(), nullptr);
    // Compares the bits, because == holds 0.0 and -0.0 equal and would miss a lost sign.
    EXPECT_EQ(std::memcmp(&*got, &want, sizeof want), 0) << t << ": " << *got << " against " << want;
  }
}

TEST(TagScanner, FindsNamesAndKindsAndPassesOverCommentsAndDeclarations) {
  EXPECT_EQ(names_of("<?xml version=\"1.0\"?><!DOCTYPE x><a><!-- <b> --><c/></a >< d><//e//>"),
            (std::vector<std::string>{"a", "c/", "/a", "", "/e/"}));
}

TEST(TagScanner, ReadsAGreaterThanSignInsideQuotesAsPartOfTheValue) {
  TagScanner scanner("<Knob Name=\"a>b\" ID=\"1\"><x>");
  auto tag = scanner.next();
  ASSERT_TRUE(tag);
  EXPECT_EQ(tag->name, "Knob");
  EXPECT_EQ(tag->attribute("Name"), "a>b");
  EXPECT_EQ(tag->attribute("ID"), "1");
  EXPECT_EQ(scanner.next()->name, "x");
}

TEST(TagScanner, EndsAtAnUnterminatedCommentOrTag) {
  // Only an unbroken "-->" closes a comment, so "-- >" leaves all the rest inside it.
  EXPECT_EQ(names_of("<a><!-- <b> -- ><c>"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(names_of("<a><b Name=\"x>"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(names_of("<a><b"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(names_of("<a><!--"), (std::vector<std::string>{"a"}));
  // The ">" of "<!-->" does not close the comment it opens; the end is the "-->" after "<b>".
  EXPECT_EQ(names_of("<!-->x<b>-->"), (std::vector<std::string>{}));
}

TEST(TagScanner, SplitsTheNameAtUnicodeWhiteSpace) {
  EXPECT_EQ(names_of("<a\xC2\xA0" "b=\"1\"><c\td><e\xE2\x80\x8B" "f>"),
            (std::vector<std::string>{"a", "c", "e\xE2\x80\x8B" "f"}));
}

TEST(TagScanner, ReadsAttributesByItsOwnRules) {
  struct Case {
    std::string tag;
    std::vector<std::pair<std::string, std::string>> attributes;
  };
  const Case cases[] = {
      {"<t a=\"1\" b = \"2\"\nc=\t\"3\">", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
      {"<t a=\"\" b=\"x'y\">", {{"a", ""}, {"b", "x'y"}}},
      {"<t a=1 b=\"2\">", {}},                       // an unquoted value stops the reading
      {"<t a=\"1\" b='2' c=\"3\">", {{"a", "1"}}},  // single quotes mean nothing
      {"<t flag a=\"1\">", {{"flag a", "1"}}},       // the name is all the text before "="
      {"<t a=\"1\"b=\"2\">", {{"a", "1"}, {"b", "2"}}},
      {"<t a=\"x=y\" b=\"2\"/>", {{"a", "x=y"}, {"b", "2"}}},
      {"<t a=\"1\" a=\"2\">", {{"a", "1"}, {"a", "2"}}},
  };
  for (const auto& c : cases) {
    TagScanner scanner(c.tag);
    auto tag = scanner.next();
    ASSERT_TRUE(tag) << c.tag;
    std::vector<std::pair<std::string, std::string>> got;
    for (auto [k, v] : tag->attributes) got.emplace_back(k, v);
    EXPECT_EQ(got, c.attributes) << c.tag;
  }
  // The attribute list keeps both entries of a doubled name, and attribute() answers with the
  // first.
  TagScanner twice("<t a=\"1\" a=\"2\">");
  EXPECT_EQ(twice.next()->attribute("a"), "1");
}

// The common form of a tag is read in one walk and everything else by the
// general rules: tags on either side of that line, each written as
// "/" (closing), its name, "/" (self-closing) and its attributes.
TEST(TagScanner, ReadsTheCommonFormAndTheTagsJustOutsideItAlike) {
  struct Case {
    std::string tag, reading;
  };
  const Case cases[] = {
      {"<t a=\"1\" b=\"x y\"/>", "(t)/ a=1 b=x y"},
      {"<t\na=\"1\"\r\n\tb=\"2\">", "(t) a=1 b=2"},
      {"<t a=\"1\" />", "(t)/ a=1"},
      {"<t a=\"1\"//>", "(t)/ a=1"},            // every trailing "/" goes
      {"</t a=\"1\">", "/(t) a=1"},
      {"</t/>", "/(t)/"},
      {"<t/ >", "(t/)"},                        // the "/" is part of the name
      {"<t a=\"1\"\x01>", "(t) a=1"},            // a control byte is no white space
      {"<t a=\"caf\xC3\xA9 > \xE2\x82\xAC\">", "(t) a=caf\xC3\xA9 > \xE2\x82\xAC"},
      {"<t a=\"\xC3\" b=\"2\">", "(t) a=\xEF\xBF\xBD b=2"},
      {"<t\xC3\xA9 a=\"1\">", "(t\xC3\xA9) a=1"},
      {"<t a =\"1\" b= \"2\">", "(t) a=1 b=2"},
      {"<t a/b=\"1\">", "(t) a/b=1"},
      {"<t a=\"1\"=\"2\">", "(t) a=1 =2"},       // an empty key is still a key
  };
  for (const auto& c : cases) {
    // Each tag is read once with 80 blanks after it and once as the very end of the text, so the
    // reading cannot depend on how much follows the tag.
    for (const std::string& text : {c.tag + std::string(80, ' '), c.tag}) {
      TagScanner scanner(text);
      auto tag = scanner.next();
      ASSERT_TRUE(tag) << c.tag;
      // The brackets show where the name ends: "(t/)" has the slash in its name, while "(t)/" is a
      // self-closing t.
      std::string got = (tag->closing ? "/" : "") + ("(" + std::string(tag->name) + ")") + (tag->self_closing ? "/" : "");
      for (auto [k, v] : tag->attributes) got += " " + std::string(k) + "=" + std::string(v);
      EXPECT_EQ(got, c.reading) << c.tag << " followed by " << text.size() - c.tag.size() << " blanks";
    }
  }
}

TEST(TagScanner, DecodesInvalidUtf8InsideTags) {
  // The stray FF in front does not hide the tag, and the quote after the cut C3 still closes the
  // value instead of being swallowed with it.
  TagScanner scanner("\xFF<t a=\"\xC3\">");
  auto tag = scanner.next();
  ASSERT_TRUE(tag);
  EXPECT_EQ(tag->attribute("a"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace proto
