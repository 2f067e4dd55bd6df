#pragma once
// The command language: one text line per player action, such as
// "select 1 5" or "param 2 12 3 40", optionally followed by a line feed and
// a body. Lines are parsed as they arrive; a line that does not parse is
// dropped without a word, so the screens never learn of it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace session {

enum class Verb : std::uint8_t {
  Connect, Select, Save, Copy, Paste, Rename,
  // edits
  Name, Power, Model, Param, Volume, Tempo, Chain, Ctrl, Knob, Exp, ExpRange, ExpVolume,
  Names, Set, Eq, Theme, ReadKju, Scene,
  FilePut, FileName, FileDel, Export, Put, Backup, Restore,
};

enum class SceneVerb : std::uint8_t { Go = 0, Name = 1, Colour = 2, Copy = 3, Remove = 4 };
enum class FileKind : std::uint8_t { Ir = 0, Nam = 1 };

struct Command {
  Verb verb = Verb::Connect;
  // Numeric arguments in the order the line gives them. For "scene": the
  // verb's code, the scene, the argument; for the file commands: the kind,
  // the slot. "eq" keeps its signed band apart.
  std::array<std::uint32_t, 11> n{};
  std::int32_t band = 0;
  std::string text;                  // name, rename, filename, fileput
  std::string body;                  // put and restore: the text; fileput: the file's bytes
  std::vector<std::uint8_t> slots;   // restore

  bool operator==(const Command&) const = default;
};

// Parses one line (valid UTF-8, the cancel line already taken out).
std::optional<Command> parse_command(std::string_view line);

bool is_edit(Verb v);

// Two edits with the same key in one batch: the earlier one is pointless.
struct EditKey {
  Verb verb;
  std::uint32_t a = 0, b = 0;
  bool operator==(const EditKey&) const = default;
};
std::optional<EditKey> edit_key(const Command& c);

}  // namespace session
