// Build tool: packs the built site into a C++ source file holding the
// compressed table of files (see shell/src/embedded.hpp).
//
//   toneloom_embed OUTPUT.cpp [--dir FOLDER]... [--file PATH=/served/path]...
//
// The output is rewritten only when its text changes, so an unchanged site
// does not relink the program.
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<unsigned char> read_all(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> compressed(const std::vector<unsigned char>& raw) {
  uLongf length = ::compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> out(length);
  if (::compress2(out.data(), &length, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
    std::cerr << "toneloom_embed: compression failed\n";
    std::exit(1);
  }
  out.resize(length);
  return out;
}

std::string c_string(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned char>(c));
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: toneloom_embed OUTPUT.cpp [--dir FOLDER]... [--file PATH=/served/path]...\n";
    return 2;
  }
  std::map<std::string, fs::path> files;  // served path -> file, sorted as the table must be
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--dir") {
      if (!fs::is_directory(value)) continue;  // a site not built yet is an empty one
      for (const auto& entry : fs::recursive_directory_iterator(value)) {
        if (!entry.is_regular_file()) continue;
        files["/" + fs::relative(entry.path(), value).generic_string()] = entry.path();
      }
    } else if (flag == "--file") {
      const auto equals = value.find('=');
      if (equals == std::string::npos) {
        std::cerr << "toneloom_embed: --file wants PATH=/served/path\n";
        return 2;
      }
      files[value.substr(equals + 1)] = value.substr(0, equals);
    } else {
      std::cerr << "toneloom_embed: unknown flag " << flag << "\n";
      return 2;
    }
  }

  std::ostringstream out;
  out << "// Made by toneloom_embed from the built site; do not edit.\n"
      << "#include \"shell/src/embedded.hpp\"\n\nnamespace shell {\nnamespace {\n";
  std::ostringstream table;
  std::size_t index = 0;
  for (const auto& [served, path] : files) {
    const auto raw = read_all(path);
    const auto packed = compressed(raw);
    out << "const unsigned char f" << index << "[] = {";
    for (std::size_t i = 0; i < packed.size(); ++i) {
      if (i % 24 == 0) out << "\n";
      out << static_cast<unsigned>(packed[i]) << ",";
    }
    out << "};\n";
    table << "    {" << c_string(served) << ", f" << index << ", sizeof f" << index << ", " << raw.size() << "},\n";
    ++index;
  }
  if (files.empty()) {
    out << "}  // namespace\n\nconst EmbeddedTable embedded_site{nullptr, 0};\n";
  } else {
    out << "const EmbeddedFile files[] = {\n" << table.str() << "};\n}  // namespace\n\n"
        << "const EmbeddedTable embedded_site{files, " << files.size() << "};\n";
  }
  out << "\n}  // namespace shell\n";

  const std::string text = out.str();
  std::ifstream old(argv[1], std::ios::binary);
  const std::string before{std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()};
  if (before != text) std::ofstream(argv[1], std::ios::binary) << text;
  return 0;
}
