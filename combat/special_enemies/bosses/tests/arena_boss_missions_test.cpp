// The arena's minigun boss mission (mission5_3) and the rival's fight (mission5_4), played
// through the mission controller: the minigun boss's stages follow its waves, from cover to
// cover; the rival, a campaign boss with its record's health, changes cover by its damage share;
// the old boss holds its cover and jumps between its points.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/special_enemies/boss_enemy_tournament.h"
#include "combat/special_enemies/bosses/boss_viejo_change_pos.h"
#include "combat/special_enemies/bosses/minigun_boss.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

class ArenaMissionTest : public coverline::testing::EngineTest {
 protected:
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
  static CoberturaEnemy* Cover(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find("CoberturasEnemies/" + name);
    return go ? go->GetComponent<CoberturaEnemy>() : nullptr;
  }
  // The soldier has reached the cover it holds: reserved for it, seated, on its spot.
  static bool Holds(const EnemyController* e, const CoberturaEnemy* c) {
    return e->cover_Actual.get() == c && c->enemyasignado.get() == e && e->isCover &&
           Vector3::Distance(e->transform()->position(), c->transform()->position()) < 0.5f;
  }
  // The living escorts of the current wave.
  std::vector<EnemyController*> Escorts() const {
    std::vector<EnemyController*> out;
    for (const auto& ref : controller->map_enemies_OleadaActual)
      if (EnemyController* e = ref.get(); e && !e->isBoss && !e->isDead) out.push_back(e);
    return out;
  }
  // The player takes no harm: the fights below run long.
  void KeepThePlayerAlive() {
    if (PlayerControl* p = controller->myplayercontrol.get()) p->actual_life = p->initial_life;
  }
  // RunUntil with the player kept alive at every check.
  template <class F>
  bool RunAliveUntil(double seconds, F done) {
    return RunUntil(seconds, [&] {
      KeepThePlayerAlive();
      return done();
    });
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

// The boss takes its first cover from its entry point; each wave, as the first of its escorts
// falls, it leaves its cover (free again for others) for the next; the last cover it keeps.
TEST_F(ArenaMissionTest, TheMinigunBossMovesCoverToCoverAsEachWavesEscortsFall) {
  Load("mission5_3");
  EnemyController* boss = Boss();
  ASSERT_NE(boss, nullptr);
  auto* mg = boss->GetComponent<BossEnemyMinigun>();
  ASSERT_NE(mg, nullptr);
  const std::vector<CoberturaEnemy*> covers{Cover("mg_c0"), Cover("mg_c1"), Cover("mg_c2")};
  for (const CoberturaEnemy* c : covers) ASSERT_NE(c, nullptr);
  // The add-on copies the boss's covers 2.5 s after it starts.
  ASSERT_TRUE(RunUntil(5, [&] { return !mg->covers.empty(); })) << "the boss's covers";
  ASSERT_EQ(mg->covers.size(), 3u);
  for (size_t i = 0; i < covers.size(); ++i) EXPECT_EQ(mg->covers[i].get(), covers[i]) << i;
  EXPECT_TRUE(RunAliveUntil(10, [&] { return Holds(boss, covers[0]); })) << "in its first cover";

  for (int wave = 0; wave < 3; ++wave) {
    SCOPED_TRACE("wave " + std::to_string(wave));
    ASSERT_TRUE(RunAliveUntil(
        10, [&] { return controller->id_oleada_actual == wave && Escorts().size() == 2; }));
    const int held = mg->idcover;
    EXPECT_EQ(held, std::min(wave, 2));
    // The escorts walk in and fight: the boss stays.
    EXPECT_FALSE(RunAliveUntil(4, [&] { return mg->idcover != held; }));
    EXPECT_TRUE(Holds(boss, covers[static_cast<size_t>(held)]));

    Escorts().front()->KillEnemy();
    const int next = std::min(held + 1, 2);
    EXPECT_TRUE(RunAliveUntil(20, [&] { return Holds(boss, covers[static_cast<size_t>(next)]); }))
        << "in cover " << next;
    EXPECT_EQ(mg->idcover, next);
    if (next != held) {
      EXPECT_EQ(covers[static_cast<size_t>(held)]->enemyasignado.get(), nullptr) << "left free";
      EXPECT_TRUE(covers[static_cast<size_t>(held)]->isEmpty);
    }
    // The wave's last escort ends the wave without a second move.
    Escorts().front()->KillEnemy();
    EXPECT_FALSE(RunAliveUntil(2, [&] { return mg->idcover != next; }));
  }
  EXPECT_TRUE(Holds(boss, covers[2])) << "the last cover is kept";
}

// The rival's fight is a campaign mission: without a tournament opponent drawn, the rival has its
// record's health and the fight goes on (as a tournament mission it had no health and ended at
// once as lost).
TEST_F(ArenaMissionTest, TheRivalFightIsACampaignMissionThatDoesNotEndAsItStarts) {
  Load("mission5_4");
  EXPECT_FALSE(MLoadMission::missionconfigData->IsMissionTournament);
  EnemyController* rival = Boss();
  ASSERT_NE(rival, nullptr);
  // Its record's 400, raised by the chapter's difficulty for a fresh player's combat level.
  EXPECT_FLOAT_EQ(rival->damage_objetive, 600);
  RunUntil(5, [] { return false; });
  EXPECT_FALSE(rival->isDead);
  EXPECT_TRUE(controller->isplayingmision);
  EXPECT_FALSE(controller->isfinalmision);
}

TEST_F(ArenaMissionTest, TheRivalChangesCoverByItsDamageShare) {
  Load("mission5_4");
  EnemyController* rival = Boss();
  ASSERT_NE(rival, nullptr);
  auto* tour = rival->GetComponent<BossEnemyTournament>();
  ASSERT_NE(tour, nullptr);
  ASSERT_EQ(tour->tourpath_list.size(), 2u);
  ASSERT_TRUE(RunUntil(20, [&] { return tour->myenemy.get() == rival; })) << "its activation";
  EXPECT_EQ(tour->num_cambios_cover, 3);
  ASSERT_TRUE(RunUntil(20, [&] { return rival->waypoints_bezier.empty(); }));
  // A third of its health taken, counted at 0.8: off along its first route.
  Hit(rival, rival->damage_objetive / 3 + 5);
  EXPECT_TRUE(RunUntil(2, [&] { return tour->Id_last_change() == 1; }));
  ASSERT_NE(tour->currentPath(), nullptr);
  EXPECT_EQ(tour->currentPath(), &tour->tourpath_list[0]);
}

// The old boss walks in, takes its cover (which starts its jumps) and holds it; its target jumps
// between the three points, never to the same point twice running, 3 to 7 s apart.
TEST_F(ArenaMissionTest, TheOldBossHoldsItsCoverAndJumpsBetweenItsPoints) {
  Load("mission5_4");
  CoberturaEnemy* cover = Cover("ov_cover");
  ASSERT_NE(cover, nullptr);
  auto* jumps = cover->GetComponent<BossViejo_ChangePos>();
  ASSERT_NE(jumps, nullptr);
  EnemyController* old = nullptr;
  for (const auto& ref : controller->map_enemies)
    if (EnemyController* e = ref.get(); e && !e->isBoss) old = e;
  ASSERT_NE(old, nullptr);
  ASSERT_TRUE(RunAliveUntil(20, [&] { return Holds(old, cover); })) << "in its cover";
  EXPECT_TRUE(LogContains("[BossViejo_changePos] initiio"));

  // Three changes, each to a jump point where the target lands within 0.05 s.
  struct Change {
    int point;
    double at;
  };
  std::vector<Change> changes;
  const std::string tag = "[BossViejo_changePos] rnd:";
  while (changes.size() < 3) {
    SCOPED_TRACE("change " + std::to_string(changes.size()));
    ClearLog();
    int point = -1;
    ASSERT_TRUE(RunAliveUntil(10, [&] {
      for (const std::string& line : LogLines())
        if (size_t p = line.find(tag); p != std::string::npos)
          point = std::stoi(line.substr(p + tag.size()));
      return point >= 0;
    }));
    ASSERT_LT(point, 3);
    if (!changes.empty()) {
      EXPECT_NE(point, changes.back().point) << "the same point twice running";
      EXPECT_GE(engine::Time::time() - changes.back().at, 3 - 1e-3);
    }
    changes.push_back({point, engine::Time::time()});
    RunUntil(0.1, [] { return false; });
    const engine::Transform* at = jumps->listpoints[static_cast<size_t>(point)].get();
    EXPECT_LT(Vector3::Distance(jumps->targetPoint->position(), at->position()), 1e-3f);
    EXPECT_TRUE(Holds(old, cover));
  }
}

}  // namespace
