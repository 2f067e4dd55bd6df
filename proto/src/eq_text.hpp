#pragma once
// The text the pedal shows for a global-equaliser value: a frequency, a gain,
// a Q or a volume, from the entry number and the raw value it reports.
#include <cstdint>
#include <string>

namespace proto {

// Entries: 0, 2, 5 frequencies; 1, 4, 6 gains; 3 mid Q; 7 volume; any other
// entry is shown as a gain. raw is rounded half away from zero first.
std::string eq_text(std::int32_t band, double raw);

}  // namespace proto
