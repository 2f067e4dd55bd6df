// The controller's jobs on presets as text: export, put, backup, restore,
// and the import job that put and restore share. Every preset written is
// read back and compared.
#include "proto/src/backup.hpp"
#include "proto/src/import_summary.hpp"
#include "session/src/controller.hpp"
#include "session/src/events.hpp"
#include "session/src/slots.hpp"
#include "session/src/transfer.hpp"

namespace session {

namespace text {
inline constexpr std::string_view kBackupCancelled = "backup cancelled";
inline constexpr std::string_view kDifferentPreset = "the pedal sent a different preset than asked";
}  // namespace text

Task<Status> Controller::export_preset(const Command& c) {
  const std::uint8_t bank = c.n[0] != 0 ? 1 : 0;
  const auto patch = static_cast<std::uint8_t>(c.n[1]);
  auto stored = co_await read_preset(pedal_, Slot{bank, patch});
  if (!stored) co_return stored.take_failure();
  std::optional<proto::SceneRecord> scenes;
  if (bank == 1 && pedal_.kju && pedal_.kju->scenes()) {
    auto read = co_await read_scene_data(pedal_, patch);
    if (!read) co_return read.take_failure();
    // A file without the scenes would erase them when it is put back.
    if (read->damaged) co_return Failure::message(text::kNotUnderstood);
    scenes = std::move(read->record);
  }
  emit(proto::exported_event(bank, patch, proto::exported_collection(stored->record, patch, std::move(scenes))));
  co_return Status{};
}

// A text that does not parse, or names no preset for `from`, is ignored:
// the screens have already told the player what the file holds.
Task<Status> Controller::put(const Command& c) {
  const proto::ParsedText parsed = proto::parse_text(c.body);
  if (!parsed.collection) co_return Status{};
  auto one = proto::put_selection(*parsed.collection, static_cast<std::uint8_t>(c.n[0]), static_cast<std::uint8_t>(c.n[1]));
  if (!one) co_return Status{};
  co_return co_await import(*one);
}

Task<Status> Controller::restore(const Command& c) {
  const proto::ParsedText parsed = proto::parse_text(c.body);
  if (!parsed.collection) co_return Status{};
  co_return co_await import(proto::restore_selection(*parsed.collection, c.slots));
}

// Writes one preset, and its scene record when one is given, and reads both
// back. Writing the scene data ends with a save of the edit buffer, and a
// knob turned on the pedal since the preset was written has changed that
// buffer: so the stored preset is read once more after that save.
Task<Result<Controller::ReadBack>> Controller::write_and_check(const proto::Record& record, std::uint8_t patch,
                                                               const proto::SceneRecord* scenes, bool ignore_tempo) {
  Status written = co_await write_preset(pedal_, record, patch);
  if (!written) co_return written.take_failure();
  auto back = co_await read_preset(pedal_, Slot{1, patch});
  if (!back) co_return back.take_failure();
  ReadBack got{proto::sounds_the_same(back->record, record, ignore_tempo), true};
  if (!scenes) co_return got;

  Status put_back = co_await write_scene_data(pedal_, patch, *scenes);
  if (!put_back) co_return put_back.take_failure();
  auto there = co_await read_scene_data(pedal_, patch);
  if (!there) co_return there.take_failure();
  got.scenes = there->record && proto::same_scenes(*there->record, *scenes);
  auto again = co_await read_preset(pedal_, Slot{1, patch});
  if (!again) co_return again.take_failure();
  got.preset = got.preset && proto::sounds_the_same(again->record, record, ignore_tempo);
  co_return got;
}

// The last resort against knobs turned while scenes are written: the preset
// record alone, written straight into its slot (no knob reaches a stored
// slot), then both read back. The scenes stay as the last save left them.
Task<Result<Controller::ReadBack>> Controller::write_record_alone(const proto::Record& record, std::uint8_t patch,
                                                                  const proto::SceneRecord& scenes, bool ignore_tempo) {
  Status written = co_await write_preset(pedal_, record, patch);
  if (!written) co_return written.take_failure();
  auto back = co_await read_preset(pedal_, Slot{1, patch});
  if (!back) co_return back.take_failure();
  auto there = co_await read_scene_data(pedal_, patch);
  if (!there) co_return there.take_failure();
  co_return ReadBack{proto::sounds_the_same(back->record, record, ignore_tempo),
                     there->record && proto::same_scenes(*there->record, scenes)};
}

Task<Status> Controller::import(const proto::PresetCollection& collection) {
  ex_.cancel = false;
  auto ignore_tempo = co_await tempo_is_global();
  if (!ignore_tempo) co_return ignore_tempo.take_failure();
  auto current = co_await read_preset(pedal_, std::nullopt);
  if (!current) co_return current.take_failure();
  const Slot was{current->bank, current->patch};
  const bool scenes_kept = pedal_.kju && pedal_.kju->scenes();

  proto::ImportTally tally;
  tally.presets = collection.presets.size();
  if (!collection.presets.empty()) tally.first_patch = collection.presets.front()[proto::at::kPatch];
  std::optional<Failure> failed;
  for (std::size_t i = 0; i < collection.presets.size() && !failed; ++i) {
    emit(event::progress("Importing presets", i, collection.presets.size()));
    if (ex_.cancel) break;
    const proto::Record& record = collection.presets[i];
    const std::uint8_t patch = record[proto::at::kPatch];
    if (patch >= 99) {
      failed = Failure::message(text::kNoSuchPreset);
      break;
    }
    const proto::SceneRecord* scenes = nullptr;
    if (auto found = collection.scenes.find(patch); found != collection.scenes.end()) {
      if (scenes_kept) scenes = &found->second;
      else ++tally.scenes_left_out;
    }
    auto checked = co_await write_and_check(record, patch, scenes, *ignore_tempo);
    if (!checked) {
      failed = checked.take_failure();
      break;
    }
    ++tally.written;
    // A preset with scenes is saved twice, the second time with whatever the
    // player did on the pedal meanwhile: one more try, then the record alone.
    if (!checked->same() && scenes) {
      checked = co_await write_and_check(record, patch, scenes, *ignore_tempo);
      if (checked && !checked->same()) checked = co_await write_record_alone(record, patch, *scenes, *ignore_tempo);
      if (!checked) {
        failed = checked.take_failure();
        break;
      }
      if (checked->preset && !checked->scenes) {
        tally.without_scenes.push_back(patch);
        continue;
      }
    }
    if (!checked->preset) tally.differ.push_back(patch);
    else if (scenes) ++tally.scenes_restored;
  }
  co_await select_slot(pedal_, was.bank, was.patch);  // back to where the player was, failed or not
  if (failed) co_return std::move(*failed);

  emit(event::done(tally.ok(), proto::import_summary(tally)));
  queue_names(1);
  co_return co_await refresh();
}

Task<Status> Controller::backup() {
  ex_.cancel = false;
  auto globals = co_await read_global_settings(pedal_);
  if (!globals) co_return globals.take_failure();
  const bool scenes = pedal_.kju && pedal_.kju->scenes();
  proto::PresetCollection collection;
  collection.globals = *globals;
  std::vector<std::uint8_t> unread;  // presets whose scenes could not be read
  for (std::uint8_t patch = 0; patch < 99; ++patch) {
    emit(event::progress("Reading presets", patch, 99));
    if (ex_.cancel) co_return Failure::message(text::kBackupCancelled);
    auto stored = co_await read_preset(pedal_, Slot{1, patch});
    if (!stored) co_return stored.take_failure();
    const proto::Record& r = stored->record;
    if (r[proto::at::kBank] == 0 || r[proto::at::kPatch] != patch) co_return Failure::message(text::kDifferentPreset);
    collection.presets.push_back(r);
    if (scenes) {
      auto read = co_await read_scene_data(pedal_, patch);
      if (!read) co_return read.take_failure();
      if (read->record) collection.scenes.emplace(patch, std::move(*read->record));
      if (read->damaged) unread.push_back(patch);
    }
  }
  emit(proto::backup_event(collection, unread));
  co_return Status{};
}

}  // namespace session
