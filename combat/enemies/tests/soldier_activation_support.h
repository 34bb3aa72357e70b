#pragma once
// Soldiers waiting for their activation on path points made in code, and their activation
// stepped through the frames.

#include <string>
#include <vector>

#include "combat/enemies/tests/soldier_test_support.h"
#include "engine/math/quaternion.h"

namespace coverline::testing {

class SoldierActivationTest : public SoldierTest {
 protected:
  // A path point of the level.
  engine::Transform* Point(engine::Vector3 at, float yaw = 0) {
    engine::GameObject* go = engine::GameObject::Create("point" + std::to_string(points_++));
    go->transform()->SetPositionAndRotation(at, engine::Quaternion::Euler(0, yaw, 0));
    return go->transform();
  }
  // A soldier set up and waiting for its activation, on these path points.
  EnemyController* Waiting(std::vector<engine::Transform*> path = {},
                           engine::Vector3 at = {0, 0, 0}) {
    EnemyController* e = Soldier("SoldierRifle", false, at);
    for (engine::Transform* p : path) e->InitialPath.emplace_back(p);
    e->PreStart();
    return e;
  }
  // Starts the activation on the soldier and steps until it is active (at most `limit` s);
  // the game time it took.
  double Activate(EnemyController* e, float delay, double limit = 3) {
    const double start = engine::Time::time();
    e->StartRoutine(e->Activarenemy(delay));
    while (!e->isActivo && engine::Time::time() - start < limit) Step();
    return engine::Time::time() - start;
  }

 private:
  int points_ = 0;
};

}  // namespace coverline::testing
