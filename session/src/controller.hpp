#pragma once
// The controller: the one long-running task of the core. No I/O, no clock
// reads; it runs only inside `poll` and waits by suspending.
//
// How it works
// ------------
// The loop waits at most 100 ms for commands (not at all while preset names
// are still to be read and no refresh is due). It takes every queued command
// as one batch and runs them one at a time; an edit is skipped when a later
// edit of the same thing follows it in the batch before any other kind of
// command. When the wait ends with no command and a pedal is connected, it
// does one pass of idle work: drop what the pedal said unasked (and plan a
// refresh 250 ms after the last such frame), refresh when due, poll the
// scene status, read one queued preset name, or send the keep-alive every
// three seconds.
//
// Connection states: not connected -> "connect" succeeds up to "connected"
// -> connected -> any failure that is not a plain message, or a new
// "connect" -> not connected. While not connected every command but
// "connect" ends at once without a word.
//
// Where a failure goes: a plain message while connected becomes
// {"type":"done","ok":false,...} and the connection stays; anything else
// ends the connection with {"type":"disconnected","why":...}. That happens
// in `report` and nowhere else.
#include <cstdint>
#include <vector>
#include <optional>
#include <string>
#include <utility>

#include "proto/src/kju.hpp"
#include "proto/src/preset.hpp"
#include "proto/src/scene_data.hpp"
#include "proto/src/text_form.hpp"
#include "session/src/command.hpp"
#include "session/src/events.hpp"
#include "session/src/pedal.hpp"
#include "session/src/services.hpp"

namespace session {

inline constexpr Duration kTick = milliseconds(100);
inline constexpr Duration kProbeTime = milliseconds(1500);
inline constexpr Duration kRefreshDelay = milliseconds(250);
inline constexpr Duration kKeepAlive = seconds(3);
inline constexpr Duration kScenePoll = milliseconds(700);

inline constexpr std::uint32_t kSync = 0x00000501;

class Controller {
 public:
  explicit Controller(Scheduler& s) : s_(s), ex_(s.exchange()), pedal_(s) {}

  // The loop; never ends.
  Task<> run();

  bool connected() const { return connected_; }

 private:
  Task<Status> run_command(const Command& c);
  Task<Status> connect();
  Task<std::optional<KjuInfo>> probe_kju();
  Task<Status> idle_pass();
  Task<Status> refresh();
  Task<Status> edit(const Command& c);
  Task<Status> kju_data();
  Task<Status> set_option(const Command& c);
  Task<Status> set_eq(const Command& c);
  Task<Status> theme(const Command& c);
  void queue_names(std::uint8_t bank);

  // Preset slots (controller_slots.cpp).
  Task<Status> select(const Command& c);
  Task<Status> save(const Command& c);
  Task<Status> rename(const Command& c);
  Task<Status> copy(const Command& c);
  Task<Status> paste(const Command& c);
  Task<Status> scene(const Command& c);
  Task<Result<bool>> tempo_is_global();

  // User files (controller_files.cpp).
  Task<Status> file_put(const Command& c);
  Task<Status> file_name(const Command& c);
  Task<Status> file_delete(const Command& c);
  Task<Status> read_names_again();

  // Presets as text (controller_jobs.cpp).
  Task<Status> export_preset(const Command& c);
  Task<Status> put(const Command& c);
  Task<Status> backup();
  Task<Status> restore(const Command& c);
  Task<Status> import(const proto::PresetCollection& collection);
  // How a slot read back after a write: its preset, and its scenes.
  struct ReadBack {
    bool preset = false, scenes = true;
    bool same() const { return preset && scenes; }
  };
  Task<Result<ReadBack>> write_and_check(const proto::Record& record, std::uint8_t patch,
                                         const proto::SceneRecord* scenes, bool ignore_tempo);
  Task<Result<ReadBack>> write_record_alone(const proto::Record& record, std::uint8_t patch,
                                            const proto::SceneRecord& scenes, bool ignore_tempo);

  void drop_link();
  void report(Failure f);
  void emit(std::string event) { ex_.events.push_back(std::move(event)); }

  Scheduler& s_;
  Exchange& ex_;
  Pedal pedal_;

  bool connected_ = false;
  std::optional<Instant> refresh_time_;
  Instant last_keep_alive_;  // from the clock's origin
  Instant last_status_poll_;
  std::optional<proto::SceneStatus> last_scene_status_;
  KjuTexts kju_texts_;
  // At most the 198 names of both banks: a vector, whose front is taken by
  // moving the rest down, is far less code in core.wasm than a deque.
  std::vector<std::pair<std::uint8_t, std::uint8_t>> names_queue_;  // outlives a connection

  // What "copy" took, for any number of pastes; outlives a connection.
  struct Clipboard {
    proto::Record record;
    std::optional<proto::SceneRecord> scenes;
    std::uint8_t bank, patch;
  };
  std::optional<Clipboard> clipboard_;
};

// What the refresh learnt from the stored preset of the current slot: whether
// the edit buffer sounds the same, and whether its hidden chain order stays
// unknown. `current` takes the stored order when nothing else differs.
event::Stored compare_with_stored(proto::Record& current, const proto::Record& stored);

// Whether the edit at `at` is made pointless by a later edit in the batch.
bool superseded(const std::vector<Command>& batch, std::size_t at);

}  // namespace session
