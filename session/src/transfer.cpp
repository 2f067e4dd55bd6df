/*
 * Runs a preset transfer as a loop: send the opening request, then feed incoming frames to a proto
 * object that says what to do next. That object holds the progress of the transfer, while the
 * loops supply sending, deadlines and the pedal's flags. A reply sets a new deadline; a frame that
 * is not taken leaves the old one in force.
 */
#include "session/src/transfer.hpp"

#include "proto/src/transfer.hpp"

namespace session {

inline constexpr Duration kLaterAnswers = seconds(8);
inline constexpr Duration kWriteSettle = milliseconds(200);

using Kind = proto::TransferStep::Kind;

Task<Result<ReadPreset>> read_preset(Pedal& pedal, std::optional<Slot> slot) {
  Scheduler& s = pedal.scheduler();
  auto read = slot ? proto::PresetRead::stored(slot->bank, slot->patch) : proto::PresetRead::current();
  co_await pedal.send(read.request());
  Instant deadline = s.in(kAnswerTime);
  while (auto frame = co_await pedal.receive_until(deadline)) {
    proto::TransferStep step = read.take(*frame);
    switch (step.kind) {
      case Kind::NotTaken:
        pedal.unsolicited = true;
        break;
      case Kind::Reply:
        co_await pedal.send(std::move(step.reply));
        deadline = s.in(kAnswerTime);
        break;
      case Kind::Failed:
        co_return Failure::message(step.failure);
      case Kind::Done:
        // Bank and patch come from the transfer, not from the slot argument, which is empty for
        // the current preset.
        co_return ReadPreset{read.record(), read.bank(), read.patch()};
    }
  }
  co_return Failure::no_answer("reading a preset");
}

Task<Status> write_preset(Pedal& pedal, const proto::Record& record, std::uint8_t patch) {
  Scheduler& s = pedal.scheduler();
  // Forgotten before the first frame goes out, so a write that fails midway leaves no stale order
  // behind.
  pedal.remembered_chain.reset();
  proto::PresetWrite write(record, patch);
  co_await pedal.send(write.announcement());
  Instant deadline = s.in(kAnswerTime);
  while (auto frame = co_await pedal.receive_until(deadline)) {
    proto::TransferStep step = write.take(*frame);
    switch (step.kind) {
      case Kind::NotTaken:
        break;  // not for this write, and no sign of the pedal speaking on its own
      case Kind::Reply:
        co_await pedal.send(std::move(step.reply));
        deadline = s.in(kLaterAnswers);
        break;
      case Kind::Failed:
        co_return Failure::message(step.failure);
      case Kind::Done:
        // Lets trailing frames run out before clearing the mark that settling sets for them.
        co_await pedal.settle(kWriteSettle);
        pedal.unsolicited = false;
        co_return Status{};
    }
  }
  co_return Failure::no_answer("writing a preset");
}

}  // namespace session
