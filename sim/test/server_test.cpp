// The dev server: its flags, its content types, the /midi link's pedal end,
// and the endpoints of a running server.
#include <httplib.h>

#include <unistd.h>

#include <filesystem>
#include <future>
#include <set>
#include <fstream>
#include <thread>

#include "sim/src/hex.hpp"
#include "sim/src/midi_link.hpp"
#include "sim/src/server.hpp"
#include "running_server.hpp"
#include "support.hpp"

namespace sim::test {
namespace {

// Tests the server from its parts up to the whole. Flags, content types and hex lines are plain
// functions called directly, and parse_flags answers with a configuration, an error or a wish for
// help. MidiLink is tested on a clock the test owns, so a reply that waits for the pedal takes no
// real time and the moments waited for can be checked exactly. The last tests use the
// RunningServer fixture, which starts a DevServer on its own thread, and speak HTTP to it.
std::variant<ServerConfig, FlagError, HelpWanted> flags(std::vector<const char*> args) {
  // parse_flags takes its arguments as main gets them, with the program's name in the first place.
  args.insert(args.begin(), "toneloom-sim");
  ServerConfig defaults;
  // Gives the default site a value of its own, so that a test can tell a default that was kept
  // from a path that was set.
  defaults.site = "/site";
  return parse_flags(static_cast<int>(args.size()), args.data(), defaults);
}

TEST(ServerFlags, GoodFlagsSetTheConfiguration) {
  // Both ways of giving a value are mixed here on purpose of coverage: the next argument, as in
  // --port 9000, and the equals sign, as in --seed=42.
  auto parsed = flags({"--port", "9000", "--seed=42", "--kju", "off", "--no-eq", "--latency", "30", "--jitter=5",
                       "--silent-from", "60000", "--silent-for", "2500", "--drop-answer", "7", "--damage-checksum", "2", "--damage-scenes", "6",
                       "--damage-scenes-count", "3",
                       "--refuse-packet", "3",
                       "--knob-every", "250", "--knob-from", "1000", "--knob-count", "4", "--scene-press", "5000",
                       "--scene-press-to", "3", "--save-busy", "1500", "--site", "/tmp/x",
                       "--model-list", "/tmp/m.xml", "--demo"});
  // The std::get in the message runs only when the check fails. On a good parse it would throw, as
  // the variant then holds no FlagError.
  ASSERT_TRUE(std::holds_alternative<ServerConfig>(parsed)) << std::get<FlagError>(parsed).text;
  const auto& c = std::get<ServerConfig>(parsed);
  EXPECT_EQ(c.port, 9000);
  EXPECT_EQ(c.site, "/tmp/x");
  EXPECT_EQ(c.model_list, "/tmp/m.xml");
  EXPECT_EQ(c.pedal.seed, 42u);
  EXPECT_TRUE(c.pedal.demo);
  EXPECT_FALSE(c.pedal.kju);
  // Settings and scenes were not named in the flags and have to stay on beside the eq that was
  // switched off.
  EXPECT_TRUE(c.pedal.settings);
  EXPECT_FALSE(c.pedal.eq);
  EXPECT_TRUE(c.pedal.scenes);
  EXPECT_EQ(c.pedal.faults.latency_ms, 30u);
  EXPECT_EQ(c.pedal.faults.jitter_ms, 5u);
  EXPECT_EQ(c.pedal.faults.silent_from_ms, 60000u);
  EXPECT_EQ(c.pedal.faults.silent_for_ms, 2500u);
  EXPECT_EQ(c.pedal.faults.drop_answer, 7u);
  EXPECT_EQ(c.pedal.faults.damage_checksum, 2u);
  EXPECT_EQ(c.pedal.faults.damage_scene_data, 6u);
  EXPECT_EQ(c.pedal.faults.damage_scene_count, 3u);
  EXPECT_EQ(c.pedal.faults.refuse_packet, 3u);
  EXPECT_EQ(c.pedal.faults.knob_every_ms, 250u);
  EXPECT_EQ(c.pedal.faults.knob_from_ms, 1000u);
  EXPECT_EQ(c.pedal.faults.knob_count, 4u);
  EXPECT_EQ(c.pedal.faults.scene_press_ms, 5000u);
  EXPECT_EQ(c.pedal.faults.scene_press_to, 3);
  EXPECT_EQ(c.pedal.faults.save_busy_ms, 1500u);

  auto searched = flags({"--port-from", "8750", "--downloads", "/tmp/d", "--compressed=/tmp/c"});
  ASSERT_TRUE(std::holds_alternative<ServerConfig>(searched));
  EXPECT_EQ(std::get<ServerConfig>(searched).port, 8750);
  // --port-from sets the same port as --port but also allows moving on to the next free one, and
  // --port alone leaves that off.
  EXPECT_TRUE(std::get<ServerConfig>(searched).next_free);
  EXPECT_EQ(std::get<ServerConfig>(searched).downloads, "/tmp/d");
  EXPECT_EQ(std::get<ServerConfig>(searched).compressed, "/tmp/c");
  EXPECT_FALSE(std::get<ServerConfig>(flags({"--port", "8750"})).next_free);

  auto plain = flags({});
  ASSERT_TRUE(std::holds_alternative<ServerConfig>(plain));
  EXPECT_EQ(std::get<ServerConfig>(plain).site, "/site");
  EXPECT_TRUE(std::holds_alternative<HelpWanted>(flags({"--help"})));
}

TEST(ServerFlags, BadFlagsAreRefusedWithAClearMessage) {
  struct Case {
    std::vector<const char*> args;
    const char* message;
  };
  // A port out of range gets the same message as text that is no number, while the latency names
  // its limit. The last group of rules concerns flags that mean nothing alone: --knob-count needs
  // --knob-every, and --silent-for needs --silent-from. An empty value, as in --site=, counts as a
  // missing path.
  const Case cases[] = {
      {{"--bogus"}, "unknown flag --bogus"},
      {{"--port"}, "--port needs a value"},
      {{"--port", "70000"}, "--port wants a whole number, not \"70000\""},
      {{"--port", "-1"}, "--port wants a whole number, not \"-1\""},
      {{"--seed", "12x"}, "--seed wants a whole number, not \"12x\""},
      {{"--kju", "maybe"}, "--kju wants on or off, not \"maybe\""},
      {{"--latency", "99999"}, "--latency wants milliseconds up to 60000, not \"99999\""},
      {{"--no-eq=1"}, "--no-eq takes no value"},
      {{"--demo=yes"}, "--demo takes no value"},
      {{"--site="}, "--site needs a path"},
      {{"--knob-count", "3"}, "--knob-from and --knob-count need --knob-every"},
      {{"--silent-for", "3"}, "--silent-for needs --silent-from"},
      {{"extra"}, "unknown flag extra"},
      {{"--scene-press-to", "4"}, "--scene-press-to wants a scene from 0 to 3, not \"4\""},
  };
  for (const Case& c : cases) {
    auto parsed = flags(c.args);
    // Has to stop the test on failure, because the std::get after it throws when the variant holds
    // something else.
    ASSERT_TRUE(std::holds_alternative<FlagError>(parsed)) << c.message;
    EXPECT_EQ(std::get<FlagError>(parsed).text, c.message);
  }
}

TEST(ServerContentTypes, FilesAreServedWithTheTypeOfTheirEnding) {
  // Capitals in an ending make no difference, as x.PNG shows. In a.b/noext the dot belongs to the
  // folder, so the file has no ending and gets the general type.
  const std::pair<const char*, const char*> cases[] = {
      {"index.html", "text/html; charset=utf-8"},     {"/app.js", "text/javascript; charset=utf-8"},
      {"gear.mjs", "text/javascript; charset=utf-8"}, {"style.css", "text/css; charset=utf-8"},
      {"core.wasm", "application/wasm"},              {"assets/logo.svg", "image/svg+xml"},
      {"fonts/a.woff2", "font/woff2"},                {"x.PNG", "image/png"},
      {"a.b/noext", "application/octet-stream"},      {"favicon.ico", "image/x-icon"},
  };
  for (auto [path, type] : cases) EXPECT_EQ(content_type_for(path), type) << path;
}

TEST(HexLines, MessagesTravelAsHexLinesBothWays) {
  // Blank lines, a carriage return and blanks around a line are fine.
  auto ok = parse_hex_lines("f07ff7\n\n  b00001 \r\nC005\n");
  ASSERT_TRUE(std::holds_alternative<std::vector<Bytes>>(ok));
  // Five lines give three messages, and the blank one leaves no empty message behind. Capital
  // digits are read, but writing uses small ones.
  EXPECT_EQ(std::get<std::vector<Bytes>>(ok), (std::vector<Bytes>{{0xF0, 0x7F, 0xF7}, {0xB0, 0x00, 0x01}, {0xC0, 0x05}}));
  // Each message ends with a newline, the last one too, and no messages give an empty body.
  EXPECT_EQ(hex_lines({{0xF0, 0x0A, 0xF7}, {0xC0, 0x05}}), "f00af7\nc005\n");
  EXPECT_EQ(hex_lines({}), "");
}

TEST(HexLines, BrokenHexIsRefusedNamingTheLine) {
  // Lines count from 1. The third text has six characters, an even number, so it is the blank
  // itself that is refused and not the length.
  const std::pair<const char*, const char*> cases[] = {
      {"f07", "line 1: an odd number of hex digits"},
      {"f0f7\nzz", "line 2: not a hex digit"},
      {"f0 7f0", "line 1: not a hex digit"},  // a blank does not separate bytes
  };
  for (auto [text, message] : cases) {
    auto parsed = parse_hex_lines(text);
    ASSERT_TRUE(std::holds_alternative<HexError>(parsed)) << text;
    EXPECT_EQ(std::get<HexError>(parsed).text, message);
  }
}

// A link on a clock the test moves; waiting moves it too.
struct FakeLink {
  // Starts at 0; a test sets it to the moment at which its next post arrives.
  std::uint64_t now = 0;
  // Holds the moments waited for as points on the clock, not as lengths of time.
  std::vector<std::uint64_t> waits;
  // Declared after now and waits because members are set up in this order and the callbacks given
  // to the link use both.
  MidiLink link;
  explicit FakeLink(Options o)
      : link(
            o, [this] { return now; },
            [this](std::uint64_t until) {
              waits.push_back(until);
              // The larger of the two keeps the clock from running backwards when the moment has
              // already passed.
              now = std::max(now, until);
            }) {}
};

const std::string kIdentifyHex = "f021257f4d502d321100000500f7";
// Ends with a newline because replies are written as hex lines, while a request may leave it out.
const std::string kIdentifyAnswerHex = "f021257f4d502d3212000005000005f7\n";

TEST(MidiLinkEnd, AnIdentificationRequestIsAnsweredInTheSameReply) {
  FakeLink f(quiet_options());
  Reply r = f.link.post(kIdentifyHex);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, kIdentifyAnswerHex);
  // With no latency the answer is due at the moment of the request, so there is nothing to wait
  // for.
  EXPECT_TRUE(f.waits.empty());
}

TEST(MidiLinkEnd, ALatePedalIsWaitedForSoThatItsAnswerStillTravelsWithTheReply) {
  Options o = quiet_options();
  o.faults.latency_ms = 300;
  FakeLink f(o);
  f.now = 1000;
  Reply r = f.link.post(kIdentifyHex);
  EXPECT_EQ(r.body, kIdentifyAnswerHex);
  // The request came at 1000 and the pedal takes 300, so the link waits once, until 1300.
  EXPECT_EQ(f.waits, std::vector<std::uint64_t>{1300});
}

TEST(MidiLinkEnd, ABusySavesAnswerIsHeldForUntilTheSaveEnds) {
  Options o = quiet_options();
  o.faults.save_busy_ms = 9000;  // longer than the editor waits for a save on its own clock
  FakeLink f(o);
  f.now = 1000;
  // The save itself is not answered: its reply comes at once, empty.
  EXPECT_EQ(f.link.post(hex_lines({data(0x00020607, {1, 5})})).body, "");
  EXPECT_TRUE(f.waits.empty());
  // The save began at 1000 and keeps the pedal busy for 9000, until 10000. Asking at 1300 must not
  // start that time afresh.
  f.now = 1300;
  // The identification request after it is answered when the save is over.
  EXPECT_EQ(f.link.post(kIdentifyHex).body, kIdentifyAnswerHex);
  EXPECT_EQ(f.waits, std::vector<std::uint64_t>{10000});
  EXPECT_EQ(f.link.post(kIdentifyHex).body, kIdentifyAnswerHex);  // busy no more
  // Still the one wait from before: the second request arrives at 10000, when the pedal is free
  // again.
  EXPECT_EQ(f.waits.size(), 1u);
}

TEST(MidiLinkEnd, WhatThePedalNeverAnswersIsNotWaitedFor) {
  struct Case {
    const char* what;
    Options options;
  } cases[] = {
      {"a dropped answer", quiet_options()},
      {"a pedal gone silent before its answer", quiet_options()},
  };
  // Both cases have latency, so that there would be a wait if an answer were to come. The first
  // loses answer number 1. In the second the answer would be due at 1500, after the silence that
  // starts at 1200.
  cases[0].options.faults.latency_ms = 500;
  cases[0].options.faults.drop_answer = 1;
  cases[1].options.faults.latency_ms = 500;
  cases[1].options.faults.silent_from_ms = 1200;
  for (auto& c : cases) {
    FakeLink f(c.options);
    f.now = 1000;
    EXPECT_EQ(f.link.post(kIdentifyHex).body, "") << c.what;
    // The link has to find out beforehand that no answer will come. Waiting first and then
    // replying with nothing would give the same body but fail here.
    EXPECT_TRUE(f.waits.empty()) << c.what;
  }
}

TEST(MidiLinkEnd, JitterHoldsEachReplyOnlyAsLongAsItsOwnAnswer) {
  Options o = quiet_options(3);
  o.faults.latency_ms = 20;
  o.faults.jitter_ms = 100;
  FakeLink f(o);
  std::set<std::uint64_t> delays;
  for (int k = 0; k < 50; ++k) {
    // Rounds start 1000 ms apart and an answer takes at most 120, so no round runs into the next.
    f.now = 1000u * (k + 1);
    const std::uint64_t sent = f.now;
    const std::size_t waits = f.waits.size();
    EXPECT_EQ(f.link.post(kIdentifyHex).body, kIdentifyAnswerHex);
    // One post makes one wait, so the last entry in waits belongs to this round.
    ASSERT_EQ(f.waits.size(), waits + 1);
    const std::uint64_t delay = f.waits.back() - sent;
    EXPECT_GE(delay, 20u);
    // 20 of latency plus at most 100 of jitter.
    EXPECT_LE(delay, 120u);
    delays.insert(delay);
  }
  // Random extras, not the whole jitter every time.
  EXPECT_GT(delays.size(), 10u);
  // The shortest delay has to stay well below 120, which it could not if replies were held for the
  // full jitter.
  EXPECT_LT(*delays.begin(), 100u);
}

TEST(MidiLinkEnd, WhatThePedalSaidUnaskedComesWithTheNextReplyInOrder) {
  Options o = quiet_options();
  o.faults.knob_every_ms = 100;
  o.faults.knob_count = 3;
  FakeLink f(o);
  // By this time the three knob messages, 100 ms apart, are all due, so the reply carries them and
  // the identification answer, four in all.
  f.now = 1000;
  Reply r = f.link.post(kIdentifyHex);
  auto lines = parse_hex_lines(r.body);
  ASSERT_TRUE(std::holds_alternative<std::vector<Bytes>>(lines));
  const auto& got = std::get<std::vector<Bytes>>(lines);
  ASSERT_EQ(got.size(), 4u);
  // The mask leaves out the second-highest byte of the address, which may differ between the
  // messages: 0x10050002 and 0x10000002 both pass.
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(proto::recognise_frame(got[k])->address & 0xFF00FFFFu, 0x10000002u);
  EXPECT_EQ(hex_lines({got[3]}), kIdentifyAnswerHex);
  // An empty body only collects: nothing more is due.
  EXPECT_EQ(f.link.post("").body, "");
}

TEST(MidiLinkEnd, BodiesThatAreNoMidiGetA400AndTheShortReason) {
  FakeLink f(quiet_options());
  // Hex is checked before MIDI, and the length before the digits: hello has five characters, so it
  // is called odd. The rest is good hex but bad MIDI, such as f0217f without its closing f7, b000
  // with one data byte too few, and f08012f7 with a status byte inside a SysEx message. In f0f7
  // followed by 7f the first message is fine, yet the body is refused as a whole.
  const std::pair<const char*, const char*> cases[] = {
      {"f0217", "line 1: an odd number of hex digits\n"},
      {"hello", "line 1: an odd number of hex digits\n"},
      {"f0217f", "message 1: not a MIDI message\n"},
      {"f0f7\n7f", "message 2: not a MIDI message\n"},
      {"b000", "message 1: not a MIDI message\n"},
      {"f08012f7", "message 1: not a MIDI message\n"},
      {"fe", "message 1: not a MIDI message\n"},
  };
  for (auto [body, text] : cases) {
    Reply r = f.link.post(body);
    EXPECT_EQ(r.status, 400) << body;
    EXPECT_EQ(r.body, text) << body;
  }
  // The pedal heard none of it and still answers.
  EXPECT_EQ(f.link.post(kIdentifyHex).body, kIdentifyAnswerHex);
}

TEST_F(RunningServer, ServesTheSiteWithItsContentTypes) {
  httplib::Client client("127.0.0.1", port_);
  const std::pair<const char*, const char*> cases[] = {
      {"/", "text/html; charset=utf-8"},
      {"/app.mjs", "text/javascript; charset=utf-8"},
      {"/core.wasm", "application/wasm"},
      {"/fonts/a.woff2", "font/woff2"},
  };
  for (auto [path, type] : cases) {
    auto res = client.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 200) << path;
    EXPECT_EQ(res->get_header_value("Content-Type"), type) << path;
  }
  // The length is given because the text starts with a zero byte, at which a string made from the
  // literal alone would end.
  EXPECT_EQ(client.Get("/core.wasm")->body, std::string("\0asm", 4));
  // Every answer carries the policy, the pages' and the pedal's alike.
  for (int k = 0; k < 3; ++k) {
    // A page, a missing file and a pedal answer are produced in different ways, so each is asked
    // for its headers.
    auto res = k == 0 ? client.Get("/") : k == 1 ? client.Get("/missing.js") : client.Post("/midi", kIdentifyHex, "text/plain");
    ASSERT_TRUE(res) << k;
    EXPECT_EQ(res->get_header_value("Content-Security-Policy"),
              "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; "
              "img-src 'self' data:; connect-src 'self'; frame-ancestors 'none'");
    EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff");
  }
  EXPECT_EQ(client.Get("/missing.js")->status, 404);
  // The fixture writes secret.txt beside the site folder, which is where this path would lead. The
  // exact refusal is left open: any status but 200 will do.
  auto outside = client.Get("/../secret.txt");
  ASSERT_TRUE(outside);
  EXPECT_NE(outside->status, 200);
}

