// Drag aiming through the engine's gestures on the 1334 × 750 screen: which steps reach the
// player's aim input (the fire block, mirrored with inverted controls, the 90 px jump limit, the
// two-finger zoom) and the reset when the finger lifts.

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "combat/player/input/finger_manager.h"
#include "combat/player/player_control.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

namespace {

class FingerManagerTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    player_ = engine::GameObject::Create("Player")->AddComponent<PlayerControl>();
    engine::GameObject::Create("Fingers")->AddComponent<FingerManager>();
    Step();
  }
  // Puts a finger down at `from` and moves it once to start the motion; the next move is the
  // first step that may aim.
  void StartDrag(engine::Vector2 from) {
    TouchBegin(0, from.x, from.y);
    Step();
    TouchMove(0, from.x + 1, from.y);
    Step();
  }
  PlayerControl* player_ = nullptr;
};

struct DragCase {
  const char* name;
  bool inverted;
  bool zooming;
  engine::Vector2 from;  // where the finger is after starting the motion
  engine::Vector2 step;
  bool aims;
};

void PrintTo(const DragCase& c, std::ostream* os) {
  *os << c.name;
}

class FingerDragTest : public FingerManagerTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(FingerDragTest, AStepAimsOutsideTheFireBlockAndBelowTheJumpLimit) {
  const DragCase& c = GetParam();
  Centinelas::setInvertControls(c.inverted);
  StartDrag({c.from.x - 1, c.from.y});
  ASSERT_TRUE(player_->isTouching);
  EXPECT_EQ(player_->posX, 0) << "the start of a motion does not aim";
  player_->is_scroll_zooming = c.zooming;
  player_->isTouching = false;
  TouchMove(0, c.from.x + c.step.x, c.from.y + c.step.y);
  Step();
  engine::Vector2 expected = c.aims ? c.step : engine::Vector2(0, 0);
  EXPECT_EQ(player_->posX, expected.x);
  EXPECT_EQ(player_->posY, expected.y);
  EXPECT_EQ(player_->isTouching, c.aims);
}

// The block never aims where y ≤ 285 px and x ≥ 1040.5 px (x ≤ 400.2 px inverted); the test is
// made at the finger's position after the step.
INSTANTIATE_TEST_SUITE_P(
    Drags, FingerDragTest,
    ::testing::Values(
        DragCase{"MiddleOfTheScreen", false, false, {600, 400}, {20, -10}, true},
        DragCase{"InsideTheFireBlock", false, false, {1200, 100}, {20, 10}, false},
        DragCase{"AboveTheFireBlock", false, false, {1200, 280}, {10, 10}, true},
        DragCase{"LeftOfTheFireBlock", false, false, {1000, 100}, {-20, 10}, true},
        DragCase{"BottomLeftAims", false, false, {200, 100}, {20, 10}, true},
        DragCase{"InvertedBottomLeftIsTheBlock", true, false, {200, 100}, {20, 10}, false},
        DragCase{"InvertedBottomRightAims", true, false, {1200, 100}, {20, 10}, true},
        DragCase{"StepOf89Aims", false, false, {500, 400}, {89, 0}, true},
        DragCase{"StepOf90IsAJump", false, false, {500, 400}, {90, 0}, false},
        DragCase{"StepOfMinus90IsAJump", false, false, {500, 400}, {-90, 0}, false},
        DragCase{"ATallVerticalStepAims", false, false, {500, 200}, {0, 150}, true},
        DragCase{"TwoFingerZoomDoesNotAim", false, true, {600, 400}, {20, 10}, false}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(FingerManagerTest, StepsAddUpAndLiftingTheFingerResetsTheAimInput) {
  StartDrag({600, 400});
  for (int i = 1; i <= 3; ++i) {
    TouchMove(0, 601.0f + 10 * i, 400.0f + 5 * i);
    Step();
  }
  EXPECT_EQ(player_->posX, 30);
  EXPECT_EQ(player_->posY, 15);
  player_->is_scroll_zooming = true;
  TouchEnd(0);
  Step();
  EXPECT_EQ(player_->posX, 0);
  EXPECT_EQ(player_->posY, 0);
  EXPECT_FALSE(player_->isTouching);
  EXPECT_FALSE(player_->is_scroll_zooming);
}

TEST_F(FingerManagerTest, AMotionStartedDuringATwoFingerZoomDoesNotTouch) {
  player_->is_scroll_zooming = true;
  StartDrag({600, 400});
  EXPECT_FALSE(player_->isTouching);
}

}  // namespace
