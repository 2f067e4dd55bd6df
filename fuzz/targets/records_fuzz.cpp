// libFuzzer target for the records the core reads from the pedal's bytes:
// a preset read packet by packet, and scene data read piece by piece.
//
// The input is a run of pieces, each ended by an F7 byte. Every piece goes
// as a frame into a read of the current preset and into a read of stored
// user preset 3 (the one the seed exports); a read that is done must give a record whose "current"
// JSON is the core's JSON, whose name is printable, and which sounds like
// itself. The same pieces are taken as scene answers (the data after the
// status byte, the F7 that ends the piece left off) into a header and then
// a body; a record made from them must
// pass its own checks and travel back as write pieces that give exactly its
// bytes again.
#include <cstdint>
#include <optional>

#include "fuzz/targets/check.hpp"
#include "fuzz/targets/json_check.hpp"
#include "proto/src/frame.hpp"
#include "proto/src/nibble.hpp"
#include "proto/src/preset.hpp"
#include "proto/src/scene_data.hpp"
#include "proto/src/transfer.hpp"

namespace {

using fuzz::check;

void check_record(const proto::Record& r) {
  const auto json = fuzz::read_core_json(proto::preset_json(r));
  check(json && json->is(fuzz::JsonValue::Kind::Object), "a preset whose JSON is not the core's");
  for (char c : proto::preset_name(r)) check(c >= 0x20 && c <= 0x7E, "a name with a byte not printable");
  check(proto::sounds_the_same(r, r, false), "a preset that does not sound like itself");
  if (auto chain = proto::preset_chain(r)) {
    bool seen[9] = {};
    for (auto b : *chain) {
      check(b < 9 && !seen[b], "a chain with a block twice or out of range");
      seen[b] = true;
    }
  }
}

struct Read {
  proto::PresetRead read;
  bool over = false;

  void take(proto::ByteView frame) {
    if (over) return;
    const auto step = read.take(frame);
    using Kind = proto::TransferStep::Kind;
    if (step.kind == Kind::Reply) check(proto::recognise_frame(step.reply).has_value(), "a reply that is no frame");
    if (step.kind == Kind::Failed) check(!step.failure.empty(), "a failure without its message");
    if (step.kind == Kind::Done) check_record(read.record());
    over = step.kind == Kind::Done || step.kind == Kind::Failed;
  }
};

void check_scenes(const proto::SceneRecord& rec) {
  check(proto::is_scene_header(rec.header), "a record whose header fails its checks");
  if (rec.body) check(proto::body_fits_header(*rec.body, rec.header), "a record whose body does not fit");
  check(proto::same_scenes(rec, rec), "a record not the same as itself");
  proto::Bytes header, body;
  for (const auto& payload : proto::scene_write_payloads(rec)) {
    check(payload.size() >= 5 && payload.size() % 2 == 1 && payload.size() <= 3 + 2 * proto::kScenePieceSize,
          "a write piece of another size");
    const proto::Bytes bytes = proto::nibble_join(proto::ByteView(payload).subspan(3));
    proto::Bytes& part = payload[0] == 0 ? header : body;
    check((static_cast<std::size_t>(payload[1]) << 7 | payload[2]) == part.size(), "a write piece at another offset");
    part.insert(part.end(), bytes.begin(), bytes.end());
  }
  check(header == proto::Bytes(rec.header.begin(), rec.header.end()), "written header bytes differ");
  check(rec.body ? body == proto::Bytes(rec.body->begin(), rec.body->end()) : body.empty(),
        "written body bytes differ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Read current{proto::PresetRead::current()}, stored{proto::PresetRead::stored(1, 3)};
  proto::Bytes header, body;
  bool header_done = false, failed = false;
  for (std::size_t at = 0; at < size;) {
    std::size_t end = at;
    while (end < size && data[end] != 0xF7) ++end;
    const std::size_t n = (end < size ? end + 1 : end) - at;
    const proto::ByteView piece(data + at, n);
    current.take(piece);
    stored.take(piece);
    // As scene data the F7 only ends the piece.
    const proto::ByteView answer = end < size ? piece.first(n - 1) : piece;
    if (!failed) {
      proto::Bytes& part = header_done ? body : header;
      const std::size_t part_size = header_done ? proto::kSceneBodySize : proto::kSceneHeaderSize;
      const std::size_t before = part.size();
      if (proto::take_scene_piece(part, part_size, answer)) {
        check(part.size() > before && part.size() <= part_size, "a scene piece that added nothing or ran over");
        if (!header_done && part.size() == part_size) header_done = true;
      } else {
        check(part.size() == before, "a refused scene piece that changed the part");
        failed = true;
      }
    }
    at += n;
  }
  if (header.size() == proto::kSceneHeaderSize) {
    std::optional<proto::ByteView> b;
    if (body.size() == proto::kSceneBodySize) b = body;
    if (auto rec = proto::scene_record_from(header, b)) check_scenes(*rec);
    else check(!proto::is_scene_header(header), "a good header that made no record");
  }
  if (size == proto::kRecordSize) {
    if (auto r = proto::to_record({data, size})) check_record(*r);
  }
  return 0;
}
