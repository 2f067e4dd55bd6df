// Writes the seeds that need a conversation with the pedal, made by the
// simulated pedal and the core on one virtual clock (never from a real
// pedal or a real file):
//   build/fuzz/fuzz_seeds fuzz/corpus
// gives text_form/backup_99 (a backup of all 99 user presets with their
// scenes, about 160 KB), midi/connect_export (the pedal's side of a
// connection and an export, with the command lines where they were given)
// and records/export (the pedal's frames of a stored preset's transfer and
// the scene answers' data, each piece ended by F7).
#include <cstdio>
#include <fstream>
#include <string>

#include "proto/src/frame.hpp"
#include "proto/src/scene_data.hpp"
#include "sim/harness/pair.hpp"

namespace {

void write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
  std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
}

std::string text_of(const std::string& json) {  // the event's "text", unquoted
  const std::string key = "\"text\":\"";
  std::string out;
  for (std::size_t i = json.find(key) + key.size(); json[i] != '"'; ++i) {
    if (json[i] == '\\') ++i, out.push_back(json[i] == 'n' ? '\n' : json[i]);
    else out.push_back(json[i]);
  }
  return out;
}

// The pedal's frames from traffic entry `from` on, as the midi target reads them.
std::string pedal_frames(const sim::Pair& pair, std::size_t from) {
  std::string out;
  for (std::size_t k = from; k < pair.traffic().size(); ++k) {
    const auto& c = pair.traffic()[k];
    if (c.to_pedal || c.bytes.empty() || c.bytes.back() != 0xF7) continue;  // channel messages do not end so
    out.append(c.bytes.begin(), c.bytes.end());
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  {
    sim::Pair pair;
    pair.connect();
    pair.run_for(8000);
    pair.command("backup");
    for (const auto& e : pair.run_until("backup", 300000)) {
      if (e.type == "backup") write(dir + "/text_form/backup_99", text_of(e.json));
    }
  }
  {
    sim::Pair pair;
    std::string midi = std::string("\x00\x00\xF7", 3);  // "connect"
    pair.connect();
    midi += pedal_frames(pair, 0);
    const std::size_t mark = pair.traffic().size();
    pair.command("export 1 3");
    pair.run_until("exported");
    midi += std::string("\x00\x08\xF7", 3) + pedal_frames(pair, mark);  // "export 1 3", line 8 of the target's table
    write(dir + "/midi/connect_export", midi);

    std::string scenes, preset;
    for (std::size_t k = mark; k < pair.traffic().size(); ++k) {
      const auto& c = pair.traffic()[k];
      if (c.to_pedal) continue;
      if (auto kju = proto::recognise_kju_answer(c.bytes); kju && kju->sub == proto::scene_op::kRead) {
        scenes.append(kju->payload.begin() + 1, kju->payload.end());
        scenes.push_back('\xF7');
      } else if (auto f = proto::recognise_frame(c.bytes); f && f->command == proto::cmd::kData &&
                                                          f->address >= 0x00020C00 && f->address < 0x00021200) {
        preset.append(c.bytes.begin(), c.bytes.end());
      }
    }
    write(dir + "/records/export", scenes + preset);
  }
  return 0;
}
