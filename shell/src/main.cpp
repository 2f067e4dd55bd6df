// KJU Toneloom: the desktop program. It opens one window on the embedded
// screens, registers the shared MIDI state and the seven commands, and runs
// until the window is closed.
//
//   toneloom [--dev http://127.0.0.1:PORT/?sim]
//
// --dev points the window at a development server on this computer instead of
// the embedded files, so the screens can use the simulated pedal.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "shell/device/src/rtmidi_service.hpp"
#include "shell/src/app.hpp"
#include "shell/src/command_thread.hpp"
#include "shell/src/files.hpp"
#include "shell/src/platform/launch.hpp"
#include "shell/src/platform/window.hpp"
#include "shell/src/toneloom_commands.hpp"

namespace {

constexpr const char* kCannotOpen = "the editor window could not be opened";

// Only a server on this computer may stand in for the embedded files.
bool is_local_address(std::string_view address) {
  for (const std::string_view host : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
    if (address.starts_with(host)) {
      const std::string_view rest = address.substr(host.size());
      if (rest.empty() || rest.front() == ':' || rest.front() == '/') return true;
    }
  }
  return false;
}

int usage(const std::string& problem) {
  std::cerr << "toneloom: " << problem << "\nusage: toneloom [--dev http://127.0.0.1:PORT/?sim]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> dev_address;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--version") {
      std::cout << shell::kProductName << " " << shell::kVersion << "\n";
      return 0;
    }
    if (flag == "--dev" && i + 1 < argc) {
      dev_address = argv[++i];
      if (!is_local_address(*dev_address)) return usage("--dev takes an address on this computer");
    } else if (flag.starts_with("--g")) {
      // GTK's own flags (--gtk-debug, --g-fatal-warnings ...) are GTK's to read.
    } else {
      return usage("unknown argument " + std::string(flag));
    }
  }

  if (!shell::platform::start_toolkit(&argc, &argv)) {
    std::cerr << kCannotOpen << "\n";
    return 1;
  }

  // The channel outlives the MIDI state, whose receive thread sends into it.
  shell::platform::EventChannel events;
  device::Midi midi(device::platform_services());
  shell::Commands commands;
  shell::add_toneloom_commands(
      commands, midi, [&events](const std::string& event, shell::Json payload) { events.emit(event, payload); },
      {shell::catalog_folders(), shell::platform::kOpenCommand});
  shell::CommandThread command_thread(commands);

  shell::platform::WindowOptions options;
  options.dev_address = dev_address;
  auto window = shell::platform::Window::open(
      options, events, [&command_thread](std::string name, shell::Json args, auto answer) {
        command_thread.submit(std::move(name), std::move(args), std::move(answer));
      });
  if (!window) {
    std::cerr << kCannotOpen << "\n";
    return 1;
  }
  window->run();
  midi.close();
  return 0;
}
