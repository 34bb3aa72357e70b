#include "core/timed_yield_intruction.h"

#include <utility>

#include "engine/core/time.h"

struct TimedYieldIntruction::State {
  engine::RoutineHandle routine;
  float remaining = 0;
  bool timeout = false;
  bool over = false;

  // Whether the wait is over; `frameElapsed` takes the frame's duration from the time first.
  bool Check(bool frameElapsed) {
    if (over) return true;
    if (frameElapsed) remaining -= engine::Time::deltaTime();
    if (routine.done()) {
      over = true;
    } else if (remaining <= 0) {
      timeout = true;
      over = true;
      routine.Pause();
    }
    return over;
  }
};

TimedYieldIntruction::TimedYieldIntruction(engine::RoutineHandle instruction, float time)
    : state_(std::make_shared<State>()) {
  state_->routine = std::move(instruction);
  state_->remaining = time;
  state_->routine.Resume();  // a routine held by an earlier wait that ran out goes on
}

bool TimedYieldIntruction::Timeout() const {
  return state_->timeout;
}

TimedYieldIntruction::Awaiter TimedYieldIntruction::operator co_await() const {
  return Awaiter(state_);
}

TimedYieldIntruction::Awaiter::Awaiter(std::shared_ptr<State> state)
    : state_(state), wait_([state] { return state->Check(true); }) {}

bool TimedYieldIntruction::Awaiter::await_ready() {
  return state_->Check(false);
}
