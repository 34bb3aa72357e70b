// Hits on a soldier: which hits count, when a hit kills, the hit animations over a run of hits,
// the crouched reaction, the reaction of a soldier sent to cover, and the pending-damage ledger
// of delayed shots.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/tests/soldier_test_support.h"
#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"

namespace {

using coverline::testing::SoldierTest;
using Zone = EnemyBodyParameter::partesCuerpo;

struct HitCase {
  std::string name;
  std::function<void(SoldierTest&, EnemyController&)> before;
  std::vector<float> hits;  // damage of each hit, all in the same frame, on the chest
  float damageAfter;
  bool deadAfter;
  int callbacks;  // OnHitCallback raised
};

class SoldierHitTest : public SoldierTest, public ::testing::WithParamInterface<HitCase> {
 public:
  using SoldierTest::MakeTournament;
};

TEST_P(SoldierHitTest, AppliesOnlyTheHitsThatCount) {
  const HitCase& c = GetParam();
  EnemyController* e = Soldier();
  int callbacks = 0;
  e->OnHitCallback = [&callbacks] { ++callbacks; };
  c.before(*this, *e);
  for (float d : c.hits) Hit(e, d, Zone::pecho);
  Step();
  for (float d : c.hits) Hit(e, d, Zone::pecho);  // the same hits a frame later
  EXPECT_FLOAT_EQ(e->damage, c.damageAfter);
  EXPECT_EQ(e->isDead, c.deadAfter);
  EXPECT_EQ(e->reportedDeaths, c.deadAfter ? 1 : 0);
  EXPECT_EQ(callbacks, c.callbacks);
}

const HitCase kHitCases[] = {
    {"InactiveSoldierIgnoresEverything",
     [](SoldierTest&, EnemyController& e) { e.isActivo = false; },
     {150},
     0,
     false,
     0},
    {"DamageEqualToFullHealthKills", [](SoldierTest&, EnemyController&) {}, {100}, 100, true, 1},
    {"TwoLethalHitsInOneFrameReportOneDeath",
     [](SoldierTest&, EnemyController&) {},
     {100, 100},
     100,
     true,
     1},
    {"HitsAddUpUntilTheyKill", [](SoldierTest&, EnemyController&) {}, {30}, 60, false, 2},
    {"HitsAfterTheKillingHitAreIgnored", [](SoldierTest&, EnemyController&) {}, {60}, 100, true, 2},
    {"TournamentBossOnItsWalkTakesNoDamage",
     [](SoldierTest& t, EnemyController& e) {
       static_cast<SoldierHitTest&>(t).MakeTournament();
       e.isBoss = true;
       e.waypoints_bezier = {engine::Vector3(0, 0, 5)};
       e.totaltime = 10;  // walking: the walk is not over after a frame
     },
     {500},
     0,
     false,
     0},
    {"TournamentBossAtTheEndOfItsWalkDies",
     [](SoldierTest& t, EnemyController& e) {
       static_cast<SoldierHitTest&>(t).MakeTournament();
       e.isBoss = true;
     },
     {500},
     100,
     true,
     1},
};

INSTANTIATE_TEST_SUITE_P(Hits, SoldierHitTest, ::testing::ValuesIn(kHitCases),
                         [](const auto& info) { return info.param.name; });

const char* TriggerSet(engine::Animator* a) {
  for (const char* t : {"HitTrigger1", "HitTrigger2", "HitTrigger3"})
    if (a->GetTrigger(t)) return t;
  return "";
}

// Hits in quick succession never play the same hit animation twice in a row; after a pause the
// first animation is drawn again, so a repeat becomes possible.
TEST_F(SoldierTest, QuickHitsNeverRepeatTheirAnimationAfterAPauseTheyMay) {
  engine::Random::InitState(7);
  EnemyController* e = Soldier();
  e->damage_objetive = 1e6f;
  struct {
    float pause;
    bool repeats;
  } const runs[] = {{0.5f, false}, {1.0f, true}};
  for (const auto& run : runs) {
    int repeats = 0;
    std::string last;
    for (int i = 0; i < 40; ++i) {
      Hit(e, 1, Zone::brazos);
      const std::string now = TriggerSet(e->anim.get());
      ASSERT_FALSE(now.empty());
      if (now == last) ++repeats;
      last = now;
      RunFor(0.25);  // the triggers are cleared 0.2 s after the hit
      EXPECT_STREQ(TriggerSet(e->anim.get()), "");
      RunFor(run.pause - 0.25);
    }
    EXPECT_EQ(repeats > 0, run.repeats) << "pause " << run.pause;
  }
}

TEST_F(SoldierTest, CrouchedInCoverItOnlyFlinches) {
  EnemyController* e = Soldier();
  e->anim->SetBool("IsCover", true);
  e->anim->SetBool("IsShoot", false);
  Hit(e, 10, Zone::pecho);
  EXPECT_TRUE(e->anim->GetTrigger("HitUp"));
  EXPECT_STREQ(TriggerSet(e->anim.get()), "");
  EXPECT_FALSE(e->IsInvoking("HitToFalse"));
  EXPECT_EQ(engine::AudioEventLog::Count(engine::AudioEvent::Kind::PlayOneShot), 0u);
  EXPECT_FLOAT_EQ(e->damage, 10);

  // Firing from cover, the hit plays the full reaction with its flesh sound.
  e->anim->SetBool("IsShoot", true);
  Hit(e, 10, Zone::pecho);
  EXPECT_STRNE(TriggerSet(e->anim.get()), "");
  EXPECT_TRUE(e->IsInvoking("HitToFalse"));
  EXPECT_EQ(engine::AudioEventLog::Count(engine::AudioEvent::Kind::PlayOneShot), 1u);
}

TEST_F(SoldierTest, AHitShowsTheHealthBarAndMakesTheSoldierReact) {
  struct Case {
    const char* name;
    std::function<void(EnemyController&)> before;
    std::function<void(EnemyController&)> check;
  } const cases[] = {
      {"StandingSoldierFiresBack", [](EnemyController&) {},
       [](EnemyController& e) {
         EXPECT_TRUE(e.isAimingPlayer);
         EXPECT_FALSE(e.ForceToMoveFinalPoint);
       }},
      {"WalkingSoldierHurriesToItsLastPoint",
       [](EnemyController& e) {
         e.waypoints_bezier = {engine::Vector3(0, 0, 3)};
         e.totaltime = 10;  // walking: the walk is not over after 0.6 s
       },
       [](EnemyController& e) {
         EXPECT_TRUE(e.ForceToMoveFinalPoint);
         EXPECT_FALSE(e.isAimingPlayer);
       }},
      {"SoldierSentToCoverBecomesAwareAndGoes",
       [](EnemyController& e) { e.MovingToCoverOnShoot = true; },
       [](EnemyController& e) {
         // Its move has started; with no cover to go to once the scene is detected, it shoots
         // from where it stands.
         EXPECT_TRUE(e.waitToMovingToCover || e.isAimingPlayer);
         EXPECT_TRUE(e.isAware);
       }},
      {"SoldierAlreadyInCoverStaysPut",
       [](EnemyController& e) {
         e.MovingToCoverOnShoot = true;
         e.isCover = true;
       },
       [](EnemyController& e) {
         EXPECT_FALSE(e.waitToMovingToCover);
         EXPECT_FALSE(e.isAware);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnemyController* e = Soldier();
    c.before(*e);
    Hit(e, 25, Zone::pecho);
    EXPECT_FLOAT_EQ(e->targetCanvasGroupAlpha, 1);  // fading in
    EXPECT_FLOAT_EQ(e->damage_slider->fillAmount(), 0.75f);
    RunFor(0.6);
    EXPECT_FLOAT_EQ(e->canvasgroup->alpha, 1);
    c.check(*e);
    // Its alarm would turn the scene detectado during the next case: each case starts calm.
    e->DisableEnemy();
    mission->estadoescena = SceneController::EstadosEscena::normal;
  }
}

TEST_F(SoldierTest, PendingDamageIsBookedUntilItKills) {
  EnemyController* e = Soldier();
  e->isActivo = false;
  EXPECT_FLOAT_EQ(e->AccumulateDamage(50).AccumulatedDamage, 0);
  e->isActivo = true;
  Hit(e, 20, Zone::pecho);
  EXPECT_FLOAT_EQ(e->AccumulateDamage(50).AccumulatedDamage, 50);
  EXPECT_TRUE(e->GetCurrentAccumulatedDamage().IsAlive);
  const DamageState& booked = e->AccumulateDamage(30);  // 20 taken + 80 booked
  EXPECT_FALSE(booked.IsAlive);
  EXPECT_FLOAT_EQ(e->AccumulateDamage(30).AccumulatedDamage, 80);  // no longer added
  EXPECT_TRUE(e->WillbeDied(40, 2));
  EXPECT_FALSE(e->WillbeDied(40, 1.5f));
  e->CleanAccumulatedDamage();
  EXPECT_FLOAT_EQ(booked.AccumulatedDamage, 0);
  EXPECT_TRUE(booked.IsAlive);
  Hit(e, 80, Zone::pecho);
  e->CleanAccumulatedDamage();
  EXPECT_FALSE(booked.IsAlive);
  EXPECT_TRUE(e->WillbeDied(0, 1));
}

}  // namespace
