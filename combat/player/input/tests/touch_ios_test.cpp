// Pressure input through the engine's touches: the component's start (option off, itself off),
// the second of settling, firing at the threshold on ordinary missions with the tutorial's hold,
// the decay below the threshold, and the sniper's raise, paced shots and lowering.

#include <gtest/gtest.h>

#include "combat/player/input/tests/recording_controls.h"
#include "combat/player/input/touch_ios.h"
#include "combat/player/player_control.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using coverline::testing::RecordingPlayer;
using coverline::testing::RecordingWeaponControl;

class TouchiOSTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(8);  // 0.125 s frames, exact in binary
    engine::Input::setTouchPressureSupported(true);
    controller_ = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
    controller_->setEnabled(false);
    controller_->isplayingmision = true;
    SceneController::_instance = controller_;
    player_ = engine::GameObject::Create("Player")->AddComponent<RecordingPlayer>();
    player_->ChangeWeaponControl(&control_);
    touch_ = engine::GameObject::Create("Pressure")->AddComponent<TouchiOS>();
    Step();
  }
  // What the tutorial's pressure step does, then the second of settling.
  void EnableAndSettle() {
    Centinelas::setForceTouchActivated(true);
    touch_->setEnabled(true);
    RunFor(1.2);
    control_.stops = 0;
  }
  void Press(float pressure) {
    TouchBegin(0, 600, 400, pressure);
    Step();
  }

  SceneController* controller_ = nullptr;
  RecordingPlayer* player_ = nullptr;
  RecordingWeaponControl control_;
  TouchiOS* touch_ = nullptr;
};

TEST_F(TouchiOSTest, StartingTurnsTheOptionAndItselfOff) {
  EXPECT_FALSE(touch_->enabled());
  EXPECT_FALSE(Centinelas::ForceTouchActivated());
  Centinelas::setForceTouchActivated(true);
  engine::Input::setTouchPressureSupported(false);
  touch_->ForceTouchCheck();
  engine::Input::setTouchPressureSupported(true);
  EXPECT_FALSE(Centinelas::ForceTouchActivated());
}

TEST_F(TouchiOSTest, NoPressFiresDuringTheFirstSecondOfPlay) {
  Centinelas::setForceTouchActivated(true);
  touch_->setEnabled(true);
  Press(3);
  RunFor(0.75);
  EXPECT_TRUE(control_.shootFrames.empty());
  RunFor(0.5);
  EXPECT_FALSE(control_.shootFrames.empty());
}

TEST_F(TouchiOSTest, APressAtTheThresholdFiresUnlessTheTutorialHoldsIt) {
  struct Case {
    const char* name;
    float pressure;
    bool tutorial, available;
    size_t shots;
    int stops;
  };
  const Case cases[] = {
      {"at the threshold", 2.05f, false, true, 1, 0},
      {"command not offered", 2.05f, false, false, 0, 0},
      {"tutorial hold", 2.05f, true, true, 0, 0},
      {"below the threshold", 2.0f, false, true, 0, 1},
      {"below, tutorial hold", 2.0f, true, true, 0, 1},
  };
  EnableAndSettle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    touch_->actualForce = 0;
    control_.shootFrames.clear();
    control_.stops = 0;
    control_.shootAvailable = c.available;
    if (c.tutorial)
      touch_->DisableLimitePresion();
    else
      touch_->EnableLimitePresion();
    Press(c.pressure);
    EXPECT_EQ(control_.shootFrames.size(), c.shots);
    EXPECT_EQ(control_.stops, c.stops);
    EXPECT_TRUE(player_->ownShotTimes.empty());
    TouchEnd(0);
    Step();
  }
}

TEST_F(TouchiOSTest, ASteadyLighterPressStopsOnceTheSmoothedValueFallsBelowTheThreshold) {
  EnableAndSettle();
  Press(2.5f);
  TouchMove(0, 600, 400, 2.0f);
  Step();  // 2.5 decays to 2.1875: still firing
  EXPECT_EQ(control_.shootFrames.size(), 2u);
  EXPECT_EQ(control_.stops, 0);
  Step();  // 1.91...: below 2.05, and the finger's 2.0 lifts it no higher than 2.0
  EXPECT_EQ(control_.shootFrames.size(), 2u);
  EXPECT_EQ(control_.stops, 1);
  EXPECT_FLOAT_EQ(touch_->actualForce, 2.0f);
}

TEST_F(TouchiOSTest, OnASniperMissionALightPressRaisesTheRifleAndAHardOneFiresAtItsPace) {
  player_->hasfrancotirador = true;
  EnableAndSettle();
  float raised = engine::Time::realtimeSinceStartup() + static_cast<float>(frameTime());
  Press(3);
  ASSERT_TRUE(touch_->isLevantarse);
  RunFor(2.0);
  // The sniper's shots are the player's own requests; the control only hears stops.
  EXPECT_TRUE(control_.shootFrames.empty());
  ASSERT_EQ(player_->ownShotTimes.size(), 3u);
  float last = raised;
  for (float at : player_->ownShotTimes) {
    EXPECT_GT(at - last, touch_->tiempoparaNextFrancoShoot);
    EXPECT_LT(at - last, touch_->tiempoparaNextFrancoShoot + 0.2f);
    last = at;
  }
  // Lifted, the rifle comes down 1.4 s after the smoothed pressure has decayed below 0.5: the
  // lift's frame still reads 3, then 1.875, 1.17, 0.73 and 0.46.
  TouchEnd(0);
  Step(5);
  float lastFirm = touch_->lasttimePress;
  EXPECT_LT(touch_->actualForce, touch_->FrancolimitePresion1);
  RunFor(1.25);  // 1.375 s since the last firm frame
  EXPECT_TRUE(touch_->isLevantarse);
  EXPECT_EQ(touch_->lasttimePress, lastFirm);
  Step();
  EXPECT_FALSE(touch_->isLevantarse);
}

TEST_F(TouchiOSTest, TheRifleIsRaisedByPressureOnlyFromThirdPersonView) {
  player_->hasfrancotirador = true;
  player_->istercerapersona = false;
  EnableAndSettle();
  Press(1);
  EXPECT_FALSE(touch_->isLevantarse);
}

}  // namespace
