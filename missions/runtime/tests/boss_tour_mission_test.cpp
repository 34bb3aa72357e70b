// The dock boss of chapter 2's helicopter mission, played through the engine's frames: it walks
// in to its first cover, falls back along its route once hurt, and from its second cover takes
// one of the level's flanking routes after a pause without firing.

#include <gtest/gtest.h>

#include <string>

#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/special_enemies/boss_enemy_tournament.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

class BossTourMissionTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Centinelas::mission_load = "mission2_3";
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter2"));
    Step();
    controller = SceneController::_instance;
    ASSERT_NE(controller, nullptr);
    for (const auto& ref : controller->map_enemies)
      if (EnemyController* e = ref.get(); e && e->isBoss) boss = e;
    ASSERT_NE(boss, nullptr);
  }

  // Steps until `done` holds or `seconds` of game time have passed.
  template <class F>
  bool RunUntil(double seconds, F done) {
    const double end = engine::Time::time() + seconds;
    while (engine::Time::time() < end) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  bool Holds(const char* cover) const {
    const CoberturaEnemy* c = boss->cover_Actual.get();
    return c && c->gameObject()->name() == cover && boss->waypoints_bezier.empty() &&
           Vector3::Distance(boss->transform()->position(), c->transform()->position()) < 1.0f;
  }

  SceneController* controller = nullptr;
  EnemyController* boss = nullptr;
};

TEST_F(BossTourMissionTest, TheBossFallsBackAlongItsRoutesAsItIsHurt) {
  auto* tour = boss->GetComponent<BossEnemyTournament>();
  ASSERT_NE(tour, nullptr);
  ASSERT_EQ(tour->tourpath_list.size(), 1u);
  EXPECT_EQ(tour->tourpath_list[0].pathtr[0]->gameObject()->name(), "t_boss_1");

  controller->Start_Mission();
  controller->estadoescena = SceneController::EstadosEscena::detectado;
  ASSERT_TRUE(RunUntil(30, [&] { return Holds("c_boss_1"); })) << "never reached its first cover";
  EXPECT_EQ(tour->myenemy.get(), boss);
  EXPECT_EQ(tour->num_cambios_cover, 2);
  EXPECT_EQ(tour->Id_last_change(), 0);

  // Half its health gone: it walks its route to the second cover, whose smart object queues a
  // flanking route and holds its fire before taking it.
  boss->damage = boss->damage_objetive / 2;
  ASSERT_TRUE(RunUntil(20, [&] { return Holds("c_boss_2"); })) << "never fell back";
  EXPECT_EQ(tour->Id_last_change(), 1);
  EXPECT_EQ(tour->tourpath_list.size(), 2u);
  EXPECT_FALSE(boss->isActivoToShooting);

  ASSERT_TRUE(RunUntil(20, [&] { return Holds("c_boss_3L") || Holds("c_boss_3R"); }))
      << "never took a flanking route";
  EXPECT_EQ(tour->Id_last_change(), 2);
  EXPECT_TRUE(boss->isActivoToShooting);
}

}  // namespace
