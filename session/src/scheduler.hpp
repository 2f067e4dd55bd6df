#pragma once
// The scheduler is `poll`: the controller's coroutines wait on one of three
// small awaiters, each with a deadline, and the scheduler resumes the one
// waiting coroutine as soon as what it waits for is there or its deadline
// has come. Until then it leaves it waiting and reports the deadline as the
// wake time. There is never more than one waiting coroutine: the controller
// does one thing at a time.
#include <coroutine>
#include <optional>

#include "session/src/clock.hpp"
#include "session/src/exchange.hpp"
#include "session/src/task.hpp"

namespace session {

class Scheduler {
 public:
  explicit Scheduler(Exchange& ex) : ex_(ex) {}

  Exchange& exchange() { return ex_; }
  Instant now() const { return Instant::from_ms(ex_.now_ms); }
  Instant in(Duration d) const { return now() + d; }

  // Starts the root coroutine on the first run.
  void start(std::coroutine_handle<> root) { waiting_ = {root, Wake::Now, {}}; }

  // Resumes the waiting coroutine while it can go on; records the wake time.
  void run();

  // Waits until `t`.
  auto until(Instant t) { return Awaiter<Wake::Time>{*this, t}; }
  // The oldest incoming frame, or nothing once `t` has come.
  auto frame_until(Instant t) { return Awaiter<Wake::Frame>{*this, t}; }
  // Until a command is queued or `t` has come.
  auto commands_until(Instant t) { return Awaiter<Wake::Command>{*this, t}; }

 private:
  enum class Wake { Now, Time, Frame, Command };

  struct Waiting {
    std::coroutine_handle<> handle;
    Wake on = Wake::Time;
    Instant deadline;
  };

  bool can_go_on(Wake on, Instant deadline) const {
    switch (on) {
      case Wake::Now: return true;
      case Wake::Frame: if (!ex_.incoming.empty()) return true; break;
      case Wake::Command: if (!ex_.commands.empty()) return true; break;
      case Wake::Time: break;
    }
    return now() >= deadline;
  }

  template <Wake On>
  struct Awaiter {
    Scheduler& s;
    Instant deadline;
    bool await_ready() const { return s.can_go_on(On, deadline); }
    // Out of line: one copy for each awaiter in core.wasm, not one at every wait.
    [[gnu::noinline]] void await_suspend(std::coroutine_handle<> h) {
      s.waiting_ = {h, On, deadline};
    }
    auto await_resume() {
      if constexpr (On == Wake::Frame) {
        std::optional<proto::Bytes> frame;
        if (!s.ex_.incoming.empty()) {
          frame = std::move(s.ex_.incoming.front());
          s.ex_.incoming.erase(s.ex_.incoming.begin());
        }
        return frame;
      }
    }
  };

  Exchange& ex_;
  std::optional<Waiting> waiting_;
};

inline void Scheduler::run() {
  while (waiting_) {
    if (!can_go_on(waiting_->on, waiting_->deadline)) {
      ex_.wake_at(waiting_->deadline.ceil_ms());
      return;
    }
    auto h = waiting_->handle;
    waiting_.reset();
    Trampoline::run(h);
  }
}

}  // namespace session
