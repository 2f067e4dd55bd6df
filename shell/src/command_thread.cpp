/*
 * Runs submitted calls one at a time on a single worker thread, which sleeps until a call is
 * queued or the destructor asks it to stop.
 */
#include "shell/src/command_thread.hpp"

namespace shell {

CommandThread::CommandThread(const Commands& commands) : commands_(commands), thread_([this] { work(); }) {}

CommandThread::~CommandThread() {
  {
    std::lock_guard hold(lock_);
    stopping_ = true;
    calls_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void CommandThread::submit(std::string name, Json args, Done done) {
  {
    std::lock_guard hold(lock_);
    if (stopping_) return;
    calls_.push_back({std::move(name), std::move(args), std::move(done)});
  }
  wake_.notify_one();
}

void CommandThread::work() {
  for (;;) {
    Call call;
    {
      std::unique_lock hold(lock_);
      wake_.wait(hold, [this] { return stopping_ || !calls_.empty(); });
      if (stopping_) return;
      call = std::move(calls_.front());
      calls_.pop_front();
    }
    // Runs with the lock released, so submit can queue more calls meanwhile, even from inside
    // done.
    call.done(commands_.run(call.name, call.args));
  }
}

}  // namespace shell
