// Chapter 1's convoy in mission_3: the one jeep its objective asks for is a Jeep_01 on the road
// "JeepPaths/convoy_a"; when their turn comes its driver and its rider take their seats without
// walking in, the jeep drives its loop inside the view of the hill cover the player holds, and
// its destruction meets the objective.

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "combat/effects/destruction_simple.h"
#include "combat/effects/explosion_logic.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/cover_view.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

class ChapterOneConvoyTest : public coverline::testing::EngineTest {
 protected:
  static EnemyController* Soldier(const std::string& name) {
    for (EnemyController* e : engine::FindObjectsOfType<EnemyController>(true))
      if (e->gameObject()->name() == name) return e;
    return nullptr;
  }
};

TEST_F(ChapterOneConvoyTest,
       ItsJeepCarriesItsRidersAroundTheRoadInTheHillsViewAndCountsWhenBroken) {
  Centinelas::mission_load = "mission_3";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  RunFor(0.1);
  SceneController* c = SceneController::_instance;
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->jeeps.size(), 1u);
  JeepControllerAni* jeep = c->jeeps[0].get();
  ASSERT_NE(jeep, nullptr);
  EXPECT_EQ(jeep->jeepPath, "convoy_a");
  EXPECT_TRUE(jeep->hasPath);
  ASSERT_GE(jeep->posiciones_jeep.size(), 2u) << "a vehicle with a driver's and a rider's seat";
  EXPECT_EQ(jeep->mydestructionContainers.size(), 2u);
  // The objective asks for the jeeps the mission has.
  const auto jeeps = std::find_if(c->objetives.begin(), c->objetives.end(), [](const auto& o) {
    return o && o->ObjType() == MissionObjetiveTypes::DESTROY_JEEPS;
  });
  ASSERT_NE(jeeps, c->objetives.end());
  EXPECT_EQ((*jeeps)->Value(), 1);
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());

  // Their turn: the driver and the rider are activated.
  EnemyController* driver = Soldier("enemy5_0_2");
  EnemyController* rider = Soldier("enemy6_0_2");
  ASSERT_NE(driver, nullptr);
  ASSERT_NE(rider, nullptr);
  c->Start_Mission();
  Step();
  c->StartRoutine(driver->Activarenemy(0));
  c->StartRoutine(rider->Activarenemy(0));
  RunFor(0.5);
  EXPECT_TRUE(jeep->isActivo);
  EXPECT_EQ(jeep->conductor.get(), driver);
  EXPECT_EQ(jeep->pasajeros.size(), 1u);
  EXPECT_EQ(driver->transform()->parent(), jeep->posiciones_jeep[0].get());
  EXPECT_EQ(rider->transform()->parent(), jeep->posiciones_jeep[1].get());
  EXPECT_TRUE(driver->waypoints_bezier.empty() && rider->waypoints_bezier.empty())
      << "a rider does not walk in";

  // A lap of the road, every point of it where the player on the hill can aim (the riders'
  // heads 2.5 m above the road).
  const SpawnPlayerValues* hill = c->myplayercontrol->myspawnplayer.get();
  ASSERT_NE(hill, nullptr);
  EXPECT_EQ(hill->gameObject()->name(), "cover_hill");
  float travelled = 0;
  Vector3 was = jeep->JeepRoot->position();
  for (int i = 0; i < 4 * 22; ++i) {
    RunFor(0.25);
    const Vector3 at = jeep->JeepRoot->position();
    travelled += Vector3::Distance(at, was);
    was = at;
    EXPECT_TRUE(coverline::testing::InCoverView(*hill, at, 2.5f)) << at.x << ", " << at.z;
  }
  EXPECT_GT(travelled, 30) << "a lap of the road in its 20 s";
  EXPECT_EQ(rider->transform()->parent(), jeep->posiciones_jeep[1].get()) << "still seated";

  // A blast on its hull breaks it, and the objective is met.
  const Vector3 hull = jeep->mydestructionContainers[0]->transform()->position();
  auto hits = ExplosionLogic::CalculateExplosionDamage(hull, 3, 1000, engine::Physics::AllLayers);
  ExplosionLogic::SortByPriority(hits);
  c->StartRoutine(ExplosionLogic::ApplyExplosionDamage(std::move(hits)));
  RunFor(0.5);
  EXPECT_TRUE(jeep->destroyedOneTime);
  // A jeep on a loop burns in steps before it counts.
  for (int i = 0; i < 60 * 5 && MissionTempData::num_jeepDestrozadosTotal == 0; ++i) Step();
  EXPECT_EQ(MissionTempData::num_jeepDestrozadosTotal, 1);
  c->CheckObjetives();
  RunFor(0.5);
  EXPECT_TRUE((*jeeps)->Accomplished());
}

}  // namespace
