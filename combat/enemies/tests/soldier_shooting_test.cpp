// Soldier shooting: the spread of an aimed bullet, the rate of automatic fire, which bullets hurt
// the player, the cycle of bursts and pauses, single shots, the firing sound, the bullet lines,
// the aiming line, and the grenade decision and release.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/bullet_trail_move.h"
#include "combat/effects/destruction_simple.h"
#include "combat/effects/grenade_controller.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/tests/soldier_fire_test_support.h"
#include "combat/player/torreta_controller.h"
#include "engine/log/debug.h"
#include "engine/physics/physics.h"

namespace {

using coverline::testing::SoldierFireTest;
using engine::Vector3;
using Origin = PlayerControl::origenDamage;

// --- spread ---

struct SpreadCase {
  // The expected radius follows from the other two values as (1 - probability) * circle / 2. For
  // 0.15 and 1 that is 0.85 / 2 = 0.425; a circle of 2 doubles it to 0.85, and a probability of 1
  // leaves nothing.
  const char* name;
  float probability;
  float circle;
  float radius;  // of the spherical spread around the aim
};

class SoldierSpreadTest : public SoldierFireTest,
                          public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(SoldierSpreadTest, SpreadsWithinTheSphereItsHitProbabilityLeaves) {
  const SpreadCase& c = GetParam();
  EnemyController* e = Shooter();
  e->probabilidad_damageToPlayer = c.probability;
  e->dispersionShootCircle = c.circle;
  // A value of 2 puts the lift between 0.25 * 2 = 0.5 and 1.75 * 2 = 3.5, the two heights checked
  // below.
  e->dispersionShootY = 2;
  // The lowest and highest start far outside any possible hit, so the first ray replaces both.
  float widest = 0, lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 400; ++i) {
    engine::RaycastHit hit;
    ASSERT_TRUE(e->RaycastShootLine(hit));
    widest = std::max(widest, std::fabs(hit.point.x));
    lowest = std::min(lowest, hit.point.y);
    highest = std::max(highest, hit.point.y);
  }
  // The wall stands where the player does: a hit lies within 3 % of its aimed point.
  EXPECT_LE(widest, c.radius * 1.03f + 1e-4f);
  // The lower bound shows that the spread really fills its sphere: with radius 0.425, at least one
  // of the 400 rays has to land 0.34 or more to the side. With radius 0 it holds trivially.
  EXPECT_GE(widest, c.radius * 0.8f);
  // The lift of 0.25 to 1.75 times dispersionShootY, widened by the sphere.
  EXPECT_GE(lowest, 0.5f - c.radius * 1.03f - 1e-3f);
  EXPECT_LE(highest, 3.5f + c.radius * 1.03f + 1e-3f);
  // The lift covers 3 units, so 400 draws have to show more than 2.5 of them; a constant lift
  // would fail here.
  EXPECT_GT(highest - lowest, 2.5f);
}

