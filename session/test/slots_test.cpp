// Selecting, saving and moving scene data, frame by frame.
#include "session/src/slots.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "proto/src/frame.hpp"
#include "proto/src/nibble.hpp"
#include "proto/test/scene_fixture.hpp"
#include "testing/rig.hpp"

namespace session {
namespace {

using proto::Bytes;
using testing_pair::Rig;

struct Out {
  std::uint64_t at;
  Bytes bytes;
};

// Polls the rig from one wake to the next until `until`, taking what the
// core sends and handing it to `answer`, whose frames arrive a millisecond later.
std::vector<Out> serve(Rig& r, std::uint64_t until, const std::function<std::vector<Bytes>(const Bytes&)>& answer) {
  // `sent` keeps each frame with the time it was taken; `due` holds answers not yet delivered.
  // Answers still due when the loop ends are lost, as the list is local to this call.
  std::vector<Out> sent;
  std::vector<std::pair<std::uint64_t, Bytes>> due;
  while (true) {
    for (auto& m : r.ex.outgoing) {
      sent.push_back({r.ex.now_ms, m});
      for (auto& a : answer(m)) due.emplace_back(r.ex.now_ms + 1, std::move(a));
    }
    r.ex.outgoing.clear();
    // With no wake set and nothing due, `next` stays at the maximum and the loop ends. The clock
    // is never moved on to `until`, so a test that wants a later moment must call r.at itself.
    std::uint64_t next = r.ex.wake_ms.value_or(UINT64_MAX);
    for (auto& d : due) next = std::min(next, d.first);
    if (next > until) break;
    // Answers due by `next` are handed over before the poll at that time, so the poll already
    // finds them. An answer that falls before the next wake brings the poll forward to its own
    // time.
    for (auto it = due.begin(); it != due.end();) {
      if (it->first <= next) {
        r.from_pedal(std::move(it->second));
        it = due.erase(it);
      } else {
        ++it;
      }
    }
    r.at(next);
  }
  return sent;
}

Bytes kju_answer(std::uint8_t sub, Bytes data) {
  // The leading 0 marks the request as accepted; a refusal carries 1 there.
  data.insert(data.begin(), 0);
  return proto::build_frame(proto::cmd::kKjuAnswer, proto::kju_address(sub), data);
}

TEST(SelectSlot, SendsBankAndProgramThenWaitsForQuiet) {
  Rig r;
  // Both are set beforehand so that the checks at the end prove that selecting a slot clears them.
  r.pedal.unsolicited = true;
  r.pedal.remembered_chain = Pedal::RememberedChain{1, 3, {}};
  bool done = false;
  // The lambda must capture nothing: the task is lazy and outlives this statement, while the
  // closure is destroyed at its end. The parameters live in the coroutine's own frame, and the
  // objects they refer to outlast the task.
  r.start([](Pedal& p, bool& d) -> Task<> {
    co_await select_slot(p, 1, 120);
    d = true;
  }(r.pedal, done));
  auto sent = serve(r, 1000, [](const Bytes&) { return std::vector<Bytes>{}; });
  ASSERT_EQ(sent.size(), 2u);
  // Bank select goes first, since a MIDI program change picks from the bank selected before it.
  // The program follows 5 ms later.
  EXPECT_EQ(sent[0].bytes, (Bytes{0xB0, 0x00, 0x01}));
  EXPECT_EQ(sent[1].bytes, (Bytes{0xC0, 98}));  // no patch above 98
  EXPECT_EQ(sent[1].at - sent[0].at, 5u);
  EXPECT_TRUE(done);
  EXPECT_FALSE(r.pedal.unsolicited);
  EXPECT_FALSE(r.pedal.remembered_chain);
}

TEST(SaveInto, EndsWhenTheIdentificationAnswerComesEvenSevenSecondsLater) {
  Rig r;
  std::optional<Status> got;
  r.start(save_into(r.pedal, 5), got);
  auto sent = serve(r, 400, [](const Bytes&) { return std::vector<Bytes>{}; });
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].bytes, proto::build_frame(proto::cmd::kData, 0x00020607, Bytes{1, 5}));
  EXPECT_EQ(sent[1].bytes, proto::build_frame(proto::cmd::kRead, 0x500));
  EXPECT_EQ(sent[1].at, 300u);  // after the quiet time

  r.from_pedal(proto::build_frame(proto::cmd::kData, 0x10030002, Bytes{1}));  // something else: dropped
  // Polled well before the limit, to show that the unrelated frame did not end the wait.
  r.at(5000);
  EXPECT_FALSE(got);
  r.from_pedal(proto::build_frame(proto::cmd::kRead, 0x500, Bytes{0, 5}));  // any command byte will do
  // The identification request went out at 300, so this is seven seconds into a wait of eight.
  r.at(7300);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->ok());
  EXPECT_FALSE(r.pedal.unsolicited);
}

