#pragma once
// Moving a preset record in packets. The 459 bytes travel as 918 nibbles and
// a two-nibble checksum (the sum of the record's nibbles, modulo 256): 920
// nibbles, cut into packets that are each acknowledged, between an
// announcement and an end. The pedal sends packets of 192 nibbles, the core
// packets of 128.
//
// Both directions are kept here as pure state machines: each frame from the
// pedal goes into `take`, which says whether the frame was for this transfer,
// what to send back, and whether the transfer is over. The waiting and the
// time limits are the conversation's.
#include <array>
#include <cstdint>
#include <string_view>

#include "proto/src/bytes.hpp"
#include "proto/src/preset.hpp"

namespace proto {

inline constexpr std::size_t kStreamNibbles = 920;
inline constexpr std::size_t kPedalPacket = 192;
inline constexpr std::size_t kCorePacket = 128;
inline constexpr std::size_t kCorePackets = 8;

inline constexpr std::uint32_t kReadCurrent = 0x00020A00;
inline constexpr std::uint32_t kReadStored = 0x00020800;
inline constexpr std::uint32_t kStoredBase = 0x00020C00;
inline constexpr std::uint32_t kCurrentBase = 0x00021200;
inline constexpr std::uint32_t kAnnounceAck = 0x100, kPacket = 0x200, kPacketAck = 0x300, kEnd = 0x400,
                               kEndAck = 0x500;

namespace text {
inline constexpr std::string_view kUnexpectedSize = "the pedal announced a preset of an unexpected size";
inline constexpr std::string_view kOutOfOrder = "preset packets arrived out of order";
inline constexpr std::string_view kIncomplete = "the preset arrived incomplete";
inline constexpr std::string_view kChecksum = "the preset failed its checksum";
inline constexpr std::string_view kPacketRefused = "the pedal refused a preset packet";
inline constexpr std::string_view kRejected = "the pedal rejected the preset (checksum)";
}  // namespace text

// The sum of the nibbles, modulo 256.
std::uint8_t stream_checksum(ByteView nibbles);
// The record's nibbles followed by the checksum, high nibble first.
Bytes transfer_stream(const Record& r);

// What one frame did to a transfer.
struct TransferStep {
  enum class Kind { NotTaken, Reply, Done, Failed };
  Kind kind = Kind::NotTaken;
  Bytes reply;                  // Reply: the frame to send
  std::string_view failure;     // Failed: the message
};

// Reading the current preset, or a stored one.
class PresetRead {
 public:
  static PresetRead current();
  static PresetRead stored(std::uint8_t bank, std::uint8_t patch);

  Bytes request() const;
  TransferStep take(ByteView frame);

  // Once done: the record and the slot the pedal named for it.
  const Record& record() const { return record_; }
  std::uint8_t bank() const { return head_[0] != 0 ? 1 : 0; }
  std::uint8_t patch() const { return head_[1]; }

 private:
  PresetRead(bool current, std::uint8_t bank, std::uint8_t patch);
  TransferStep finish();

  bool current_;
  std::uint32_t base_;
  std::array<std::uint8_t, 2> asked_;
  bool started_ = false;
  std::array<std::uint8_t, 2> head_{};
  Bytes nibbles_;
  Record record_{};
};

// Writing a record into user slot `patch`.
class PresetWrite {
 public:
  PresetWrite(const Record& r, std::uint8_t patch);

  Bytes announcement() const;
  TransferStep take(ByteView frame);
  // Whether a packet or the end has gone out (the pedal then has longer to answer).
  bool sent_any() const { return sent_ > 0; }

 private:
  Bytes packet(std::size_t k) const;
  Bytes end() const;

  std::uint8_t patch_;
  Bytes nibbles_;
  std::size_t sent_ = 0;  // packets sent
};

}  // namespace proto
