#pragma once
// The pedal's global settings: one block of 100 bytes, read whole and carried
// whole. The core gives one byte a meaning of its own, the screen theme.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "proto/src/bytes.hpp"

namespace proto {

inline constexpr std::size_t kGlobalSettingsSize = 100;
using GlobalSettings = std::array<std::uint8_t, kGlobalSettingsSize>;

inline constexpr std::uint32_t kGlobalSettings = 0x00020900;
inline constexpr std::uint32_t kThemeWrite = 0x00020120;
inline constexpr std::size_t kThemeAt = 48;

namespace text {
inline constexpr std::string_view kGlobalsDamaged = "the global settings arrived damaged";
}

// The answer's payload: the block as nibble pairs and a checksum pair.
// Nothing when it is damaged.
std::optional<GlobalSettings> parse_global_settings(ByteView payload);

// The write that sets the screen theme.
Bytes theme_message(std::uint8_t index);

}  // namespace proto
