/*
 * Turns queued player commands into messages to the pedal, and what it answers into events for the
 * screens. The loop takes the commands as a batch, skips superseded edits and hands the rest to a
 * dispatcher; an empty batch gives way to one pass of upkeep. Handlers return their failures
 * instead of emitting them, so one place decides whether the link survives. Connecting has to come
 * first: it marks the link up only after identification, sync and the add-on probe, and a refresh
 * does nothing before that. Handlers and upkeep share the refresh time, the name queue and the
 * last scene status.
 */
#include "session/src/controller.hpp"

#include <algorithm>

#include "proto/src/edit.hpp"
#include "proto/src/frame.hpp"
#include "session/src/events.hpp"
#include "session/src/transfer.hpp"

namespace session {

bool superseded(const std::vector<Command>& batch, std::size_t at) {
  auto key = edit_key(batch[at]);
  if (!key) return false;
  // The scan stops at the first command that is not an edit, because that command may depend on
  // the earlier value: in edit A, save, edit A, the save must still find the first A applied.
  for (std::size_t k = at + 1; k < batch.size() && is_edit(batch[k].verb); ++k)
    if (edit_key(batch[k]) == key) return true;
  return false;
}

Task<> Controller::run() {
  for (;;) {
    // The queue can outlive a connection, so without the test of connected_ a leftover queue would
    // make the loop spin with no wait while no pedal is there.
    const bool hurry = connected_ && !names_queue_.empty() && !refresh_time_;
    co_await s_.commands_until(hurry ? s_.now() : s_.in(kTick));
    // Nobody listens while no pedal is connected; "connect" starts afresh anyway.
    if (!connected_) ex_.incoming.clear();

    // Commands that arrive while this batch runs collect in the exchange for the next round. The
    // local batch also keeps alive the command that each handler holds by reference while
    // suspended.
    std::vector<Command> batch = std::move(ex_.commands);
    ex_.commands.clear();
    if (batch.empty()) {
      if (connected_) {
        Status st = co_await idle_pass();
        if (!st) report(st.take_failure());
      }
      continue;
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
      const Command& c = batch[i];
      if (superseded(batch, i)) continue;
      // Tested for each command, since an earlier one in the same batch may have made or lost the
      // connection.
      if (c.verb != Verb::Connect && !connected_) continue;
      Status st = co_await run_command(c);
      if (!st) report(st.take_failure());
    }
  }
}

// The name queue and the clipboard are left alone. With no last scene status, idle passes do not
// poll the scenes until a refresh has read a new one.
void Controller::drop_link() {
  connected_ = false;
  pedal_.forget();
  refresh_time_.reset();
  last_scene_status_.reset();
  kju_texts_ = {};
}

void Controller::report(Failure f) {
  // While connecting, connected_ is still false, so even a plain message such as kNotAmpero is
  // reported as a disconnection.
  if (f.kind == Failure::Kind::Message && connected_) {
    emit(event::done(false, f.text()));
    return;
  }
  drop_link();
  emit(event::disconnected(f.text()));
}

Task<Status> Controller::run_command(const Command& c) {
  if (is_edit(c.verb)) co_return co_await edit(c);
  switch (c.verb) {
    case Verb::Connect: co_return co_await connect();
    case Verb::Names: queue_names(static_cast<std::uint8_t>(c.n[0])); co_return Status{};
    case Verb::ReadKju: co_return co_await kju_data();
    case Verb::Set: co_return co_await set_option(c);
    case Verb::Eq: co_return co_await set_eq(c);
    case Verb::Theme: co_return co_await theme(c);
    case Verb::Select: co_return co_await select(c);
    case Verb::Save: co_return co_await save(c);
    case Verb::Rename: co_return co_await rename(c);
    case Verb::Copy: co_return co_await copy(c);
    case Verb::Paste: co_return co_await paste(c);
    case Verb::Scene: co_return co_await scene(c);
    case Verb::FilePut: co_return co_await file_put(c);
    case Verb::FileName: co_return co_await file_name(c);
    case Verb::FileDel: co_return co_await file_delete(c);
    case Verb::Export: co_return co_await export_preset(c);
    case Verb::Put: co_return co_await put(c);
    case Verb::Backup: co_return co_await backup();
    case Verb::Restore: co_return co_await restore(c);
    default: co_return Status{};  // the edits are handled above
  }
}

// ---- connecting --------------------------------------------------------

Task<Status> Controller::connect() {
  drop_link();
  ex_.incoming.clear();
  co_await pedal_.settle(Duration::zero());

  auto id = co_await pedal_.request(kIdentification, {}, "identification");
  if (!id) co_return id.take_failure();
  if (id->size() < 2 || (*id)[1] != 5) co_return Failure::message(text::kNotAmpero);

  auto sync = co_await pedal_.request(kSync, {}, "sync");
  if (!sync) co_return sync.take_failure();

  pedal_.kju = co_await probe_kju();
  // Set before the refresh, which returns at once when not connected, and after the probe, whose
  // result decides whether the refresh reads scenes. From here on a plain message no longer ends
  // the connection.
  connected_ = true;
  emit(event::connected(pedal_.kju));

  // A pedal that will not give its file names still connects.
  if (auto names = co_await read_all_names(pedal_)) emit(event::user_names(*names));

  Status st = co_await refresh();
  if (!st) co_return st;
  st = co_await kju_data();
  if (!st) co_return st;
  queue_names(1);
  co_return Status{};
}

// Silence or a refusal only means the add-on is not there.
Task<std::optional<KjuInfo>> Controller::probe_kju() {
  co_await pedal_.send(proto::build_frame(proto::cmd::kKjuRequest, proto::kju_address(proto::kju::kProbe)));
  // One deadline for the whole probe: other frames that arrive meanwhile do not extend it, they
  // only mark the pedal as having spoken unasked.
  const Instant deadline = s_.in(kProbeTime);
  while (auto bytes = co_await pedal_.receive_until(deadline)) {
    auto a = proto::recognise_kju_answer(*bytes);
    if (a && a->sub == proto::kju::kProbe && !a->payload.empty() && a->payload[0] == 0) {
      const auto& p = a->payload;
      // An answer of 0, 1, x, y, z gives KjuInfo{x, y, z}; a shorter one, or one whose second byte
      // is not 1, counts as no add-on.
      if (p.size() >= 5 && p[1] == 1) co_return KjuInfo{p[2], p[3], p[4]};
      co_return std::nullopt;
    }
    pedal_.unsolicited = true;
  }
  co_return std::nullopt;
}

void Controller::queue_names(std::uint8_t bank) {
  const std::uint8_t b = bank != 0 ? 1 : 0;
  // Names of this bank still waiting are removed first, so asking twice does not queue a patch
  // twice and the queue stays within 2 x 99 entries. The bank then goes behind whatever is left of
  // the other one.
  std::erase_if(names_queue_, [b](const auto& pair) { return pair.first == b; });
  for (std::uint8_t patch = 0; patch < 99; ++patch) names_queue_.emplace_back(b, patch);
}

// ---- keeping the picture current ----------------------------------------

// The stored order is taken for a hidden one only when nothing else differs:
// an edit buffer that differs may have had its chain moved too, and drawing
// the stored order then shows what the pedal may not hold.
event::Stored compare_with_stored(proto::Record& current, const proto::Record& stored) {
  event::Stored said;
  said.known = true;
  if (proto::preset_chain(current)) {
    said.saved = proto::sounds_the_same(current, stored, false);
    return said;
  }
  // The stored order is tried on a copy, so that `current` keeps its own content when the
  // comparison fails.
  proto::Record probe = current;
  if (auto chain = proto::preset_chain(stored)) proto::set_chain(probe, *chain);
  said.saved = proto::sounds_the_same(probe, stored, false);
  if (said.saved) current = probe;
  else said.chain_unknown = true;
  return said;
}

Task<Status> Controller::refresh() {
  // Cleared before anything can fail; otherwise a refresh that ends in a plain message would stay
  // due and run again on every idle pass.
  refresh_time_.reset();
  if (!connected_) co_return Status{};
  auto current = co_await read_preset(pedal_, std::nullopt);
  if (!current) co_return current.take_failure();
  ReadPreset& cur = *current;

  // The current-preset read may not carry the chain order: take it from
  // what "chain" set on this slot, or else from the stored preset, which is
  // read anyway to say whether the edit buffer is what is stored.
  event::Stored stored_said;
  const auto& remembered = pedal_.remembered_chain;
  // With a remembered order the stored preset is not read, and stored_said goes out with its
  // defaults. On any other slot the memory is dropped, so a later return to the old slot takes the
  // order from the stored preset.
  if (remembered && remembered->bank == cur.bank && remembered->patch == cur.patch) {
    proto::set_chain(cur.record, remembered->order);
  } else {
    pedal_.remembered_chain.reset();
    auto stored = co_await read_preset(pedal_, Slot{cur.bank, cur.patch});
    if (!stored) co_return stored.take_failure();
    stored_said = compare_with_stored(cur.record, stored->record);
  }
  emit(event::current(cur.bank, cur.patch, cur.record, stored_said));

  if (pedal_.kju && pedal_.kju->scenes()) {
    last_status_poll_ = s_.now();
    auto status = co_await read_scene_status(pedal_);
    if (!status) co_return status.take_failure();
    emit(event::scenes(*status));
    last_scene_status_ = std::move(*status);
  }
  co_return Status{};
}

Task<Status> Controller::idle_pass() {
  co_await pedal_.settle(Duration::zero());
  if (pedal_.unsolicited) {
    pedal_.unsolicited = false;
    // Each new burst moves the refresh back: frames noticed at 0 and 200 ms give one refresh due
    // at 450 ms, not two.
    refresh_time_ = s_.in(kRefreshDelay);
  }
  if (refresh_time_ && s_.now() >= *refresh_time_) co_return co_await refresh();

  // Scene polling waits until the name queue is empty. An unchanged status falls through to the
  // keep-alive check; a changed one leads to a full refresh, which also stores the new status.
  if (names_queue_.empty() && last_scene_status_ && s_.now() > last_status_poll_ + kScenePoll) {
    last_status_poll_ = s_.now();
    auto status = co_await read_scene_status(pedal_);
    if (!status) co_return status.take_failure();
    if (!proto::same_scene_status(*status, *last_scene_status_)) co_return co_await refresh();
  }

  if (!names_queue_.empty()) {
    const auto [bank, patch] = names_queue_.front();
    // Taken off before the read, so a name that fails with a plain message is passed over and not
    // tried forever. The binding above is a copy and survives the erase.
    names_queue_.erase(names_queue_.begin());
    auto preset = co_await read_preset(pedal_, Slot{bank, patch});
    if (!preset) co_return preset.take_failure();
    emit(event::name(bank, patch, proto::preset_name(preset->record)));
    co_return Status{};
  }

  if (s_.now() > last_keep_alive_ + kKeepAlive) {
    last_keep_alive_ = s_.now();
    auto answer = co_await pedal_.request(kIdentification, {}, "identification");
    if (!answer) co_return answer.take_failure();
  }
  co_return Status{};
}

// ---- edits ---------------------------------------------------------------

namespace {

proto::Chain chain_of(const Command& c) {
  proto::Chain order;
  // The first two numbers are the bank and patch the order belongs to; the order itself starts at
  // the third.
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<std::uint8_t>(c.n[2 + k]);
  return order;
}

proto::Bytes edit_bytes(const Command& c) {
  // These keep only the low bits, so arguments must already be in range: 256 through u8 would be
  // sent as 0.
  auto u8 = [&](int k) { return static_cast<std::uint8_t>(c.n[k]); };
  auto u16 = [&](int k) { return static_cast<std::uint16_t>(c.n[k]); };
  switch (c.verb) {
    case Verb::Power: return proto::power_message(u8(0), c.n[1] != 0);
    case Verb::Model: return proto::model_message(u8(0), u16(1));
    case Verb::Param: return proto::param_message(u8(0), u16(1), u8(2), u16(3));
    case Verb::Volume: return proto::volume_message(u8(0));
    case Verb::Tempo: return proto::tempo_message(u16(0));
    case Verb::Chain: return proto::chain_message(chain_of(c));
    case Verb::Name: return proto::name_message(u8(0), u8(1), c.text);
    case Verb::Ctrl: return proto::ctrl_message(u8(0), u8(1));
    case Verb::Knob: return proto::knob_message(u8(0), u8(1), u16(2), u8(3));
    case Verb::Exp: return proto::exp_message(u8(0), u8(1), u16(2), u8(3));
    case Verb::ExpRange: return proto::exprange_message(u8(0), u8(1), u8(2));
    case Verb::ExpVolume: return proto::expvolume_message(c.n[0] != 0);
    default: return {};
  }
}

}  // namespace

Task<Status> Controller::edit(const Command& c) {
  co_await pedal_.send(edit_bytes(c));
  if (c.verb == Verb::Model) co_return co_await refresh();
  // The message carries only the order, so the slot is noted here for the next refresh to match
  // against the current one.
  if (c.verb == Verb::Chain)
    pedal_.remembered_chain = Pedal::RememberedChain{static_cast<std::uint8_t>(c.n[0] != 0 ? 1 : 0),
                                                     static_cast<std::uint8_t>(c.n[1]), chain_of(c)};
  co_return Status{};
}

// ---- KJU STUDIO ----------------------------------------------------------

Task<Status> Controller::kju_data() {
  auto data = co_await read_kju_data(pedal_, kju_texts_);
  if (!data) co_return data.take_failure();
  // The result holds an optional: a failure is returned above, while an empty optional succeeds
  // without an event.
  if (*data) emit(event::kju(**data));
  co_return Status{};
}

Task<Status> Controller::set_option(const Command& c) {
  auto answer = co_await pedal_.kju_request(
      proto::kju::kSetOption, proto::set_option_payload(static_cast<std::uint8_t>(c.n[0]), static_cast<std::uint8_t>(c.n[1])));
  if (!answer) co_return answer.take_failure();
  // The answer is parsed only to see that it makes sense; what the screens show comes from the
  // fresh read that follows.
  if (!proto::parse_options(*answer)) co_return Failure::message(text::kNotUnderstood);
  co_return co_await kju_data();
}

Task<Status> Controller::set_eq(const Command& c) {
  auto answer = co_await pedal_.kju_request(proto::kju::kSetEq,
                                            proto::set_eq_payload(c.band, static_cast<std::uint16_t>(c.n[0])));
  if (!answer) co_return answer.take_failure();
  if (!proto::parse_eq(*answer)) co_return Failure::message(text::kNotUnderstood);
  co_return co_await kju_data();
}

Task<Status> Controller::theme(const Command& c) {
  co_await pedal_.send(proto::theme_message(static_cast<std::uint8_t>(c.n[0])));
  co_return co_await kju_data();
}

}  // namespace session
