#pragma once
// Stepwise routines as C++20 coroutines.
//
//   Routine<> Blink(Behaviour& b) { for (;;) { co_await WaitSeconds(0.5f); ... } }
//   Routine<int> Count() { co_await NextFrame(); co_return 3; }
//   Routine<> Outer() { int n = co_await Count(); ... }
//   Routine<bool> Ask() { while (!answered) co_yield false; co_return yes; }  // one value a frame
//
// A routine started with Behaviour::StartRoutine runs its first segment at once. Awaiting
// another routine starts it at once, with the same owner, and resumes with its result.
//
// What a routine may use after its first await: its own parameters (copied into its frame),
// `this` of a member routine of the behaviour that runs it (the routine stops with it), and
// whatever outlives it. A lambda's captures live in the closure object, which is gone by then:
//   StartRoutine(&Turret::Reload, 2.0f);          // safe: a member routine, arguments copied
//   StartRoutine([](Turret* t, float s) -> Routine<> { ... }, this, 2.0f);  // safe: captureless
//   StartRoutine(Blink(*this, 0.5f));             // safe: a function taking what it needs
//   StartRoutine([&](int n) -> Routine<> { ... }, 3);  // refused at compile time: captures
//   StartRoutine([&]() -> Routine<> { ... }());   // UNSAFE: the captures dangle
// The last form is refused only by compilers that pass a lambda routine's closure to its promise
// constructor (clang 16 does not; AddressSanitizer then reports stack-use-after-scope).
// Reference parameters refer to the caller's objects: pass values, or use the factory forms
// above, which copy every argument into the routine's frame.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/block_pool.h"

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

// A condition a routine waits on: any callable returning bool, kept on the heap (move only).
class Predicate {
 public:
  Predicate() = default;
  Predicate(std::nullptr_t) {}
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, Predicate> &&
           std::is_invocable_r_v<bool, std::decay_t<F>&>) Predicate(F&& f)
      : obj_(new std::decay_t<F>(std::forward<F>(f))),
        call_([](void* o) -> bool { return (*static_cast<std::decay_t<F>*>(o))(); }),
        drop_([](void* o) { delete static_cast<std::decay_t<F>*>(o); }) {}
  Predicate(Predicate&& o) noexcept
      : obj_(std::exchange(o.obj_, nullptr)), call_(o.call_), drop_(o.drop_) {}
  Predicate& operator=(Predicate&& o) noexcept {
    if (this != &o) {
      reset();
      obj_ = std::exchange(o.obj_, nullptr);
      call_ = o.call_;
      drop_ = o.drop_;
    }
    return *this;
  }
  Predicate& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  ~Predicate() { reset(); }

  explicit operator bool() const { return obj_ != nullptr; }
  bool operator()() const { return call_(obj_); }

 private:
  void reset() {
    if (obj_) drop_(std::exchange(obj_, nullptr));
  }
  void* obj_ = nullptr;
  bool (*call_)(void*) = nullptr;
  void (*drop_)(void*) = nullptr;
};

// A counted reference to a task: the scheduler's lists, the owner and the handles share it.
// Tasks live on the main thread only.
class TaskRef {
 public:
  TaskRef() = default;
  explicit TaskRef(RoutineTask* t);
  TaskRef(const TaskRef& o) : TaskRef(o.t_) {}
  TaskRef(TaskRef&& o) noexcept : t_(std::exchange(o.t_, nullptr)) {}
  TaskRef& operator=(TaskRef o) noexcept {
    std::swap(t_, o.t_);
    return *this;
  }
  ~TaskRef();

  RoutineTask* get() const { return t_; }
  RoutineTask* operator->() const { return t_; }
  RoutineTask& operator*() const { return *t_; }
  explicit operator bool() const { return t_ != nullptr; }
  friend bool operator==(const TaskRef& a, const TaskRef& b) { return a.t_ == b.t_; }

 private:
  RoutineTask* t_ = nullptr;
};

struct PromiseBase {
  RoutineTask* task = nullptr;
  std::coroutine_handle<> continuation;
  std::exception_ptr exception;

  // Routine frames come from the engine's block pool (block_pool.h).
  static void* operator new(std::size_t bytes) { return BlockAllocate(bytes); }
  static void operator delete(void* frame, std::size_t bytes) noexcept { BlockFree(frame, bytes); }
};

// A started routine: its root frame, the innermost frame now suspended, and what it waits for.
struct RoutineTask {
  Behaviour* owner = nullptr;
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;
  PromiseBase* rootPromise = nullptr;
  const void* (*resultOf)(PromiseBase*) = nullptr;
  const void* result = nullptr;  // the root's result once done

  WaitKind wait = WaitKind::None;
  float until = 0;         // game or real time to reach
  uint64_t frame = 0;      // frame of registration
  uint64_t fixedStep = 0;  // fixed step of registration
  Predicate predicate;     // true when the wait is over

  bool running = false;
  bool stopped = false;
  bool done = false;
  bool paused = false;  // its wait is not checked and it is not resumed until Resume()
  uint32_t refs = 0;    // TaskRefs to it

