#pragma once
// The shell's command thread: the page's calls run here one after another, in
// the order they came, so the window never waits for a command (midi_open may
// take a while) and frames leave in the order they were sent.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "shell/src/commands.hpp"

namespace shell {

class CommandThread {
 public:
  using Done = std::function<void(Result<Json>)>;  // called on the command thread

  explicit CommandThread(const Commands& commands);
  // Finishes the command under way; calls still queued are dropped unanswered.
  ~CommandThread();

  void submit(std::string name, Json args, Done done);

 private:
  struct Call {
    std::string name;
    Json args;
    Done done;
  };
  void work();

  const Commands& commands_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<Call> calls_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace shell
