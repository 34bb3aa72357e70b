// The lab's jeep ride with enemy vehicles: the mission builds a jeep, a boat and a helicopter
// from their templates for the soldiers riding them; the first wave's jeep and boat start with
// their drivers and keep pace, the helicopter waits for the second wave; shots landed through the
// player's hit application and a blast destroy them and count them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/destruction_simple.h"
#include "combat/effects/explosion_logic.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/weapon/hit_data.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "combat/vehicles/vehicle_player_path_system.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

class EnemyVehicleMissionTest : public coverline::testing::EngineTest {
 protected:
  JeepControllerAni* ByPath(SceneController* c, const std::string& path) {
    for (const auto& ref : c->jeeps)
      if (JeepControllerAni* j = ref.get(); j && j->jeepPath == path) return j;
    return nullptr;
  }

  // A shot of `damage` on the vehicle's first damageable part, landed by the player's hits.
  void Shoot(PlayerControl* player, JeepControllerAni* j, float damage) {
    DestructionSimple* part = j->mydestructionContainers[0].get();
    ASSERT_NE(part, nullptr);
    WeaponShootResult shot;
    HitData& hit = shot.Hits.emplace_back();
    hit.Type = HitData::HitType::DESTRUCTIBLE;
    hit.mydestructioncontrol = part;
    hit.DamageToApply = damage;
    hit.hit.transform = part->transform();
    hit.hit.collider = part->gameObject()->GetComponent<engine::Collider>();
    hit.hit.point = part->transform()->position();
    hit.hit.normal = Vector3(0, 0, -1);
    shot.HitsCount = 1;
    part->AccumulateDamage(damage);
    player->ApplyHits(shot, 0);
    Step(3);
  }
};

TEST_F(EnemyVehicleMissionTest, TheRideStartsVehiclesWakeByWaveAndFallToHitsAndBlasts) {
  Centinelas::mission_load = "mission3_3";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter3"));
  RunFor(0.1);
  SceneController* c = SceneController::_instance;
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->jeeps.size(), 3u);
  JeepControllerAni* jeep = ByPath(c, "enemy_jeep_road");
  JeepControllerAni* boat = ByPath(c, "enemy_boat_river");
  JeepControllerAni* heli = ByPath(c, "enemy_heli_sky");
  ASSERT_NE(jeep, nullptr);
  ASSERT_NE(boat, nullptr);
  ASSERT_NE(heli, nullptr);
  EXPECT_FALSE(jeep->isBoat || jeep->isHelicopter);
  EXPECT_TRUE(boat->isBoat);
  EXPECT_TRUE(heli->isHelicopter);
  for (JeepControllerAni* j : {jeep, boat, heli}) {
    SCOPED_TRACE(j->jeepPath);
    EXPECT_TRUE(j->hasPath);
    EXPECT_EQ(j->mydestructionContainers.size(), 2u);
    // The parts' health × the soldier's 100 × 0.05.
    EXPECT_FLOAT_EQ(j->mydestructionContainers[0]->initialDamage, 5 * (j == jeep   ? 10.0f
                                                                       : j == boat ? 14.0f
                                                                                   : 16.0f));
  }
  EXPECT_EQ(boat->water != nullptr, true) << "the canal's water";

  // The player's ride starts with the mission.
  VehiclePlayerPathSystem* ride = engine::FindObjectOfType<VehiclePlayerPathSystem>();
  ASSERT_NE(ride, nullptr);
  c->Start_Mission();
  RunFor(3);
  EXPECT_TRUE(ride->isActivo);
  EXPECT_GT(ride->countertime, 0);

  // The first turn's driver starts the jeep; the boat waits for the next turn, the helicopter
  // for the next wave.
  EXPECT_TRUE(jeep->isActivo);
  EXPECT_FALSE(boat->isActivo);
  EXPECT_FALSE(heli->isActivo);
  EXPECT_NE(jeep->conductor.get(), nullptr);
  EXPECT_EQ(jeep->pasajeros.size(), 2u);
  // The jeep keeps pace with the player's vehicle, its start offset ahead.
  EXPECT_NEAR(jeep->runningTimeCar, ride->countertime + jeep->TimeOffsetStart, 0.6f);
  const Vector3 was = jeep->JeepRoot->position();
  RunFor(1);
  EXPECT_GT(Vector3::Distance(jeep->JeepRoot->position(), was), 0.3f);
  EXPECT_TRUE(jeep->IsMoving());

  // Shots break the jeep's hull: the jeep goes with it, its riders killed.
  PlayerControl* player = c->myplayercontrol.get();
  ASSERT_NE(player, nullptr);
  Shoot(player, jeep, 1000);
  EXPECT_TRUE(jeep->destroyedOneTime);
  EXPECT_EQ(MissionTempData::num_jeepDestrozadosTotal, 1);
  EXPECT_EQ(MissionTempData::num_jeepDestrozadosEnMovimiento, 1);
  for (const auto& r : jeep->pasajeros) EXPECT_TRUE(r->isDead);
  EXPECT_TRUE(jeep->conductor->isDead);

  // The next turn: the boat floats down the canal, and a blast ends it.
  for (int i = 0; i < 60 * 10 && !boat->isActivo; ++i) Step();
  ASSERT_TRUE(boat->isActivo);
  RunFor(1);
  EXPECT_TRUE(boat->IsMoving());
  const Vector3 at = boat->mydestructionContainers[0]->transform()->position();
  auto hits = ExplosionLogic::CalculateExplosionDamage(at, 3, 1000, engine::Physics::AllLayers);
  ExplosionLogic::SortByPriority(hits);
  c->StartRoutine(ExplosionLogic::ApplyExplosionDamage(std::move(hits)));
  RunFor(0.5);
  EXPECT_TRUE(boat->destroyedOneTime);
  EXPECT_EQ(MissionTempData::num_jeepDestrozadosTotal, 2);

  // With the first wave dead, the second wave's helicopter flies its loop.
  for (int i = 0; i < 60 * 20 && !heli->isActivo; ++i) Step();
  ASSERT_TRUE(heli->isActivo);
  EXPECT_EQ(heli->pasajeros.size(), 2u);
  RunFor(2);
  EXPECT_GT(heli->JeepRoot->position().y, 10);

  // The player's ride stops at its road's end.
  for (int i = 0; i < 60 * 60 && ride->isActivo; ++i) Step();
  EXPECT_FALSE(ride->isActivo);
}

}  // namespace
