// The arena's psychic boss mission (mission5_2) played through the mission controller: the boss
// takes its soldier over, glides in, raises grenades and throws them; hits drive it through its
// three phases, each to its own covers, its escorts fall after the first change, and its death
// ends the mission.

#include <gtest/gtest.h>

#include <string>

#include "combat/effects/destructible_shield.h"
#include "combat/effects/grenade_controller.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/special_enemies/bosses/psychic_grenade.h"
#include "combat/special_enemies/bosses/psycho_boss_events.h"
#include "combat/special_enemies/bosses/psycho_soldier.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

class PsychoMissionTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Centinelas::mission_load = "mission5_2";
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter5"));
    RunFor(1);
    controller = SceneController::_instance;
    ASSERT_NE(controller, nullptr);
    for (const auto& ref : controller->map_enemies)
      if (EnemyController* e = ref.get(); e && e->isBoss) boss = e;
    ASSERT_NE(boss, nullptr);
    ps = boss->GetComponent<PsychoSoldier>();
    events = boss->GetComponent<PsychoSoldierBossEvents>();
    ASSERT_NE(ps, nullptr);
    ASSERT_NE(events, nullptr);
    controller->Start_Mission();
    ASSERT_TRUE(RunUntil(20, [&] { return controller->isplayingmision; }));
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

  void Hit(float damage) {
    engine::Transform* t = boss->Spine2.get();
    boss->ApplyDamage(damage, 1, Vector3::forward(), t, t->position(), 2, true);
  }
  // Hits of `damage` a second apart until the health share falls below `share`.
  void HurtBelow(float share, float damage) {
    while (!boss->isDead && boss->GetCurrentHealth() / boss->GetInitialHealth() >= share) {
      Hit(damage);
      RunUntil(1, [] { return false; });
    }
  }
  bool Near(const char* cover, float within) const {
    const auto* go = engine::GameObject::Find(std::string("CoberturasEnemies/") + cover);
    return go &&
           Vector3::Distance(boss->transform()->position(), go->transform()->position()) < within;
  }
  bool NearAny(std::initializer_list<const char*> covers, float within) const {
    for (const char* c : covers)
      if (Near(c, within)) return true;
    return false;
  }

  SceneController* controller = nullptr;
  EnemyController* boss = nullptr;
  PsychoSoldier* ps = nullptr;
  PsychoSoldierBossEvents* events = nullptr;
};

TEST_F(PsychoMissionTest, TheBossFightsThroughItsPhasesUntilItDies) {
  ASSERT_TRUE(ps->bound()) << "the boss found its covers";
  EXPECT_FALSE(boss->enabled());
  EXPECT_EQ(ps->CoversToMove.size(), 3u);
  EXPECT_EQ(ps->CoversToSpawn.size(), 10u) << "its group's other covers of the wave";

  // Phase 0: it reaches its covers, raises grenades and throws them.
  bool raised = false, thrown = false;
  ASSERT_TRUE(RunUntil(40,
                       [&] {
                         for (const auto& ref : ps->availableGrenades)
                           if (const PsychicGrenade* g = ref.get()) {
                             raised = true;
                             thrown = thrown || g->Grenade->IsActive();
                           }
                         return raised && thrown;
                       }))
      << "raised " << raised << ", thrown " << thrown;
  EXPECT_TRUE(NearAny({"ps_c1a", "ps_c1b", "ps_c1c", "ps_path1_a"}, 3));

  // Phase 1: below two thirds of its health, off to the left-hand covers; the escorts fall.
  HurtBelow(0.66f, 60);
  Hit(1);
  ASSERT_EQ(events->currentCover, 1);
  EXPECT_TRUE(RunUntil(3, [&] {
    for (const auto& ref : controller->map_enemies)
      if (const EnemyController* e = ref.get(); e && !e->isBoss && !e->isDead) return false;
    return true;
  })) << "the escorts die after the change";
  EXPECT_TRUE(RunUntil(20, [&] { return NearAny({"ps_c2a", "ps_c2b", "ps_c2c"}, 1.5f); }));

  // Phase 2: below a third, to the right-hand covers.
  HurtBelow(0.33f, 60);
  Hit(1);
  ASSERT_EQ(events->currentCover, 2);
  EXPECT_TRUE(RunUntil(25, [&] { return NearAny({"ps_c3a", "ps_c3b", "ps_c3c"}, 1.5f); }));

  // The last phase holds until the boss dies, and its death ends the mission.
  HurtBelow(0, 60);
  EXPECT_TRUE(boss->isDead);
  EXPECT_EQ(events->currentCover, 2);
  EXPECT_TRUE(RunUntil(15, [&] { return controller->isfinalmision; })) << "the mission never ended";
}

// The boss's animator is the psychic one, yet the soldier's own steps still reach it: a hit
// reads the cover pose and sets a hit trigger, the broken shield sets the hit triggers and
// clears "HasShield", the end of awareness resets the aim. Each finds its parameter.
TEST_F(PsychoMissionTest, ItsAnimatorHasEveryParameterItsSoldierStillSets) {
  ASSERT_TRUE(ps->bound());
  for (int i = 0; i < 4; ++i) {
    Hit(5);
    RunUntil(0.5, [] { return false; });
  }
  ASSERT_NE(boss->Shield.get(), nullptr);
  boss->Shield->DestroyShield(boss->transform()->position(), Vector3::forward());
  boss->DesactiveAware();
  RunUntil(2, [] { return false; });
  EXPECT_FALSE(boss->isDead);
  for (const std::string& line : LogLines(engine::LogLevel::Warning))
    EXPECT_EQ(line.find("Animator on '" + boss->gameObject()->name() + "'"), std::string::npos)
        << line;
}

}  // namespace
