// The game's spider in the nest (chapter 4): from idle along the approach path to the ring, then
// round the ring for a minute of frames, feet on the ground and body turned to the path.

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "combat/special_enemies/tests/spider_walk_support.h"
#include "core/centinelas.h"
#include "engine/scene/scene_manager.h"

namespace {

using engine::Vector3;
using State = SpiderMovementController::SpiderFSMState;
using T = SpiderLegAnimator::AnimationStatesTransitions;

class SpiderNestWalkTest : public spider_walk::SpiderWalkTest {};

LinePath* NestPath(const char* name) {
  engine::GameObject* go = engine::GameObject::Find(std::string("CoberturasEnemies/") + name);
  return go ? go->GetComponent<LinePath>() : nullptr;
}

TEST_F(SpiderNestWalkTest, WalksToTheRingAndPatrolsItForAMinute) {
  Centinelas::mission_load = "mission4_1";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter4"));
  Step();
  LinePath* approach = NestPath("spider_nest_approach");
  LinePath* ring = NestPath("spider_nest_ring");
  ASSERT_TRUE(approach);
  ASSERT_TRUE(ring);
  ASSERT_FALSE(approach->Loop());
  ASSERT_TRUE(ring->Loop());
  bool shoot = false, jump = false, look = false;
  for (LinePath* p : {approach, ring})
    for (const LinePatch& q : p->patches) {
      shoot |= q.CanShoot;
      jump |= q.Jump;
      look |= q.Look != LinePatch::LookType::LOOK_AT_MOVEMENT_DIRECTION;
    }
  EXPECT_TRUE(shoot && jump && look);

  engine::GameObject* spawn = engine::GameObject::Find("CoberturasEnemies/spider_nest_spawn");
  ASSERT_TRUE(spawn);
  SpiderMovementController* move = Spider(spawn->transform()->position());
  ASSERT_TRUE(move);
  move->InitialPath.Curve = approach;
  move->PatrolRoute.Curve = ring;
  move->IdleTime = 1;
  move->initialState = State::Idle;
  move->Initialize();
  SpiderLocomotion* loco = move->locomotion.get();

  int frames = 0, patchEvents = 0, framesOffGround = 0, badTurns = 0;
  float highestPlanted = 0;
  move->OnPatch_Change.AddListener([&](LinePatch*) { ++patchEvents; });
  bool reachedRing = false;
  const int total = 60 * 60;
  for (; frames < total; ++frames) {
    Step();
    if (move->CurrentState() == State::Patrolling) reachedRing = true;
    // Planted feet stand on the ground; at a sharp turn of the path a foot may lift a little
    // while the body swings round it.
    bool off = false;
    for (auto& ref : loco->MotorLegs) {
      SpiderLegAnimator* leg = ref.get();
      if (leg->CurrentTransition() != T::HOLDINGON) continue;
      float y = std::fabs(leg->ankle->position().y);
      highestPlanted = std::max(highestPlanted, y);
      off |= y > 0.02f;
    }
    if (off) ++framesOffGround;
    // The body faces along its patch.
    if (move->currentPatch && move->CurrentPath()) {
      Vector3 dir = move->CurrentPath()->GetDirection(*move->currentPatch);
      if (Vector3::Angle(move->MovementLookHelper->forward(), dir) > 0.5f) ++badTurns;
    }
  }
  EXPECT_TRUE(reachedRing);
  EXPECT_EQ(move->CurrentState(), State::Patrolling);
  EXPECT_TRUE(move->IsMoving());  // a ring is walked without end
  EXPECT_EQ(move->Loops(), 0);
  EXPECT_LT(framesOffGround, total / 30);
  EXPECT_LT(highestPlanted, 0.3f);
  EXPECT_EQ(badTurns, 0);
  EXPECT_GE(patchEvents, approach->PatchesCount() + 2);  // well on round the ring
  Vector3 p = move->movedObject()->position();
  EXPECT_NEAR(p.y, 0, 0.02f);  // on the ground
  EXPECT_GE(p.x, -5.01f);
  EXPECT_LE(p.x, 5.01f);
  EXPECT_GE(p.z, 21.99f);
  EXPECT_LE(p.z, 30.01f);
}

}  // namespace
