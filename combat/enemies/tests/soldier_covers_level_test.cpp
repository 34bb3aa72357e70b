// The soldiers' test level through the engine's frames: three soldiers activated in a detected
// scene run to distinct covers of "CoberturasEnemies" and settle there; when the crates of a
// held cover are shot to pieces, its soldier runs to another free cover.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "combat/effects/destruction_simple.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene_manager.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

// SetUp prepares but starts nothing: it puts the scene in the detected state and collects the
// level's covers and the three named soldiers. A test then calls Activate, waits with
// RunUntilSeated and checks the result.
class SoldierCoversLevelTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("test_level"));
    engine::GameObject* missionGo = engine::GameObject::Create("mission");
    // Deactivated before the controller is added; the soldiers are handed this controller directly
    // in Activate, and its state is set by hand.
    missionGo->SetActive(false);
    mission = missionGo->AddComponent<SceneController>();
    mission->estadoescena = SceneController::EstadosEscena::detectado;
    Step();  // the covers gather their pieces
    for (CoberturaEnemy* c : engine::FindObjectsOfType<CoberturaEnemy>())
      levelCovers.emplace_back(c);
    for (EnemyController* e : engine::FindObjectsOfType<EnemyController>(true)) {
      const std::string& n = e->gameObject()->name();
      if (n == "act_walker" || n == "cover_runner_0" || n == "cover_runner_1")
        soldiers.push_back(e);
    }
  }

  void Activate() {
    // The fields go in before PreStart and the activation routine. All soldiers get the same cover
    // list, so ending in different covers can only come from reservation, not from the setup.
    for (EnemyController* e : soldiers) {
      e->myscenecontroller = mission;
      e->MovingToCoverOnShoot = true;
      e->ChangeCoverOnDestroyed = true;
      e->covers = levelCovers;
      e->PreStart();
      engine::Runtime::StartGlobalRoutine(e->Activarenemy(0));
    }
  }

  // Steps until every soldier sits in a cover, at most `limit` seconds.
  bool RunUntilSeated(double limit) {
    const double end = engine::Time::time() + limit;
    auto seated = [this] {
      // A soldier counts as seated when it is in a cover and no longer on its way to one, so one
      // that has just set off again does not pass.
      for (EnemyController* e : soldiers)
        if (!e->isCover || e->isMovingToCover) return false;
      return true;
    };
    while (!seated() && engine::Time::time() < end) Step();
    // The condition is tested again after this extra second, so a soldier that sits down and
    // leaves at once still gives false, and so does a timeout.
    RunFor(1);  // settling
    return seated();
  }

  void ExpectDistinctCoversAndSettled() {
    // The set drops duplicates: if two of the three soldiers shared a cover it would hold two
    // entries and the size check at the end would fail.
    std::set<const CoberturaEnemy*> held;
    for (EnemyController* e : soldiers) {
      SCOPED_TRACE(e->gameObject()->name());
      CoberturaEnemy* c = e->cover_Actual.get();
      ASSERT_NE(c, nullptr);
      // Soldier and cover point at each other, so the link is checked from the cover's side too.
      EXPECT_EQ(c->enemyasignado.get(), e);
      EXPECT_FALSE(c->isEmpty);
      EXPECT_FALSE(c->isDamaged);
      held.insert(c);
      EXPECT_LT(Vector3::Distance(e->transform()->position(), c->transform()->position()), 0.6f);
    }
    EXPECT_EQ(held.size(), soldiers.size());
  }

  SceneController* mission = nullptr;
  std::vector<engine::Ref<CoberturaEnemy>> levelCovers;
  std::vector<EnemyController*> soldiers;
};

TEST_F(SoldierCoversLevelTest,
       AlarmedSoldiersRunToDistinctCoversAndADestroyedOneSendsItsSoldierOn) {
  ASSERT_EQ(levelCovers.size(), 6u);
  ASSERT_EQ(soldiers.size(), 3u);
  auto* lo = engine::GameObject::Find("CoberturasEnemies/cover_lo")->GetComponent<CoberturaEnemy>();
  ASSERT_EQ(lo->objs_destruibles_afectanDamaged.size(), 2u);
  Activate();
  ASSERT_TRUE(RunUntilSeated(60));
  ExpectDistinctCoversAndSettled();
  EXPECT_FALSE(LogContains("Mas de 500 CheckSpheres:"));

  // The crates' cover: taken by the soldier that stood nearest it.
  EnemyController* holder = lo->enemyasignado.get();
  // Read before the crates are hit, because the destruction clears the cover's assigned soldier.
  ASSERT_NE(holder, nullptr);
  for (const auto& piece : lo->objs_destruibles_afectanDamaged)
    piece->ApplyDamage(100, piece->transform()->position(), Vector3::forward(),
                       engine::Quaternion::identity());
  EXPECT_TRUE(lo->isDamaged);
  EXPECT_TRUE(lo->isEmpty);
  // The move does not start in the frame of the destruction. Without this wait RunUntilSeated
  // could find the soldiers still marked as seated in their old covers and return at once.
  for (int i = 0; i < 30 && !holder->isMovingToCover; ++i) Step();
  ASSERT_TRUE(holder->isMovingToCover);
  ASSERT_TRUE(RunUntilSeated(30));
  EXPECT_NE(holder->cover_Actual.get(), lo);
  ExpectDistinctCoversAndSettled();
}

}  // namespace
