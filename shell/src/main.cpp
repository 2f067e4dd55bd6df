// KJU Toneloom: the desktop program. It opens one window on the embedded
// screens, registers the shared MIDI state and the seven commands, and runs
// until the window is closed.
//
//   toneloom [--dev http://127.0.0.1:PORT/?sim] [--version] [--help]
//
// --dev points the window at a development server on this computer instead of
// the embedded files, so the screens can use the simulated pedal.
#include <cstdlib>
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

constexpr const char* kCannotOpen = "toneloom: the editor window could not be opened";

constexpr const char* kUsage =
    "usage: toneloom [--dev URL] [--version] [--help]\n"
    "Opens the KJU Toneloom window, finds the Ampero Mini on USB MIDI and connects to it.\n"
    "\n"
    "  --dev URL    show the page of a development server on this computer\n"
    "               (http://127.0.0.1:PORT/?sim, also localhost or [::1]) instead of\n"
    "               the editor carried inside the program\n"
    "  --version    print the program's name and version, and end\n"
    "  --help       print this text, and end\n"
    "\n"
    "TONELOOM_DEBUG=1 lets the MIDI libraries print their own messages.\n";

// Why the toolkit found nothing to show a window on, when that can be told.
std::string why_no_window() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
    return "toneloom: cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set)";
  }
  std::string shown;
  if (x11 != nullptr && *x11 != '\0') shown += std::string("DISPLAY=") + x11;
  if (wayland != nullptr && *wayland != '\0') shown += (shown.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + wayland;
  return "toneloom: cannot open a window: the display could not be reached (" + shown + ")";
}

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
  std::cerr << "toneloom: " << problem << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> dev_address;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (flag == "--version") {
      std::cout << shell::kProductName << " " << shell::kVersion << "\n";
      return 0;
    }
    if (flag == "--dev") {
      if (i + 1 >= argc) return usage("--dev takes an address on this computer");
      dev_address = argv[++i];
      if (!is_local_address(*dev_address)) return usage("--dev takes an address on this computer");
    } else if (flag.starts_with("--g")) {
      // GTK's own flags (--gtk-debug, --g-fatal-warnings ...) are GTK's to read.
    } else {
      return usage("unknown argument " + std::string(flag));
    }
  }

  if (!shell::platform::start_toolkit(&argc, &argv)) {
    std::cerr << why_no_window() << "\n";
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
