// toneloom-jack-pedal: the simulated pedal behind real MIDI ports. It opens
// virtual JACK MIDI ports named "Ampero Mini" through RtMidi, so the shell's
// bridge finds it by name, opens it and talks to it exactly as it would to
// the pedal on USB.
//
//   toneloom-jack-pedal [the dev server's pedal and fault flags]
//
// It takes the simulated pedal's flags as toneloom-sim does (--seed, --kju
// on|off, the faults; --port and --site mean nothing here) and runs until
// SIGTERM or SIGINT. Start it with JACK_DEFAULT_SERVER naming
// the JACK server to use; "ready" on standard output (and in the file that
// TONELOOM_JACK_READY names) says the ports are open.
// With TONELOOM_WIRE_MARKS naming a file, it writes there, once, when it has
// sent the last packet of user preset 98 (the editor's 99th name): the
// milliseconds since the editor's first message and the messages heard.
// With TONELOOM_JACK_HOLDS naming milliseconds ("0,300,1500"), the n-th
// message heard holds JACK's process thread up for the n-th of them, as a
// loaded machine does to a client without realtime scheduling.
#include <RtMidi.h>
#include <sys/prctl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include "proto/src/frame.hpp"
#include "sim/src/pedal.hpp"
#include "sim/src/server.hpp"

namespace {

std::atomic<bool> stopping{false};

void stop(int) { stopping = true; }

// Messages from the editor, handed over from JACK's process thread.
struct Inbox {
  std::mutex lock;
  std::condition_variable arrived;
  std::deque<proto::Bytes> messages;
  std::deque<int> holds_ms;  // read only on JACK's process thread
};

std::deque<int> holds_from(const char* text) {
  std::deque<int> holds;
  std::string rest = text != nullptr ? text : "";
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    holds.push_back(std::atoi(rest.substr(0, comma).c_str()));
    rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
  }
  return holds;
}

void received(double, std::vector<unsigned char>* message, void* inbox_data) {
  if (message == nullptr || message->empty()) return;
  auto* inbox = static_cast<Inbox*>(inbox_data);
  if (!inbox->holds_ms.empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(inbox->holds_ms.front()));
    inbox->holds_ms.pop_front();
  }
  {
    std::lock_guard hold(inbox->lock);
    inbox->messages.emplace_back(message->begin(), message->end());
  }
  inbox->arrived.notify_one();
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = sim::parse_flags(argc, argv, {});
  if (std::holds_alternative<sim::HelpWanted>(parsed)) {
    std::cout << "toneloom-jack-pedal: the simulated pedal behind JACK MIDI ports named \"Ampero Mini\"\n"
              << sim::usage();
    return 0;
  }
  if (const auto* error = std::get_if<sim::FlagError>(&parsed)) {
    std::cerr << "toneloom-jack-pedal: " << error->text << "\n\n" << sim::usage();
    return 2;
  }
  const sim::Options options = std::get<sim::ServerConfig>(parsed).pedal;
  const std::string name = "Ampero Mini";

  std::signal(SIGTERM, stop);
  std::signal(SIGINT, stop);
  // It goes with whoever started it (a test, the run script), so no pedal is
  // left behind on a server when they end without stopping it.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);

  Inbox inbox;
  inbox.holds_ms = holds_from(std::getenv("TONELOOM_JACK_HOLDS"));
  sim::Pedal pedal(options);
  try {
    RtMidiIn in(RtMidi::UNIX_JACK, name);
    RtMidiOut out(RtMidi::UNIX_JACK, name);
    in.ignoreTypes(false, false, false);
    in.setCallback(received, &inbox);
    in.openVirtualPort(name);
    out.openVirtualPort(name);
    std::cout << "ready" << std::endl;
    // Told in a file too, for a test that waits for the ports without
    // listing them (each listing is one more JACK client coming and going).
    if (const char* ready = std::getenv("TONELOOM_JACK_READY")) std::ofstream(ready) << "ready\n";

    const auto start = std::chrono::steady_clock::now();
    const auto now_ms = [&] {
      return static_cast<std::uint64_t>(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    };
    const char* marks = std::getenv("TONELOOM_WIRE_MARKS");
    std::optional<std::uint64_t> first_heard;
    std::uint64_t heard = 0;
    bool names_marked = false;
    const auto mark_names = [&](const proto::Bytes& answer) {
      auto f = proto::recognise_frame(answer);
      if (names_marked || !f || f->address != 0x00021000u || f->payload.size() < 2 || f->payload[0] != 1 ||
          f->payload[1] != 98)
        return;
      names_marked = true;
      std::ofstream(marks) << "names " << now_ms() - first_heard.value_or(0) << " " << heard << "\n";
    };
    while (!stopping) {
      std::deque<proto::Bytes> messages;
      {
        std::unique_lock hold(inbox.lock);
        // Wake for the next message, the pedal's next due answer, or a look
        // at the stop flag, whichever comes first.
        auto wait = std::chrono::milliseconds(50);
        if (const auto due = pedal.next_due()) {
          const auto until = *due > now_ms() ? *due - now_ms() : 0;
          wait = std::min(wait, std::chrono::milliseconds(until));
        }
        inbox.arrived.wait_for(hold, wait, [&] { return !inbox.messages.empty(); });
        messages.swap(inbox.messages);
      }
      for (const auto& message : messages) {
        if (!first_heard) first_heard = now_ms();
        ++heard;
        pedal.receive(message, now_ms());
      }
      for (const auto& answer : pedal.take_due(now_ms())) {
        out.sendMessage(&answer);
        if (marks) mark_names(answer);
      }
    }
  } catch (const RtMidiError& error) {
    std::cerr << "toneloom-jack-pedal: " << error.getMessage() << "\n";
    return 1;
  }
  return 0;
}
