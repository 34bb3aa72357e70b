// The test level's spawners driven by their mission document: the mission controller fills and
// switches them on with wave 0, and a scripted shooter kills whatever comes; the soldier slots
// refill batch after batch until the spawners report their MaxSpawns batches done.

#include <set>

#include <gtest/gtest.h>

#include "combat/effects/nadir_lookup_filter.h"
#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/enemies/spawn_slot.h"
#include "combat/enemies/spawner.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/timescaling.h"
#include "tests/support/engine_fixture.h"

namespace {

using SpawnerMissionTest = coverline::testing::EngineTest;

Spawner* Named(SceneController* c, const char* name) {
  for (const auto& ref : c->map_spawners)
    if (ref && ref->gameObject()->name() == name) return ref.get();
  return nullptr;
}

// The test level with the spawner mission's document and a mission controller that builds
// nothing by itself (it stays inactive): only its spawners are built.
SceneController* SpawnersMission() {
  if (!engine::SceneManager::LoadSceneNow("test_level")) return nullptr;
  if (!MLoadMission::carga_mission("missions/test_spawners")) return nullptr;
  MissionTempData::resetValues();
  engine::GameObject* missionGo = engine::GameObject::Create("mission");
  missionGo->SetActive(false);
  auto* mission = missionGo->AddComponent<SceneController>();
  mission->mission_name = "test_spawners";
  mission->mymegafilter = engine::GameObject::Create("camera")->AddComponent<Nadir_LookupFilter>();
  mission->mytimescaling = engine::GameObject::Create("timescaling")->AddComponent<TIMESCALING>();
  SceneController::_instance = mission;
  mission->create_spawners();
  return mission;
}

TEST_F(SpawnerMissionTest, SlotsRefillAsTheirSoldiersDieUntilTheBatchesAreDone) {
  SceneController* mission = SpawnersMission();
  ASSERT_NE(mission, nullptr);

  Spawner* soldiers = Named(mission, "SoldierSpawner");
  Spawner* civilians = Named(mission, "CivilianSpawner");
  ASSERT_NE(soldiers, nullptr);
  ASSERT_NE(civilians, nullptr);
  EXPECT_EQ(soldiers->SpawnsAtTime, 3) << "0 in the record: every slot";
  mission->id_oleada_actual = 0;
  mission->UpdateEnemiesAndCoversFromOleada();
  for (const auto& ref : mission->map_spawners) ref->CanSpawn = true;  // play starts

  const double firstBatch = engine::Time::time() + 0.3;
  while (engine::Time::time() < firstBatch) Step();
  EXPECT_EQ(mission->total_enemigos_mision, 4) << "the first batches fill every slot";
  EXPECT_TRUE(soldiers->freeSlots().empty());

  // The shooter: every half second, one shot in the chest of whatever walks.
  std::set<EnemyController*> soldiersSeen;
  std::set<civilianController*> civiliansSeen;
  const double end = engine::Time::time() + 30;
  double nextShot = engine::Time::time() + 0.5;
  while (engine::Time::time() < end) {
    Step();
    if (engine::Time::time() < nextShot) continue;
    nextShot += 0.5;
    for (EnemyController* e : engine::FindObjectsOfType<EnemyController>()) {
      if (!e->isActivo || e->isDead) continue;
      if (soldiersSeen.insert(e).second) {
        EXPECT_EQ(e->damage, 0);
        EXPECT_TRUE(e->damage_objetive == 60 || e->damage_objetive == 80);
      }
      engine::Transform* chest = e->Spine2.get();
      e->ApplyDamage(e->damage_objetive, 1, engine::Vector3::forward(), chest, chest->position(),
                     EnemyBodyParameter::pecho, true);
    }
    for (civilianController* c : engine::FindObjectsOfType<civilianController>()) {
      if (!c->isActivo || c->isDead) continue;
      civiliansSeen.insert(c);
      c->ApplyDamage(20, 1, engine::Vector3::forward(), c->Spine2.get(), c->Spine2->position(), 2);
    }
  }
  EXPECT_EQ(soldiers->numSpawns, 3);
  EXPECT_EQ(civilians->numSpawns, 2);
  EXPECT_EQ(soldiersSeen.size(), 9u) << "three batches refilled three slots each";
  EXPECT_EQ(civiliansSeen.size(), 2u);
  EXPECT_EQ(mission->total_enemigos_mision, 11) << "soldiers and civilians counted as enemies";
  EXPECT_EQ(MissionTempData::civilesDied, 0);
  // The cleared wave ends the mission; this controller stays inactive, so its end sequence
  // cannot start and says so.
  for (const auto& l : LogLines(engine::LogLevel::Error))
    if (l.find("game object 'mission' is inactive") == std::string::npos) ADD_FAILURE() << l;
  EXPECT_TRUE(mission->isfinalmision);
}

// A shooter quicker than the spawners: every soldier and civilian dies the frame it walks. The
// wave's count is reached after each batch, but the wave waits for the batches still to come and
// is cleared with the last one.
TEST_F(SpawnerMissionTest, AWaveWaitsForItsSpawnersLastBatches) {
  SceneController* mission = SpawnersMission();
  ASSERT_NE(mission, nullptr);
  Spawner* soldiers = Named(mission, "SoldierSpawner");
  Spawner* civilians = Named(mission, "CivilianSpawner");
  ASSERT_NE(soldiers, nullptr);
  ASSERT_NE(civilians, nullptr);
  mission->id_oleada_actual = 0;
  mission->UpdateEnemiesAndCoversFromOleada();
  for (const auto& ref : mission->map_spawners) ref->CanSpawn = true;

  bool endedEarly = false;
  const double end = engine::Time::time() + 30;
  while (engine::Time::time() < end && !mission->isfinalmision) {
    Step();
    for (EnemyController* e : engine::FindObjectsOfType<EnemyController>()) {
      if (!e->isActivo || e->isDead) continue;
      engine::Transform* chest = e->Spine2.get();
      e->ApplyDamage(e->damage_objetive, 1, engine::Vector3::forward(), chest, chest->position(),
                     EnemyBodyParameter::pecho, true);
    }
    for (civilianController* c : engine::FindObjectsOfType<civilianController>()) {
      if (!c->isActivo || c->isDead) continue;
      c->ApplyDamage(20, 1, engine::Vector3::forward(), c->Spine2.get(), c->Spine2->position(), 2);
    }
    if (mission->isfinalmision && (soldiers->numSpawns < 3 || civilians->numSpawns < 2))
      endedEarly = true;
  }
  EXPECT_FALSE(endedEarly) << "the wave ended with batches still to come";
  EXPECT_TRUE(mission->isfinalmision) << "the last batch cleared the wave";
  EXPECT_EQ(soldiers->numSpawns, 3);
  EXPECT_EQ(civilians->numSpawns, 2);
}

}  // namespace
