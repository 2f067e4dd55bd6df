/*
 * Moves the pedal's time forward, takes in the editor's messages and queues what the pedal sends
 * back. receive() first brings the clock up to the message's arrival, then sorts the message into
 * a read, a data write, a KJU request, an edit or a channel message; the handlers change state_
 * and queue replies through answer(). take_due() later hands out what has fallen due. No time
 * passes between calls: knob turns, the scene press and the end of a silence are caught up in
 * advance(), which both entry points run first.
 */
#include "sim/src/pedal.hpp"

#include <algorithm>

#include "proto/src/frame.hpp"
#include "sim/src/addresses.hpp"
#include "proto/src/preset.hpp"

namespace sim {

Pedal::Pedal(Options options) : Pedal(options, builtin_models()) {}

// Two separate random streams: jitter draws do not shift the knob turns or scene contents that the
// same seed gives.
Pedal::Pedal(Options options, const ModelTable& models)
    : options_(options), models_(&models), rng_(Rng(options.seed).fork(1)), jitter_rng_(Rng(options.seed).fork(2)) {
  init_state();
}

// ---- the outgoing queue and the faults ---------------------------------

void Pedal::enqueue(proto::Bytes bytes, std::uint64_t due_ms) {
  // Messages leave in the order they were made, whatever their latency.
  last_due_ = std::max(last_due_, due_ms);
  // last_due_ never falls, so the queue stays sorted and take_due() can stop at the first message
  // not yet due. A knob turn at 100 made after an answer due at 120 leaves at 120.
  queue_.push_back({last_due_, std::move(bytes)});
}

void Pedal::answer(proto::Bytes bytes) {
  // Counted before the drop check, so drop_answer counts from 1: 3 loses the third answer, 0 loses
  // none. A dropped answer leaves answers_made_ alone, so no host waits for it.
  ++answers_;
  if (options_.faults.drop_answer != 0 && answers_ == options_.faults.drop_answer) return;
  std::uint64_t delay = options_.faults.latency_ms;
  if (options_.faults.jitter_ms) delay += jitter_rng_.between(0, options_.faults.jitter_ms);
  // The later of latency and save decides: at 1000 with a delay of 20 and a save busy until 1500,
  // the answer is due at 1500.
  enqueue(std::move(bytes), std::max(now_ + delay, busy_until_));
  ++answers_made_;
  // Read back from the queue because enqueue() may have moved the time past the one asked for.
  last_answer_due_ = queue_.back().due;
}

std::optional<std::uint64_t> Pedal::last_answer_due() const {
  if (answers_made_ == 0) return std::nullopt;
  // take_due() discards a message due during a silence, so waiting for this one would be in vain.
  if (options_.faults.silent_at(last_answer_due_)) return std::nullopt;
  return last_answer_due_;
}

void Pedal::answer(std::uint8_t command, std::uint32_t address, proto::ByteView payload) {
  answer(proto::build_frame(command, address, payload));
}

// Each call counts one checksum, from 1, so it must be asked exactly once per checksum.
bool Pedal::damage_next_checksum() {
  ++checksums_;
  return options_.faults.damage_checksum != 0 && checksums_ == options_.faults.damage_checksum;
}

bool Pedal::refuse_next_packet() {
  ++packets_;
  return options_.faults.refuse_packet != 0 && packets_ == options_.faults.refuse_packet;
}

void Pedal::advance(std::uint64_t now_ms) {
  // The clock never runs backwards; an earlier time from the host counts as the present one.
  now_ = std::max(now_, now_ms);
  const Faults& f = options_.faults;
  // Happens once, on the first advance at or after its time. It queues no message: the editor
  // finds the new scene when it asks for the scene status.
  if (f.scene_press_ms && !scene_pressed_ && *f.scene_press_ms <= now_ &&
      !f.silent_at(*f.scene_press_ms)) {
    scene_pressed_ = true;
    if (f.scene_press_to <= 3) change_scene(state_.live_scenes, 0, f.scene_press_to, 0, rng_);
  }
  // Coming back from a silence acts like a fresh start: waiting messages are gone and the stored
  // preset is loaded again, so unsaved edits are lost.
  if (auto back = f.silence_ends(); back && !plugged_again_ && now_ >= *back) {
    plugged_again_ = true;
    queue_.clear();
    select(state_.current_bank, state_.current_patch);
  }
  if (f.knob_every_ms == 0) return;
  while (f.knob_count == 0 || knobs_turned_ < f.knob_count) {
    // The first turn comes one interval after knob_from_ms. From 1000 every 500, a jump of the
    // clock to 2600 plays the turns of 1500, 2000 and 2500, each with its own time.
    std::uint64_t at = f.knob_from_ms + std::uint64_t{f.knob_every_ms} * (knobs_turned_ + 1);
    // A silence that ends uses up the turns falling in it without playing them; one without an end
    // stops the count here.
    if (at > now_ || (f.silent_at(at) && !f.silence_ends())) break;
    ++knobs_turned_;
    // Nobody turns a knob on an unplugged pedal.
    if (!f.silent_at(at)) turn_knob(at);
  }
}

void Pedal::turn_knob(std::uint64_t at_ms) {
  // The player turns one knob of a block whose model has parameters; the
  // pedal tells the editor with the same message the editor would send.
  for (int tries = 0; tries < 16; ++tries) {
    // A block with an unknown model or no parameters costs a try. After 16 misses nothing turns,
    // though advance() has counted the turn.
    std::size_t b = rng_.between(0, kBlocks - 1);
    std::uint16_t code = proto::read_pair(state_.current, proto::at::block(b) + 1);
    const ModelSpec* m = find_model(*models_, b, code);
    if (!m || m->params.empty()) continue;
    const ParamSpec& p = m->params[rng_.between(0, static_cast<std::uint32_t>(m->params.size() - 1))];
    if (p.index >= kParams) continue;
    std::uint16_t v = static_cast<std::uint16_t>(rng_.between(p.min, p.max));
    proto::write_pair(state_.current, proto::at::param(b, p.index), v);
    auto c = proto::seven_bit_pair(code);
    auto vv = proto::seven_bit_pair(v);
    proto::Bytes payload{c[0], c[1], p.index, vv[0], vv[1]};
    // The block's number plus one sits in the address's second byte: block 0 gives 0x10010002,
    // block 8 gives 0x10090002. Going past answer() keeps knob turns free of latency and out of
    // the drop count.
    enqueue(proto::build_frame(proto::cmd::kData, 0x10000002u | ((0x01u + b) << 16), payload), at_ms);
    return;
  }
}

std::vector<proto::Bytes> Pedal::take_due(std::uint64_t now_ms) {
  advance(now_ms);
  std::vector<proto::Bytes> out;
  const Faults& f = options_.faults;
  while (!queue_.empty() && queue_.front().due <= now_) {
    if (!f.silent_at(queue_.front().due)) out.push_back(std::move(queue_.front().bytes));
    queue_.pop_front();
  }
  // A silent pedal also forgets what was due later, even after the silence.
  if (f.silent_at(now_)) queue_.clear();
  return out;
}

std::optional<std::uint64_t> Pedal::next_due() const {
  std::optional<std::uint64_t> due;
  const Faults& f = options_.faults;
  if (!queue_.empty() && !f.silent_at(queue_.front().due)) due = queue_.front().due;
  if (f.knob_every_ms != 0 && (f.knob_count == 0 || knobs_turned_ < f.knob_count)) {
    // A coming turn is not in the queue until advance() plays it, so its time is worked out here
    // by the same formula.
    std::uint64_t at = f.knob_from_ms + std::uint64_t{f.knob_every_ms} * (knobs_turned_ + 1);
    if (!f.silent_at(at)) due = due ? std::min(*due, at) : at;
  }
  return due;
}

// ---- what comes in ------------------------------------------------------

void Pedal::receive(proto::ByteView message, std::uint64_t now_ms) {
  // Must come before the silence check and the handlers, so that a return from silence or earlier
  // knob turns reach the edit buffer before this message does.
  advance(now_ms);
  if (options_.faults.silent_at(now_)) return;
  if (message.empty()) return;
  if (message[0] != 0xF0) {
    if (!on_edit(message)) on_channel(message);
    return;
  }
  auto frame = proto::recognise_frame(message);
  if (!frame) return;
  switch (frame->command) {
    case proto::cmd::kRead:
      on_read(frame->address, frame->payload);
      break;
    case proto::cmd::kData:
      // on_data() claims the addresses it knows; what it leaves is tried as an edit.
      if (!on_data(frame->address, frame->payload)) on_edit(message);
      break;
    case proto::cmd::kKjuRequest:
      if ((frame->address & 0xFFFFFF00u) == proto::kju_address(0))
        on_kju(static_cast<std::uint8_t>(frame->address & 0xFF), frame->payload);
      break;
    default:
      break;
  }
}

void Pedal::on_channel(proto::ByteView m) {
  if (m.size() == 3 && m[0] == 0xB0) {
    std::uint8_t control = m[1], value = m[2];
    // Only remembered: the bank takes effect at the next program change. B0 00 01 then C0 05
    // selects user preset 5, counted from 0.
    if (control == 0x00) state_.pending_bank = value ? 1 : 0;
  } else if (m.size() == 2 && m[0] == 0xC0 && m[1] < kPatches) {
    select(state_.pending_bank, m[1]);
  }
}

void Pedal::on_read(std::uint32_t address, proto::ByteView payload) {
  switch (address) {
    case addr::kIdentify:
      answer(proto::cmd::kData, addr::kIdentify, proto::Bytes{0x00, 0x05});
      return;
    case addr::kSync:
      answer(proto::cmd::kData, addr::kSync, proto::Bytes{0x00});
      return;
    case addr::kReadCurrent: {
      // A copy, so that blanking the chain leaves the edit buffer as it is.
      proto::Record r = state_.current;
      // The pedal does not keep the chain order in its edit buffer's record;
      // the editor takes it from the stored preset.
      std::fill(r.begin() + proto::at::kChain, r.begin() + proto::at::kChain + 2 * kBlocks, 0);
      start_read(addr::kCurrent, {state_.current_bank, state_.current_patch}, r);
      return;
    }
    case addr::kReadStored:
      // A bank or patch out of range gets no answer at all.
      if (payload.size() >= 2 && payload[0] <= 1 && payload[1] < kPatches) {
        const auto& r = payload[0] ? state_.user[payload[1]] : state_.factory[payload[1]];
        start_read(addr::kStored, {payload[0], payload[1]}, r);
      }
      return;
    case addr::kGlobals:
      send_globals();
      return;
    case addr::kIrFiles:
    case addr::kCaptureFiles:
      if (payload.size() >= 1 && payload[0] < kUserFiles) send_name_record(address, payload[0]);
      return;
    default:
      return;
  }
}

bool Pedal::on_data(std::uint32_t address, proto::ByteView payload) {
  if (on_transfer_data(address, payload)) return true;
  if (on_file_data(address, payload)) return true;
  if (address == addr::kSave) {
    // Only the user bank can be written. Other targets are ignored but still claimed, so receive()
    // does not try them as edits.
    if (payload.size() >= 2 && payload[0] == 1 && payload[1] < kPatches) save(payload[1]);
    return true;
  }
  if (address == addr::kTheme) {
    if (!payload.empty()) state_.globals[48] = payload[0] & 0x7F;
    return true;
  }
  return false;
}

// ---- selecting and saving -----------------------------------------------

void Pedal::select(std::uint8_t bank, std::uint8_t patch) {
  state_.current_bank = bank;
  state_.current_patch = patch;
  // Copied, so edits stay in the buffer until save(). Factory presets start with an empty scene
  // set.
  state_.current = bank ? state_.user[patch] : state_.factory[patch];
  state_.live_scenes = bank ? state_.user_scenes[patch] : SceneSet{};
  state_.live_scenes.current = 0;
}

void Pedal::save(std::uint8_t patch) {
  proto::Record r = state_.current;
  // The record carries its own place, so a factory preset saved to a user slot is stamped as that
  // slot's.
  r[proto::at::kBank] = 1;
  r[proto::at::kPatch] = patch;
  state_.user[patch] = r;
  SceneSet s = state_.live_scenes;
  // The stored set starts at scene 0, while live_scenes keeps the scene the player is on.
  s.current = 0;
  if (s.present <= 1) {
    // Only the base scene: no body to keep, but its header as it stands,
    // the base scene's name and colour numbers with it.
    s.present = 1;
    s.id = 0;
    s.contents.clear();
  }
  state_.user_scenes[patch] = s;
  state_.current = r;
  state_.current_bank = 1;
  state_.current_patch = patch;
  ++state_.saves;
  // The save itself is not answered; answers made later wait for this time in answer().
  busy_until_ = now_ + options_.faults.save_busy_ms;
}

}  // namespace sim
