#pragma once
// One conversation step run as the root coroutine and polled by hand, for
// tests of the conversation primitives.
#include <algorithm>
#include <optional>

#include "session/src/pedal.hpp"

namespace testing_pair {

using session::Exchange;
using session::Pedal;
using session::Scheduler;
using session::Task;
using Bytes = proto::Bytes;

struct Rig {
  Exchange ex;
  Scheduler s{ex};
  Pedal pedal{s};
  Task<> root;

  template <class T>
  void start(Task<T> step, std::optional<T>& out) {
    root = [](Task<T> t, std::optional<T>& o) -> Task<> { o.emplace(co_await std::move(t)); }(std::move(step), out);
    s.start(root.handle());
    at(ex.now_ms);
  }
  void start(Task<> step) {
    root = [](Task<> t) -> Task<> { co_await std::move(t); }(std::move(step));
    s.start(root.handle());
    at(ex.now_ms);
  }
  // A poll at `ms`: gives the wake time the scheduler asked for.
  std::optional<std::uint64_t> at(std::uint64_t ms) {
    ex.now_ms = std::max(ex.now_ms, ms);
    ex.wake_ms.reset();
    s.run();
    return ex.wake_ms;
  }
  void from_pedal(Bytes frame) { ex.incoming.push_back(std::move(frame)); }
};

}  // namespace testing_pair
