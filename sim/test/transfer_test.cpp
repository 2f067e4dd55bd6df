// Presets in packets, both ways, as the pedal takes part in them.
#include "proto/src/preset.hpp"
#include "support.hpp"

namespace sim::test {
namespace {

using proto::cmd::kData;

// Plays the editor's side of preset transfers and checks the pedal's frames one by one. A record
// travels as nibbles followed by a two-nibble checksum: the pedal sends the stream in packets of
// up to 192 nibbles, the editor in packets of up to 128. Both directions run announcement,
// packets, end, with an acknowledgement between the steps, so a helper must answer each frame
// before the next one can come. read_preset and write_preset walk that path, and stream_of
// supplies the nibbles to compare or send.
struct ReadResult {
  Bytes announcement;
  std::vector<Bytes> packets;  // payloads
  Bytes end;
  Bytes nibbles;
};

// Reads a preset the way the editor does: acknowledge the announcement and
// every packet, collect the nibbles until the end frame.
ReadResult read_preset(Pedal& pedal, const Bytes& request, std::uint32_t base) {
  ReadResult r;
  r.announcement = only_answer(ask(pedal, request), kData, base);
  if (r.announcement.size() < 2) return r;
  Bytes head{r.announcement[0], r.announcement[1]};
  // The frames of one transfer lie at fixed distances from the base: 0x100 acknowledges the
  // announcement, 0x200 is a packet, 0x300 its acknowledgement and 0x400 the end. For a stored
  // preset at 0x00020C00 the packets thus come from 0x00020E00.
  auto out = ask(pedal, data(base + 0x100, head));
  // Five packets and the end take six rounds; the limit stops a pedal that never sends an end.
  for (int guard = 0; guard < 10 && !out.empty(); ++guard) {
    auto f = proto::recognise_frame(out.at(0));
    EXPECT_TRUE(f);
    if (!f) break;
    Bytes payload(f->payload.begin(), f->payload.end());
    if (f->address == base + 0x400) {
      r.end = payload;
      break;
    }
    EXPECT_EQ(f->address, base + 0x200);
    r.packets.push_back(payload);
    // The first four bytes are bank, patch and the packet number in two seven-bit halves; the rest
    // is stream.
    r.nibbles.insert(r.nibbles.end(), payload.begin() + 4, payload.end());
    out = ask(pedal, data(base + 0x300, {head[0], head[1], payload[2], payload[3], 1}));
  }
  return r;
}

Bytes stream_of(const proto::Record& record) {
  Bytes s = proto::nibble_split(record);
  // The sum runs over the nibbles, not over the record's bytes, and follows them with its high
  // half first: 0xA7 is appended as 10 and 7.
  std::uint8_t sum = sum_mod_256(s);
  s.push_back(sum >> 4);
  s.push_back(sum & 0x0F);
  return s;
}

TEST(PedalTransfer, CurrentPresetGoesOutInFivePacketsEachAwaitingItsAcknowledgement) {
  Pedal pedal(quiet_options(), tiny_models());
  auto out = ask(pedal, read(0x00020A00));
  auto ann = only_answer(out, kData, 0x00021200);
  // Bytes 2 and 3 announce the stream's length in seven-bit halves: 7 * 128 + 24 = 920 nibbles.
  EXPECT_EQ(ann, (Bytes{1, 0, 7, 24, 1, 0}));
  // Nothing more until the announcement is acknowledged.
  EXPECT_TRUE(pedal.take_due(1000).empty());

  // The first read was never acknowledged; a new read starts afresh instead of being blocked by
  // it.
  pedal.state().current[100] = 0x5A;  // an edit before the next read shows in it
  auto r = read_preset(pedal, read(0x00020A00), 0x00021200);
  ASSERT_EQ(r.packets.size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(r.packets[k][0], 1);
    EXPECT_EQ(r.packets[k][1], 0);
    EXPECT_EQ(proto::read_seven_bit_pair(r.packets[k][2], r.packets[k][3]), k);
    // Four packets of 192 make 768, which leaves 152 of the 920 for the last.
    EXPECT_EQ(r.packets[k].size() - 4, k < 4 ? 192u : 152u);
  }
  EXPECT_EQ(r.end, (Bytes{1, 0}));
  ASSERT_EQ(r.nibbles.size(), 920u);

  // The edit buffer goes out with its chain positions cleared: the editor
  // takes the order from the stored preset.
  proto::Record expected = pedal.state().current;
  std::fill(expected.begin() + proto::at::kChain, expected.begin() + proto::at::kChain + 18, 0);
  EXPECT_EQ(r.nibbles, stream_of(expected));
}

TEST(PedalTransfer, StoredPresetGoesOutUnderItsOwnSlotHead) {
  Pedal pedal(quiet_options(), tiny_models());
  // Bank 0 is the factory bank and bank 1 the user bank. Patch 98 is the highest that is answered:
  // 99 and bank 2 get silence below, not an error frame.
  for (auto [bank, patch] : {std::pair<std::uint8_t, std::uint8_t>{0, 0}, {1, 98}, {0, 57}}) {
    auto r = read_preset(pedal, read(0x00020800, {bank, patch}), 0x00020C00);
    EXPECT_EQ(r.announcement, (Bytes{bank, patch, 7, 24, 1, 0}));
    const proto::Record& stored = bank ? pedal.state().user[patch] : pedal.state().factory[patch];
    EXPECT_EQ(r.nibbles, stream_of(stored));
    EXPECT_EQ(r.end, (Bytes{bank, patch}));
  }
  EXPECT_TRUE(ask(pedal, read(0x00020800, {1, 99})).empty());
  EXPECT_TRUE(ask(pedal, read(0x00020800, {2, 0})).empty());
}

TEST(PedalTransfer, AcknowledgementsForAnotherSlotOrPacketAreIgnored) {
  Pedal pedal(quiet_options(), tiny_models());
  ask(pedal, read(0x00020800, {1, 4}));
  // An ignored acknowledgement leaves the transfer where it was, so the right one on the next line
  // still brings packet 0.
  EXPECT_TRUE(ask(pedal, data(0x00020D00, {1, 5})).empty());
  EXPECT_EQ(ask(pedal, data(0x00020D00, {1, 4})).size(), 1u);             // packet 0
  EXPECT_TRUE(ask(pedal, data(0x00020F00, {1, 4, 0, 1, 1})).empty());     // ack of packet 1: not sent yet
  EXPECT_EQ(ask(pedal, data(0x00020F00, {1, 4, 0, 0, 1})).size(), 1u);    // packet 1
}

struct Write {
  std::vector<Bytes> answers;  // payloads, in order
};

Write write_preset(Pedal& pedal, std::uint8_t patch, const Bytes& stream) {
  Write w;
  auto take = [&](const std::vector<Bytes>& out) {
    for (const auto& m : out) {
      auto f = proto::recognise_frame(m);
      w.answers.push_back(Bytes(f->payload.begin(), f->payload.end()));
    }
  };
  take(ask(pedal, data(0x00020C00, {1, patch, 7, 24, 1, 0})));
  for (std::uint8_t k = 0; k < 8; ++k) {
    Bytes payload{1, patch, 0, k};
    // Seven packets of 128 carry 896 nibbles and the eighth the last 24. A stream shorter than 896
    // would put the start past its end, so callers pass all 920.
    std::size_t from = 128u * k, to = std::min<std::size_t>(from + 128, stream.size());
    payload.insert(payload.end(), stream.begin() + from, stream.begin() + to);
    take(ask(pedal, data(0x00020E00, payload)));
  }
  // The end frame names the number of packets sent, 8, and its answer tells whether the preset was
  // taken.
  take(ask(pedal, data(0x00021000, {1, patch, 0, 8})));
  return w;
}

TEST(PedalTransfer, AWrittenPresetIsStoredAndLoadedIntoTheEditBuffer) {
  Pedal pedal(quiet_options(), tiny_models());
  proto::Record record = pedal.state().factory[12];
  // Sets the record's first two bytes to the bank and patch it is written to.
  record[0] = 1;
  record[1] = 40;
  Write w = write_preset(pedal, 40, stream_of(record));
  // One answer to the announcement, eight to the packets and one to the end. The fifth byte of the
  // later ones is 1 for accepted and 0 for refused.
  ASSERT_EQ(w.answers.size(), 10u);
  EXPECT_EQ(w.answers[0], (Bytes{1, 40, 7, 24}));
  for (std::uint8_t k = 0; k < 8; ++k) EXPECT_EQ(w.answers[1 + k], (Bytes{1, 40, 0, k, 1}));
  EXPECT_EQ(w.answers[9].size(), 5u);
  EXPECT_EQ(w.answers[9][4], 1);
  EXPECT_EQ(pedal.state().user[40], record);
  EXPECT_EQ(pedal.state().current, record);
  EXPECT_EQ(pedal.state().current_bank, 1);
  EXPECT_EQ(pedal.state().current_patch, 40);
}

TEST(PedalTransfer, AWriteWithABadChecksumIsRejectedAndChangesNothing) {
  Pedal pedal(quiet_options(), tiny_models());
  proto::Record before = pedal.state().user[3];
  Bytes stream = stream_of(pedal.state().factory[0]);
  // Flips one bit in the low checksum nibble. The value stays within 0 to 15, so the packets
  // themselves are valid and the fault shows only at the end.
  stream[919] ^= 1;
  Write w = write_preset(pedal, 3, stream);
  ASSERT_EQ(w.answers.size(), 10u);
  EXPECT_EQ(w.answers[9][4], 0);
  EXPECT_EQ(pedal.state().user[3], before);
}

TEST(PedalTransfer, PacketsOutOfOrderOrWithBadNibblesAreRefused) {
  Pedal pedal(quiet_options(), tiny_models());
  ask(pedal, data(0x00020C00, {1, 2, 7, 24, 1, 0}));
  Bytes p0{1, 2, 0, 0};
  p0.resize(4 + 128, 3);
  EXPECT_EQ(only_answer(ask(pedal, data(0x00020E00, p0)), kData, 0x00020F00), (Bytes{1, 2, 0, 0, 1}));
  Bytes p2 = p0;
  p2[3] = 2;
  // Packet 1 was due. The refusal does not move the pedal on, so packet 1 can still be sent next.
  EXPECT_EQ(only_answer(ask(pedal, data(0x00020E00, p2)), kData, 0x00020F00), (Bytes{1, 2, 0, 2, 0}));
  Bytes p1 = p0;
  p1[3] = 1;
  // Index 10 lies behind the four-byte head, in the stream, where 16 is one more than a nibble can
  // hold.
  p1[10] = 16;
  EXPECT_EQ(only_answer(ask(pedal, data(0x00020E00, p1)), kData, 0x00020F00), (Bytes{1, 2, 0, 1, 0}));
  // An announcement of another size is not taken up at all.
  EXPECT_TRUE(ask(pedal, data(0x00020C00, {1, 2, 7, 22, 1, 0})).empty());
}

TEST(PedalTransfer, TheRefusedPacketFaultRefusesExactlyThatPacket) {
  Options o = quiet_options();
  o.faults.refuse_packet = 3;
  Pedal pedal(o, tiny_models());
  Write w = write_preset(pedal, 9, stream_of(pedal.state().factory[1]));
  ASSERT_EQ(w.answers.size(), 10u);
  EXPECT_EQ(w.answers[1][4], 1);
  EXPECT_EQ(w.answers[2][4], 1);
  // The fault counts packets from 1, so the third is packet number 2. Its answer is at index 3
  // because index 0 belongs to the announcement.
  EXPECT_EQ(w.answers[3][4], 0);
  // The pedal still waits for packet 2, so every later one is out of order.
  EXPECT_EQ(w.answers[4][4], 0);
  // With packets missing the end is refused too, so a single refused packet spoils the whole
  // write.
  EXPECT_EQ(w.answers[9][4], 0);
}

TEST(PedalTransfer, TheDamagedChecksumFaultSpoilsOneReadOnly) {
  Options o = quiet_options();
  o.faults.damage_checksum = 2;
  Pedal pedal(o, tiny_models());
  auto first = read_preset(pedal, read(0x00020800, {1, 1}), 0x00020C00);
  auto second = read_preset(pedal, read(0x00020800, {1, 1}), 0x00020C00);
  auto third = read_preset(pedal, read(0x00020800, {1, 1}), 0x00020C00);
  Bytes good = stream_of(pedal.state().user[1]);
  EXPECT_EQ(first.nibbles, good);
  ASSERT_EQ(second.nibbles.size(), 920u);
  EXPECT_NE(second.nibbles, good);
  // The 918 nibbles of the record arrive intact and only the two checksum nibbles differ. The
  // third read is good again, so the stored preset was not touched.
  EXPECT_TRUE(std::equal(good.begin(), good.begin() + 918, second.nibbles.begin()));
  EXPECT_EQ(third.nibbles, good);
}

}  // namespace
}  // namespace sim::test
