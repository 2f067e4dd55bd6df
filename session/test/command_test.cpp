/*
 * Checks how command lines become commands and how edits are keyed. A table covers which lines are
 * accepted at all; the tests after it look at where the parsed numbers, text, body and slot list
 * land. Those tests assert that there is a command before reading its fields. The last test
 * compares edit keys built from parsed lines.
 */
#include "session/src/command.hpp"

#include <gtest/gtest.h>

namespace session {
namespace {

struct LineCase {
  std::string line;
  bool valid;
};

// Many rows sit on either side of a limit: "power 8 1" passes and "power 9 1" fails. Limits differ
// by verb, so "knob 3" is out of range where "exp 3" is not, and "save 255" passes where "paste
// 99" fails. Number reading differs too: "select +1 5" is accepted, "rename +5 x" is not.
TEST(CommandLine, SingleLinesParseOrAreDroppedAsTheLanguageSays) {
  // The Unicode row is split into adjacent literals because a digit straight after \xA0 would be
  // read as part of the escape. In the eq rows, -2147483648 is the smallest 32-bit signed value
  // and 2147483648 is one past the largest.
  const LineCase cases[] = {
      {"power 9 1", false},            // block above 8
      {"power 8 1", true},
      {"ctrl 0 8", false},             // mask above 7
      {"ctrl 0 7", true},
      {"exprange 0 3 10", false},      // which above 2
      {"exprange 0 1 128", false},     // value above 127
      {"exprange 3 2 127", true},
      {"exprange 4 2 127", false},
      {"chain 1 0 0 1 2 3 4 5 6 7 7", false},  // 7 twice, 8 missing
      {"chain 1 0 8 7 6 5 4 3 2 1 0", true},
      {"chain 1 0 0 1 2 3 4 5 6 7", false},    // only eight blocks
      {"chain 1 0 0 1 2 3 4 5 6 7 9", false},
      {"select 1 -5", false},
      {"select +1 5", true},
      {"select 1 5 extra", true},
      {"select 1", false},
      {"select 1 256", false},
      {"select 1 5x", false},
      {"select 1 +", false},
      {"Select 1 5", false},           // names are matched exactly
      {"sel 1 5", false},              // no abbreviations
      {"", false},
      {"   ", false},
      {"\t select\t1   5 ", true},     // any run of white space separates
      {"select\xC2\xA0" "1\xE3\x80\x80" "5", true},  // so does Unicode white space
      {"rename 5", false},             // no text
      {"rename 5 ", true},             // empty text
      {"rename 99 x", false},
      {"rename +5 x", false},          // exactly the digits between blanks
      {"rename  5 x", false},
      {"paste 98", true},
      {"paste 99", false},
      {"save 255", true},
      {"param 2 12 3 40", true},
      {"param 2 65536 3 40", false},
      {"param 2 12 256 40", false},
      {"model 2 65535", true},
      {"tempo 65535", true},
      {"tempo 65536", false},
      {"volume 256", false},
      {"knob 2 1 300 4", true},
      {"knob 3 1 300 4", false},
      {"exp 3 1 300 4", true},
      {"exp 4 1 300 4", false},
      {"set 11 1", true},
      {"set 12 1", false},
      {"eq -5 300", true},
      {"eq +5 300", true},
      {"eq 2147483648 1", false},
      {"eq -2147483648 1", true},
      {"eq 1 65536", false},
      {"scene go 7", true},
      {"scene go 256", false},
      {"scene jump 1", false},
      {"scene name 1", false},         // its argument is missing
      {"scene name 1 3", true},
      {"scene colour 1 x", false},
      {"scene copy 0 9", true},
      {"scene remove 2", true},
      {"fileput nam 0 x", false},      // only ir can be sent
      {"fileput ir 0 x", true},
      {"fileput ir 10 x", false},
      {"filename nam 9 My IR", true},
      {"filename wav 1 x", false},
      {"filedel nam 9", true},
      {"filedel ir 10", false},
      {"put 98 98", true},
      {"put 99 0", false},
      {"restore 1,2,98", true},
      {"restore 1,,2", true},          // the list ends at the first entry that is no number
      {"restore", false},
      {"fileput ir 0 x\n0a1B", true},
      {"fileput ir 0 x\n0a1", false},  // an odd number of digits
      {"fileput ir 0 x\n0g", false},
      {"backup", true},
      {"readkju extra words", true},
      {"cancel", false},               // the cancel line never reaches the parser
      {"names 1", true},
      {"theme 3", true},
      {"export 0 98", true},
      {"copy 0 98", true},
      {"expvolume 1", true},
  };
  // Expecting rather than asserting lets the whole table run, and the quoted line tells which row
  // failed.
  for (const auto& c : cases) EXPECT_EQ(parse_command(c.line).has_value(), c.valid) << '"' << c.line << '"';
}

TEST(CommandLine, ArgumentsLandInLineOrder) {
  auto c = parse_command("select +1 5");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->verb, Verb::Select);
  EXPECT_EQ(c->n[0], 1u);
  EXPECT_EQ(c->n[1], 5u);