const SpreadCase kSpreadCases[] = {
    {"HitProbability015SpreadsOver0425", 0.15f, 1, 0.425f},
    {"HitProbability1HasNoSphericalSpread", 1, 1, 0},
    {"DoubleCircleDoublesTheSpread", 0.15f, 2, 0.85f},
};
INSTANTIATE_TEST_SUITE_P(Spread, SoldierSpreadTest, ::testing::ValuesIn(kSpreadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- automatic fire and the hit test ---

TEST_F(SoldierFireTest, AutomaticFireShootsAtMostEightBulletsASecondEachTestedOnItsOwn) {
  EnemyController* e = Shooter();
  e->probabilidad_damageToPlayer = 1;
  int hurt = 0;
  e->PlayerDamagedCallback = [&hurt] { ++hurt; };
  // Fire is requested in every frame for one second, and the soldier's own interval decides which
  // requests become bullets.
  const double end = engine::Time::time() + 1;
  while (engine::Time::time() < end) {
    e->bulletshooting();
    Step();
  }
  // Bullets land a moment after they are shot, so the clock runs on until the last ones have
  // arrived.
  RunGameTime(0.5);
  // At 0.125 s a bullet the second holds eight. Seven is accepted because a shot waits for the
  // next frame once its interval has passed, and those delays add up.
  EXPECT_GE(hurt, 7);
  EXPECT_LE(hurt, 8);
  EXPECT_FLOAT_EQ(LifeLost(), 10.0f * static_cast<float>(hurt));
  // With a probability of 1 each bullet fired also hurts, so the count of hits equals the count of
  // lines taken from the pool.
  EXPECT_EQ(e->poolBalas.size(), EnemyController::kBulletPoolSize - static_cast<size_t>(hurt));
}

// change sets what set-up reads, such as IsBazooka, while arm sets what the shot itself reads.
// Either may be null. origin is the damage source the player should remember at the end.
struct HitCase {
  const char* name;
  void (*change)(EnemyController&);  // before set-up
  void (*arm)(EnemyController&);     // after set-up
  float lifeLost;
  int callbacks;
  Origin origin;
};

// A turret of weapon damage 7 at a given spin, still (its own frame step off).
TorretaController* Turret(EnemyController& e, float spin) {
  auto* t = engine::GameObject::Create("turret")->AddComponent<TorretaController>();
  // A running turret would change its spin between frames, and the rows need it to stay at exactly
  // 0.94 or 0.95. The burst test that needs a spinning turret enables it again.
  t->setEnabled(false);
  t->Weapon.WeaponParams().setDamage(7);
  t->actualSpeedRotating = spin;
  e.mytorreta = t;
  return t;
}

class SoldierBulletHitTest : public SoldierFireTest,
                             public ::testing::WithParamInterface<HitCase> {};

TEST_P(SoldierBulletHitTest, ABulletHurtsOnlyWhenItsDrawAndItsLandingAllowIt) {
  const HitCase& c = GetParam();
  EnemyController* e = Shooter("SoldierRifle", c.change);
  e->probabilidad_damageToPlayer = 1;
  if (c.arm) c.arm(*e);
  int callbacks = 0;
  e->PlayerDamagedCallback = [&callbacks] { ++callbacks; };
  // A mine is a source that no row's bullet can leave behind, so finding it unchanged afterwards
  // proves that no damage was dealt.
  player->lastOrigenDamage = Origin::mina;
  e->bulletshooting();
  RunGameTime(0.1);
  EXPECT_FLOAT_EQ(LifeLost(), 0) << "a bullet lands 0.15 s after the shot";
  RunGameTime(0.2);
  EXPECT_FLOAT_EQ(LifeLost(), c.lifeLost);
  EXPECT_EQ(callbacks, c.callbacks);
  EXPECT_EQ(player->lastOrigenDamage, c.origin);
}

// The last two rows enclose the spin threshold: 0.94 does nothing and 0.95 hurts. A turret's hit
// costs the 7 of its weapon instead of the soldier's 10, counts as turret damage and does not call
// the callback.
const HitCase kHitCases[] = {
    {"CertainBulletNearThePlayerHurts", nullptr, nullptr, 10, 1, Origin::enemigo},
    {"BulletLandingBeyondTheErrorDistanceMisses", nullptr,
     [](EnemyController& e) { e.ErrorDistanceThreshold = 0.1f; }, 0, 0, Origin::mina},
    {"ZeroProbabilityNeverHurts", nullptr,
     [](EnemyController& e) { e.probabilidad_damageToPlayer = 0; }, 0, 0, Origin::mina},
    {"BazookaNeverRollsAHit", [](EnemyController& e) { e.IsBazooka = true; }, nullptr, 0, 0,
     Origin::mina},
    {"TurretBelowFullSpinNeverHurts", nullptr, [](EnemyController& e) { Turret(e, 0.94f); }, 0, 0,
     Origin::mina},
    {"TurretAtFullSpinHurtsWithItsWeapon", nullptr, [](EnemyController& e) { Turret(e, 0.95f); }, 7,
     0, Origin::torreta},
};
INSTANTIATE_TEST_SUITE_P(Hit, SoldierBulletHitTest, ::testing::ValuesIn(kHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A destructible crate of 50 health 1.5 units in front of the shooter's muzzle.
DestructionSimple* CrateAtTheMuzzle() {
  engine::GameObject* crate = engine::GameObject::Create("crate");
  crate->transform()->setPosition(Vector3(0, 1, 1.5f));
  // The box is 4 units wide and high so that the spread of a shot cannot pass beside it, and 1
  // deep, which puts its near face at z = 1.
  crate->AddComponent<engine::BoxCollider>()->setSize(Vector3(4, 4, 1));
  auto* piece = crate->AddComponent<DestructionSimple>();
  // actualDamage counts down from its starting value: one bullet of 10 leaves 40.
  piece->initialDamage = piece->actualDamage = 50;
  return piece;
}

TEST_F(SoldierFireTest, ABulletThatLandsCloseToTheMuzzleDamagesWhatItHitAndNeverThePlayer) {
  EnemyController* e = Shooter();
  // Even a certain hit must spare the player here, because the landing point close to the muzzle
  // decides and not the draw.
  e->probabilidad_damageToPlayer = 1;
  DestructionSimple* piece = CrateAtTheMuzzle();
  e->bulletshooting();
  RunGameTime(0.3);
  EXPECT_FLOAT_EQ(piece->actualDamage, 40);
  EXPECT_FLOAT_EQ(LifeLost(), 0);
}

TEST_F(SoldierFireTest, ARayThatHitsNothingFiresNothingAndKeepsTheNextBulletDue) {
  EnemyController* e = Shooter();
  // Two ways to find nothing are tried, first no target and then a reach of 5 against a wall at
  // 20. Both leave timenextbullet at 0, so the soldier may fire as soon as a ray hits again, and
  // no line leaves the pool.
  e->objetivoPlayer = nullptr;
  e->bulletshooting();
  EXPECT_FLOAT_EQ(e->timenextbullet, 0);
  e->objetivoPlayer = player->transform();
  e->DistanceMaxRaycastShoot = 5;  // the wall is out of reach
  e->bulletshooting();
  EXPECT_FLOAT_EQ(e->timenextbullet, 0);
  EXPECT_EQ(e->poolBalas.size(), EnemyController::kBulletPoolSize);
}

// --- bursts ---

class SoldierBurstTest;

// run receives the fixture as well as the soldier, because a row has to move the clock and pause
// the mission in the middle of its checks.
struct BurstCase {
  const char* name;
  void (*change)(EnemyController&);  // before set-up
  void (*run)(SoldierBurstTest&, EnemyController&);
};

// The rows are plain functions outside the class, so the protected clock and mission of the base
// fixture are handed out through public methods.
class SoldierBurstTest : public SoldierFireTest, public ::testing::WithParamInterface<BurstCase> {
 public:
  void Run(double seconds) { RunGameTime(seconds); }
  SceneController* Mission() { return mission; }
};

TEST_P(SoldierBurstTest, Bursts) {
  const BurstCase& c = GetParam();
  EnemyController* e = Shooter("SoldierRifle", c.change);
  // Equal minimum and maximum take the chance out of the cycle: bursts last 1 s and pauses 2 s,
  // and the times in the rows are counted from these.
  e->frecuencyShootDurationMin = e->frecuencyShootDurationMax = 1;
  e->frecuencyShootMin = e->frecuencyShootMax = 2;
  c.run(*this, *e);
}

const BurstCase kBurstCases[] = {
    {"ABurstEndsAfterItsLengthAndTheNextFollowsAfterThePause", nullptr,
     [](SoldierBurstTest& t, EnemyController& e) {
       e.Shooting();
       EXPECT_TRUE(e.isShooting);
       EXPECT_TRUE(e.isAimingPlayer);
       EXPECT_TRUE(e.anim->GetBool("IsShoot"));
       // The burst ends at 1 s and the next is due at 3 s. The checks fall at 1.05, 2.95 and 3.10
       // s, just around those moments.
       t.Run(1.05);
       EXPECT_FALSE(e.isShooting);
       EXPECT_FALSE(e.isAimingPlayer);
       EXPECT_FALSE(e.anim->GetBool("IsShoot"));
       t.Run(1.9);
       EXPECT_FALSE(e.isShooting);
       t.Run(0.15);
       EXPECT_TRUE(e.isShooting);
     }},
    {"ASecondShootingDuringABurstChangesNothing", nullptr,
     [](SoldierBurstTest& t, EnemyController& e) {
       e.Shooting();
       t.Run(0.5);
       // This call comes at 0.5 s. If it restarted the burst, the end would move to 1.5 s and the
       // check at 1.05 s would still find the soldier firing.
       e.Shooting();
       EXPECT_FALSE(e.IsInvoking("Shooting"));
       t.Run(0.55);
       EXPECT_FALSE(e.isShooting) << "the first burst's end stands";
     }},
    {"ShootingWhilePausedRetriesEveryQuarterSecond", nullptr,
     [](SoldierBurstTest& t, EnemyController& e) {
       t.Mission()->isPaused = true;
       e.Shooting();
       EXPECT_FALSE(e.isShooting);
       // Retries fall at 0.25, 0.5 and 0.75 s. The pause is lifted at 0.6 s, so the third retry
       // starts the burst, before the check at 0.86 s.
       t.Run(0.6);
       EXPECT_FALSE(e.isShooting);
       EXPECT_TRUE(e.IsInvoking("Shooting"));
       t.Mission()->isPaused = false;
       t.Run(0.26);
       EXPECT_TRUE(e.isShooting);
     }},
    {"ShootingNotAllowedRetriesEverySecond", nullptr,
     [](SoldierBurstTest& t, EnemyController& e) {
       e.isActivoToShooting = false;
       e.Shooting();
       // Fire is allowed again at 0.5 s, but the retry comes at 1 s: nothing happens by 0.9 s, and
       // by 1.05 s the burst has begun.
       t.Run(0.5);
       e.isActivoToShooting = true;
       t.Run(0.4);
       EXPECT_FALSE(e.isShooting);
       t.Run(0.15);
       EXPECT_TRUE(e.isShooting);
     }},
    {"ADriverNeverStartsABurst", nullptr,
     [](SoldierBurstTest& t, EnemyController& e) {
       e.anim->SetBool("isDriving", true);
       e.Shooting();
       EXPECT_FALSE(e.isShooting);
       t.Run(4);
       EXPECT_FALSE(e.isShooting);
       // The driver does not fire, yet its cycle stays scheduled, so it can go on once the soldier
       // no longer drives.
       EXPECT_TRUE(e.IsInvoking("Shooting"));
     }},
    {"ADriverKeepsASingleCycleWhateverStartsItAgain", nullptr,
     [](SoldierBurstTest& t, EnemyController& e) {
       e.anim->SetBool("isDriving", true);
       // Started five times over, as its awareness does after each of its attempts.
       for (int i = 1; i <= 5; ++i) e.Invoke("Shooting", 0.1f * static_cast<float>(i));
       t.Run(0.6);
       // The five starts run at 0.1 to 0.5 s, and each has to replace the attempt already pending.
       // If each added its own, five cycles would run side by side from here on.
       EXPECT_EQ(e.pendingInvokeCount(), 1u);
       EXPECT_TRUE(e.IsInvoking("Shooting"));
       t.Run(10);
       EXPECT_EQ(e.pendingInvokeCount(), 1u);
       EXPECT_FALSE(e.isShooting);
     }},
    {"ASniperShowsItsLineForItsDelayBeforeTheFirstBurst",
     [](EnemyController& e) {
       e.IsSniper = true;
       e.laser_line_delay = 4;
     },
     [](SoldierBurstTest& t, EnemyController& e) {
       e.Shooting();
       EXPECT_TRUE(e.laser_line_obj->activeSelf());
       EXPECT_FALSE(e.isShooting);
       // The line shows for 4 s and the burst lasts from 4 to 5 s. The checks fall at 3.9, 4.05
       // and 5.05 s.
       t.Run(3.9);
       EXPECT_FALSE(e.isShooting);
       t.Run(0.15);
       EXPECT_TRUE(e.isShooting);
       t.Run(1);
       EXPECT_FALSE(e.laser_line_obj->activeSelf()) << "the burst's end hides it";
     }},
    {"ATurretGunnerSpinsItsTurretForThreeToFiveSeconds", nullptr,
     [](SoldierBurstTest& t, EnemyController& e) {
       TorretaController* turret = Turret(e, 0);
       // The turret has to run its own frame step here, since it must pass the firing threshold of
       // 0.95 from a standstill within 2.9 s.
       turret->setEnabled(true);
       e.Shooting();
       t.Run(2.9);
       EXPECT_TRUE(e.isShooting);
       EXPECT_GT(turret->actualSpeedRotating, 0.95f);
       // This brings the clock to 5.1 s, past the longest turret burst. The fixed length of 1 s
       // set for ordinary bursts does not apply to a gunner.
       t.Run(2.2);
       EXPECT_FALSE(e.isShooting);
     }},
    {"ADeadSoldierNeverStartsAnotherBurst", nullptr,
     [](SoldierBurstTest& t, EnemyController& e) {
       e.Shooting();
       t.Run(0.2);
       e.KillEnemy();
       t.Run(4);
       EXPECT_FALSE(e.isShooting);
       // A living soldier would have had its second burst from 3 to 4 s and be waiting for a third
       // by now, so the empty schedule is what shows that the cycle died with it.
       EXPECT_FALSE(e.IsInvoking("Shooting"));
     }},
    {"DisableShootingCancelsWhatIsPendingAndHidesTheLine",
     [](EnemyController& e) { e.IsSniper = true; },
     [](SoldierBurstTest& t, EnemyController& e) {
       e.Shooting();
       ASSERT_TRUE(e.laser_line_obj->activeSelf());
       e.DisableShooting();
       EXPECT_FALSE(e.isActivoToShooting);
       EXPECT_FALSE(e.laser_line_obj->activeSelf());
       EXPECT_FALSE(e.IsInvoking("Shooting"));
       e.EnableShooting();
       EXPECT_TRUE(e.isActivoToShooting);
       t.Run(5);
       EXPECT_FALSE(e.isShooting) << "nothing restarts the cycle by itself";
     }},
};
INSTANTIATE_TEST_SUITE_P(Burst, SoldierBurstTest, ::testing::ValuesIn(kBurstCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierFireTest, BurstsAreStartedByNameAsTheAwarenessSchedulesThem) {
  EnemyController* e = Shooter();
  // The method is scheduled by its name as text, so renaming Shooting without its registered name
  // would break this while the direct calls still worked.
  e->Invoke("Shooting", 0.5f);
  RunGameTime(0.55);
  EXPECT_TRUE(e->isShooting);
}

TEST_F(SoldierFireTest, OneBurstInFiveInALowCoverSwapsTheLowFiringPose) {
  EnemyController* e = Shooter();
  e->isCover = true;
  e->frecuencyShootDurationMin = e->frecuencyShootDurationMax = 0.1f;
  e->frecuencyShootMin = e->frecuencyShootMax = 0.1f;
  int swaps = 0;
  bool last = e->anim->GetBool("IsLoR");
  for (int burst = 0; burst < 200; ++burst) {
    // Each round starts a burst and ends it by hand: both scheduled calls are cancelled and
    // isShooting is cleared, because Shooting does nothing while a burst is running.
    e->Shooting();
    if (e->anim->GetBool("IsLoR") != last) ++swaps;
    last = e->anim->GetBool("IsLoR");
    e->CancelInvoke("Stop_Shooting");
    e->CancelInvoke("Shooting");
    e->isShooting = false;
  }
  // One in five of 200 bursts is 40 swaps on average. The limits of 20 and 60 are wide enough for
  // chance, yet exclude a swap in every burst or in none.
  EXPECT_GT(swaps, 20);
  EXPECT_LT(swaps, 60);
  e->isCoverUp = true;  // behind a high cover the pose is only ever cleared
  e->anim->SetBool("IsLoR", false);
  for (int burst = 0; burst < 50; ++burst) {
    e->Shooting();
    EXPECT_FALSE(e->anim->GetBool("IsLoR"));
    e->CancelInvoke();
    e->isShooting = false;
  }
}

// --- single shots ---

TEST_F(SoldierFireTest, ASingleShotEndsTheBurstHurtsAfterATenthAndAllowsFireAgainHalfASecondLater) {
  EnemyController* e = Shooter();
  e->probabilidad_damageToPlayer = 1;
  // A burst is running first, so that the single shot has something to end.
  e->Shooting();
  e->Pistol_OnShoot();
  EXPECT_FALSE(e->isActivoToShooting);
  EXPECT_FALSE(e->isShooting);
  // The next burst stays scheduled although fire is forbidden for the moment.
  EXPECT_TRUE(e->IsInvoking("Shooting"));
  EXPECT_TRUE(e->muzzle_flash->activeSelf());
  // The clock stands at 0.12 s here, after the hit at 0.1 s, and at 0.52 s after the next run,
  // just past the half second that keeps fire forbidden.
  RunGameTime(0.12);
  EXPECT_FLOAT_EQ(LifeLost(), 10);
  EXPECT_FALSE(e->muzzle_flash->activeSelf());
  EXPECT_FALSE(e->isActivoToShooting);
  RunGameTime(0.4);
  EXPECT_TRUE(e->isActivoToShooting);
}

TEST_F(SoldierFireTest, ASingleShotCloseToTheMuzzleWarnsAndDamagesWhatItHit) {
  EnemyController* e = Shooter();
  e->probabilidad_damageToPlayer = 1;
  DestructionSimple* piece = CrateAtTheMuzzle();
  e->Shotgun_OnShoot();
  RunGameTime(0.15);
  EXPECT_FLOAT_EQ(piece->actualDamage, 40);
  EXPECT_FLOAT_EQ(LifeLost(), 0);
  // The warning is matched word for word, double space included, and ends with the name given to
  // the crate by the helper.
  EXPECT_TRUE(
      LogContains("El punto de impacto de disparo del enemigo esta demasiado cerca de su "
                  "spawn:" +
                      e->gameObject()->name() + "  impacto con:crate",
                  engine::LogLevel::Warning));
}

// --- firing sound ---

struct VolumeCase {
  // The volume falls from 1 to 0.25 over 30 units and then stays there. It does not fall in a
  // straight line, which would give 0.625 at 15 units instead of 0.7.
  const char* name;
  float distance;  // from the soldier to the player
  float volume;
};

class SoldierFireSoundTest : public SoldierFireTest,
                             public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(SoldierFireSoundTest, TheFiringSoundFadesWithThePlayersDistance) {
  const VolumeCase& c = GetParam();
  EnemyController* e = Shooter();
  e->transform()->setPosition(Vector3(0, 0, 20 - c.distance));
  // The muzzle is placed 3 units farther from the player than the soldier, so even at distance 0
  // the shot has room before the wall and does not count as landing at the muzzle.
  e->muzzle_pos = Vector3(0, 1, 20 - c.distance - 3);
  // Earlier sounds are dropped from the log, so what is counted below belongs to this one bullet.
  engine::AudioEventLog::Clear();
  e->bulletshooting();
  RunGameTime(0.12);
  std::vector<float> volumes;
  for (const engine::AudioEvent& ev : engine::AudioEventLog::events())
    if (ev.source == e->gameObject()->name() && ev.kind == engine::AudioEvent::Kind::Play)
      volumes.push_back(ev.volume);
  ASSERT_EQ(volumes.size(), 1u);
  EXPECT_NEAR(volumes[0], c.volume, 1e-4f);
  ASSERT_FALSE(e->fireAudioClips.empty());
}

const VolumeCase kVolumeCases[] = {
    {"NextToThePlayerFull", 0, 1},
    {"HalfWayFadesToSeventyPercent", 15, 0.7f},
    {"ThirtyUnitsAwayAQuarter", 30, 0.25f},
    {"FartherStaysAtAQuarter", 45, 0.25f},
};
INSTANTIATE_TEST_SUITE_P(FireSound, SoldierFireSoundTest, ::testing::ValuesIn(kVolumeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierFireTest, ASoldierWithoutFiringClipsFiresInSilence) {
  EnemyController* e = Shooter();
  e->fireAudioClips.clear();
  e->probabilidad_damageToPlayer = 1;
  engine::AudioEventLog::Clear();
  e->bulletshooting();
  RunGameTime(0.3);
  EXPECT_FLOAT_EQ(LifeLost(), 10) << "the bullet still lands";
  for (const engine::AudioEvent& ev : engine::AudioEventLog::events())
    EXPECT_NE(ev.source, e->gameObject()->name());
}

// --- bullet lines ---

TEST_F(SoldierFireTest, BulletLinesComeFromThePoolFlyToTheHitAndAreGoneAfter) {
  EnemyController* e = Shooter();
  e->probabilidad_damageToPlayer = 0;
  // The address of the pool's front line is kept before the shot, to prove that the shot takes
  // that line and does not make a new one.
  engine::GameObject* first = e->poolBalas.front().get();
  e->bulletshooting();
  // After 0.06 s the line is already flying but the bullet has not landed, so its mover can still
  // be examined.
  RunGameTime(0.06);
  ASSERT_EQ(e->bulletline.get(), first);
  // The line has to leave the pool's inactive root, under which it would stay invisible.
  EXPECT_EQ(first->transform()->parent(), nullptr);
  auto* mover = first->GetComponent<bulletTrailMove>();
  ASSERT_NE(mover, nullptr);
  EXPECT_TRUE(mover->isActive);
  EXPECT_NEAR(mover->targetpoint.z, 20, 1e-3f);
  EXPECT_EQ(mover->objimpact->name(), "wall");
  EXPECT_TRUE(mover->DestroyAutomatically);
  RunGameTime(0.3);
  EXPECT_FALSE(e->bulletline) << "a used line is destroyed, never back in the pool";
  EXPECT_EQ(e->poolBalas.size(), EnemyController::kBulletPoolSize - 1);
}

TEST_F(SoldierFireTest, AnEmptyPoolMakesANewLineForEveryShot) {
  EnemyController* e = Shooter();
  e->probabilidad_damageToPlayer = 0;
  // With no line left the shot has to make one and give it a mover as well, so an exhausted pool
  // never stops the firing.
  e->poolBalas.clear();
  e->bulletshooting();
  RunGameTime(0.06);
  ASSERT_TRUE(e->bulletline);
  EXPECT_EQ(e->bulletline->name().rfind("bulletline_enemy", 0), 0u);
  EXPECT_NE(e->bulletline->GetComponent<bulletTrailMove>(), nullptr);
}

TEST_F(SoldierFireTest, ASoldierOnACarrierPutsItsLinesUnderTheCarrier) {
  EnemyController* e = Shooter();
  engine::GameObject* carrier = engine::GameObject::Create("carrier");
  e->ObjetoPadre = carrier->transform();
  e->bulletshooting();
  RunGameTime(0.06);
  ASSERT_TRUE(e->bulletline);
  // As a child of the carrier the line moves along with it while it flies.
  EXPECT_EQ(e->bulletline->transform()->parent(), carrier->transform());
}

TEST_F(SoldierFireTest, TheAimingLineFollowsTheHitAtItsLength) {
  EnemyController* e = Shooter("SoldierSniper");
  ASSERT_TRUE(e->laser_line_obj) << "the sniper's template gets its laser";
  EXPECT_EQ(e->weapon_object->name().rfind("sniper", 0), 0u);
  // The laser is hidden after set-up, so the line is switched on before the ray places it.
  e->laser_line_obj->SetActive(true);
  ASSERT_TRUE(e->RaycastShootLine());
  engine::Transform* line = e->laser_line_obj->transform();
  // The line's z scale is the distance to the hit divided by 122: about 0.16 for some 20 units.
  EXPECT_NEAR(line->localScale().z, Vector3::Distance(e->muzzle_pos, Vector3(0, 0, 20)) / 122,
              0.05f);
  EXPECT_GT(line->forward().z, 0.99f);
  e->probabilidad_damageToPlayer = 0;  // a sniper wanders slowly instead of spreading
  engine::RaycastHit a, b;
  ASSERT_TRUE(e->RaycastShootLine(a));
  // Both rays fall in the same frame and give exactly the same point; a random draw for each ray
  // would separate them.
  ASSERT_TRUE(e->RaycastShootLine(b));
  EXPECT_EQ(a.point, b.point);
  EXPECT_NEAR(a.point.x, 0, 1e-3f);
}

TEST_F(SoldierFireTest, ABazookasShotFollowsTheSniperErrorWhileItsLineShowsItsOwn) {
  EnemyController* e = Shooter("SoldierRifle", [](EnemyController& s) { s.IsBazooka = true; });
  ASSERT_TRUE(e->laser_line_obj);
  // The two errors are set far apart, so the result shows which one each call uses. The call that
  // returns a hit follows the sniper's 0 and points down at the target; the call without one
  // follows the bazooka's 10 and lifts the line.
  e->SniperPrecissionError = 0;
  e->BazookaPrecissionError = 10;
  engine::Transform* line = e->laser_line_obj->transform();
  engine::RaycastHit hit;
  ASSERT_TRUE(e->RaycastShootLine(hit));
  EXPECT_NEAR(hit.point.y, 0, 1e-3f) << "no wander: straight at the target";
  EXPECT_LT(line->forward().y, 0);
  ASSERT_TRUE(e->RaycastShootLine());
  EXPECT_GT(line->forward().y, 0.05f) << "the line wanders up to 10 units over the target";
}

// --- grenades ---

struct GrenadeCase {
  // The two results are kept apart because a decision can fail its draw: nothing is thrown, yet
  // the interval starts again.
  const char* name;
  void (*arm)(EnemyController&, CoberturaEnemy&, SceneController&);
  bool throws;
  bool intervalRestarted;
};

class SoldierGrenadeTest : public SoldierFireTest,
                           public ::testing::WithParamInterface<GrenadeCase> {};

TEST_P(SoldierGrenadeTest, DecidesAGrenadeFromItsCover) {
  const GrenadeCase& c = GetParam();
  EnemyController* e = Shooter();
  auto* cover = engine::GameObject::Create("cover")->AddComponent<CoberturaEnemy>();
  cover->FrecuencyLaunchGrenades = 1;
  cover->ProbabilityLaunchGrenades = 1;
  e->cover_Actual = cover;
  RunFor(1.1);  // real time past the first interval
  // The row's change comes after the wait, with interval and probability already in favour of a
  // throw, so a refusal can come from that change alone.
  c.arm(*e, *cover, *mission);
  EXPECT_EQ(e->CheckLaunchGrenade(), c.throws);
  EXPECT_EQ(e->anim->GetBool("LaunchGrenade"), c.throws);
  // The time stays at 0 until a decision gets as far as the draw, so it tells a failed draw from a
  // refusal before it.
  EXPECT_EQ(e->lastTimeLaunchGrenade > 0, c.intervalRestarted);
  if (!c.throws) return;
  EXPECT_FALSE(e->CheckLaunchGrenade()) << "the next decision waits for the cover's interval";
  e->FinishLaunchGrenade();
  EXPECT_FALSE(e->anim->GetBool("LaunchGrenade"));
}

// From the third row on, the refusal comes before the draw, so the interval is left as it was and
// the soldier may decide again as soon as the obstacle is gone.
const GrenadeCase kGrenadeCases[] = {
    {"ThrowsOnceTheCoversIntervalHasPassed",
     [](EnemyController&, CoberturaEnemy&, SceneController&) {}, true, true},
    {"AFailedDrawStillRestartsTheInterval",
     [](EnemyController&, CoberturaEnemy& c, SceneController&) {
       // A probability below zero loses against any draw, even one of exactly 0.
       c.ProbabilityLaunchGrenades = -1;
     },
     false, true},
    {"OneGrenadeActiveInTheMissionStopsEveryThrow",
     [](EnemyController&, CoberturaEnemy&, SceneController& m) {
       m.grenadesActivas.emplace_back(
           engine::GameObject::Create("grenade")->AddComponent<GrenadeController>());
     },
     false, false},
    {"ACoverWithoutGrenadeFrequencyNeverThrows",
     [](EnemyController&, CoberturaEnemy& c, SceneController&) { c.FrecuencyLaunchGrenades = 0; },
     false, false},
    {"NoThrowWhileThePlayerMovesBetweenCovers",
     [](EnemyController&, CoberturaEnemy&, SceneController& m) {
       m.myplayercontrol->isMovingBetweenSpawns = true;
     },
     false, false},
    {"ATurretGunnerNeverThrows",
     [](EnemyController& e, CoberturaEnemy&, SceneController&) { Turret(e, 0); }, false, false},
    {"ASingleShotWeaponNeverThrows",
     [](EnemyController& e, CoberturaEnemy&, SceneController&) { e.WeaponType = 2; }, false, false},
    {"NoThrowWithoutACover",
     [](EnemyController& e, CoberturaEnemy&, SceneController&) { e.cover_Actual = nullptr; }, false,
     false},
};
INSTANTIATE_TEST_SUITE_P(Grenade, SoldierGrenadeTest, ::testing::ValuesIn(kGrenadeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierFireTest, TheGrenadeIsTakenArmedIntoTheHandAndADeadSoldierOnlyDropsIt) {
  EnemyController* e = Shooter();
  // The grenade is registered with the mission found through this instance, which is why the list
  // checked below belongs to this mission.
  SceneController::_instance = mission;
  auto* cover = engine::GameObject::Create("cover")->AddComponent<CoberturaEnemy>();
  // The three offsets differ from one another, so a value copied into the wrong field of the
  // grenade would show.
  cover->OffsetAlturaParabola = 1.5f;
  cover->OffsetPositionTargetZ = 2;
  cover->OffsetPositionTargetX = -1;
  e->cover_Actual = cover;
  e->GetGrenade();
  GrenadeController* grenade = e->mygrenadecontroller.get();
  ASSERT_NE(grenade, nullptr);
  EXPECT_TRUE(grenade->IsActive());
  ASSERT_EQ(mission->grenadesActivas.size(), 1u);
  EXPECT_EQ(grenade->offset_alturaParabola, 1.5f);
  EXPECT_EQ(grenade->offset_targetposZ, 2);
  EXPECT_EQ(grenade->offset_targetposX, -1);
  EXPECT_EQ(grenade->transform()->parent(), e->LeftArm->GetChild(0));
  EXPECT_EQ(grenade->transform()->localPosition(), Vector3(0, 0, 0));
  // The soldier dies with the grenade still in its hand. Releasing it then takes it off the arm
  // and clears the soldier's reference, but neither throws nor disarms it.
  e->KillEnemy();
  e->SoltarGrenade();
  EXPECT_EQ(grenade->transform()->parent(), nullptr);
  EXPECT_FALSE(e->mygrenadecontroller);
  EXPECT_TRUE(grenade->IsActive()) << "dropped, still armed";
  // The pointer taken earlier is still valid, since the release cleared the soldier's reference
  // and not the grenade itself.
  grenade->Explode(0, false);
  Step();
  EXPECT_TRUE(mission->grenadesActivas.empty()) << "an exploded grenade no longer counts";
  e->SoltarGrenade();  // nothing left to release
}

}  // namespace
