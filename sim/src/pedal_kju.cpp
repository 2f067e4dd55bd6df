// KJU STUDIO 1.1: the version probe, the twelve options, the global EQ, the
// text items, the live scenes and the scene data of stored presets. With
// the add-on switched off the pedal says nothing at all to these requests;
// a feature switched off refuses its requests.
#include <algorithm>
#include <string_view>

#include "proto/src/frame.hpp"
#include "proto/src/nibble.hpp"
#include "sim/src/pedal.hpp"

namespace sim {

namespace {

// The position is the meaning: text_item() finds a name by its distance from the first item
// number, so moving an entry renames the items around it.
constexpr std::string_view kFunctions[] = {
    "Off",        "Tap Tempo",   "Tuner",      "Looper Rec", "Looper Play", "Looper Stop",
    "Looper Undo", "Bank Up",    "Bank Down",  "Preset Up",  "Preset Down", "Scene Next",
    "Scene Prev", "CTRL 1",      "CTRL 2",     "CTRL 3",     "FX1 On/Off",  "FX2 On/Off",
    "DLY On/Off", "RVB On/Off",  "Boost",      "Mute",       "Hold"};
// Named for the colours the editor paints their swatches in.
constexpr std::string_view kThemes[] = {"Classic", "Crimson", "Cobalt", "Violet", "Lagoon", "Forest", "Copper"};
// Ties the lists to the ranges in text_item(): 168 to 190 is 23 items, 201 to 207 is 7. A shorter
// list would be read past its end.
static_assert(std::size(kFunctions) == 23 && std::size(kThemes) == 7);

constexpr std::uint8_t kAccepted = 0, kRefused = 1;
// Counted before the split into nibbles, so a full piece travels as 96 values.
constexpr std::size_t kScenePiece = 48;  // bytes of scene data per answer

// Item 168 is "Off", 190 "Hold", 201 "Classic" and 207 "Copper"; numbers between or outside the
// two ranges give nothing, which the caller refuses.
std::optional<std::string_view> text_item(std::uint16_t item) {
  if (item >= 168 && item <= 190) return kFunctions[item - 168];
  if (item >= 201 && item <= 207) return kThemes[item - 201];
  return std::nullopt;
}

}  // namespace

proto::Bytes Pedal::eq_record() const {
  // One byte for the switch, then value, minimum and maximum of eight entries as two bytes each: 1
  // + 8 * 3 * 2 = 49.
  proto::Bytes out{static_cast<std::uint8_t>(state_.eq_on ? 1 : 0)};
  for (const EqEntry& e : state_.eq)
    for (std::uint16_t v : {e.value, e.min, e.max}) {
      auto p = proto::seven_bit_pair(v);
      out.push_back(p[0]);
      out.push_back(p[1]);
    }
  return out;
}

// The status leads the payload. Passing through answer() makes these replies subject to latency, a
// busy save and the drop fault like the others.
void Pedal::kju_answer(std::uint8_t sub, std::uint8_t status, proto::ByteView data) {
  proto::Bytes payload{status};
  payload.insert(payload.end(), data.begin(), data.end());
  answer(proto::cmd::kKjuAnswer, proto::kju_address(sub), payload);
}

void Pedal::on_kju(std::uint8_t sub, proto::ByteView p) {
  if (!options_.kju) return;
  auto refuse = [&] { kju_answer(sub, kRefused); };
  bool settings = options_.settings, eq = options_.eq, scenes = options_.scenes;
  switch (sub) {
    case 0x01: {
      // One bit per feature: settings and scenes without the equaliser give 1 + 4 = 5. The probe
      // is answered even with all three off.
      std::uint8_t features = static_cast<std::uint8_t>((settings ? 1 : 0) | (eq ? 2 : 0) | (scenes ? 4 : 0));
      kju_answer(sub, kAccepted, proto::Bytes{1, 1, 1, features});
      return;
    }
    case 0x02:
      if (!settings) return refuse();
      kju_answer(sub, kAccepted, state_.options);
      return;
    case 0x03:
      if (!settings || p.size() < 2 || p[0] >= kOptions) return refuse();
      state_.options[p[0]] = p[1] & 0x7F;
      // Gives back all the options, not just the changed one, in the same form as request 0x02.
      kju_answer(sub, kAccepted, state_.options);
      return;
    case 0x04:
      if (!eq) return refuse();
      kju_answer(sub, kAccepted, eq_record());
      return;
    case 0x05: {
      if (!eq || p.size() < 3) return refuse();
      std::uint16_t value = proto::read_seven_bit_pair(p[1], p[2]);
      // Index 127 lies outside the eight entries and stands for the equaliser's switch; any value
      // but 0 turns it on.
      if (p[0] == 127) {
        state_.eq_on = value != 0;
      } else if (p[0] < kEqEntries) {
        EqEntry& e = state_.eq[p[0]];
        // A value out of range is pulled in, not refused: with limits 20 and 200, 300 becomes 200.
        // The record sent back shows the editor what was kept.
        e.value = std::clamp(value, e.min, e.max);
      } else {
        return refuse();
      }
      kju_answer(sub, kAccepted, eq_record());
      return;
    }
    case 0x06: {
      if (!settings || p.size() < 2) return refuse();
      auto text = text_item(proto::read_seven_bit_pair(p[0], p[1]));
      if (!text) return refuse();
      proto::Bytes bytes(text->begin(), text->end());
      // Text goes out as nibbles, two per character, so "Hold" takes eight values.
      kju_answer(sub, kAccepted, proto::nibble_split(bytes));
      return;
    }
    case 0x10:
      if (!scenes) return refuse();
      kju_answer(sub, kAccepted, scene_status(state_.live_scenes));
      return;
    case 0x11:
      // The length test must stand before change_scene(), which is handed three payload bytes. A
      // change it turns down is refused, with no status sent.
      if (!scenes || p.size() < 3 || !change_scene(state_.live_scenes, p[0], p[1], p[2], rng_)) return refuse();
      kju_answer(sub, kAccepted, scene_status(state_.live_scenes));
      return;
    case 0x20: {
      // Reads the scenes stored with a user preset, not the live ones. The request holds the
      // patch, the part (0 header, 1 body) and the offset as a pair.
      if (!scenes || p.size() < 4 || p[0] >= kPatches || p[1] > 1) return refuse();
      const SceneSet& s = state_.user_scenes[p[0]];
      proto::Bytes part = p[1] == 0 ? scene_header(s) : scene_body(s);
      std::size_t offset = proto::read_seven_bit_pair(p[2], p[3]);
      // Also refuses an empty part at any offset, so the piece below has at least one byte and
      // piece.back() is valid. With 100 bytes and offset 96, the piece is 4 bytes.
      if (offset >= part.size()) return refuse();
      std::size_t n = std::min(kScenePiece, part.size() - offset);
      // Repeats the request's patch, part and offset so the editor can place the piece; the length
      // counts bytes, not nibbles.
      proto::Bytes data{p[0], p[1], p[2], p[3], static_cast<std::uint8_t>(n)};
      proto::Bytes piece(part.begin() + static_cast<std::ptrdiff_t>(offset),
                         part.begin() + static_cast<std::ptrdiff_t>(offset + n));
      ++scene_answers_;
      const Faults& f = options_.faults;
      // Damages a run of answers: starting at 3 with a count of 2 spoils the third and fourth. The
      // bit flips before the frame is built, so the frame is made from the changed data. Refused
      // requests are not counted.
      if (f.damage_scene_data != 0 && scene_answers_ >= f.damage_scene_data &&
          scene_answers_ - f.damage_scene_data < f.damage_scene_count)
        piece.back() ^= 0x01;
      auto nibbles = proto::nibble_split(piece);
      data.insert(data.end(), nibbles.begin(), nibbles.end());
      kju_answer(sub, kAccepted, data);
      return;
    }
    case 0x21:
      if (!scenes) return refuse();
      // Starts a transfer afresh, dropping pieces of an earlier one. The body stays empty until a
      // body piece arrives.
      scene_write_ = SceneWrite{proto::Bytes(kSceneHeader), {}};
      kju_answer(sub, kAccepted);
      return;
    case 0x22: {
      // Part, offset pair, then whole bytes as nibble pairs, hence the even count.
      if (!scenes || p.size() < 3 || p[0] > 1 || (p.size() - 3) % 2 != 0) return refuse();
      auto nibbles = p.subspan(3);
      if (!std::all_of(nibbles.begin(), nibbles.end(), [](std::uint8_t n) { return n < 16; })) return refuse();
      proto::Bytes bytes = proto::nibble_join(nibbles);
      std::size_t offset = proto::read_seven_bit_pair(p[1], p[2]);
      std::size_t size = p[0] == 0 ? kSceneHeader : kSceneBody;
      if (bytes.size() > 64 || offset + bytes.size() > size) return refuse();
      proto::Bytes& part = p[0] == 0 ? scene_write_.header : scene_write_.body;
      // The first piece grows the part to full size, so pieces may come in any order and bytes not
      // sent stay zero.
      if (part.size() < size) part.resize(size);
      std::copy(bytes.begin(), bytes.end(), part.begin() + offset);
      kju_answer(sub, kAccepted);
      return;
    }
    case 0x23: {
      if (!scenes) return refuse();
      auto s = read_scene_record(scene_write_.header, scene_write_.body);
      // Cleared before the result is checked: after a refusal the editor has to send the scenes
      // again.
      scene_write_ = SceneWrite{};
      if (!s) return refuse();
      // Changes only the live scenes; they reach a stored preset with the next save().
      state_.live_scenes = *s;
      kju_answer(sub, kAccepted);
      return;
    }
    default:
      // An unknown request is refused aloud, unlike with the add-on off, when nothing is said.
      refuse();
  }
}

}  // namespace sim
