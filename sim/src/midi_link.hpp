#pragma once
// The simulator link's pedal end: what POST /midi does.
//
// The page sends each message it has for the pedal as a POST whose body is
// the message in hex; the answer's body is every message the pedal sent by
// then, one per line. The page has no other way to hear the pedal, so:
//  - every answer the pedal makes to the POST's messages is waited for
//    before the POST is answered, whether latency or a save that keeps the
//    pedal busy holds it back (the page's clock stands still meanwhile); a
//    message the pedal does not answer is answered at once;
//  - whatever the pedal said unasked since the last POST (the player's knob
//    turns) comes first in the next answer, in order.
// An empty body sends nothing and only collects what is due.
//
// The streaming link hears the pedal at once instead: send() hands the
// pedal the messages and returns without waiting, and everything the pedal
// sends leaves on the one open stream (server-sent events), in order, as
// soon as it is due. Only when the pedal itself holds an answer back (its
// latency, a busy save) does the stream say so ("hold", then "free" after the
// held answer), so that the page's clock stands still for that alone.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sim/src/pedal.hpp"

namespace sim {

struct Reply {
  int status = 200;
  std::string content_type = "text/plain; charset=utf-8";
  std::string body;
};

class MidiLink {
 public:
  using Clock = std::function<std::uint64_t()>;                // milliseconds since the start
  using SleepUntil = std::function<void(std::uint64_t until)>;  // waits until the clock reads that

  MidiLink(Options options, Clock clock, SleepUntil sleep_until);

  // Safe to call from several threads; the pedal sees one request at a time.
  Reply post(std::string_view body);

  // The streaming link's way in: the messages go to the pedal and the reply
  // comes at once, empty.
  Reply send(std::string_view body);

  // Opens the stream that carries the pedal's messages, ending the one open
  // before (which is told "replaced"). Gives the new stream's number.
  std::uint64_t open_stream();
  // What stream `id` should carry now, as event-stream text: "open" first,
  // then each message due ("data: <hex>"), "hold <ms>" when an answer is held
  // back and "free" once it left. Empty when nothing is due. `open` is false
  // once the stream was replaced or the link stopped; its last text says why.
  struct StreamText {
    std::string text;
    bool open = true;
  };
  StreamText stream_text(std::uint64_t id);
  // stream_text, after waiting (at most `longest`) until something is due.
  StreamText await_stream(std::uint64_t id, std::chrono::milliseconds longest);
  // Ends every stream (the server is stopping).
  void stop();

  // What the pedal's edit buffer holds now, for tests that check what an
  // editor left on the pedal: {"bank":b,"patch":p,"record":"<hex>"}.
  Reply current();

 private:
  static std::variant<std::vector<proto::Bytes>, Reply> messages_of(std::string_view body);
  // Hands the messages to the pedal (the lock held): gives when the last
  // answer they made leaves it, when they made any.
  std::optional<std::uint64_t> hand_over(const std::vector<proto::Bytes>& messages, std::uint64_t now);
  Options options_;
  Clock clock_;
  SleepUntil sleep_until_;
  std::mutex lock_;
  std::condition_variable changed_;  // a message came in, a stream opened, or the link stopped
  Pedal pedal_;
  std::uint64_t stream_ = 0;          // the open stream's number; 0: none yet
  bool stream_greeted_ = false;       // its "open" was written
  std::uint64_t held_until_ = 0;      // the latest answer held back, on the link's clock
  bool holding_ = false;              // "hold" written, "free" not yet
  bool stopped_ = false;
};

}  // namespace sim
