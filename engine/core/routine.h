#pragma once
// Stepwise routines as C++20 coroutines.
//
//   Routine<> Blink(Behaviour& b) { for (;;) { co_await WaitSeconds(0.5f); ... } }
//   Routine<int> Count() { co_await NextFrame(); co_return 3; }
//   Routine<> Outer() { int n = co_await Count(); ... }
//
// A routine started with Behaviour::StartRoutine runs its first segment at once. Awaiting
// another routine starts it at once, with the same owner, and resumes with its result.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace engine {

class Behaviour;
class AsyncOperation;

namespace detail {

enum class WaitKind : uint8_t {
  None,
  Frame,
  GameSeconds,
  RealSeconds,
  Predicate,
  FixedStep,
  EndOfFrame,
};

struct RoutineTask;

struct PromiseBase {
  RoutineTask* task = nullptr;
  std::coroutine_handle<> continuation;
  std::exception_ptr exception;
};

// A started routine: its root frame, the innermost frame now suspended, and what it waits for.
struct RoutineTask : std::enable_shared_from_this<RoutineTask> {
  Behaviour* owner = nullptr;
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;
  PromiseBase* rootPromise = nullptr;
  const void* (*resultOf)(PromiseBase*) = nullptr;
  const void* result = nullptr;  // the root's result once done

  WaitKind wait = WaitKind::None;
  float until = 0;                 // game or real time to reach
  uint64_t frame = 0;              // frame of registration
  uint64_t fixedStep = 0;          // fixed step of registration
  std::function<bool()> predicate; // true when the wait is over

  bool running = false;
  bool stopped = false;
  bool done = false;

  ~RoutineTask();
  void DestroyFrames();
};

void RegisterWait(RoutineTask* task);  // called by the awaiters (runtime.cpp)
void ForgetRoutine(Behaviour* owner, const RoutineTask* task);  // drops it from its owner
void ReportRoutineException(std::exception_ptr e);

// A root frame handed from Routine<T> to the scheduler.
struct RoutineFrame {
  std::coroutine_handle<> handle;
  PromiseBase* promise = nullptr;
  const void* (*resultOf)(PromiseBase*) = nullptr;
};

struct FinalAwaiter {
  bool await_ready() noexcept { return false; }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
    PromiseBase& p = h.promise();
    if (p.continuation) {
      if (p.task) p.task->leaf = p.continuation;
      return p.continuation;
    }
    if (p.task) {
      p.task->done = true;
      if (p.exception) ReportRoutineException(p.exception);
    }
    return std::noop_coroutine();
  }
  void await_resume() noexcept {}
};

template <class T>
struct ResultHolder {
  std::optional<T> value;
  void return_value(T v) { value.emplace(std::move(v)); }
  T take() { return std::move(*value); }
  const void* address() const { return value ? &*value : nullptr; }
};
template <>
struct ResultHolder<void> {
  void return_void() {}
  void take() {}
  const void* address() const { return nullptr; }
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Routine {
 public:
  struct promise_type : detail::PromiseBase, detail::ResultHolder<T> {
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    detail::FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { exception = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }

  explicit operator bool() const { return static_cast<bool>(h_); }

  // Hands the frame to the scheduler (Behaviour::StartRoutine).
  detail::RoutineFrame release() && {
    detail::RoutineFrame f;
    f.handle = h_;
    f.promise = h_ ? &h_.promise() : nullptr;
    f.resultOf = [](detail::PromiseBase* p) -> const void* {
      return static_cast<promise_type*>(p)->address();
    };
    h_ = {};
    return f;
  }

  // co_await inner: runs the inner routine at once inside the awaiting one's task.
  struct Awaiter {
    std::coroutine_handle<promise_type> inner;
    bool await_ready() noexcept { return !inner || inner.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> outer) noexcept {
      detail::PromiseBase& op = outer.promise();
      promise_type& ip = inner.promise();
      ip.task = op.task;
      ip.continuation = outer;
      if (op.task) op.task->leaf = inner;
      return inner;
    }
    T await_resume() {
      promise_type& ip = inner.promise();
      if (ip.exception) std::rethrow_exception(ip.exception);
      return ip.take();
    }
  };
  Awaiter operator co_await() && { return Awaiter{h_}; }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  std::coroutine_handle<promise_type> h_;
};

// What StartRoutine gives back: stop it, ask whether it finished, read its result.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<detail::RoutineTask> t) : task_(std::move(t)) {}
  bool valid() const { return static_cast<bool>(task_); }
  bool done() const { return !task_ || task_->done || task_->stopped; }
  bool finished() const { return task_ && task_->done; }  // ran to its end
  bool stopped() const { return task_ && task_->stopped; }
  // The result of a finished Routine<T>; nullptr before.
  template <class T>
  const T* result() const {
    return task_ && task_->done ? static_cast<const T*>(task_->result) : nullptr;
  }
  void Stop();
  const std::shared_ptr<detail::RoutineTask>& task() const { return task_; }

 private:
  std::shared_ptr<detail::RoutineTask> task_;
};

// --- awaitables ---
namespace detail {
template <WaitKind K>
struct SimpleWait {
  bool await_ready() noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    RoutineTask* t = h.promise().task;
    t->leaf = h;
    t->wait = K;
    RegisterWait(t);
  }
  void await_resume() noexcept {}
};
float GameTimeNow();
float RealTimeNow();
}  // namespace detail

// Resumes in the next frame.
struct NextFrame : detail::SimpleWait<detail::WaitKind::Frame> {};
// Resumes after the next fixed step's FixedUpdate.
struct NextFixedStep : detail::SimpleWait<detail::WaitKind::FixedStep> {};
// Resumes at the end of this frame (after LateUpdate and the camera pass).
struct EndOfFrame : detail::SimpleWait<detail::WaitKind::EndOfFrame> {};

// Resumes at the first frame whose game time is >= now + seconds (time scale applies).
struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::RoutineTask* t = h.promise().task;
    t->leaf = h;
    t->wait = detail::WaitKind::GameSeconds;
    t->until = detail::GameTimeNow() + seconds;
    detail::RegisterWait(t);
  }
  void await_resume() noexcept {}
};

// Like WaitSeconds on unscaled real time: slow motion and pause do not hold it.
struct WaitRealSeconds {
  float seconds;
  explicit WaitRealSeconds(float s) : seconds(s) {}
  bool await_ready() noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::RoutineTask* t = h.promise().task;
    t->leaf = h;
    t->wait = detail::WaitKind::RealSeconds;
    t->until = detail::RealTimeNow() + seconds;
    detail::RegisterWait(t);
  }
  void await_resume() noexcept {}
};

// Checked once a frame from the next frame on.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::RoutineTask* t = h.promise().task;
    t->leaf = h;
    t->wait = detail::WaitKind::Predicate;
    t->predicate = std::move(condition);
    detail::RegisterWait(t);
  }
  void await_resume() noexcept {}
};
struct WaitWhile : WaitUntil {
  explicit WaitWhile(std::function<bool()> c)
      : WaitUntil([c = std::move(c)] { return !c(); }) {}
};

// Waits for a routine started elsewhere to end (finished or stopped).
inline WaitUntil operator co_await(const RoutineHandle& h) {
  auto task = h.task();
  return WaitUntil([task] { return !task || task->done || task->stopped; });
}

}  // namespace engine
