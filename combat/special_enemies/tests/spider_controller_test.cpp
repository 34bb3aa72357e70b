// The spider robot in a mission: sensing hands over to machine-gun bursts only where its patch
// lets it shoot, a burst of 40 shots at the cadence, the railgun shot that waits for its line of
// fire and its cancelling, then damage and death: one report, the alarm, the damage effects,
// the death blast (cover-aware, harmless to spiders, harmless once released by a spawn slot) and
// the leap of the kamikaze spider.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/special_enemies/spider_part.h"
#include "combat/special_enemies/spiders/spider_kamikaze_attack.h"
#include "combat/special_enemies/tests/spider_test_support.h"
#include "engine/physics/collider.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"

namespace {

using coverline::testing::SpiderTest;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using State = SceneController::EstadosEscena;

// Deaths and lost health are read through the mission fixture, so the tests check what the mission
// and the player notice as well as the spider's own flags.
class SpiderControllerTest : public SpiderTest {
 protected:
  // A spider that has found the player (the scene is detected) and stands on a patch that
  // may or may not let it shoot.
  SpiderController* Fighting(bool canShoot) {
    // The patch is set before the spider is built and the scene is marked detected afterwards, so
    // that the two frames below already run with both conditions in place.
    patch.CanShoot = canShoot;
    SpiderController* s = BuildSpider();
    s->damageToApply = 1;
    controller->estadoescena = State::detectado;
    Step(2);
    return s;
  }
};

struct BurstCase {
  std::string name;
  float probability;
  int hits;  // of the first burst
};

void PrintTo(const BurstCase& c, std::ostream* os) {
  *os << c.name;
}

class SpiderBurstTest : public SpiderControllerTest,
                        public ::testing::WithParamInterface<BurstCase> {};

// With the quarter taken off at full health, 1.25 leaves a chance of 1, so each of the 40 shots
// hits, and 0.25 leaves 0.
const BurstCase kBursts[] = {
    {"EveryShotHits", 1.25f, 40},
    // The chance falls by a quarter of the health share: at full health 0.25 leaves none.
    {"QuarterChanceMissesAtFullHealth", 0.25f, 0},
};

TEST_P(SpiderBurstTest, FortyShotsAtTheCadenceAfterTheSpinUp) {
  SpiderController* s = Fighting(true);
  s->probabilidad_damageToPlayer = GetParam().probability;
  RunFor(0.5);  // the sensing routine sees the player and hands over
  EXPECT_TRUE(s->IsAttacking());
  EXPECT_TRUE(s->IsFiring());
  RunFor(0.9);  // still spinning up
  EXPECT_EQ(Lost(), 0);
  float perShot = 0;  // what one hit costs the player
  // The cost of a hit is measured from the first frame that shows a loss, so the test does not
  // depend on how the damage is worked out. When no shot hits, the loop gives up after 12 frames
  // and the cost stays 0.
  for (int i = 0; i < 12 && perShot == 0; ++i) {
    Step();
    perShot = Lost();
  }
  RunFor(2.1);
  EXPECT_FLOAT_EQ(Lost(), perShot * static_cast<float>(GetParam().hits));
  RunFor(0.8);  // the pause between bursts is at least 1 s
  // The same total as before the wait: a burst that went on past its 40 shots would show up here
  // as extra loss.
  EXPECT_FLOAT_EQ(Lost(), perShot * static_cast<float>(GetParam().hits));
  // The source of the damage is recorded by a hit, so a burst that misses throughout must not
  // leave the spider's mark on the player.
  EXPECT_EQ(player->lastOrigenDamage == PlayerControl::origenDamage::spider, GetParam().hits > 0);
}

INSTANTIATE_TEST_SUITE_P(Chances, SpiderBurstTest, ::testing::ValuesIn(kBursts),
                         [](const auto& info) { return info.param.name; });

TEST_F(SpiderControllerTest, NoBurstFromAPatchThatCannotShoot) {
  SpiderController* s = Fighting(false);
  // At 2 the chance stays above 1 even after the quarter is taken off, so any shot fired would
  // hit; a loss of 0 therefore means that no shot was fired and not that the shots missed.
  s->probabilidad_damageToPlayer = 2;
  RunFor(5);
  EXPECT_EQ(Lost(), 0);
  EXPECT_FALSE(s->IsFiring());
  EXPECT_TRUE(s->IsSensing() || s->IsAttacking()) << "it keeps checking every 0.5 s";
  EXPECT_FALSE(s->Aim->IsRotating());
}

// The alert is a permission and Sense is the order: Sense is dropped while the alert is off and is
// not remembered, so switching the alert on must be followed by a new call to Sense.
TEST_F(SpiderControllerTest, SensingNeedsTheAlert) {
  patch.CanShoot = true;
  SpiderController* s = BuildSpider();
  s->EnableAlert(false);
  controller->estadoescena = State::detectado;
  Step(2);
  s->Sense();
  RunFor(1);
  EXPECT_FALSE(s->IsSensing());
  EXPECT_FALSE(s->IsAttacking());
  s->EnableAlert(true);  // by itself starts nothing
  EXPECT_FALSE(s->IsSensing());
  s->Sense();
  // Either state will do, because sensing may hand over to the attack as soon as it sees the
  // player.
  EXPECT_TRUE(s->IsSensing() || s->IsAttacking());
}

TEST_F(SpiderControllerTest, RailGunWaitsForItsLineOfFireChargesAndFiresOnce) {
  SpiderController* s = BuildSpider(Vector3(0, 0, 0));
  Step(2);
  player->transform()->setPosition(Vector3(10, 0, 0));  // 90 degrees to the right
  s->ShootRailGun(player->transform(), 0.5f);
  // IsFiring covers the whole order, including the time the turret still needs to turn, whereas
  // the charge effect shows up only once the target is in line.
  EXPECT_TRUE(s->IsFiring());
  EXPECT_FALSE(s->Aim->RailgunSpawn->gameObject()->activeSelf()) << "not yet in line";
  int frames = 0;
  // The limit of 60 frames ends the wait if the turret does not come into line; the checks that
  // follow then fail rather than the test hanging.
  while (!s->Aim->RailgunSpawn->gameObject()->activeSelf() && frames < 60) {
    Step();
    ++frames;
  }
  EXPECT_GT(frames, 1);
  EXPECT_TRUE(s->Aim->IsInLOF(player->transform()->position())) << "charging once in line";
  RunFor(1.1);
  EXPECT_FALSE(s->Aim->RailgunSpawn->gameObject()->activeSelf()) << "fired";
  // The hidden charge does not mean that the gun is free: IsShootingRailGun stays true through the
  // recovery, so that is the state to ask before giving another order.
  EXPECT_TRUE(s->IsShootingRailGun()) << "recovering";
  RunFor(0.6);
  EXPECT_FALSE(s->IsShootingRailGun());
  EXPECT_FALSE(s->IsFiring());
}

// The walk a cancelled shot paused waits for its owner: see the spider tank's mission test.
TEST_F(SpiderControllerTest, CancelledRailGunHidesTheChargeAndKeepsThePathLooksOff) {
  SpiderController* s = BuildSpider(Vector3(0, 0, 0));
  Step(2);
  // Straight ahead, so the target is in line from the start and the charge is already showing
  // after three frames.
  player->transform()->setPosition(Vector3(0, 0, 10));
  s->ShootRailGun(player->transform(), 0.5f);
  Step(3);
  ASSERT_TRUE(s->Aim->RailgunSpawn->gameObject()->activeSelf());
  s->CancelRailGun();
  EXPECT_FALSE(s->Aim->RailgunSpawn->gameObject()->activeSelf());
  EXPECT_FALSE(s->IsShootingRailGun());
  // After a cancel the two flags part: IsShootingRailGun drops at once, while IsFiring stays set
  // and is cleared by the Sense call below, once the alert has been switched off and on.
  EXPECT_TRUE(s->IsFiring()) << "no path looks until sensing starts again";
  RunFor(2);
  EXPECT_FALSE(s->Aim->RailgunSpawn->gameObject()->activeSelf()) << "no shot after the cancel";
  s->EnableAlert(false);
  s->EnableAlert(true);
  s->Sense();
  EXPECT_FALSE(s->IsFiring()) << "sensing again";
}

// The spider has 100 health, so the first hit kills it and the second strikes one that is already
// dead. Without a check for that, the same spider would be reported twice and could start a second
// blast.
TEST_F(SpiderControllerTest, TwoKillingHitsInOneFrameReportOneDeathThenTheBlast) {
  SpiderController* s = BuildSpider(Vector3(0, 0, 30));
  Step(2);
  s->ApplyDamage(120, nullptr, Vector3(), Vector3());
  s->ApplyDamage(50, nullptr, Vector3(), Vector3());
  EXPECT_TRUE(s->isDamaged);
  EXPECT_FALSE(s->IsActivo);
  EXPECT_EQ(Deaths(), 1);
  EXPECT_TRUE(s->Exploded()) << "the blast is on its way";
  RunFor(2);
  EXPECT_TRUE(s->gameObject()->activeSelf()) << "the blast comes 2 s after the death";
  RunFor(1);
  // The object is switched off between 2 and 3 s after the death; until then the dead spider is
  // still active in the scene, so code that looks for living spiders must ask isDamaged or
  // IsActivo.
  EXPECT_FALSE(s->gameObject()->activeSelf()) << "the wreck is gone after its blast";
  EXPECT_EQ(Deaths(), 1);
}

// An alarm has two effects at different times: the scene turns to detected at once, while the
// spider's own isPlayerDetected waits for the delay of 0.3 s.
TEST_F(SpiderControllerTest, AnAlarmWithinItsRadiusDetectsThePlayerAfterTheDelay) {
  SpiderController* s = BuildSpider(Vector3(0, 0, 30));
  s->radioAlertaOtherEnemies = 10;
  Step(2);
  // Taken after the first frames and used again half a second later, so the case at exactly 10
  // depends on the spider standing still in between.
  const Vector3 me = s->transform()->position();
  // At 0.05 away the alarm counts as the spider's own and is ignored; the next one, at 15, lies
  // outside the radius of 10.
  s->checkAvisoPlayerDetectedOtherEnemy(me + Vector3(0, 0, 0.05f), 0.3f);  // its own spot
  s->checkAvisoPlayerDetectedOtherEnemy(me + Vector3(0, 0, 15), 0.3f);
  RunFor(0.5);
  EXPECT_FALSE(s->isPlayerDetected);
  EXPECT_NE(controller->estadoescena, State::detectado);
  // Clears what was logged before, so that the two log checks below speak for this alarm alone.
  ClearLog();
  // Exactly at the radius, which still counts as inside.
  s->checkAvisoPlayerDetectedOtherEnemy(me + Vector3(0, 0, 10), 0.3f);
  EXPECT_EQ(controller->estadoescena, State::detectado);
  EXPECT_TRUE(LogContains("PlayerDetected by spider", engine::LogLevel::Warning));
  EXPECT_FALSE(LogContains("radio Alerta")) << "no trace of its distance";
  EXPECT_FALSE(s->isPlayerDetected);
  RunFor(0.35);
  EXPECT_TRUE(s->isPlayerDetected);
}

// The hit spider knows of the player at once, but the scene learns of it later, about 3 s after
// the hit here. Until then the alarm is pending as an invoke.
TEST_F(SpiderControllerTest, FirstHitRaisesTheAlarmOnceAfterTheDelay) {
  MissionTempData::EnemiesDelayAlarm = 1;
  SpiderController* s = BuildSpider(Vector3(0, 0, 30));
  Step(2);
  s->ApplyDamage(10, nullptr, Vector3(), Vector3());
  EXPECT_TRUE(s->isPlayerDetected);
  // The pending alarm is looked up by its method name as text, so renaming that method means
  // changing this string too.
  EXPECT_TRUE(s->IsInvoking("ActivarAlerta"));
  RunFor(2.9);
  EXPECT_NE(controller->estadoescena, State::detectado);
  RunFor(0.2);
  EXPECT_EQ(controller->estadoescena, State::detectado);
  s->ApplyDamage(10, nullptr, Vector3(), Vector3());
  EXPECT_FALSE(s->IsInvoking("ActivarAlerta")) << "later hits do not raise it again";
}

struct EffectsCase {
  std::string name;
  float damage;
  int shown;
};

void PrintTo(const EffectsCase& c, std::ostream* os) {
  *os << c.name;
}

class SpiderEffectsTest : public SpiderControllerTest,
                          public ::testing::WithParamInterface<EffectsCase> {};

// The effects follow the quarters of the 100 health that the loss has reached into: 1 is in the
// first quarter and shows 1, 40 and 41 are in the second and show 2, and 100 shows all 4.
const EffectsCase kEffects[] = {
    {"Scratched", 1, 1},
    {"FortyLost", 40, 2},
    {"FortyOneLost", 41, 2},
    {"Dead", 100, 4},
};

TEST_P(SpiderEffectsTest, DamageEffectsFollowTheHealthLost) {
  SpiderController* s = BuildSpider(Vector3(0, 0, 30));
  // Without the blast, the killing case leaves the damage effects as the one thing this test
  // watches.
  s->ExplodeOnDestroy = false;
  for (int i = 0; i < 4; ++i)
    s->ParticlesDamaged.emplace_back(GameObject::Create("smoke" + std::to_string(i)));
  Step(2);
  // They are created active, so set-up must have hidden them; for that they have to be in the list
  // before the first frame.
  for (const auto& fx : s->ParticlesDamaged) EXPECT_FALSE(fx->activeSelf());
  s->ApplyDamage(GetParam().damage, nullptr, Vector3(), Vector3());
  // Effects come on from the front of the list, so the order in which they were added is the order
  // in which they appear.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(s->ParticlesDamaged[static_cast<size_t>(i)]->activeSelf(), i < GetParam().shown) << i;
}

INSTANTIATE_TEST_SUITE_P(Healths, SpiderEffectsTest, ::testing::ValuesIn(kEffects),
                         [](const auto& info) { return info.param.name; });

TEST_F(SpiderControllerTest, APartWithItsOwnHealthSparesTheBodyAndTheAlarm) {
  SpiderController* s = BuildSpider(Vector3(0, 0, 30));
  GameObject* leg = GameObject::Create("leg");
  leg->transform()->setParent(s->transform());
  // Two kinds of part hang on the spider: this one takes damage from its own health, here 50 - 30
  // = 20, while the plate below passes its damage on to the body, 100 - 30 = 70, and a hit there
  // also gives the player away.
  auto* part = leg->AddComponent<SpiderDestructible>();
  part->Root = s;
  part->SetInitialDamage(50);
  GameObject* plate = GameObject::Create("plate");
  plate->transform()->setParent(s->transform());
  auto* body = plate->AddComponent<SpiderDestructibleApplyController>();
  body->Root = s;
  Step(2);
  s->ApplyDamage(30, part, Vector3(), Vector3());
  EXPECT_FLOAT_EQ(part->Damage, 20);
  EXPECT_FLOAT_EQ(s->damage_global, 100);
  EXPECT_FALSE(s->isPlayerDetected);
  s->ApplyDamage(30, body, Vector3(), Vector3());
  EXPECT_FLOAT_EQ(s->damage_global, 70);
  EXPECT_TRUE(s->isPlayerDetected);
}

// Pending damage is a forecast that leaves the real health alone. The answer tells whether the
// body would survive, so 500 on a leg with 10 health still gives alive, though the leg keeps its
// own sum.
TEST_F(SpiderControllerTest, PendingDamageForeseesAKillOnlyFromTheBody) {
  SpiderController* s = BuildSpider(Vector3(0, 0, 30));
  auto* part = GameObject::Create("leg")->AddComponent<SpiderDestructible>();
  part->Root = s;
  part->SetInitialDamage(10);
  Step(2);
  EXPECT_TRUE(s->AccumulateDamage(500, part).IsAlive);
  EXPECT_FLOAT_EQ(part->GetCurrentAccumulatedDamage().AccumulatedDamage, 500);
  EXPECT_TRUE(s->AccumulateDamage(60, nullptr).IsAlive);
  // 60 + 40 equals the full 100, and reaching zero exactly already counts as dead.
  EXPECT_FALSE(s->AccumulateDamage(40, nullptr).IsAlive);
  s->CleanAccumulatedDamage();
  EXPECT_TRUE(s->GetCurrentAccumulatedDamage().IsAlive);
  s->IsActivo = false;
  // An inactive spider takes no more pending damage, so the sum stays 0 instead of 500.
  EXPECT_EQ(s->AccumulateDamage(500, nullptr).AccumulatedDamage, 0);
}

struct BlastCase {
  std::string name;
  float distance;
  bool wall;     // a wall between the spider and the player
  float damage;  // DamageExplosion
  float lost;
};

void PrintTo(const BlastCase& c, std::ostream* os) {
  *os << c.name;
}

class SpiderBlastTest : public SpiderControllerTest,
                        public ::testing::WithParamInterface<BlastCase> {};

// The radius is set to 2 in the test and the edge itself is inside. Damage does not fall off with
// distance: at 1.5 and at 2 the player loses the same 80.
const BlastCase kBlasts[] = {
    {"ExposedWithinTheRadius", 1.5f, false, 80, 80},
    {"ExposedAtTheRadius", 2, false, 80, 80},
    {"BeyondTheRadius", 2.5f, false, 80, 0},
    {"ReleasedSpiderHarmsNobody", 1, false, 0, 0},
};

TEST_P(SpiderBlastTest, DeathBlastOnThePlayer) {
  const BlastCase& c = GetParam();
  SpiderController* s = BuildSpider(Vector3(0, 0, 0));
  s->radioExpansion = 2;
  s->ApplyForceOnDestroy = false;
  Step(2);
  player->transform()->setPosition(Vector3(0, 0, c.distance));
  s->SetDamageExplosion(c.damage);
  // The overload without a part hits the body, and the damage equals its full health, so it kills
  // exactly.
  s->ApplyDamage(s->GetDamageGlobal(), Vector3(), Vector3());
  RunFor(2.5);
  EXPECT_FLOAT_EQ(Lost(), c.lost);
  EXPECT_EQ(Deaths(), 1);
}

INSTANTIATE_TEST_SUITE_P(Players, SpiderBlastTest, ::testing::ValuesIn(kBlasts),
                         [](const auto& info) { return info.param.name; });

TEST_F(SpiderControllerTest, BlastBehindCoverGoesToTheCover) {
  SpiderController* s = BuildSpider(Vector3(0, 0, 0));
  // The blast has to be able to see the wall; with this mask no collider is left out because of
  // its layer.
  s->LayerHit = engine::LayerMask::Everything();
  Step(2);
  player->transform()->setPosition(Vector3(0, 0, 1.8f));
  GameObject* wall = GameObject::Create("wall");
  // At z 1 the wall stands between the spider at 0 and the player at 1.8.
  wall->transform()->setPosition(Vector3(0, 0.05f, 1));
  wall->transform()->setLocalScale(Vector3(3, 3, 0.2f));
  wall->AddComponent<engine::BoxCollider>();
  player->isAiming = false;  // hiding behind it
  s->ApplyDamage(500, nullptr, Vector3(), Vector3());
  RunFor(2.5);
  // Part of the blast may come through the cover; what is ruled out is the full amount.
  EXPECT_LT(Lost(), s->DamageExplosion) << "the cover stood in the way";
}

TEST_F(SpiderControllerTest, SpidersDyingSideBySideDoNotHurtEachOther) {
  SpiderController* a = BuildSpider(Vector3(0, 0, 30), "a");
  SpiderController* b = BuildSpider(Vector3(1, 0, 30), "b");
  for (SpiderController* s : {a, b}) {
    // Both spiders get a collider and a mask that takes in every layer, so that if b is spared it
    // is because it is a spider and not because the blast could not find it.
    s->gameObject()->AddComponent<engine::BoxCollider>();
    s->LayerHit = engine::LayerMask::Everything();
    s->ApplyForceOnDestroy = false;
  }
  Step(2);
  a->ApplyDamage(500, nullptr, Vector3(), Vector3());
  RunFor(3);
  EXPECT_FLOAT_EQ(b->damage_global, 100);
  EXPECT_FALSE(b->isDamaged);
  EXPECT_EQ(Deaths(), 1);
}

class SpiderKamikazeTest : public SpiderControllerTest {
 protected:
  // Links the two ways: the attack needs the controller and its movement, and the controller needs
  // the attack to launch it. The tests call it before the first frame, so that set-up finds the
  // links in place. With a radius of 3, a player at 2 is in range and one at 5 is not.
  SpiderKamikazeAttack* Kamikaze(SpiderController* s) {
    auto* k = s->gameObject()->AddComponent<SpiderKamikazeAttack>();
    k->controller = s;
    k->movement = s->Movement;
    k->Radius = 3;
    s->JumpAttack = k;
    return k;
  }
};

TEST_F(SpiderKamikazeTest, LeapsOnlyAfterItsPatrolLoopsAndInRange) {
  SpiderController* s = BuildSpider(Vector3(0, 0, 0));
  SpiderKamikazeAttack* k = Kamikaze(s);
  s->Movement->PatrolLoops = 2;
  Step(2);
  player->transform()->setPosition(Vector3(0, 0, 2));
  RunFor(1);
  EXPECT_TRUE(k->InRange());
  EXPECT_FALSE(k->IsJumping()) << "first pass";
  // The player leaves the range before the loop count is raised; the other way round, both
  // conditions would be met at once and the leap could start too early.
  player->transform()->setPosition(Vector3(0, 0, 5));
  // Set by hand to match PatrolLoops, which saves the test from walking the patrol twice.
  s->Movement->loops = 2;
  RunFor(1);
  EXPECT_FALSE(k->InRange());
  EXPECT_FALSE(k->IsJumping());
  player->transform()->setPosition(Vector3(0, 0, 2));
  RunFor(0.3);
  EXPECT_TRUE(k->IsJumping());
  EXPECT_FALSE(s->AlertEnabled()) << "a leaping spider stops sensing";
}

TEST_F(SpiderKamikazeTest, DeathDuringTheWarningCancelsTheLeap) {
  SpiderController* s = BuildSpider(Vector3(0, 0, 0));
  SpiderKamikazeAttack* k = Kamikaze(s);
  GameObject* warning = GameObject::Create("warning");
  k->AdditiveAnim.emplace_back(warning);
  Step(2);
  player->transform()->setPosition(Vector3(0, 0, 2));
  RunFor(1.2);
  // The death must fall between the start of the attack and the leap itself, so the test stops
  // here if the warning has not begun.
  ASSERT_TRUE(k->IsJumping());
  s->ApplyDamage(500, nullptr, Vector3(), Vector3());
  EXPECT_FALSE(warning->activeSelf());
  // Counting the routines shows that the leap was stopped and not merely hidden; the 3 s that
  // follow confirm that nothing brings the warning back.
  EXPECT_EQ(k->runningRoutineCount(), 0u) << "no leap";
  RunFor(3);
  EXPECT_FALSE(warning->activeSelf());
  EXPECT_EQ(Deaths(), 1);
}

}  // namespace