TEST(SaveInto, WithoutAnAnswerWithinEightSecondsTheSaveFails) {
  Rig r;
  std::optional<Status> got;
  r.start(save_into(r.pedal, 120), got);
  // The wait starts with the request at 300 and lasts 8000 ms, so 8299 is the last moment without
  // a result and 8300 the first with one.
  auto sent = serve(r, 8299, [](const Bytes&) { return std::vector<Bytes>{}; });
  EXPECT_EQ(sent[0].bytes, proto::build_frame(proto::cmd::kData, 0x00020607, Bytes{1, 98}));
  EXPECT_FALSE(got);
  r.at(8300);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->failure().text(), "the pedal did not answer (saving)");
}

// A pedal that hands over scene data `per_answer` bytes at a time.
std::function<std::vector<Bytes>(const Bytes&)> scene_pedal(Bytes header, Bytes body, std::size_t per_answer) {
  // Captures by value, so the returned function owns its header and body and can outlive the call
  // that made it.
  return [=](const Bytes& m) -> std::vector<Bytes> {
    auto f = proto::recognise_frame(m);
    if (!f || f->command != proto::cmd::kKjuRequest) return {};
    const std::uint8_t sub = f->address & 0xFF;
    if (sub != 0x20) return {kju_answer(sub, {})};
    // The second payload byte chooses the part, 0 for the header and anything else for the body.
    const Bytes& part = f->payload[1] == 0 ? header : body;
    // The offset comes as two 7-bit digits, high one first, because a MIDI data byte cannot exceed
    // 127: offset 200 is sent as 1 and 72. It must not pass the end of the part, or the unsigned
    // subtraction below would wrap.
    const std::size_t offset = f->payload[2] * 128u + f->payload[3];
    const std::size_t n = std::min(per_answer, part.size() - offset);
    // The byte count of the piece follows four leading bytes, and the piece itself comes as two
    // nibbles for each byte. A piece of 100 bytes therefore adds 200 values after the count.
    Bytes data = {9, 9, 9, 9, static_cast<std::uint8_t>(n)};
    for (auto nib : proto::nibble_split(proto::ByteView(part).subspan(offset, n))) data.push_back(nib);
    return {kju_answer(0x20, data)};
  };
}

std::size_t count_sub(const std::vector<Out>& sent, std::uint8_t sub) {
  std::size_t n = 0;
  for (const auto& o : sent) {
    auto f = proto::recognise_frame(o.bytes);
    if (f && f->command == proto::cmd::kKjuRequest && f->address == proto::kju_address(sub)) ++n;
  }
  return n;
}

TEST(SceneData, AHeaderWithOnlyTheBaseSceneIsReadWithoutABody) {
  Rig r;
  r.pedal.kju = KjuInfo{1, 1, 7};
  const auto header = proto::fixture::scene_header(1);
  std::optional<Result<SceneRead>> got;
  r.start(read_scene_data(r.pedal, 12), got);
  auto sent = serve(r, 5000, scene_pedal(Bytes(header.begin(), header.end()), {}, 10));
  ASSERT_TRUE(got && got->ok());
  ASSERT_TRUE(got->value().record);
  EXPECT_FALSE(got->value().record->body);
  EXPECT_FALSE(got->value().damaged);
  EXPECT_EQ(count_sub(sent, 0x20), 3u);  // 10 + 10 + 6 bytes, and no body request
}

TEST(SceneData, AHeaderAndBodyArriveInAsManyPiecesAsThePedalCuts) {
  Rig r;
  r.pedal.kju = KjuInfo{1, 1, 7};
  const auto body = proto::fixture::scene_body(0x1234, 0x5C);
  // The header is made from this body so that the two belong together. Its mask has bits beyond
  // the base scene's 1, so the reader has to go on and fetch the body.
  const auto header = proto::fixture::scene_header(0b1011, &body);
  std::optional<Result<SceneRead>> got;
  r.start(read_scene_data(r.pedal, 12), got);
  serve(r, 20000, scene_pedal(Bytes(header.begin(), header.end()), Bytes(body.begin(), body.end()), 100));
  ASSERT_TRUE(got && got->ok());
  ASSERT_TRUE(got->value().record && got->value().record->body);
  EXPECT_EQ(*got->value().record->body, body);
}

// The pedal of scene_pedal, whose answers numbered in `damaged` (from 1)
// carry their last byte wrong, as a faulty cable would.
std::function<std::vector<Bytes>(const Bytes&)> damaging_pedal(Bytes header, Bytes body, std::size_t per_answer,
                                                               std::vector<int> damaged) {
  auto inner = scene_pedal(std::move(header), std::move(body), per_answer);
  // Shared, so that copies of the returned function go on with one count; the pointer also lets
  // the lambda, whose captures are const, raise it.
  auto n = std::make_shared<int>(0);
  return [=](const Bytes& m) -> std::vector<Bytes> {
    auto answers = inner(m);
    auto f = proto::recognise_frame(m);
    if (!f || f->address != proto::kju_address(0x20)) return answers;
    // Counts scene-data answers alone, since other requests have returned above. Repeated reads go
    // on with the same count.
    if (std::find(damaged.begin(), damaged.end(), ++*n) == damaged.end()) return answers;
    auto a = proto::recognise_frame(answers.at(0));
    Bytes payload(a->payload.begin(), a->payload.end());
    // Flipping the lowest bit keeps the value a valid nibble, so the answer still decodes and
    // fails on the check value instead.
    payload.back() ^= 1;  // the low nibble of the piece's last byte
    return {proto::build_frame(proto::cmd::kKjuAnswer, a->address, payload)};
  };
}

