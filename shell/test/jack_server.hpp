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
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "shell/test/child.hpp"
#include "shell/test/temp_home.hpp"

namespace shell::testing {

class JackServer {
 public:
  explicit JackServer(int period = 256)
      : name_("toneloom-test"),
        server_variable_("JACK_DEFAULT_SERVER", name_),
        reservation_("JACK_NO_AUDIO_RESERVATION", "1") {
    // Synchronous (-S): a client that runs late holds the cycle up instead of
    // losing that cycle's MIDI, as it would on a busy machine without
    // realtime scheduling. MIDI moves once a cycle: 256 frames (5.3 ms) unless
    // a benchmark asks for another period.
    //
    // This server, without realtime scheduling, takes clients that come and
    // go while MIDI flows badly: now and then one's activation is lost, the
    // cycle waits five seconds for it, gives up ("SuspendRefNum error, engine
    // may now behave abnormally") and the clients' MIDI stops for good. So the
    // tests make no client they do not need: the pedal says it is ready in a
    // file (JackPedal) rather than being looked for by listing ports, the
    // bridge finds the server by its socket, and the graph is looked at
    // seldom. The server goes with the test (--pdeathsig), so a test ended by
    // its time limit leaves no server behind to refuse the next one.
    std::vector<std::string> command = {"setpriv", "--pdeathsig", "TERM", "jackd", "-S", "-n", name_};
    command.push_back("--no-realtime");
    for (const char* part : {"-d", "dummy", "-r", "48000", "-p"}) command.emplace_back(part);
    command.push_back(std::to_string(period));
    server_ = Child(command);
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

// The simulated pedal on the test's server, started with the given flags and
// environment; ready() waits (up to 10 s) until it says its ports are open,
// so that what starts next finds it at once.
class JackPedal {
 public:
  explicit JackPedal(const std::vector<std::string>& argv, std::vector<std::string> env = {})
      : marker_(folder_.path() / "ready") {
    env.push_back("TONELOOM_JACK_READY=" + marker_.string());
    pedal_ = Child(argv, env);
  }
  bool started() const { return pedal_.started(); }
  pid_t pid() const { return pedal_.pid(); }
  bool ready() {
    for (int i = 0; i < 200 && pedal_.running(); ++i) {
      if (std::filesystem::exists(marker_)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::filesystem::exists(marker_);
  }
  void stop() { pedal_.stop(); }

 private:
  TempFolder folder_;
  std::filesystem::path marker_;
  Child pedal_;
};

}  // namespace shell::testing
