// The whole conversation over real MIDI ports: the protocol core (its native
// build, driven as the screens drive it: command, poll, frames out, frames
// in) talks through the bridge to the simulated pedal on a JACK server of the
// test's own, and connects as it would to the pedal on USB.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "shell/device/src/midi.hpp"
#include "shell/device/src/rtmidi_service.hpp"
#include "shell/test/child.hpp"
#include "shell/test/jack_server.hpp"
#include "web-core/src/lib.hpp"

namespace shell {
namespace {

using Json = nlohmann::json;

// The bytes of one of the core's answers: a 4-byte little-endian length, then that many bytes.
std::string answer_bytes(const std::uint8_t* answer) {
  std::uint32_t length = 0;
  std::memcpy(&length, answer, 4);
  return std::string(reinterpret_cast<const char*>(answer + 4), length);
}

TEST(RealMidiPath, TheCoreConnectsToTheSimulatedPedalThroughTheBridge) {
  testing::JackServer jack;
  ASSERT_TRUE(jack.up()) << "jackd did not come up";
  testing::JackPedal pedal({TONELOOM_JACK_PEDAL, "--seed", "7"});
  ASSERT_TRUE(pedal.started());
  ASSERT_TRUE(pedal.ready()) << "the pedal's ports never appeared";

  device::Midi midi(device::platform_services());
  std::mutex lock;
  std::deque<proto::Bytes> arrived;
  std::optional<device::Failure> opened = device::Failure::no_pedal();
  for (int i = 0; i < 100 && opened; ++i) {  // until the pedal's ports are up
    opened = midi.open([&](proto::ByteView m) {
      std::lock_guard hold(lock);
      arrived.emplace_back(m.begin(), m.end());
    });
    if (opened) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(opened) << opened->text();

  core_reset();
  const std::string connect = "connect";
  core_command(reinterpret_cast<const std::uint8_t*>(connect.data()), static_cast<std::int32_t>(connect.size()));
  const auto start = std::chrono::steady_clock::now();
  const auto now_ms = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };

  std::vector<Json> events;
  const auto seen = [&](const char* type) {
    for (const auto& e : events) {
      if (e["type"] == type) return true;
    }
    return false;
  };
  while (now_ms() < 20000 && !seen("disconnected") && !(seen("current") && seen("name"))) {
    std::deque<proto::Bytes> frames;
    {
      std::lock_guard hold(lock);
      frames.swap(arrived);
    }
    for (const auto& frame : frames) core_midi_in(frame.data(), static_cast<std::int32_t>(frame.size()));
    core_poll(now_ms());
    const std::string out = answer_bytes(core_take_midi());
    for (std::size_t at = 0; at + 4 <= out.size();) {
      std::uint32_t length = 0;
      std::memcpy(&length, out.data() + at, 4);
      const proto::Bytes frame(out.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               out.begin() + static_cast<std::ptrdiff_t>(at + 4 + length));
      at += 4 + length;
      const auto sent = midi.send(frame);
      ASSERT_FALSE(sent) << sent->text();
    }
    for (auto& event : Json::parse(answer_bytes(core_take_events()))) events.push_back(std::move(event));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  ASSERT_FALSE(seen("disconnected")) << Json(events).dump();
  ASSERT_TRUE(seen("connected")) << Json(events).dump();
  EXPECT_EQ(events.front()["type"], "connected");
  EXPECT_TRUE(seen("current"));
  EXPECT_TRUE(seen("name"));
  midi.close();
  pedal.stop();
}

}  // namespace
}  // namespace shell
