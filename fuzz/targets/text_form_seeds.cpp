// Writes the text-form target's seed texts into the folder given: a tiny
// backup with global settings, two presets and scene data with and without
// a body, and an exported preset. The scene records need their marks and
// check values, which are easier computed than typed, so they are made
// here; the seeds in fuzz/corpus/text_form are this program's output.
//   build-fuzz/text_form_seeds fuzz/corpus/text_form
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "proto/src/text_form.hpp"

namespace {

proto::Record preset(std::uint8_t patch, const char* name) {
  proto::Record r{};
  r[proto::at::kBank] = 1;
  r[proto::at::kPatch] = patch;
  std::memcpy(&r[4], name, std::strlen(name));
  for (std::size_t k = 24; k < r.size(); ++k) r[k] = static_cast<std::uint8_t>(k * 37 + patch);
  return r;
}

void put_le16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v & 0xFF);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

proto::SceneRecord scenes(std::uint16_t mask) {
  proto::SceneRecord s;
  auto& h = s.header;
  h[0] = 'T', h[1] = 'H';
  put_le16(&h[2], mask);
  for (int n = 0; n < 4; ++n) h[12 + n] = static_cast<std::uint8_t>(n * 3), h[16 + n] = static_cast<std::uint8_t>(n + 1);
  put_le16(&h[20], 0x1234);
  if (mask > 1) {
    auto& b = s.body.emplace();
    b[0] = 'T', b[1] = 'S', b[2] = h[20], b[3] = h[21];
    for (std::size_t k = 4; k < b.size(); ++k) b[k] = static_cast<std::uint8_t>(k % 61);
    put_le16(&h[22], proto::scene_check_value(b));
  }
  put_le16(&h[24], proto::scene_check_value(proto::ByteView(h.data(), 24)));
  return s;
}

bool save(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];

  proto::PresetCollection backup;
  backup.globals.emplace();
  for (std::size_t k = 0; k < backup.globals->size(); ++k) (*backup.globals)[k] = static_cast<std::uint8_t>(k);
  backup.presets = {preset(0, "Clean Sky"), preset(4, "Lead & Echo")};
  backup.scenes = {{0, scenes(0x0F)}, {4, scenes(0x01)}};

  proto::PresetCollection exported;
  exported.presets = {preset(10, "Crunch")};
  exported.scenes = {{10, scenes(0x05)}};

  const bool ok = save(dir + "/backup", proto::write_text(backup)) && save(dir + "/exported", proto::write_text(exported));
  return ok ? 0 : 1;
}
