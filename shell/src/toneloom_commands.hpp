#pragma once
// The program's seven commands on the command layer: the file commands and
// the MIDI bridge.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/device/src/midi.hpp"
#include "shell/src/commands.hpp"

namespace shell {

// Sends an event with its payload to every listener of the page. Called from
// any thread; never waits for the page.
using Emit = std::function<void(const std::string& event, Json payload)>;

struct CommandSetting {
  std::vector<std::filesystem::path> catalog_folders;  // where read_catalog looks, in order
  std::string open_command;              // what open_url starts
};

void add_toneloom_commands(Commands& commands, device::Midi& midi, Emit emit, CommandSetting setting);

}  // namespace shell
