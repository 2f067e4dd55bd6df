#include "sim/abi/pedal_abi.hpp"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "sim/src/memory.hpp"
#include "sim/src/pedal.hpp"

namespace {

std::unique_ptr<sim::Pedal> instance;
std::vector<std::uint8_t> answer;

// The one place the virtual pedal is made: everything it holds follows from
// these options alone, so what a player finds in it (its presets, KJU STUDIO
// 1.1) is chosen here and nowhere else.
std::unique_ptr<sim::Pedal> fresh_pedal() {
  // A player trying the editor first sees presets that sound like presets.
  sim::Options options;
  options.demo = true;
  return std::make_unique<sim::Pedal>(options);
}

sim::Pedal& pedal() {
  if (!instance) instance = fresh_pedal();
  return *instance;
}

void put_length(std::uint8_t* at, std::size_t n) {
  for (int k = 0; k < 4; ++k) at[k] = static_cast<std::uint8_t>(n >> (8 * k));
}

std::uint64_t to_ms(double now) {
  if (!(now > 0)) return 0;  // negative and not-a-number
  if (now >= 18446744073709551615.0) return UINT64_MAX;
  return static_cast<std::uint64_t>(now);
}

proto::ByteView lent(const std::uint8_t* address, std::int32_t length) {
  return {address, length > 0 ? static_cast<std::size_t>(length) : 0};
}

}  // namespace

extern "C" {

std::uint8_t* pedal_alloc(std::int32_t length) {
  return static_cast<std::uint8_t*>(std::malloc(length > 0 ? static_cast<std::size_t>(length) : 1));
}

void pedal_dealloc(std::uint8_t* address, std::int32_t) { std::free(address); }

void pedal_reset() { instance = fresh_pedal(); }

void pedal_receive(const std::uint8_t* address, std::int32_t length, double now_ms) {
  pedal().receive(lent(address, length), to_ms(now_ms));
}

const std::uint8_t* pedal_take_due(double now_ms) {
  auto frames = pedal().take_due(to_ms(now_ms));
  std::size_t total = 0;
  for (const auto& f : frames) total += 4 + f.size();
  answer.resize(4 + total);
  put_length(answer.data(), total);
  std::uint8_t* at = answer.data() + 4;
  for (const auto& f : frames) {
    put_length(at, f.size());
    std::memcpy(at + 4, f.data(), f.size());
    at += 4 + f.size();
  }
  return answer.data();
}

double pedal_next_due() {
  auto due = pedal().next_due();
  return due ? static_cast<double>(*due) : -1;
}

const std::uint8_t* pedal_dump() {
  proto::Bytes memory = sim::dump_memory(pedal().state());
  answer.resize(4 + memory.size());
  put_length(answer.data(), memory.size());
  std::memcpy(answer.data() + 4, memory.data(), memory.size());
  return answer.data();
}

std::int32_t pedal_load(const std::uint8_t* address, std::int32_t length) {
  auto state = sim::read_memory(lent(address, length));
  if (!state) return 0;
  auto loaded = fresh_pedal();
  loaded->state() = std::move(*state);
  instance = std::move(loaded);
  return 1;
}

}  // extern "C"
