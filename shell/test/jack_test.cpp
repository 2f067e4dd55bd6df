// The real MIDI path: a JACK server of the test's own, the simulated pedal
// behind virtual ports named "Ampero Mini", and the bridge over RtMidi
// finding it by name, as it would find the pedal on USB.
#include <gtest/gtest.h>

#include <RtMidi.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "proto/src/frame.hpp"
#include "shell/device/src/midi.hpp"
#include "shell/device/src/rtmidi_service.hpp"
#include "shell/src/toneloom_commands.hpp"
#include "shell/test/jack_server.hpp"

namespace shell {
namespace {

using proto::Bytes;

struct Arrivals {
  std::mutex lock;
  std::condition_variable came;
  std::vector<Bytes> messages;

  void deliver(proto::ByteView message) {
    {
      std::lock_guard hold(lock);
      messages.emplace_back(message.begin(), message.end());
    }
    came.notify_all();
  }
  bool wait_for(std::size_t count, std::chrono::milliseconds limit) {
    std::unique_lock hold(lock);
    return came.wait_for(hold, limit, [&] { return messages.size() >= count; });
  }
  std::vector<Bytes> taken() {
    std::lock_guard hold(lock);
    return messages;
  }
};

// The ports that another JACK client sees, to look at from outside.
std::vector<std::string> jack_ports(bool sources) {
  std::vector<std::string> names;
  try {
    if (sources) {
      RtMidiIn look(RtMidi::UNIX_JACK, "toneloom test look");
      for (unsigned i = 0; i < look.getPortCount(); ++i) names.push_back(look.getPortName(i));
    } else {
      RtMidiOut look(RtMidi::UNIX_JACK, "toneloom test look");
      for (unsigned i = 0; i < look.getPortCount(); ++i) names.push_back(look.getPortName(i));
    }
  } catch (const RtMidiError&) {
  }
  return names;
}

bool any_pedal(const std::vector<std::string>& names) {
  for (const auto& name : names) {
    if (device::is_pedal(name)) return true;
  }
  return false;
}

bool any_named(const std::vector<std::string>& names, const std::string& client, const std::string& port) {
  for (const auto& name : names) {
    if (name.starts_with(client) && name.ends_with(":" + port)) return true;
  }
  return false;
}

TEST(RealMidiPath, TheBridgeFindsTheSimulatedPedalOnJackAndARoundTripArrivesWhole) {
  testing::JackServer jack;
  ASSERT_TRUE(jack.up()) << "jackd did not come up";

  device::Midi midi(device::platform_services());
  Arrivals arrivals;
  const auto deliver = [&](proto::ByteView m) { arrivals.deliver(m); };

  // Before the pedal is there, the bridge finds nothing and stays closed.
  const auto before = midi.open(deliver);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->kind, device::Failure::Kind::NoPedal) << before->text();
  EXPECT_FALSE(midi.is_open());

  testing::JackPedal pedal({TONELOOM_JACK_PEDAL});
  ASSERT_TRUE(pedal.started());
  ASSERT_TRUE(pedal.ready()) << "the pedal's ports never appeared";
  ASSERT_TRUE(any_pedal(jack_ports(true)) && any_pedal(jack_ports(false)));

  const auto opened = midi.open(deliver);
  ASSERT_FALSE(opened) << opened->text();
  EXPECT_TRUE(any_named(jack_ports(false), device::kClientName, "in"));
  EXPECT_TRUE(any_named(jack_ports(true), device::kClientName, "out"));

