/*
 * Runs both directions of a transfer, driven by the pedal's frames. A read opens with request();
 * take() then acknowledges the announcement and each packet, gathers the nibbles, and on the end
 * frame checks them and joins them into the record. A write opens with announcement(); each
 * acknowledgement draws the next packet, the last one draws the end, and the pedal's answer to
 * that closes the transfer. A frame that does not belong gives NotTaken and leaves the state as it
 * was.
 */
#include "proto/src/transfer.hpp"

#include <algorithm>

#include "proto/src/frame.hpp"
#include "proto/src/nibble.hpp"

namespace proto {
namespace {

using Kind = TransferStep::Kind;

TransferStep reply(Bytes frame) { return {Kind::Reply, std::move(frame), {}}; }
TransferStep failed(std::string_view why) { return {Kind::Failed, {}, why}; }

}  // namespace

std::uint8_t stream_checksum(ByteView nibbles) {
  unsigned sum = 0;
  for (std::uint8_t n : nibbles) sum += n;
  return static_cast<std::uint8_t>(sum);
}

Bytes transfer_stream(const Record& r) {
  Bytes s = nibble_split(r);
  // Summed before the checksum nibbles are added, so it covers the record alone. If all 918
  // nibbles were 15, the sum 13770 would be 202 modulo 256 and go out as 12 and 10.
  const std::uint8_t sum = stream_checksum(s);
  s.push_back(sum >> 4);
  s.push_back(sum & 0x0F);
  return s;
}

// ---- reading -----------------------------------------------------------

PresetRead::PresetRead(bool current, std::uint8_t bank, std::uint8_t patch)
    : current_(current), base_(current ? kCurrentBase : kStoredBase), asked_{bank, patch} {
  nibbles_.reserve(kStreamNibbles);
}

PresetRead PresetRead::current() { return PresetRead(true, 0, 0); }
PresetRead PresetRead::stored(std::uint8_t bank, std::uint8_t patch) { return PresetRead(false, bank, patch); }

Bytes PresetRead::request() const {
  if (current_) return build_frame(cmd::kRead, kReadCurrent);
  return build_frame(cmd::kRead, kReadStored, asked_);
}

TransferStep PresetRead::take(ByteView bytes) {
  auto f = recognise_frame(bytes);
  if (!f || f->command != cmd::kData) return {};
  auto head = [&] { return std::array<std::uint8_t, 2>{bytes[13], bytes[14]}; };  // frames of 16 bytes or more

  if (f->address == base_ && !started_ && bytes.size() >= 20) {
    // A stored read accepts only the slot it asked for; a current read takes the slot the pedal
    // names, which head_ then keeps.
    if (!current_ && head() != asked_) return {};
    if (read_seven_bit_pair(bytes[15], bytes[16]) != kStreamNibbles) return failed(text::kUnexpectedSize);
    started_ = true;
    head_ = head();
    return reply(build_frame(cmd::kData, base_ + kAnnounceAck, head_));
  }
  if (f->address == base_ + kPacket && started_ && bytes.size() >= 19) {
    if (head() != head_) return {};
    const std::uint16_t number = read_seven_bit_pair(bytes[15], bytes[16]);
    const std::size_t count = bytes.size() - 18;
    // Full packets keep the count a multiple of 192, so it gives the number due: after two
    // packets, 384 / 192 = 2. A repeated or skipped packet does not match, and the second test
    // keeps the total within 920.
    if (number != nibbles_.size() / kPedalPacket || nibbles_.size() + count > kStreamNibbles)
      return failed(text::kOutOfOrder);
    append(nibbles_, bytes.subspan(17, count));
    const Bytes ack = {head_[0], head_[1], bytes[15], bytes[16], 1};
    return reply(build_frame(cmd::kData, base_ + kPacketAck, ack));
  }
  if (f->address == base_ + kEnd && started_) return finish();
  return {};
}

TransferStep PresetRead::finish() {
  if (nibbles_.size() < kStreamNibbles) return failed(text::kIncomplete);
  // A byte above 15 is no nibble, yet it could still add up to the right sum.
  if (std::any_of(nibbles_.begin(), nibbles_.end(), [](std::uint8_t n) { return n > 15; }))
    return failed(text::kChecksum);
  const ByteView record_nibbles(nibbles_.data(), kRecordSize * 2);
  if (stream_checksum(record_nibbles) != nibbles_[918] * 16 + nibbles_[919]) return failed(text::kChecksum);
  const Bytes joined = nibble_join(record_nibbles);
  if (joined.size() != kRecordSize) return failed(text::kChecksum);
  std::copy(joined.begin(), joined.end(), record_.begin());
  return {Kind::Done, {}, {}};
}

// ---- writing -----------------------------------------------------------

PresetWrite::PresetWrite(const Record& r, std::uint8_t patch) : patch_(patch) {
  Record placed = r;
  // The slot bytes are part of the record, so they must be set before the checksum is formed.
  set_place(placed, patch);
  nibbles_ = transfer_stream(placed);
}

Bytes PresetWrite::announcement() const {
  const auto size = seven_bit_pair(kStreamNibbles);
  const Bytes payload = {1, patch_, size[0], size[1], 1, 0};
  return build_frame(cmd::kData, kStoredBase, payload);
}

Bytes PresetWrite::packet(std::size_t k) const {
  Bytes payload = {1, patch_, static_cast<std::uint8_t>(k >> 7), static_cast<std::uint8_t>(k & 0x7F)};
  // k runs from 0 to 7; the last packet starts at 896 and holds the remaining 24 nibbles.
  const std::size_t from = k * kCorePacket, to = std::min(from + kCorePacket, nibbles_.size());
  append(payload, ByteView(nibbles_).subspan(from, to - from));
  return build_frame(cmd::kData, kStoredBase + kPacket, payload);
}

Bytes PresetWrite::end() const {
  const auto count = seven_bit_pair(kCorePackets);
  const Bytes payload = {1, patch_, count[0], count[1]};
  return build_frame(cmd::kData, kStoredBase + kEnd, payload);
}

TransferStep PresetWrite::take(ByteView bytes) {
  // An announcement acknowledgement may carry just the slot head (16 bytes);
  // the packet and end acknowledgements carry a status and are longer.
  auto f = recognise_frame(bytes);
  if (!f || f->command != cmd::kData || bytes.size() < 16) return {};
  if (bytes[13] != 1 || bytes[14] != patch_) return {};

  if (f->address == kStoredBase + kAnnounceAck && sent_ == 0) {
    sent_ = 1;
    return reply(packet(0));
  }
  if (f->address == kStoredBase + kPacketAck && sent_ > 0 && bytes.size() >= 19) {
    // The packet awaiting its answer is number sent_ - 1. Once 8 are sent, the answer for packet 7
    // leads to the end instead of another packet.
    if (read_seven_bit_pair(bytes[15], bytes[16]) != sent_ - 1 || bytes[17] == 0) return failed(text::kPacketRefused);
    if (sent_ == kCorePackets) return reply(end());
    return reply(packet(sent_++));
  }
  if (f->address == kStoredBase + kEndAck && bytes.size() >= 19) {
    if (bytes[17] == 0) return failed(text::kRejected);
    return {Kind::Done, {}, {}};
  }
  return {};
}

}  // namespace proto
