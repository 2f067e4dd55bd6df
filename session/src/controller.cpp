#include "session/src/controller.hpp"

#include "proto/src/frame.hpp"

namespace session {

bool superseded(const std::deque<Command>& batch, std::size_t at) {
  auto key = edit_key(batch[at]);
  if (!key) return false;
  for (std::size_t k = at + 1; k < batch.size() && is_edit(batch[k].verb); ++k)
    if (edit_key(batch[k]) == key) return true;
  return false;
}

Task<> Controller::run() {
  for (;;) {
    const bool hurry = connected_ && !names_queue_.empty() && !refresh_time_;
    co_await s_.commands_until(hurry ? s_.now() : s_.in(kTick));
    // Nobody listens while no pedal is connected; "connect" starts afresh anyway.
    if (!connected_) ex_.incoming.clear();

    std::deque<Command> batch = std::move(ex_.commands);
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
      if (c.verb != Verb::Connect && !connected_) continue;
      Status st = co_await run_command(c);
      if (!st) report(st.take_failure());
    }
  }
}

void Controller::drop_link() {
  connected_ = false;
  pedal_.forget();
  refresh_time_.reset();
}

void Controller::report(Failure f) {
  if (f.kind == Failure::Kind::Message && connected_) {
    emit(proto::event("done").boolean("ok", false).str("message", f.text()));
    return;
  }
  drop_link();
  emit(proto::event("disconnected").str("why", f.text()));
}

Task<Status> Controller::run_command(const Command& c) {
  switch (c.verb) {
    case Verb::Connect:
      co_return co_await connect();
    default:
      // The other commands are parsed and queued; what they do arrives with
      // the presets, editing, files and backups.
      co_return Status{};
  }
}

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
  connected_ = true;

  proto::Json ev = proto::event("connected");
  ev.key("kju");
  if (auto k = pedal_.kju) {
    ev.object()
        .num("major", k->major)
        .num("minor", k->minor)
        .boolean("settings", k->settings())
        .boolean("eq", k->eq())
        .boolean("scenes", k->scenes())
        .end();
  } else {
    ev.null();
  }
  emit(ev);
  co_return Status{};
}

// Silence or a refusal only means the add-on is not there.
Task<std::optional<KjuInfo>> Controller::probe_kju() {
  co_await pedal_.send(proto::build_frame(proto::cmd::kKjuRequest, proto::kju_address(kKjuProbe)));
  const Instant deadline = s_.in(kProbeTime);
  while (auto bytes = co_await pedal_.receive_until(deadline)) {
    auto a = proto::recognise_kju_answer(*bytes);
    if (a && a->sub == kKjuProbe && !a->payload.empty() && a->payload[0] == 0) {
      const auto& p = a->payload;
      if (p.size() >= 5 && p[1] == 1) co_return KjuInfo{p[2], p[3], p[4]};
      co_return std::nullopt;
    }
    pedal_.unsolicited = true;
  }
  co_return std::nullopt;
}

Task<Status> Controller::idle_pass() {
  co_await pedal_.settle(Duration::zero());
  if (pedal_.unsolicited) {
    pedal_.unsolicited = false;
    refresh_time_ = s_.in(kRefreshDelay);
  }
  if (refresh_time_ && s_.now() >= *refresh_time_) co_return co_await refresh();

  if (s_.now() > last_keep_alive_ + kKeepAlive) {
    last_keep_alive_ = s_.now();
    auto answer = co_await pedal_.request(kIdentification, {}, "identification");
    if (!answer) co_return answer.take_failure();
  }
  co_return Status{};
}

Task<Status> Controller::refresh() {
  refresh_time_.reset();
  co_return Status{};
}

}  // namespace session
