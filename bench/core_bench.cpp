// Figures for the core, printed rather than judged. Run it under callgrind
// with collection toggled on the measured_* functions (bench/run does) to get
// instruction counts that do not depend on the machine's load.
#include <cstdio>
#include <cstring>
#include <string>

#include "testing/in_process_core.hpp"

using proto::Bytes;
using testing_pair::InProcessCore;
using testing_pair::Pair;

// Kept out of line so that callgrind can toggle on them by name.
extern "C" __attribute__((noinline)) void measured_idle_poll(session::Core& core, std::uint64_t now) {
  (void)core.poll(now);
}

extern "C" __attribute__((noinline)) void measured_frame(session::Core& core, const Bytes& frame, std::uint64_t now) {
  core.midi_in(frame);
  (void)core.poll(now);
}

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "idle";
  InProcessCore side;
  Pair pair(side, [](const Bytes& m, std::uint64_t now) { return testing_pair::plain_pedal(m, now); });
  pair.command("connect");
  if (!pair.run_to("connected")) {
    std::fprintf(stderr, "the scripted pedal did not connect\n");
    return 1;
  }
  // Just after a keep-alive, so that the measured pass sends nothing.
  pair.run_for(3300);
  const std::uint64_t next_tick = pair.now() + 100;
  if (mode == "idle") {
    measured_idle_poll(side.core, next_tick);
  } else if (mode == "frame") {
    const Bytes knob = proto::build_frame(proto::cmd::kData, 0x10030002, Bytes{0, 12, 3, 0, 40});
    measured_frame(side.core, knob, next_tick);
  } else {
    std::fprintf(stderr, "usage: core_bench idle|frame\n");
    return 2;
  }
  return 0;
}
