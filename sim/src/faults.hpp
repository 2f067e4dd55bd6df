#pragma once
// Deterministic ways for the simulated pedal to be slow or broken. Counts
// are 1-based ("the 3rd answer"); 0 switches a fault off. Times are on the
// clock the pedal is driven with.
#include <cstdint>
#include <optional>

namespace sim {

struct Faults {
  // Every answer leaves latency_ms after the request that caused it, plus a
  // seeded extra of 0..jitter_ms drawn for each answer. Messages never
  // overtake each other.
  std::uint32_t latency_ms = 0;
  std::uint32_t jitter_ms = 0;
  // From this time on the pedal hears nothing and sends nothing, as if
  // unplugged; messages still queued then are lost. With silent_for_ms it is
  // plugged in again that much later and starts afresh, as a pedal powered
  // by its USB cable does: the current preset is read from its slot again
  // and its unsaved edits are gone. 0: silent for ever.
  std::optional<std::uint64_t> silent_from_ms;
  std::uint32_t silent_for_ms = 0;

  bool silent_at(std::uint64_t t) const {
    return silent_from_ms && t >= *silent_from_ms && (silent_for_ms == 0 || t < *silent_from_ms + silent_for_ms);
  }
  std::optional<std::uint64_t> silence_ends() const {
    if (!silent_from_ms || silent_for_ms == 0) return std::nullopt;
    return *silent_from_ms + silent_for_ms;
  }
  // The n-th answer the pedal would send (counting every message sent in
  // reply to something) is never sent.
  std::uint32_t drop_answer = 0;
  // The n-th checksummed answer (a preset's last packet, a user file name
  // record, the global settings block) carries a checksum one off.
  std::uint32_t damage_checksum = 0;
  // The n-th scene-data answer (KJU STUDIO 0x20) carries its last byte
  // wrong: a header then fails its own check value, a piece of a body the
  // body's check value that the header holds. So do the answers after it,
  // damage_scene_count in all (a cable that stays bad for a while).
  std::uint32_t damage_scene_data = 0;
  std::uint32_t damage_scene_count = 1;
  // The n-th packet the pedal receives (preset writes and file uploads) is
  // acknowledged as refused.
  std::uint32_t refuse_packet = 0;
  // The n-th preset written into a slot is stored with its volume one off,
  // as a pedal that garbles a write would keep it.
  std::uint32_t alter_write = 0;
  // The player turns a knob on the pedal every knob_every_ms from
  // knob_from_ms on, knob_count times (0: for ever): the pedal changes a
  // parameter of its current preset and says so in a frame nobody asked for.
  std::uint32_t knob_every_ms = 0;
  std::uint64_t knob_from_ms = 0;
  std::uint32_t knob_count = 0;
  // The player presses a scene footswitch at this time: scene_press_to
  // (0..3) is called up, made as a copy of the scene in use if it does not
  // exist yet. The pedal says nothing; the editor sees it in the scene status.
  std::optional<std::uint64_t> scene_press_ms;
  std::uint8_t scene_press_to = 1;
  // After a save the pedal is busy for this long: nothing it answers leaves
  // before the save is over.
  std::uint32_t save_busy_ms = 0;
};

}  // namespace sim
