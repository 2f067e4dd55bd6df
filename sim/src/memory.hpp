#pragma once
// The pedal's memory as bytes, for a host that keeps it between runs (the
// virtual pedal in a browser keeps it in the browser's storage).
//
// Everything the pedal stores goes in: the presets of both banks with the
// user presets' scenes, the edit buffer and where it came from, the global
// settings, the options, the equaliser and the user file names. Nothing of
// a conversation under way does: a pedal that loads its memory starts it
// afresh, as one that was switched off and on.
#include <optional>

#include "proto/src/bytes.hpp"
#include "sim/src/pedal.hpp"

namespace sim {

proto::Bytes dump_memory(const PedalState& state);
// The state the bytes describe; nothing when they are not a whole memory of
// this form (another version, cut short, values out of range).
std::optional<PedalState> read_memory(proto::ByteView bytes);

}  // namespace sim
