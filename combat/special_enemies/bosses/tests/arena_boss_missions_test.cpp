// The arena's minigun boss mission (mission5_3) and its tournament mission (mission5_4), played
// through the mission controller: the minigun boss's stages follow its waves; the rival of the
// tournament changes cover by its damage share.

#include <gtest/gtest.h>

#include <string>

#include "combat/enemies/enemy_controller.h"
#include "combat/special_enemies/boss_enemy_tournament.h"
#include "combat/special_enemies/bosses/minigun_boss.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

class ArenaMissionTest : public coverline::testing::EngineTest {
 protected:
  void TearDown() override {
    TournamentMissionTempData::opponentData.LevelCombat = 0;
    EngineTest::TearDown();
  }

  void Load(const char* missionName) {
    Centinelas::mission_load = missionName;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter5"));
    RunFor(1);
    controller = SceneController::_instance;
    ASSERT_NE(controller, nullptr);
    controller->Start_Mission();
    ASSERT_TRUE(RunUntil(20, [&] { return controller->isplayingmision; }));
  }
  EnemyController* Boss() const {
    for (const auto& ref : controller->map_enemies)
      if (EnemyController* e = ref.get(); e && e->isBoss) return e;
    return nullptr;
  }

  template <class F>
  bool RunUntil(double seconds, F done) {
    const double end = engine::Time::time() + seconds;
    while (engine::Time::time() < end) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  static void Hit(EnemyController* e, float damage) {
    engine::Transform* t = e->Spine2.get();
    e->ApplyDamage(damage, 1, Vector3::forward(), t, t->position(), 2, true);
  }

  SceneController* controller = nullptr;
};

TEST_F(ArenaMissionTest, TheMinigunBossMovesOnAStageAsItsWaveIsNearlyCleared) {
  Load("mission5_3");
  EnemyController* boss = Boss();
  ASSERT_NE(boss, nullptr);
  auto* mg = boss->GetComponent<BossEnemyMinigun>();
  ASSERT_NE(mg, nullptr);
  EXPECT_EQ(mg->myenemy.get(), boss);
  EXPECT_EQ(mg->newobjetivoShoot.size(), 3u) << "the arena's set pieces";
  EXPECT_EQ(controller->total_oleadas, 3);
  ASSERT_TRUE(RunUntil(5, [&] { return boss->isActivoToShooting; })) << "its activation";

  // One of the wave's two escorts down: the boss's stage advances.
  ASSERT_EQ(mg->idUltimaOleada, 0);
  for (const auto& ref : controller->map_enemies_OleadaActual)
    if (EnemyController* e = ref.get(); e && !e->isBoss) {
      e->KillEnemy();
      break;
    }
  EXPECT_TRUE(RunUntil(2, [&] { return mg->idUltimaOleada == 1; }));
  EXPECT_FALSE(mg->shootlongonetime);
  EXPECT_FLOAT_EQ(mg->countertime, 0);
}

TEST_F(ArenaMissionTest, TheRivalOfTheTournamentChangesCoverByItsDamageShare) {
  TournamentMissionTempData::opponentData.LevelCombat = 200;  // the rival's health: twice that
  Load("mission5_4");
  EnemyController* rival = Boss();
  ASSERT_NE(rival, nullptr);
  EXPECT_FLOAT_EQ(rival->damage_objetive, 400);
  auto* tour = rival->GetComponent<BossEnemyTournament>();
  ASSERT_NE(tour, nullptr);
  ASSERT_EQ(tour->tourpath_list.size(), 2u);
  ASSERT_TRUE(RunUntil(20, [&] { return tour->myenemy.get() == rival; })) << "its activation";
  EXPECT_EQ(tour->num_cambios_cover, 3);
  ASSERT_TRUE(RunUntil(20, [&] { return rival->waypoints_bezier.empty(); }));
  // A third of its health (133) taken, counted at 0.8: off along its first route.
  Hit(rival, 140);
  EXPECT_TRUE(RunUntil(2, [&] { return tour->Id_last_change() == 1; }));
  ASSERT_NE(tour->currentPath(), nullptr);
  EXPECT_EQ(tour->currentPath(), &tour->tourpath_list[0]);
}

}  // namespace
