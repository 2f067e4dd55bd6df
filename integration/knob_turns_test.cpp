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

// The labels after "Read back differently: " up to the full stop.
std::set<std::string> noted_labels(const std::string& json) {
  std::set<std::string> labels;
  const std::string key = "Read back differently: ";
  auto at = json.find(key);
  if (at == std::string::npos) return labels;
  std::string list = json.substr(at + key.size(), json.find('.', at) - at - key.size());
  for (std::size_t from = 0; from <= list.size();) {
    auto comma = list.find(", ", from);
    labels.insert(list.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 2;
  }
  return labels;
}

bool holds(const sim::PedalState& state, int patch, const Target& t) {
  if (state.user[patch] != t.record) return false;
  return !t.scenes || stored_scenes(state, patch) == t.scenes;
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
};

// Runs the line to its "done" and checks the rule of every writing job: the
// slots that differ from what was written are exactly the ones reported
// (`labelled`: by label; otherwise by ok false alone), and nothing else moved.
Outcome run_and_check(Pair& pair, const std::string& line, const std::map<int, Target>& targets, bool labelled) {
  const sim::PedalState before = pair.pedal().state();
  const std::size_t from = pair.traffic().size();
  auto done = of_type(run(pair, line, 900000), "done");
  EXPECT_EQ(done.size(), 1u) << line.substr(0, line.find('\n'));
  if (done.size() != 1) return {};
  EXPECT_GT(knob_turns_since(pair, from), 0u) << "the player turned no knob during the job";
  Outcome out{done[0].json.find("\"ok\":true") != std::string::npos, done[0].json};

  const sim::PedalState& after = pair.pedal().state();
  std::set<std::string> differing;
  for (const auto& [patch, target] : targets)
    if (!holds(after, patch, target)) differing.insert(proto::patch_label(1, patch));
  if (labelled) {
    EXPECT_EQ(noted_labels(out.message), differing) << out.message;
  }
  EXPECT_EQ(out.ok, differing.empty()) << out.message;
  for (int p = 0; p < 99; ++p) {
    if (targets.count(p)) continue;
    EXPECT_EQ(after.user[p], before.user[p]) << "slot " << p << " was not a target";
    EXPECT_EQ(after.user_scenes[p], before.user_scenes[p]) << "scenes of slot " << p;
  }
  return out;
}

struct Player {
  std::uint32_t seed, knob_every_ms;
};
constexpr Player kPlayers[] = {{13, 300}, {15, 200}, {21, 100}, {33, 250}, {40, 150}};

Options turning(const Player& p) {
  Options o;
  o.seed = p.seed;
  o.faults.knob_every_ms = p.knob_every_ms;
  return o;
}

std::string backup_of(std::uint32_t seed) {
  Options o;
  o.seed = seed;
  Pair pair(o);
  settle_in(pair);
  return text_of(of_type(run(pair, "backup", 200000), "backup")[0].json);
}

TEST(KnobTurnsDuringAJob, ARestoreCallsCheckedOnlyWhatItHoldsAndNamesEveryOtherSlot) {
  const std::string text = backup_of(14);
  const auto parsed = proto::parse_text(text);
  ASSERT_TRUE(parsed.collection);
  for (const Player& player : kPlayers) {
    SCOPED_TRACE("seed " + std::to_string(player.seed) + ", a knob every " + std::to_string(player.knob_every_ms) + " ms");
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
    const Outcome out = run_and_check(pair, "restore 0,2,96,79,82,x,58\n" + text, targets, true);
    EXPECT_NE(out.message.find("\"message\":\"5 of 5 presets imported and checked. Scenes restored: 5."), std::string::npos)
        << out.message;
  }
}

TEST(KnobTurnsDuringAJob, APutCallsCheckedOnlyWhatTheSlotHolds) {
  for (const Player& player : kPlayers) {
    SCOPED_TRACE("seed " + std::to_string(player.seed) + ", a knob every " + std::to_string(player.knob_every_ms) + " ms");
    Pair pair(turning(player));
    settle_in(pair);
    auto exported = of_type(run(pair, "export 1 43", 5000), "exported");
    ASSERT_EQ(exported.size(), 1u);
    const std::string text = text_of(exported[0].json);
    auto one = proto::put_selection(*proto::parse_text(text).collection, 43, 89);
    ASSERT_TRUE(one);
    ASSERT_EQ(one->scenes.count(89), 1u);
    Outcome out = run_and_check(pair, "put 43 89\n" + text, {{89, Target{one->presets[0], one->scenes.at(89)}}}, true);
    EXPECT_TRUE(out.message.find(out.ok ? "P30-3 written and checked. Scenes restored: 1.\"" : "Read back differently: P30-3.") !=
                std::string::npos)
        << out.message;
  }
}

TEST(KnobTurnsDuringAJob, APasteWithScenesCallsCheckedOnlyWhatTheSlotHolds) {
  for (const Player& player : kPlayers) {
    SCOPED_TRACE("seed " + std::to_string(player.seed) + ", a knob every " + std::to_string(player.knob_every_ms) + " ms");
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
    Outcome out = run_and_check(pair, "paste " + std::to_string(target), {{target, t}}, false);
    EXPECT_NE(out.message.find(" Scenes copied too."), std::string::npos) << out.message;
    EXPECT_EQ(out.message.find(" Read back differently.") != std::string::npos, !out.ok) << out.message;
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
