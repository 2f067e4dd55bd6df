// The controller's commands that move presets between slots: select, save,
// rename, copy and paste, and the scene command. Every check that can refuse
// a command comes before anything is changed on the pedal.
#include <string>

#include "proto/src/edit.hpp"
#include "session/src/controller.hpp"
#include "session/src/events.hpp"
#include "session/src/slots.hpp"
#include "session/src/transfer.hpp"

namespace session {

namespace text {
inline constexpr std::string_view kSameSlot = "that is the preset you copied; choose another place for the copy";
inline constexpr std::string_view kChangedSince = "the preset you copied has changed since; copy it again";
}  // namespace text

namespace {
// Turns every non-zero number into 1, so that later tests such as bank == 1 hold: 2 gives 1, 0
// stays 0.
std::uint8_t bank_of(std::uint32_t n) { return n != 0 ? 1 : 0; }
}  // namespace

Task<Status> Controller::select(const Command& c) {
  co_await select_slot(pedal_, bank_of(c.n[0]), static_cast<std::uint8_t>(c.n[1]));
  co_return co_await refresh();
}

// Saves what is being edited into the given slot, then reads that slot back, so the name reported
// is the one the pedal stored.
Task<Status> Controller::save(const Command& c) {
  const auto patch = static_cast<std::uint8_t>(c.n[0]);
  Status saved = co_await save_into(pedal_, patch);
  if (!saved) co_return saved;
  auto stored = co_await read_preset(pedal_, Slot{1, patch});
  if (!stored) co_return stored.take_failure();
  emit(event::name(1, patch, proto::preset_name(stored->record)));
  emit(event::saved(patch));
  co_return Status{};
}

// The new name goes in through a selected preset that is then saved. That moves the pedal to the
// preset being renamed, so the player's place is read first and selected again at the end.
Task<Status> Controller::rename(const Command& c) {
  const auto patch = static_cast<std::uint8_t>(c.n[0]);
  // Slots run from 0 to 98, and the test comes before the first message to the pedal.
  if (patch > 98) co_return Failure::message(text::kNoSuchPreset);
  auto current = co_await read_preset(pedal_, std::nullopt);
  if (!current) co_return current.take_failure();
  const Slot was{current->bank, current->patch};

  co_await select_slot(pedal_, 1, patch);
  co_await pedal_.send(proto::name_message(1, patch, c.text));
  Status saved = co_await save_into(pedal_, patch);
  if (!saved) co_return saved;
  auto stored = co_await read_preset(pedal_, Slot{1, patch});
  if (!stored) co_return stored.take_failure();
  co_await select_slot(pedal_, was.bank, was.patch);

  // The events carry the name as the pedal stored it, which need not equal c.text.
  const std::string name = proto::preset_name(stored->record);
  emit(event::name(1, patch, name));
  emit(event::done(true, proto::patch_label(1, patch) + " is now called " + name + "."));
  co_return co_await refresh();
}

Task<Status> Controller::copy(const Command& c) {
  const std::uint8_t bank = bank_of(c.n[0]);
  const auto patch = static_cast<std::uint8_t>(c.n[1]);
  auto stored = co_await read_preset(pedal_, Slot{bank, patch});
  if (!stored) co_return stored.take_failure();
  std::optional<proto::SceneRecord> scenes;
  if (pedal_.kju && pedal_.kju->scenes() && bank == 1) {
    auto read = co_await read_scene_data(pedal_, patch);
    if (!read) co_return read.take_failure();
    // A copy without them would erase the scenes of the slot it is pasted to.
    if (read->damaged) co_return Failure::message(text::kNotUnderstood);
    scenes = std::move(read->record);
  }
  clipboard_ = Clipboard{stored->record, std::move(scenes), bank, patch};
  emit(event::copied(proto::patch_label(bank, patch), proto::preset_name(stored->record)));
  co_return Status{};
}

// With one tempo for all presets (option 9), a copy's tempo is the pedal's
// and does not take part in the check. When the option cannot be read, the
// tempo is compared; a pedal that does not answer at all ends the job at
// this request's own deadline, as any other.
Task<Result<bool>> Controller::tempo_is_global() {
  if (!pedal_.kju || !pedal_.kju->settings()) co_return false;
  auto answer = co_await pedal_.kju_request(proto::kju::kReadOptions);
  if (!answer) {
    if (answer.failure().kind == Failure::Kind::NoAnswer) co_return answer.take_failure();
    co_return false;
  }
  auto options = proto::parse_options(*answer);
  co_return options && (*options)[proto::kju::kTapTempoOption] == 1;
}

Task<Status> Controller::paste(const Command& c) {
  if (!clipboard_) co_return Status{};
  const auto patch = static_cast<std::uint8_t>(c.n[0]);
  if (patch > 98) co_return Failure::message(text::kNoSuchPreset);
  const Clipboard clip = *clipboard_;
  if (clip.bank == 1 && clip.patch == patch) co_return Failure::message(text::kSameSlot);

  auto tempo = co_await tempo_is_global();
  if (!tempo) co_return tempo.take_failure();
  const bool ignore_tempo = *tempo;
  auto current = co_await read_preset(pedal_, std::nullopt);
  if (!current) co_return current.take_failure();
  const Slot was{current->bank, current->patch};
  auto source = co_await read_preset(pedal_, Slot{clip.bank, clip.patch});
  if (!source) co_return source.take_failure();
  if (!proto::sounds_the_same(source->record, clip.record, false)) co_return Failure::message(text::kChangedSince);

  // Writing scenes ends with a save of the edit buffer, which a knob turned
  // on the pedal meanwhile has changed: then the preset is read once more,
  // and a copy that differs is made once again before it is reported.
  const bool with_scenes = pedal_.kju && pedal_.kju->scenes();
  bool matched = false, scenes_copied = false;
  std::optional<ReadPreset> target;
  for (int attempt = 0; attempt < 2; ++attempt) {
    co_await select_slot(pedal_, clip.bank, clip.patch);
    Status saved = co_await save_into(pedal_, patch);
    if (!saved) co_return saved;
    auto stored = co_await read_preset(pedal_, Slot{1, patch});
    if (!stored) co_return stored.take_failure();
    target = std::move(*stored);
    matched = proto::sounds_the_same(target->record, clip.record, ignore_tempo);
    if (!with_scenes) break;

    co_await select_slot(pedal_, 1, patch);
    if (!clip.scenes) break;
    scenes_copied = true;
    auto there = co_await read_scene_data(pedal_, patch);
    if (!there) co_return there.take_failure();
    if (there->record && proto::same_scenes(*there->record, *clip.scenes)) break;
    Status written = co_await write_scene_data(pedal_, patch, *clip.scenes);
    if (!written) co_return written;
    auto back = co_await read_scene_data(pedal_, patch);
    if (!back) co_return back.take_failure();
    matched = matched && back->record && proto::same_scenes(*back->record, *clip.scenes);
    auto again = co_await read_preset(pedal_, Slot{1, patch});
    if (!again) co_return again.take_failure();
    target = std::move(*again);
    matched = matched && proto::sounds_the_same(target->record, clip.record, ignore_tempo);
    if (matched) break;
  }

  // Knobs kept turning while the copy was saved: the record alone goes
  // straight into the slot, where no knob reaches it, and is checked there.
  bool scenes_kept = true;
  if (!matched) {
    Status written = co_await write_preset(pedal_, clip.record, patch);
    if (!written) co_return written;
    auto stored = co_await read_preset(pedal_, Slot{1, patch});
    if (!stored) co_return stored.take_failure();
    target = std::move(*stored);
    matched = proto::sounds_the_same(target->record, clip.record, ignore_tempo);
    if (with_scenes && clip.scenes) {
      auto there = co_await read_scene_data(pedal_, patch);
      if (!there) co_return there.take_failure();
      scenes_kept = there->record && proto::same_scenes(*there->record, *clip.scenes);
    }
  }
  co_await select_slot(pedal_, was.bank, was.patch);

  const std::string label = proto::patch_label(1, patch);
  std::string message;
  if (!matched) {
    message = label + " written, but it reads back differently: a knob may have been turned on the pedal. Paste it again.";
  } else if (!scenes_kept) {
    message = label + ": copied without its scenes: knobs were turned on the pedal while they were written.";
  } else {
    message = label + " written and checked.";
    if (scenes_copied) message += " Scenes copied too.";
  }
  emit(event::name(1, patch, proto::preset_name(target->record)));
  emit(event::done(matched && scenes_kept, message));
  queue_names(1);
  co_return co_await refresh();
}

Task<Status> Controller::scene(const Command& c) {
  if (!pedal_.kju || !pedal_.kju->scenes()) co_return Failure::message(text::kNoKju);
  const auto verb = static_cast<SceneVerb>(c.n[0]);
  // Only these three verbs use the third number; for the others 0 is sent in its place.
  const bool has_argument = verb == SceneVerb::Name || verb == SceneVerb::Colour || verb == SceneVerb::Copy;
  auto answer = co_await pedal_.kju_request(
      proto::kju::kChangeScene,
      proto::change_scene_payload(static_cast<std::uint8_t>(c.n[0]), static_cast<std::uint8_t>(c.n[1]),
                                  has_argument ? static_cast<std::uint8_t>(c.n[2]) : 0));
  if (!answer) co_return answer.take_failure();
  // The answer must parse as a scene status, but its content is not used: the refresh that follows
  // brings the screens up to date.
  if (!proto::parse_scene_status(*answer)) co_return Failure::message(text::kNotUnderstood);
  co_return co_await refresh();
}

}  // namespace session
