#pragma once
// Programs a test starts for itself (Xvfb, jackd, the program under test):
// started without a shell, stopped by their own pid, never by name.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace shell::testing {

class Child {
 public:
  Child() = default;
  // Starts argv[0] (looked up on PATH) with the given extra environment
  // entries ("NAME=value") on top of this process's own.
  explicit Child(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env = {},
                 const posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) env.emplace_back(*entry);
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (::posix_spawnp(&pid_, args[0], actions, nullptr, args.data(), envp.data()) != 0) pid_ = 0;
  }
  ~Child() { stop(); }
  Child(Child&& other) noexcept : pid_(other.pid_) { other.pid_ = 0; }
  Child& operator=(Child&& other) noexcept {
    stop();
    pid_ = other.pid_;
    other.pid_ = 0;
    return *this;
  }

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // True while the program has not ended.
  bool running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = 0;
      return false;
    }
    return true;
  }

  // Ends the program: SIGTERM, then SIGKILL if it does not go within 5 s.
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
};

}  // namespace shell::testing
