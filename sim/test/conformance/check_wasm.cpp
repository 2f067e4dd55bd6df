// The wasm build's stand-in for GoogleTest's runner: the host lists the
// tests, runs them one by one and hears each failure through test.fail.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "check.hpp"

extern "C" __attribute__((import_module("test"), import_name("fail"))) void host_fail(const char* file, std::int32_t line,
                                                                                         const char* what,
                                                                                         const char* trace);

namespace check {

namespace {

struct Entry {
  const char* name;
  Body body;
};

std::vector<Entry>& tests() {
  static std::vector<Entry> all;
  return all;
}
std::vector<const char*> traces;
std::int32_t failures = 0;

}  // namespace

void add(const char* name, Body body) { tests().push_back({name, body}); }

void fail(const char* file, int line, const char* what) {
  ++failures;
  std::string trace;
  for (const char* t : traces) trace += std::string(trace.empty() ? "" : " / ") + t;
  host_fail(file, line, what, trace.c_str());
}

Trace::Trace(const char* what) { traces.push_back(what); }
Trace::~Trace() { traces.pop_back(); }

}  // namespace check

namespace {
std::vector<std::uint8_t> room_buffer;
}

extern "C" {

__attribute__((export_name("test_count"))) std::int32_t test_count() {
  return static_cast<std::int32_t>(check::tests().size());
}

__attribute__((export_name("test_name"))) const char* test_name(std::int32_t k) { return check::tests()[k].name; }

// Runs one test; the number of failed checks.
__attribute__((export_name("test_run"))) std::int32_t test_run(std::int32_t k) {
  check::failures = 0;
  check::traces.clear();
  check::tests()[k].body();
  return check::failures;
}

// Where the host puts an answer of pedal.wasm for the test to read.
__attribute__((export_name("room"))) std::uint8_t* room(std::int32_t length) {
  room_buffer.resize(length > 0 ? static_cast<std::size_t>(length) : 1);
  return room_buffer.data();
}

}  // extern "C"
