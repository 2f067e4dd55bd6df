/*
 * Turns edits into the pedal's messages, reads such messages back into edits, and writes edits
 * into a record. edit_message picks the builder for the edit's type: power and volume become
 * three-byte control changes, the others data frames addressed by what they change. decode_edit
 * goes the other way and gives nothing for a message that fits no edit. apply_edit makes the
 * change in the record and sends nothing. The three share no state, only constants, so a new kind
 * of edit has to be considered in each.
 */
#include "proto/src/edit.hpp"

#include <algorithm>

#include "proto/src/frame.hpp"

namespace proto {
namespace {

constexpr std::uint8_t kControlChange = 0xB0;  // on MIDI channel 1
constexpr std::uint8_t kVolumeControl = 0x07;
constexpr std::uint8_t kPowerControl = 0x30;  // + block

constexpr std::uint32_t kTempoAddress = 0x00020605;
constexpr std::uint32_t kChainAddress = 0x0002060D;
constexpr std::uint32_t kExpVolumeAddress = 0x00020624;
constexpr std::uint32_t kNameAddress = 0x10000000;
constexpr std::uint32_t kExpAddress = 0x00000300;       // + 3 target
constexpr std::uint32_t kExpRangeAddress = 0x00000400;  // + 3 target + which
constexpr std::uint16_t kSlowestTempo = 40;
// Must stay below 256, since tempo_message sends the tempo as two four-bit halves.
constexpr std::uint16_t kFastestTempo = 250;
constexpr std::uint8_t kLoudest = 99;

// Model and parameter of block b live at 10 (01+b) 00 01 and 10 (01+b) 00 02.
constexpr std::uint32_t block_address(std::uint8_t block, std::uint8_t what) {
  // The block byte is one above the block, so block 2's model is at 0x10030001. Block byte 0 is
  // left to the name's address.
  return 0x10000000u | (std::uint32_t{static_cast<std::uint8_t>(block + 1)} << 16) | what;
}
// Knob 0 is at 0x00020200, knob 1 at 0x00020300. decode_edit compares with these same addresses.
constexpr std::uint32_t knob_address(std::uint8_t knob) {
  return 0x00020000u | (std::uint32_t{static_cast<std::uint8_t>(knob + 2)} << 8);
}

Bytes data(std::uint32_t address, std::initializer_list<std::uint8_t> payload) {
  return build_frame(cmd::kData, address, ByteView(payload.begin(), payload.size()));
}

std::uint8_t high(std::uint16_t v) { return seven_bit_pair(v)[0]; }
std::uint8_t low(std::uint16_t v) { return seven_bit_pair(v)[1]; }

}  // namespace

// Bytes outside printable ASCII are left out and the rest close up. The unused tail stays zero,
// but a name that fills all kNameBytes has no zero after it.
std::array<std::uint8_t, kNameBytes> name_bytes(std::string_view text) {
  std::array<std::uint8_t, kNameBytes> out{};
  std::size_t n = 0;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E) continue;
    if (n == kNameBytes) break;
    out[n++] = u;
  }
  return out;
}

Bytes power_message(std::uint8_t block, bool on) {
  return {kControlChange, static_cast<std::uint8_t>(kPowerControl + block), static_cast<std::uint8_t>(on ? 127 : 0)};
}

Bytes model_message(std::uint8_t block, std::uint16_t code) {
  return data(block_address(block, 0x01), {high(code), low(code)});
}

Bytes param_message(std::uint8_t block, std::uint16_t code, std::uint8_t index, std::uint16_t value) {
  return data(block_address(block, 0x02), {high(code), low(code), index, high(value), low(value)});
}

Bytes volume_message(std::uint8_t volume) {
  return {kControlChange, kVolumeControl, std::min(volume, kLoudest)};
}

