// The arena's ride missions played through the mission controller: the drone ride (mission5_5)
// and the rail ride (mission5_6) start with the mission, run while its two waves are fought, and
// stop with its end sequence.

#include <string>

#include <gtest/gtest.h>

#include "combat/effects/auto_destruction.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "combat/player/weapon/iweapon_control.h"
#include "combat/player/weapon/player_weapon.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "combat/vehicles/dron_player_controller.h"
#include "combat/vehicles/mech_player_path_system.h"
#include "combat/vehicles/rail_path_system.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

class RideMissionsTest : public coverline::testing::EngineTest {
 protected:
  SceneController* Load(const char* mission) {
    Centinelas::mission_load = mission;
    EXPECT_TRUE(engine::SceneManager::LoadSceneNow("chapter5"));
    RunFor(0.2);
    return SceneController::_instance;
  }
  // Kills the soldiers wave by wave until the mission enters its end sequence.
  void FightToTheEnd(SceneController* c) {
    ASSERT_EQ(c->map_enemies.size(), 2u);
    for (int round = 0; round < 4 && !c->isfinalmision; ++round) {
      RunFor(3);
      for (const auto& ref : c->map_enemies)
        if (EnemyController* e = ref.get(); e && !e->isDead && e->isActivo) e->KillEnemy();
      RunFor(0.5);
    }
    EXPECT_TRUE(c->isfinalmision);
  }
};

TEST_F(RideMissionsTest, TheDroneRideFliesTheArenaLoopFromStartToEnd) {
  SceneController* c = Load("mission5_5");
  ASSERT_NE(c, nullptr);
  dronPlayerController* drone = c->_dronePlayerController.get();
  ASSERT_NE(drone, nullptr);
  EXPECT_EQ(drone->dronePath, "arena_loop");
  EXPECT_FLOAT_EQ(drone->Speed, 3);
  ASSERT_EQ(drone->dronePlayerDataPath.size(), 6u);
  EXPECT_TRUE(drone->isActivo);
  EXPECT_EQ(drone->transform()->position(), Vector3(0, 9, -6));
  PlayerControl* player = c->myplayercontrol.get();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->dronplayercontrol.get(), drone);

  // The mech ride of the arena belongs to another mission.
  EXPECT_EQ(engine::FindObjectOfType<MechPlayerPathSystem>(), nullptr);

  c->Start_Mission();
  Step();
  ASSERT_NE(CameraPlayerLinks::_instance, nullptr);
  EXPECT_TRUE(drone->CameraPlayer->enabled());
  EXPECT_FALSE(CameraPlayerLinks::_instance->CamaraPlayerLocal_cam->enabled());
  RunFor(2.2);
  EXPECT_TRUE(drone->isCamInFinalPos);
  const Vector3 before = drone->transform()->position();
  RunFor(2);
  EXPECT_GT(Vector3::Distance(drone->transform()->position(), before), 0.1f);

  // The player's shots leave the drone's cannons in turn, each with the drone's bullet line.
  ASSERT_TRUE(player->hasdrone);
  IWeaponControl* weapon = player->WeaponControl();
  ASSERT_NE(weapon, nullptr);
  int lines = 0;
  for (int i = 0; i < 60 * 3 && lines == 0; ++i) {
    if (weapon->ShootCommandAvailable()) weapon->SendShootCommand();
    Step();
    for (AutoDestruction* a : engine::FindObjectsOfType<AutoDestruction>())
      if (a->gameObject()->name().find("bulletline_DronePlayer") != std::string::npos) ++lines;
  }
  weapon->SendStopShootCommand();
  EXPECT_GT(lines, 0) << "no shot left the drone";

  FightToTheEnd(c);
  EXPECT_FALSE(drone->isActivo);
  const Vector3 stopped = drone->transform()->position();
  RunFor(1);
  EXPECT_EQ(drone->transform()->position(), stopped);
}

