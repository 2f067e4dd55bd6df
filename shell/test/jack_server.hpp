#pragma once
// A user-space JACK server of the test's own, on the dummy driver (these
// machines have no sound hardware). Clients of this process find it through
// JACK_DEFAULT_SERVER; it is stopped by its pid when the object goes.
//
// The name is always the same: JACK keeps at most eight servers in its
// registry and frees a stale entry (a server that did not end cleanly) only
// when a server of the same name starts, so unique names would fill the
// registry for good. The tests that start one take turns (RESOURCE_LOCK jack).
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "shell/test/child.hpp"
#include "shell/test/temp_home.hpp"

namespace shell::testing {

class JackServer {
 public:
  JackServer()
      : name_("toneloom-test"),
        server_variable_("JACK_DEFAULT_SERVER", name_),
        reservation_("JACK_NO_AUDIO_RESERVATION", "1") {
    // Synchronous (-S): a client that runs late holds the cycle up instead of
    // losing that cycle's MIDI, as it would on a busy machine without
    // realtime scheduling. MIDI moves once a cycle: 256 frames (5.3 ms), as
    // shorter cycles overrun again and again while the other tests keep both
    // cores busy, and an overrun cycle can lose its MIDI.
    server_ = Child({"jackd", "-S", "-n", name_, "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "256"});
    if (!server_.started()) return;
    Child wait({"jack_wait", "-w", "-t", "10"});
    for (int i = 0; i < 240 && wait.running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    up_ = !wait.running() && server_.running();
  }

  bool up() const { return up_; }
  const std::string& name() const { return name_; }
  pid_t pid() const { return server_.pid(); }

 private:
  std::string name_;
  ScopedVariable server_variable_;
  ScopedVariable reservation_;
  Child server_;
  bool up_ = false;
};

}  // namespace shell::testing
