// The core's cost per poll, against the simulated pedal. Run it under
// callgrind with collection toggled on the measured_* functions (bench/run
// does) to get instruction counts that do not depend on the machine's load.
#include <cstdio>
#include <string>

#include "proto/src/frame.hpp"
#include "sim/harness/pair.hpp"
#include "testing/core_abi.hpp"

// Kept out of line so that callgrind can toggle on them by name.
extern "C" __attribute__((noinline)) void measured_idle_poll(std::uint64_t now) {
  core_poll(static_cast<double>(now));
}

extern "C" __attribute__((noinline)) void measured_frame(const proto::Bytes& frame, std::uint64_t now) {
  testing_pair::lend_frame(frame);
  core_poll(static_cast<double>(now));
}

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "idle";
  sim::Options quiet;
  quiet.kju = false;  // no scene polls: an idle pass with nothing to do
  sim::Pair pair(quiet);
  if (pair.connect().back().type != "connected") {
    std::fprintf(stderr, "the simulated pedal did not connect\n");
    return 1;
  }
  pair.run_for(8000);  // the names are read
  // The moment of the next tick, just after a keep-alive went out.
  pair.run_until("never", 3200);
  const std::uint64_t tick = pair.now() + 100;
  if (mode == "idle") {
    measured_idle_poll(tick);
  } else if (mode == "frame") {
    const proto::Bytes knob = proto::build_frame(proto::cmd::kData, 0x10030002, proto::Bytes{0, 12, 3, 0, 40});
    measured_frame(knob, tick);
  } else {
    std::fprintf(stderr, "usage: core_bench idle|frame\n");
    return 2;
  }
  return 0;
}