  // Identification through the program's own commands: the pedal's answer
  // comes back as one "midi-in" event holding one whole data frame.
  std::mutex event_lock;
  std::vector<std::pair<std::string, Json>> events;
  Commands commands;
  add_toneloom_commands(
      commands, midi,
      [&](const std::string& event, Json payload) {
        std::lock_guard hold(event_lock);
        events.emplace_back(event, std::move(payload));
      },
      {{"/nonexistent"}, "true"});
  ASSERT_TRUE(commands.run("midi_open", Json::object()).ok());
  const Bytes identify = proto::build_frame(proto::cmd::kRead, 0x00000500);
  const auto sent = commands.run("midi_send", {{"bytes", identify}});
  ASSERT_TRUE(sent.ok()) << sent.error();
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard hold(event_lock);
    if (!events.empty()) break;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  {
    std::lock_guard hold(event_lock);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "midi-in");
    const Bytes heard = events[0].second.get<Bytes>();
    const auto answer = proto::recognise_frame(heard);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->command, proto::cmd::kData);
    EXPECT_EQ(answer->address, 0x00000500u);
    ASSERT_GE(answer->payload.size(), 2u);
    EXPECT_EQ(answer->payload[1], 5);
  }

  // Reopened on the bridge directly: the KJU STUDIO probe and a sync, sent
  // back to back, are answered in order.
  ASSERT_FALSE(midi.open(deliver));
  // The KJU STUDIO probe and a sync, sent back to back, are answered in order.
  ASSERT_FALSE(midi.send(proto::build_frame(proto::cmd::kKjuRequest, proto::kju_address(0x01))));
  ASSERT_FALSE(midi.send(proto::build_frame(proto::cmd::kRead, 0x00000501)));
  ASSERT_TRUE(arrivals.wait_for(2, std::chrono::seconds(5)));
  const auto heard = arrivals.taken();
  ASSERT_EQ(heard.size(), 2u);
  const auto probe = proto::recognise_kju_answer(heard[0]);
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->sub, 0x01);
  const auto sync = proto::recognise_frame(heard[1]);
  ASSERT_TRUE(sync);
  EXPECT_EQ(sync->address, 0x00000501u);
  for (const auto& message : heard) {
    EXPECT_EQ(message.front(), 0xF0);
    EXPECT_EQ(message.back(), 0xF7);
  }

  midi.close();
  EXPECT_FALSE(any_named(jack_ports(false), device::kClientName, "in"));
  EXPECT_EQ(commands.run("midi_send", {{"bytes", identify}}).error(), "the pedal is not open");

  pedal.stop();
}

// A process without realtime scheduling on a loaded machine is now and then
// not run for a while. Such a pause of the pedal's JACK thread holds the cycle
// up and delays the answers; it must not stop the MIDI for good.
TEST(RealMidiPath, APedalHeldUpForAWhileDelaysTheAnswersButStallsNothing) {
  testing::JackServer jack;
  ASSERT_TRUE(jack.up()) << "jackd did not come up";
  const int holds[] = {0, 300, 1500, 0};
  testing::JackPedal pedal({TONELOOM_JACK_PEDAL}, {"TONELOOM_JACK_HOLDS=0,300,1500,0"});
  ASSERT_TRUE(pedal.started());
  ASSERT_TRUE(pedal.ready()) << "the pedal's ports never appeared";

  device::Midi midi(device::platform_services());
  Arrivals arrivals;
  ASSERT_FALSE(midi.open([&](proto::ByteView m) { arrivals.deliver(m); }));
  std::size_t expected = 0;
  for (const int hold : holds) {
    // Identify and sync in turn, each answered at its own address.
    ASSERT_FALSE(midi.send(proto::build_frame(proto::cmd::kRead, 0x00000500 + static_cast<std::uint32_t>(expected % 2))));
    ++expected;
    ASSERT_TRUE(arrivals.wait_for(expected, std::chrono::seconds(5))) << "no answer after a hold of " << hold << " ms";
  }
  const auto heard = arrivals.taken();
  ASSERT_EQ(heard.size(), std::size(holds));
  for (std::size_t i = 0; i < heard.size(); ++i) {
    const auto answer = proto::recognise_frame(heard[i]);
    ASSERT_TRUE(answer) << i;
    EXPECT_EQ(answer->address, 0x00000500u + i % 2);
  }
  midi.close();
  pedal.stop();
}

}  // namespace
}  // namespace shell