// Clamping comes before the cast, so no tempo loses its upper bits. 120 is 0x78 and goes out as 0,
// 0, 7, 8; 300 is sent as 250, which is 0, 0, 15, 10.
Bytes tempo_message(std::uint16_t bpm) {
  const auto c = static_cast<std::uint8_t>(std::clamp(bpm, kSlowestTempo, kFastestTempo));
  return data(kTempoAddress, {0, 0, static_cast<std::uint8_t>(c >> 4), static_cast<std::uint8_t>(c & 0x0F)});
}

// The order holds the block at each position, while the payload holds the position of each block:
// with block 4 first, order[0] is 4 and payload byte 4 is 0.
Bytes chain_message(const Chain& order) {
  const Chain positions = chain_positions(order);
  return build_frame(cmd::kData, kChainAddress, positions);
}

Bytes name_message(std::uint8_t bank, std::uint8_t patch, std::string_view text) {
  Bytes payload = {static_cast<std::uint8_t>(bank != 0 ? 1 : 0), patch};
  const auto name = name_bytes(text);
  append(payload, name);
  return build_frame(cmd::kData, kNameAddress, payload);
}

Bytes ctrl_message(std::uint8_t block, std::uint8_t mask) {
  return data(block, {static_cast<std::uint8_t>(mask & 0x07)});
}

// The masks keep module and param within the seven bits of a MIDI data byte; the effect is split
// into a pair for the same reason.
Bytes knob_message(std::uint8_t knob, std::uint8_t module, std::uint16_t effect, std::uint8_t param) {
  return data(knob_address(knob), {static_cast<std::uint8_t>(module & 0x7F), high(effect), low(effect),
                                   static_cast<std::uint8_t>(param & 0x7F)});
}

Bytes exp_message(std::uint8_t target, std::uint8_t module, std::uint16_t effect, std::uint8_t param) {
  return data(kExpAddress + 3u * target, {static_cast<std::uint8_t>(module & 0x7F), high(effect), low(effect),
                                          static_cast<std::uint8_t>(param & 0x7F)});
}

// A target's three values lie side by side: target 1 with which 2 goes to 0x00000405. A which of 3
// would land on the next target.
Bytes exprange_message(std::uint8_t target, std::uint8_t which, std::uint8_t value) {
  return data(kExpRangeAddress + 3u * target + which, {static_cast<std::uint8_t>(value & 0x7F)});
}

// The second byte is inverted: 0 stands for on, here, in decode_edit and in the record.
Bytes expvolume_message(bool on) { return data(kExpVolumeAddress, {1, static_cast<std::uint8_t>(on ? 0 : 1)}); }

// Build has no catch-all, so a type added to the variant without its own overload fails to
// compile.
Bytes edit_message(const Edit& e) {
  struct Build {
    Bytes operator()(const edit::Power& p) const { return power_message(p.block, p.on); }
    Bytes operator()(const edit::Model& m) const { return model_message(m.block, m.code); }
    Bytes operator()(const edit::Param& p) const { return param_message(p.block, p.code, p.index, p.value); }
    Bytes operator()(const edit::Volume& v) const { return volume_message(v.volume); }
    Bytes operator()(const edit::Tempo& t) const { return tempo_message(t.bpm); }
    Bytes operator()(const edit::ChainOrder& c) const { return chain_message(c.order); }
    Bytes operator()(const edit::Name& n) const { return name_message(n.bank, n.patch, n.text); }
    Bytes operator()(const edit::Ctrl& c) const { return ctrl_message(c.block, c.mask); }
    Bytes operator()(const edit::Knob& k) const { return knob_message(k.knob, k.module, k.effect, k.param); }
    Bytes operator()(const edit::Exp& x) const { return exp_message(x.target, x.module, x.effect, x.param); }
    Bytes operator()(const edit::ExpRange& x) const { return exprange_message(x.target, x.which, x.value); }
    Bytes operator()(const edit::ExpVolume& x) const { return expvolume_message(x.on); }
  };
  return std::visit(Build{}, e);
}

