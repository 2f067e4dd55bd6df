// Protocol times against the simulated pedal answering at once, on the
// virtual clock, beside the floor that the 5 ms spacing of the core's frames
// allows for the same frames. Run under callgrind (bench/run does) for the
// instructions the core spends: collection is toggled on the core_*
// functions, so the simulated pedal's own work is not counted.
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "proto/src/frame.hpp"
#include "sim/harness/pair.hpp"
#include "testing/core_abi.hpp"

// The heap the core holds: blocks allocated while a core call runs are
// tagged, so that the simulated pedal's own memory is not counted.
namespace {
bool in_core = false;
std::size_t core_live = 0, core_peak = 0;
struct Header {
  std::size_t size;
  bool core;
};
constexpr std::size_t kHeader = sizeof(std::max_align_t);
}  // namespace

void* operator new(std::size_t n) {
  void* p = std::malloc(n + kHeader);
  if (!p) throw std::bad_alloc();
  *static_cast<Header*>(p) = {n, in_core};
  if (in_core && (core_live += n) > core_peak) core_peak = core_live;
  return static_cast<char*>(p) + kHeader;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  void* block = static_cast<char*>(p) - kHeader;
  const Header h = *static_cast<Header*>(block);
  if (h.core) core_live -= h.size;
  std::free(block);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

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

// Calls into the core with its allocations counted.
template <class F>
auto core_call(F&& f) {
  in_core = true;
  auto result = f();
  in_core = false;
  return result;
}

void lend_line(const std::string& line) {
  core_call([&] {
    testing_pair::lend_line(line);
    return 0;
  });
}

// Core and pedal driven by hand, so that only the core's memory is counted.
Run full_backup() {
  sim::Pedal pedal;
  core_call([] { core_reset(); return 0; });
  std::uint64_t now = 0, started = 0;
  std::size_t frames = 0;
  bool connected = false, backing_up = false;
  std::size_t peak_before = 0;
  lend_line("connect");
  while (now < 600000) {
    for (auto& m : pedal.take_due(now)) {
      core_call([&] {
        testing_pair::lend_frame(m);
        return 0;
      });
    }
    const double wait = core_call([&] { return core_poll(static_cast<double>(now)); });
    for (const auto& m : core_call([] { return testing_pair::take_frames(); })) {
      pedal.receive(m, now);
      if (backing_up) ++frames;
    }
    const std::string events = core_call([] { return testing_pair::answer_text(core_take_events()); });
    if (backing_up && events.find("{\"type\":\"backup\"") != std::string::npos) {
      std::printf("%-26s %8zu bytes held by the core at the peak (%zu before the backup)\n",
                  "  memory during the backup", core_peak, peak_before);
      return {now - started, frames};
    }
    if (!connected && now >= 8000) {
      connected = true;
      peak_before = core_live;
      core_peak = core_live;
      backing_up = true;
      started = now;
      lend_line("backup");
      continue;
    }
    std::uint64_t next = wait >= 0 ? now + static_cast<std::uint64_t>(wait) : now + 100;
    if (auto due = pedal.next_due()) next = std::min(next, std::max(*due, now));
    if (!connected) next = std::min<std::uint64_t>(next, 8000);
    now = std::max(next, now);
  }
  return {};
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
  if (what == "backup") {
    print("a full backup", full_backup());
    return 0;
  }
  std::fprintf(stderr, "usage: protocol_bench connect|backup\n");
  return 2;
}
