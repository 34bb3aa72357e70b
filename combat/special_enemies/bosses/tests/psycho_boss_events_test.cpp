// The psychic boss fight's phases: the health check before each hit, the move to the next
// phase's path and covers with its grenade timings, and the wave's other enemies dying.

#include <gtest/gtest.h>

#include <string>

#include "combat/special_enemies/bosses/psycho_boss_events.h"
#include "combat/special_enemies/bosses/tests/psycho_test_support.h"

namespace {

using coverline::testing::PsychoTest;
using engine::Vector3;

// Sets up a boss with 100 health, one escort and the point objects for phases 1 and 2. Hits reach
// the phase logic through the boss's hit callback, and the tests read the result from
// `currentCover` and from the values copied into `ps`. Phases count from 0, so the lists ending in
// 2 and 3 belong to phases 1 and 2.
class PsychoEventsTest : public PsychoTest {
 protected:
  void SetUp() override {
    PsychoTest::SetUp();
    engine::GameObject* points = engine::GameObject::Create("CoberturasEnemies");
    auto add = [&](const std::string& name, Vector3 at, bool cover) {
      engine::GameObject* go = engine::GameObject::Create(name);
      go->transform()->SetParent(points->transform(), false);
      go->transform()->setPosition(at);
      if (cover) go->AddComponent<CoberturaEnemy>();
    };
    // The phase lists below refer to these objects by name, so the names must match. Path points
    // are bare objects; covers also need the CoberturaEnemy component, because they end up in
    // CoversToMove.
    add("p2a", {6, 0, 14}, false);
    add("p2b", {10, 0, 18}, false);
    add("c2a", {8, 0, 20}, true);
    add("c2b", {12, 0, 20}, true);
    add("p3a", {-6, 0, 16}, false);
    add("c3a", {-8, 0, 22}, true);

    ps = Boss({0, 0, 12});
    boss = Soldier({0, 0, 12}, "boss");
    boss->isBoss = true;
    // With 100 here, a point of damage is one percent of health.
    boss->damage_objetive = 100;
    ps->AssociatedEnemy = boss;
    ps->CoversToMove = {engine::Ref<CoberturaEnemy>(Cover("c1", {0, 0, 20}))};
    other = Soldier({4, 0, 30}, "other");
    // The boss is in the wave's list as well, so the code that kills the others has to pass over
    // it.
    mission->map_enemies_OleadaActual = {engine::Ref<EnemyController>(boss),
                                         engine::Ref<EnemyController>(other)};

    events = engine::GameObject::Create("events")->AddComponent<PsychoSoldierBossEvents>();
    events->Delay = 1000;  // no introduction here
    events->PS = ps;
    events->Enemy = boss;
    // Indexed by the current phase: phase 0 ends below 0.66 and phase 1 below 0.33. The 0.1 has no
    // further phase to lead to.
    events->CoverChangesPercentage = {0.66f, 0.33f, 0.1f};
    // These lists also have one entry per phase. Phase 1 takes index 1: fuse 3, spawns 3 to 6
    // apart, attacks 1.5 to 3 apart, and 2 to 4 single throws.
    events->GrenadesTimesPerWave = {4, 3, 2};
    events->GrenadesSpawnMinFreqPerWave = {4, 3, 2};
    events->GrenadesSpawnMaxFreqPerWave = {8, 6, 4};
    events->GrenadesAttackMinFreqPerWave = {2, 1.5f, 1};
    events->GrenadesAttackMaxFreqPerWave = {4, 3, 2};
    events->GrenadesMinAttacks1 = {2, 2, 1};
    events->GrenadesMaxAttacks1 = {3, 4, 2};
    events->path2 = {"p2a", "p2b"};
    events->covers2 = {"c2a", "c2b"};
    events->path3 = {"p3a"};
    events->covers3 = {"c3a"};
    // The callback runs before the damage is taken off, so a hit is judged by the health left by
    // the one before it.
    boss->OnHitCallback = [e = events] { e->OnHit(); };
  }

