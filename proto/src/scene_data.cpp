/*
 * Checks, compares and packs the scene data of a preset. Coming in, take_scene_piece gathers
 * answers into a header or body, and scene_record_from accepts them only when marks, ranges and
 * check values hold. Going out, scene_write_payloads cuts a record into request payloads. The
 * header carries the body's identifier and check value, so it is checked first and the body is
 * then judged against it.
 */
#include "proto/src/scene_data.hpp"

#include <algorithm>

#include "proto/src/nibble.hpp"

namespace proto {
namespace {

constexpr std::uint8_t kHeaderMark[] = {0x54, 0x48};  // "TH"
constexpr std::uint8_t kBodyMark[] = {0x54, 0x53};    // "TS"
constexpr std::size_t kMask = 2;
constexpr std::size_t kNames = 12;
constexpr std::size_t kColours = 16;
constexpr std::size_t kBodyId = 20;
constexpr std::size_t kBodyCheck = 22;
constexpr std::size_t kHeaderCheck = 24;
constexpr std::size_t kScenes = 4;
constexpr std::size_t kComparedHeader = 20;
constexpr std::size_t kBodyContents = 4;

std::uint16_t le16(ByteView b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }

}  // namespace

std::uint16_t scene_check_value(ByteView bytes) {
  std::uint32_t h = 42435;
  // Rotates h left by 5 and adds the byte, wrapping at 32 bits. The single byte 1 gives 42435 × 32
  // + 1 = 1357921, which folds to 47221.
  for (std::uint8_t b : bytes) h = ((h << 5) | (h >> 27)) + b;
  return static_cast<std::uint16_t>((h ^ (h >> 16)) & 0xFFFF);
}

bool is_scene_header(ByteView h) {
  if (h.size() != kSceneHeaderSize || h[0] != kHeaderMark[0] || h[1] != kHeaderMark[1]) return false;
  const std::uint16_t mask = le16(h, kMask);
  // Bit 0 is the base scene, so valid masks are the odd numbers 1 to 15; 5 means scenes 0 and 2.
  if ((mask & 1) == 0 || mask > 15) return false;
  for (std::size_t s = 0; s < kScenes; ++s) {
    if (h[kNames + s] > 14 || h[kColours + s] > 7) return false;
  }
  // Runs over bytes 0..23, so it also covers the body's identifier and check value.
  return le16(h, kHeaderCheck) == scene_check_value(h.first(kHeaderCheck));
}

bool scene_header_has_body(const SceneHeader& header) { return le16(header, kMask) > 1; }

bool body_fits_header(ByteView body, const SceneHeader& header) {
  return body.size() == kSceneBodySize && body[0] == kBodyMark[0] && body[1] == kBodyMark[1] &&
         le16(body, 2) == le16(header, kBodyId) && le16(header, kBodyCheck) == scene_check_value(body);
}

bool has_scene_mark(ByteView h) { return h.size() >= 2 && h[0] == kHeaderMark[0] && h[1] == kHeaderMark[1]; }

std::optional<SceneRecord> scene_record_from(ByteView header, std::optional<ByteView> body) {
  if (!is_scene_header(header)) return std::nullopt;
  SceneRecord r;
  std::copy(header.begin(), header.end(), r.header.begin());
  // A body handed in with a header that names none is dropped, not refused.
  if (!scene_header_has_body(r.header)) return r;
  if (!body || !body_fits_header(*body, r.header)) return std::nullopt;
  r.body.emplace();
  std::copy(body->begin(), body->end(), r.body->begin());
  return r;
}

bool same_scenes(const SceneRecord& a, const SceneRecord& b) {
  // Bytes 20..25, left out here, hold the body's identifier and both check values.
  if (!std::equal(a.header.begin(), a.header.begin() + kComparedHeader, b.header.begin())) return false;
  if (a.body.has_value() != b.body.has_value()) return false;
  return !a.body || std::equal(a.body->begin() + kBodyContents, a.body->end(), b.body->begin() + kBodyContents);
}

Bytes scene_read_payload(std::uint8_t patch, ScenePart part, std::size_t offset) {
  return {patch, static_cast<std::uint8_t>(part), static_cast<std::uint8_t>((offset >> 7) & 0x7F),
          static_cast<std::uint8_t>(offset & 0x7F)};
}

bool take_scene_piece(Bytes& part, std::size_t part_size, ByteView data) {
  if (data.size() <= 5) return false;
  const ByteView nibbles = data.subspan(5);
  const std::size_t count = data[4];
  // Two nibbles per byte: a count of 2 needs exactly 4 nibbles, 9 bytes of data in all.
  if (count == 0 || nibbles.size() != 2 * count) return false;
  if (std::any_of(nibbles.begin(), nibbles.end(), [](std::uint8_t n) { return n > 15; })) return false;
  // Tested before the append, so a refused answer leaves part as it was.
  if (part.size() + count > part_size) return false;
  const Bytes bytes = nibble_join(nibbles);
  append(part, bytes);
  return true;
}

namespace {

void add_pieces(std::vector<Bytes>& out, ScenePart part, ByteView bytes) {
  // Offsets count bytes before the nibble split. A body of 886 bytes gives 13 pieces of 64 and one
  // of 54; the piece at 128 carries offset bytes 1 and 0.
  for (std::size_t offset = 0; offset < bytes.size(); offset += kScenePieceSize) {
    const ByteView piece = bytes.subspan(offset, std::min(kScenePieceSize, bytes.size() - offset));
    Bytes payload = {static_cast<std::uint8_t>(part), static_cast<std::uint8_t>((offset >> 7) & 0x7F),
                     static_cast<std::uint8_t>(offset & 0x7F)};
    const Bytes nibbles = nibble_split(piece);
    append(payload, nibbles);
    out.push_back(std::move(payload));
  }
}

}  // namespace

std::vector<Bytes> scene_write_payloads(const SceneRecord& record) {
  std::vector<Bytes> out;
  add_pieces(out, ScenePart::header, record.header);
  if (record.body) add_pieces(out, ScenePart::body, *record.body);
  return out;
}

}  // namespace proto
