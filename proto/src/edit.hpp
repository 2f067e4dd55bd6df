#pragma once
// The messages that change the pedal's current preset, one per edit. The
// pedal applies each at once and answers nothing; nothing is saved until the
// user saves. Builders take the edit's plain numbers (already range-checked by
// the command parser) and return the exact bytes to send: a data frame, or a
// channel message on MIDI channel 1.
//
// The same table read backwards, decode_edit, turns a message into its edit
// and apply_edit makes the change to a preset record as the pedal does.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "proto/src/bytes.hpp"
#include "proto/src/preset.hpp"

namespace proto {

inline constexpr std::size_t kNameBytes = 16;  // a name sent to the pedal

// The characters of text from 0x20 to 0x7E, in order, at most 16, padded
// with zero bytes; every other byte is left out and the rest close up.
std::array<std::uint8_t, kNameBytes> name_bytes(std::string_view text);

Bytes power_message(std::uint8_t block, bool on);
Bytes model_message(std::uint8_t block, std::uint16_t code);
Bytes param_message(std::uint8_t block, std::uint16_t code, std::uint8_t index, std::uint16_t value);
Bytes volume_message(std::uint8_t volume);  // above 99 sends 99
Bytes tempo_message(std::uint16_t bpm);     // limited to 40..250
Bytes chain_message(const Chain& order);    // order: the blocks from first to last
Bytes name_message(std::uint8_t bank, std::uint8_t patch, std::string_view text);
Bytes ctrl_message(std::uint8_t block, std::uint8_t mask);
Bytes knob_message(std::uint8_t knob, std::uint8_t module, std::uint16_t effect, std::uint8_t param);
Bytes exp_message(std::uint8_t target, std::uint8_t module, std::uint16_t effect, std::uint8_t param);
Bytes exprange_message(std::uint8_t target, std::uint8_t which, std::uint8_t value);
Bytes expvolume_message(bool on);

// One edit as its message carries it.
namespace edit {
struct Power {
  std::uint8_t block;
  bool on;
  bool operator==(const Power&) const = default;
};
struct Model {
  std::uint8_t block;
  std::uint16_t code;
  bool operator==(const Model&) const = default;
};
struct Param {
  std::uint8_t block;
  std::uint16_t code;
  std::uint8_t index;
  std::uint16_t value;
  bool operator==(const Param&) const = default;
};
struct Volume {
  std::uint8_t volume;
  bool operator==(const Volume&) const = default;
};
struct Tempo {
  std::uint16_t bpm;
  bool operator==(const Tempo&) const = default;
};
struct ChainOrder {
  Chain order;
  bool operator==(const ChainOrder&) const = default;
};
struct Name {
  std::uint8_t bank;
  std::uint8_t patch;
  std::string text;
  bool operator==(const Name&) const = default;
};
struct Ctrl {
  std::uint8_t block;
  std::uint8_t mask;
  bool operator==(const Ctrl&) const = default;
};
struct Knob {
  std::uint8_t knob;
  std::uint8_t module;
  std::uint16_t effect;
  std::uint8_t param;
  bool operator==(const Knob&) const = default;
};
struct Exp {
  std::uint8_t target;
  std::uint8_t module;
  std::uint16_t effect;
  std::uint8_t param;
  bool operator==(const Exp&) const = default;
};
struct ExpRange {
  std::uint8_t target;
  std::uint8_t which;  // 0 minimum, 1 maximum, 2 curve
  std::uint8_t value;
  bool operator==(const ExpRange&) const = default;
};
struct ExpVolume {
  bool on;
  bool operator==(const ExpVolume&) const = default;
};
}  // namespace edit

using Edit = std::variant<edit::Power, edit::Model, edit::Param, edit::Volume, edit::Tempo, edit::ChainOrder,
                          edit::Name, edit::Ctrl, edit::Knob, edit::Exp, edit::ExpRange, edit::ExpVolume>;

Bytes edit_message(const Edit& e);

// The edit a message carries, or nothing when the bytes are no edit message
// (bank select, program change, other frames, a wrong length). A chain
// message decodes only when its positions give every block exactly once.
std::optional<Edit> decode_edit(ByteView message);

// Changes the current preset as the pedal does on receiving the edit: a new
// model keeps the block's parameter values; a name fills 16 bytes of the
// name field and clears the last four; expression edits change the second
// set of targets. An edit outside the record's blocks, knobs or targets
// changes nothing.
void apply_edit(Record& r, const Edit& e);

}  // namespace proto
