/*
 * Paces outgoing frames and picks answers out of the incoming ones. Sending only queues a frame on
 * the exchange; the waits then take incoming frames oldest first. A request's deadline is set
 * once, so stray frames are marked and dropped without buying more time.
 */
#include "session/src/pedal.hpp"

#include "proto/src/frame.hpp"

namespace session {

Task<> Pedal::send(proto::Bytes frame) {
  // The first send goes out at once; after one at 100 ms, the next waits until 105.
  if (last_send_) co_await s_.until(*last_send_ + kSpacing);
  s_.exchange().outgoing.push_back(std::move(frame));
  last_send_ = s_.now();
}

Task<Result<proto::Bytes>> Pedal::await_answer(std::uint32_t address, std::string_view label, Duration limit) {
  const Instant deadline = s_.in(limit);
  while (auto bytes = co_await receive_until(deadline)) {
    auto f = proto::recognise_frame(*bytes);
    if (f && f->command == proto::cmd::kData && f->address == address)
      co_return proto::Bytes(f->payload.begin(), f->payload.end());
    unsolicited = true;
  }
  co_return Failure::no_answer(label);
}

Task<Result<proto::Bytes>> Pedal::request(std::uint32_t address, proto::ByteView payload, std::string_view label) {
  co_await send(proto::build_frame(proto::cmd::kRead, address, payload));
  co_return co_await await_answer(address, label);
}

Task<Result<proto::Bytes>> Pedal::kju_request(std::uint8_t sub, proto::ByteView payload) {
  if (!kju) co_return Failure::message(text::kNoKju);
  co_await send(proto::build_frame(proto::cmd::kKjuRequest, proto::kju_address(sub), payload));
  const Instant deadline = s_.in(kAnswerTime);
  while (auto bytes = co_await receive_until(deadline)) {
    auto a = proto::recognise_kju_answer(*bytes);
    if (!a || a->sub != sub) {
      unsolicited = true;
      continue;
    }
    // A nonzero first byte means refusal; turning away an empty payload also keeps begin() + 1
    // valid below.
    if (a->payload.empty() || a->payload[0] != 0) co_return Failure::message(text::kRefused);
    co_return proto::Bytes(a->payload.begin() + 1, a->payload.end());
  }
  co_return Failure::no_answer("an KJU STUDIO request");
}

Task<> Pedal::settle(Duration quiet) {
  const Instant limit = s_.in(kSettleLimit);
  // Each frame restarts the quiet time, so the limit is what stops a pedal that keeps talking.
  while (co_await receive_until(s_.in(quiet))) {
    unsolicited = true;
    if (s_.now() >= limit) break;
  }
}

}  // namespace session
