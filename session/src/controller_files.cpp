// The controller's jobs on the pedal's user files: sending an impulse
// response into an IR slot, renaming a slot and emptying it. Each checks its
// result by reading the slot's name record back.
#include <string>

#include "proto/src/decimal.hpp"
#include "proto/src/files.hpp"
#include "session/src/controller.hpp"
#include "session/src/events.hpp"

namespace session {

namespace {
inline constexpr Duration kPacketTime = seconds(2);
inline constexpr Duration kLastPacketTime = seconds(8);
// Renaming and emptying wait for no acknowledgement: they pause this long, let the pedal settle,
// then judge by the name read back.
inline constexpr Duration kAfterChange = milliseconds(300);
inline constexpr Duration kChangeQuiet = milliseconds(100);
}  // namespace

// After a job that changed a slot: a fresh "userNames". A pedal that will
// not give its names now does not undo what the job did.
Task<Status> Controller::read_names_again() {
  if (auto names = co_await read_all_names(pedal_)) emit(event::user_names(*names));
  co_return Status{};
}

// Sends in lock step: each packet goes out only after the one before it was acknowledged. All
// checks of slot, size and name come before the first packet, so a request that fails them sends
// nothing to the pedal.
Task<Status> Controller::file_put(const Command& c) {
  // Clears a cancel left over from an earlier job, which would otherwise stop this one at its
  // first packet.
  ex_.cancel = false;
  const auto slot = static_cast<std::uint8_t>(c.n[1]);
  // A view into the command's body, not a copy; the command must stay alive until the upload ends.
  const proto::ByteView file(reinterpret_cast<const std::uint8_t*>(c.body.data()), c.body.size());
  if (slot >= proto::kUserSlots) co_return Failure::message(proto::text::kNoSuchSlot);
  if (file.size() != proto::kIrFileSize) co_return Failure::message(proto::text::kWrongFileSize);
  // The name in the form that is sent, so it can be compared directly with what the slot reports
  // afterwards.
  const auto name = proto::file_name_as_sent(c.text);
  if (!name) co_return Failure::message(proto::text::kNeedsName);

  const std::vector<proto::Bytes> packets = proto::upload_packets(*name, file);
  for (std::size_t k = 0; k < packets.size(); ++k) {
    // Counts packets already done, so ten packets report 0 to 9. A cancel takes effect here,
    // between packets, and not during the wait for an acknowledgement.
    emit(event::progress("Sending the file", k, packets.size()));
    if (ex_.cancel) co_return Failure::message(proto::text::kUploadCancelled);
    const auto index = static_cast<std::uint16_t>(k);
    co_await pedal_.send(proto::upload_frame(true, slot, index, packets[k]));
    // Set once per packet, so unrelated frames cannot stretch the wait. The last packet gets 8
    // seconds where the others get 2.
    const Instant deadline = s_.in(k + 1 == packets.size() ? kLastPacketTime : kPacketTime);
    std::optional<std::uint8_t> status;
    while (!status) {
      auto frame = co_await pedal_.receive_until(deadline);
      if (!frame) co_return Failure::no_answer("the file's packets");
      status = proto::upload_ack_status(*frame, true, slot, index);  // anything else is set aside
    }
    if (*status != 1) co_return Failure::message(proto::text::kFilePacketRefused);
  }

  auto back = co_await read_one_name(pedal_, FileKind::Ir, slot);
  if (!back) co_return back.take_failure();
  // The file itself is not read back: its content is compared through the check byte in the name
  // record.
  if (back->name != *name || back->check != proto::file_check_byte(file))
    co_return Failure::message(proto::text::kUploadDiffers);
  // Slots count from 0 in commands and from 1 in messages, so slot 0 is shown as slot 1.
  emit(event::done(true, *name + " is in slot " + proto::int_text(slot + 1) + " and reads back the same."));
  co_return co_await read_names_again();
}

Task<Status> Controller::file_name(const Command& c) {
  const auto kind = static_cast<FileKind>(c.n[0]);
  const auto slot = static_cast<std::uint8_t>(c.n[1]);
  if (slot >= proto::kUserSlots) co_return Failure::message(proto::text::kNoSuchSlot);
  const auto name = proto::file_name_as_sent(c.text);
  if (!name) co_return Failure::message(proto::text::kNeedsName);

  co_await pedal_.send(proto::rename_frame(kind == FileKind::Ir, slot, *name));
  // Reading at once could still return the old name, which would be reported as a failed rename.
  co_await s_.until(s_.in(kAfterChange));
  co_await pedal_.settle(kChangeQuiet);
  auto back = co_await read_one_name(pedal_, kind, slot);
  if (!back) co_return back.take_failure();
  if (back->name != *name) co_return Failure::message(proto::text::kNameNotTaken);
  emit(event::done(true, "Slot " + proto::int_text(slot + 1) + " is now called " + *name + "."));
  co_return co_await read_names_again();
}

Task<Status> Controller::file_delete(const Command& c) {
  const auto kind = static_cast<FileKind>(c.n[0]);
  const auto slot = static_cast<std::uint8_t>(c.n[1]);
  if (slot >= proto::kUserSlots) co_return Failure::message(proto::text::kNoSuchSlot);

  co_await pedal_.send(proto::empty_frame(kind == FileKind::Ir, slot));
  co_await s_.until(s_.in(kAfterChange));
  co_await pedal_.settle(kChangeQuiet);
  auto back = co_await read_one_name(pedal_, kind, slot);
  if (!back) co_return back.take_failure();
  // An empty name in the slot's record is what counts as emptied.
  if (!back->name.empty()) co_return Failure::message(proto::text::kNotEmptied);
  emit(event::done(true, "Slot " + proto::int_text(slot + 1) + " is empty."));
  co_return co_await read_names_again();
}

}  // namespace session
