// Blasts in the soldiers' test level, through the engine's frames: three alarmed soldiers settle in
// covers; a grenade's blast between two of them kills both (one "double kill" and its counters),
// and a small blast at the crates in front of the third soldier's cover destroys the cover, so
// that its soldier runs to another one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/effects/destruction_simple.h"
#include "combat/effects/explosion_logic.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

struct Thrower : engine::Behaviour {};

// A grenade's layers: the soldiers' bodies, covers and destructibles (not the soldiers' sensing
// volumes on layer 15).
const engine::LayerMask kBlastLayers = engine::LayerMask::FromLayers({8, 9, 17});

class ExplosionLevelTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    MissionTempData::resetValues();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("test_level"));
    engine::GameObject* missionGo = engine::GameObject::Create("mission");
    missionGo->SetActive(false);
    mission = missionGo->AddComponent<SceneController>();
    mission->estadoescena = SceneController::EstadosEscena::detectado;
    mission->total_bosses_mision = 1;  // the two deaths do not end the mission
    thrower = engine::GameObject::Create("thrower")->AddComponent<Thrower>();
    Step();  // the covers gather their pieces
    std::vector<engine::Ref<CoberturaEnemy>> covers;
    for (CoberturaEnemy* c : engine::FindObjectsOfType<CoberturaEnemy>()) covers.emplace_back(c);
    for (EnemyController* e : engine::FindObjectsOfType<EnemyController>(true)) {
      const std::string& n = e->gameObject()->name();
      if (n != "act_walker" && n != "cover_runner_0" && n != "cover_runner_1") continue;
      e->myscenecontroller = mission;
      e->MovingToCoverOnShoot = true;
      e->ChangeCoverOnDestroyed = true;
      e->covers = covers;
      e->PreStart();
      engine::Runtime::StartGlobalRoutine(e->Activarenemy(0));
      soldiers.push_back(e);
    }
  }

  bool RunUntilSeated(const std::vector<EnemyController*>& who, double limit) {
    const double end = engine::Time::time() + limit;
    auto seated = [&who] {
      for (EnemyController* e : who)
        if (!e->isCover || e->isMovingToCover) return false;
      return true;
    };
    while (!seated() && engine::Time::time() < end) Step();
    return seated();
  }

  // A blast as its sources run it: calculate, sort, apply on the thrower, until done.
  void Blast(Vector3 at, float radius, float damage) {
    auto hits = ExplosionLogic::CalculateExplosionDamage(at, radius, damage, kBlastLayers);
    ExplosionLogic::SortByPriority(hits);
    auto h = thrower->StartRoutine(ExplosionLogic::ApplyExplosionDamage(std::move(hits)));
    for (int i = 0; i < 120 && !h.done(); ++i) Step();
    ASSERT_TRUE(h.done());
  }

  SceneController* mission = nullptr;
  Thrower* thrower = nullptr;
  std::vector<EnemyController*> soldiers;
};

TEST_F(ExplosionLevelTest, AGrenadeKillsTwoAndASmallBlastBreaksTheThirdSoldiersCover) {
  ASSERT_EQ(soldiers.size(), 3u);
  ASSERT_TRUE(RunUntilSeated(soldiers, 60));
  RunFor(1);  // settling
  auto* lo = engine::GameObject::Find("CoberturasEnemies/cover_lo")->GetComponent<CoberturaEnemy>();
  EnemyController* holder = lo->enemyasignado.get();
  ASSERT_NE(holder, nullptr);
  std::vector<EnemyController*> others;
  for (EnemyController* e : soldiers)
    if (e != holder) others.push_back(e);
  const Vector3 a = others[0]->transform()->position();
  const Vector3 b = others[1]->transform()->position();
  ASSERT_GT(Vector3::Distance(holder->transform()->position(), (a + b) * 0.5f), 6)
      << "the two stand apart from the crates' cover";

  Blast((a + b) * 0.5f + Vector3(0, 1, 0), Vector3::Distance(a, b) * 0.5f + 0.5f, 100);
  EXPECT_TRUE(others[0]->isDead && others[1]->isDead);
  EXPECT_FALSE(holder->isDead);
  EXPECT_EQ(CountLog("double kill"), 1u);
  EXPECT_EQ(MissionTempData::num_dosmuertosUnaBala, 1);
  EXPECT_EQ(MissionTempData::num_tresmuertosUnaBala, 0);
  EXPECT_EQ(MissionTempData::num_maxmuertosUnaBala, 2);
  EXPECT_EQ(MissionTempData::num_totalmuertosExplosion, 2);
  EXPECT_FALSE(lo->isDamaged);

  // In front of the crates, short of the soldier behind them.
  const Vector3 crates = lo->transform()->position() + lo->transform()->forward() * 2;
  Blast(crates + Vector3(0, 0.45f, 0), 1, 100);
  EXPECT_FALSE(holder->isDead);
  for (const auto& piece : lo->objs_destruibles_afectanDamaged) EXPECT_TRUE(piece->isDamaged);
  EXPECT_TRUE(lo->isDamaged);
  for (int i = 0; i < 30 && !holder->isMovingToCover; ++i) Step();
  ASSERT_TRUE(holder->isMovingToCover);
  ASSERT_TRUE(RunUntilSeated({holder}, 30));
  EXPECT_NE(holder->cover_Actual.get(), lo);
  EXPECT_EQ(MissionTempData::num_totalmuertosExplosion, 2);
}

}  // namespace