namespace {

// Control 0x32 is the power of block 2, and any value but 0 means on. A volume comes back as sent,
// up to 127; apply_edit caps it.
std::optional<Edit> decode_channel(ByteView m) {
  if (m.size() != 3 || m[0] != kControlChange || m[2] > 0x7F) return std::nullopt;
  if (m[1] == kVolumeControl) return edit::Volume{m[2]};
  if (m[1] >= kPowerControl && m[1] < kPowerControl + BLOCKS) {
    return edit::Power{static_cast<std::uint8_t>(m[1] - kPowerControl), m[2] != 0};
  }
  return std::nullopt;
}

// Turns positions back into an order: positions[0] = 2 puts block 0 into order[2]. A position out
// of range or used twice refuses the whole message, so an accepted one fills every slot of the
// order. The caller has checked the length.
std::optional<Edit> decode_chain(ByteView positions) {
  edit::ChainOrder c{};
  std::array<bool, BLOCKS> taken{};
  for (std::size_t b = 0; b < BLOCKS; ++b) {
    const std::uint8_t pos = positions[b];
    if (pos >= BLOCKS || taken[pos]) return std::nullopt;
    taken[pos] = true;
    c.order[pos] = static_cast<std::uint8_t>(b);
  }
  return c;
}

// Does not check the length, so callers test the payload's size first.
std::uint16_t pair_at(ByteView p, std::size_t i) { return read_seven_bit_pair(p[i], p[i + 1]); }

}  // namespace

std::optional<Edit> decode_edit(ByteView message) {
  if (!message.empty() && message[0] == kControlChange) return decode_channel(message);
  const auto f = recognise_frame(message);
  if (!f || f->command != cmd::kData) return std::nullopt;
  const std::uint32_t a = f->address;
  const ByteView p = f->payload;
  const std::size_t n = p.size();

  if (a < BLOCKS && n == 1) return edit::Ctrl{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(p[0] & 0x07)};
  // The mask ignores the block byte and the lowest two bits, so one test covers all blocks. Those
  // two bits must not both be 0, or the name's address would be caught here and refused as slot 0.
  // 0x10030002 gives slot 3, which is block 2, and a parameter.
  if ((a & 0xFF00FFFCu) == 0x10000000u && (a & 0x3) != 0) {
    const std::uint32_t slot = (a >> 16) & 0xFF;
    if (slot < 1 || slot > BLOCKS) return std::nullopt;
    const auto block = static_cast<std::uint8_t>(slot - 1);
    if ((a & 0x3) == 0x01 && n == 2) return edit::Model{block, pair_at(p, 0)};
    if ((a & 0x3) == 0x02 && n == 5) return edit::Param{block, pair_at(p, 0), p[2], pair_at(p, 3)};
    return std::nullopt;
  }
  if (a >= kExpAddress && a < kExpAddress + 3 * TARGETS && (a - kExpAddress) % 3 == 0 && n == 4) {
    return edit::Exp{static_cast<std::uint8_t>((a - kExpAddress) / 3), p[0], pair_at(p, 1), p[3]};
  }
  if (a >= kExpRangeAddress && a < kExpRangeAddress + 3 * TARGETS && n == 1) {
    // Undoes the sum in exprange_message: 0x00000405 is offset 5, so target 5 / 3 = 1 and which 5
    // % 3 = 2.
    const std::uint32_t off = a - kExpRangeAddress;
    return edit::ExpRange{static_cast<std::uint8_t>(off / 3), static_cast<std::uint8_t>(off % 3), p[0]};
  }
  for (std::uint8_t k = 0; k < KNOBS_ON_PEDAL; ++k) {
    if (a == knob_address(k) && n == 4) return edit::Knob{k, p[0], pair_at(p, 1), p[3]};
  }
  // Both halves must fit in four bits to join cleanly: 7 and 8 give 112 + 8 = 120.
  if (a == kTempoAddress && n == 4 && p[0] == 0 && p[1] == 0 && p[2] < 16 && p[3] < 16) {
    return edit::Tempo{static_cast<std::uint16_t>((p[2] << 4) | p[3])};
  }
  if (a == kChainAddress && n == BLOCKS) return decode_chain(p);
  if (a == kNameAddress && n == 2 + kNameBytes) {
    edit::Name name{p[0], p[1], {}};
    // Stops at the zero padding, or at the payload's end when the name fills the field.
    for (std::size_t i = 2; i < n && p[i] != 0; ++i) name.text.push_back(static_cast<char>(p[i]));
    return name;
  }
  if (a == kExpVolumeAddress && n == 2 && p[0] == 1) return edit::ExpVolume{p[1] == 0};
  return std::nullopt;
}

