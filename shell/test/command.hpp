#pragma once
// Running a command of the system from a test: what it prints (both streams)
// and its exit status.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace shell::testing {

struct Output {
  std::string text;
  int status = -1;
};

inline Output run(const std::string& command) {
  Output output;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 4096> chunk;
  while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) output.text += chunk.data();
  const int status = ::pclose(pipe);
  output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

// One word for the shell: the test's own paths and names hold no quote.
inline std::string quoted(const std::string& text) { return "'" + text + "'"; }
inline std::string quoted(const char* text) { return quoted(std::string(text)); }
inline std::string quoted(const std::filesystem::path& path) { return quoted(path.string()); }

}  // namespace shell::testing
