#include "sim/src/midi_link.hpp"

#include "proto/src/hex.hpp"
#include "sim/src/hex.hpp"

namespace sim {

namespace {

// One whole message the pedal could hear: a SysEx frame from F0 to F7, or a
// channel message of the length its status byte gives.
bool is_midi_message(const proto::Bytes& m) {
  if (m.empty() || m[0] < 0x80) return false;
  auto data_bytes = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k)
      if (m[k] >= 0x80) return false;
    return true;
  };
  if (m[0] == 0xF0) return m.size() >= 2 && m.back() == 0xF7 && data_bytes(1, m.size() - 1);
  if (m[0] >= 0xF0) return false;
  std::size_t length = (m[0] & 0xF0) == 0xC0 || (m[0] & 0xF0) == 0xD0 ? 2 : 3;
  return m.size() == length && data_bytes(1, length);
}

}  // namespace

MidiLink::MidiLink(Options options, Clock clock, SleepUntil sleep_until)
    : options_(options), clock_(std::move(clock)), sleep_until_(std::move(sleep_until)), pedal_(options) {}

Reply MidiLink::post(std::string_view body) {
  auto parsed = parse_hex_lines(body);
  if (auto* error = std::get_if<HexError>(&parsed)) return Reply{400, "text/plain; charset=utf-8", error->text + "\n"};
  const auto& messages = std::get<std::vector<proto::Bytes>>(parsed);
  for (std::size_t k = 0; k < messages.size(); ++k) {
    if (!is_midi_message(messages[k]))
      return Reply{400, "text/plain; charset=utf-8", "message " + std::to_string(k + 1) + ": not a MIDI message\n"};
  }

  std::lock_guard guard(lock_);
  std::uint64_t now = clock_();
  const std::uint32_t made = pedal_.answers_made();
  for (const auto& m : messages) pedal_.receive(m, now);
  // Every answer to these messages travels with this reply: wait until the
  // last one leaves the pedal (after its latency, or when a busy save ends).
  // The lock stays held meanwhile: a second caller must not collect them.
  std::uint64_t ready = now;
  if (pedal_.answers_made() != made)
    if (auto due = pedal_.last_answer_due()) ready = std::max(ready, *due);
  if (ready > now) sleep_until_(ready);
  return Reply{200, "text/plain; charset=utf-8", hex_lines(pedal_.take_due(std::max(ready, clock_())))};
}

}  // namespace sim

namespace sim {

Reply MidiLink::current() {
  std::lock_guard guard(lock_);
  const PedalState& state = pedal_.state();
  std::string body = "{\"bank\":" + std::to_string(state.current_bank) + ",\"patch\":" +
                     std::to_string(state.current_patch) + ",\"record\":\"";
  proto::append_hex(body, proto::ByteView(state.current.data(), state.current.size()));
  body += "\"}\n";
  return Reply{200, "application/json", body};
}

}  // namespace sim
