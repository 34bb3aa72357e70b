// What the laser enemies do to the player and what the player's hits do to them, per kind: the
// beam's damage with and without aiming, the killing hit's steps, the stacked laser's shares in
// sequence and in parallel, and the double turret's two shares.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "combat/special_enemies/lasers/double_laser_turret_enemy.h"
#include "combat/special_enemies/lasers/laser_movement_behavior.h"
#include "combat/special_enemies/lasers/laser_stacked_enemy.h"
#include "combat/special_enemies/lasers/laser_turret_enemy.h"
#include "combat/special_enemies/lasers/laser_turret_enemy_down.h"
#include "combat/special_enemies/lasers/laser_turret_enemy_sweep.h"
#include "combat/special_enemies/tests/laser_enemy_test_support.h"
#include "engine/audio/audio.h"

namespace {

using coverline::testing::LaserEnemyTest;
using engine::Vector3;

// Selects the enemy a parameterised case builds. Plain, Down and Sweep stand for three turret
// classes, while DoubleFirst and DoubleSecond build the same double turret and differ in which of
// its emitters reports the hit.
enum class Kind { Plain, Down, Sweep, DoubleFirst, DoubleSecond };

// A stack member that records being started and stopped.
class RecordingMember : public LaserMovementBehavior {
 public:
  // Counts rather than flags, so a member started or stopped twice shows up as 2 and fails the
  // checks for exactly 1.
  int started = 0;
  int stopped = 0;
  // Starting does nothing but count, so a recording member never turns or fires, and health in the
  // stack tests changes through the hits the test lands.
  void StartMoving() override { ++started; }
  void StopMovement() override { ++stopped; }
};

// Builds the enemies that need more than one emitter, on top of the single-turret helpers of the
// base fixture. A builder wires the parts by hand and leaves the new enemy in `bridge`; the test
// then wakes it, starts the mission if its loops must run, and lands hits with HitOn.
class LaserEnemyDamageTest : public LaserEnemyTest {
 protected:
  // The double turret: two emitters a metre apart, each with its sounds, particles and explosion.
  DoubleLaserTurretEnemy* Double(float health, float damage = 10) {
    CustomEnemy* b = Bridge(health, damage);
    auto* d = enemy->AddComponent<DoubleLaserTurretEnemy>();
    d->EnemyBridge = b;
    d->Laser1 = Emitter(enemy, "emitter1", Vector3(-0.5f, 0, 0));
    d->Laser2 = Emitter(enemy, "emitter2", Vector3(0.5f, 0, 0));
    // Both emitters get audio sources of their own, so a test can see one muted while the other is
    // not. The beam's source sits on a child object, which keeps its mute flag apart from the
    // turret's.
    for (LaserTurret* l : {d->Laser1.get(), d->Laser2.get()}) {
      l->TurretAudio = l->gameObject()->AddComponent<engine::AudioSource>();
      l->LaserBeamAudio = Child(l->gameObject(), "beam_audio")->AddComponent<engine::AudioSource>();
    }
    d->ParticlesDamage1 = Particles(enemy, "particles1");
    d->ParticlesDamage2 = Particles(enemy, "particles2");
    d->Explosion1 = Explosion(enemy, "explosion1");
    d->Explosion2 = Explosion(enemy, "explosion2");
    // HitOn and the tests' Wake calls go through `bridge`, so building a second enemy in one test
    // redirects them to it. The shot booking test relies on this when it goes from the stack to
    // the double turret.
    bridge = b;
    return d;
  }
  // The stacked laser with `members` recording members, each with a collider.
  LaserStackedEnemy* Stack(float health, int members, bool inSequence = true) {
    CustomEnemy* b = Bridge(health, 10);
    auto* s = enemy->AddComponent<LaserStackedEnemy>();
    s->EnemyBridge = b;
    s->InSequence = inSequence;
    for (int i = 0; i < members; ++i) {
      engine::GameObject* go = Child(enemy, "member" + std::to_string(i), Vector3(0, i, 0));
      // The collider is on the member's own object, so `Col->transform()` is the member's
      // transform. That is the part the tests name when they hit it.
      auto* m = go->AddComponent<RecordingMember>();
      m->Col = go->AddComponent<engine::BoxCollider>();
      m->Laser = Emitter(go, "emitter");
      m->Particles = Particles(go, "particles");
      m->Explosion = Explosion(go, "explosion");
      // The order of insertion is the fighting order: the same index serves Lasers, LasersHealth
      // and current_index.
      s->Lasers.emplace_back(m);
    }
    // A part of the enemy that belongs to no member. Hits on it exercise the case where no share
    // can pay for the damage.
    structure = Child(enemy, "tower")->transform();
    bridge = b;
    return s;
  }
  // The unchecked cast holds because Stack fills the list with RecordingMember objects; a stack
  // built another way must not be passed here.
  RecordingMember* Member(LaserStackedEnemy* s, int i) {
    return static_cast<RecordingMember*>(s->Lasers[i].get());
  }
  // A hit as the hit application lands it.
  void HitOn(engine::Transform* part, float damage, Vector3 point = Vector3(0, 2, 8)) {
    // Goes straight to the bridge and books nothing beforehand, so accumulated damage plays no
    // part in tests that only use this helper.
    bridge->ApplyDamage(part, damage, Vector3(0, 0, 1), point);
  }
  // Null until Stack has run, so only tests of the stacked laser may aim at it.
  engine::Transform* structure = nullptr;
};

// Two flags describe the player's exposure. The plain and double turrets hurt when either is set,
// and the down and sweep turrets hurt with neither set.
struct BeamCase {
  const char* name;
  Kind kind;
  bool aiming;
  bool changingToAim;
  bool hurts;
};
std::ostream& operator<<(std::ostream& os, const BeamCase& c) {
  return os << c.name;
}

class LaserEnemyBeamTest : public LaserEnemyDamageTest,
                           public ::testing::WithParamInterface<BeamCase> {};

// The laser's target test reports a hit through the laser's callback; the kinds decide.
TEST_P(LaserEnemyBeamTest, ABeamHitCostsThePlayerTheBridgesDamageWhenTheKindHurtsThere) {
  const BeamCase& c = GetParam();
  LaserTurret* laser = nullptr;
  switch (c.kind) {
    case Kind::Plain:
      // The 7 is the bridge's damage, and the same 7 is expected back from Lost() when the hit
      // hurts, which ties the loss to the bridge's value.
      laser = Turret<LaserTurretEnemy>(100, 7)->Laser.get();
      break;
    case Kind::Down:
      laser = Turret<LaserTurretEnemyDown>(100, 7)->Laser.get();
      break;
    case Kind::Sweep:
      laser = Turret<LaserTurretSweep>(100, 7)->Laser.get();
      break;
    case Kind::DoubleFirst:
      laser = Double(100, 7)->Laser1.get();
      break;
    case Kind::DoubleSecond:
      laser = Double(100, 7)->Laser2.get();
      break;
  }
  Wake(bridge);
  player->isAiming = c.aiming;
  player->is_changing_toAim = c.changingToAim;
  // Stops the case here, since the next line calls the callback and an unhooked laser would have
  // nothing to call.
  ASSERT_TRUE(laser->HitCallback) << "the owner did not hook the laser";
  // Calling the callback by hand leaves out the sweep and the target test. The mission is not even
  // playing, so the result depends on the owner's handler and the player's stance alone.
  laser->HitCallback(player->transform()->position(), laser->transform()->forward());
  EXPECT_FLOAT_EQ(Lost(), c.hurts ? 7 : 0);
  if (c.hurts) EXPECT_EQ(player->lastOrigenDamage, PlayerControl::origenDamage::enemigo);
  if (c.kind == Kind::Down) EXPECT_TRUE(LogContains("[LaserTurretEnemyDown] OnLaserHit "));
  // The log is expected even when the player is in cover and loses nothing, as in
  // DoubleFirstInCover. The differing texts also prove that each emitter is hooked to its own
  // handler. They are matched literally, so rewording the message breaks these cases.
  if (c.kind == Kind::DoubleFirst)
    EXPECT_TRUE(LogContains("[DoubleLaserTurrentEnemy] OnLaser1Hit "));
  if (c.kind == Kind::DoubleSecond)
    EXPECT_TRUE(LogContains("[DoubleLaserTurrentEnemy] OnLaser2Hit "));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LaserEnemyBeamTest,
    ::testing::Values(BeamCase{"PlainInCover", Kind::Plain, false, false, false},
                      BeamCase{"PlainAiming", Kind::Plain, true, false, true},
                      BeamCase{"PlainTurningToAim", Kind::Plain, false, true, true},
                      BeamCase{"DownInCover", Kind::Down, false, false, true},
                      BeamCase{"DownAiming", Kind::Down, true, false, true},
                      BeamCase{"SweepInCover", Kind::Sweep, false, false, true},
                      BeamCase{"SweepAiming", Kind::Sweep, true, false, true},
                      BeamCase{"DoubleFirstInCover", Kind::DoubleFirst, false, false, false},
                      BeamCase{"DoubleFirstAiming", Kind::DoubleFirst, true, false, true},
                      BeamCase{"DoubleSecondInCover", Kind::DoubleSecond, false, false, false},
                      BeamCase{"DoubleSecondTurningToAim", Kind::DoubleSecond, false, true, true}),
    [](const ::testing::TestParamInfo<BeamCase>& info) { return std::string(info.param.name); });

struct SwingCase {
  const char* name;
  int orientations;
  // Uses the sign of YawFromPlayer, so it can be compared directly with the sign of the measured
  // swing.
  int swingSide;  // -1 left, +1 right
};
std::ostream& operator<<(std::ostream& os, const SwingCase& c) {
  return os << c.name;
}

class LaserEnemySwingTest : public LaserEnemyDamageTest,
                            public ::testing::WithParamInterface<SwingCase> {};

// The turret's yaw in degrees from facing the player, positive to the right.
float YawFromPlayer(const engine::Transform& root) {
  const Vector3 f = root.forward();
  // The player stands towards negative z, where atan2 gives 180, hence the subtraction. A forward
  // of (0, 0, -1) gives 180 - 180 = 0; a forward of (-1, 0, 0) gives -90 - 180 = -270, which the
  // wrapping below turns into 90, a turn to the right.
  float yaw = std::atan2(f.x, f.z) * 57.29578f - 180;
  while (yaw > 180) yaw -= 360;
  while (yaw < -180) yaw += 360;
  return yaw;
}

// With the player straight ahead there is no facing turn: the swing goes to the side the turn
// counter gives (left for 0 and above) and the sweep comes back the other way through the player.
TEST_P(LaserEnemySwingTest, APlayerStraightAheadLeavesTheSwingSideToTheTurnCounter) {
  const SwingCase& c = GetParam();
  LaserTurretEnemy* turret = Turret<LaserTurretEnemy>();
  // With no move allowed in the queue, whatever turning is seen belongs to a sweep, and no move
  // can change the counter that the last check compares.
  turret->MaxMoveCommandsRequests = 0;  // sweeps only
  turret->orientations = c.orientations;
  // Equal minimum and maximum take the randomness out of the pause and the sweep's length.
  bridge->frequencyShootMin = bridge->frequencyShootMax = 0.5f;
  bridge->frequencyShootDurationMin = bridge->frequencyShootDurationMax = 3;
  Wake(bridge);
  Play();
  engine::Transform* root = turret->Laser->TurretRoot.get();
  engine::GameObject* beam = turret->Laser->LaserBeam.get();
  // The case needs a turret that already faces the player. A facing turn would otherwise mix with
  // the swing and could decide its side.
  ASSERT_NEAR(YawFromPlayer(*root), 0, 1e-3f);
  // Keeps the widest signed yaw seen until the beam comes on. The sign gives the side and the size
  // gives the swing, even if the turret has begun to come back by then.
  float swing = 0;
  for (int i = 0; i < 60 * 10 && !beam->activeSelf(); ++i) {
    Step();
    const float yaw = YawFromPlayer(*root);
    if (std::abs(yaw) > std::abs(swing)) swing = yaw;
  }
  ASSERT_TRUE(beam->activeSelf()) << "no sweep";
  // One degree under the minimum of 60 allows for the yaw being sampled once per step.
  EXPECT_GE(std::abs(swing), 59) << "the swing is 60 to 180 degrees";
  EXPECT_EQ(swing > 0 ? 1 : -1, c.swingSide);
  bool crossed = false;
  for (int i = 0; i < 60 * 4 && beam->activeSelf(); ++i) {
    Step();
    // The sweep moves in steps and may jump over exactly zero, so passing within 5 degrees counts
    // as crossing the player.
    crossed = crossed || std::abs(YawFromPlayer(*root)) < 5;
  }
  EXPECT_TRUE(crossed) << "the sweep never came back through the player";
  EXPECT_EQ(turret->orientations, c.orientations) << "a sweep never changes the counter";
}

INSTANTIATE_TEST_SUITE_P(Counter, LaserEnemySwingTest,
                         ::testing::Values(SwingCase{"CounterZeroSwingsLeft", 0, -1},
                                           SwingCase{"CounterPositiveSwingsLeft", 2, -1},
                                           SwingCase{"CounterNegativeSwingsRight", -1, 1}),
                         [](const ::testing::TestParamInfo<SwingCase>& info) {
                           return std::string(info.param.name);
                         });

struct KillCase {
  const char* name;
  Kind kind;
  // True for the plain turret alone. The down and sweep turrets are expected to leave the charge
  // effect as it was when they die.
  bool clearsTheLaser;  // charge effect and marks cleared too
};
std::ostream& operator<<(std::ostream& os, const KillCase& c) {
  return os << c.name;
}

class LaserEnemyKillTest : public LaserEnemyDamageTest,
                           public ::testing::WithParamInterface<KillCase> {};

// Mid-sweep, the killing hit stops the turret at once: beam off, no routine of the owner left,
// the damage stages destroyed, the explosion at the hit point in the world, one death report.
TEST_P(LaserEnemyKillTest, TheKillingHitStopsTheTurretAtOnceAndShowsItsExplosion) {
  const KillCase& c = GetParam();
  // Held by the base class so that the steps after the switch are the same for all three kinds.
  LaserTurretEnemy* turret = nullptr;
  switch (c.kind) {
    case Kind::Down:
      turret = Turret<LaserTurretEnemyDown>(100);
      break;
    case Kind::Sweep:
      turret = Turret<LaserTurretSweep>(100);
      break;
    default:
      turret = Turret<LaserTurretEnemy>(100);
      break;
  }
  bridge->frequencyShootMin = bridge->frequencyShootMax = 0.5f;
  bridge->frequencyShootDurationMin = bridge->frequencyShootDurationMax = 3;
  // The vertical sweep does not start without an alarm speed. Leaving it at zero would let the
  // wait for the beam run out.
  bridge->speed_interpoints = bridge->speed_onalarm = 90;
  engine::GameObject* charge = Child(turret->Laser->gameObject(), "charge");
  turret->Laser->LaserCharge = charge;
  Wake(bridge);
  Play();
  engine::GameObject* beam = turret->Laser->LaserBeam.get();
  for (int i = 0; i < 60 * 30 && !beam->activeSelf(); ++i) Step();
  ASSERT_TRUE(beam->activeSelf()) << "no sweep within 30 s";
  // Switched on by hand so that the check after the kill can tell a cleared charge effect from one
  // that was never on.
  charge->SetActive(true);
  // 40 of 100 health leaves the turret alive with its damage stages at 0.4. The 60 that follow
  // bring it to exactly zero, which must already count as dead.
  HitOn(turret->Laser->transform(), 40);
  EXPECT_FALSE(bridge->isDead);
  EXPECT_NEAR(turret->ParticlesDamage->PorcentageDamaged(), 0.4f, 1e-4f);
  // Differs from HitOn's default point, so the explosion's position proves that the hit's own
  // point was used.
  const Vector3 point(0.3f, 2.2f, 7.9f);
  HitOn(turret->Laser->transform(), 60, point);
  EXPECT_TRUE(bridge->isDead);
  EXPECT_EQ(Deaths(), 1);
  // No step runs between the killing hit and these checks, so the beam and the routines must stop
  // inside the hit itself and not on a later frame.
  EXPECT_FALSE(beam->activeSelf());
  EXPECT_EQ(turret->runningRoutineCount(), 0u);
  EXPECT_TRUE(turret->ParticlesDamage->IsDamaged());
  engine::GameObject* explosion = turret->Explosion.get();
  EXPECT_TRUE(explosion->activeInHierarchy());
  // Detached from the enemy, so the explosion no longer moves or disappears with it.
  EXPECT_EQ(explosion->transform()->parent(), nullptr);
  EXPECT_LT(Vector3::Distance(explosion->transform()->position(), point), 1e-4f);
  EXPECT_EQ(charge->activeSelf(), !c.clearsTheLaser);
  // Cooling is checked a second later, unlike the beam and the routines, so it may take some
  // frames.
  RunFor(1);
  EXPECT_NEAR(turret->Laser->currentHeat(), 0, 1e-4f) << "the laser was not cooled";
}

INSTANTIATE_TEST_SUITE_P(Kinds, LaserEnemyKillTest,
                         ::testing::Values(KillCase{"Plain", Kind::Plain, true},
                                           KillCase{"Down", Kind::Down, false},
                                           KillCase{"Sweep", Kind::Sweep, false}),
                         [](const ::testing::TestParamInfo<KillCase>& info) {
                           return std::string(info.param.name);
                         });

struct StackHitCase {
  const char* name;
  int member;  // -1: the tower around the members
  float damage;
  float health;     // the bridge's health after the hit
  // Not clamped at zero: a hit of 250 on a share of 100 leaves -150 here, although the bridge only
  // pays 100.
  float share;      // the first member's share after the hit
  int index;        // the active member after the hit
  float particles;  // the first member's damage stages
};
std::ostream& operator<<(std::ostream& os, const StackHitCase& c) {
  return os << c.name;
}

class LaserStackHitTest : public LaserEnemyDamageTest,
                          public ::testing::WithParamInterface<StackHitCase> {};

// Three members and 300 health: shares of 100; the first member fights.
TEST_P(LaserStackHitTest, OnlyTheActiveMemberTakesHitsAndItsOvershootIsGivenBack) {
  const StackHitCase& c = GetParam();
  LaserStackedEnemy* s = Stack(300, 3);
  Wake(bridge);
  Play();
  // The first member starts on a step after the mission plays, not inside Play.
  Step();
  ASSERT_EQ(Member(s, 0)->started, 1);
  ASSERT_EQ(Member(s, 1)->started, 0);
  HitOn(c.member < 0 ? structure : Member(s, c.member)->Col->transform(), c.damage);
  // For the overshoot case the bridge ends at 300 - 250 + 150 = 200, the loss of one full share. A
  // hit on a waiting member or the tower comes back whole: 300 - 80 + 80 = 300.
  EXPECT_FLOAT_EQ(bridge->CurrentHealth, c.health);
  EXPECT_FLOAT_EQ(s->LasersHealth[0], c.share);
  // The index moves on within the hit that destroys the member, before the next one has started.
  EXPECT_EQ(s->current_index, c.index);
  EXPECT_NEAR(Member(s, 0)->Particles->PorcentageDamaged(), c.particles, 1e-4f);
  EXPECT_FLOAT_EQ(Member(s, 1)->Particles->PorcentageDamaged(), 0);
  EXPECT_EQ(Member(s, 0)->stopped, c.index == 1 ? 1 : 0);
  EXPECT_FALSE(bridge->isDead);
}

INSTANTIATE_TEST_SUITE_P(
    Hits, LaserStackHitTest,
    ::testing::Values(StackHitCase{"ActiveMemberHurt", 0, 30, 270, 70, 0, 0.3f},
                      StackHitCase{"ActiveMemberDestroyedByOvershoot", 0, 250, 200, -150, 1, 1},
                      StackHitCase{"ActiveMemberDestroyedExactly", 0, 100, 200, 0, 1, 1},
                      StackHitCase{"WaitingMemberGivesItBack", 1, 80, 300, 100, 0, 0},
                      StackHitCase{"TowerGivesItBack", -1, 80, 300, 100, 0, 0}),
    [](const ::testing::TestParamInfo<StackHitCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(LaserEnemyDamageTest, TheNextMemberStartsAfterTheDelayAndTheLastOneEndsTheStack) {
  LaserStackedEnemy* s = Stack(300, 3);
  s->DelayCommands = 1;
  Wake(bridge);
  Play();
  RunFor(1.1);
  ASSERT_EQ(Member(s, 0)->started, 1);
  // The 20 above the share are given back, so the bridge stands at 200, the value the later hit on
  // this destroyed member must leave unchanged.
  HitOn(Member(s, 0)->Col->transform(), 120);
  EXPECT_TRUE(Member(s, 0)->Explosion->activeInHierarchy());
  // The two runs of 0.9 and 0.2 seconds bracket the delay of 1 second counted from the first
  // member's destruction.
  RunFor(0.9);
  EXPECT_EQ(Member(s, 1)->started, 0) << "started before its delay";
  RunFor(0.2);
  EXPECT_EQ(Member(s, 1)->started, 1);
  HitOn(Member(s, 0)->Col->transform(), 50);  // a destroyed member takes nothing more
  EXPECT_FLOAT_EQ(bridge->CurrentHealth, 200);
  HitOn(Member(s, 1)->Col->transform(), 100);
  RunFor(1.1);
  HitOn(Member(s, 2)->Col->transform(), 100);
  EXPECT_TRUE(bridge->isDead);
  EXPECT_EQ(Deaths(), 1);
  // The index stays on the last member instead of stepping to 3, which would be past the end of
  // the list.
  EXPECT_EQ(s->current_index, 2);
  EXPECT_EQ(Member(s, 2)->stopped, 1);
  RunFor(2);
  // Waits beyond another delay to show that no start was left pending after the death.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Member(s, i)->started, 1) << "member " << i;
}

TEST_F(LaserEnemyDamageTest, InParallelAllMembersFightAndEachKeepsItsOwnShare) {
  LaserStackedEnemy* s = Stack(200, 2, false);
  Wake(bridge);
  Play();
  Step();
  EXPECT_EQ(Member(s, 0)->started, 1);
  EXPECT_EQ(Member(s, 1)->started, 1);
  // Two members share 200 health, 100 each. The first 60 leaves a share of 40 and the second
  // overshoots by 20, so the bridge loses 100 of the 120.
  HitOn(Member(s, 1)->Col->transform(), 60);
  HitOn(Member(s, 1)->Col->transform(), 60);
  EXPECT_LE(s->LasersHealth[1], 0);
  EXPECT_FLOAT_EQ(bridge->CurrentHealth, 100) << "the overshoot of 20 was not given back";
  EXPECT_EQ(Member(s, 1)->stopped, 1);
  HitOn(Member(s, 1)->Col->transform(), 30);  // destroyed: given back
  EXPECT_FLOAT_EQ(bridge->CurrentHealth, 100);
  // The first member's share is untouched by the other's hits, so it takes a full 100, which is
  // also all the bridge has left.
  HitOn(Member(s, 0)->Col->transform(), 100);
  EXPECT_TRUE(bridge->isDead);
  EXPECT_EQ(Deaths(), 1);
}

TEST_F(LaserEnemyDamageTest, DoubleTurretSplitsItsHealthAndTheFirstDownUnmutesTheSecond) {
  DoubleLaserTurretEnemy* d = Double(200);
  Wake(bridge);
  // The share of one emitter: 200 split in two.
  EXPECT_FLOAT_EQ(d->laser_health, 100);
  EXPECT_TRUE(d->Laser2->TurretAudio->mute);
  EXPECT_TRUE(d->Laser2->LaserBeamAudio->mute);
  EXPECT_FALSE(d->Laser1->TurretAudio->mute);
  Play();
  RunFor(3);
  HitOn(enemy->transform(), 50);  // the body: given back
  EXPECT_FLOAT_EQ(bridge->CurrentHealth, 200);
  // The bridge pays 100 of the 130 and the other 30 are given back, which leaves exactly the
  // second emitter's share.
  HitOn(d->Laser1->transform(), 130);
  EXPECT_TRUE(d->laser1_destroyed);
  EXPECT_FLOAT_EQ(bridge->CurrentHealth, 100);
  EXPECT_FALSE(d->Laser2->TurretAudio->mute);
  EXPECT_FALSE(d->Laser2->LaserBeamAudio->mute);
  EXPECT_FALSE(d->Laser1->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(d->Explosion1->activeInHierarchy());
  EXPECT_FLOAT_EQ(d->ParticlesDamage1->PorcentageDamaged(), 1);
  HitOn(d->Laser1->transform(), 40);  // a shot already on its way to the destroyed emitter
  EXPECT_FLOAT_EQ(bridge->CurrentHealth, 100);
  // The survivor carries on alone: its loops start again and it turns.
  const engine::Quaternion heading = d->Laser2->TurretRoot->rotation();
  RunFor(2);
  EXPECT_NE(d->Laser2->TurretRoot->rotation(), heading);
  EXPECT_FALSE(bridge->isDead);
}

// The player's shot foresees a kill from what it books: a member or emitter books no more than
// it will take, so no shot is foreseen to kill an enemy whose parts live on (the winning shot's
// camera would wait for a kill that never comes).
TEST_F(LaserEnemyDamageTest, ShotsBookOnlyWhatTheStrickenPartWillTake) {
  LaserStackedEnemy* s = Stack(300, 3);
  Wake(bridge);
  Play();
  Step();
  engine::Transform* active = Member(s, 0)->Col->transform();
  // Neither the tower nor a waiting member would keep any damage, so 500 against 300 health books
  // nothing and the enemy is still foreseen alive.
  EXPECT_TRUE(bridge->AccumulateDamage(500, structure).IsAlive);
  EXPECT_TRUE(bridge->AccumulateDamage(500, Member(s, 1)->Col->transform()).IsAlive);
  EXPECT_FLOAT_EQ(bridge->GetCurrentAccumulatedDamage().AccumulatedDamage, 0);
  EXPECT_TRUE(bridge->AccumulateDamage(80, active).IsAlive);
  EXPECT_TRUE(bridge->AccumulateDamage(80, active).IsAlive);
  EXPECT_FLOAT_EQ(bridge->GetCurrentAccumulatedDamage().AccumulatedDamage, 100)
      << "the second shot books the 20 left of the share";
  // Clears the 100 booked so far. The real hits below take health away, and old bookings would
  // count the same damage again in the next forecast.
  bridge->CleanAccumulatedDamage();
  HitOn(active, 100);
  HitOn(Member(s, 1)->Col->transform(), 100);
  EXPECT_FLOAT_EQ(bridge->CurrentHealth, 100);
  // The 150 are cut to the last share of 100, which equals the bridge's remaining health, so this
  // time the kill is foreseen.
  EXPECT_FALSE(bridge->AccumulateDamage(150, Member(s, 2)->Col->transform()).IsAlive)
      << "the last member's share is the rest of the stack";

  DoubleLaserTurretEnemy* d = Double(200);
  Wake(bridge);
  // Bookings add up across parts: the first emitter books 100 of the 150, the body books nothing,
  // and the second emitter books another 100, which reaches the full 200.
  EXPECT_TRUE(bridge->AccumulateDamage(150, d->Laser1->transform()).IsAlive);
  EXPECT_TRUE(bridge->AccumulateDamage(150, enemy->transform()).IsAlive);
  EXPECT_FALSE(bridge->AccumulateDamage(150, d->Laser2->transform()).IsAlive);
}

struct SecondDownCase {
  const char* name;
  float extraHealth;  // above the shares at activation (a difficulty factor applied late)
};
std::ostream& operator<<(std::ostream& os, const SecondDownCase& c) {
  return os << c.name;
}
class DoubleTurretSecondDownTest : public LaserEnemyDamageTest,
                                   public ::testing::WithParamInterface<SecondDownCase> {};

TEST_P(DoubleTurretSecondDownTest, TheSecondEmitterDownKillsTheEnemyOnce) {
  DoubleLaserTurretEnemy* d = Double(200);
  int deadCallbacks = 0;
  // Counted apart from Deaths(), so both the bridge's callback and the death report must come
  // exactly once.
  bridge->DeadCallback = [&deadCallbacks] { ++deadCallbacks; };
  Wake(bridge);
  // Added after Wake has split the health, so the shares still sum to 200 while the bridge holds
  // 200.5. Paying only the two shares would leave 0.5, so the death must follow from both emitters
  // being down and not from the health reaching zero.
  bridge->CurrentHealth += GetParam().extraHealth;
  Play();
  RunFor(2);
  // The second emitter falls first here, the reverse of the split test, so the kill is shown not
  // to depend on the first one going down before it.
  HitOn(d->Laser2->transform(), 100);
  EXPECT_TRUE(d->laser2_destroyed);
  EXPECT_FALSE(bridge->isDead);
  EXPECT_TRUE(d->Laser2->TurretAudio->mute) << "only the first emitter's loss unmutes";
  HitOn(d->Laser1->transform(), 150);
  EXPECT_TRUE(bridge->isDead);
  EXPECT_EQ(Deaths(), 1);
  EXPECT_EQ(deadCallbacks, 1);
  EXPECT_EQ(d->runningRoutineCount(), 0u);
  EXPECT_TRUE(d->Explosion2->activeInHierarchy());
  EXPECT_TRUE(d->Explosion1->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Health, DoubleTurretSecondDownTest,
                         ::testing::Values(SecondDownCase{"SharesAddUp", 0},
                                           SecondDownCase{"BridgeLeftAboveZero", 0.5f}),
                         [](const ::testing::TestParamInfo<SecondDownCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
