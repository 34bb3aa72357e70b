// The ramming probe: what its three rays touch is wrecked once, whatever a second ray finds; a
// destroyed object, a soldier or a vehicle part is left alone; a probe on a vehicle works only
// while the vehicle rides.

#include <string>

#include <gtest/gtest.h>

#include "combat/effects/destruction_simple.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "combat/vehicles/physics_car.h"
#include "combat/vehicles/ramming_probe.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Builds a small scene of box crates in front of a probe at its starting place, steps frames and
// checks which crates lost their health. The fixture shares one mission and one probe, and each
// test adds its own crates. Because the probe acts during steps, a test has to finish its scene,
// or keep the probe disabled, before stepping. The results are read from the crate's health and
// damaged flag and from the probe's list of destroyed objects.
class RammingProbeTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* missionGo = GameObject::Create("mission");
    missionGo->SetActive(false);
    mission = missionGo->AddComponent<SceneController>();
    // The instance is set by hand on an inactive object, and TearDown clears it before the engine
    // goes, so no later test finds a dangling mission.
    SceneController::_instance = mission;
    probe = GameObject::Create("probe")->AddComponent<CheckCollisionDestruction>();
    // The mask is one bit per layer: 1u is bit 0, so the probe sees layer 0 alone.
    probe->raycastLayers = engine::LayerMask(1u);
  }
  void TearDown() override {
    SceneController::_instance = nullptr;
    EngineTest::TearDown();
  }
  // A crate of health 40 whose near face is `z` ahead, `width` wide.
  DestructionSimple* Crate(float x, float z, float width = 0.4f) {
    GameObject* go = GameObject::Create("crate");
    // Half the box's 0.4 depth is added to reach its centre: z = 0.3 puts the centre at 0.5 and
    // the near face at 0.3.
    go->transform()->setPosition({x, 0, z + 0.2f});
    go->AddComponent<engine::BoxCollider>()->setSize({width, 0.4f, 0.4f});
    auto* d = go->AddComponent<DestructionSimple>();
    d->actualDamage = 40;
    return d;
  }

  SceneController* mission = nullptr;
  CheckCollisionDestruction* probe = nullptr;
};

TEST_F(RammingProbeTest, WhatTheRaysTouchIsWreckedOnceEach) {
  DestructionSimple* wide = Crate(0, 0.3f, 1.6f);  // in the way of all three rays
  DestructionSimple* far = Crate(0, 3);            // beyond every ray
  Step(3);
  EXPECT_TRUE(wide->isDamaged);
  EXPECT_FLOAT_EQ(wide->actualDamage, 0) << "damaged once by its full health";
  EXPECT_EQ(probe->objsDestruidos.size(), 1u);
  EXPECT_FALSE(far->isDamaged);
}

TEST_F(RammingProbeTest, DestroyedObjectsSoldiersAndVehiclePartsAreLeftAlone) {
  struct Case {
    const char* name;
    bool shotBefore, onSoldier, onVehicle, onPhysicsCar;
  };
  for (const Case& c : {Case{"destroyed by a shot", true, false, false, false},
                        Case{"part of a soldier", false, true, false, false},
                        Case{"part of a vehicle", false, false, true, false},
                        Case{"part of a physics car", false, false, false, true}}) {
    SCOPED_TRACE(c.name);
    // The crate is already within reach, so an enabled probe could wreck it in the step below,
    // before it has an owner.
    probe->setEnabled(false);  // while the scene is set
    DestructionSimple* d = Crate(0, 0.2f);
    Step();
    if (c.shotBefore) d->ApplyDamage(40, d->transform()->position(), {}, {});
    GameObject* owner = nullptr;
    if (c.onSoldier || c.onVehicle || c.onPhysicsCar) {
      owner = GameObject::Create("owner");
      owner->SetActive(false);
      if (c.onSoldier) owner->AddComponent<EnemyController>();
      if (c.onVehicle) owner->AddComponent<JeepControllerAni>();
      if (c.onPhysicsCar) owner->AddComponent<JeepController>();
      // Keeping the world position leaves the crate in front of the probe after it joins the
      // owner.
      d->transform()->SetParent(owner->transform(), true);
      owner->SetActive(true);
      owner->GetComponent<engine::Behaviour>()->setEnabled(false);
    }
    // Read after the shot, so the destroyed crate is compared with what the shot left, not with
    // 40.
    const float health = d->actualDamage;
    probe->setEnabled(true);
    Step(2);
    EXPECT_FLOAT_EQ(d->actualDamage, health);
    EXPECT_TRUE(probe->objsDestruidos.empty());
    // Destroying the owner takes its child crate along; the step then clears both before the next
    // case, which reuses the probe.
    engine::Destroy(owner ? owner : d->gameObject());
    Step();
  }
}

TEST_F(RammingProbeTest, AProbeOnAVehicleWorksOnlyWhileItRides) {
  GameObject* car = GameObject::Create("car");
  car->SetActive(false);
  auto* jeep = car->AddComponent<JeepControllerAni>();
  probe->jeepLinked = jeep;
  DestructionSimple* d = Crate(0, 0.2f);
  Step(2);
  EXPECT_FALSE(d->isDamaged);
  // Nothing else changes between the two halves, so the crate was within reach before and the flag
  // alone held the probe back.
  jeep->isActivo = true;
  Step(2);
  EXPECT_TRUE(d->isDamaged);
}

}  // namespace
