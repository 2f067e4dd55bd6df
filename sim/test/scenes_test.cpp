// Live scenes, scene changes and the scene data of stored presets.
#include "sim/src/scenes.hpp"

#include "proto/src/scene_data.hpp"

#include "support.hpp"

namespace sim::test {
namespace {

using proto::cmd::kKjuAnswer;

// Drives the scenes through the pedal's messages and compares the answers with the SceneSet values
// in its state. Request 0x10 asks for the status, 0x11 makes a change and 0x20 reads stored scene
// data, while 0x21, 0x22 and 0x23 begin, fill and finish a write, in that order. Answers start
// with a result byte, 0 for done and 1 for refused, which is why status fields are written as 1
// plus their offset.
Bytes status_of(Pedal& pedal) { return only_answer(ask(pedal, kju(0x10)), kKjuAnswer, proto::kju_address(0x10)); }
Bytes change(Pedal& pedal, std::uint8_t verb, std::uint8_t scene, std::uint8_t arg) {
  return only_answer(ask(pedal, kju(0x11, {verb, scene, arg})), kKjuAnswer, proto::kju_address(0x11));
}

// Reads one part of a preset's scene data in the pieces the pedal hands out.
Bytes read_part(Pedal& pedal, std::uint8_t patch, std::uint8_t part, std::size_t size) {
  Bytes out;
  // The guard ends the loop when answers bring no bytes; the result then stays short and the
  // caller's comparison fails instead of the test hanging.
  for (int guard = 0; out.size() < size && guard < 40; ++guard) {
    // The offset travels as two seven-bit halves, since a data byte cannot exceed 0x7F: offset 200
    // goes out as 1 and 72.
    auto answer = only_answer(ask(pedal, kju(0x20, {patch, part, static_cast<std::uint8_t>(out.size() >> 7),
                                                    static_cast<std::uint8_t>(out.size() & 0x7F)})),
                              kKjuAnswer, proto::kju_address(0x20));
    EXPECT_GE(answer.size(), 6u);
    if (answer.size() < 6 || answer[0] != 0) break;
    // Byte 5 counts the data bytes in this piece; each takes two nibbles after the six-byte head,
    // so 10 bytes make an answer of 26.
    std::size_t n = answer[5];
    EXPECT_EQ(answer.size(), 6 + 2 * n);
    auto bytes = proto::nibble_join(proto::ByteView(answer).subspan(6));
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

TEST(SceneRecords, HeaderAndBodyReadBackAsTheyWereMade) {
  Rng rng(3);
  SceneSet s = make_scenes(rng);
  Bytes header = scene_header(s), body = scene_body(s);
  ASSERT_EQ(header.size(), 26u);
  ASSERT_EQ(body.size(), 886u);
  EXPECT_EQ(header[0], 0x54);
  EXPECT_EQ(header[1], 0x48);
  EXPECT_EQ(header[2], s.present);
  // Header and body share a two-byte identifier, low byte first, which ties the one to the other.
  EXPECT_EQ(header[20] | (header[21] << 8), body[2] | (body[3] << 8));
  EXPECT_EQ(header[22] | (header[23] << 8), proto::scene_check_value(body));
  // The header's own check value covers its first 24 bytes, so it also guards the body's check
  // value at 22 and 23.
  EXPECT_EQ(header[24] | (header[25] << 8), proto::scene_check_value(proto::ByteView(header).first(24)));
  EXPECT_EQ(read_scene_record(header, body), s);

  Bytes bad_body = body;
  bad_body[2] ^= 1;  // identifier no longer matches
  auto without = read_scene_record(header, bad_body);
  ASSERT_TRUE(without);
  // A body that does not fit costs the extra scenes but not the record: the base scene alone, bit
  // 0, is left.
  EXPECT_EQ(without->present, 1);
  Bytes bad_header = header;
  // A damaged header, unlike a damaged body, yields no record at all.
  bad_header[13] = 15;
  EXPECT_FALSE(read_scene_record(bad_header, body));
}

TEST(PedalScenes, StatusOfTheFirstUserPresetShowsItsScenes) {
  Pedal pedal(quiet_options(), tiny_models());
  const SceneSet& s = pedal.state().user_scenes[0];
  auto status = status_of(pedal);
  // One result byte and 21 status bytes; the last colour sits at 1 + 17 + 3 = 21.
  ASSERT_EQ(status.size(), 22u);
  EXPECT_EQ(status[0], 0);
  EXPECT_EQ(status[1 + 2], 0);          // current scene: the base
  EXPECT_EQ(status[1 + 3], s.present);  // first user preset always has scenes
  EXPECT_GT(s.present, 1);
  EXPECT_EQ(status[1 + 4], 0);
  for (std::size_t n = 0; n < 4; ++n) {
    EXPECT_EQ(status[1 + 13 + n], s.names[n]);
    EXPECT_EQ(status[1 + 17 + n], s.colours[n]);
  }
}

TEST(PedalScenes, ChangesAreAnsweredWithTheNewStatusOrRefused) {
  Pedal pedal(quiet_options(), tiny_models());
  pedal.state().live_scenes = SceneSet{};  // the base scene alone
  auto went = change(pedal, 0, 2, 0);      // going to a scene that does not exist creates it
  EXPECT_EQ(went[0], 0);
  EXPECT_EQ(went[1 + 2], 2);
  // Bit n of the mask stands for scene n, so the base and scene 2 give 0b101.
  EXPECT_EQ(went[1 + 3], 0b101);
  EXPECT_EQ(change(pedal, 1, 2, 3)[1 + 13 + 2], 3);
  EXPECT_EQ(change(pedal, 2, 2, 7)[1 + 17 + 2], 7);
  // Here the last two numbers are 0 and 3, and scene 3 joins the mask: 0b101 becomes 0b1101.
  EXPECT_EQ(change(pedal, 3, 0, 3)[1 + 3], 0b1101);
  auto removed = change(pedal, 4, 2, 0);
  EXPECT_EQ(removed[1 + 3], 0b1001);
  EXPECT_EQ(removed[1 + 2], 0);  // the scene in use went, so the base is in use

  // Scenes 0 and 3 exist by now. Refused in turn are removing the base, removing the missing scene
  // 1, a name of 15 and a colour of 8 for a scene that does exist, naming the missing scene 1, and
  // an unknown verb.
  const std::array<std::uint8_t, 3> refused[] = {{4, 0, 0}, {4, 1, 0}, {1, 3, 15}, {2, 3, 8}, {1, 1, 1}, {9, 0, 0}};
  for (auto r : refused) EXPECT_EQ(change(pedal, r[0], r[1], r[2]), Bytes{1});
}

TEST(PedalScenes, SceneDataReadsBackAsTheStoredRecord) {
  Pedal pedal(quiet_options(), tiny_models());
  const SceneSet& s = pedal.state().user_scenes[0];
  EXPECT_EQ(read_part(pedal, 0, 0, 26), scene_header(s));
  EXPECT_EQ(read_part(pedal, 0, 1, 886), scene_body(s));
  // A preset without scenes has a header alone; its body cannot be read.
  pedal.state().user_scenes[5] = SceneSet{};
  auto header = read_part(pedal, 5, 0, 26);
  ASSERT_EQ(header.size(), 26u);
  EXPECT_EQ(header[2], 1);
  EXPECT_EQ(only_answer(ask(pedal, kju(0x20, {5, 1, 0, 0})), kKjuAnswer, proto::kju_address(0x20)), Bytes{1});
}

TEST(PedalScenes, WrittenSceneDataGoesIntoTheEditBufferAndASaveStoresItAsWritten) {
  Rng rng(99);
  SceneSet base_only;  // a header alone: the base scene's name and colour numbers still count
  base_only.names = {9, 0, 0, 0};
  base_only.colours = {4, 0, 0, 0};
  base_only.extra = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::pair<const char*, SceneSet> cases[] = {{"four scenes", make_scenes(rng)}, {"the base scene alone", base_only}};
  for (const auto& [what, wanted] : cases) {
    SCOPED_TRACE(what);
    Pedal pedal(quiet_options(), tiny_models());
    Bytes header = scene_header(wanted), body = scene_body(wanted);
    auto ok = [&](std::uint8_t sub, Bytes payload) {
      EXPECT_EQ(only_answer(ask(pedal, kju(sub, payload)), kKjuAnswer, proto::kju_address(sub)), Bytes{0});
    };
    auto piece = [&](std::uint8_t part, const Bytes& bytes, std::size_t offset) {
      Bytes payload{part, static_cast<std::uint8_t>(offset >> 7), static_cast<std::uint8_t>(offset & 0x7F)};
      // A piece holds at most 64 bytes, sent as 128 nibbles. The 26-byte header fits in one, while
      // a body of 886 bytes takes 13 full pieces and one of 54.
      std::size_t n = std::min<std::size_t>(64, bytes.size() - offset);
      auto nibbles = proto::nibble_split(proto::ByteView(bytes).subspan(offset, n));
      payload.insert(payload.end(), nibbles.begin(), nibbles.end());
      ok(0x22, payload);
    };
    ok(0x21, {});
    piece(0, header, 0);
    // When the body is empty the loop sends nothing, and the header alone must be enough to
    // finish.
    for (std::size_t at = 0; at < body.size(); at += 64) piece(1, body, at);
    ok(0x23, {});
    EXPECT_EQ(pedal.state().live_scenes, wanted);
    // The save copies the edit buffer with its scenes into user preset 30; bank 1 is the user
    // bank.
    ask(pedal, data(0x00020607, {1, 30}));
    EXPECT_EQ(pedal.state().user_scenes[30], wanted);
    EXPECT_EQ(read_part(pedal, 30, 0, 26), header);
    // And again when the saved preset is selected and saved elsewhere.
    ask(pedal, {0xB0, 0x00, 0x01});
    // The bank select before this program change picks the user bank. Loading preset 30 replaces
    // the live scenes, so the next save proves that they survive a trip through storage.
    ask(pedal, {0xC0, 30});
    ask(pedal, data(0x00020607, {1, 31}));
    EXPECT_EQ(read_part(pedal, 31, 0, 26), header);
  }
}

TEST(PedalScenes, FinishingWithADamagedHeaderIsRefusedAndKeepsTheScenes) {
  Pedal pedal(quiet_options(), tiny_models());
  SceneSet before = pedal.state().live_scenes;
  ask(pedal, kju(0x21));
  Bytes piece{0, 0, 0};
  // Twenty-six bytes of 0x33 have the length of a header but not its opening 0x54 0x48.
  auto nibbles = proto::nibble_split(Bytes(26, 0x33));
  piece.insert(piece.end(), nibbles.begin(), nibbles.end());
  ask(pedal, kju(0x22, piece));
  EXPECT_EQ(only_answer(ask(pedal, kju(0x23)), kKjuAnswer, proto::kju_address(0x23)), Bytes{1});
  // A refused finish must leave the live scenes as they were, whatever pieces came before it.
  EXPECT_EQ(pedal.state().live_scenes, before);
}

TEST(PedalScenes, SelectingAPresetBringsItsScenesAlong) {
  Pedal pedal(quiet_options(), tiny_models());
  pedal.state().user_scenes[7] = SceneSet{};
  ask(pedal, {0xB0, 0x00, 0x01});
  ask(pedal, {0xC0, 0});
  EXPECT_GT(status_of(pedal)[1 + 3], 1);
  // The user bank chosen above still holds for this second program change, so no new bank select
  // is needed.
  ask(pedal, {0xC0, 7});
  EXPECT_EQ(status_of(pedal)[1 + 3], 1);
}

}  // namespace
}  // namespace sim::test
