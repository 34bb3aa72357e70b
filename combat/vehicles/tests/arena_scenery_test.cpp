// The arena's moving scenery as a player of the rail ride meets it: the physics car drives the
// ramming strip, wrecks the crates in its way and parks at the end of its line; the endless road
// and the train chain keep moving.

#include <gtest/gtest.h>

#include "combat/effects/destruction_simple.h"
#include "combat/vehicles/moving_scenery.h"
#include "combat/vehicles/physics_car.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class ArenaSceneryTest : public coverline::testing::EngineTest {};

TEST_F(ArenaSceneryTest, RammingCarWrecksTheStripsCratesAndParksWhileRoadAndTrainMove) {
  Centinelas::mission_load = "mission5_6";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter5"));
  Step();
  auto* car = engine::FindObjectOfType<JeepController>();
  ASSERT_NE(car, nullptr);
  ASSERT_EQ(car->waypoints().size(), 5u);
  GameObject* trainCar = GameObject::Find("train_car_0");
  ASSERT_NE(trainCar, nullptr);
  const Vector3 trainFrom = trainCar->transform()->position();
  auto* road = engine::FindObjectOfType<AvanceForward>();
  ASSERT_NE(road, nullptr);

  RunFor(25);
  EXPECT_TRUE(LogContains("final: 4"));
  EXPECT_FALSE(car->activo);
  const Vector3 parked = car->transform()->position();
  EXPECT_LT(Vector3::Distance(parked, Vector3(206, parked.y, 75)), 8);
  for (const char* name : {"strip_crate_0", "strip_crate_1", "strip_crate_2", "strip_crate_3"}) {
    SCOPED_TRACE(name);
    GameObject* crate = GameObject::Find(name);
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(crate->GetComponent<DestructionSimple>()->isDamaged);
  }
  EXPECT_GT(Vector3::Distance(trainCar->transform()->position(), trainFrom), 1);
  ASSERT_NE(road->holder(), nullptr);
  EXPECT_LT(road->holder()->position().z, -1);  // the road slides toward the player
}

}  // namespace
