// The streaming link's pedal end: messages in without waiting, the pedal's
// messages out on one stream in order, and a held answer announced.
#include <httplib.h>

#include <chrono>

#include "running_server.hpp"
#include "sim/src/hex.hpp"
#include "sim/src/midi_link.hpp"
#include "support.hpp"

namespace sim::test {
namespace {

// Drives a MidiLink on a clock the test sets, and in the last test the same exchange over HTTP. A
// message goes in as hex through send(), and whatever is due comes out as event text at the next
// stream_text() call for the open stream. A new stream's text begins with its open event, so most
// tests read that off before they compare answers.
const std::string kIdentifyHex = "f021257f4d502d321100000500f7";
const std::string kIdentifyAnswer = "data: f021257f4d502d3212000005000005f7\n\n";

// Time moves only when a test sets now or the link waits; a wait jumps straight to its end and
// never goes back. Both lambdas hold this, so the object must stay where it was built.
struct FakeLink {
  std::uint64_t now = 0;
  MidiLink link;
  explicit FakeLink(Options o)
      : link(o, [this] { return now; }, [this](std::uint64_t until) { now = std::max(now, until); }) {}
};

TEST(StreamLinkEnd, AnswersLeaveOnTheStreamAtOnceAndTheSendDoesNotWait) {
  FakeLink f(quiet_options());
  const auto id = f.link.open_stream();
  EXPECT_EQ(f.link.stream_text(id).text, "event: open\ndata: 1\n\n");
  f.now = 1000;
  Reply r = f.link.send(kIdentifyHex);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "");
  // Any wait would have gone through FakeLink's second lambda and pushed now past 1000.
  EXPECT_EQ(f.now, 1000u) << "the send waited";
  EXPECT_EQ(f.link.stream_text(id).text, kIdentifyAnswer);
  // Reading takes the text off the stream, so a second read at the same time is empty.
  EXPECT_EQ(f.link.stream_text(id).text, "");
  EXPECT_EQ(f.link.send("f0217f").status, 400);
}

TEST(StreamLinkEnd, AnAnswerThePedalHoldsBackIsAnnouncedAndFreedAfterItLeft) {
  struct Case {
    const char* what;
    std::uint32_t latency, busy;
    std::string before;  // sent first, not answered
    std::uint64_t held;
  } cases[] = {
      {"latency", 300, 0, "", 300},
      {"a busy save", 0, 9000, hex_lines({data(0x00020607, {1, 5})}), 9000},
  };
  for (const Case& c : cases) {
    Options o = quiet_options();
    o.faults.latency_ms = c.latency;
    o.faults.save_busy_ms = c.busy;
    FakeLink f(o);
    const auto id = f.link.open_stream();
    f.link.stream_text(id);
    f.now = 1000;
    if (!c.before.empty()) f.link.send(c.before);
    EXPECT_EQ(f.link.stream_text(id).text, "") << c.what;
    f.link.send(kIdentifyHex);
    // The hold event carries the milliseconds left. With a latency of 300 the answer is due at
    // 1300: nothing comes at 1299, then the answer and the free event together.
    EXPECT_EQ(f.link.stream_text(id).text, "event: hold\ndata: " + std::to_string(c.held) + "\n\n") << c.what;
    f.now = 1000 + c.held - 1;
    EXPECT_EQ(f.link.stream_text(id).text, "") << c.what;
    f.now = 1000 + c.held;
    EXPECT_EQ(f.link.stream_text(id).text, kIdentifyAnswer + "event: free\ndata: \n\n") << c.what;
    // Not busy any more: answered at once, nothing held.
    f.link.send(kIdentifyHex);
    // Latency holds every answer anew, so 300 is announced again. The busy save is over at 10000,
    // the current time, so that answer leaves at once.
    EXPECT_EQ(f.link.stream_text(id).text, c.latency ? "event: hold\ndata: 300\n\n" : kIdentifyAnswer) << c.what;
  }
}

TEST(StreamLinkEnd, WhatThePedalSaysUnaskedComesInOrderWithTheAnswers) {
  Options o = quiet_options();
  o.faults.knob_every_ms = 100;
  o.faults.knob_count = 3;
  FakeLink f(o);
  const auto id = f.link.open_stream();
  f.link.stream_text(id);
  f.now = 150;
  std::string text = f.link.stream_text(id).text;  // the first turn, at 100 ms
  f.now = 250;
  // The turn of 200 ms is due but unread at this point, and must still leave ahead of this answer.
  // The lines are then the turns at 100 and 200, the answer, and the turn at 300.
  f.link.send(kIdentifyHex);
  text += f.link.stream_text(id).text;
  f.now = 400;
  text += f.link.stream_text(id).text;
  std::vector<std::string> lines;
  for (std::size_t at = 0; (at = text.find("data: ", at)) != std::string::npos; at += 6)
    lines.push_back(text.substr(at + 6, text.find('\n', at) - at - 6));
  ASSERT_EQ(lines.size(), 4u) << text;
  EXPECT_EQ("data: " + lines[2] + "\n\n", kIdentifyAnswer) << "the answer at 250 ms comes between the turns at 200 and 300";
  for (std::size_t k : {0u, 1u, 3u}) EXPECT_NE(lines[k], lines[2]);
}

TEST(StreamLinkEnd, ANewStreamEndsTheOldOneAndTakesWhatWasDue) {
  FakeLink f(quiet_options());
  const auto first = f.link.open_stream();
  f.link.stream_text(first);
  f.link.send(kIdentifyHex);  // nobody listened before the new stream opened
  const auto second = f.link.open_stream();
  auto old = f.link.stream_text(first);
  EXPECT_FALSE(old.open);
  EXPECT_EQ(old.text, "event: end\ndata: replaced\n\n");
  // The unread answer moves to the new stream, after its open event, and the old stream gets only
  // its end.
  EXPECT_EQ(f.link.stream_text(second).text, "event: open\ndata: 2\n\n" + kIdentifyAnswer);
  f.link.stop();
  auto last = f.link.stream_text(second);
  EXPECT_FALSE(last.open);
  EXPECT_EQ(last.text, "event: end\ndata: the dev server is stopping\n\n");
}

TEST_F(RunningServer, TheStreamCarriesTheAnswerToASendAsItHappens) {
  std::string got;
  std::promise<void> answered;
  bool said = false, posted = false;
  std::thread listener([&] {
    httplib::Client client("127.0.0.1", port_);
    client.Get("/midi/stream", [&](const char* data, std::size_t length) {
      got.append(data, length);
      // A chunk may hold part of an event, so the search runs over all text so far. The promise
      // can be set only once, which said guards; returning false ends the Get and lets the thread
      // finish.
      if (!said && got.find(kIdentifyAnswer) != std::string::npos) {
        said = true;
        answered.set_value();
        return false;
      }
      // Posting only after the open event makes sure the stream exists before the send. It takes a
      // second client, as the first is still inside its Get.
      if (!posted && got.find("event: open") != std::string::npos) {
        posted = true;
        httplib::Client sender("127.0.0.1", port_);
        auto res = sender.Post("/midi/send", kIdentifyHex, "text/plain");
        EXPECT_TRUE(res && res->status == 200 && res->body.empty());
      }
      return true;
    });
  });
  EXPECT_EQ(answered.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready) << got;
  listener.join();
  EXPECT_EQ(got.rfind("event: open\ndata: 1\n\n", 0), 0u) << got;
}

}  // namespace
}  // namespace sim::test