  PsychoSoldier* ps = nullptr;
  EnemyController* boss = nullptr;
  EnemyController* other = nullptr;
  PsychoSoldierBossEvents* events = nullptr;
};

TEST_F(PsychoEventsTest, ThePhaseChangesAtTheHitAfterTheHealthFallsBelowTheThreshold) {
  Hit(boss, 30);  // 100 % -> 70 %
  Hit(boss, 10);  // 70 % -> 60 %: checked at 70 %
  EXPECT_EQ(events->currentCover, 0);
  Hit(boss, 5);  // checked at 60 %
  EXPECT_EQ(events->currentCover, 1);
  // Checked at 55 %, which is under 0.66 but well above phase 1's own threshold of 0.33, so the
  // phase does not move twice.
  Hit(boss, 5);
  EXPECT_EQ(events->currentCover, 1);
}

TEST_F(PsychoEventsTest, APhaseChangeTakesThePhasesPathCoversAndTimings) {
  PsychicGrenade* held = Hovering(ps, {0, 2, 40});
  Hit(boss, 40);
  // The first hit leaves 60 %; this small one only makes the check see it.
  Hit(boss, 1);
  ASSERT_EQ(events->currentCover, 1);
  ASSERT_EQ(ps->CoversToMove.size(), 2u);
  EXPECT_EQ(ps->CoversToMove[0]->gameObject()->name(), "c2a");
  EXPECT_EQ(ps->CoversToMove[1]->gameObject()->name(), "c2b");
  ASSERT_FALSE(ps->waypoints_bezier.empty());
  EXPECT_LT(Vector3::Distance(ps->waypoints_bezier.back(), {10, 0, 18}), 1e-3f);
  // The travel time follows from the path's length: 10 units at a speed of 1 would take 3.5 s.
  EXPECT_FLOAT_EQ(ps->totaltime, ps->distance * 0.35f / boss->speed_interpoints);
  EXPECT_FLOAT_EQ(ps->actualtime, 0);
  EXPECT_FLOAT_EQ(ps->GrenadeFuseTime, 3);
  EXPECT_FLOAT_EQ(ps->MinSpawnGrenadeFrequency, 3);
  EXPECT_FLOAT_EQ(ps->MaxSpawnGrenadeFrequency, 6);
  EXPECT_FLOAT_EQ(ps->frequencyAttackMin, 1.5f);
  EXPECT_FLOAT_EQ(ps->frequencyAttackMax, 3);
  EXPECT_EQ(ps->minAttacks1, 2);
  EXPECT_EQ(ps->maxAttacks1, 4);
  // The boss's grenades are given up.
  EXPECT_TRUE(ps->availableGrenades.empty());
  EXPECT_TRUE(held->MarkedForDestruction);
  EXPECT_FLOAT_EQ(held->Grenade->radioExpansion, 0.5f);
}

TEST_F(PsychoEventsTest, TheWavesOtherEnemiesDieTwoSecondsAfterAPhaseChange) {
  Hit(boss, 40);
  Hit(boss, 1);
  ASSERT_EQ(events->currentCover, 1);
  // 1.9 s and then 2.1 s bracket the two-second delay, leaving room for the length of a step.
  RunGameTime(1.9);
  EXPECT_FALSE(other->isDead);
  RunGameTime(0.2);
  EXPECT_TRUE(other->isDead);
  EXPECT_FALSE(boss->isDead);
}

TEST_F(PsychoEventsTest, TheShieldComesBackThreeSecondsAfterAPhaseChange) {
  Hit(boss, 40);
  Hit(boss, 1);
  RunGameTime(2.9);
  EXPECT_FALSE(ps->Anim->GetBool("recovering"));
  RunGameTime(0.2);
  EXPECT_TRUE(ps->Anim->GetBool("recovering"));
}

TEST_F(PsychoEventsTest, AKillingHitStillChecksThePhase) {
  Hit(boss, 50);  // 50 %: phase 0 ends at the next hit
  // The check still sees 50 % and changes the phase, and only then does the damage kill the boss.
  Hit(boss, 60);
  EXPECT_TRUE(boss->isDead);
  EXPECT_EQ(events->currentCover, 1);
}

TEST_F(PsychoEventsTest, AThresholdCrossedInTheLastPhaseChangesNothing) {
  // Jumps straight to the last phase. The 95 damage leaves 5 %, under its threshold of 0.1, so the
  // next hit does cross it.
  events->changeCover(2);
  Hit(boss, 95);
  Hit(boss, 1);
  EXPECT_EQ(events->currentCover, 2);
  ASSERT_EQ(ps->CoversToMove.size(), 1u);
  EXPECT_EQ(ps->CoversToMove[0]->gameObject()->name(), "c3a");
}

TEST_F(PsychoEventsTest, PhaseFusesLeaveTheGrenadeTemplateAsLoaded) {
  // New grenades are copied from the template, so a fuse written into it would leak into later
  // ones. The phase's fuse is kept in GrenadeFuseTime instead.
  const float loaded = tmpl->root()->GetComponent<PsychicGrenade>()->Grenade->tiempoToExplode;
  for (int phase = 0; phase < 3; ++phase) events->changeCover(phase);
  EXPECT_FLOAT_EQ(tmpl->root()->GetComponent<PsychicGrenade>()->Grenade->tiempoToExplode, loaded);
  EXPECT_FLOAT_EQ(ps->GrenadeFuseTime, 2);
}

}  // namespace
