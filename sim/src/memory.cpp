/*
 * Turns a PedalState into one flat run of bytes and back. Writer appends fields and Reader takes
 * them off the front in the same order; the form has no field tags, so dump_memory and
 * read_memory, like each put_ and get_ pair, have to change in step, and the version in kMagic
 * with them. Reader never stops at an error: it remembers the failure and hands out zeros or empty
 * runs, and read_memory decides once at the end whether the result may be used.
 */
#include "sim/src/memory.hpp"

#include <algorithm>

namespace sim {

namespace {

// "KJUV" and the form's version. A memory of another version is not read:
// the pedal then starts fresh rather than from a guess.
constexpr std::uint8_t kMagic[] = {'K', 'J', 'U', 'V', 1};

class Writer {
 public:
  void byte(std::uint8_t b) { out_.push_back(b); }
  void u16(std::uint16_t v) {
    byte(static_cast<std::uint8_t>(v));
    byte(static_cast<std::uint8_t>(v >> 8));
  }
  // Low half first, so 0x12345678 is stored as 78 56 34 12.
  void u32(std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v));
    u16(static_cast<std::uint16_t>(v >> 16));
  }
  void bytes(proto::ByteView b) { out_.insert(out_.end(), b.begin(), b.end()); }
  // A run of bytes with its length first.
  void counted(proto::ByteView b) {
    u32(static_cast<std::uint32_t>(b.size()));
    bytes(b);
  }
  // Moves the buffer out, so the writer is finished after this call.
  proto::Bytes take() { return std::move(out_); }

 private:
  proto::Bytes out_;
};

// Holds a view, not a copy: the input has to outlive the reader. Once ok_ is false nothing sets it
// back.
class Reader {
 public:
  explicit Reader(proto::ByteView in) : in_(in) {}
  bool ok() const { return ok_; }
  bool at_end() const { return at_ == in_.size(); }
  std::uint8_t byte() {
    if (at_ >= in_.size()) {
      ok_ = false;
      return 0;
    }
    return in_[at_++];
  }
  std::uint16_t u16() {
    // The low byte gets its own statement because C++ does not fix which side of | is evaluated
    // first, and two reads in one expression could swap. u32 does the same.
    std::uint16_t lo = byte();
    return static_cast<std::uint16_t>(lo | (byte() << 8));
  }
  std::uint32_t u32() {
    std::uint32_t lo = u16();
    return lo | (std::uint32_t{u16()} << 16);
  }
  proto::ByteView bytes(std::size_t n) {
    // at_ never passes the end, so the subtraction cannot wrap, whereas at_ + n could with a huge
    // n. Jumping to the end on failure makes later reads of a byte or more fail too.
    if (in_.size() - at_ < n) {
      ok_ = false;
      at_ = in_.size();
      return {};
    }
    auto b = in_.subspan(at_, n);
    at_ += n;
    return b;
  }
  // A length above most is refused before anything is copied; the result is a copy that outlives
  // the input.
  proto::Bytes counted(std::size_t most) {
    std::uint32_t n = u32();
    if (n > most) {
      ok_ = false;
      return {};
    }
    auto b = bytes(n);
    return proto::Bytes(b.begin(), b.end());
  }
  template <std::size_t N>
  void into(std::array<std::uint8_t, N>& a) {
    auto b = bytes(N);
    if (b.size() == N) std::copy(b.begin(), b.end(), a.begin());
  }

 private:
  proto::ByteView in_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

void put_scenes(Writer& w, const SceneSet& s) {
  w.byte(s.present);
  w.byte(s.current);
  w.bytes(s.names);
  w.bytes(s.colours);
  w.bytes(s.extra);
  w.u16(s.id);
  w.counted(s.contents);
}

SceneSet get_scenes(Reader& r) {
  SceneSet s;
  s.present = r.byte();
  s.current = r.byte();
  r.into(s.names);
  r.into(s.colours);
  r.into(s.extra);
  s.id = r.u16();
  s.contents = r.counted(kSceneBody);
  return s;
}

// The lowest bit of present must be set and none above the fourth: 5 passes, 4 and 17 do not.
// Contents are either absent or of one exact length, which is tighter than the cap in get_scenes.
bool scenes_fit(const SceneSet& s) {
  return (s.present & 1) && s.present < 16 && s.current < 4 &&
         (s.contents.empty() || s.contents.size() == kSceneBody - 4);
}

void put_file(Writer& w, const UserFile& f) {
  w.counted({reinterpret_cast<const std::uint8_t*>(f.name.data()), f.name.size()});
  w.byte(f.check);
}

UserFile get_file(Reader& r) {
  // A stored name longer than 32 bytes makes read_memory refuse the whole memory.
  proto::Bytes name = r.counted(32);
  UserFile f;
  f.name.assign(name.begin(), name.end());
  f.check = r.byte();
  return f;
}

}  // namespace

// No entry counts are written for the presets, eq, irs or captures; reading relies on a fresh
// PedalState having as many entries.
proto::Bytes dump_memory(const PedalState& s) {
  Writer w;
  w.bytes(kMagic);
  for (const auto& r : s.factory) w.bytes(r);
  for (const auto& r : s.user) w.bytes(r);
  for (const auto& scenes : s.user_scenes) put_scenes(w, scenes);
  w.bytes(s.current);
  w.byte(s.current_bank);
  w.byte(s.current_patch);
  put_scenes(w, s.live_scenes);
  w.byte(s.pending_bank);
  w.counted(s.globals);
  w.bytes(s.options);
  w.byte(s.eq_on ? 1 : 0);
  for (const EqEntry& e : s.eq) {
    w.u16(e.value);
    w.u16(e.min);
    w.u16(e.max);
  }
  for (const auto& f : s.irs) put_file(w, f);
  for (const auto& f : s.captures) put_file(w, f);
  w.u32(s.saves);
  return w.take();
}

std::optional<PedalState> read_memory(proto::ByteView bytes) {
  Reader r(bytes);
  auto magic = r.bytes(sizeof kMagic);
  // An input shorter than the magic gives an empty view here and is refused as well.
  if (!std::equal(magic.begin(), magic.end(), std::begin(kMagic), std::end(kMagic)) || magic.size() != sizeof kMagic)
    return std::nullopt;
  PedalState s;
  for (auto& rec : s.factory) r.into(rec);
  for (auto& rec : s.user) r.into(rec);
  for (auto& scenes : s.user_scenes) scenes = get_scenes(r);
  r.into(s.current);
  s.current_bank = r.byte();
  s.current_patch = r.byte();
  s.live_scenes = get_scenes(r);
  s.pending_bank = r.byte();
  s.globals = r.counted(kGlobals);
  r.into(s.options);
  s.eq_on = r.byte() != 0;
  for (EqEntry& e : s.eq) {
    e.value = r.u16();
    e.min = r.u16();
    e.max = r.u16();
  }
  for (auto& f : s.irs) f = get_file(r);
  for (auto& f : s.captures) f = get_file(r);
  s.saves = r.u32();

  // at_end() also turns away a memory with bytes left over, which a changed layout could otherwise
  // slip through.
  bool fits = r.ok() && r.at_end() && s.current_bank <= 1 && s.current_patch < kPatches && s.pending_bank <= 1 &&
              s.globals.size() == kGlobals && scenes_fit(s.live_scenes);
  for (const auto& scenes : s.user_scenes) fits = fits && scenes_fit(scenes);
  if (!fits) return std::nullopt;
  return s;
}

}  // namespace sim
