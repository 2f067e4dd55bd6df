#pragma once
// Scene records made for tests: headers and bodies that pass every check,
// so that a test can break exactly one rule.
#include "proto/src/scene_data.hpp"

namespace proto::fixture {

inline void put_le16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v & 0xFF);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

inline SceneBody scene_body(std::uint16_t id, std::uint8_t fill) {
  SceneBody b;
  b.fill(fill);
  b[0] = 0x54;
  b[1] = 0x53;
  put_le16(&b[2], id);
  return b;
}

// Recomputes the header's own check value after a change.
inline void seal(SceneHeader& h) { put_le16(&h[24], scene_check_value(ByteView(h).first(24))); }

inline SceneHeader scene_header(std::uint16_t mask, const SceneBody* body = nullptr) {
  SceneHeader h{};
  h[0] = 0x54;
  h[1] = 0x48;
  put_le16(&h[2], mask);
  for (std::size_t i = 4; i < 12; ++i) h[i] = 0xA0;  // not checked
  const std::uint8_t names[] = {0, 3, 14, 7}, colours[] = {7, 0, 1, 2};
  std::copy(std::begin(names), std::end(names), h.begin() + 12);
  std::copy(std::begin(colours), std::end(colours), h.begin() + 16);
  if (body) {
    h[20] = (*body)[2];
    h[21] = (*body)[3];
    put_le16(&h[22], scene_check_value(*body));
  }
  seal(h);
  return h;
}

inline SceneRecord scenes_with_body(std::uint16_t id, std::uint8_t fill) {
  const SceneBody b = scene_body(id, fill);
  return SceneRecord{scene_header(0x0F, &b), b};
}

}  // namespace proto::fixture
