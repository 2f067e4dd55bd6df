// The edits the editor makes to the current preset, applied to the edit
// buffer at once. Nothing is answered; nothing is saved until a save.
#include <algorithm>

#include "sim/src/addresses.hpp"
#include "sim/src/pedal.hpp"
#include "sim/src/record.hpp"

namespace sim {

namespace {

std::uint16_t pair(proto::ByteView p, std::size_t at) { return static_cast<std::uint16_t>(p[at] * 128u + p[at + 1]); }

}  // namespace

bool Pedal::on_edit(std::uint32_t address, proto::ByteView p) {
  proto::Bytes& r = state_.current;
  std::uint8_t top = static_cast<std::uint8_t>(address >> 24);
  std::uint8_t second = static_cast<std::uint8_t>(address >> 16);

  // 10 (01 + b) 00 01: model; 10 (01 + b) 00 02: parameter.
  if (top == 0x10 && second >= 0x01 && second <= kBlocks && (address & 0xFFFF) <= 2 && (address & 0xFFFF) >= 1) {
    std::size_t b = second - 1u;
    if ((address & 0xFFFF) == 1 && p.size() >= 2) {
      std::uint16_t code = pair(p, 0);
      record::put_pair(r, record::block(b) + 1, code);
      reset_block_values(r, b, find_model(*models_, b, code));
      return true;
    }
    if ((address & 0xFFFF) == 2 && p.size() >= 5) {
      std::uint16_t code = pair(p, 0);
      std::uint8_t i = p[2];
      if (code != record::pair_at(r, record::block(b) + 1) || i >= kParams) return true;
      std::uint16_t v = pair(p, 3);
      if (const ModelSpec* m = find_model(*models_, b, code)) {
        auto spec = std::find_if(m->params.begin(), m->params.end(), [&](const ParamSpec& s) { return s.index == i; });
        if (spec != m->params.end()) v = std::clamp(v, spec->min, spec->max);
      }
      record::put_pair(r, record::param(b, i), v);
      return true;
    }
    return true;
  }
  if (address == addr::kName && p.size() >= 2) {
    std::fill(r.begin() + record::kName, r.begin() + record::kName + record::kNameSize, 0);
    std::size_t n = std::min<std::size_t>(16, p.size() - 2);
    std::copy_n(p.begin() + 2, n, r.begin() + record::kName);
    return true;
  }
  if (address < kBlocks) {  // CTRL assignment of block b
    if (!p.empty()) r[record::kCtrl + address] = p[0] & 0x07;
    return true;
  }
  if (address >= 0x00020200 && address <= 0x00020400 && (address & 0xFF) == 0 && p.size() >= 4) {
    std::size_t at = record::kKnobs + record::kKnobSize * (((address >> 8) & 0xFF) - 2);
    std::copy_n(p.begin(), 4, r.begin() + at);
    return true;
  }
  if (address >= 0x300 && address < 0x300 + 3 * record::kTargets && (address - 0x300) % 3 == 0 && p.size() >= 4) {
    std::size_t at = record::target(1, (address - 0x300) / 3);
    std::copy_n(p.begin(), 4, r.begin() + at);
    return true;
  }
  if (address >= 0x400 && address < 0x400 + 3 * record::kTargets && !p.empty()) {
    std::size_t t = (address - 0x400) / 3, which = (address - 0x400) % 3;
    r[record::target(1, t) + 4 + which] = p[0];
    return true;
  }
  if (address == addr::kTempo && p.size() >= 4) {
    record::put_tempo(r, static_cast<std::uint32_t>((p[2] << 4) | p[3]));
    return true;
  }
  if (address == addr::kChain && p.size() >= kBlocks) {
    for (std::size_t b = 0; b < kBlocks; ++b) {
      r[record::kChain + 2 * b] = 0;
      r[record::kChain + 2 * b + 1] = p[b];
    }
    return true;
  }
  if (address == addr::kExpVolume && p.size() >= 2) {
    r[record::kExpVolume] = p[1];
    return true;
  }
  return false;
}

}  // namespace sim
