/*
 * Gives the addresses as inline constexpr constants, so including files share one definition and
 * can use them as case labels.
 */
#pragma once
// The addresses the pedal answers on.
#include <cstdint>

namespace sim::addr {

inline constexpr std::uint32_t kIdentify = 0x00000500;
inline constexpr std::uint32_t kSync = 0x00000501;
inline constexpr std::uint32_t kReadStored = 0x00020800;
inline constexpr std::uint32_t kReadCurrent = 0x00020A00;
inline constexpr std::uint32_t kStored = 0x00020C00;   // stored-slot transfers, both ways
inline constexpr std::uint32_t kCurrent = 0x00021200;  // the current preset going out
// kEndAck equals kIdentify, 0x500, so the number alone cannot tell them apart, and one switch
// cannot list both.
inline constexpr std::uint32_t kAnnounceAck = 0x100, kPacket = 0x200, kPacketAck = 0x300, kEnd = 0x400,
                               kEndAck = 0x500;
inline constexpr std::uint32_t kTempo = 0x00020605;
inline constexpr std::uint32_t kSave = 0x00020607;
inline constexpr std::uint32_t kChain = 0x0002060D;
inline constexpr std::uint32_t kExpVolume = 0x00020624;
inline constexpr std::uint32_t kName = 0x10000000;
inline constexpr std::uint32_t kGlobals = 0x00020900;
inline constexpr std::uint32_t kTheme = 0x00020120;
inline constexpr std::uint32_t kIrFiles = 0x00020700, kCaptureFiles = 0x00020500;
// The rename and empty addresses of the two kinds lie 0x100 apart, the file addresses 0x200, so no
// single offset maps one kind onto the other.
inline constexpr std::uint32_t kIrRename = 0x00020620, kCaptureRename = 0x00020520;
inline constexpr std::uint32_t kIrEmpty = 0x00020621, kCaptureEmpty = 0x00020521;

}  // namespace sim::addr