// Answers that fail their part's check value are asked for again, twice at
// most; a header without its mark means no scene data and is not asked again.
TEST(SceneData, DamagedAnswersAreAskedAgainTwiceAndThenNamedDamaged) {
  const auto body = proto::fixture::scene_body(0x1234, 0x5C);
  const auto header = proto::fixture::scene_header(0b1011, &body);
  const Bytes h(header.begin(), header.end()), b(body.begin(), body.end());
  // With pieces of 100 bytes a header is one answer and a body nine.
  struct Case {
    const char* what;
    Bytes header;
    std::vector<int> damaged;
    std::size_t asked;  // scene-data requests sent
    bool record, is_damaged;
  };
  // A body is checked once its nine pieces are in and is then read again from its start. With one
  // header answer, the body reads are answers 2 to 10, 11 to 19 and 20 to 28. So {5} spoils the
  // first read and costs 1 + 18 requests, {2, 19} spoils two and the third succeeds, and {10, 11,
  // 20} spoils all three.
  const Case cases[] = {
      {"nothing damaged", h, {}, 1 + 9, true, false},
      {"the header once", h, {1}, 2 + 9, true, false},
      {"the header twice", h, {1, 2}, 3 + 9, true, false},
      {"the header three times", h, {1, 2, 3}, 3, false, true},
      {"a body piece once", h, {5}, 1 + 18, true, false},
      {"a body piece in each of two reads", h, {2, 19}, 1 + 27, true, false},
      {"a body piece in each of three reads", h, {10, 11, 20}, 1 + 27, false, true},
      {"no mark: no scene data", Bytes(26, 0), {}, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    r.pedal.kju = KjuInfo{1, 1, 7};
    std::optional<Result<SceneRead>> got;
    r.start(read_scene_data(r.pedal, 12), got);
    auto sent = serve(r, 60000, damaging_pedal(c.header, b, 100, c.damaged));
    ASSERT_TRUE(got && got->ok());
    EXPECT_EQ(count_sub(sent, 0x20), c.asked);
    EXPECT_EQ(got->value().damaged, c.is_damaged);
    // Stops the test on a mismatch, because the comparison below dereferences the record.
    ASSERT_EQ(got->value().record.has_value(), c.record);
    if (c.record) {
      EXPECT_EQ(*got->value().record, (proto::SceneRecord{header, body}));
    }
  }
}

TEST(SceneData, AnAnswerThatDoesNotDecodeCannotBeUnderstood) {
  Rig r;
  r.pedal.kju = KjuInfo{1, 1, 7};
  std::optional<Result<SceneRead>> got;
  r.start(read_scene_data(r.pedal, 12), got);
  // The last 0 is the count, so the piece brings no bytes and the read could not move forward with
  // it. This ends in a failure, not in a result marked as damaged.
  serve(r, 5000, [](const Bytes&) { return std::vector<Bytes>{kju_answer(0x20, {0, 0, 0, 0, 0})}; });
  ASSERT_TRUE(got);
  EXPECT_EQ(got->failure().text(), "the pedal's answer could not be understood");
}

TEST(SceneData, WritingARecordWithoutBodyTakesThreeRequestsAndASave) {
  Rig r;
  r.pedal.kju = KjuInfo{1, 1, 7};
  proto::SceneRecord record{proto::fixture::scene_header(1), std::nullopt};
  std::optional<Status> got;
  r.start(write_scene_data(r.pedal, 7, record), got);
  auto sent = serve(r, 20000, [](const Bytes& m) -> std::vector<Bytes> {
    auto f = proto::recognise_frame(m);
    if (f && f->command == proto::cmd::kKjuRequest) return {kju_answer(f->address & 0xFF, {})};
    // The save that follows the scene requests waits for this identification answer; without it
    // the save would fail after eight seconds. The save frame itself gets no answer.
    if (f && f->address == 0x500) return {proto::build_frame(proto::cmd::kData, 0x500, Bytes{0, 5})};
    return {};
  });
  ASSERT_TRUE(got && got->ok());
  // Three scene requests, the save frame and the identification request.
  ASSERT_EQ(sent.size(), 5u);
  auto piece = proto::recognise_frame(sent[1].bytes);
  EXPECT_EQ(piece->address, proto::kju_address(0x22));
  // Three leading bytes, then the 26 header bytes as 52 nibbles.
  EXPECT_EQ(piece->payload.size(), 3u + 52u);
  EXPECT_EQ(proto::recognise_frame(sent[2].bytes)->address, proto::kju_address(0x23));
  EXPECT_EQ(sent[3].bytes, proto::build_frame(proto::cmd::kData, 0x00020607, Bytes{1, 7}));
}

}  // namespace
}  // namespace session
