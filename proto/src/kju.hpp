#pragma once
// What KJU STUDIO answers: the twelve options, the global EQ record, text
// items (function and theme names) and the scene status. Parsers take the
// answer data after the status byte; nothing means "the pedal's answer
// could not be understood".
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "proto/src/bytes.hpp"

namespace proto {

namespace kju {
inline constexpr std::uint8_t kProbe = 0x01;
inline constexpr std::uint8_t kReadOptions = 0x02;
inline constexpr std::uint8_t kSetOption = 0x03;
inline constexpr std::uint8_t kReadEq = 0x04;
inline constexpr std::uint8_t kSetEq = 0x05;
inline constexpr std::uint8_t kReadText = 0x06;
inline constexpr std::uint8_t kSceneStatus = 0x10;
inline constexpr std::uint8_t kChangeScene = 0x11;

inline constexpr std::size_t kOptions = 12;
inline constexpr std::size_t kEqEntries = 8;
inline constexpr std::uint16_t kFirstFunction = 168, kLastFunction = 190;
inline constexpr std::uint16_t kFirstTheme = 201, kLastTheme = 207;
inline constexpr std::size_t kTapTempoOption = 9;  // 1: one tempo for all presets
}  // namespace kju

using Options = std::array<std::uint8_t, kju::kOptions>;

struct EqEntry {
  std::uint16_t value = 0, min = 0, max = 0;
};
struct EqRecord {
  bool on = false;
  std::array<EqEntry, kju::kEqEntries> bands{};
};

std::optional<Options> parse_options(ByteView data);
std::optional<EqRecord> parse_eq(ByteView data);
std::optional<std::string> parse_text_item(ByteView data);

Bytes set_option_payload(std::uint8_t index, std::uint8_t value);
// A negative band is the EQ's on/off switch.
Bytes set_eq_payload(std::int32_t band, std::uint16_t value);
Bytes text_item_payload(std::uint16_t item);

// The scene status of the current preset: at least 21 bytes.
struct SceneStatus {
  Bytes raw;  // as the pedal sent it
  std::uint8_t current() const { return raw[2]; }
  std::uint8_t present() const { return raw[3]; }
  bool record() const { return raw[4] != 0; }
  std::uint8_t name(int scene) const { return raw[13 + scene]; }
  std::uint8_t colour(int scene) const { return raw[17 + scene]; }
};
std::optional<SceneStatus> parse_scene_status(ByteView data);
// The first 21 bytes decide, the record flag counting only as set or not.
bool same_scene_status(const SceneStatus& a, const SceneStatus& b);

Bytes change_scene_payload(std::uint8_t verb, std::uint8_t scene, std::uint8_t argument);

}  // namespace proto
