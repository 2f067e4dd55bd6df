/*
 * Turns a SceneSet into its stored header and body and back, answers its status and applies the
 * editor's changes. A set with only the base scene needs no contents; the first change that needs
 * them fills them with random bytes, and scenes are then made or copied by copying one share over
 * another. The header takes its id and check from the body, so both must be built from the same
 * unchanged set.
 */
#include "sim/src/scenes.hpp"

#include <algorithm>

#include "proto/src/scene_data.hpp"

namespace sim {

namespace {

// This makes 882 bytes, of which four shares take 880; the last two belong to no scene.
constexpr std::size_t kContents = kSceneBody - 4;
constexpr std::size_t kPerScene = 220;  // each scene's share of the contents

void put_le(proto::Bytes& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<std::uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
std::uint16_t le_at(proto::ByteView b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }

// Does nothing when contents exist, so the id lasts as long as they do. It is drawn from 1, as the
// header writes 0 for no body.
void fill_contents(SceneSet& s, Rng& rng) {
  if (!s.contents.empty()) return;
  s.contents.resize(kContents);
  for (auto& b : s.contents) b = rng.byte();
  s.id = static_cast<std::uint16_t>(rng.between(1, 0xFFFF));
}

void copy_share(SceneSet& s, std::size_t from, std::size_t to) {
  std::copy_n(s.contents.begin() + kPerScene * from, kPerScene, s.contents.begin() + kPerScene * to);
}

}  // namespace

proto::Bytes scene_body(const SceneSet& s) {
  if (s.present <= 1 || s.contents.size() != kContents) return {};
  proto::Bytes body(kSceneBody);
  body[0] = 0x54;
  body[1] = 0x53;
  put_le(body, 2, s.id);
  std::copy(s.contents.begin(), s.contents.end(), body.begin() + 4);
  return body;
}

proto::Bytes scene_header(const SceneSet& s) {
  proto::Bytes h(kSceneHeader);
  h[0] = 0x54;
  h[1] = 0x48;
  put_le(h, 2, s.present);
  std::copy(s.extra.begin(), s.extra.end(), h.begin() + 4);
  std::copy(s.names.begin(), s.names.end(), h.begin() + 12);
  std::copy(s.colours.begin(), s.colours.end(), h.begin() + 16);
  auto body = scene_body(s);
  put_le(h, 20, body.empty() ? 0 : s.id);
  put_le(h, 22, proto::scene_check_value(body));
  // Must come last: this check covers the first 24 bytes, including the body's id and check just
  // written.
  put_le(h, 24, proto::scene_check_value(proto::ByteView(h).first(24)));
  return h;
}

std::optional<SceneSet> read_scene_record(proto::ByteView header, proto::ByteView body) {
  if (!proto::is_scene_header(header)) return std::nullopt;
  proto::SceneHeader h;
  std::copy(header.begin(), header.end(), h.begin());
  // The scene in use is not stored, so a set read back starts on the base scene.
  SceneSet s;
  s.present = static_cast<std::uint8_t>(le_at(h, 2));
  std::copy_n(h.begin() + 4, 8, s.extra.begin());
  std::copy_n(h.begin() + 12, 4, s.names.begin());
  std::copy_n(h.begin() + 16, 4, s.colours.begin());
  if (proto::scene_header_has_body(h) && proto::body_fits_header(body, h)) {
    s.id = le_at(body, 2);
    s.contents.assign(body.begin() + 4, body.end());
  } else {
    s.present = 1;  // without its body the pedal keeps only the base scene
  }
  return s;
}

proto::Bytes scene_status(const SceneSet& s) {
  proto::Bytes out(21);
  // The id goes out as two seven-bit halves, high first, without its top two bits: 0x1234 becomes
  // 0x24, 0x34.
  out[0] = static_cast<std::uint8_t>((s.id >> 7) & 0x7F);
  out[1] = static_cast<std::uint8_t>(s.id & 0x7F);
  out[2] = s.current;
  out[3] = s.present;
  out[4] = 0;
  for (std::size_t n = 0; n < 4; ++n) {
    // One number per scene, taken from its share of the contents.
    std::uint16_t v = s.contents.empty() ? 0
                                         : static_cast<std::uint16_t>(((s.contents[kPerScene * n] << 8) |
                                                                       s.contents[kPerScene * n + 1]) & 0x3FFF);
    // A removed scene's bytes can stay in its share, so the present bit decides, not the contents.
    if (!(s.present & (1u << n))) v = 0;
    out[5 + 2 * n] = static_cast<std::uint8_t>(v >> 7);
    out[6 + 2 * n] = static_cast<std::uint8_t>(v & 0x7F);
    out[13 + n] = s.names[n];
    out[17 + n] = s.colours[n];
  }
  return out;
}

bool change_scene(SceneSet& s, std::uint8_t verb, std::uint8_t scene, std::uint8_t arg, Rng& rng) {
  if (scene > 3) return false;
  std::uint8_t bit = static_cast<std::uint8_t>(1u << scene);
  switch (verb) {
    case 0:  // go; a scene that does not exist yet is made as a copy of the one in use
      if (!(s.present & bit)) {
        // Filled before the copy, as a set with only the base scene may have no bytes yet.
        fill_contents(s, rng);
        copy_share(s, s.current, scene);
        s.present |= bit;
        s.names[scene] = 0;
        s.colours[scene] = 0;
      }
      s.current = scene;
      return true;
    case 1:
      if (!(s.present & bit) || arg > 14) return false;
      s.names[scene] = arg;
      return true;
    case 2:
      if (!(s.present & bit) || arg > 7) return false;
      s.colours[scene] = arg;
      return true;
    case 3: {
      // Targets above 3 count as 3: copying scene 1 to 9 overwrites scene 3, while copying scene 3
      // to 9 is refused. The target's name and colour stay.
      std::uint8_t target = std::min<std::uint8_t>(arg, 3);
      if (!(s.present & bit) || target == scene) return false;
      fill_contents(s, rng);
      copy_share(s, scene, target);
      s.present |= static_cast<std::uint8_t>(1u << target);
      return true;
    }
    case 4:
      if (scene == 0 || !(s.present & bit)) return false;
      s.present &= static_cast<std::uint8_t>(~bit);
      s.names[scene] = 0;
      s.colours[scene] = 0;
      if (s.current == scene) s.current = 0;
      // With the base alone left the contents go, so the next scene made draws fresh bytes and a
      // fresh id.
      if (s.present == 1) s.contents.clear();
      return true;
    default:
      return false;
  }
}

SceneSet make_scenes(Rng& rng) {
  SceneSet s;
  fill_contents(s, rng);
  // The draw sets bits 1 to 3 and the base is added: 5 gives binary 1011, scenes 0, 1 and 3.
  s.present = static_cast<std::uint8_t>(1 | (rng.between(1, 7) << 1));
  for (std::size_t n = 0; n < 4; ++n) {
    if (!(s.present & (1u << n))) continue;
    s.names[n] = static_cast<std::uint8_t>(rng.chance(70) ? rng.between(1, 14) : 0);
    s.colours[n] = static_cast<std::uint8_t>(rng.chance(50) ? rng.between(1, 7) : 0);
  }
  for (auto& b : s.extra) b = static_cast<std::uint8_t>(rng.between(0, 0x7F));
  return s;
}

}  // namespace sim
