/*
 * Runs the MIDI bridge against scripted port services, so opening, sending, receiving and failing
 * can be checked without a MIDI system. A test fills in a Script, wraps it in a Bridge, calls the
 * bridge, then compares the returned failure (nullopt means success) with the service's record.
 * Script and record sit in one state shared by the test and the service behind a lock, which lets
 * a test alter the service's behaviour between two calls. The last test builds its services by
 * hand, as it needs several in a chosen order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shell/device/src/midi.hpp"
#include "shell/device/test/scripted_service.hpp"

namespace device {
namespace {

using proto::Bytes;
using testing::Script;
using testing::ScriptedService;

// The pedal is source 1 but destination 0, so a bridge that used one list's index for the other
// would be caught.
Script with_pedal() {
  Script script;
  script.sources = {std::string("Midi Through"), std::string("Ampero Mini MIDI 1")};
  script.destinations = {std::string("Ampero Mini MIDI 1")};
  return script;
}

// A bridge over one scripted service, with a window onto what it did.
struct Bridge {
  explicit Bridge(Script script) {
    auto service = std::make_unique<ScriptedService>(std::move(script));
    // Taken before the service is moved into the bridge; the shared pointer keeps the record
    // readable after the bridge has dropped its clients.
    state = service->state();
    std::vector<std::unique_ptr<PortService>> services;
    services.push_back(std::move(service));
    midi = std::make_unique<Midi>(std::move(services));
  }
  std::optional<Failure> open() {
    // The lambda holds this Bridge's address, so the Bridge must stay where it is once opened.
    // Each message is copied, because the view lives only for the call.
    return midi->open([this](proto::ByteView m) { delivered.emplace_back(m.begin(), m.end()); });
  }
  // Returns a copy made under the lock, so a record taken earlier doesn't change with later calls.
  testing::Record record() {
    std::lock_guard hold(state->lock);
    return state->record;
  }
  // The edit runs with the lock held and must not call record(), which takes the same
  // non-recursive mutex.
  void change(const std::function<void(Script&)>& edit) {
    std::lock_guard hold(state->lock);
    edit(state->script);
  }
  std::shared_ptr<ScriptedService::State> state;
  std::unique_ptr<Midi> midi;
  std::vector<Bytes> delivered;
};

const Bytes kFrame = {0xF0, 0x21, 0x25, 0x7F, 0x4D, 0x50, 0x2D, 0x32, 0x11, 0, 0, 5, 0, 0xF7};

TEST(Midi, OpeningFindsThePedalWithNamedClientsAndPorts) {
  Bridge bridge(with_pedal());
  EXPECT_EQ(bridge.open(), std::nullopt);
  EXPECT_TRUE(bridge.midi->is_open());
  const auto record = bridge.record();
  // One client for input and one for output, both under the same name; the port names below also
  // fix that the input is connected before the output.
  EXPECT_EQ(record.clients_made, (std::vector<std::string>{"KJU Toneloom", "KJU Toneloom"}));
  EXPECT_EQ(record.source_connected, 1u);
  EXPECT_EQ(record.destination_connected, 0u);
  EXPECT_EQ(record.port_names, (std::vector<std::string>{"in", "out"}));
}

TEST(Midi, OfTwoPedalSourcesTheFirstInTheServicesOrderIsTaken) {
  Script script = with_pedal();
  // An unreadable name still takes up its index: 0 is unreadable, 1 is the other model, and 2 is
  // the first match, ahead of 3.
  script.sources = {std::nullopt, std::string("Ampero II Stomp"), std::string("AMPERO MINI"),
                    std::string("Ampero Mini MIDI 2")};
  Bridge bridge(script);
  ASSERT_EQ(bridge.open(), std::nullopt);
  EXPECT_EQ(bridge.record().source_connected, 2u);
}

TEST(Midi, OpeningWithNoPedalFailsNotFoundAndLeavesTheSlotEmpty) {
  Bridge bridge(with_pedal());
  ASSERT_EQ(bridge.open(), std::nullopt);

  bridge.change([](Script& s) { s.sources = {std::string("Midi Through")}; });
  const auto failure = bridge.open();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, Failure::Kind::NoPedal);
  EXPECT_FALSE(bridge.midi->is_open());
  EXPECT_EQ(bridge.record().clients_alive, 0);  // the old link and the new clients are gone

  // A source alone is not enough: with no matching destination the answer is the same as for no
  // pedal at all.
  bridge.change([](Script& s) { s.sources = {std::string("Ampero Mini")}; s.destinations = {}; });
  EXPECT_EQ(bridge.open(), Failure::no_pedal());
  EXPECT_EQ(bridge.record().clients_alive, 0);
}

TEST(Midi, RefusalsWhileOpeningGiveTheirDetailsAndLeaveNothingBehind) {
  struct RefusalCase {
    std::function<void(Script&)> edit;
    std::string text;
  };
  const RefusalCase cases[] = {
      {[](Script& s) { s.absent = true; }, "MIDI connection failed: no MIDI system was found on this computer"},
      {[](Script& s) { s.refuse_input_client = true; }, "MIDI connection failed: MIDI support could not be initialized"},
      {[](Script& s) { s.refuse_output_client = true; }, "MIDI connection failed: MIDI support could not be initialized"},
      {[](Script& s) { s.input_error = PortError::cannot_create; }, "MIDI connection failed: error creating MIDI input port"},
      {[](Script& s) { s.input_error = PortError::cannot_connect; }, "MIDI connection failed: error connecting MIDI input port"},
      {[](Script& s) { s.input_error = PortError::invalid_port; }, "MIDI connection failed: invalid port"},
      {[](Script& s) { s.output_error = PortError::cannot_create; }, "MIDI connection failed: error creating MIDI output port"},
      {[](Script& s) { s.output_error = PortError::invalid_port; }, "MIDI connection failed: invalid port"},
  };
  for (const auto& c : cases) {
    Script script = with_pedal();
    c.edit(script);
    // A new bridge and service for each case, so the counts below belong to that case alone.
    Bridge bridge(script);
    const auto failure = bridge.open();
    ASSERT_TRUE(failure) << c.text;
    EXPECT_EQ(failure->text(), c.text);
    EXPECT_FALSE(bridge.midi->is_open()) << c.text;
    const auto record = bridge.record();
    EXPECT_EQ(record.clients_alive, 0) << c.text;
    EXPECT_FALSE(record.source_connected) << c.text;  // an input made before a refused output is closed
    EXPECT_FALSE(record.handler) << c.text;
  }
}

TEST(Midi, SendingWhileClosedFailsAndClosingTwiceSucceeds) {
  Bridge bridge(with_pedal());
  EXPECT_EQ(bridge.midi->send(kFrame), Failure::message("the pedal is not open"));

  ASSERT_EQ(bridge.open(), std::nullopt);
  EXPECT_EQ(bridge.midi->send(kFrame), std::nullopt);
  bridge.midi->close();
  bridge.midi->close();
  EXPECT_FALSE(bridge.midi->is_open());
  EXPECT_EQ(bridge.record().clients_alive, 0);
  EXPECT_EQ(bridge.midi->send(kFrame)->text(), "the pedal is not open");
  // Just the frame sent while the link was open is recorded; the attempts before opening and after
  // closing never reached the service.
  EXPECT_EQ(bridge.record().sent, (std::vector<Bytes>{kFrame}));
}

TEST(Midi, ARefusedSendFailsAndKeepsTheLinkOpen) {
  Script script = with_pedal();
  script.refuse_send = true;
  Bridge bridge(script);
  ASSERT_EQ(bridge.open(), std::nullopt);
  const auto failure = bridge.midi->send(kFrame);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->text(), "MIDI connection failed: error sending MIDI message to port");
  EXPECT_TRUE(bridge.midi->is_open());

  // The same link carries the next frame without a new open(), unlike after an exception from the
  // service.
  bridge.change([](Script& s) { s.refuse_send = false; });
  EXPECT_EQ(bridge.midi->send(kFrame), std::nullopt);
}

TEST(Midi, AFrameLargerThanOnePacketIsRefusedUnsent) {
  Bridge bridge(with_pedal());
  ASSERT_EQ(bridge.open(), std::nullopt);
  // The limit is on size alone, as these bytes are not a SysEx message: 65536 is refused, 65535
  // passes. The single recorded frame shows that the refused one was stopped before the service.
  EXPECT_EQ(bridge.midi->send(Bytes(65536, 0x01))->text(), "MIDI connection failed: error sending MIDI message to port");
  EXPECT_EQ(bridge.midi->send(Bytes(65535, 0x01)), std::nullopt);
  EXPECT_EQ(bridge.record().sent.size(), 1u);
}

TEST(Midi, OpeningAgainClosesTheOldLinkFirst) {
  Bridge bridge(with_pedal());
  ASSERT_EQ(bridge.open(), std::nullopt);
  ASSERT_EQ(bridge.open(), std::nullopt);
  // Each link has two clients, so four here would mean the first link was still held.
  EXPECT_EQ(bridge.record().clients_alive, 2);
}

TEST(Midi, WhatThePedalSendsArrivesReassembledUntilTheLinkCloses) {
  Bridge bridge(with_pedal());
  ASSERT_EQ(bridge.open(), std::nullopt);
  // With the handler copied from the record, the test plays the MIDI service and feeds in the runs
  // itself.
  auto handler = bridge.record().handler;
  ASSERT_TRUE(handler);
  const Bytes first = {0xF0, 0x01, 0x02};
  // The first run leaves F0 01 02 held. Here F8 is skipped, 03 is added and F7 completes the
  // five-byte message; 90 and 40 then find nothing under way and are dropped.
  const Bytes rest = {0xF8, 0x03, 0xF7, 0x90, 0x40};
  handler(first);
  handler(rest);
  EXPECT_EQ(bridge.delivered, (std::vector<Bytes>{{0xF0, 0x01, 0x02, 0x03, 0xF7}}));
  bridge.midi->close();
  EXPECT_FALSE(bridge.record().handler);
}

TEST(Midi, AFaultInsideMarksTheLockBrokenForGood) {
  Bridge bridge(with_pedal());
  ASSERT_EQ(bridge.open(), std::nullopt);
  bridge.change([](Script& s) { s.throw_on_send = true; });

  const auto fault = bridge.midi->send(kFrame);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->text(), "MIDI connection failed: the scripted service fell over");
  EXPECT_TRUE(bridge.midi->is_broken());

  // The service works again, so the failures that follow come from the bridge's own broken state.
  bridge.change([](Script& s) { s.throw_on_send = false; });
  const std::string poisoned = "poisoned lock: another task failed inside";
  EXPECT_EQ(bridge.midi->send(kFrame)->text(), poisoned);
  EXPECT_EQ(bridge.open()->text(), poisoned);
  bridge.midi->close();  // succeeds and leaves the slot as it is
  EXPECT_TRUE(bridge.midi->is_open());
  EXPECT_TRUE(bridge.midi->is_broken());
}

TEST(Midi, ServicesAreTriedInOrderUntilOneListsThePedal) {
  Script no_clients;
  // The three services cover the ways on: one refuses its input client, one lists no pedal, and
  // the last has it.
  no_clients.refuse_input_client = true;
  Script no_pedal = with_pedal();
  no_pedal.sources = {std::string("Midi Through")};
  auto refusing = std::make_unique<ScriptedService>(no_clients);
  auto empty = std::make_unique<ScriptedService>(no_pedal);
  auto with = std::make_unique<ScriptedService>(with_pedal());
  auto empty_state = empty->state();
  auto with_state = with->state();
  std::vector<std::unique_ptr<PortService>> services;
  services.push_back(std::move(refusing));
  services.push_back(std::move(empty));
  services.push_back(std::move(with));
  Midi midi(std::move(services));

  EXPECT_EQ(midi.open([](proto::ByteView) {}), std::nullopt);
  // The clients made to look through the service without the pedal have been dropped.
  EXPECT_EQ(empty_state->record.clients_alive, 0);
  EXPECT_EQ(with_state->record.clients_alive, 2);
  EXPECT_EQ(with_state->record.source_connected, 1u);

  // With services that all make clients but none lists the pedal: "notfound".
  std::vector<std::unique_ptr<PortService>> two_empty;
  two_empty.push_back(std::make_unique<ScriptedService>(no_pedal));
  // This one refuses its input client. Alone it would give the initialization failure, but since
  // the other service could be listed, the answer is that there is no pedal.
  two_empty.push_back(std::make_unique<ScriptedService>(no_clients));
  Midi nowhere(std::move(two_empty));
  EXPECT_EQ(nowhere.open([](proto::ByteView) {}), Failure::no_pedal());

  // A system that is not there is passed over without being asked for
  // clients; beside one that is there, the pedal is still only not found.
  Script gone = with_pedal();
  // Its script still lists the pedal, so a bridge that asked it anyway would open successfully and
  // fail the test.
  gone.absent = true;
  auto absent = std::make_unique<ScriptedService>(gone);
  auto absent_state = absent->state();
  std::vector<std::unique_ptr<PortService>> one_there;
  one_there.push_back(std::move(absent));
  one_there.push_back(std::make_unique<ScriptedService>(no_pedal));
  Midi beside(std::move(one_there));
  EXPECT_EQ(beside.open([](proto::ByteView) {}), Failure::no_pedal());
  EXPECT_TRUE(absent_state->record.clients_made.empty());
}

}  // namespace
}  // namespace device
