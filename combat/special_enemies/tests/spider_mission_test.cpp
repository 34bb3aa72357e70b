// The nest's first mission with its spiders: the build makes them from their templates with the
// record's part healths and line paths, the wave wakes the first, which walks in, senses the
// player and fires bursts; shots landing through the player's hit application wear down a part
// and the body, and it dies with its blast; the small spider waits for the briefing's end.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/player/player_control.h"
#include "combat/player/weapon/hit_data.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "combat/special_enemies/canvas_enemy.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/special_enemies/spider_hit.h"
#include "combat/special_enemies/spider_part.h"
#include "combat/special_enemies/spiders/spider_aim.h"
#include "combat/special_enemies/spiders/spider_kamikaze_attack.h"
#include "combat/special_enemies/spiders/spider_movement_controller.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;
using State = SpiderMovementController::SpiderFSMState;

class SpiderMissionTest : public coverline::testing::EngineTest {
 protected:
  // A shot of `damage` on `part` (the body when none), landed by the player's hit application.
  void Shoot(PlayerControl* player, SpiderController* s, SpiderPart* part, float damage) {
    WeaponShootResult shot;
    HitData& hit = shot.Hits.emplace_back();
    hit.Type = HitData::HitType::SPIDER;
    hit.spiderhit = std::make_shared<SpiderHit>();
    hit.spiderhit->myspidercontrol = s;
    hit.spiderhit->part = part;
    hit.DamageToApply = damage;
    engine::Transform* at = part ? part->transform() : s->transform();
    hit.hit.transform = at;
    hit.hit.point = at->position();
    hit.hit.normal = Vector3(0, 0, -1);
    shot.HitsCount = 1;
    s->AccumulateDamage(damage, part);
    player->ApplyHits(shot, 0);
    Step(3);
  }

  static SpiderDestructible* Part(SpiderController* s, const std::string& name) {
    for (SpiderDestructible* p : s->gameObject()->GetComponentsInChildren<SpiderDestructible>(true))
      if (p->gameObject()->name() == name) return p;
    return nullptr;
  }
};

TEST_F(SpiderMissionTest, TheNestSpidersWakeFightAndFall) {
  Centinelas::mission_load = "mission4_1";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter4"));
  RunFor(0.1);
  SceneController* c = SceneController::_instance;
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->map_spiders.size(), 3u);
  SpiderController* guard = c->map_spiders[0].get();
  SpiderController* small = c->map_spiders[1].get();
  SpiderController* kamikaze = c->map_spiders[2].get();
  ASSERT_TRUE(guard && small && kamikaze);
  EXPECT_EQ(guard->gameObject()->name(), "Spider1_0_0");
  EXPECT_EQ(kamikaze->gameObject()->name(), "Spider3_1_0");
  EXPECT_TRUE(guard->IsActivo);
  EXPECT_FALSE(small->IsActivo);
  EXPECT_TRUE(small->PausedOnIntro);
  EXPECT_TRUE(kamikaze->JumpAttack);
  EXPECT_EQ(kamikaze->Movement->PatrolLoops, 1);
  SpiderDestructible* leg = Part(guard, "LegFrontLeft");
  SpiderDestructible* cannon = Part(guard, "Cannon");
  ASSERT_TRUE(leg && cannon);
  EXPECT_FLOAT_EQ(leg->Damage, 150);
  EXPECT_FLOAT_EQ(cannon->InitialDamage(), 250);
  ASSERT_TRUE(guard->Movement->InitialPath.Curve);
  ASSERT_TRUE(guard->Movement->PatrolRoute.Curve);
  EXPECT_EQ(
      guard->transform()->position(),
      engine::GameObject::Find("CoberturasEnemies/spider_nest_spawn")->transform()->position());

  PlayerControl* player = c->myplayercontrol.get();
  ASSERT_NE(player, nullptr);
  RunFor(1);
  EXPECT_FALSE(small->IsActivo) << "it waits for the briefing to end";
  c->Start_Mission();
  c->PlayerDetected();  // the player opened fire: the nest knows
  const Vector3 start = guard->transform()->position();
  const float lifeBefore = player->actual_life;
  bool fired = false;
  for (int f = 0; f < 40 * 60 && !fired; ++f) {
    Step();
    fired = guard->IsFiring() && guard->Aim->IsRotating();
  }
  EXPECT_GT(Vector3::Distance(guard->transform()->position(), start), 1) << "it walked";
  EXPECT_TRUE(guard->isPlayerDetected);
  EXPECT_TRUE(fired) << "a burst from a patch it may shoot from";
  RunFor(4);
  EXPECT_LE(player->actual_life, lifeBefore);

  // A part with health of its own, then the body.
  Shoot(player, guard, leg, 100);
  EXPECT_FLOAT_EQ(leg->Damage, 50);
  EXPECT_FLOAT_EQ(guard->damage_global, guard->Initialdamage());
  // The leg's health panel says what is left of it; the spider's own still reads whole.
  ASSERT_NE(leg->Canvas.get(), nullptr);
  ASSERT_NE(guard->mycanvasEnemy.get(), nullptr);
  EXPECT_EQ(leg->Canvas->damage_value_text->text, "33%");  // 100 - ceil(66.7)
  EXPECT_EQ(guard->mycanvasEnemy->damage_value_text->text, "100%");
  const int diedBefore = c->EnemiesDiedCounter_enMisionActual;
  Shoot(player, guard, nullptr, 10000);
  EXPECT_TRUE(guard->isDamaged);
  EXPECT_EQ(c->EnemiesDiedCounter_enMisionActual, diedBefore + 1);
  RunFor(3);
  EXPECT_FALSE(guard->gameObject()->activeSelf()) << "gone after its blast";

  EXPECT_TRUE(small->IsActivo) << "woken once play started";
}

