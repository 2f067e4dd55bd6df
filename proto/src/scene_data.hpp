#pragma once
// The scene data KJU STUDIO keeps for each stored user preset, apart from the
// preset record: a 26-byte header and, when the preset has scenes beyond the
// base scene, an 886-byte body. This file holds the format, its checks and
// the comparison used to check a copy; the requests that move it are built
// here too, the conversation that sends them is the controller's.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "proto/src/bytes.hpp"

namespace proto {

inline constexpr std::size_t kSceneHeaderSize = 26;
inline constexpr std::size_t kSceneBodySize = 886;
inline constexpr std::size_t kScenePieceSize = 64;  // bytes per write request

using SceneHeader = std::array<std::uint8_t, kSceneHeaderSize>;
using SceneBody = std::array<std::uint8_t, kSceneBodySize>;

struct SceneRecord {
  SceneHeader header{};
  std::optional<SceneBody> body;  // absent when only the base scene exists
  bool operator==(const SceneRecord&) const = default;
};

// KJU STUDIO sub-commands that move scene data.
namespace scene_op {
inline constexpr std::uint8_t kRead = 0x20;
inline constexpr std::uint8_t kBeginWrite = 0x21;
inline constexpr std::uint8_t kWritePiece = 0x22;
inline constexpr std::uint8_t kFinishWrite = 0x23;
}  // namespace scene_op

enum class ScenePart : std::uint8_t { header = 0, body = 1 };

inline constexpr std::string_view kSceneAnswerNotUnderstood = "the pedal's answer could not be understood";

// h starts at 42435; each byte: h = rotl(h, 5) + b (32 bits); then
// (h ^ (h >> 16)) & 0xFFFF.
std::uint16_t scene_check_value(ByteView bytes);

// The header's own rules: its mark, a mask with the base scene and at most
// scenes 0..3, name numbers up to 14, colour numbers up to 7, its check value.
bool is_scene_header(ByteView header);
// Whether the header says a body follows (scenes beyond the base scene).
bool scene_header_has_body(const SceneHeader& header);
// The body's mark, its identifier and check value as the header gives them.
bool body_fits_header(ByteView body, const SceneHeader& header);

// Whether the bytes begin with the header's mark: a header that carries it
// but fails its other rules arrived damaged; without it the pedal holds no
// scene data for the preset.
bool has_scene_mark(ByteView header);

// The record a header and a body read from the pedal make: the header alone
// when it names no body, the header with its body when the body fits it, and
// nothing when either fails its rules. A header that names a body is never
// kept without one: written back, it would leave the preset with only its
// base scene.
std::optional<SceneRecord> scene_record_from(ByteView header, std::optional<ByteView> body);

// Two records hold the same scenes when header bytes 0..19 agree and either
// neither has a body or both bodies agree from byte 4 on. Identifiers and
// check values, which the pedal may give anew, do not count.
bool same_scenes(const SceneRecord& a, const SceneRecord& b);

// Payload of a read request for the part, from offset.
Bytes scene_read_payload(std::uint8_t patch, ScenePart part, std::size_t offset);
// Takes the data of a read answer (after the status byte): four unused
// bytes, a count n, then 2n nibbles. Appends the n bytes to part and answers
// true; answers false (the answer could not be understood) when the data
// does not decode, decodes to no bytes, or would run past the part's size.
bool take_scene_piece(Bytes& part, std::size_t part_size, ByteView answer_data);

// Payloads of the write-piece requests for a record: the header, then the
// body when there is one, in pieces of up to 64 bytes, each as part, offset
// high and low 7 bits, then the piece's bytes as nibbles.
std::vector<Bytes> scene_write_payloads(const SceneRecord& record);

}  // namespace proto