  c = parse_command("param 2 12 3 40");
  ASSERT_TRUE(c);
  EXPECT_EQ((std::array<std::uint32_t, 4>{c->n[0], c->n[1], c->n[2], c->n[3]}),
            (std::array<std::uint32_t, 4>{2, 12, 3, 40}));

  // The signed first number goes to band, so the second lands in n[0], not n[1].
  c = parse_command("eq -5 300");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->band, -5);
  EXPECT_EQ(c->n[0], 300u);
}

TEST(CommandLine, TextArgumentsKeepEveryBlankAfterTheLastSplit) {
  // Only the single blank after the 0 separates; the double blank and the trailing one belong to
  // the text.
  auto c = parse_command("name 1 0 My  Preset ");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->verb, Verb::Name);
  EXPECT_EQ(c->n[1], 0u);
  EXPECT_EQ(c->text, "My  Preset ");

  c = parse_command("rename 5 ");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->text, "");

  c = parse_command("filename nam 3 Big\tRoom");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->n[0], static_cast<std::uint32_t>(FileKind::Nam));
  EXPECT_EQ(c->n[1], 3u);
  EXPECT_EQ(c->text, "Big\tRoom");
}

TEST(CommandLine, BodiesFollowTheFirstLineFeedAndOnlyThreeCommandsKeepThem) {
  auto c = parse_command("put 3 4\nline one\nline two\n");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->body, "line one\nline two\n");

  // This body is hex: 52 49 46 46 spells RIFF, and the white space around the digits is skipped.
  // The expected string needs its length of 6, since it would otherwise end at the zero byte.
  c = parse_command("fileput ir 2 Room A\n 52494646ff00\n");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->text, "Room A");
  EXPECT_EQ(c->body, std::string("RIFF\xff\0", 6));

  // The list stops at x, so 9 is lost although it is a number itself.
  c = parse_command("restore 4,5,x,9\n[backup]");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->slots, (std::vector<std::uint8_t>{4, 5}));
  EXPECT_EQ(c->body, "[backup]");

  c = parse_command("select 1 5\nignored");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->body, "");

  EXPECT_FALSE(parse_command("cancel\n"));
  EXPECT_FALSE(parse_command(" cancel"));
}

TEST(CommandLine, SceneNumbersAboveThreeCountAsThree) {
  // Both scene numbers are lowered: 200 and 9 each become 3.
  auto c = parse_command("scene copy 200 9");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->n[0], static_cast<std::uint32_t>(SceneVerb::Copy));
  EXPECT_EQ(c->n[1], 3u);
  EXPECT_EQ(c->n[2], 3u);

  c = parse_command("scene name 2 14");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->n[2], 14u);  // a name number, not a scene: kept as it is
}

TEST(EditKey, SameThingMeansSameKey) {
  // Dereferences the result without a check, so a line given to it must parse.
  auto key = [](const char* line) { return edit_key(*parse_command(line)); };
  EXPECT_EQ(key("param 2 12 3 40"), key("param 2 99 3 41"));  // block and index, not the model
  EXPECT_NE(key("param 2 12 3 40"), key("param 2 12 4 40"));
  EXPECT_NE(key("param 2 12 3 40"), key("param 1 12 3 40"));
  EXPECT_EQ(key("tempo 120"), key("tempo 90"));
  // Neither the second number nor the text counts towards the key.
  EXPECT_EQ(key("name 1 0 a"), key("name 1 5 b"));
  EXPECT_EQ(key("exprange 1 2 3"), key("exprange 1 2 90"));
  EXPECT_NE(key("exprange 1 2 3"), key("exprange 1 1 3"));
  // Equal numbers do not make equal keys when the verbs differ.
  EXPECT_NE(key("power 1 1"), key("model 1 1"));
  // A select line has no key at all, not merely a different one.
  EXPECT_FALSE(key("select 1 5"));
}

}  // namespace
}  // namespace session
