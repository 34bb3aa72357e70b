#pragma once
// Runs a routine inside an owner from the moment it is made and exposes its result:
//
//   CoroutineWrapper<TimeRequestResponse> w(InternetReachability::GetUTCTimeCoroutine(), this);
//   co_await w;                       // inside another routine
//   if (w.Finished()) Use(*w.Result());
//
// A routine that yields a value each frame (co_yield) shows it through Result() while it runs:
//
//   CoroutineWrapper<bool> answer(dialog->ShowDialog("TITLE", "text", "NO", "YES"), this);
//   co_await answer;                  // false every frame until the player answers
//   bool stay = *answer.Result();

#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"

template <class T>
class CoroutineWrapper {
 public:
  // Starts the routine at once on `owner` (a global routine when there is none).
  CoroutineWrapper(engine::Routine<T> routine, engine::Behaviour* owner)
      : handle_(owner ? owner->StartRoutine(std::move(routine))
                      : engine::Runtime::StartGlobalRoutine(std::move(routine))) {}

  // The value the routine last yielded, or its result once it has ended; nullptr before its
  // first value, and when it was stopped.
  const T* Result() const { return handle_.template latest<T>(); }
  // True once the routine ran to its end.
  bool Finished() const { return handle_.finished(); }
  // True once it ended or was stopped (its owner destroyed or deactivated).
  bool Done() const { return handle_.done(); }
  const engine::RoutineHandle& coroutine() const { return handle_; }
  void Stop() { handle_.Stop(); }

 private:
  engine::RoutineHandle handle_;
};

template <class T>
engine::WaitUntil operator co_await(const CoroutineWrapper<T>& w) {
  return engine::operator co_await(w.coroutine());
}
