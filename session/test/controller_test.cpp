/*
 * Runs the session controller against a scripted pedal and checks which events it sends and when.
 * In the connection tests a command goes in through Pair, the frames the core sends reach an
 * answering lambda, and its answers come back after a delay counted in milliseconds of the test's
 * own clock. The flood and batch tests feed the core directly and check that its queues empty. The
 * remaining tests need no core: they call superseded, compare_with_stored and event::current on
 * values built here.
 */
#include "session/src/controller.hpp"

#include <gtest/gtest.h>

#include "testing/in_process_core.hpp"

namespace session {
namespace {

using proto::Bytes;
using testing_pair::Answer;
using testing_pair::InProcessCore;
using testing_pair::Pair;
using testing_pair::plain_pedal;

Bytes data(std::uint32_t address, Bytes payload = {}) { return proto::build_frame(proto::cmd::kData, address, payload); }


struct ConnectCase {
  const char* what;
  std::optional<Bytes> identification;  // nothing: silence
  // An empty optional means that no answer comes at all, while Bytes{} is an answer without
  // payload, which is enough for the sync step.
  std::optional<Bytes> sync;
  std::optional<Bytes> probe;
  std::string event;
  // The times add up from the steps: identification goes out at 0 and is answered at 1, sync goes
  // out at 5 and the probe at 10, so a full connection is reported at 11. A step left waiting runs
  // to its limit: 2000 for identification, 5 + 2000 for sync, 10 + 1500 for the probe.
  std::uint64_t at;  // when the event comes, with answers 1 ms after each request
};

TEST(Connect, IdentifiesSynchronisesAndProbesForKjuStudio) {
  const std::string kju = "{\"type\":\"connected\",\"kju\":{\"major\":1,\"minor\":1,\"settings\":true,\"eq\":true,\"scenes\":true}}";
  const std::string none = "{\"type\":\"connected\",\"kju\":null}";
  // A usable probe answer is 0, 1, major, minor and feature bits, where 1 stands for settings, 2
  // for eq and 4 for scenes; so 5 gives settings and scenes without eq. A refusal, with 1 in
  // front, leaves the wait running to 1510, whereas a short answer or one of another kind ends it
  // at 11. Either way the pedal still counts as connected, with kju null.
  const ConnectCase cases[] = {
      {"a pedal with the add-on", Bytes{0, 5}, Bytes{0}, Bytes{0, 1, 1, 1, 7}, kju, 11},
      {"identification with more bytes", Bytes{9, 5, 1, 2}, Bytes{}, Bytes{0, 1, 1, 1, 7}, kju, 11},
      {"features picked bit by bit",
       Bytes{0, 5}, Bytes{0}, Bytes{0, 1, 2, 3, 5},
       "{\"type\":\"connected\",\"kju\":{\"major\":2,\"minor\":3,\"settings\":true,\"eq\":false,\"scenes\":true}}", 11},
      {"probe refused", Bytes{0, 5}, Bytes{0}, Bytes{1, 1, 1, 1, 7}, none, 1510},
      {"probe unanswered", Bytes{0, 5}, Bytes{0}, std::nullopt, none, 1510},
      {"probe answer too short", Bytes{0, 5}, Bytes{0}, Bytes{0, 1, 1, 1}, none, 11},
      {"probe answer of another kind", Bytes{0, 5}, Bytes{0}, Bytes{0, 2, 1, 1, 7}, none, 11},
      {"not an Ampero Mini", Bytes{5}, {}, {},
       "{\"type\":\"disconnected\",\"why\":\"the device found is not an Ampero Mini\"}", 1},
      {"another device", Bytes{0, 6}, {}, {},
       "{\"type\":\"disconnected\",\"why\":\"the device found is not an Ampero Mini\"}", 1},
      {"silence", std::nullopt, {}, {},
       "{\"type\":\"disconnected\",\"why\":\"the pedal did not answer (identification)\"}", 2000},
      {"no sync", Bytes{0, 5}, std::nullopt, {},
       "{\"type\":\"disconnected\",\"why\":\"the pedal did not answer (sync)\"}", 2005},
  };
  for (const auto& c : cases) {
    InProcessCore core;
    Pair pair(core, [&](const Bytes& m, std::uint64_t) -> std::vector<Answer> {
      auto f = proto::recognise_frame(m);
      std::optional<Bytes> a;
      if (f->command == proto::cmd::kRead && f->address == 0x500) a = c.identification;
      if (f->command == proto::cmd::kRead && f->address == 0x501) a = c.sync;
      // Without a probe answer this falls through with `a` still empty, so the pedal stays silent.
      if (f->command == proto::cmd::kKjuRequest && c.probe)
        return {{proto::build_frame(proto::cmd::kKjuAnswer, f->address, *c.probe)}};
      if (!a) return {};
      return {{data(f->address, *a)}};
    });
    pair.command("connect");
    // Long enough for the slowest case, whose event comes at 2005.
    pair.run_for(4000);
    ASSERT_FALSE(pair.events.empty()) << c.what;
    EXPECT_EQ(pair.events[0].json, c.event) << c.what;
    EXPECT_EQ(pair.events[0].at, c.at) << c.what;
  }
}

TEST(Connect, AProbeRefusalDoesNotEndTheWaitForTheRealAnswer) {
  InProcessCore core;
  Pair pair(core, [](const Bytes& m, std::uint64_t now) -> std::vector<Answer> {
    if (proto::recognise_frame(m)->command != proto::cmd::kKjuRequest) return plain_pedal(m, now);
    auto kju = [](Bytes p) { return proto::build_frame(proto::cmd::kKjuAnswer, 0x4B4A5501, p); };
    // The probe goes out at 10. The refusal at 11 and the empty answer at 12 must both be passed
    // over, so that the real answer, 300 ms after the request, is reported at 310. Its feature
    // bits of 4 mean scenes alone.
    return {{kju(Bytes{1}), 1}, {kju(Bytes{}), 2}, {kju(Bytes{0, 1, 1, 1, 4}), 300}};
  });
  pair.command("connect");
  auto ev = pair.run_to("connected");
  ASSERT_TRUE(ev);
  EXPECT_NE(ev->json.find("\"scenes\":true"), std::string::npos);
  EXPECT_EQ(ev->at, 310u);
}

TEST(IdleWork, AFloodOfUnaskedFramesIsDroppedAtTheNextPass) {
  InProcessCore core;
  Pair pair(core, [](const Bytes& m, std::uint64_t now) { return plain_pedal(m, now); });
  pair.command("connect");
  ASSERT_TRUE(pair.run_to("connected"));
  // These frames answer no request, so no waiting step takes them out of the queue; the idle pass
  // has to, or the queue would keep growing.
  for (int i = 0; i < 20000; ++i) core.midi_in(data(0x10030002, Bytes{0, 1, 0, 3}));
  pair.run_for(101);
  EXPECT_TRUE(core.core.exchange().incoming.empty());

  InProcessCore idle;  // nobody connected: frames are not kept either
  for (int i = 0; i < 20000; ++i) idle.midi_in(data(0x10030002));
  idle.poll(0);
  idle.poll(100);
  EXPECT_TRUE(idle.core.exchange().incoming.empty());
}

TEST(Batch, ManyCommandsWhileUnconnectedRunWithoutGrowingTheStack) {
  InProcessCore core;
  // Each command finishes without waiting for the pedal, which is the case where nested resumes
  // would pile up on the stack. One poll must work through the whole queue, and a select while
  // unconnected must leave no event behind.
  for (int i = 0; i < 300000; ++i) core.command("select 1 5");
  core.poll(0);
  EXPECT_TRUE(core.core.exchange().commands.empty());
  EXPECT_TRUE(core.take_events().empty());
}

struct BatchCase {
  std::vector<std::string> lines;
  std::vector<bool> runs;
};

// Other edits in between do not save the earlier one: the first tempo is dropped although a volume
// stands between the two. A select in between does save it, because the earlier edit belongs to
// the preset that was current before the switch. For param the first three numbers say what is
// edited and the last is the value, so 2 12 3 and 2 12 4 are different things.
TEST(Batch, AnEditIsDroppedOnlyWhenALaterEditOfTheSameThingFollowsDirectly) {
  const BatchCase cases[] = {
      {{"param 2 12 3 40", "param 2 12 3 41"}, {false, true}},
      {{"param 2 12 3 40", "select 1 5", "param 2 12 3 41"}, {true, true, true}},
      {{"param 2 12 3 40", "param 2 12 4 40"}, {true, true}},
      {{"tempo 120", "tempo 90"}, {false, true}},
      {{"tempo 120", "volume 50", "tempo 90"}, {false, true, true}},
      {{"power 1 1", "power 1 0", "power 1 1"}, {false, false, true}},
      {{"select 1 5", "select 1 6"}, {true, true}},  // only edits are superseded
      {{"name 1 0 A", "model 2 4", "name 1 0 B"}, {false, true, true}},
  };
  for (const auto& c : cases) {
    std::vector<Command> batch;
    // Each line must parse, since the result is dereferenced unchecked, and `runs` needs one entry
    // for each line.
    for (const auto& l : c.lines) batch.push_back(*parse_command(l));
    for (std::size_t i = 0; i < batch.size(); ++i)
      EXPECT_EQ(!superseded(batch, i), c.runs[i]) << c.lines[0] << " ... line " << i;
  }
}

}  // namespace
}  // namespace session

