// The local solvers keep what the game asks of them through their interface: enable (counting
// only real changes), weight (clamped to 0..1) and target (cleared when the target goes).

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "platform/ik/ik_solver.h"
#include "tests/support/engine_fixture.h"

namespace {

using IKSolverTest = coverline::testing::EngineTest;

TEST_F(IKSolverTest, RecordsEnableWeightAndTarget) {
  auto* body = engine::GameObject::Create("Body");
  auto* target = engine::GameObject::Create("Target");
  IKSolver* aim = body->AddComponent<AimIK>();
  aim->SetSolverEnabled(false);
  EXPECT_FALSE(aim->SolverEnabled());
  aim->SetSolverEnabled(false);
  aim->SetSolverEnabled(true);
  EXPECT_TRUE(aim->SolverEnabled());
  EXPECT_EQ(static_cast<AimIK*>(aim)->enableChanges(), 2);
  aim->SetWeight(0.25f);
  EXPECT_FLOAT_EQ(aim->Weight(), 0.25f);
  aim->SetWeight(3);
  EXPECT_FLOAT_EQ(aim->Weight(), 1);
  aim->SetWeight(-1);
  EXPECT_FLOAT_EQ(aim->Weight(), 0);
  aim->SetTarget(target->transform());
  EXPECT_EQ(aim->Target(), target->transform());
  engine::DestroyImmediate(target);
  EXPECT_EQ(aim->Target(), nullptr);
}

}  // namespace