  RoutineTask() = default;
  RoutineTask(const RoutineTask&) = delete;
  static void* operator new(std::size_t bytes) { return BlockAllocate(bytes); }
  static void operator delete(void* task, std::size_t bytes) noexcept { BlockFree(task, bytes); }
  RoutineTask& operator=(const RoutineTask&) = delete;
  ~RoutineTask();
  void DestroyFrames();
};

inline TaskRef::TaskRef(RoutineTask* t) : t_(t) {
  if (t_) ++t_->refs;
}
inline TaskRef::~TaskRef() {
  if (t_ && --t_->refs == 0) delete t_;
}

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

// Suspends the routine until the next frame (NextFrame, and the wait after a co_yield).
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

template <class T>
struct ResultHolder {
  std::optional<T> value;
  void return_value(T v) { value.emplace(std::move(v)); }
  // `co_yield v`: v becomes the routine's latest value (RoutineHandle::latest) and the routine
  // goes on in the next frame.
  SimpleWait<WaitKind::Frame> yield_value(T v) {
    value.emplace(std::move(v));
    return {};
  }
  T take() { return std::move(*value); }
  const void* address() const { return value ? &*value : nullptr; }
};
template <>
struct ResultHolder<void> {
  void return_void() {}
  void take() {}
  const void* address() const { return nullptr; }
};

// True for a lambda (or function object) with state whose call operator is a routine: its
// captures stay in the closure, which the caller destroys while the routine still waits.
template <class Self>
inline constexpr bool kClosureWithState =
    std::is_class_v<Self> && !std::is_empty_v<Self> && !std::is_aggregate_v<Self> &&
    !std::is_default_constructible_v<Self> && requires {
  &Self::operator();
};
// What a routine's promise refuses: its first parameter is the const closure of a lambda with
// captures (the lambda itself is the routine).
template <class Self>
inline constexpr bool kCapturingLambdaRoutine =
    std::is_const_v<Self>&& kClosureWithState<std::remove_const_t<Self>>;

// A routine factory StartRoutine can keep no dangling state in: a function pointer, or a lambda
// without captures.
template <class F>
inline constexpr bool kStatelessFactory = std::is_pointer_v<std::decay_t<F>> ||
                                          (std::is_class_v<std::decay_t<F>> &&
                                           std::is_empty_v<std::decay_t<F>>);

}  // namespace detail

template <class T = void>
class [[nodiscard]] Routine {
 public:
  struct promise_type : detail::PromiseBase, detail::ResultHolder<T> {
    promise_type() = default;
    // Sees the routine's parameters; a lambda routine's first one is its own closure (const for
    // a lambda that is not `mutable`) where the compiler passes it.
    template <class Self, class... A>
    explicit promise_type(Self&, A&...) {
      static_assert(!detail::kCapturingLambdaRoutine<Self>,
                    "a lambda routine's captures are gone once it waits: capture nothing and take "
                    "what it needs as parameters, or use StartRoutine(&T::Method, args...)");
    }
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
  explicit RoutineHandle(detail::TaskRef t) : task_(std::move(t)) {}
  bool valid() const { return static_cast<bool>(task_); }
  bool done() const { return !task_ || task_->done || task_->stopped; }
  bool finished() const { return task_ && task_->done; }  // ran to its end
  bool stopped() const { return task_ && task_->stopped; }
  // The result of a finished Routine<T>; nullptr before.
  template <class T>
  const T* result() const {
    return task_ && task_->done ? static_cast<const T*>(task_->result) : nullptr;
  }
  // What a Routine<T> last yielded (co_yield) while it runs, and its result once it finished;
  // nullptr before its first yield and once it was stopped. Only the started routine's own
  // yields count: a routine it awaits yields to itself.
  template <class T>
  const T* latest() const {
    if (!task_ || !task_->root || !task_->rootPromise || !task_->resultOf) return nullptr;
    return static_cast<const T*>(task_->resultOf(task_->rootPromise));
  }
  void Stop();
  // A paused routine stays where it is: it is not resumed, and its wait is checked again only
  // after Resume() (a wait whose time passed meanwhile ends at the next check). Stopping the
  // routine or its owner ends it as usual; pausing an ended routine does nothing.
  void Pause();
  void Resume();
  bool paused() const { return task_ && task_->paused && !done(); }
  const detail::TaskRef& task() const { return task_; }

 private:
  detail::TaskRef task_;
};

// --- awaitables ---
namespace detail {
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
  detail::Predicate condition;
  template <class F>
  requires std::is_invocable_r_v < bool, std::decay_t<F>
  & > explicit WaitUntil(F&& c) : condition(std::forward<F>(c)) {}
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
  template <class F>
  requires std::is_invocable_r_v < bool, std::decay_t<F>
  & > explicit WaitWhile(F&& c)
      : WaitUntil([c = std::decay_t<F>(std::forward<F>(c))]() mutable -> bool { return !c(); }) {}
};

// Waits for a routine started elsewhere to end (finished or stopped).
inline WaitUntil operator co_await(const RoutineHandle& h) {
  auto task = h.task();
  return WaitUntil([task] { return !task || task->done || task->stopped; });
}

}  // namespace engine
