// Protocol times against the simulated pedal answering at once, on the
// virtual clock, beside the floor that the 5 ms spacing of the core's frames
// allows for the same frames. Run under callgrind (bench/run does) for the
// instructions the core spends: collection is toggled on the core_*
// functions, so the simulated pedal's own work is not counted.
#include <cstdio>
#include <string>

#include "proto/src/frame.hpp"
#include "sim/harness/pair.hpp"

namespace {

struct Run {
  std::uint64_t took_ms = 0;
  std::size_t frames = 0;  // sent by the core
};

Run connect_with_names() {
  sim::Pair pair;
  pair.command("connect");
  std::size_t names = 0;
  std::uint64_t last = 0;
  while (names < 99 && pair.now() < 60000) {
    for (const auto& e : pair.run_until("name", 60000)) {
      if (e.type == "name") ++names, last = e.at;
      if (e.type == "disconnected") return {};
    }
  }
  Run r;
  r.took_ms = last;
  for (const auto& c : pair.traffic())
    if (c.to_pedal && c.at <= last) ++r.frames;
  return r;
}

void print(const char* what, const Run& r) {
  const std::uint64_t floor = r.frames > 0 ? (r.frames - 1) * 5 : 0;
  std::printf("%-26s %6llu ms virtual   floor %6llu ms (%zu frames at 5 ms)\n", what,
              static_cast<unsigned long long>(r.took_ms), static_cast<unsigned long long>(floor), r.frames);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "connect";
  if (what == "connect") {
    print("connect to the 99th name", connect_with_names());
    return 0;
  }
  std::fprintf(stderr, "usage: protocol_bench connect\n");
  return 2;
}
