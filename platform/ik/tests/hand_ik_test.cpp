// The hand solver in its animator's inverse-kinematics pass: the left hand's goal follows the
// target at full weight while the solver is enabled and held; otherwise the hand is free.

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "platform/ik/ik_solver.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::AvatarIKGoal;
using engine::Vector3;

using HandIKTest = coverline::testing::EngineTest;

// Each change below is followed by Step(), so the frame's animator pass has run before the goal is
// read.
TEST_F(HandIKTest, HoldsTheLeftHandOnItsTargetWhileEnabledAndHeld) {
  auto* body = engine::GameObject::Create("Body");
  auto* animator = body->AddComponent<engine::Animator>();
  // The controller exists for its one layer with "ik" set to true; a single empty state is enough.
  animator->setRuntimeAnimatorController(engine::AnimatorController::FromText(
      "inline.anim.json", R"({"format": "animator/1", "parameters": [],
        "layers": [{"name": "Base Layer", "ik": true, "states": [{"name": "Idle"}]}]})"));
  auto* hand = body->AddComponent<HandIK>();
  auto* grip = engine::GameObject::Create("handref");
  grip->transform()->setPosition(Vector3(0.2f, 1.3f, 0.4f));
  grip->transform()->setRotation(engine::Quaternion::Euler(0, 30, 0));
  hand->SetTarget(grip->transform());
  // Compares with exactly 1, so a partial weight would count as not held.
  auto held = [&] { return animator->GetIKPositionWeight(AvatarIKGoal::LeftHand) == 1; };

  Step();
  // The solver was never enabled by a call here, so it is isActive alone that still keeps the hand
  // free.
  EXPECT_FALSE(held()) << "not held yet";
  hand->isActive = true;
  Step();
  ASSERT_TRUE(held());
  EXPECT_EQ(animator->GetIKRotationWeight(AvatarIKGoal::LeftHand), 1);
  EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(0.2f, 1.3f, 0.4f));
  EXPECT_EQ(animator->GetIKRotation(AvatarIKGoal::LeftHand), grip->transform()->rotation());
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0);
  grip->transform()->setPosition(Vector3(0, 1, 1));
  Step();
  EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(0, 1, 1)) << "follows it";

  // isActive stays true, so the hand is let go by the enable switch alone.
  hand->SetSolverEnabled(false);  // as while reloading
  Step();
  EXPECT_FALSE(held());
  hand->SetSolverEnabled(true);
  Step();
  EXPECT_TRUE(held());
  // The solver is still enabled and held; it has to notice that the target is gone rather than
  // keep the last position.
  engine::DestroyImmediate(grip);
  Step();
  EXPECT_FALSE(held()) << "no target";
}

}  // namespace
