/*
 * Checks and unpacks the pedal's answer holding the global settings, and builds the frame that
 * sets the theme.
 */
#include "proto/src/globals.hpp"

#include <algorithm>

#include "proto/src/frame.hpp"
#include "proto/src/names.hpp"
#include "proto/src/nibble.hpp"

namespace proto {

std::optional<GlobalSettings> parse_global_settings(ByteView p) {
  if (p.size() < 2 || p.size() % 2 != 0) return std::nullopt;
  if (std::any_of(p.begin(), p.end(), [](std::uint8_t b) { return b > 15; })) return std::nullopt;
  if (!nibble_checksum_ok(p)) return std::nullopt;
  // 100 settings bytes travel as 200 nibbles, so with the checksum pair only 202 bytes pass, and
  // the copy below fills g exactly.
  if (p.size() - 2 != 2 * kGlobalSettingsSize) return std::nullopt;
  const Bytes joined = nibble_join(p.first(p.size() - 2));
  GlobalSettings g{};
  std::copy(joined.begin(), joined.end(), g.begin());
  return g;
}

Bytes theme_message(std::uint8_t index) {
  const std::uint8_t payload[] = {static_cast<std::uint8_t>(index & 0x7F)};
  return build_frame(cmd::kData, kThemeWrite, payload);
}

}  // namespace proto
