// Writing presets while the player turns knobs on the pedal. Writing scene
// data ends with a save of the edit buffer, which every knob turn changes:
// a job may only call a slot checked when it holds exactly what was written.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "integration/support.hpp"
#include "proto/src/frame.hpp"
#include "proto/src/preset.hpp"
#include "proto/src/scene_data.hpp"
#include "proto/src/text_form.hpp"
#include "proto/src/transfer.hpp"
#include "sim/src/scenes.hpp"

namespace {

using namespace integration;

// What a slot should hold once the job is done.
struct Target {
  proto::Record record;
  std::optional<proto::SceneRecord> scenes;  // none: the job writes no scenes there
};

std::optional<proto::SceneRecord> stored_scenes(const sim::PedalState& state, int patch) {
  const sim::SceneSet& s = state.user_scenes[patch];
  const proto::Bytes header = sim::scene_header(s), body = sim::scene_body(s);
  return proto::scene_record_from(header, body.empty() ? std::nullopt : std::optional<proto::ByteView>(body));
}

std::string text_of(const std::string& json) {
  const std::string key = "\"text\":\"";
  std::string out;
  for (std::size_t i = json.find(key) + key.size(); json[i] != '"'; ++i) {
    if (json[i] == '\\') {
      ++i;
      out.push_back(json[i] == 'n' ? '\n' : json[i]);
    } else {
      out.push_back(json[i]);
    }
  }
  return out;
}

// The labels a message names, as "Read back differently: P01-2, P03-1." or
// "P01-2 written, but it reads back differently" (`differ`) and as "P01-2:
// restored without its scenes" or "P01-2: copied without its scenes".
struct Named {
  std::set<std::string> differ, without_scenes;
  bool any() const { return !differ.empty() || !without_scenes.empty(); }
};

Named named_in(const std::string& message) {
  Named n;
  const std::string list_key = "Read back differently: ";
  if (auto at = message.find(list_key); at != std::string::npos) {
    const std::string list = message.substr(at + list_key.size(), message.find('.', at) - at - list_key.size());
    for (std::size_t from = 0; from <= list.size();) {
      auto comma = list.find(", ", from);
      n.differ.insert(list.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
      if (comma == std::string::npos) break;
      from = comma + 2;
    }
  }
  for (std::size_t at = message.find('P'); at != std::string::npos; at = message.find('P', at + 1)) {
    const std::string label = message.substr(at, 5), rest = message.substr(at + 5);
    if (rest.starts_with(" written, but it reads back differently")) n.differ.insert(label);
    if (rest.starts_with(": restored without its scenes: ") || rest.starts_with(": copied without its scenes: "))
      n.without_scenes.insert(label);
  }
  return n;
}

bool holds(const sim::PedalState& state, int patch, const Target& t) {
  if (state.user[patch] != t.record) return false;
  return !t.scenes || stored_scenes(state, patch) == t.scenes;
}

// How many times each user slot was written straight, from the traffic
// index `from` on: a preset with scenes is written once, and once more for
// each try it takes.
std::map<int, int> direct_writes_since(const Pair& pair, std::size_t from) {
  std::map<int, int> n;
  for (std::size_t k = from; k < pair.traffic().size(); ++k) {
    auto f = proto::recognise_frame(pair.traffic()[k].bytes);
    if (pair.traffic()[k].to_pedal && f && f->command == proto::cmd::kData && f->address == proto::kStoredBase &&
        f->payload.size() > 1 && f->payload[0] == 1)
      ++n[f->payload[1]];
  }
  return n;
}

// Knob frames the pedal sent from the traffic index `from` on.
std::size_t knob_turns_since(const Pair& pair, std::size_t from) {
  std::size_t n = 0;
  for (std::size_t k = from; k < pair.traffic().size(); ++k) {
    auto f = proto::recognise_frame(pair.traffic()[k].bytes);
    if (!pair.traffic()[k].to_pedal && f && (f->address & 0xF000FFFFu) == 0x10000002u) ++n;
  }
  return n;
}

struct Outcome {
  bool ok = false;
  std::string message;
  Named named;
  std::map<int, int> writes;  // direct writes per slot
};

// Runs the line to its "done" and checks the rule of every writing job:
// each target slot holds what was written, scenes included, or is named;
// one named as without its scenes holds the preset written; one named as
// reading back differently does not; nothing else moved.
Outcome run_and_check(Pair& pair, const std::string& line, const std::map<int, Target>& targets) {
  const sim::PedalState before = pair.pedal().state();
  const std::size_t from = pair.traffic().size();
  auto done = of_type(run(pair, line, 900000), "done");
  EXPECT_EQ(done.size(), 1u) << line.substr(0, line.find('\n'));
  if (done.size() != 1) return {};
  EXPECT_GT(knob_turns_since(pair, from), 0u) << "the player turned no knob during the job";
  Outcome out{done[0].json.find("\"ok\":true") != std::string::npos, done[0].json, named_in(done[0].json),
              direct_writes_since(pair, from)};

  const sim::PedalState& after = pair.pedal().state();
  for (const auto& [patch, target] : targets) {
    const std::string label = proto::patch_label(1, patch);
    SCOPED_TRACE(label + " in " + out.message);
    const bool preset = after.user[patch] == target.record;
    if (out.named.without_scenes.count(label)) {
      EXPECT_TRUE(preset) << "restored without its scenes holds the preset written";
      EXPECT_FALSE(holds(after, patch, target)) << "said to be without its scenes";
    } else if (out.named.differ.count(label)) {
      EXPECT_FALSE(preset);
    } else {
      EXPECT_TRUE(holds(after, patch, target)) << "neither held nor named";
    }
  }
  EXPECT_EQ(out.ok, !out.named.any()) << out.message;
  if (out.named.any()) {
    EXPECT_EQ(out.message.find("written and checked"), std::string::npos) << out.message;
    EXPECT_EQ(out.message.find("imported and checked"), std::string::npos) << out.message;
  }
  for (int p = 0; p < 99; ++p) {
    if (targets.count(p)) continue;
    EXPECT_EQ(after.user[p], before.user[p]) << "slot " << p << " was not a target";
    EXPECT_EQ(after.user_scenes[p], before.user_scenes[p]) << "scenes of slot " << p;
  }
  return out;
}

// Players turning knobs every 30 to 300 ms, some on a pedal that stays busy
// after each save, which brings the turns into the saves.
struct Player {
  std::uint32_t seed, knob_every_ms, save_busy_ms;
};
constexpr Player kPlayers[] = {{13, 300, 0}, {15, 200, 0}, {21, 100, 0}, {33, 250, 0}, {40, 150, 0},
                               {44, 30, 0},  {45, 60, 0},  {46, 100, 1500}, {47, 30, 1500}, {48, 300, 800}};

Options turning(const Player& p) {
  Options o;
  o.seed = p.seed;
  o.faults.knob_every_ms = p.knob_every_ms;
  o.faults.save_busy_ms = p.save_busy_ms;
  return o;
}

std::string trace(const Player& p) {
  return "seed " + std::to_string(p.seed) + ", a knob every " + std::to_string(p.knob_every_ms) + " ms, saves busy for " +
         std::to_string(p.save_busy_ms) + " ms";
}

std::string backup_of(std::uint32_t seed) {
  Options o;
  o.seed = seed;
  Pair pair(o);
  settle_in(pair);
  return text_of(of_type(run(pair, "backup", 200000), "backup")[0].json);
}

TEST(KnobTurnsDuringAJob, ARestoreLeavesEverySlotWithTheFilesSoundOrNamed) {
  const std::string text = backup_of(14);
  const auto parsed = proto::parse_text(text);
  ASSERT_TRUE(parsed.collection);
  std::size_t alone = 0;  // slots that took the record alone at last
  for (const Player& player : kPlayers) {
    SCOPED_TRACE(trace(player));
    Pair pair(turning(player));
    settle_in(pair);
    std::map<int, Target> targets;
    for (const auto& record : parsed.collection->presets) {
      const int p = record[proto::at::kPatch];
      if (p != 0 && p != 2 && p != 96 && p != 79 && p != 82) continue;
      auto scenes = parsed.collection->scenes.find(p);
      ASSERT_NE(scenes, parsed.collection->scenes.end());
      targets[p] = Target{record, scenes->second};
    }
    const Outcome out = run_and_check(pair, "restore 0,2,96,79,82,x,58\n" + text, targets);
    EXPECT_NE(out.message.find("\"message\":\"5 of 5 presets imported"), std::string::npos) << out.message;
    EXPECT_TRUE(out.named.differ.empty()) << "the record alone reaches every slot: " << out.message;
    for (const auto& [patch, n] : out.writes) {
      EXPECT_LE(n, 3) << patch;
      if (n == 3) ++alone;
    }
  }
  EXPECT_GT(alone, 0u) << "no player turned knobs often enough to need the record alone";
}

TEST(KnobTurnsDuringAJob, APutLeavesTheSlotWithTheFilesSoundOrNamed) {
  for (const Player& player : kPlayers) {
    SCOPED_TRACE(trace(player));
    Pair pair(turning(player));
    settle_in(pair);
    auto exported = of_type(run(pair, "export 1 43", 5000), "exported");
    ASSERT_EQ(exported.size(), 1u);
    const std::string text = text_of(exported[0].json);
    auto one = proto::put_selection(*proto::parse_text(text).collection, 43, 89);
    ASSERT_TRUE(one);
    ASSERT_EQ(one->scenes.count(89), 1u);
    Outcome out = run_and_check(pair, "put 43 89\n" + text, {{89, Target{one->presets[0], one->scenes.at(89)}}});
    const std::string expected = out.ok ? "\"P30-3 written and checked. Scenes restored: 1.\""
                                        : "\"P30-3: restored without its scenes: knobs were turned on the pedal while they were written.\"";
    EXPECT_NE(out.message.find(expected), std::string::npos) << out.message;
  }
}

TEST(KnobTurnsDuringAJob, APasteLeavesTheSlotWithTheCopiedSoundOrNamed) {
  for (const Player& player : kPlayers) {
    SCOPED_TRACE(trace(player));
    Pair pair(turning(player));
    settle_in(pair);
    const auto& state = pair.pedal().state();
    int source = -1;
    for (int p = 0; p < 99 && source < 0; ++p)
      if (state.user_scenes[p].present > 1) source = p;
    ASSERT_GE(source, 0);
    const int target = source == 60 ? 61 : 60;
    ASSERT_EQ(of_type(run(pair, "copy 1 " + std::to_string(source), 8000), "copied").size(), 1u);
    proto::Record expected = state.user[source];
    expected[proto::at::kBank] = 1;  // as the pedal's save keeps it
    expected[proto::at::kPatch] = static_cast<std::uint8_t>(target);
    Target t{expected, stored_scenes(state, source)};
    // The source's scenes change after the copy (their preset does not), so
    // the slot's save leaves other scenes than the copied ones, and the
    // paste writes the copied scenes after it.
    auto& names = pair.pedal().state().user_scenes[source].names;
    names[0] = static_cast<std::uint8_t>((names[0] + 1) % 15);
    Outcome out = run_and_check(pair, "paste " + std::to_string(target), {{target, t}});
    const std::string label = proto::patch_label(1, target);
    const std::string said = out.ok ? label + " written and checked. Scenes copied too."
                                    : label + ": copied without its scenes: knobs were turned on the pedal while they were written.";
    EXPECT_NE(out.message.find("\"" + said + "\""), std::string::npos) << out.message;
  }
}

// One knob turn while the first scene write is under way: the save after it
// stores the turned knob, the check finds it, and the second try mends it.
TEST(KnobTurnsDuringAJob, OneTurnDuringTheScenesSaveIsMendedByTheSecondTry) {
  struct Job {
    std::string line;
    int patch;
    Target target;
  };
  struct Case {
    const char* what;
    std::function<Job(Pair&)> prepare;
  };
  const Case cases[] = {
      {"put",
       [](Pair& pair) {
         const std::string text = text_of(of_type(run(pair, "export 1 43", 5000), "exported").at(0).json);
         auto one = proto::put_selection(*proto::parse_text(text).collection, 43, 89);
         return Job{"put 43 89\n" + text, 89, Target{one->presets.at(0), one->scenes.at(89)}};
       }},
      {"paste",
       [](Pair& pair) {
         auto& state = pair.pedal().state();
         int source = 0;
         while (state.user_scenes[source].present <= 1) ++source;
         run(pair, "copy 1 " + std::to_string(source), 8000);
         Target t{state.user[source], stored_scenes(state, source)};
         t.record[proto::at::kBank] = 1;
         t.record[proto::at::kPatch] = 60;
         auto& names = state.user_scenes[source].names;  // as in the paste above
         names[0] = static_cast<std::uint8_t>((names[0] + 1) % 15);
         return Job{"paste 60", 60, t};
       }},
  };
  const std::uint32_t begin_write = proto::kju_address(proto::scene_op::kBeginWrite);
  auto scene_writes_since = [&](const Pair& pair, std::size_t from) {
    std::vector<std::uint64_t> at;
    for (std::size_t k = from; k < pair.traffic().size(); ++k) {
      auto f = proto::recognise_frame(pair.traffic()[k].bytes);
      if (pair.traffic()[k].to_pedal && f && f->command == proto::cmd::kKjuRequest && f->address == begin_write)
        at.push_back(pair.traffic()[k].at);
    }
    return at;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A first run without the player tells when the scene write begins.
    std::uint64_t first_write = 0;
    {
      Pair quiet;
      settle_in(quiet);
      const Job job = c.prepare(quiet);
      const std::size_t from = quiet.traffic().size();
      run(quiet, job.line, 60000);
      auto writes = scene_writes_since(quiet, from);
      ASSERT_EQ(writes.size(), 1u);
      first_write = writes[0];
    }
    Options o;
    o.faults.knob_every_ms = 1;
    o.faults.knob_from_ms = first_write;  // the one turn comes 1 ms after the write began
    o.faults.knob_count = 1;
    Pair pair(o);
    settle_in(pair);
    const Job job = c.prepare(pair);
    const std::size_t from = pair.traffic().size();
    auto done = of_type(run(pair, job.line, 60000), "done");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(knob_turns_since(pair, from), 1u);
    EXPECT_EQ(scene_writes_since(pair, from).size(), 2u);
    EXPECT_NE(done[0].json.find("\"ok\":true"), std::string::npos) << done[0].json;
    EXPECT_TRUE(holds(pair.pedal().state(), job.patch, job.target));
  }
}

}  // namespace
