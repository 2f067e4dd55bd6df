/*
 * Puts one session core, made on first use, behind plain C functions that pass bytes as an address
 * and a length. Commands and frames go in and poll moves the core on in time. The two take
 * functions then drain its queues into the shared answer buffer, which the stateless services
 * overwrite as well. Each exported function holds a Guard for its whole run, so none of them may
 * call another.
 */
#include "web-core/src/lib.hpp"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "proto/src/backup.hpp"
#include "proto/src/catalog.hpp"
#include "proto/src/eq_text.hpp"
#include "proto/src/utf8.hpp"
#include "session/src/core.hpp"

namespace {

std::unique_ptr<session::Core> instance;  // made on first use, replaced by reset
std::vector<std::uint8_t> answer;  // reused by every answering call
bool busy = false;

// The core is single-threaded and never calls its host; a call that arrives
// while another is running is a fault of the host.
struct Guard {
  Guard() {
    if (busy) std::abort();
    busy = true;
  }
  ~Guard() { busy = false; }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
};

session::Core& core() {
  if (!instance) instance = std::make_unique<session::Core>();
  return *instance;
}

// Writes the low 32 bits of n, lowest byte first: 300 becomes 2C 01 00 00.
void put_length(std::uint8_t* at, std::size_t n) {
  for (int k = 0; k < 4; ++k) at[k] = static_cast<std::uint8_t>(n >> (8 * k));
}

// The answer buffer: a 4-byte little-endian length, then the bytes.
const std::uint8_t* answer_with(std::size_t length, auto&& fill) {
  answer.resize(4 + length);
  put_length(answer.data(), length);
  fill(answer.data() + 4);
  return answer.data();
}

const std::uint8_t* answer_text(std::string_view text) {
  return answer_with(text.size(), [&](std::uint8_t* at) { std::memcpy(at, text.data(), text.size()); });
}

// Copies nothing: the view is good only while the caller keeps the bytes. A negative length counts
// as empty.
std::string_view lent(const std::uint8_t* address, std::int32_t length) {
  return {reinterpret_cast<const char*>(address), length > 0 ? static_cast<std::size_t>(length) : 0};
}

std::uint64_t to_ms(double now) {
  if (!(now > 0)) return 0;  // negative and not-a-number
  // As a double this bound is 2^64 itself, so whatever passes it fits the cast below, which would
  // be undefined for larger values.
  if (now >= 18446744073709551615.0) return UINT64_MAX;
  return static_cast<std::uint64_t>(now);
}

// Stands for an empty block: a non-null address that is never handed to free.
std::uint8_t no_bytes;

}  // namespace

extern "C" {

std::uint8_t* core_alloc(std::int32_t length) {
  Guard g;
  if (length < 0) std::abort();
  if (length == 0) return &no_bytes;
  void* p = std::calloc(static_cast<std::size_t>(length), 1);
  if (!p) std::abort();
  return static_cast<std::uint8_t*>(p);
}

void core_dealloc(std::uint8_t* address, std::int32_t length) {
  Guard g;
  if (length > 0 && address != &no_bytes) std::free(address);
}

void core_command(const std::uint8_t* address, std::int32_t length) {
  Guard g;
  std::string_view line = lent(address, length);
  if (!proto::is_valid_utf8(line)) line = {};  // matches no command
  core().command(line);
}

void core_midi_in(const std::uint8_t* address, std::int32_t length) {
  Guard g;
  core().midi_in({address, length > 0 ? static_cast<std::size_t>(length) : 0});
}

double core_poll(double now) {
  Guard g;
  auto wait = core().poll(to_ms(now));
  return wait ? static_cast<double>(*wait) : -1.0;
}

const std::uint8_t* core_take_midi() {
  Guard g;
  auto& out = core().exchange().outgoing;
  std::size_t total = 0;
  // Each frame carries its own length inside the outer one: frames of 3 and 5 bytes make 7 + 9 =
  // 16.
  for (const auto& f : out) total += 4 + f.size();
  const std::uint8_t* a = answer_with(total, [&](std::uint8_t* at) {
    for (const auto& f : out) {
      put_length(at, f.size());
      std::memcpy(at + 4, f.data(), f.size());
      at += 4 + f.size();
    }
  });
  out.clear();
  return a;
}

const std::uint8_t* core_take_events() {
  Guard g;
  auto& events = core().exchange().events;
  // Two brackets, then each event with a comma, less the one comma too many: events of 10 and 20
  // bytes make 2 + 11 + 21 - 1 = 33.
  std::size_t total = 2;
  for (const auto& e : events) total += e.size() + 1;
  if (!events.empty()) --total;
  const std::uint8_t* a = answer_with(total, [&](std::uint8_t* at) {
    *at++ = '[';
    bool first = true;
    for (const auto& e : events) {
      if (!first) *at++ = ',';
      first = false;
      std::memcpy(at, e.data(), e.size());
      at += e.size();
    }
    *at = ']';
  });
  events.clear();
  return a;
}

void core_reset() {
  Guard g;
  // The answer buffer is left alone; the next call that needs a core makes a new one.
  instance.reset();
}

const std::uint8_t* core_catalog(const std::uint8_t* address, std::int32_t length) {
  Guard g;
  return answer_text(proto::catalog(lent(address, length)).value_or("null"));
}

const std::uint8_t* core_backup_info(const std::uint8_t* address, std::int32_t length) {
  Guard g;
  return answer_text(proto::backup_info(lent(address, length)));
}

const std::uint8_t* core_text_presets(const std::uint8_t* address, std::int32_t length) {
  Guard g;
  return answer_text(proto::text_presets(lent(address, length)));
}

const std::uint8_t* core_eq_text(std::int32_t band, double raw) {
  Guard g;
  return answer_text(proto::eq_text(band, raw));
}

}  // extern "C"