namespace {

// Edits built by the parser are always in range; one made some other way
// must not reach outside the record.
struct InRange {
  bool operator()(const edit::Power& p) const { return p.block < BLOCKS; }
  bool operator()(const edit::Model& m) const { return m.block < BLOCKS; }
  bool operator()(const edit::Param& p) const { return p.block < BLOCKS && p.index < PARAMS; }
  bool operator()(const edit::Ctrl& c) const { return c.block < BLOCKS; }
  bool operator()(const edit::Knob& k) const { return k.knob < KNOBS_ON_PEDAL; }
  bool operator()(const edit::Exp& x) const { return x.target < TARGETS; }
  bool operator()(const edit::ExpRange& x) const { return x.target < TARGETS && x.which < 3; }
  // A type added later lands here without a compile error, so one whose fields pick a place in the
  // record needs its own overload above.
  template <typename Other>
  bool operator()(const Other&) const {
    return true;
  }
};

bool in_range(const Edit& e) { return std::visit(InRange{}, e); }

}  // namespace

// An edit out of range leaves the record untouched. Volume, tempo and the ctrl mask are limited
// again here, because an edit may arrive without having passed through a builder.
void apply_edit(Record& r, const Edit& e) {
  if (!in_range(e)) return;
  struct Apply {
    Record& r;
    void operator()(const edit::Power& p) const { r[at::block(p.block)] = p.on ? 1 : 0; }
    void operator()(const edit::Model& m) const { write_pair(r, at::model(m.block), m.code); }
    void operator()(const edit::Param& p) const { write_pair(r, at::param(p.block, p.index), p.value); }
    void operator()(const edit::Volume& v) const { r[at::kVolume] = std::min(v.volume, kLoudest); }
    void operator()(const edit::Tempo& t) const { set_tempo(r, std::clamp(t.bpm, kSlowestTempo, kFastestTempo)); }
    void operator()(const edit::ChainOrder& c) const { set_chain(r, c.order); }
    void operator()(const edit::Name& n) const {
      // The whole field is cleared first, so that a shorter name does not keep the tail of a
      // longer one before it.
      std::fill_n(r.begin() + at::kName, at::kNameLength, 0);
      const std::size_t len = std::min(n.text.size(), kNameBytes);
      std::copy_n(n.text.begin(), len, r.begin() + at::kName);
    }
    void operator()(const edit::Ctrl& c) const { r[at::kCtrl + c.block] = c.mask & 0x07; }
    void operator()(const edit::Knob& k) const { put_target(at::knob(k.knob), k.module, k.effect, k.param); }
    void operator()(const edit::Exp& x) const { put_target(at::exp_target(1, x.target), x.module, x.effect, x.param); }
    // put_target fills the target's offsets 0 to 3; the three range values follow at 4 to 6.
    void operator()(const edit::ExpRange& x) const { r[at::exp_target(1, x.target) + 4 + x.which] = x.value; }
    void operator()(const edit::ExpVolume& x) const { r[at::kExpVolume] = x.on ? 0 : 1; }
    void put_target(std::size_t o, std::uint8_t module, std::uint16_t effect, std::uint8_t param) const {
      r[o] = module;
      write_pair(r, o + 1, effect);
      r[o + 3] = param;
    }
  };
  std::visit(Apply{r}, e);
}

}  // namespace proto
