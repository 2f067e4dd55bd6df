// libFuzzer target for the core's MIDI input: whatever bytes arrive as the
// pedal's messages, at whatever moment of a conversation, the core keeps
// its frames well formed, its events the core's JSON, and its clock sane.
//
// The input is a run of pieces, each ended by an F7 byte (or by the end of
// the input). A piece that starts with 00 is a command line instead: its
// second byte picks one from the table below, so that the lines stay the
// screens' own; every other piece goes to midi_in as one message. The core
// is driven through its byte-buffer interface as the screens drive it: a
// "connect" first, a poll after every piece and again 5 ms later, then 40
// seconds of quiet in which every wait runs out.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/targets/check.hpp"
#include "fuzz/targets/json_check.hpp"
#include "proto/src/frame.hpp"
#include "web-core/src/lib.hpp"

namespace {

using fuzz::check;
using Kind = fuzz::JsonValue::Kind;

constexpr const char* kLines[] = {
    "connect", "names 1", "select 1 4", "save 7", "copy 1 2", "paste 3", "rename 5 Fuzzed",
    "name 1 2", "export 1 3", "backup", "restore 0,1", "readkju", "scene 0 1", "scene 2 1 5",
    "param 2 1 0 50", "model 2 3", "power 4 1", "tempo 120", "chain 0 0 8 7 6 5 4 3 2 1",
    "cancel", "theme 2", "set 3 1", "eq 100", "filename 0 1 Room", "filedel 1 2",
};
constexpr std::size_t kLineCount = sizeof kLines / sizeof kLines[0];

std::uint32_t length_at(const std::uint8_t* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

void send(const char* line) {
  const auto n = static_cast<std::int32_t>(std::strlen(line));
  std::uint8_t* at = core_alloc(n);
  std::memcpy(at, line, static_cast<std::size_t>(n));
  core_command(at, n);
  core_dealloc(at, n);
}

void deliver(const std::uint8_t* data, std::size_t size) {
  const auto n = static_cast<std::int32_t>(size);
  std::uint8_t* at = core_alloc(n);
  if (n > 0) std::memcpy(at, data, size);
  core_midi_in(at, n);
  core_dealloc(at, n);
}

// A message the core sends: one of its frames, with data bytes only inside,
// or a channel message on channel 1.
void check_message(const std::uint8_t* m, std::size_t n) {
  check(n > 0, "an empty message");
  if (m[0] == 0xF0) {
    check(proto::recognise_frame({m, n}).has_value(), "a frame the pedal would not recognise");
    for (std::size_t k = 1; k + 1 < n; ++k) check(m[k] < 0x80, "a status byte inside a frame");
    return;
  }
  check((m[0] == 0xB0 && n == 3) || (m[0] == 0xC0 && n == 2), "a channel message of another kind");
  for (std::size_t k = 1; k < n; ++k) check(m[k] < 0x80, "a channel message with a status byte for data");
}

void collect() {
  const std::uint8_t* midi = core_take_midi();
  const std::uint32_t total = length_at(midi);
  for (std::uint32_t at = 0; at < total;) {
    check(total - at >= 4, "a message length cut off");
    const std::uint32_t n = length_at(midi + 4 + at);
    check(n <= total - at - 4, "a message longer than the answer");
    check_message(midi + 8 + at, n);
    at += 4 + n;
  }
  const std::uint8_t* events = core_take_events();
  const std::string_view text(reinterpret_cast<const char*>(events + 4), length_at(events));
  const auto list = fuzz::read_core_json(text);
  check(list && list->is(Kind::Array), "events that are not the core's JSON array");
  for (const auto& e : list->items) {
    check(e.is(Kind::Object) && !e.keys.empty() && e.keys[0] == "type" && e.items[0].is(Kind::String),
          "an event without its type first");
  }
}

double now = 0;

void poll() {
  const double wait = core_poll(now);
  check(wait == -1 || (wait >= 0 && wait <= 120000), "a wait that is neither none nor a sane time");
  collect();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  core_reset();
  now = 1000;
  send("connect");
  poll();
  std::size_t at = 0;
  while (at < size) {
    std::size_t end = at;
    while (end < size && data[end] != 0xF7) ++end;
    const std::size_t n = (end < size ? end + 1 : end) - at;
    if (data[at] == 0x00) {
      if (n >= 2) send(kLines[data[at + 1] % kLineCount]);
    } else {
      deliver(data + at, n);
    }
    poll();
    now += 5;
    poll();
    at += n;
  }
  for (int k = 0; k < 40; ++k) {
    now += 1000;
    poll();
  }
  return 0;
}
