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
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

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

  // What the pedal's edit buffer holds now, for tests that check what an
  // editor left on the pedal: {"bank":b,"patch":p,"record":"<hex>"}.
  Reply current();

 private:
  Options options_;
  Clock clock_;
  SleepUntil sleep_until_;
  std::mutex lock_;
  Pedal pedal_;
};

}  // namespace sim
