#pragma once
// The scripted pair's view of the core through its byte-buffer interface,
// the way the screens use it.
#include "testing/core_abi.hpp"
#include "testing/scripted_pair.hpp"

namespace testing_pair {

struct AbiCore : CoreSide {
  AbiCore() { core_reset(); }

  void command(const std::string& line) override { lend_line(line); }
  void midi_in(const Bytes& frame) override { lend_frame(frame); }
  double poll(std::uint64_t now_ms) override { return core_poll(static_cast<double>(now_ms)); }
  std::vector<Bytes> take_midi() override { return take_frames(); }
  std::vector<std::string> take_events() override { return take_event_texts(); }
};

}  // namespace testing_pair