namespace {

struct SteamCase {
  std::string name;
  bool mirrored;
  Vector3 target;
};

void PrintTo(const SteamCase& c, std::ostream* os) {
  *os << c.name;
}

// Needs no mission: one jet on a plain parent object is enough, so it builds on the engine fixture
// alone.
class SpiderSteamTest : public coverline::testing::EngineTest,
                        public ::testing::WithParamInterface<SteamCase> {};

const SteamCase kSteams[] = {
    {"LeftSideToTheFront", false, Vector3(0, 0, 5)},
    {"MirroredToTheLeftAndUp", true, Vector3(-3, 4, 0)},
};

TEST_P(SpiderSteamTest, SideAxisKeepsPointingAtItsTarget) {
  const SteamCase& c = GetParam();
  GameObject* root = GameObject::Create("spider");
  GameObject* jet = GameObject::Create("steam");
  jet->transform()->setParent(root->transform());
  auto* steam = jet->AddComponent<SpiderSteam>();
  steam->IsMirrored = c.mirrored;
  Transform* target = GameObject::Create("target")->transform();
  target->setPosition(c.target);
  steam->AlignTo = target;
  // The steam leaves along the jet's side and not its forward: the left axis normally, the right
  // one when mirrored.
  const Vector3 side = c.mirrored ? Vector3(1, 0, 0) : Vector3(-1, 0, 0);
  Step();
  // Jet and spider stand at the origin, so the target's position is also its direction, for
  // instance (-3, 4, 0) / 5 = (-0.6, 0.8, 0). A dot product above 0.9999 allows less than one
  // degree of error.
  EXPECT_GT(Vector3::Dot(jet->transform()->rotation() * side, c.target.normalized()), 0.9999f);
  // As a child the jet turns with the body, so its aim is lost here and has to be worked out again
  // in the next frame; aligning once at the start would not pass.
  root->transform()->setRotation(engine::Quaternion::Euler(0, 70, 20));  // the body turns
  Step();
  EXPECT_GT(Vector3::Dot(jet->transform()->rotation() * side, c.target.normalized()), 0.9999f);
}

INSTANTIATE_TEST_SUITE_P(Jets, SpiderSteamTest, ::testing::ValuesIn(kSteams),
                         [](const auto& info) { return info.param.name; });

}  // namespace
