#pragma once
// The simulated pedal as its byte-buffer interface shows it, and the frames
// the conformance tests send it. The same code drives the native build of
// that interface and, imported from "pedal", pedal.wasm itself.
#include <cstdint>
#include <cstring>
#include <numeric>
#include <optional>
#include <vector>

#include "proto/src/bytes.hpp"
#include "proto/src/frame.hpp"
#include "sim/abi/pedal_abi.hpp"

namespace sim::conformance {

using proto::Bytes;

inline std::uint32_t length_at(const std::uint8_t* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (std::uint32_t{at[3]} << 24);
}

// The bytes of one answer, copied out at once.
inline Bytes answer_bytes(const std::uint8_t* answer) {
  return Bytes(answer + 4, answer + 4 + length_at(answer));
}

class BytePedal {
 public:
  BytePedal() { pedal_reset(); }

  void receive(const Bytes& message, std::uint64_t now_ms) {
    pedal_receive(message.data(), static_cast<std::int32_t>(message.size()), static_cast<double>(now_ms));
  }
  std::vector<Bytes> take_due(std::uint64_t now_ms) {
    Bytes run = answer_bytes(pedal_take_due(static_cast<double>(now_ms)));
    std::vector<Bytes> frames;
    for (std::size_t at = 0; at + 4 <= run.size();) {
      std::uint32_t n = length_at(run.data() + at);
      frames.emplace_back(run.begin() + at + 4, run.begin() + at + 4 + n);
      at += 4 + n;
    }
    return frames;
  }
  std::optional<std::uint64_t> next_due() {
    double due = pedal_next_due();
    if (due < 0) return std::nullopt;
    return static_cast<std::uint64_t>(due);
  }
  Bytes dump() { return answer_bytes(pedal_dump()); }
  bool load(const Bytes& memory) { return pedal_load(memory.data(), static_cast<std::int32_t>(memory.size())) == 1; }
  void reset() { pedal_reset(); }
};

inline Bytes frame(std::uint8_t command, std::uint32_t address, Bytes payload = {}) {
  return proto::build_frame(command, address, payload);
}
inline Bytes read(std::uint32_t address, Bytes payload = {}) { return frame(proto::cmd::kRead, address, payload); }
inline Bytes data(std::uint32_t address, Bytes payload = {}) { return frame(proto::cmd::kData, address, payload); }
inline Bytes kju(std::uint8_t sub, Bytes payload = {}) {
  return frame(proto::cmd::kKjuRequest, proto::kju_address(sub), payload);
}

inline std::vector<Bytes> ask(BytePedal& pedal, const Bytes& message, std::uint64_t t = 0) {
  pedal.receive(message, t);
  return pedal.take_due(t);
}

// The payload of the one frame answered, when it has that command and
// address; nothing otherwise.
inline std::optional<Bytes> only_payload(const std::vector<Bytes>& out, std::uint8_t command, std::uint32_t address) {
  if (out.size() != 1) return std::nullopt;
  auto f = proto::recognise_frame(out[0]);
  if (!f || f->command != command || f->address != address) return std::nullopt;
  return Bytes(f->payload.begin(), f->payload.end());
}

inline std::uint8_t sum_mod_256(proto::ByteView b) {
  return static_cast<std::uint8_t>(std::accumulate(b.begin(), b.end(), 0u) & 0xFF);
}

}  // namespace sim::conformance
