/*
 * Plays the pedal's part by hand against PresetRead and PresetWrite, the two sides of moving a
 * preset as a stream of 920 nibbles. A test builds a frame, passes it to take() and looks at the
 * step that comes back: its kind, and its reply or failure where that matters. A read takes an
 * announcement, numbered packets and an end; for a write the test supplies the acknowledgements
 * and take() hands out the next message. Both objects keep their place between calls, so the order
 * of the take() calls matters.
 */
#include "proto/src/transfer.hpp"

#include <gtest/gtest.h>

#include "proto/src/frame.hpp"
#include "proto/src/nibble.hpp"

namespace proto {
namespace {

using Kind = TransferStep::Kind;

Bytes data(std::uint32_t address, Bytes payload) { return build_frame(cmd::kData, address, payload); }

Record sample_record() {
  Record r{};
  // The cast wraps modulo 256: byte 37 is 37 * 7 + 3 = 262, stored as 6. Neighbouring bytes
  // differ, so shifted data would not compare equal.
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return r;
}

// The pedal's side of a read: announcement, 192-nibble packets, end.
struct PedalSends {
  std::uint32_t base;
  std::array<std::uint8_t, 2> head;
  Bytes stream;

  Bytes announcement(std::uint16_t size = 920) const {
    // The size travels as two seven-bit halves, high first: 920 = 7 * 128 + 24 gives 7, 24.
    auto s = seven_bit_pair(size);
    return data(base, Bytes{head[0], head[1], s[0], s[1], 1, 0});
  }
  Bytes packet(std::uint16_t number, std::size_t from, std::size_t count) const {
    auto n = seven_bit_pair(number);
    Bytes p = {head[0], head[1], n[0], n[1]};
    p.insert(p.end(), stream.begin() + from, stream.begin() + from + count);
    return data(base + kPacket, p);
  }
  Bytes packet(std::uint16_t number) const {
    // Packet 4 starts at 4 * 192 = 768 and takes the remaining 152 of 920 nibbles. A start past
    // the end of the stream would make the subtraction wrap, so callers stay at 4 or below.
    const std::size_t from = number * kPedalPacket;
    return packet(number, from, std::min(kPedalPacket, stream.size() - from));
  }
  Bytes end() const { return data(base + kEnd, Bytes{head[0], head[1]}); }
};

// Feeds the announcement, the packets in order and the end; gives the last step.
TransferStep feed_all(PresetRead& read, const PedalSends& p) {
  TransferStep step = read.take(p.announcement());
  // Stopping here hands back the refusing step itself, not the answer to some later frame.
  if (step.kind != Kind::Reply) return step;
  for (std::uint16_t k = 0; k * kPedalPacket < p.stream.size(); ++k) {
    step = read.take(p.packet(k));
    if (step.kind != Kind::Reply) return step;
  }
  return read.take(p.end());
}

TEST(Stream, IsTheNibblesAndTheirSumHighNibbleFirst) {
  const Record zero{};
  EXPECT_EQ(transfer_stream(zero), Bytes(920, 0));
  Record r{};
  r[0] = 0xFF;  // nibbles 15 + 15 = 30 = 0x1E
  Bytes s = transfer_stream(r);
  ASSERT_EQ(s.size(), 920u);
  EXPECT_EQ(s[918], 0x1);
  EXPECT_EQ(s[919], 0xE);
}

TEST(PresetRead, ACurrentPresetArrivesInFivePacketsEachAcknowledged) {
  PresetRead read = PresetRead::current();
  EXPECT_EQ(read.request(), build_frame(cmd::kRead, 0x00020A00));
  PedalSends p{kCurrentBase, {1, 17}, transfer_stream(sample_record())};

  TransferStep step = read.take(p.announcement());
  ASSERT_EQ(step.kind, Kind::Reply);
  EXPECT_EQ(step.reply, data(0x00021300, Bytes{1, 17}));
  for (std::uint16_t k = 0; k < 5; ++k) {
    step = read.take(p.packet(k));
    ASSERT_EQ(step.kind, Kind::Reply) << k;
    EXPECT_EQ(step.reply, data(0x00021500, Bytes{1, 17, 0, static_cast<std::uint8_t>(k), 1}));
  }
  step = read.take(p.end());
  ASSERT_EQ(step.kind, Kind::Done);
  EXPECT_EQ(read.record(), sample_record());
  // Bank and patch come from the announcement's head: the sample record begins with 3 and 10, and
  // record() returns it unchanged.
  EXPECT_EQ(read.bank(), 1);
  EXPECT_EQ(read.patch(), 17);
}

TEST(PresetRead, AStoredReadTakesOnlyTheAnnouncementOfTheSlotAsked) {
  PresetRead read = PresetRead::stored(0, 42);
  EXPECT_EQ(read.request(), build_frame(cmd::kRead, 0x00020800, Bytes{0, 42}));
  PedalSends wrong{kStoredBase, {0, 41}, transfer_stream(sample_record())};
  // A frame that is not taken leaves the read as it was, so the same object can still finish with
  // the right slot below.
  EXPECT_EQ(read.take(wrong.announcement()).kind, Kind::NotTaken);
  PedalSends right{kStoredBase, {0, 42}, transfer_stream(sample_record())};
  EXPECT_EQ(read.take(wrong.packet(0)).kind, Kind::NotTaken);  // not started yet
  EXPECT_EQ(feed_all(read, right).kind, Kind::Done);
  EXPECT_EQ(read.bank(), 0);
}

TEST(PresetRead, FailuresOfTheStream) {
  const Bytes good = transfer_stream(sample_record());
  Bytes bad_nibble = good;
  // 16 does not fit a nibble, while the bit flipped below keeps the last entry within 0 to 15.
  // Both end as a checksum failure.
  bad_nibble[300] = 16;
  Bytes sum_off = good;
  sum_off[919] ^= 1;

  struct Case {
    const char* what;
    std::function<TransferStep(PresetRead&)> run;
    std::string_view failure;
  } cases[] = {
      {"an announcement of 918", [&](PresetRead& r) { return r.take(PedalSends{kCurrentBase, {1, 0}, good}.announcement(918)); },
       text::kUnexpectedSize},
      {"packet 2 lost",
       [&](PresetRead& r) {
         PedalSends p{kCurrentBase, {1, 0}, good};
         r.take(p.announcement());
         r.take(p.packet(0));
         r.take(p.packet(1));
         return r.take(p.packet(3));
       },
       text::kOutOfOrder},
      {"more than 920 nibbles",
       [&](PresetRead& r) {
         PedalSends p{kCurrentBase, {1, 0}, good};
         // The padding makes nibbles 768 to 967 exist, so packet 4 can carry 200 of them. Its
         // number is the right one, but 768 + 200 = 968 exceeds 920.
         p.stream.resize(1000, 0);
         r.take(p.announcement());
         for (std::uint16_t k = 0; k < 4; ++k) r.take(p.packet(k));
         return r.take(p.packet(4, 768, 200));
       },
       text::kOutOfOrder},
      {"end after 768 nibbles",
       [&](PresetRead& r) {
         PedalSends p{kCurrentBase, {1, 0}, good};
         r.take(p.announcement());
         for (std::uint16_t k = 0; k < 4; ++k) r.take(p.packet(k));
         return r.take(p.end());
       },
       text::kIncomplete},
      {"a nibble of 16", [&](PresetRead& r) { return feed_all(r, PedalSends{kCurrentBase, {1, 0}, bad_nibble}); },
       text::kChecksum},
      {"checksum one off", [&](PresetRead& r) { return feed_all(r, PedalSends{kCurrentBase, {1, 0}, sum_off}); },
       text::kChecksum},
  };
  for (auto& c : cases) {
    PresetRead read = PresetRead::current();
    TransferStep step = c.run(read);
    EXPECT_EQ(step.kind, Kind::Failed) << c.what;
    EXPECT_EQ(step.failure, c.failure) << c.what;
  }
}

TEST(PresetRead, FramesOfOtherSlotsOrKindsAreNotTaken) {
  PresetRead read = PresetRead::current();
  PedalSends p{kCurrentBase, {1, 3}, transfer_stream(sample_record())};
  EXPECT_EQ(read.take(p.end()).kind, Kind::NotTaken);  // nothing announced yet
  EXPECT_EQ(read.take(build_frame(cmd::kRead, kCurrentBase, Bytes{1, 3, 7, 24, 1, 0})).kind, Kind::NotTaken);
  EXPECT_EQ(read.take(data(kCurrentBase, Bytes{1, 3, 7, 24})).kind, Kind::NotTaken);  // shorter than 20 bytes
  ASSERT_EQ(read.take(p.announcement()).kind, Kind::Reply);
  EXPECT_EQ(read.take(p.announcement()).kind, Kind::NotTaken);  // already started
  // Same address and stream, but patch 4 instead of 3: the slot head of a packet has to match the
  // announced one.
  PedalSends other{kCurrentBase, {1, 4}, p.stream};
  EXPECT_EQ(read.take(other.packet(0)).kind, Kind::NotTaken);
  EXPECT_EQ(read.take(Bytes{0xF0, 0xF7}).kind, Kind::NotTaken);
}

// ---- writing -----------------------------------------------------------

Bytes ack(std::uint32_t address, Bytes payload) { return data(kStoredBase + address, payload); }

TEST(PresetWrite, ARecordGoesOutInEightPacketsOf128AfterItsAnnouncement) {
  const Record zero{};
  PresetWrite w(zero, 7);
  EXPECT_EQ(w.announcement(), data(0x00020C00, Bytes{1, 7, 7, 24, 1, 0}));
  EXPECT_FALSE(w.sent_any());

  Bytes stream;
  TransferStep step = w.take(ack(kAnnounceAck, Bytes{1, 7}));  // just the slot head: 16 bytes
  // On entry step already holds packet 0, the answer to the announcement's acknowledgement. The
  // acknowledgement at the bottom of the loop brings the next packet, and the eighth one brings
  // the end message.
  for (std::uint8_t k = 0; k < 8; ++k) {
    ASSERT_EQ(step.kind, Kind::Reply) << int(k);
    auto f = recognise_frame(step.reply);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->address, 0x00020E00u);
    EXPECT_EQ(f->payload[0], 1);
    EXPECT_EQ(f->payload[1], 7);
    EXPECT_EQ(f->payload[3], k);
    // Four bytes of slot and number, then the nibbles: 7 * 128 = 896 leaves 24 for packet 7.
    EXPECT_EQ(f->payload.size(), 4u + (k < 7 ? 128u : 24u));
    stream.insert(stream.end(), f->payload.begin() + 4, f->payload.end());
    step = w.take(ack(kPacketAck, Bytes{1, 7, 0, k, 1}));
  }
  ASSERT_EQ(step.kind, Kind::Reply);
  EXPECT_EQ(step.reply, data(0x00021000, Bytes{1, 7, 0, 8}));
  // The record was placed in the slot: bank 1, patch 7, byte 2 zero.
  Record placed{};
  placed[0] = 1;
  placed[1] = 7;
  // The sum is taken after the slot is written in: nibbles 0 + 1 + 0 + 7 make 8, so the stream
  // ends in 0, 8.
  EXPECT_EQ(stream, transfer_stream(placed));

