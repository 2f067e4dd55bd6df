#pragma once
// Scenes as the simulated pedal keeps them: the live scenes of the preset
// being edited, and the scene record stored with each user preset (a
// 26-byte header and, with more than the base scene, an 886-byte body).
#include <array>
#include <cstdint>
#include <optional>

#include "proto/src/bytes.hpp"
#include "sim/src/rng.hpp"

namespace sim {

inline constexpr std::size_t kSceneHeader = 26, kSceneBody = 886;

struct SceneSet {
  std::uint8_t present = 1;  // bit n: scene n exists; the base scene always does
  std::uint8_t current = 0;
  std::array<std::uint8_t, 4> names{};    // 0 none, else 1..14
  std::array<std::uint8_t, 4> colours{};  // 0 the scene's own, else 1..7
  std::array<std::uint8_t, 8> extra{};    // header bytes 4..11, carried
  std::uint16_t id = 0;                   // body identifier
  proto::Bytes contents;                  // body bytes 4..885 once a scene beyond the base exists

  friend bool operator==(const SceneSet&, const SceneSet&) = default;
};

// The stored form: header, and body when scenes beyond the base exist.
proto::Bytes scene_header(const SceneSet& s);
proto::Bytes scene_body(const SceneSet& s);
// Reads back what the editor wrote; nothing when the header breaks a rule.
// A body that breaks its rules is left out.
std::optional<SceneSet> read_scene_record(proto::ByteView header, proto::ByteView body);

// The 21 bytes of the scene status answer.
proto::Bytes scene_status(const SceneSet& s);

// A change asked for by the editor (verb 0 go, 1 name, 2 colour, 3 copy,
// 4 remove); false when the pedal refuses it.
bool change_scene(SceneSet& s, std::uint8_t verb, std::uint8_t scene, std::uint8_t arg, Rng& rng);

// Scenes for a user preset that has some: the base and one to three more.
SceneSet make_scenes(Rng& rng);

}  // namespace sim