namespace session {
namespace {

// A record with the usual chain, a name and a value or two.
proto::Record stored_record() {
  proto::Record r{};
  r[proto::at::kVolume] = 50;
  r[proto::at::kName] = 'A';
  proto::set_chain(r, proto::Chain{0, 1, 2, 3, 4, 5, 6, 7, 8});
  return r;
}

// Takes the record by value, so the caller's copy keeps its order. With these 18 bytes zeroed,
// preset_chain finds no order in the record.
proto::Record hidden_chain(proto::Record r) {
  std::fill(r.begin() + proto::at::kChain, r.begin() + proto::at::kChain + 18, 0);
  return r;
}

TEST(StoredComparison, TheStoredOrderStandsInForAHiddenOneOnlyWhenNothingElseDiffers) {
  const proto::Record stored = stored_record();
  proto::Record moved = stored;
  proto::set_chain(moved, proto::Chain{0, 1, 2, 3, 4, 5, 8, 6, 7});
  proto::Record louder = stored;
  louder[proto::at::kVolume] = 51;
  proto::Record other_ctrl = stored;
  other_ctrl[26] = 1;  // CTRL takes no part in sounding the same
  struct Case {
    const char* what;
    proto::Record current;
    bool saved, chain_unknown;
    std::optional<proto::Chain> chain_after;
  };
  const Case cases[] = {
      {"shown order, the same", stored, true, false, proto::preset_chain(stored)},
      {"shown order, moved", moved, false, false, proto::preset_chain(moved)},
      {"hidden order, nothing else differs", hidden_chain(stored), true, false, proto::preset_chain(stored)},
      {"hidden order, only CTRL differs", hidden_chain(other_ctrl), true, false, proto::preset_chain(stored)},
      {"hidden order, the volume differs", hidden_chain(louder), false, true, std::nullopt},
  };
  for (const Case& c : cases) {
    // A fresh copy, because the comparison may write to it: when the order is hidden and the rest
    // sounds the same, the stored order is filled in. When the volume differs too, the order stays
    // unknown and preset_chain still gives nothing.
    proto::Record current = c.current;
    const event::Stored said = compare_with_stored(current, stored);
    EXPECT_TRUE(said.known) << c.what;
    EXPECT_EQ(said.saved, c.saved) << c.what;
    EXPECT_EQ(said.chain_unknown, c.chain_unknown) << c.what;
    EXPECT_EQ(proto::preset_chain(current), c.chain_after) << c.what;
  }
}

TEST(StoredComparison, TheCurrentEventSaysWhatTheStoredPresetToldOnlyWhenItWasRead) {
  const proto::Record r = stored_record();
  const std::string plain = event::current(1, 4, r);
  EXPECT_EQ(plain.find("\"saved\""), std::string::npos);
  // The three flags are known, saved and chain_unknown. The closing brace straight after the saved
  // value shows that chainKnown is left out when the order is known; it appears, as false, only in
  // the unknown case below.
  EXPECT_NE(event::current(1, 4, r, {true, true, false}).find(",\"saved\":true}"), std::string::npos);
  const std::string unknown = event::current(1, 4, hidden_chain(r), {true, false, true});
  EXPECT_NE(unknown.find("\"chain\":null"), std::string::npos);
  EXPECT_NE(unknown.find(",\"saved\":false,\"chainKnown\":false}"), std::string::npos);
}

}  // namespace
}  // namespace session
