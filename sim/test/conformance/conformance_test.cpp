// The simulated pedal through its byte-buffer interface alone: what any host
// of it can count on. These tests build twice, natively and as a wasm module
// that drives pedal.wasm itself, so the virtual pedal in the page never
// drifts from the simulated pedal of the dev server and the tests.
//
// They hold for whatever presets the pedal comes with: they read its
// contents through the interface rather than assume them.
#include "byte_pedal.hpp"
#include "check.hpp"
#include "proto/src/nibble.hpp"
#include "proto/src/preset.hpp"
#include "sim/src/addresses.hpp"
#include "sim/src/rng.hpp"

namespace sim::conformance {
namespace {

using proto::cmd::kData;
using proto::cmd::kKjuAnswer;

// Drives a BytePedal with request frames and judges the pedal only by the frames that come back.
// The helpers form a round trip: read_stored walks the transfer of one stored preset into a Read,
// record_of joins its nibbles into a record, stream_of splits a record again and adds its
// checksum, and write_user sends that stream to a user slot. BytePedal holds no state of its own:
// its constructor resets the one pedal behind the interface, so a test starts from fresh contents,
// and two BytePedal objects alive together would work on the same pedal.
struct Read {
  Bytes announcement, end, nibbles;
  std::size_t packets = 0;
  bool whole = false;  // every packet in order and the end frame came
};

// Reads a stored preset (bank, patch) the way the editor does: acknowledge
// the announcement and every packet, collect the nibbles until the end.
Read read_stored(BytePedal& pedal, std::uint8_t bank, std::uint8_t patch) {
  Read r;
  const std::uint32_t base = addr::kStored;
  auto ann = only_payload(ask(pedal, read(addr::kReadStored, {bank, patch})), kData, base);
  // Silence, a wrong address or a payload too short to name a slot ends the read with `whole`
  // still false, which is how every failure here is reported.
  if (!ann || ann->size() < 2) return r;
  r.announcement = *ann;
  // Later acknowledgements repeat the bank and patch the pedal announced, not the ones asked for.
  Bytes head{(*ann)[0], (*ann)[1]};
  auto out = ask(pedal, data(base + addr::kAnnounceAck, head));
  // The bound ends the loop should the end frame never come. A good read needs six rounds: five
  // packets and the end.
  for (int guard = 0; guard < 10 && out.size() == 1; ++guard) {
    auto f = proto::recognise_frame(out[0]);
    if (!f) return r;
    Bytes payload(f->payload.begin(), f->payload.end());
    if (f->address == base + addr::kEnd) {
      r.end = payload;
      r.whole = true;
      return r;
    }
    if (f->address != base + addr::kPacket || payload.size() < 4) return r;
    // Packets are numbered from 0, so the number must equal the count taken so far; a skipped or
    // repeated packet stops the read.
    if (proto::read_seven_bit_pair(payload[2], payload[3]) != r.packets) return r;
    ++r.packets;
    r.nibbles.insert(r.nibbles.end(), payload.begin() + 4, payload.end());
    // The acknowledgement echoes the packet's own number and closes with 1. Its answer is the next
    // packet or the end frame, so leaving it out would stall the transfer.
    out = ask(pedal, data(base + addr::kPacketAck, {head[0], head[1], payload[2], payload[3], 1}));
  }
  return r;
}

// A stream is 918 data nibbles and two checksum nibbles, high one first. The sum runs over the
// nibbles, not the record's bytes: a sum of 0x2A7 keeps 0xA7, sent as 10 and 7, and 10 * 16 + 7 =
// 167 matches.
bool checksum_holds(const Bytes& nibbles) {
  if (nibbles.size() != 920) return false;
  for (std::uint8_t n : nibbles)
    if (n > 15) return false;
  return sum_mod_256(proto::ByteView(nibbles).first(918)) == nibbles[918] * 16 + nibbles[919];
}

// Joins the 918 data nibbles into 459 bytes. A stream of another length gives an empty record,
// which callers notice by its size.
Bytes record_of(const Bytes& nibbles) {
  if (nibbles.size() != 920) return {};
  return proto::nibble_join(proto::ByteView(nibbles).first(918));
}

Bytes stream_of(const Bytes& record) {
  Bytes s = proto::nibble_split(record);
  // Taken before the two pushes, so that the checksum does not count its own nibbles.
  std::uint8_t sum = sum_mod_256(s);
  s.push_back(sum >> 4);
  s.push_back(sum & 0x0F);
  return s;
}

// Writes a record into a user slot in eight packets; the answers' payloads.
std::vector<Bytes> write_user(BytePedal& pedal, std::uint8_t patch, const Bytes& stream) {
  std::vector<Bytes> answers;
  // Appends payloads in the order they arrive, so with one answer per message index 0 is the
  // announcement's, 1 to 8 the packets' and 9 the end's.
  auto take = [&](const std::vector<Bytes>& out) {
    for (const auto& m : out)
      if (auto f = proto::recognise_frame(m)) answers.emplace_back(f->payload.begin(), f->payload.end());
  };
  // The length travels as a seven-bit pair: 7 * 128 + 24 = 920 nibbles.
  take(ask(pedal, data(addr::kStored, {1, patch, 7, 24, 1, 0})));
  for (std::uint8_t k = 0; k < 8; ++k) {
    Bytes payload{1, patch, 0, k};
    // Packet 7 starts at 896 and is cut at 920, so it carries 24 nibbles where the others carry
    // 128. The stream must reach at least 896 nibbles for this range to be valid.
    std::size_t from = 128u * k, to = std::min<std::size_t>(from + 128, stream.size());
    payload.insert(payload.end(), stream.begin() + from, stream.begin() + to);
    take(ask(pedal, data(addr::kStored + addr::kPacket, payload)));
  }
  take(ask(pedal, data(addr::kStored + addr::kEnd, {1, patch, 0, 8})));
  return answers;
}

// Factory preset 12 made into user preset `patch`.
Bytes factory_as_user(BytePedal& pedal, std::uint8_t patch) {
  // A failed read gives an empty record and so an empty stream. The record carries its own slot,
  // so bank and patch are changed before stream_of computes the checksum over them.
  Bytes record = record_of(read_stored(pedal, 0, 12).nibbles);
  if (record.size() != proto::kRecordSize) return {};
  record[proto::at::kBank] = 1;
  record[proto::at::kPatch] = patch;
  return stream_of(record);
}

struct Case {
  const char* what;
  Bytes request;
  Bytes answer;  // the whole frame expected, or empty for silence
};

TEST(PedalBytes, SingleRequestsGetTheirAnswersByteForByte) {
  BytePedal pedal;
  // The two malformed frames differ in what they break: one has 0x33 where the other has 0x32 in
  // its eighth byte, the other is 13 bytes long instead of 14.
  const Case cases[] = {
      {"identification", read(addr::kIdentify), data(addr::kIdentify, {0x00, 0x05})},
      {"sync", read(addr::kSync), data(addr::kSync, {0x00})},
      {"probe: KJU STUDIO 1.1 with options, EQ and scenes", kju(0x01),
       frame(kKjuAnswer, proto::kju_address(0x01), {0, 1, 1, 1, 7})},
      {"unknown text item", kju(0x06, {0x01, 0x40}), frame(kKjuAnswer, proto::kju_address(0x06), {1})},
      {"unknown sub-command", kju(0x30), frame(kKjuAnswer, proto::kju_address(0x30), {1})},
      {"read of an unknown address", read(0x00001234), {}},
      {"frame with a damaged head", Bytes{0xF0, 0x21, 0x25, 0x7F, 0x4D, 0x50, 0x2D, 0x33, 0x11, 0, 0, 5, 0, 0xF7}, {}},
      {"thirteen bytes", Bytes{0xF0, 0x21, 0x25, 0x7F, 0x4D, 0x50, 0x2D, 0x32, 0x11, 0, 0, 5, 0xF7}, {}},
      {"a lone status byte", Bytes{0xF8}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto out = ask(pedal, c.request);
    if (c.answer.empty()) {
      EXPECT_TRUE(out.empty());
    } else {
      // Returns from the test on a wrong count, so out[0] is never read from an empty list.
      ASSERT_EQ(out.size(), 1u);
      EXPECT_EQ(out[0], c.answer);
    }
  }
}

TEST(PedalBytes, AnswersAreDueWhenTheRequestArrives) {
  BytePedal pedal;
  EXPECT_FALSE(pedal.next_due().has_value());
  pedal.receive(read(addr::kIdentify), 40);
  EXPECT_EQ(pedal.next_due(), std::optional<std::uint64_t>(40));
  // The due time itself is included, and taking an answer removes it: nothing is left at 5000.
  EXPECT_EQ(pedal.take_due(40).size(), 1u);
  EXPECT_FALSE(pedal.next_due().has_value());
  EXPECT_TRUE(pedal.take_due(5000).empty());
}

TEST(PedalBytes, StoredPresetsComeInFivePacketsUnderTheirSlotWithTheirChecksum) {
  BytePedal pedal;
  // The first and last slot of the user bank, and two factory slots.
  const std::pair<std::uint8_t, std::uint8_t> slots[] = {{0, 0}, {1, 0}, {1, 98}, {0, 57}};
  for (auto [bank, patch] : slots) {
    Read r = read_stored(pedal, bank, patch);
    ASSERT_TRUE(r.whole);
    EXPECT_EQ(r.announcement, (Bytes{bank, patch, 7, 24, 1, 0}));
    EXPECT_EQ(r.packets, 5u);
    EXPECT_TRUE(checksum_holds(r.nibbles));
    EXPECT_EQ(r.end, (Bytes{bank, patch}));
    Bytes record = record_of(r.nibbles);
    ASSERT_EQ(record.size(), proto::kRecordSize);
    EXPECT_EQ(record[proto::at::kBank], bank);
    EXPECT_EQ(record[proto::at::kPatch], patch);
  }
  // Patch 99 is one past the last slot and bank 2 does not exist; both requests are met with
  // silence, not an error frame.
  EXPECT_TRUE(ask(pedal, read(addr::kReadStored, {1, 99})).empty());
  EXPECT_TRUE(ask(pedal, read(addr::kReadStored, {2, 0})).empty());
}

TEST(PedalBytes, AWrittenPresetIsAcknowledgedAndReadsBackAsWritten) {
  BytePedal pedal;
  Bytes stream = factory_as_user(pedal, 40);
  ASSERT_EQ(stream.size(), 920u);
  // Slot 40 must differ beforehand, or the read after the write would prove nothing.
  EXPECT_NE(read_stored(pedal, 1, 40).nibbles, stream);
  auto answers = write_user(pedal, 40, stream);
  ASSERT_EQ(answers.size(), 10u);
  EXPECT_EQ(answers[0], (Bytes{1, 40, 7, 24}));
  for (std::uint8_t k = 0; k < 8; ++k) EXPECT_EQ(answers[1 + k], (Bytes{1, 40, 0, k, 1}));
  EXPECT_EQ(answers[9].size(), 5u);
  // The fifth byte of the end's answer is the verdict: 1 for a stored preset, 0 for a refused one.
  EXPECT_EQ(answers[9][4], 1);
  EXPECT_EQ(read_stored(pedal, 1, 40).nibbles, stream);

  // A write whose checksum is off is refused and leaves the slot alone.
  Bytes spoilt = factory_as_user(pedal, 41);
  // Flipping the lowest bit keeps the value a valid nibble, so only the checksum is wrong.
  spoilt[919] ^= 1;
  Bytes before = read_stored(pedal, 1, 41).nibbles;
  auto refused = write_user(pedal, 41, spoilt);
  // All ten answers still come, because the checksum is judged only at the end frame.
  ASSERT_EQ(refused.size(), 10u);
  EXPECT_EQ(refused[9][4], 0);
  EXPECT_EQ(read_stored(pedal, 1, 41).nibbles, before);
}

TEST(PedalBytes, SelectingAPresetAndSavingItElsewhereCopiesIt) {
  BytePedal pedal;
  // Bank select 1 followed by program change 5, which makes user preset 5 the current one.
  pedal.receive({0xB0, 0x00, 0x01}, 0);
  pedal.receive({0xC0, 5}, 0);
  auto ann = only_payload(ask(pedal, read(addr::kReadCurrent)), kData, addr::kCurrent);
  ASSERT_TRUE(ann.has_value());
  EXPECT_EQ((Bytes{(*ann)[0], (*ann)[1]}), (Bytes{1, 5}));
  // Drop the read under way: the pedal takes a new request at any time.
  EXPECT_TRUE(ask(pedal, data(addr::kSave, {1, 7})).empty());
  Bytes five = record_of(read_stored(pedal, 1, 5).nibbles);
  Bytes seven = record_of(read_stored(pedal, 1, 7).nibbles);
  ASSERT_EQ(seven.size(), proto::kRecordSize);
  EXPECT_EQ(seven[proto::at::kPatch], 7);
  // The copy names its new slot, so that one byte is put back before the records are compared
  // whole.
  seven[proto::at::kPatch] = 5;
  EXPECT_EQ(seven, five);
}

TEST(PedalBytes, ItsMemoryOutlivesAResetAndARefusedLoadChangesNothing) {
  BytePedal pedal;
  Bytes stream = factory_as_user(pedal, 40);
  write_user(pedal, 40, stream);
  Bytes memory = pedal.dump();
  ASSERT_TRUE(memory.size() > 99u * 2 * proto::kRecordSize);

  pedal.reset();
  // Shows that the reset really dropped the written preset, so that its return below is the work
  // of load.
  EXPECT_NE(read_stored(pedal, 1, 40).nibbles, stream);
  ASSERT_TRUE(pedal.load(memory));
  EXPECT_EQ(read_stored(pedal, 1, 40).nibbles, stream);
  EXPECT_EQ(pedal.dump(), memory);

  Bytes cut(memory.begin(), memory.end() - 1);
  Bytes other = memory;
  other[4] ^= 0x7F;  // the form's version
  Bytes empty;
  // One byte short, a changed version byte and no bytes at all: each must be refused without
  // touching the contents already loaded.
  for (const Bytes* bad : {&cut, &other, &empty}) {
    EXPECT_FALSE(pedal.load(*bad));
    EXPECT_EQ(read_stored(pedal, 1, 40).nibbles, stream);
  }
}

TEST(PedalBytes, GarbledMessagesLeaveThePedalAnswering) {
  BytePedal pedal;
  const std::uint32_t addresses[] = {addr::kIdentify, addr::kReadStored, addr::kReadCurrent, addr::kStored,
                                     addr::kStored + addr::kPacket, addr::kStored + addr::kEnd, addr::kSave,
                                     addr::kName, addr::kGlobals, addr::kIrFiles, 0x10030002};
  // The fixed seed gives the same messages on every run, so a failure can be repeated.
  Rng rng(2024);
  std::uint64_t t = 0;
  for (int k = 0; k < 3000; ++k) {
    Bytes payload(rng.between(0, 40));
    for (auto& b : payload) b = static_cast<std::uint8_t>(rng.chance(90) ? rng.between(0, 15) : rng.between(0, 0x7F));
    Bytes m;
    // Three kinds of message: a frame to a known address, a kju request with any sub-command up to
    // 0x30, and bare bytes without a frame.
    switch (rng.between(0, 2)) {
      case 0:
        m = frame(rng.chance(50) ? proto::cmd::kRead : kData, addresses[rng.between(0, std::size(addresses) - 1)], payload);
        break;
      case 1:
        m = kju(static_cast<std::uint8_t>(rng.between(0, 0x30)), payload);
        break;
      default:
        m = payload;
    }
    // Time may stand still but never runs backwards.
    t += rng.between(0, 3);
    pedal.receive(m, t);
    pedal.take_due(t);
  }
  EXPECT_EQ(only_payload(ask(pedal, read(addr::kIdentify), t), kData, addr::kIdentify), std::optional<Bytes>(Bytes{0, 5}));
  EXPECT_TRUE(read_stored(pedal, 1, 98).whole);
}

}  // namespace
}  // namespace sim::conformance