// The nest's spawner brings its small spiders with the kamikaze's wave, as their record says,
// and the mission counts each one: killing them raises the kill count, so a spawned spider the
// mission did not count let the kill-all objective end the mission before that wave was fought.
TEST_F(SpiderMissionTest, TheNestSpawnerBringsCountedSpidersWithTheLastWave) {
  Centinelas::mission_load = "mission4_1";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter4"));
  RunFor(0.1);
  SceneController* c = SceneController::_instance;
  ASSERT_NE(c, nullptr);
  PlayerControl* player = c->myplayercontrol.get();
  ASSERT_NE(player, nullptr);
  const auto spawned = [] {
    std::vector<SpiderController*> out;
    for (SpiderController* s : engine::FindObjectsOfType<SpiderController>())
      if (s->gameObject()->name().find("(Clone)") != std::string::npos && !s->isDamaged)
        out.push_back(s);
    return out;
  };
  c->Start_Mission();
  RunFor(20);
  EXPECT_TRUE(spawned().empty()) << "none in the first wave";
  Shoot(player, c->map_spiders[0].get(), nullptr, 10000);
  Shoot(player, c->map_spiders[1].get(), nullptr, 10000);
  RunFor(2);
  ASSERT_EQ(c->id_oleada_actual, 1);
  EXPECT_EQ(c->total_enemigos_mision, 4) << "the three built and the first spawned";
  ASSERT_EQ(spawned().size(), 1u);
  EXPECT_EQ(spawned()[0]->GetWave(), 1);

  Shoot(player, c->map_spiders[2].get(), nullptr, 10000);  // the kamikaze
  RunFor(2);
  EXPECT_FALSE(c->isfinalmision) << "its spawned spider still lives";
  Shoot(player, spawned()[0], nullptr, 10000);
  RunFor(1);
  EXPECT_EQ(c->EnemiesDiedCounter_enMisionActual, 4);
  EXPECT_TRUE(c->isfinalmision) << "every counted spider is down";
}

}  // namespace

namespace {

TEST_F(SpiderMissionTest, TheDockYardSpiderBossIsBuiltWithItsPartsAndPaths) {
  Centinelas::mission_load = "mission2_1";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter2"));
  RunFor(0.1);
  SceneController* c = SceneController::_instance;
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->map_spiders.size(), 1u);
  SpiderController* boss = c->map_spiders[0].get();
  ASSERT_NE(boss, nullptr);
  EXPECT_TRUE(boss->isBoss);
  EXPECT_FALSE(LogContains("its template has no part"));
  EXPECT_FLOAT_EQ(Part(boss, "Cannon")->InitialDamage(), 350);
  EXPECT_TRUE(boss->Movement->InitialPath.Curve);
  EXPECT_TRUE(boss->Movement->PatrolRoute.Curve);
  EXPECT_EQ(boss->transform()->position(),
            engine::GameObject::Find("CoberturasEnemies/spider_spawn")->transform()->position());
}

}  // namespace
