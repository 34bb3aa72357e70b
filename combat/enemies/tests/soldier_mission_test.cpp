// The first campaign mission built in its scene: every soldier of the document comes from its
// template, set up and waiting under "poolEnemies"; once activated, shots through the frames kill
// each one, each death is reported once, and the bodies are switched off later. The soldiers of
// chapter 2's support mission aim at the ally that fights beside the player.

#include <string>

#include <gtest/gtest.h>

#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/allies/player_ia_apoyo.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using SoldierMissionTest = coverline::testing::EngineTest;

TEST_F(SoldierMissionTest, EverySoldierOfTheFirstMissionIsBuiltSetUpAndKilledOnce) {
  Centinelas::mission_load = "mission_1";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  // A few frames: the build has run, and the first wave refresh (0.2 s later) has not.
  RunFor(0.1);
  SceneController* c = SceneController::_instance;
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->map_enemies.size(), MLoadMission::enemiesData.size());
  ASSERT_FALSE(c->map_enemies.empty());
  engine::GameObject* pool = c->poolEnemies.get();
  ASSERT_NE(pool, nullptr);
  for (size_t i = 0; i < c->map_enemies.size(); ++i) {
    EnemyController* e = c->map_enemies[i].get();
    const EnemyData& d = MLoadMission::enemiesData[i];
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->gameObject()->name(), "enemy" + std::to_string(d.Id) + "_" +
                                           std::to_string(d.oleada_asignada) + "_" +
                                           std::to_string(d.turno_en_oleada));
    EXPECT_TRUE(e->initialized);
    EXPECT_FALSE(e->isActivo);
    EXPECT_EQ(e->transform()->parent(), pool->transform());
    EXPECT_EQ(e->myscenecontroller.get(), c);
    EXPECT_TRUE(e->weapon_object) << e->gameObject()->name();
    EXPECT_EQ(e->IsSniper, d.isSniper);
  }

  // Activated directly, the soldiers are shot in the chest frame after frame.
  pool->SetActive(true);
  for (const auto& ref : c->map_enemies) ref->isActivo = true;
  for (int frame = 0; frame < 200; ++frame) {
    bool alive = false;
    for (const auto& ref : c->map_enemies) {
      EnemyController* e = ref.get();
      if (e->isDead) continue;
      alive = true;
      engine::Transform* chest = e->Spine2.get();
      e->ApplyDamage(e->damage_objetive * 0.3f, 1, engine::Vector3::forward(), chest,
                     chest->position(), EnemyBodyParameter::pecho, true);
    }
    if (!alive) break;
    Step();
  }
  for (const auto& ref : c->map_enemies) {
    EXPECT_TRUE(ref->isDead) << ref->gameObject()->name();
    EXPECT_EQ(ref->reportedDeaths, 1) << ref->gameObject()->name();
  }
  const double end = engine::Time::time() + 10.5;
  while (engine::Time::time() < end) Step();
  for (const auto& ref : c->map_enemies) {
    EXPECT_FALSE(ref->gameObject()->activeSelf()) << ref->gameObject()->name();
    EXPECT_FALSE(ref->weapon_object) << ref->gameObject()->name();
  }
}

TEST_F(SoldierMissionTest, TheSoldiersOfTheSupportMissionAimAtTheAlly) {
  Centinelas::mission_load = "mission2_2";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter2"));
  Step();
  SceneController* c = SceneController::_instance;
  ASSERT_NE(c, nullptr);
  PlayerIAApoyo* ally = c->myPlayerApoyo.get();
  ASSERT_NE(ally, nullptr);
  c->Start_Mission();
  // The first wave wakes.
  int active = 0;
  for (int frame = 0; frame < 60 * 5 && active == 0; ++frame) {
    Step();
    for (const auto& ref : c->map_enemies_OleadaActual)
      if (const EnemyController* e = ref.get(); e && e->isActivo) ++active;
  }
  ASSERT_GT(active, 0);
  for (const auto& ref : c->map_enemies_OleadaActual)
    if (const EnemyController* e = ref.get(); e && e->isActivo)
      EXPECT_EQ(e->objetivoPlayer.get(), ally->transform()) << e->gameObject()->name();
}

}  // namespace
