#pragma once
// A lazy coroutine task: it starts when awaited and, when it finishes, hands
// control back to whoever awaited it. The controller is one long chain of
// these, resumed from `poll`.
//
// The hand-over goes through a trampoline rather than symmetric transfer:
// wasm32 without the tail-call feature cannot make the tail call that
// symmetric transfer needs, and a plain nested resume would let the stack
// grow with every task that finishes without waiting. So a task being
// started or finished only names the coroutine to run next, and the loop in
// `Trampoline::run` resumes it; the stack stays flat however long the chain.
#include <coroutine>
#include <cstdlib>
#include <optional>
#include <utility>

namespace session {

template <class T>
class Task;

// Resumes `first`, then whatever each resumed coroutine named as next, until
// one of them waits for something outside the chain.
struct Trampoline {
  static inline std::coroutine_handle<> next;
  static void run(std::coroutine_handle<> first) {
    next = first;
    while (next) std::exchange(next, {}).resume();
  }
};

namespace detail {

struct PromiseBase {
  std::coroutine_handle<> continuation;

  std::suspend_always initial_suspend() noexcept { return {}; }

  struct Final {
    bool await_ready() noexcept { return false; }
    // Out of line: the same code for every promise type, which the size
    // optimiser folds into one, in place of a copy at each task's end.
    template <class P>
    [[gnu::noinline]] void await_suspend(std::coroutine_handle<P> done) noexcept {
      Trampoline::next = done.promise().continuation;
    }
    void await_resume() noexcept {}
  };
  Final final_suspend() noexcept { return {}; }

  // The core is built without exceptions; nothing may escape a task.
  void unhandled_exception() noexcept { std::abort(); }
};

template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  Task<T> get_return_object() noexcept;
  // Out of line, as Task::await_resume: one copy for each result type in
  // core.wasm, not one at every co_return.
  template <class U>
  [[gnu::noinline]] void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
  T take() { return std::move(*value); }
};

template <>
struct Promise<void> : PromiseBase {
  Task<void> get_return_object() noexcept;
  void return_void() noexcept {}
  void take() noexcept {}
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& other) noexcept : h_(std::exchange(other.h_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      destroy();
      h_ = std::exchange(other.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { destroy(); }

  bool await_ready() const noexcept { return false; }
  // Out of line, as destroy below: the same code for every result type, one
  // copy in core.wasm in place of one at each of the many co_awaits (there
  // the two saved about 6 KB).
  [[gnu::noinline]] void await_suspend(std::coroutine_handle<> awaiting) noexcept {
    h_.promise().continuation = awaiting;
    Trampoline::next = h_;
  }
  // Out of line: one copy for each result type, not one at every co_await.
  [[gnu::noinline]] T await_resume() { return h_.promise().take(); }

  // For the root task, which nobody awaits: start it by hand.
  Handle handle() const noexcept { return h_; }
  bool done() const noexcept { return !h_ || h_.done(); }

 private:
  [[gnu::noinline]] void destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
  return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept {
  return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
}  // namespace detail

}  // namespace session
