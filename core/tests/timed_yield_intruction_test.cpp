// Waiting for a routine with a time limit, frame by frame (10 frames a second).

#include <gtest/gtest.h>

#include <memory>

#include "core/coroutine_wrapper.h"
#include "core/timed_yield_intruction.h"
#include "engine/core/time.h"
#include "tests/support/engine_fixture.h"

namespace {

// Counts its steps after the first segment; ends after `frames` of them (never when negative).
engine::Routine<int> Counted(int frames, std::shared_ptr<int> steps) {
  for (int i = 0; frames < 0 || i < frames; ++i) {
    co_await engine::NextFrame();
    ++*steps;
  }
  co_return *steps;
}

struct Outcome {
  bool over = false;
  bool timeout = false;
  int frames = -1;  // frames the wait took
};

engine::Routine<> Wait(TimedYieldIntruction wait, std::shared_ptr<Outcome> out) {
  int start = engine::Time::frameCount();
  co_await wait;
  out->over = true;
  out->timeout = wait.Timeout();
  out->frames = engine::Time::frameCount() - start;
}

struct TimedCase {
  const char* name;
  int routineFrames;  // -1: never ends
  float time;
  bool timeout;
  int waitFrames;
  int steps;  // steps the routine took in all, the wait included
};

void PrintTo(const TimedCase& c, std::ostream* os) {
  *os << c.name;
}

class TimedYieldTest : public coverline::testing::EngineTest,
                       public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedYieldTest, EndsWithTheRoutineOrWhenTheTimeRunsOut) {
  const TimedCase& c = GetParam();
  SetFrameRate(10);
  auto steps = std::make_shared<int>(0);
  auto out = std::make_shared<Outcome>();
  CoroutineWrapper<int> routine(Counted(c.routineFrames, steps), nullptr);
  TimedYieldIntruction wait(routine, c.time);
  auto waiter = engine::Runtime::StartGlobalRoutine(Wait(wait, out));
  for (int i = 0; i < 20 && !out->over; ++i) Step();
  ASSERT_TRUE(out->over);
  EXPECT_EQ(out->timeout, c.timeout);
  EXPECT_EQ(wait.Timeout(), c.timeout);
  EXPECT_EQ(out->frames, c.waitFrames);
  EXPECT_EQ(*steps, c.steps);
  // Over: a routine out of time is held and takes no further step; one in time finished.
  Step(5);
  EXPECT_EQ(*steps, c.steps);
  EXPECT_EQ(routine.Done(), !c.timeout);
  EXPECT_EQ(routine.coroutine().paused(), c.timeout);
  EXPECT_EQ(routine.Finished(), !c.timeout);
  if (!c.timeout) EXPECT_EQ(*routine.Result(), c.steps);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimedYieldTest,
                         ::testing::Values(
                             // 0.35 s at 0.1 s a frame runs out in the 4th frame.
                             TimedCase{"EndsInTime", 3, 1.0f, false, 3, 3},
                             TimedCase{"RunsPastTheTime", -1, 0.35f, true, 4, 4},
                             TimedCase{"EndsInTheFrameTheTimeRunsOut", 4, 0.35f, false, 4, 4},
                             TimedCase{"ZeroTimeEndsAtOnce", -1, 0.0f, true, 0, 0},
                             TimedCase{"AlreadyEnded", 0, 0.0f, false, 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TimedYieldTest, TimeIsTheScaledFrameDuration) {
  SetFrameRate(10);
  engine::Time::setTimeScale(0.5f);  // 0.05 s a frame: 0.35 s runs out in the 7th frame
  auto steps = std::make_shared<int>(0);
  auto out = std::make_shared<Outcome>();
  CoroutineWrapper<int> routine(Counted(-1, steps), nullptr);
  auto waiter =
      engine::Runtime::StartGlobalRoutine(Wait(TimedYieldIntruction(routine, 0.35f), out));
  Step(6);
  EXPECT_FALSE(out->over);
  Step();
  EXPECT_TRUE(out->over);
  EXPECT_TRUE(out->timeout);
  EXPECT_EQ(*steps, 7);
}

}  // namespace

namespace {

// After a wait that ran out, the caller may wait again for the same routine: it goes on from
// where it was held and, given the time, ends in it.
TEST_F(TimedYieldTest, WaitingAgainResumesAHeldRoutine) {
  SetFrameRate(10);
  auto steps = std::make_shared<int>(0);
  CoroutineWrapper<int> routine(Counted(6, steps), nullptr);
  auto first = std::make_shared<Outcome>();
  auto waiter =
      engine::Runtime::StartGlobalRoutine(Wait(TimedYieldIntruction(routine, 0.25f), first));
  Step(3);
  ASSERT_TRUE(first->over);
  ASSERT_TRUE(first->timeout);
  EXPECT_EQ(*steps, 3);
  Step(4);
  EXPECT_EQ(*steps, 3);  // held between the waits
  auto second = std::make_shared<Outcome>();
  auto again =
      engine::Runtime::StartGlobalRoutine(Wait(TimedYieldIntruction(routine, 1.0f), second));
  Step(3);
  EXPECT_TRUE(second->over);
  EXPECT_FALSE(second->timeout);
  EXPECT_TRUE(routine.Finished());
  EXPECT_EQ(*routine.Result(), 6);
}

}  // namespace
