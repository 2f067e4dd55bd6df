#pragma once
// The nibble codec: every byte travels as two MIDI data bytes, high nibble first.
#include "proto/src/bytes.hpp"

namespace proto {

Bytes nibble_split(ByteView bytes);
// Joins nibbles two at a time. The count must be even; callers check that
// every nibble is below 16 before joining.
Bytes nibble_join(ByteView nibbles);

}  // namespace proto
