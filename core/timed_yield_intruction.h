#pragma once
// TimedYieldIntruction: waits, inside a routine, for another running routine, with a time limit.
//
//   auto start = StorageUtils::GetRemoteDataSynchronizationCoroutine();
//   CoroutineWrapper<SynchronizationState> sync(start(), this);
//   TimedYieldIntruction wait(sync, 30);
//   co_await wait;
//   if (wait.Timeout()) ...  // the synchronisation took too long and is held
//
// The wrapped routine advances on its own awaits, as every routine does. The wait is checked
// once a frame with the routines awaiting a frame (a routine started before the wait has taken
// its step of the frame by then): the frame's duration (scaled game time) is taken from the
// remaining time, and the wait goes on while the routine has not ended and time remains. A
// routine that ends in the frame the time runs out is in time. When the time runs out first,
// Timeout() turns true and the routine is paused where it is: it takes no further step until a
// new TimedYieldIntruction waits for it again (which resumes it, so a caller can choose to wait
// longer) or until it is stopped (its owner's StopRoutine, or RoutineHandle::Stop). An await
// ends at once, without waiting a frame, when the routine has already ended (in time), or when
// the time is 0 or less and the routine still runs (a timeout). Awaiting a wait that is over
// ends at once.

#include <coroutine>
#include <memory>

#include "engine/core/routine.h"

template <class T>
class CoroutineWrapper;

class TimedYieldIntruction {
  struct State;

 public:
  TimedYieldIntruction(engine::RoutineHandle instruction, float time);
  template <class T>
  TimedYieldIntruction(const CoroutineWrapper<T>& instruction, float time)
      : TimedYieldIntruction(instruction.coroutine(), time) {}

  // True once the time ran out before the routine ended.
  bool Timeout() const;

  class Awaiter {
   public:
    bool await_ready();
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
      wait_.await_suspend(h);
    }
    void await_resume() noexcept {}

   private:
    friend class TimedYieldIntruction;
    explicit Awaiter(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
    engine::WaitUntil wait_;
  };
  // The state is shared with the awaiter, so a temporary can be awaited too.
  Awaiter operator co_await() const;

 private:
  std::shared_ptr<State> state_;
};