TEST_F(RunningServer, AnswersMidiAndServesTheModelList) {
  httplib::Client client("127.0.0.1", port_);
  auto res = client.Post("/midi", kIdentifyHex, "text/plain");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, kIdentifyAnswerHex);
  // The body has an even number of characters, so it is refused for its digits and not for its
  // length.
  auto bad = client.Post("/midi", "not hex at all", "text/plain");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);
  EXPECT_FALSE(bad->body.empty());
  // The fixture keeps this list outside the site folder and names it in model_list, so it is not
  // found as one of the site's files.
  auto model = client.Get("/algorithm_50.xml");
  ASSERT_TRUE(model);
  EXPECT_EQ(model->status, 200);
  EXPECT_EQ(model->body, "<Catalog Name=\"AMP\"></Catalog>");
  EXPECT_EQ(model->get_header_value("Content-Type"), "application/xml");
}

TEST(DevServerStart, AMissingSiteFolderIsReportedNotServed) {
  ServerConfig c;
  c.port = 0;
  c.site = "/nonexistent/toneloom/site";
  DevServer server(c);
  std::string why;
  // Called without a thread, unlike in the fixture, since run has to return by itself when the
  // folder is missing.
  EXPECT_FALSE(server.run(why));
  // The reason has to name the folder, so that a mistyped path can be seen in the message.
  EXPECT_NE(why.find("/nonexistent/toneloom/site"), std::string::npos);
}

}  // namespace
}  // namespace sim::test