  EXPECT_EQ(w.take(ack(kEndAck, Bytes{1, 7, 0, 0, 1})).kind, Kind::Done);
}

TEST(PresetWrite, TheAnnouncementAcknowledgementIsTakenFromSixteenBytes) {
  // A frame adds 14 bytes to its payload, so these are 16 and 17 bytes long. Each length gets its
  // own writer, because an accepted acknowledgement moves the writer on.
  for (Bytes payload : {Bytes{1, 3}, Bytes{1, 3, 0}}) {
    PresetWrite w(Record{}, 3);
    Bytes frame = ack(kAnnounceAck, payload);
    EXPECT_EQ(w.take(frame).kind, Kind::Reply) << frame.size() << " bytes";
  }
  PresetWrite w(Record{}, 3);
  EXPECT_EQ(w.take(ack(kAnnounceAck, Bytes{1})).kind, Kind::NotTaken);     // 15 bytes
  EXPECT_EQ(w.take(ack(kAnnounceAck, Bytes{1, 4})).kind, Kind::NotTaken);  // another slot
  EXPECT_EQ(w.take(ack(kAnnounceAck, Bytes{0, 3})).kind, Kind::NotTaken);  // the factory bank
}

TEST(PresetWrite, RefusalsAndRejection) {
  // The answers go to one writer in order and just the last step is compared; the earlier ones
  // bring the writer to the state in question.
  struct Case {
    const char* what;
    std::vector<Bytes> answers;
    Kind last;
    std::string_view failure;
  } cases[] = {
      {"an acknowledgement for packet 2 after packet 3",
       {ack(kAnnounceAck, {1, 9}), ack(kPacketAck, {1, 9, 0, 0, 1}), ack(kPacketAck, {1, 9, 0, 1, 1}),
        ack(kPacketAck, {1, 9, 0, 2, 1}), ack(kPacketAck, {1, 9, 0, 2, 1})},
       Kind::Failed, text::kPacketRefused},
      {"a packet refused", {ack(kAnnounceAck, {1, 9}), ack(kPacketAck, {1, 9, 0, 0, 0})}, Kind::Failed,
       text::kPacketRefused},
      {"the end rejected", {ack(kEndAck, {1, 9, 0, 0, 0})}, Kind::Failed, text::kRejected},
      {"a packet acknowledgement of 18 bytes is not read",
       {ack(kAnnounceAck, {1, 9}), ack(kPacketAck, {1, 9, 0, 0})}, Kind::NotTaken, {}},
      {"a packet acknowledgement before any packet", {ack(kPacketAck, {1, 9, 0, 0, 1})}, Kind::NotTaken, {}},
  };
  // In the first case packet 3 is awaiting its answer when 2 is acknowledged a second time. In the
  // refused packet and the rejected end, the final byte is 0 instead of 1.
  for (const auto& c : cases) {
    PresetWrite w(Record{}, 9);
    TransferStep step;
    for (const auto& a : c.answers) step = w.take(a);
    EXPECT_EQ(step.kind, c.last) << c.what;
    EXPECT_EQ(step.failure, c.failure) << c.what;
  }
}

}  // namespace
}  // namespace proto
