#pragma once
// The bridge's failures are the pedal conversation's: no pedal found, a MIDI
// failure with its detail, and plain messages of the bridge itself.
#include "session/src/failure.hpp"

namespace device {

using Failure = session::Failure;

}  // namespace device
