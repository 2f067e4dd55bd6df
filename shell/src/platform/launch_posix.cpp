#include "shell/src/platform/launch.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>

extern char** environ;

namespace shell::platform {

std::optional<std::string> launch(const std::string& program, const std::string& argument) {
  std::string name = program;
  std::string arg = argument;
  char* argv[] = {name.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp reports a program that cannot be found or run as its result.
  const int error = ::posix_spawnp(&pid, name.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) return std::error_code(error, std::generic_category()).message();
  // Nobody waits for the browser; a thread of its own reaps the child.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return std::nullopt;
}

}  // namespace shell::platform
