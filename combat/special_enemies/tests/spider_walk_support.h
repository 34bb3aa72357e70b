/*
 * Builds the scene pieces for walking tests: a ground box, a spider made from the game's template
 * and paths of straight two-point patches. Spider steps one frame itself, so ground laid after it
 * is not there for that first frame.
 */
#pragma once
// The walking spider of the game on a flat ground box (layer "Ground"), and the line paths the
// movement tests walk it along.

#include <vector>

#include "combat/special_enemies/spiders/line_path.h"
#include "combat/special_enemies/spiders/spider_leg_animator.h"
#include "combat/special_enemies/spiders/spider_locomotion.h"
#include "combat/special_enemies/spiders/spider_movement_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "tests/support/engine_fixture.h"

namespace spider_walk {

constexpr int kGroundLayer = 10;

class SpiderWalkTest : public coverline::testing::EngineTest {
 protected:
  // The box is 1 thick and centred at y = -0.5 by default, so its top face lies at y = 0, where
  // Spider puts the robot by default.
  engine::BoxCollider* Ground(const engine::Vector3& at = {0, -0.5f, 0},
                              const engine::Quaternion& tilt = engine::Quaternion::identity()) {
    engine::GameObject* go = engine::GameObject::Create("ground");
    go->setLayer(kGroundLayer);
    go->transform()->SetPositionAndRotation(at, tilt);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->setSize({200, 1, 200});
    return box;
  }

  // The game's spider, started (one frame stepped).
  SpiderMovementController* Spider(const engine::Vector3& at = {0, 0, 0}) {
    auto t = engine::Resources::Load<engine::Template>("CentinelasPrefabs/Spiders/SpiderRobot");
    EXPECT_TRUE(t);
    // EXPECT_TRUE records the failure but does not leave the function, so a missing template has
    // to return here before it is dereferenced.
    if (!t) return nullptr;
    engine::GameObject* go = engine::Instantiate(t->root(), at, engine::Quaternion::identity());
    Step();
    auto* m = go->GetComponent<SpiderMovementController>();
    EXPECT_TRUE(m);
    return m;
  }

  LinePath* Path(const std::vector<engine::Vector3>& pts, bool loop = false) {
    auto* path = engine::GameObject::Create("path")->AddComponent<LinePath>();
    path->points = pts;
    const size_t n = pts.size();
    // A loop adds one more patch, from the last point back to the first: four points give 3
    // patches open and 4 closed, the modulo turning index 4 into 0.
    for (size_t i = 0; i + 1 < n + (loop ? 1 : 0); ++i) {
      LinePatch p;
      p.points = {pts[i], pts[(i + 1) % n]};
      path->patches.push_back(p);
    }
    path->loop = loop;
    path->ComputeDistances();
    return path;
  }

  // The pointers are borrowed from the locomotion, in the order of MotorLegs.
  static std::vector<SpiderLegAnimator*> Legs(SpiderLocomotion* loco) {
    std::vector<SpiderLegAnimator*> legs;
    for (auto& l : loco->MotorLegs) legs.push_back(l.get());
    return legs;
  }
};

}  // namespace spider_walk
