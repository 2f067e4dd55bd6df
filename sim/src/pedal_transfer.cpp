// Presets in packets: the pedal sends a record as 920 nibbles in packets of
// 192, each awaiting the editor's acknowledgement, and takes one in packets
// of 128, acknowledging each and checking the checksum at the end.
#include <algorithm>
#include <numeric>

#include "proto/src/frame.hpp"
#include "proto/src/nibble.hpp"
#include "sim/src/addresses.hpp"
#include "sim/src/pedal.hpp"
#include "proto/src/preset.hpp"

namespace sim {

namespace {

constexpr std::size_t kStreamNibbles = 920, kRecordNibbles = 918;
constexpr std::size_t kOutPacket = 192;

std::uint8_t nibble_sum(proto::ByteView nibbles) {
  return static_cast<std::uint8_t>(std::accumulate(nibbles.begin(), nibbles.end(), 0u) & 0xFF);
}

}  // namespace

void Pedal::start_read(std::uint32_t base, std::array<std::uint8_t, 2> head, const proto::Record& record) {
  out_ = ReadOut{};
  out_.active = true;
  out_.base = base;
  out_.head = head;
  out_.stream = proto::nibble_split(record);
  std::uint8_t sum = nibble_sum(out_.stream);
  if (damage_next_checksum()) ++sum;
  out_.stream.push_back(sum >> 4);
  out_.stream.push_back(sum & 0x0F);
  // The announcement carries two bytes after the size, as the pedal's does;
  // the editor takes no announcement shorter than that.
  auto size = proto::seven_bit_pair(kStreamNibbles);
  answer(proto::cmd::kData, base, proto::Bytes{head[0], head[1], size[0], size[1], 1, 0});
}

void Pedal::send_packet() {
  std::size_t from = out_.sent * kOutPacket;
  std::size_t to = std::min(from + kOutPacket, out_.stream.size());
  auto k = proto::seven_bit_pair(static_cast<std::uint16_t>(out_.sent));
  proto::Bytes payload{out_.head[0], out_.head[1], k[0], k[1]};
  payload.insert(payload.end(), out_.stream.begin() + from, out_.stream.begin() + to);
  ++out_.sent;
  answer(proto::cmd::kData, out_.base + addr::kPacket, payload);
}

bool Pedal::on_transfer_data(std::uint32_t address, proto::ByteView p) {
  // The editor's side of a read: acknowledgements of what the pedal sent.
  if (out_.active && (address == out_.base + addr::kAnnounceAck || address == out_.base + addr::kPacketAck)) {
    if (p.size() < 2 || p[0] != out_.head[0] || p[1] != out_.head[1]) return true;
    if (address == out_.base + addr::kAnnounceAck) {
      if (out_.sent == 0) send_packet();
      return true;
    }
    if (p.size() < 5 || out_.sent == 0 || proto::read_seven_bit_pair(p[2], p[3]) != out_.sent - 1) return true;
    if (p[4] == 0) {  // the editor refused the packet: the transfer ends there
      out_.active = false;
      return true;
    }
    if (out_.sent * kOutPacket < out_.stream.size()) {
      send_packet();
    } else {
      answer(proto::cmd::kData, out_.base + addr::kEnd, proto::Bytes{out_.head[0], out_.head[1]});
      out_.active = false;
    }
    return true;
  }

  // A write into a user slot.
  if (address < addr::kStored || address > addr::kStored + addr::kEnd || (address & 0xFF) != 0) return false;
  if (p.size() < 2) return true;
  std::uint8_t bank = p[0], patch = p[1];
  if (address == addr::kStored) {
    if (p.size() < 4 || bank != 1 || patch >= kPatches || proto::read_seven_bit_pair(p[2], p[3]) != kStreamNibbles)
      return true;
    in_ = WriteIn{};
    in_.active = true;
    in_.patch = patch;
    in_.nibbles.reserve(kStreamNibbles);
    // The acknowledgement repeats the size: the editor takes no frame of a
    // write shorter than 17 bytes.
    answer(proto::cmd::kData, addr::kStored + addr::kAnnounceAck, proto::Bytes{1, patch, p[2], p[3]});
    return true;
  }
  if (!in_.active || bank != 1 || patch != in_.patch) return true;
  if (address == addr::kStored + addr::kPacket) {
    if (p.size() < 4) return true;
    std::uint16_t k = proto::read_seven_bit_pair(p[2], p[3]);
    auto nibbles = p.subspan(4);
    bool good = k == in_.packets && in_.nibbles.size() + nibbles.size() <= kStreamNibbles &&
                std::all_of(nibbles.begin(), nibbles.end(), [](std::uint8_t n) { return n < 16; });
    if (refuse_next_packet()) good = false;
    if (good) {
      in_.nibbles.insert(in_.nibbles.end(), nibbles.begin(), nibbles.end());
      ++in_.packets;
    }
    answer(proto::cmd::kData, addr::kStored + addr::kPacketAck, proto::Bytes{1, patch, p[2], p[3], good ? std::uint8_t{1} : std::uint8_t{0}});
    return true;
  }
  if (address == addr::kStored + addr::kEnd) {
    bool good = in_.nibbles.size() == kStreamNibbles &&
                nibble_sum(proto::ByteView(in_.nibbles).first(kRecordNibbles)) ==
                    ((in_.nibbles[kRecordNibbles] << 4) | in_.nibbles[kRecordNibbles + 1]);
    auto count = proto::seven_bit_pair(in_.packets);
    answer(proto::cmd::kData, addr::kStored + addr::kEndAck,
           proto::Bytes{1, patch, count[0], count[1], good ? std::uint8_t{1} : std::uint8_t{0}});
    in_.active = false;
    if (good) {
      auto joined = proto::nibble_join(proto::ByteView(in_.nibbles).first(kRecordNibbles));
      proto::Record r = *proto::to_record(joined);
      r[proto::at::kBank] = 1;
      r[proto::at::kPatch] = patch;
      if (++writes_ == options_.faults.alter_write) r[proto::at::kVolume] = (r[proto::at::kVolume] + 1) % 100;
      state_.user[patch] = r;
      // Writing a slot also loads it, as selecting it would: unsaved changes
      // to the edit buffer are gone.
      select(1, patch);
    }
    return true;
  }
  return true;
}

}  // namespace sim
