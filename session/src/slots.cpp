/*
 * Selects and saves presets and moves scene data, one exchange at a time. Selecting and saving let
 * the pedal settle, then clear what was noted about the preset before. Scene data is read as a
 * header and, if it has one, a body; writing it ends in save_into, so the target preset must
 * already be selected.
 */
#include "session/src/slots.hpp"

#include "proto/src/frame.hpp"

namespace session {

inline constexpr std::uint32_t kSave = 0x00020607;
inline constexpr Duration kSelectQuiet = milliseconds(150);
inline constexpr Duration kSaveQuiet = milliseconds(300);
// Four times the usual kAnswerTime, counted from after the settling.
inline constexpr Duration kSaveTime = seconds(8);

namespace {
// 99 or 255 becomes 98, which also keeps the value within a seven-bit MIDI data byte.
std::uint8_t at_most_98(std::uint8_t patch) { return patch > 98 ? 98 : patch; }
// (Built outside the coroutines: GCC 12 cannot take braced byte lists in a co_await.)
proto::Bytes bank_select(std::uint8_t bank) { return {0xB0, 0x00, static_cast<std::uint8_t>(bank != 0 ? 1 : 0)}; }
proto::Bytes program_change(std::uint8_t patch) { return {0xC0, at_most_98(patch)}; }
}  // namespace

Task<> select_slot(Pedal& pedal, std::uint8_t bank, std::uint8_t patch) {
  // The bank goes first: in MIDI it takes effect with the program change that follows.
  co_await pedal.send(bank_select(bank));
  co_await pedal.send(program_change(patch));
  co_await pedal.settle(kSelectQuiet);
  // What the pedal said because of this select must not make the idle work read the preset again.
  pedal.unsolicited = false;
  pedal.remembered_chain.reset();
}

Task<Status> save_into(Pedal& pedal, std::uint8_t patch) {
  const std::uint8_t payload[] = {1, at_most_98(patch)};
  co_await pedal.send(proto::build_frame(proto::cmd::kData, kSave, payload));
  co_await pedal.settle(kSaveQuiet);
  co_await pedal.send(proto::build_frame(proto::cmd::kRead, kIdentification));
  // Fixed before the loop, so unrelated frames are dropped without extending the wait. At the
  // deadline the frame is empty and the loop ends.
  const Instant deadline = pedal.scheduler().in(kSaveTime);
  bool answered = false;
  while (auto frame = co_await pedal.receive_until(deadline)) {
    auto f = proto::recognise_frame(*frame);
    if (f && f->address == kIdentification) {
      answered = true;
      break;
    }
  }
  // Both are cleared even when no answer came.
  pedal.remembered_chain.reset();
  pedal.unsolicited = false;
  if (!answered) co_return Failure::no_answer("saving");
  co_return Status{};
}

namespace {

Task<Result<proto::Bytes>> read_part(Pedal& pedal, std::uint8_t patch, proto::ScenePart part, std::size_t size) {
  proto::Bytes bytes;
  // The bytes gathered so far are the next offset, so an accepted piece must add at least one byte
  // or the same request would repeat forever.
  while (bytes.size() < size) {
    auto answer = co_await pedal.kju_request(proto::scene_op::kRead, proto::scene_read_payload(patch, part, bytes.size()));
    if (!answer) co_return answer.take_failure();
    if (!proto::take_scene_piece(bytes, size, *answer)) co_return Failure::message(text::kNotUnderstood);
  }
  co_return bytes;
}

}  // namespace

// A damaged answer shows only in the part's check value, which covers the
// whole part: so the whole part is read again. The header's own check value
// covers the body's identifier and check value, so a header that passes it
// is trusted while its body is read again.
Task<Result<SceneRead>> read_scene_data(Pedal& pedal, std::uint8_t patch) {
  std::optional<proto::Bytes> header;
  for (int tries = 0; tries < kSceneReadTries && !header; ++tries) {
    auto read = co_await read_part(pedal, patch, proto::ScenePart::header, proto::kSceneHeaderSize);
    if (!read) co_return read.take_failure();
    // No mark means no scenes, an ordinary result that ends the tries; only a marked header that
    // fails its check is read again.
    if (!proto::has_scene_mark(*read)) co_return SceneRead{};
    if (proto::is_scene_header(*read)) header = std::move(*read);
  }
  if (!header) co_return SceneRead{std::nullopt, true};
  proto::SceneHeader h;
  std::copy(header->begin(), header->end(), h.begin());
  if (!proto::scene_header_has_body(h)) co_return SceneRead{proto::scene_record_from(*header, std::nullopt)};
  for (int tries = 0; tries < kSceneReadTries; ++tries) {
    auto body = co_await read_part(pedal, patch, proto::ScenePart::body, proto::kSceneBodySize);
    if (!body) co_return body.take_failure();
    if (auto record = proto::scene_record_from(*header, proto::ByteView(*body))) co_return SceneRead{std::move(record)};
  }
  // Damaged is a value, not a failure, so the caller decides: copy refuses it, while paste finds
  // no matching record and writes.
  co_return SceneRead{std::nullopt, true};
}

Task<Status> write_scene_data(Pedal& pedal, std::uint8_t patch, const proto::SceneRecord& record) {
  auto begin = co_await pedal.kju_request(proto::scene_op::kBeginWrite);
  if (!begin) co_return begin.take_failure();
  // Each piece is answered before the next goes out, and a failure returns before save_into, so
  // the slot is not saved with half the scenes. The caller must keep the record alive until the
  // task ends, as it is held by reference.
  for (const proto::Bytes& piece : proto::scene_write_payloads(record)) {
    auto answer = co_await pedal.kju_request(proto::scene_op::kWritePiece, piece);
    if (!answer) co_return answer.take_failure();
  }
  auto finish = co_await pedal.kju_request(proto::scene_op::kFinishWrite);
  if (!finish) co_return finish.take_failure();
  co_return co_await save_into(pedal, patch);
}

}  // namespace session
