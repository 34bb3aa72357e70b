// Time scaling through frames: scheduled changes start, hold against other writers of the time
// scale and end by themselves; slow motion outlives its duration until it is stopped; while the
// mission is paused nothing writes the time scale, and the timers still run in real time.

#include <gtest/gtest.h>

#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/timescaling.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Time;

class TimeScalingTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    defaultStep_ = Time::fixedDeltaTime();
    scaler_ = engine::GameObject::Create("TimeScaling")->AddComponent<TIMESCALING>();
    Step();
  }
  // A controller that never starts, standing for the scene's mission controller.
  SceneController* PausedController() {
    auto* go = engine::GameObject::Create("Controller");
    go->SetActive(false);
    auto* controller = go->AddComponent<SceneController>();
    SceneController::_instance = controller;
    controller->isPaused = true;
    return controller;
  }
  TIMESCALING* scaler_ = nullptr;
  float defaultStep_ = 0;
};

TEST_F(TimeScalingTest, AScheduledChangeStartsHoldsAgainstOtherWritersAndEnds) {
  ASSERT_EQ(TIMESCALING::_instance, scaler_);
  scaler_->ChangeTimeOn(0.5f, 0.1f, 1.5f);
  EXPECT_EQ(Time::fixedDeltaTime(), TIMESCALING::kChangeFixedStep);
  RunFor(0.05);
  EXPECT_EQ(Time::timeScale(), 1.0f);  // still waiting for its start
  RunFor(0.1);
  EXPECT_EQ(Time::timeScale(), 0.5f);
  EXPECT_EQ(scaler_->factorSlowMotion, 1.0f);  // a change leaves the factors alone

  scaler_->ChangeTimeOn(0.1f, 0, 5);  // ignored: a change is running
  Time::setTimeScale(1.0f);           // another writer
  Step();
  EXPECT_EQ(Time::timeScale(), 0.5f);
  EXPECT_EQ(scaler_->ActualScale, 1.0f);  // what it read before writing again

  RunFor(1.5);  // 1.6 s of real time from the call, whatever the scale
  EXPECT_FALSE(scaler_->TimeProgramado);
  EXPECT_EQ(Time::timeScale(), Centinelas::TIMESCALE_GLOBAL);
  EXPECT_EQ(Time::fixedDeltaTime(), defaultStep_);
}

TEST_F(TimeScalingTest, RestoreTimeEndsAChangeAtOnceButNotSlowMotion) {
  Centinelas::TIMESCALE_GLOBAL = 0.9f;
  scaler_->ChangeTimeOn(0.2f, 1.0f);
  Step();
  EXPECT_EQ(Time::timeScale(), 0.2f);
  scaler_->RestoreTime();
  EXPECT_EQ(Time::timeScale(), 0.9f);
  EXPECT_FALSE(scaler_->TimeProgramado);

  scaler_->ActivateSlowMotion(0.2f, 0, 15);
  Step();
  scaler_->RestoreTime();
  Step();
  EXPECT_TRUE(scaler_->isSlowMotion);
  EXPECT_EQ(Time::timeScale(), 0.2f);
}

TEST_F(TimeScalingTest, SlowMotionOutlivesItsDurationUntilStopped) {
  scaler_->StopSlowMotion();  // without slow motion: nothing
  EXPECT_EQ(Time::fixedDeltaTime(), defaultStep_);

  scaler_->ActivateSlowMotion(0.2f, 0, 15);
  EXPECT_FLOAT_EQ(scaler_->InvFactorSlowMotion, 5.0f);
  scaler_->ChangeTimeOn(0.2f, 0.1f, 0.3f);  // an enemy dies: ignored
  RunFor(20);
  EXPECT_TRUE(scaler_->isSlowMotion);
  EXPECT_TRUE(scaler_->TimeProgramado);
  EXPECT_EQ(Time::timeScale(), 0.2f);
  EXPECT_EQ(Time::fixedDeltaTime(), TIMESCALING::kChangeFixedStep);

  scaler_->StopSlowMotion();
  EXPECT_FALSE(scaler_->isSlowMotion);
  EXPECT_EQ(scaler_->InvFactorSlowMotion, 1.0f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Time::fixedDeltaTime(), defaultStep_);
}

TEST_F(TimeScalingTest, WhilePausedNoScaleIsWrittenAndTheTimersRunOn) {
  SceneController* controller = PausedController();
  Time::setTimeScale(0);  // the pause menu

  scaler_->ChangeTimeOn(0.5f, 0.1f, 0.3f);
  RunFor(0.2);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  RunFor(0.3);
  EXPECT_FALSE(scaler_->TimeProgramado);  // ended in real time
  EXPECT_EQ(Time::timeScale(), 0.0f);

  scaler_->ActivateSlowMotion(0.2f, 0, 15);
  Step();
  EXPECT_EQ(Time::timeScale(), 0.0f);
  controller->isPaused = false;
  Step();
  EXPECT_EQ(Time::timeScale(), 0.2f);
  controller->isPaused = true;
  Time::setTimeScale(0);
  scaler_->StopSlowMotion();
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FALSE(scaler_->isSlowMotion);
}

TEST_F(TimeScalingTest, DestroyingTheInstanceLeavesFullSpeed) {
  auto* newer = engine::GameObject::Create("Newer")->AddComponent<TIMESCALING>();
  Step();
  EXPECT_EQ(TIMESCALING::_instance, newer);
  engine::Destroy(scaler_->gameObject());
  Step();
  EXPECT_EQ(TIMESCALING::_instance, newer);

  Centinelas::TIMESCALE_GLOBAL = 0.8f;
  newer->ChangeTimeOn(0.5f, 1.0f);
  Step();
  engine::Destroy(newer->gameObject());
  Step();
  EXPECT_EQ(TIMESCALING::_instance, nullptr);
  EXPECT_EQ(Centinelas::TIMESCALE_GLOBAL, 1.0f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
