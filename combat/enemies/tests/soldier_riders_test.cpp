// Riders: a passenger's random bursts, the driver getting off once, a gunner taking a free turret
// and letting go of a destroyed one, a hit stopping its barrels and its death freeing the turret,
// the turret's line at firing spin, a soldier riding its moving cover, and the ground height.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/bullet_trail_move.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/tests/soldier_fire_test_support.h"
#include "combat/player/torreta_controller.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "core/follow_parent.h"
#include "engine/physics/physics.h"

namespace {

using coverline::testing::SoldierFireTest;
using engine::Vector3;

// Bursts are not reported anywhere, so the test watches two of the soldier's time stamps: a
// changed timenextbullet means a bullet, a changed jeepshootinglasttime means a new burst.
TEST_F(SoldierFireTest, APassengerFiresBurstsOfOneToThreeSecondsEveryThreeToFive) {
  EnemyController* e = Shooter();
  e->frecuenciaDisparo = 0.1f;
  std::vector<float> shots;  // real times of the bullets
  // No real time is negative, so the first draw always counts as a change.
  float stamp = -1;
  std::vector<float> starts;  // real times the bursts were drawn
  const float begin = engine::Time::realtimeSinceStartup();
  for (int frame = 0; frame < 60 * 20; ++frame) {
    const float before = e->timenextbullet;
    e->jeepShooting();
    if (e->timenextbullet != before) shots.push_back(engine::Time::realtimeSinceStartup());
    if (e->jeepshootinglasttime != stamp) {
      stamp = e->jeepshootinglasttime;
      starts.push_back(stamp);
    }
    Step();
  }
  // Draws are at most about 5 s apart, so 20 s hold at least those near 0, 5, 10 and 15 s.
  ASSERT_GE(starts.size(), 4u);
  EXPECT_FLOAT_EQ(starts[0], begin) << "the first frame draws the first burst";
  ASSERT_FALSE(shots.empty());
  EXPECT_GT(shots[0], begin) << "and its first bullet comes one frame later";
  // One frame at 60 per second is about 0.017 s.
  EXPECT_LT(shots[0], begin + 0.02f);
  for (size_t i = 1; i < starts.size(); ++i) {
    EXPECT_GE(starts[i] - starts[i - 1], 3);
    // The extra 0.05 s allows for a draw that falls due between two frames.
    EXPECT_LE(starts[i] - starts[i - 1], 5.05f);
  }
  // Each burst fires from its draw for its length (1 to 3 s) and then holds until the next.
  for (size_t i = 0; i + 1 < starts.size(); ++i) {
    float last = -1;
    int count = 0;
    for (float s : shots)
      if (s > starts[i] && s <= starts[i + 1]) {
        last = s;
        ++count;
      }
    EXPECT_GT(count, 5) << "burst " << i;
    // The shortest burst lasts 1 s, but with 0.1 s between bullets its last one can come a little
    // earlier, hence 0.85.
    EXPECT_GE(last - starts[i], 0.85f) << "burst " << i;
    EXPECT_LE(last - starts[i], 3.0f) << "burst " << i;
  }
}

// JeepAction decides the role: "conductor" is the driver, who leaves the vehicle at the jeep's
// exit point, while passengers stay seated.
TEST_F(SoldierFireTest, TheDriverGetsOffOnceAtItsExitAndFiresASecondLater) {
  EnemyController* e = Shooter();
  auto* jeep = engine::GameObject::Create("jeep")->AddComponent<JeepControllerAni>();
  engine::GameObject* exit = engine::GameObject::Create("exit");
  exit->transform()->setPosition(Vector3(4, 0, 1));
  jeep->posicion_bajada_conductor = exit->transform();
  e->myjeep = jeep;
  e->JeepAction = "conductor";
  e->JeepEnMarcha = true;
  e->anim->SetBool("isDriving", true);
  e->weapon_object->SetActive(false);
  e->Shooting();
  EXPECT_FALSE(e->isShooting) << "a driver never fires";
  // Clears any pending call, so that the shooting seen later can only come from getting off.
  e->CancelInvoke("Shooting");

  e->bajarJeep();
  EXPECT_TRUE(e->hasbajadojeep);
  EXPECT_FALSE(e->JeepEnMarcha);
  EXPECT_FALSE(e->anim->GetBool("isDriving"));
  EXPECT_TRUE(e->weapon_object->activeSelf());
  EXPECT_EQ(e->transform()->position(), Vector3(4, 0, 1));
  // Moved away from the exit, the soldier would jump back to it if the second call were not
  // stopped by hasbajadojeep.
  e->transform()->setPosition(Vector3(0, 0, -3));
  e->bajarJeep();
  EXPECT_EQ(e->transform()->position(), Vector3(0, 0, -3)) << "a second call changes nothing";
  // The two runs bracket the delay: nothing at 0.95 s, firing by 1.05 s.
  RunGameTime(0.95);
  EXPECT_FALSE(e->isShooting);
  RunGameTime(0.1);
  EXPECT_TRUE(e->isShooting);
}

// The counterpart of the driver's case: the vehicle's stop ends the ride state but moves nobody
// out of the seat.
TEST_F(SoldierFireTest, APassengerStaysSeatedWhenItsVehicleStops) {
  EnemyController* e = Shooter();
  e->JeepAction = "paquete1";
  e->JeepEnMarcha = true;
  const Vector3 seat = e->transform()->position();
  e->JeepParado();
  EXPECT_FALSE(e->JeepEnMarcha);
  EXPECT_FALSE(e->hasbajadojeep);
  EXPECT_EQ(e->transform()->position(), seat);
}

struct TurretCase {
  const char* name;
  bool empty;
  bool damaged;
  bool taken;
};

class SoldierTurretTest : public SoldierFireTest,
                          public ::testing::WithParamInterface<TurretCase> {};

// takeTorreta either changes everything or nothing: link, animation, own weapon and forced
// rotation are all compared with the same expected flag.
TEST_P(SoldierTurretTest, OnlyAFreeIntactTurretIsManned) {
  const TurretCase& c = GetParam();
  EnemyController* e = Shooter();
  auto* cover = engine::GameObject::Create("cover")->AddComponent<CoberturaEnemy>();
  engine::GameObject* slot = engine::GameObject::Create("turret");
  auto* turret = slot->AddComponent<TorretaController>();
  turret->isEmpty = c.empty;
  turret->isDamaged = c.damaged;
  cover->torretaAsociada = slot;
  e->cover_Actual = cover;
  EXPECT_EQ(e->takeTorreta(), c.taken);
  EXPECT_EQ(e->mytorreta.get(), c.taken ? turret : nullptr);
  EXPECT_EQ(e->anim->GetBool("isTorreta"), c.taken);
  EXPECT_EQ(e->weapon_object->activeSelf(), !c.taken);
  EXPECT_EQ(e->forceRotation, c.taken);
  // While the soldier mans a turret its own weapon is hidden, and the aiming weight drops to 0
  // with it.
  EXPECT_FLOAT_EQ(e->anim->GetFloat("IsAimIK"), c.taken ? 0 : 1);
  if (!c.taken) return;
  // The link is kept on both sides: the soldier knows its turret and the turret its gunner.
  // Releasing one has to clear both.
  EXPECT_FALSE(turret->isEmpty);
  EXPECT_EQ(turret->myenemyasociado.get(), e);
}

const TurretCase kTurretCases[] = {
    {"FreeAndIntactIsTaken", true, false, true},
    {"OccupiedStaysWithItsGunner", false, false, false},
    {"DamagedIsLeft", true, true, false},
};
// A turret that is empty but damaged is refused too, so being free is not enough.
INSTANTIATE_TEST_SUITE_P(Turret, SoldierTurretTest, ::testing::ValuesIn(kTurretCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierFireTest, ACoverWithoutATurretLeavesTheSoldierItsOwnWeapon) {
  EnemyController* e = Shooter();
  EXPECT_FALSE(e->takeTorreta());
  EXPECT_FLOAT_EQ(e->anim->GetFloat("IsAimIK"), 1);
}

TEST_F(SoldierFireTest, ADestroyedTurretLetsItsGunnerGoToLookForAnotherCover) {
  EnemyController* e = Shooter();
  auto* cover = engine::GameObject::Create("cover")->AddComponent<CoberturaEnemy>();
  engine::GameObject* slot = engine::GameObject::Create("turret");
  auto* turret = slot->AddComponent<TorretaController>();
  cover->torretaAsociada = slot;
  e->cover_Actual = cover;
  ASSERT_TRUE(e->takeTorreta());
  // With this flag on, losing the turret also makes the soldier give up its place, seen below as
  // isAimingPlayer going false.
  e->ChangeCoverOnDestroyed = true;
  e->isAimingPlayer = true;
  turret->startRotating();
  // The barrels need time to speed up; the turret has to be spinning for the last check to mean
  // anything.
  RunGameTime(1);
  ASSERT_GT(turret->actualSpeedRotating, 0.9f);
  turret->torretaDestruida();
  EXPECT_TRUE(turret->isDamaged);
  EXPECT_FALSE(e->mytorreta);
  EXPECT_FALSE(e->anim->GetBool("isTorreta"));
  EXPECT_TRUE(e->weapon_object->activeSelf());
  EXPECT_FALSE(e->isAimingPlayer) << "it leaves its cover for a new one";
  // Read after the destruction and compared half a second later: the value must neither climb on
  // towards full speed nor run down.
  const float spin = turret->actualSpeedRotating;
  RunGameTime(0.5);
  EXPECT_FLOAT_EQ(turret->actualSpeedRotating, spin) << "a destroyed turret spins no more";
}

// A gunner in a cover with a turret, its barrels spinning.
class SoldierGunnerTest : public SoldierFireTest {
 protected:
  // The base set-up goes first; the cover and its turret are then shared by the tests of this
  // fixture, which call Gunner() when they need the turret manned.
  void SetUp() override {
    SoldierFireTest::SetUp();
    cover = engine::GameObject::Create("cover")->AddComponent<CoberturaEnemy>();
    engine::GameObject* slot = engine::GameObject::Create("turret");
    turret = slot->AddComponent<TorretaController>();
    cover->torretaAsociada = slot;
  }
  // Call it once the turret is free, as it expects takeTorreta to succeed. It uses EXPECT because
  // the ASSERT macros return without a value and do not compile in a function that returns one.
  EnemyController* Gunner() {
    EnemyController* e = Shooter();
    e->cover_Actual = cover;
    EXPECT_TRUE(e->takeTorreta());
    turret->startRotating();
    RunGameTime(1);
    EXPECT_GT(turret->actualSpeedRotating, 0.9f);
    return e;
  }
  CoberturaEnemy* cover = nullptr;
  TorretaController* turret = nullptr;
};

struct GunnerHitCase {
  const char* name;
  bool movesToCoverOnShot;  // and already holds its cover: the hit changes nothing else
};

class GunnerHitTest : public SoldierGunnerTest,
                      public ::testing::WithParamInterface<GunnerHitCase> {};

TEST_P(GunnerHitTest, AHitStopsTheBarrelsOfTheTurretItMans) {
  EnemyController* e = Gunner();
  e->MovingToCoverOnShoot = GetParam().movesToCoverOnShot;
  // Already in cover, the soldier has no reason to run when hit, so both reactions leave it at the
  // turret.
  e->isCover = true;
  // Ten points are well below what kills it, which the next line confirms: stopping the barrels
  // here is the effect of a hit, not of death.
  Hit(e, 10, EnemyBodyParameter::pecho);
  ASSERT_FALSE(e->isDead);
  EXPECT_FALSE(turret->isRotatingCanon);
  // The target speed falls to 0 at once, while the actual speed is left unchecked because it may
  // still be running down.
  EXPECT_FLOAT_EQ(turret->targetSpeedRotating, 0);
}

INSTANTIATE_TEST_SUITE_P(Reactions, GunnerHitTest,
                         ::testing::Values(GunnerHitCase{"ThatFiresBack", false},
                                           GunnerHitCase{"ThatStaysInItsCover", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierGunnerTest, ADeadGunnerLeavesItsTurretToTheNextSoldier) {
  EnemyController* first = Gunner();
  // A hit worth the soldier's full damage_objetive kills it in one go.
  Hit(first, first->damage_objetive, EnemyBodyParameter::pecho);
  ASSERT_TRUE(first->isDead);
  // Both marks have to be cleared: a turret still flagged as occupied would refuse the next
  // soldier for good.
  EXPECT_TRUE(turret->isEmpty);
  EXPECT_FALSE(turret->myenemyasociado);
  EnemyController* next = Shooter();
  next->cover_Actual = cover;
  EXPECT_TRUE(next->takeTorreta());
  EXPECT_EQ(turret->myenemyasociado.get(), next);
}

// What makes a cover carry its soldier is the FollowPArent component, not the parent that the
// cover itself has.
TEST_F(SoldierFireTest, ASoldierArrivingInAMovingCoverRidesItOnce) {
  EnemyController* e = Shooter();
  engine::GameObject* platform = engine::GameObject::Create("platform");
  engine::GameObject* coverGo = engine::GameObject::Create("cover");
  coverGo->transform()->SetParent(platform->transform(), false);
  auto* cover = coverGo->AddComponent<CoberturaEnemy>();
  e->cover_Actual = cover;
  e->ChangeParent();
  EXPECT_FALSE(e->ObjetoPadre) << "an ordinary cover carries nobody";
  coverGo->AddComponent<FollowPArent>();
  const Vector3 at = e->transform()->position();
  e->ChangeParent();
  EXPECT_EQ(e->ObjetoPadre.get(), coverGo->transform());
  EXPECT_EQ(e->transform()->parent(), coverGo->transform());
  // Attaching keeps the world position, so the soldier does not jump when it starts to ride.
  EXPECT_EQ(e->transform()->position(), at);
  // The platform is moved, not the cover: the soldier follows through the cover's own parent.
  platform->transform()->setPosition(Vector3(5, 0, 0));
  EXPECT_EQ(e->transform()->position(), at + Vector3(5, 0, 0));
  // A repeated call must leave the soldier attached to the same cover.
  e->ChangeParent();
  EXPECT_EQ(e->transform()->parent(), coverGo->transform());
}

TEST_F(SoldierFireTest, TheGroundHeightIsMeasuredUnderTheSoldier) {
  EnemyController* e = Shooter();
  engine::GameObject* ground = engine::GameObject::Create("ground");
  ground->setLayer(0);
  // The box is 0.5 high and centred at -0.75, so its top is at -0.5, the height expected at the
  // end.
  ground->transform()->setPosition(Vector3(0, -0.75f, -3));
  ground->AddComponent<engine::BoxCollider>()->setSize(Vector3(4, 0.5f, 4));
  // A value no measurement here could give, so an untouched field is easy to tell from a measured
  // one.
  e->RaycastposY = 7;
  e->RaycastYMask = engine::LayerMask();
  e->rayYaxis();
  EXPECT_FLOAT_EQ(e->RaycastposY, 7) << "no ground layer, no measure";
  e->RaycastYMask = engine::LayerMask::FromLayers({0});
  e->rayYaxis();
  EXPECT_NEAR(e->RaycastposY, -0.5f, 1e-4f);
}

}  // namespace

namespace {

struct TurretLineCase {
  const char* name;
  float spin;
  bool fires;
};

class TurretLineTest : public coverline::testing::EngineTest,
                       public ::testing::WithParamInterface<TurretLineCase> {};

// The spin is set by hand and one shot is asked for directly, with no frames run, so only the
// threshold decides whether a line appears.
TEST_P(TurretLineTest, TheTurretSendsItsLineOnlyAtFiringSpin) {
  const TurretLineCase& c = GetParam();
  engine::GameObject* go = engine::GameObject::Create("turret");
  engine::GameObject* support = engine::GameObject::Create("soporte");
  support->transform()->SetParent(go->transform(), false);
  support->transform()->setLocalPosition(Vector3(0, 1, 0));
  auto* turret = go->AddComponent<TorretaController>();
  turret->soporte = support->transform();
  // Disabled, so that the turret's own updates cannot change the spin set on the next line.
  turret->setEnabled(false);
  turret->actualSpeedRotating = c.spin;
  turret->ShootAndSpawnBulletLine(Vector3(0, 1, 30));
  bulletTrailMove* line = nullptr;
  // rfind with position 0 tests for a prefix, so an object name with something appended still
  // matches.
  for (bulletTrailMove* t : engine::FindObjectsOfType<bulletTrailMove>())
    if (t->gameObject()->name().rfind("bulletline_torreta", 0) == 0) line = t;
  ASSERT_EQ(line != nullptr, c.fires);
  if (!line) return;
  EXPECT_TRUE(line->isActive);
  // The line starts at the soporte transform, one unit above the turret, and not at the turret's
  // own origin.
  EXPECT_EQ(line->transform()->position(), Vector3(0, 1, 0));
  EXPECT_EQ(line->targetpoint, Vector3(0, 1, 30));
}

// The two cases sit right at the limit: 0.94 gives no line and 0.95 already does, so the threshold
// itself counts as firing spin.
const TurretLineCase kTurretLineCases[] = {
    {"BelowFiringSpinNoLine", 0.94f, false},
    {"AtFiringSpinALine", 0.95f, true},
};
INSTANTIATE_TEST_SUITE_P(TurretLine, TurretLineTest, ::testing::ValuesIn(kTurretLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
