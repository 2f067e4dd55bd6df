#pragma once
// The scripted pair's view of the core through its byte-buffer interface,
// the way the screens use it: lend bytes, call, copy the answer out.
#include <cstring>
#include <string>
#include <vector>

#include "testing/scripted_pair.hpp"
#include "web-core/src/lib.hpp"

namespace testing_pair {

inline std::uint32_t answer_length(const std::uint8_t* a) {
  return a[0] | (a[1] << 8) | (a[2] << 16) | (std::uint32_t{a[3]} << 24);
}

inline std::string answer_text(const std::uint8_t* a) {
  return std::string(reinterpret_cast<const char*>(a + 4), answer_length(a));
}

struct AbiCore : CoreSide {
  AbiCore() { core_reset(); }

  template <class F>
  static void lend(const void* bytes, std::size_t n, F&& call) {
    std::uint8_t* at = core_alloc(static_cast<std::int32_t>(n));
    std::memcpy(at, bytes, n);
    call(at, static_cast<std::int32_t>(n));
    core_dealloc(at, static_cast<std::int32_t>(n));
  }

  void command(const std::string& line) override { lend(line.data(), line.size(), core_command); }
  void midi_in(const Bytes& frame) override { lend(frame.data(), frame.size(), core_midi_in); }
  double poll(std::uint64_t now_ms) override { return core_poll(static_cast<double>(now_ms)); }
  std::vector<Bytes> take_midi() override {
    const std::uint8_t* a = core_take_midi();
    std::vector<Bytes> out;
    for (std::uint32_t at = 0, n = answer_length(a); at < n;) {
      std::uint32_t len = answer_length(a + 4 + at);
      out.emplace_back(a + 8 + at, a + 8 + at + len);
      at += 4 + len;
    }
    return out;
  }
  std::vector<std::string> take_events() override { return split_events(answer_text(core_take_events())); }
};

}  // namespace testing_pair
