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

// The MIDI messages of a body of hex lines, or the 400 that says what is wrong.
std::variant<std::vector<proto::Bytes>, Reply> MidiLink::messages_of(std::string_view body) {
  auto parsed = parse_hex_lines(body);
  if (auto* error = std::get_if<HexError>(&parsed)) return Reply{400, "text/plain; charset=utf-8", error->text + "\n"};
  auto& messages = std::get<std::vector<proto::Bytes>>(parsed);
  for (std::size_t k = 0; k < messages.size(); ++k) {
    if (!is_midi_message(messages[k]))
      return Reply{400, "text/plain; charset=utf-8", "message " + std::to_string(k + 1) + ": not a MIDI message\n"};
  }
  return std::move(messages);
}

std::optional<std::uint64_t> MidiLink::hand_over(const std::vector<proto::Bytes>& messages, std::uint64_t now) {
  const std::uint32_t made = pedal_.answers_made();
  for (const auto& m : messages) pedal_.receive(m, now);
  if (pedal_.answers_made() == made) return std::nullopt;
  return pedal_.last_answer_due();
}

Reply MidiLink::post(std::string_view body) {
  auto read = messages_of(body);
  if (auto* refused = std::get_if<Reply>(&read)) return *refused;
  const auto& messages = std::get<std::vector<proto::Bytes>>(read);

  std::lock_guard guard(lock_);
  std::uint64_t now = clock_();
  // Every answer to these messages travels with this reply: wait until the
  // last one leaves the pedal (after its latency, or when a busy save ends).
  // The lock stays held meanwhile: a second caller must not collect them.
  const std::uint64_t ready = std::max(now, hand_over(messages, now).value_or(now));
  if (ready > now) sleep_until_(ready);
  return Reply{200, "text/plain; charset=utf-8", hex_lines(pedal_.take_due(std::max(ready, clock_())))};
}

Reply MidiLink::send(std::string_view body) {
  auto read = messages_of(body);
  if (auto* refused = std::get_if<Reply>(&read)) return *refused;
  const auto& messages = std::get<std::vector<proto::Bytes>>(read);
  {
    std::lock_guard guard(lock_);
    std::uint64_t now = clock_();
    if (auto due = hand_over(messages, now); due && *due > now) held_until_ = std::max(held_until_, *due);
  }
  changed_.notify_all();
  return Reply{200, "text/plain; charset=utf-8", ""};
}

std::uint64_t MidiLink::open_stream() {
  std::uint64_t id;
  {
    std::lock_guard guard(lock_);
    id = ++stream_;
    stream_greeted_ = false;
    // A hold the old stream announced is announced again on this one.
    holding_ = false;
  }
  changed_.notify_all();
  return id;
}

MidiLink::StreamText MidiLink::stream_text(std::uint64_t id) {
  std::lock_guard guard(lock_);
  StreamText out;
  if (stopped_) return {"event: end\ndata: the dev server is stopping\n\n", false};
  if (id != stream_) return {"event: end\ndata: replaced\n\n", false};
  if (!stream_greeted_) {
    out.text += "event: open\ndata: " + std::to_string(id) + "\n\n";
    stream_greeted_ = true;
  }
  const std::uint64_t now = clock_();
  if (held_until_ > now && !holding_) {
    out.text += "event: hold\ndata: " + std::to_string(held_until_ - now) + "\n\n";
    holding_ = true;
  }
  for (const auto& m : pedal_.take_due(now)) {
    out.text += "data: ";
    proto::append_hex(out.text, proto::ByteView(m.data(), m.size()));
    out.text += "\n\n";
  }
  if (holding_ && held_until_ <= now) {
    out.text += "event: free\ndata: \n\n";
    holding_ = false;
  }
  return out;
}

MidiLink::StreamText MidiLink::await_stream(std::uint64_t id, std::chrono::milliseconds longest) {
  {
    std::unique_lock guard(lock_);
    const std::uint64_t now = clock_();
    std::uint64_t until = now + static_cast<std::uint64_t>(longest.count());
    if (auto due = pedal_.next_due()) until = std::min(until, *due);
    if (held_until_ > now) until = std::min(until, held_until_);
    const bool quiet = stream_greeted_ && id == stream_ && !stopped_ && !(held_until_ > now && !holding_) &&
                       !(holding_ && held_until_ <= now);
    if (quiet && until > now) {
      // Woken early by a message in, a new stream or the stop; the answers
      // that message made may be due at once.
      changed_.wait_for(guard, std::chrono::milliseconds(until - now));
    }
  }
  return stream_text(id);
}

void MidiLink::stop() {
  {
    std::lock_guard guard(lock_);
    stopped_ = true;
  }
  changed_.notify_all();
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
