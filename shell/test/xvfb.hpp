#pragma once
// A virtual X display of the test's own: Xvfb picks a free display number
// and tells it through a pipe (-displayfd); the display goes when the object
// does.
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "shell/test/child.hpp"

namespace shell::testing {

class Xvfb {
 public:
  Xvfb() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    server_ = Child({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1400x960x24", "-nolisten", "tcp", "-ac"},
                    {}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    while (::poll(&ready, 1, 15000) > 0) {
      char c = 0;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }

  // The display's name (":N"), when the server came up.
  const std::optional<std::string>& display() const { return display_; }
  pid_t pid() const { return server_.pid(); }

 private:
  Child server_;
  std::optional<std::string> display_;
};

}  // namespace shell::testing
