#pragma once
// The simulated pedal: an Ampero Mini with KJU STUDIO 1.1, answering the
// editor from the pedal's side of every conversation.
//
// It does no input or output and reads no clock: the host hands it each MIDI
// message from the editor with the time it arrived, and takes the messages
// the pedal has sent by a given time. Answers leave after the configured
// latency; the player's knob turns leave at their own times. Everything it
// holds and every fault it shows follows from its Options, so two pedals with
// the same Options and the same traffic behave identically.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "proto/src/bytes.hpp"
#include "proto/src/preset.hpp"
#include "sim/src/faults.hpp"
#include "sim/src/models.hpp"
#include "sim/src/presets.hpp"
#include "sim/src/rng.hpp"
#include "sim/src/scenes.hpp"

namespace sim {

struct Options {
  std::uint32_t seed = 1;
  bool kju = true;       // KJU STUDIO 1.1 answers at all
  bool settings = true;  // its options, function and theme names
  bool eq = true;        // its global equaliser
  bool scenes = true;    // its scenes
  bool demo = false;     // hand-written presets to show a player, not the seeded ones
  Faults faults;
};

inline constexpr std::size_t kUserFiles = 10;
inline constexpr std::size_t kOptions = 12;
inline constexpr std::size_t kEqEntries = 8;
inline constexpr std::size_t kGlobals = 100;

struct UserFile {
  std::string name;  // empty: the slot is empty
  std::uint8_t check = 0;
};

struct EqEntry {
  std::uint16_t value = 0, min = 0, max = 0;
};

// Everything the pedal keeps. Tests may read it and change it freely.
struct PedalState {
  std::array<proto::Record, kPatches> factory{}, user{};
  std::array<SceneSet, kPatches> user_scenes;
  proto::Record current{};  // the edit buffer
  std::uint8_t current_bank = 1, current_patch = 0;
  SceneSet live_scenes;  // the scenes of the edit buffer
  std::uint8_t pending_bank = 1;  // the last bank select
  proto::Bytes globals;  // 100 bytes; byte 48 is the screen theme
  std::array<std::uint8_t, kOptions> options{};
  bool eq_on = true;
  std::array<EqEntry, kEqEntries> eq{};
  std::array<UserFile, kUserFiles> irs, captures;
  std::uint32_t saves = 0;  // how many times a preset was saved
};

class Pedal {
 public:
  // A pedal with the models of its built-in model list.
  explicit Pedal(Options options = {});
  // A pedal with models of the caller's (which must outlive it).
  Pedal(Options options, const ModelTable& models);

  // One MIDI message from the editor (a SysEx frame or a channel message).
  void receive(proto::ByteView message, std::uint64_t now_ms);
  // Every message the pedal has sent by now_ms, in order.
  std::vector<proto::Bytes> take_due(std::uint64_t now_ms);
  // When the next queued message leaves (an answer held back by latency, or
  // the player's next knob turn), if any.
  std::optional<std::uint64_t> next_due() const;

  const PedalState& state() const { return state_; }
  PedalState& state() { return state_; }
  const Options& options() const { return options_; }
  const ModelTable& models() const { return *models_; }
  // The 49-byte EQ record as the pedal reports it.
  proto::Bytes eq_record() const;
  // Whether a preset read is still under way.
  bool reading() const { return out_.active; }
  // How many answers the pedal has made so far (a dropped one is never
  // made), and when the latest of them leaves, unless the pedal falls silent
  // first. A host that carries answers back only in reply to a message waits
  // for that moment.
  std::uint32_t answers_made() const { return answers_made_; }
  std::optional<std::uint64_t> last_answer_due() const;

 private:
  struct Outgoing {
    std::uint64_t due;
    proto::Bytes bytes;
  };
  // A preset on its way to the editor.
  struct ReadOut {
    bool active = false;
    std::uint32_t base = 0;
    std::array<std::uint8_t, 2> head{};
    proto::Bytes stream;  // 920 nibbles
    std::size_t sent = 0;  // packets sent so far
  };
  // A preset on its way in from the editor.
  struct WriteIn {
    bool active = false;
    std::uint8_t patch = 0;
    proto::Bytes nibbles;
    std::uint16_t packets = 0;
  };
  // A file on its way in, per kind (0 IR, 1 capture).
  struct UploadIn {
    bool active = false;
    std::uint8_t slot = 0;
    std::uint16_t next = 0;
    proto::Bytes body;
  };
  struct SceneWrite {
    proto::Bytes header, body;
  };

  void init_state();
  void advance(std::uint64_t now_ms);
  void turn_knob(std::uint64_t at_ms);
  void enqueue(proto::Bytes bytes, std::uint64_t due_ms);
  // An answer to something the editor sent: counted for the drop fault and
  // held back by the latency.
  void answer(proto::Bytes bytes);
  void answer(std::uint8_t command, std::uint32_t address, proto::ByteView payload);
  bool damage_next_checksum();
  bool refuse_next_packet();

  void on_channel(proto::ByteView message);
  void on_read(std::uint32_t address, proto::ByteView payload);
  bool on_data(std::uint32_t address, proto::ByteView payload);
  void on_kju(std::uint8_t sub, proto::ByteView payload);
  bool on_edit(proto::ByteView message);
  bool on_file_data(std::uint32_t address, proto::ByteView payload);
  bool on_transfer_data(std::uint32_t address, proto::ByteView payload);

  void select(std::uint8_t bank, std::uint8_t patch);
  void save(std::uint8_t patch);
  void start_read(std::uint32_t base, std::array<std::uint8_t, 2> head, const proto::Record& record);
  void send_packet();
  void send_name_record(std::uint32_t address, std::uint8_t slot);
  void send_globals();
  void kju_answer(std::uint8_t sub, std::uint8_t status, proto::ByteView data = {});

  Options options_;
  const ModelTable* models_;
  Rng rng_;         // the player's knob turns and new scene contents
  Rng jitter_rng_;  // the latency's jitter
  PedalState state_;
  std::deque<Outgoing> queue_;
  std::uint64_t now_ = 0;
  std::uint64_t last_due_ = 0;
  std::uint32_t answers_ = 0, checksums_ = 0, packets_ = 0, writes_ = 0, scene_answers_ = 0;
  std::uint32_t answers_made_ = 0;
  std::uint64_t last_answer_due_ = 0;
  std::uint32_t knobs_turned_ = 0;
  bool plugged_again_ = false;  // the silence of the faults has ended
  bool scene_pressed_ = false;
  std::uint64_t busy_until_ = 0;
  ReadOut out_;
  WriteIn in_;
  std::array<UploadIn, 2> uploads_;
  SceneWrite scene_write_;
};

}  // namespace sim
