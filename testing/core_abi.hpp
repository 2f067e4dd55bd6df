#pragma once
// The core's byte-buffer interface as a host uses it, for tests, the
// simulated pedal's harness and the benchmarks: lend bytes for one call,
// copy every answer out at once.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "proto/src/bytes.hpp"
#include "web-core/src/lib.hpp"

namespace testing_pair {

inline std::uint32_t answer_length(const std::uint8_t* a) {
  return a[0] | (a[1] << 8) | (a[2] << 16) | (std::uint32_t{a[3]} << 24);
}

inline std::string answer_text(const std::uint8_t* a) {
  return std::string(reinterpret_cast<const char*>(a + 4), answer_length(a));
}

// The core copies what it is lent; the buffer goes back at once.
template <class Call>
void lend(const void* bytes, std::size_t n, Call call) {
  std::uint8_t* at = core_alloc(static_cast<std::int32_t>(n));
  if (n) std::memcpy(at, bytes, n);
  call(at, static_cast<std::int32_t>(n));
  core_dealloc(at, static_cast<std::int32_t>(n));
}

inline void lend_line(std::string_view line) { lend(line.data(), line.size(), core_command); }
inline void lend_frame(proto::ByteView frame) { lend(frame.data(), frame.size(), core_midi_in); }

// The frames of take_midi: a 4-byte length before each.
inline std::vector<proto::Bytes> take_frames() {
  const std::uint8_t* a = core_take_midi();
  std::vector<proto::Bytes> out;
  for (std::uint32_t at = 0, n = answer_length(a); at + 4 <= n;) {
    const std::uint32_t len = answer_length(a + 4 + at);
    out.emplace_back(a + 8 + at, a + 8 + at + len);
    at += 4 + len;
  }
  return out;
}

// The objects of the JSON array that take_events gives.
inline std::vector<std::string> split_events(std::string_view array) {
  std::vector<std::string> out;
  int depth = 0;
  bool in_string = false, escaped = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < array.size(); ++i) {
    const char c = array[i];
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      if (depth++ == 1) start = i;
    } else if (c == '}' || c == ']') {
      if (--depth == 1) out.emplace_back(array.substr(start, i + 1 - start));
    }
  }
  return out;
}

inline std::vector<std::string> take_event_texts() { return split_events(answer_text(core_take_events())); }

}  // namespace testing_pair
