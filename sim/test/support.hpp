#pragma once
// Helpers for the simulated pedal's tests: a tiny model table of our own,
// frame builders and a pedal that answers at once.
#include <gtest/gtest.h>

#include <numeric>

#include "proto/src/frame.hpp"
#include "proto/src/nibble.hpp"
#include "sim/src/pedal.hpp"

namespace sim::test {

using proto::Bytes;

inline const ModelTable& tiny_models() {
  static const ModelTable t = [] {
    ModelTable m;
    auto knob = [](std::uint8_t i, const char* n, std::uint16_t def, std::uint16_t max = 100, const char* f = "") {
      return ParamSpec{i, n, ParamKind::range, 0, max, def, f};
    };
    for (std::size_t b = 0; b < kBlocks; ++b)
      m[b] = {{static_cast<std::uint16_t>(10 + b), "Plain " + std::to_string(b), {knob(0, "Level", 50), knob(3, "Tone", 20, 40)}}};
    m[7].push_back({300, "Echo",
                    {ParamSpec{0, "Sync", ParamKind::switch_, 0, 1, 0, ""}, knob(1, "Time", 1592, 3980, "Sync"),
                     knob(2, "Mix", 30)}});
    return m;
  }();
  return t;
}

inline Options quiet_options(std::uint32_t seed = 7) {
  Options o;
  o.seed = seed;
  return o;
}

inline Bytes frame(std::uint8_t command, std::uint32_t address, Bytes payload = {}) {
  return proto::build_frame(command, address, payload);
}
inline Bytes read(std::uint32_t address, Bytes payload = {}) { return frame(proto::cmd::kRead, address, payload); }
inline Bytes data(std::uint32_t address, Bytes payload = {}) { return frame(proto::cmd::kData, address, payload); }
inline Bytes kju(std::uint8_t sub, Bytes payload = {}) {
  return frame(proto::cmd::kKjuRequest, proto::kju_address(sub), payload);
}

// Sends one message at time t and takes everything due by then.
inline std::vector<Bytes> ask(Pedal& pedal, const Bytes& message, std::uint64_t t = 0) {
  pedal.receive(message, t);
  return pedal.take_due(t);
}

// The payload of the single frame the pedal answered with, checking its
// command and address.
inline Bytes only_answer(const std::vector<Bytes>& out, std::uint8_t command, std::uint32_t address) {
  EXPECT_EQ(out.size(), 1u);
  if (out.size() != 1) return {};
  auto f = proto::recognise_frame(out[0]);
  EXPECT_TRUE(f.has_value());
  if (!f) return {};
  EXPECT_EQ(f->command, command);
  EXPECT_EQ(f->address, address);
  return Bytes(f->payload.begin(), f->payload.end());
}

inline std::uint8_t sum_mod_256(proto::ByteView b) {
  return static_cast<std::uint8_t>(std::accumulate(b.begin(), b.end(), 0u) & 0xFF);
}

}  // namespace sim::test
