/*
 * Feeds small XML catalogs to the catalog scanner and compares the JSON it answers, or the scanned
 * structure where only indices and sizes matter. The helpers wrap a fragment twice, once as XML
 * and once as the expected answer with its nine block arrays, so a case shows only the part under
 * test. The cases follow a tag stream rather than a strict document tree: Catalog sets the block,
 * Algorithm opens a model, parameter tags add to it, and the closing Algorithm tag files it.
 * Broken markup must lose only the model it cuts off.
 */
#include "proto/src/catalog.hpp"

#include <gtest/gtest.h>

namespace proto {
namespace {

// A missing answer becomes the text "null", so it can be compared like the others. No catalog
// answer has that form, because an answer is an array.
std::string answer(std::string_view xml) { return catalog(xml).value_or("null"); }

// The answer for models in one block only: eight blocks are "[]".
std::string in_block(std::size_t block, std::string_view models) {
  // The comma goes before every block but the first, and an empty models text gives "[]" for the
  // chosen block too. A block of 9 or more would match no turn of the loop and leave all nine
  // empty.
  std::string out = "[";
  for (std::size_t b = 0; b < 9; ++b) {
    if (b) out += ",";
    out += b == block ? "[" + std::string(models) + "]" : "[]";
  }
  return out + "]";
}

// One model of the AMP block holding the given parameter elements.
std::string amp_model(std::string_view params) {
  // The code is BaseIndex plus ChildIndex, 0 + 1 = 1, which amp_answer repeats. Change the two
  // helpers together, or each case built on them fails.
  return "<Catalog Name=\"AMP\"><Algorithm BaseIndex=\"0\" ChildIndex=\"1\" Name=\"M\">" + std::string(params) +
         "</Algorithm></Catalog>";
}
std::string amp_answer(std::string_view params_json) {
  // AMP is the third of the nine blocks, so its index is 2.
  return in_block(2, "{\"code\":1,\"name\":\"M\",\"params\":[" + std::string(params_json) + "]}");
}

TEST(Catalog, AnswersNullWhenNoModelIsRecognised) {
  // Each row lacks one thing a model needs. Block names are compared exactly, so "fx1" and " AMP"
  // with its space name no block, and tag names are case-sensitive as well. A self-closing
  // Algorithm does not count as closed, and a model with no ChildIndex or inside a comment is not
  // read at all.
  const std::string cases[] = {
      "",
      "no tags at all",
      "\x89PNG\r\n\x1a\n\xff\xfe<<<>>>",
      "<Catalog Name=\"fx1\"><Algorithm BaseIndex=\"0\" ChildIndex=\"0\" Name=\"A\"></Algorithm></Catalog>",
      "<Catalog Name=\" AMP\"><Algorithm BaseIndex=\"0\" ChildIndex=\"0\" Name=\"A\"></Algorithm></Catalog>",
      "<Algorithm BaseIndex=\"0\" ChildIndex=\"0\" Name=\"outside\"></Algorithm>",
      "<Catalog Name=\"AMP\"><Algorithm BaseIndex=\"0\" ChildIndex=\"0\" Name=\"self\"/></Catalog>",
      "<Catalog Name=\"AMP\"><Algorithm BaseIndex=\"0\" Name=\"no child\"></Algorithm></Catalog>",
      "<Catalog Name=\"AMP\"><Algorithm BaseIndex=\"0\" ChildIndex=\"0\" Name=\"never closed\">",
      "<Catalog Name=\"AMP\"><!-- <Algorithm BaseIndex=\"0\" ChildIndex=\"0\"></Algorithm> --></Catalog>",
      "<catalog Name=\"AMP\"><algorithm BaseIndex=\"0\" ChildIndex=\"0\"></algorithm></catalog>",
  };
  for (const auto& xml : cases) EXPECT_EQ(catalog(xml), std::nullopt) << xml;
}

TEST(Catalog, GivesNineArraysInBlockOrderWithModelsInFileOrder) {
  // Code 3 stands before code 1 in the input and must stay there: models are not sorted by code.
  EXPECT_EQ(answer("<Catalog Name=\"RVB\"><Algorithm BaseIndex=\"0\" ChildIndex=\"3\" Name=\"Hall\"></Algorithm>"
                   "<Algorithm BaseIndex=\"0\" ChildIndex=\"1\" Name=\"Room\"></Algorithm></Catalog>"),
            in_block(8, "{\"code\":3,\"name\":\"Hall\",\"params\":[]},{\"code\":1,\"name\":\"Room\",\"params\":[]}"));

  // The catalogs are written in reverse, from block 8 down to 0, while the answer is expected from
  // 0 up. Each model has its block index as code, so a model filed in the wrong place shows at
  // once.
  std::string all;
  std::string expected = "[";
  for (std::size_t b = 0; b < 9; ++b) {
    all += "<Catalog Name=\"" + std::string(kCatalogBlocks[8 - b]) + "\"><Algorithm BaseIndex=\"" +
           std::to_string(8 - b) + "\" ChildIndex=\"0\" Name=\"" + std::string(kCatalogBlocks[8 - b]) +
           " model\"></Algorithm></Catalog>";
    expected += std::string(b ? "," : "") + "[{\"code\":" + std::to_string(b) + ",\"name\":\"" +
                std::string(kCatalogBlocks[b]) + " model\",\"params\":[]}]";
  }
  EXPECT_EQ(answer(all), expected + "]");
}

TEST(Catalog, TakesTheBlockInForceAtTheClosingAlgorithmTag) {
  // The model opens under FX1 in the cases that follow, or after it, and what varies is the
  // Catalog tag seen before it closes.
  const std::string m = "<Algorithm BaseIndex=\"0\" ChildIndex=\"0\" Name=\"A\">";
  EXPECT_EQ(answer("<Catalog Name=\"FX1\">" + m + "<Catalog Name=\"DLY\"></Algorithm>"),
            in_block(7, "{\"code\":0,\"name\":\"A\",\"params\":[]}"));
  // A closing Catalog tag leaves no block in force, so the model that closes after it is dropped.
  // A Catalog with an unknown name has the same effect and does not leave the earlier block
  // standing.
  EXPECT_EQ(answer("<Catalog Name=\"FX1\">" + m + "</Catalog></Algorithm>"), "null");
  EXPECT_EQ(answer("<Catalog Name=\"FX1\">" + m + "<Catalog Name=\"Other\"></Algorithm>"), "null");
  EXPECT_EQ(answer("<Catalog Name=\"FX1\"/>" + m + "</Algorithm>"),  // a self-closing Catalog sets the block
            in_block(0, "{\"code\":0,\"name\":\"A\",\"params\":[]}"));
  // The first Name counts.
  EXPECT_EQ(answer("<Catalog Name=\"NR\" Name=\"EQ\">" + m + "</Algorithm>"),
            in_block(3, "{\"code\":0,\"name\":\"A\",\"params\":[]}"));
}

TEST(Catalog, DropsAModelThatANewAlgorithmInterrupts) {
  // A self-closing Algorithm still opens a model, and since no closing tag follows, the next
  // usable Algorithm replaces it. "lost too" goes the same way although its tag was not
  // self-closing. Only the two models that reach a closing tag are filed.
  EXPECT_EQ(answer("<Catalog Name=\"EQ\"><Algorithm BaseIndex=\"1\" ChildIndex=\"0\" Name=\"lost\"/>"
                   "<Algorithm BaseIndex=\"2\" ChildIndex=\"0\" Name=\"kept\"></Algorithm>"
                   "<Algorithm BaseIndex=\"3\" ChildIndex=\"0\" Name=\"lost too\">"
                   "<Algorithm BaseIndex=\"4\" ChildIndex=\"0\" Name=\"kept too\"></Algorithm></Catalog>"),
            in_block(5, "{\"code\":2,\"name\":\"kept\",\"params\":[]},{\"code\":4,\"name\":\"kept too\",\"params\":[]}"));
  // An Algorithm without both numbers changes nothing: the open model stays open.
  EXPECT_EQ(answer("<Catalog Name=\"EQ\"><Algorithm BaseIndex=\"5\" ChildIndex=\"0\" Name=\"open\">"
                   "<Algorithm BaseIndex=\"x\" ChildIndex=\"0\" Name=\"bad\"><Knob ID=\"1\" Name=\"k\"/>"
                   "</Algorithm></Catalog>"),
            in_block(5, "{\"code\":5,\"name\":\"open\",\"params\":[{\"i\":0,\"name\":\"k\",\"def\":0,\"follows\":null,"
                        "\"type\":\"range\",\"min\":0,\"max\":100,\"smin\":0,\"smax\":100}]}"));
}

TEST(Catalog, MakesCodeAndNameFromTheAlgorithmAttributes) {
  struct Case {
    std::string attributes, code, name;
  };
  // The sum is kept in 16 bits: 65535 + 2 gives 1. A missing or blank name becomes "User" and
  // ChildIndex + 1, which wraps as well, so 65535 gives "User 0"; the bytes E3 80 80 are a wide
  // space and count as blank. Entities are decoded once, so "&amp;lt;" ends as "&lt;", and numeric
  // ones such as "&#38;" stay as written. When an attribute is repeated the first counts: 1 + 2 =
  // 3, not 52.
  const Case cases[] = {
      {"BaseIndex=\"128\" ChildIndex=\"5\" Name=\"Green Drive\"", "133", "\"Green Drive\""},
      {"BaseIndex=\" +16 \" ChildIndex=\"0\" Name=\"  Padded\t\"", "16", "\"Padded\""},
      {"BaseIndex=\"65535\" ChildIndex=\"2\" Name=\"Wraps\"", "1", "\"Wraps\""},
      {"BaseIndex=\"0\" ChildIndex=\"0\"", "0", "\"User 1\""},
      {"BaseIndex=\"0\" ChildIndex=\"9\" Name=\" \xE3\x80\x80 \"", "9", "\"User 10\""},
      {"BaseIndex=\"0\" ChildIndex=\"65535\" Name=\"\"", "65535", "\"User 0\""},
      {"BaseIndex=\"1\" ChildIndex=\"2\" Name=\"Rock &amp; Roll\"", "3", "\"Rock & Roll\""},
      {"BaseIndex=\"1\" ChildIndex=\"2\" Name=\"&amp;lt;b&amp;gt;\"", "3", "\"&lt;b&gt;\""},
      {"BaseIndex=\"1\" ChildIndex=\"2\" Name=\"Say &quot;hi&quot; \\ &#38;\"", "3", "\"Say \\\"hi\\\" \\\\ &#38;\""},
      {"BaseIndex=\"1\" ChildIndex=\"2\" Name=\"Caf\xC3\xA9 \xFF\"", "3", "\"Caf\xC3\xA9 \xEF\xBF\xBD\""},
      {"ChildIndex=\"2\" BaseIndex=\"1\" BaseIndex=\"50\" Name=\"First wins\"", "3", "\"First wins\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(answer("<Catalog Name=\"CAB\"><Algorithm " + c.attributes + "></Algorithm></Catalog>"),
              in_block(4, "{\"code\":" + c.code + ",\"name\":" + c.name + ",\"params\":[]}"))
        << c.attributes;
  }
  // An index must be a whole number from 0 to 65535 in quotes. One bad index makes the tag
  // unusable, so no model is opened and the closing tag has nothing to file.
  const std::string unusable[] = {"BaseIndex=\"65536\" ChildIndex=\"0\"", "BaseIndex=\"-1\" ChildIndex=\"0\"",
                                  "BaseIndex=\"1.0\" ChildIndex=\"0\"", "BaseIndex=\"\" ChildIndex=\"0\"",
                                  "ChildIndex=\"0\"", "BaseIndex=1 ChildIndex=\"0\""};
  for (const auto& a : unusable) {
    EXPECT_EQ(answer("<Catalog Name=\"CAB\"><Algorithm " + a + "></Algorithm></Catalog>"), "null") << a;
  }
}

TEST(Catalog, WritesEachKindOfParameterWithItsOwnMembers) {
  // The member i is ID minus 1. Min and max come from Min and Max when both are given, else from
  // the display range, as with Freq at 20 to 2000; smin and smax come from the display range
  // alone. A range with no attributes is 0 to 100, as with Level. Switches and choices carry no
  // range members.
  EXPECT_EQ(answer(amp_model("<Knob ID=\"1\" Name=\"Gain\" DisplayMin=\"0\" DisplayMax=\"10\" Min=\"0\" Max=\"100\" "
                             "DefaultValue=\"50\"/>"
                             "<Switch ID=\"2\" Name=\"Bright\" DefaultValue=\"1\"/>"
                             "<Combox ID=\"3\" Name=\"Mode\" DefaultValue=\"2\"><Menu Name=\"A\"/><Menu Name=\"B\"/>"
                             "<Menu Name=\"C\"/></Combox>"
                             "<Slider ID=\"4\" Name=\"Level\"/><TextEditor ID=\"5\" Name=\"Freq\" DisplayMin=\"20\" "
                             "DisplayMax=\"2000\" bind=\"Mode\"/>")),
            amp_answer("{\"i\":0,\"name\":\"Gain\",\"def\":50,\"follows\":null,\"type\":\"range\",\"min\":0,"
                       "\"max\":100,\"smin\":0,\"smax\":10},"
                       "{\"i\":1,\"name\":\"Bright\",\"def\":1,\"follows\":null,\"type\":\"switch\"},"
                       "{\"i\":2,\"name\":\"Mode\",\"def\":2,\"follows\":null,\"type\":\"choice\","
                       "\"choices\":[\"A\",\"B\",\"C\"]},"
                       "{\"i\":3,\"name\":\"Level\",\"def\":0,\"follows\":null,\"type\":\"range\",\"min\":0,"
                       "\"max\":100,\"smin\":0,\"smax\":100},"
                       "{\"i\":4,\"name\":\"Freq\",\"def\":0,\"follows\":\"Mode\",\"type\":\"range\",\"min\":20,"
                       "\"max\":2000,\"smin\":20,\"smax\":2000}"));
}

// The members of one range knob after "i", for the rules of range, name and default.
TEST(Catalog, ReadsRangeNameAndDefaultByTheirRules) {
  // Here json holds what follows the "i" member, which is 0 in each row because the ID is fixed at
  // 1.
  struct Case {
    std::string attributes, json;
  };
  // Bounds are rounded and defaults cut: Max 99.5 gives 100 but DefaultValue 99.9 gives 99. Both
  // are then held within 0 to 16383, so -12 gives 0 and 20000 gives 16383. Min without a usable
  // Max is ignored and the display range used instead. Shown bounds are floats, hence 16777217
  // becomes 16777216, and they are written out without an exponent. Minus zero is shown as 0.
  const Case cases[] = {
      {"DisplayMin=\"-12\" DisplayMax=\"12\"", "\"name\":\"?\",\"def\":0,\"follows\":null,\"type\":\"range\","
                                               "\"min\":0,\"max\":12,\"smin\":-12,\"smax\":12"},
      {"DisplayMin=\"1\" DisplayMax=\"9\" Min=\"0\"", "\"name\":\"?\",\"def\":0,\"follows\":null,\"type\":\"range\","
                                                      "\"min\":1,\"max\":9,\"smin\":1,\"smax\":9"},
      {"DisplayMin=\"1\" DisplayMax=\"9\" Min=\"0\" Max=\"x\"", "\"name\":\"?\",\"def\":0,\"follows\":null,"
                                                                "\"type\":\"range\",\"min\":1,\"max\":9,\"smin\":1,"
                                                                "\"smax\":9"},
      {"Min=\"20000\" Max=\"99.5\" DefaultValue=\"99.9\"", "\"name\":\"?\",\"def\":99,\"follows\":null,"
                                                            "\"type\":\"range\",\"min\":16383,\"max\":100,"
                                                            "\"smin\":0,\"smax\":100"},
      {"Min=\"-5\" Max=\"2.49\" DefaultValue=\"-3\"", "\"name\":\"?\",\"def\":0,\"follows\":null,\"type\":\"range\","
                                                      "\"min\":0,\"max\":2,\"smin\":0,\"smax\":100"},
      {"Min=\"0.5\" Max=\"1e400\" DefaultValue=\"1e30\"", "\"name\":\"?\",\"def\":16383,\"follows\":null,"
                                                           "\"type\":\"range\",\"min\":1,\"max\":16383,\"smin\":0,"
                                                           "\"smax\":100"},
      {"DisplayMin=\"0.1\" DisplayMax=\"1e20\"", "\"name\":\"?\",\"def\":0,\"follows\":null,\"type\":\"range\","
                                                 "\"min\":0,\"max\":16383,\"smin\":0.1,"
                                                 "\"smax\":100000000000000000000"},
      {"DisplayMin=\"-0\" DisplayMax=\"0.00001\"", "\"name\":\"?\",\"def\":0,\"follows\":null,\"type\":\"range\","
                                                   "\"min\":0,\"max\":0,\"smin\":0,\"smax\":0.00001"},
      {"DisplayMin=\"16777217\" DisplayMax=\"-2.5e-3\"", "\"name\":\"?\",\"def\":0,\"follows\":null,"
                                                         "\"type\":\"range\",\"min\":16383,\"max\":0,"
                                                         "\"smin\":16777216,\"smax\":-0.0025"},
      {"DisplayMin=\"3.4028235e38\" DisplayMax=\"1e-45\"",
       "\"name\":\"?\",\"def\":0,\"follows\":null,\"type\":\"range\",\"min\":16383,\"max\":0,"
       "\"smin\":340282350000000000000000000000000000000,"
       "\"smax\":0.000000000000000000000000000000000000000000001"},
      {"DisplayMin=\"123.456\" DisplayMax=\"-7.5e3\"", "\"name\":\"?\",\"def\":0,\"follows\":null,"
                                                     "\"type\":\"range\",\"min\":123,\"max\":0,"
                                                     "\"smin\":123.456,\"smax\":-7500"},
      // An infinite shown bound has no JSON form and counts as missing.
      {"DisplayMin=\"-1e39\" DisplayMax=\"1e39\"", "\"name\":\"?\",\"def\":0,\"follows\":null,\"type\":\"range\","
                                                   "\"min\":0,\"max\":100,\"smin\":0,\"smax\":100"},
      {"DisplayMin=\"inf\" DisplayMax=\"0x10\"", "\"name\":\"?\",\"def\":0,\"follows\":null,\"type\":\"range\","
                                                 "\"min\":0,\"max\":100,\"smin\":0,\"smax\":100"},
      {"Name=\" Drive &amp; Tone \" bind=\"&lt;Sync&gt;\"", "\"name\":\" Drive & Tone \",\"def\":0,"
                                                            "\"follows\":\"<Sync>\",\"type\":\"range\",\"min\":0,"
                                                            "\"max\":100,\"smin\":0,\"smax\":100"},
      {"Name=\"line\nbreak\x01\" bind=\"\"", "\"name\":\"line\\nbreak\\u0001\",\"def\":0,\"follows\":\"\","
                                             "\"type\":\"range\",\"min\":0,\"max\":100,\"smin\":0,\"smax\":100"},
  };
  // Parameter names keep their outer spaces, unlike model names, and a missing one is "?". An
  // empty bind gives an empty text, whereas a missing bind gives null.
  for (const auto& c : cases) {
    EXPECT_EQ(answer(amp_model("<Knob ID=\"1\" " + c.attributes + "/>")), amp_answer("{\"i\":0," + c.json + "}"))
        << c.attributes;
  }
}

TEST(Catalog, TakesIdsOneToFifteenAndMovesAClashingIndexUp) {
  // Returns the indices in file order. The single -1 stands for "not exactly one AMP model", which
  // keeps the lambda from reading a model that is not there.
  auto indices = [](std::string_view params) {
    auto cat = scan_catalog(amp_model(params));
    std::vector<int> out;
    if (cat.blocks[2].size() != 1) return std::vector<int>{-1};
    for (const auto& p : cat.blocks[2][0].params) out.push_back(p.i);
    return out;
  };
  // The ID is cut to a whole number before the check, so 0.99 is 0 and refused, while 15.99 is 15
  // and gives index 14, and 1.9 gives 0.
  EXPECT_EQ(indices("<Knob ID=\"16\"/><Knob ID=\"0\"/><Knob ID=\"-3\"/><Knob ID=\"0.99\"/><Knob ID=\"x\"/>"
                    "<Knob/><Knob ID=\"1e400\"/><Knob ID=\"15.99\"/><Knob ID=\"1.9\"/>"),
            (std::vector<int>{14, 0}));
  // The second ID 3 finds index 2 taken and moves to 3. That pushes ID 4, whose own index is 3, on
  // to 4, so a clash can shift later parameters that had no clash of their own.
  EXPECT_EQ(indices("<Knob ID=\"3\"/><Switch ID=\"3\"/><Combox ID=\"4\"/>"), (std::vector<int>{2, 3, 4}));
  // Both repeats of ID 1 start again from index 0, pass 0 and 1, and take the first free ones, 2
  // and then 3.
  EXPECT_EQ(indices("<Knob ID=\"2\"/><Knob ID=\"1\"/><Knob ID=\"1\"/><Knob ID=\"1\"/>"),
            (std::vector<int>{1, 0, 2, 3}));
  // The limit of 15 applies to the ID alone; moving up may give indices past 14.
  EXPECT_EQ(indices("<Knob ID=\"15\"/><Knob ID=\"15\"/><Knob ID=\"15\"/>"), (std::vector<int>{14, 15, 16}));

  // Indices count modulo 256: past 255 the search goes on from 0, and once
  // every index is given out further parameters find no place.
  std::string many;
  // All 300 knobs ask for index 14. The first 242 take 14 to 255, the next 14 take 0 to 13, and
  // the last 44 are dropped.
  for (int k = 0; k < 300; ++k) many += "<Knob ID=\"15\"/>";
  auto got = indices(many);
  // This must stop the test when the size is wrong, since the checks below read got by position,
  // up to 255.
  ASSERT_EQ(got.size(), 256u);
  EXPECT_EQ(got[240], 254);
  EXPECT_EQ(got[241], 255);
  EXPECT_EQ(got[242], 0);
  EXPECT_EQ(got[255], 13);
  // A new model starts with all indices free.
  auto two = scan_catalog("<Catalog Name=\"NR\"><Algorithm BaseIndex=\"0\" ChildIndex=\"0\"><Knob ID=\"1\"/>"
                          "</Algorithm><Algorithm BaseIndex=\"0\" ChildIndex=\"1\"><Knob ID=\"1\"/></Algorithm>");
  ASSERT_EQ(two.blocks[3].size(), 2u);
  EXPECT_EQ(two.blocks[3][1].params.at(0).i, 0);
}

TEST(Catalog, IgnoresParametersOutsideAModel) {
  // The Knob and the Combox come before the Algorithm tag, so they belong to no model and are not
  // carried into the one that opens later. The stray Menu sits inside the model but has no list to
  // join.
  EXPECT_EQ(answer("<Catalog Name=\"AMP\"><Knob ID=\"1\"/><Combox ID=\"2\"><Menu Name=\"x\"/></Combox>"
                   "<Algorithm BaseIndex=\"0\" ChildIndex=\"1\" Name=\"M\"><Menu Name=\"stray\"/></Algorithm>"
                   "</Catalog>"),
            amp_answer(""));
}

TEST(Catalog, CollectsMenuItemsOnlyBetweenAnAcceptedComboxAndItsClosingTag) {
  struct Case {
    std::string params, json;
  };
  // Two conditions decide where a Menu goes: a list must be open, and the last parameter must be a
  // choice. A self-closing Combox opens no list, but it does not close one either. So in the row
  // with D inside C the list is still open and "b" goes to D, the last choice, while after the
  // knob K the same "b" is dropped. A Menu without a name adds "?".
  const Case cases[] = {
      {"<Combox ID=\"1\" Name=\"C\"><Menu Name=\"a\"/><Menu/><Menu Name=\"&amp;b\"></Menu></Combox><Menu Name=\"z\"/>",
       "{\"i\":0,\"name\":\"C\",\"def\":0,\"follows\":null,\"type\":\"choice\",\"choices\":[\"a\",\"?\",\"&b\"]}"},
      {"<Combox ID=\"1\" Name=\"C\"/><Menu Name=\"a\"/>",
       "{\"i\":0,\"name\":\"C\",\"def\":0,\"follows\":null,\"type\":\"choice\",\"choices\":[]}"},
      // A Combox that is not accepted opens no list.
      {"<Combox ID=\"1\" Name=\"C\"/><Combox ID=\"99\"><Menu Name=\"a\"/></Combox>",
       "{\"i\":0,\"name\":\"C\",\"def\":0,\"follows\":null,\"type\":\"choice\",\"choices\":[]}"},
      // Items go to the last parameter only while it is a choice.
      {"<Combox ID=\"1\" Name=\"C\"><Menu Name=\"a\"/><Knob ID=\"2\" Name=\"K\"/><Menu Name=\"b\"/></Combox>",
       "{\"i\":0,\"name\":\"C\",\"def\":0,\"follows\":null,\"type\":\"choice\",\"choices\":[\"a\"]},"
       "{\"i\":1,\"name\":\"K\",\"def\":0,\"follows\":null,\"type\":\"range\",\"min\":0,\"max\":100,\"smin\":0,"
       "\"smax\":100}"},
      {"<Combox ID=\"1\" Name=\"C\"><Menu Name=\"a\"/><Combox ID=\"2\" Name=\"D\"/><Menu Name=\"b\"/></Combox>",
       "{\"i\":0,\"name\":\"C\",\"def\":0,\"follows\":null,\"type\":\"choice\",\"choices\":[\"a\"]},"
       "{\"i\":1,\"name\":\"D\",\"def\":0,\"follows\":null,\"type\":\"choice\",\"choices\":[\"b\"]}"},
      // A Combox gets no range even when it has range attributes.
      {"<Combox ID=\"1\" Name=\"C\" Min=\"0\" Max=\"3\" DefaultValue=\"3.7\"></Combox>",
       "{\"i\":0,\"name\":\"C\",\"def\":3,\"follows\":null,\"type\":\"choice\",\"choices\":[]}"},
  };
  for (const auto& c : cases) EXPECT_EQ(answer(amp_model(c.params)), amp_answer(c.json)) << c.params;
}

TEST(Catalog, SurvivesBrokenMarkupKeepingWhatCameBefore) {
  // The good model is closed before each tail begins, so it is already filed. The Catalog is left
  // open on purpose, to let the tails continue inside it.
  const std::string good =
      "<Catalog Name=\"FX2\"><Algorithm BaseIndex=\"0\" ChildIndex=\"0\" Name=\"Good\"></Algorithm>";
  const std::string good_json = in_block(1, "{\"code\":0,\"name\":\"Good\",\"params\":[]}");
  // The tails end inside a quoted value, a tag, a comment, a closing tag or an open model. In none
  // of them is a second Algorithm closed, so no second model may appear, and stray closing tags
  // must change nothing.
  const std::string tails[] = {
      "<Algorithm BaseIndex=\"0\" ChildIndex=\"1\" Name=\"cut",
      "<Algorithm BaseIndex=\"0\" ChildIndex=\"1\" Name=\"open\"><Knob ID=\"1\"",
      "<!-- <Algorithm BaseIndex=\"0\" ChildIndex=\"1\"></Algorithm>",
      "<Algorithm BaseIndex=\"0\" ChildIndex=\"1\" Name=\"open\"></Algorithm",
      "<Unknown><Thing a=\"b\"/></Unknown><Algorithm BaseIndex=\"0\" ChildIndex=\"1\">",
      "</Knob></Menu></Switch><Catalog",
      "<",
  };
  for (const auto& tail : tails) EXPECT_EQ(answer(good + tail), good_json) << tail;
}

TEST(Catalog, ReadsQuotedGreaterThanSignsCommentsAndOddSpacing) {
  // A ">" inside quotes does not end a tag, and spaces, tabs or line breaks may stand around names
  // and "=". The commented-out Knob must leave no parameter, or the answer would hold three. The
  // ID " 2 " is read as 2.
  EXPECT_EQ(answer("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- a list -->\n"
                   "<Catalog\tName=\"AMP\" >\n  <Algorithm\n BaseIndex = \"0\"\r\n ChildIndex=\"1\" Name=\"M\">"
                   "<Knob ID=\"1\" Name=\"a > b\" /><!-- <Knob ID=\"2\"/> --><Junk/>"
                   "<Switch  ID=\" 2 \"  Name=\"On\"/></Algorithm   ></Catalog>"),
            amp_answer("{\"i\":0,\"name\":\"a > b\",\"def\":0,\"follows\":null,\"type\":\"range\",\"min\":0,"
                       "\"max\":100,\"smin\":0,\"smax\":100},"
                       "{\"i\":1,\"name\":\"On\",\"def\":0,\"follows\":null,\"type\":\"switch\"}"));
}

TEST(Catalog, ScansAHugeNumberOfTagsAndDigits) {
  // Length alone must not spoil a number: 100000 zeros before a 7 still give 7. The long run of
  // nines is past the float range, so smax falls back to 100, and the tiny default is cut to 0.
  std::string xml = "<Catalog Name=\"DLY\"><Algorithm BaseIndex=\"" + std::string(100000, '0') +
                    "7\" ChildIndex=\"0\" Name=\"Long\"><Knob ID=\"1\" DisplayMax=\"" + std::string(100000, '9') +
                    "\" DefaultValue=\"0." + std::string(100000, '0') + "1\"/>";
  // No Combox is open here, so the 20000 Menu tags add nothing and Foo is unknown. The params list
  // must still hold just the one knob.
  for (int k = 0; k < 20000; ++k) xml += "<Menu Name=\"m\"/><Foo/>";
  xml += "</Algorithm></Catalog>";
  auto cat = scan_catalog(xml);
  // DLY is block 7. The size checks stop the test before the elements are read.
  ASSERT_EQ(cat.blocks[7].size(), 1u);
  EXPECT_EQ(cat.blocks[7][0].code, 7);
  ASSERT_EQ(cat.blocks[7][0].params.size(), 1u);
  EXPECT_EQ(cat.blocks[7][0].params[0].smax, 100);  // too large for a float: missing
  EXPECT_EQ(cat.blocks[7][0].params[0].def, 0);
}

}  // namespace
}  // namespace proto