// The player aims through the drone's camera, and the shot goes where that camera looks: from
// the camera, along its view, without the weapon's dispersion. (It left the player's own camera,
// on the ground, so no shot ever met what the drone aimed at.)
TEST_F(RideMissionsTest, TheDronesShotLeavesItsCameraAlongItsView) {
  SceneController* c = Load("mission5_5");
  ASSERT_NE(c, nullptr);
  dronPlayerController* drone = c->_dronePlayerController.get();
  PlayerControl* player = c->myplayercontrol.get();
  ASSERT_TRUE(drone && player);
  c->Start_Mission();
  RunFor(2.5);
  ASSERT_TRUE(drone->isCamInFinalPos);
  ASSERT_NE(player->CurrentWeapon, nullptr);
  const engine::Transform* view = drone->CameraPlayer->transform();
  for (int i = 0; i < 3; ++i) {
    const WeaponShootResult shot = player->ActionDispara();
    ASSERT_FALSE(shot.AllHits.empty());
    const Vector3 far = view->position() + view->forward() * PlayerWeapon::kRange;
    EXPECT_LT(Vector3::Distance(shot.AllHits.back().point, far), 1e-2f) << "shot " << i;
    Step();
  }
}

TEST_F(RideMissionsTest, TheRailRideRunsRoundTheArenaAndFreezesAfterTheEnd) {
  SceneController* c = Load("mission5_6");
  ASSERT_NE(c, nullptr);
  RailPathSystem* rail = engine::FindObjectOfType<RailPathSystem>();
  ASSERT_NE(rail, nullptr);
  EXPECT_TRUE(rail->isActivo);
  EXPECT_FLOAT_EQ(rail->counterTotal, 60);
  EXPECT_FLOAT_EQ(rail->OffsetPathInitial, 2);
  EXPECT_NE(engine::GameObject::Find("railes"), nullptr);
  engine::Transform* train = rail->train.get();
  ASSERT_NE(train, nullptr);
  PlayerControl* player = c->myplayercontrol.get();
  ASSERT_NE(player, nullptr);

  c->Start_Mission();
  const Vector3 before = train->position();
  RunFor(2);
  EXPECT_GT(Vector3::Distance(train->position(), before), 1);

  FightToTheEnd(c);
  RunFor(3);  // the train runs on 2.5 s, then stops
  const float clock = rail->countertime;
  const Vector3 frozen = train->position();
  RunFor(1);
  EXPECT_FLOAT_EQ(rail->countertime, clock);
  EXPECT_EQ(train->position(), frozen);
}

TEST_F(RideMissionsTest, TheMechRideWalksToItsNextPointWhenTheFirstWaveFalls) {
  SceneController* c = Load("mission5_7");
  ASSERT_NE(c, nullptr);
  MechPlayerPathSystem* ride = engine::FindObjectOfType<MechPlayerPathSystem>();
  ASSERT_NE(ride, nullptr);
  ASSERT_EQ(ride->waypoints_mech.size(), 3u);
  RunFor(3.2);  // the intro camera's move
  EXPECT_FALSE(ride->mechexternal_obj->activeSelf());
  EXPECT_TRUE(ride->mechinternal_obj->activeSelf());
  c->Start_Mission();
  RunFor(3);
  EXPECT_EQ(ride->idMechPos, 0);
  ASSERT_EQ(c->map_enemies.size(), 2u);
  for (const auto& ref : c->map_enemies)
    if (EnemyController* e = ref.get(); e && e->isActivo) e->KillEnemy();
  RunFor(1.5 + 4.5);
  EXPECT_GE(c->id_oleada_actual, 1);
  EXPECT_EQ(ride->idMechPos, 1);
  const Vector3 second = ride->waypoints_mech[1]->transform()->position();
  EXPECT_LT(Vector3::Distance(ride->MechPlayerTr->position(), second), 1);
}

}  // namespace
