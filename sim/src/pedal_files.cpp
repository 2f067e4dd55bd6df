// The player's own files (ten impulse responses, ten captures): their name
// records, uploads, renames and emptying; and the global settings block.
#include <algorithm>
#include <numeric>

#include "proto/src/frame.hpp"
#include "proto/src/nibble.hpp"
#include "sim/src/addresses.hpp"
#include "sim/src/pedal.hpp"

namespace sim {

namespace {

constexpr std::size_t kUploadBody = 32 + 4096;
constexpr std::size_t kUploadPacket = 14;
// 4128 / 14 is 294 with 12 bytes over, so a 295th packet carries the rest and two spare bytes,
// which are not used.
constexpr std::uint16_t kUploadPackets = kUploadBody / kUploadPacket + 1;  // 295

std::uint8_t byte_sum(proto::ByteView bytes) {
  return static_cast<std::uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u) & 0xFF);
}

// Covers whatever the payload holds so far, so it must come last. A sum of 0x1A3 keeps its low
// byte, A3, and is sent as 0A 03.
void append_checksum(proto::Bytes& payload, bool damaged) {
  std::uint8_t sum = byte_sum(payload);
  if (damaged) ++sum;
  payload.push_back(sum >> 4);
  payload.push_back(sum & 0x0F);
}

std::string name_from(proto::ByteView bytes) {
  std::string name;
  for (std::uint8_t b : bytes) {
    // Ends at either filler: 00 pads a short name, FF fills an empty slot's.
    if (b == 0 || b == 0xFF) break;
    name.push_back(static_cast<char>(b));
  }
  return name;
}

}  // namespace

// The slot must be below kUserFiles, which on_read checks before calling.
void Pedal::send_name_record(std::uint32_t address, std::uint8_t slot) {
  const UserFile& f = (address == addr::kIrFiles ? state_.irs : state_.captures)[slot];
  proto::Bytes name(32, f.name.empty() ? 0xFF : 0x00);
  // Names longer than 32 bytes are cut; shorter ones keep the filler behind them.
  std::copy_n(f.name.begin(), std::min<std::size_t>(f.name.size(), 32), name.begin());
  proto::Bytes payload{slot};
  auto nibbles = proto::nibble_split(name);
  payload.insert(payload.end(), nibbles.begin(), nibbles.end());
  payload.push_back(f.check >> 4);
  payload.push_back(f.check & 0x0F);
  append_checksum(payload, damage_next_checksum());
  answer(proto::cmd::kData, address, payload);
}

void Pedal::send_globals() {
  proto::Bytes payload = proto::nibble_split(state_.globals);
  append_checksum(payload, damage_next_checksum());
  answer(proto::cmd::kData, addr::kGlobals, payload);
}

bool Pedal::on_file_data(std::uint32_t address, proto::ByteView p) {
  bool ir = address == addr::kIrFiles || address == addr::kIrRename || address == addr::kIrEmpty;
  bool capture =
      address == addr::kCaptureFiles || address == addr::kCaptureRename || address == addr::kCaptureEmpty;
  if (!ir && !capture) return false;
  if (p.empty() || p[0] >= kUserFiles) return true;
  std::uint8_t slot = p[0];
  UserFile& file = (ir ? state_.irs : state_.captures)[slot];

  if (address == addr::kIrRename || address == addr::kCaptureRename) {
    // Only the name changes; the file's check value stays, as the contents are the same.
    if (p.size() >= 17) file.name = name_from(p.subspan(1, 16));
    return true;
  }
  if (address == addr::kIrEmpty || address == addr::kCaptureEmpty) {
    file = UserFile{};
    return true;
  }

  // An upload packet: slot, index as a pair, 28 nibbles, checksum nibbles.
  if (p.size() != 33) return true;
  UploadIn& up = uploads_[ir ? 0 : 1];
  std::uint16_t index = proto::read_seven_bit_pair(p[1], p[2]);
  auto nibbles = p.subspan(3, 28);
  // Packet 0 starts afresh at any time and throws away an unfinished upload of the same kind,
  // whatever its slot.
  if (index == 0) up = UploadIn{true, slot, 0, {}};
  // The 28 nibbles can add up to 420, so the sums are compared by their low byte only.
  bool good = up.active && up.slot == slot && index == up.next &&
              std::all_of(nibbles.begin(), nibbles.end(), [](std::uint8_t n) { return n < 16; }) &&
              byte_sum(nibbles) == ((p[31] << 4) | p[32]);
  // Asked for every packet, even one already found bad, so that the fault's count follows packets
  // received.
  if (refuse_next_packet()) good = false;
  if (good) {
    auto bytes = proto::nibble_join(nibbles);
    up.body.insert(up.body.end(), bytes.begin(), bytes.end());
    // A refused packet moves neither the body nor next, so the editor can send the same index
    // again.
    ++up.next;
  }
  answer(proto::cmd::kData, address, proto::Bytes{slot, p[1], p[2], good ? std::uint8_t{1} : std::uint8_t{0}});
  if (good && up.next == kUploadPackets) {
    up.active = false;
    auto body = proto::ByteView(up.body);
    std::uint8_t check = 0;
    // Adds the two halves of each byte after the 32-byte header, modulo 256: 0x3C adds 3 + 12 =
    // 15.
    for (std::uint8_t b : body.subspan(32, 4096)) check = static_cast<std::uint8_t>(check + (b >> 4) + (b & 0x0F));
    file = UserFile{name_from(body.first(16)), check};
  }
  return true;
}

}  // namespace sim
