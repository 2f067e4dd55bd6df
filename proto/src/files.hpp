#pragma once
// The pedal's user files: ten impulse responses and ten captures. An IR goes
// in as a 4128-byte body (a 32-byte header with the name, then the 4096
// sample bytes) cut into packets of 14 bytes, each acknowledged. Renaming and
// emptying a slot are one frame each.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "proto/src/bytes.hpp"

namespace proto {

inline constexpr std::size_t kIrFileSize = 4096;
inline constexpr std::size_t kFileNameLength = 16;
inline constexpr std::size_t kUploadPacket = 14;

namespace text {
inline constexpr std::string_view kNoSuchSlot = "there is no such slot";
inline constexpr std::string_view kWrongFileSize = "the file is not the size the pedal takes";
inline constexpr std::string_view kNeedsName = "the file needs a name";
inline constexpr std::string_view kUploadCancelled = "cancelled; the slot was not touched";
inline constexpr std::string_view kFilePacketRefused = "the pedal refused a packet of the file";
inline constexpr std::string_view kUploadDiffers = "the pedal's copy reads back differently from what was sent";
inline constexpr std::string_view kNameNotTaken = "the pedal did not take the new name";
inline constexpr std::string_view kNotEmptied = "the pedal did not empty the slot";
}  // namespace text

// Trimmed, its first 16 characters, everything outside printable ASCII as
// "_", trimmed again. Nothing when that leaves no name.
std::optional<std::string> file_name_as_sent(std::string_view requested);

// The sum of the file bytes' nibbles, modulo 256, as the pedal reports it.
std::uint8_t file_check_byte(ByteView file);

// The packets of an upload: header and file cut into 14-byte pieces, the
// last one padded with zeros.
std::vector<Bytes> upload_packets(std::string_view name, ByteView file);

// Frames for slot `slot` of the IR (ir true) or capture slots.
Bytes upload_frame(bool ir, std::uint8_t slot, std::uint16_t index, ByteView packet);
Bytes rename_frame(bool ir, std::uint8_t slot, std::string_view name);
Bytes empty_frame(bool ir, std::uint8_t slot);

// The acknowledgement of packet `index` to slot `slot`: its status, or
// nothing when the frame is not that acknowledgement.
std::optional<std::uint8_t> upload_ack_status(ByteView frame, bool ir, std::uint8_t slot, std::uint16_t index);

}  // namespace proto
