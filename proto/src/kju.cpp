/*
 * Turns the data of KJU STUDIO answers into values and builds the payloads of its requests. The
 * fixed-layout parsers check a minimum length before they index and accept longer data, while a
 * text item needs an even count of nibbles. EQ values and item numbers travel as seven-bit pairs.
 */
#include "proto/src/kju.hpp"

#include <algorithm>

#include "proto/src/frame.hpp"
#include "proto/src/names.hpp"
#include "proto/src/nibble.hpp"
#include "proto/src/utf8.hpp"

namespace proto {

std::optional<Options> parse_options(ByteView data) {
  if (data.size() < kju::kOptions) return std::nullopt;
  Options o{};
  std::copy_n(data.begin(), kju::kOptions, o.begin());
  return o;
}

std::optional<EqRecord> parse_eq(ByteView data) {
  if (data.size() < 49) return std::nullopt;
  EqRecord eq;
  eq.on = data[0] != 0;
  // Number n sits at bytes 1 + 2n and 2 + 2n, three numbers to a band; the last, n = 23, uses
  // bytes 47 and 48, hence the minimum of 49.
  auto number = [&](std::size_t n) { return read_seven_bit_pair(data[1 + 2 * n], data[2 + 2 * n]); };
  for (std::size_t e = 0; e < kju::kEqEntries; ++e) eq.bands[e] = {number(3 * e), number(3 * e + 1), number(3 * e + 2)};
  return eq;
}

std::optional<std::string> parse_text_item(ByteView data) {
  if (data.size() % 2 != 0 || std::any_of(data.begin(), data.end(), [](std::uint8_t b) { return b > 15; }))
    return std::nullopt;
  const Bytes text = nibble_join(data);
  return valid_utf8(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

Bytes set_option_payload(std::uint8_t index, std::uint8_t value) {
  return {index, static_cast<std::uint8_t>(value & 0x7F)};
}

Bytes set_eq_payload(std::int32_t band, std::uint16_t value) {
  const auto v = seven_bit_pair(value & 0x3FFF);
  return {band < 0 ? std::uint8_t{127} : static_cast<std::uint8_t>(band & 0xFF), v[0], v[1]};
}

Bytes text_item_payload(std::uint16_t item) {
  const auto v = seven_bit_pair(item);
  return {v[0], v[1]};
}

std::optional<SceneStatus> parse_scene_status(ByteView data) {
  // 21 bytes reach up to raw[20], the colour of scene 3, so same_scene_status and the accessors
  // for scenes 0 to 3 can index without checks.
  if (data.size() < 21) return std::nullopt;
  return SceneStatus{Bytes(data.begin(), data.end())};
}

bool same_scene_status(const SceneStatus& a, const SceneStatus& b) {
  for (std::size_t i = 0; i < 21; ++i) {
    const bool same = i == 4 ? (a.raw[i] != 0) == (b.raw[i] != 0) : a.raw[i] == b.raw[i];
    if (!same) return false;
  }
  return true;
}

Bytes change_scene_payload(std::uint8_t verb, std::uint8_t scene, std::uint8_t argument) {
  return {verb, static_cast<std::uint8_t>(scene > 3 ? 3 : scene), argument};
}

}  // namespace proto
