/*
 * Runs a sideways laser attack through a position noted when the attack begins, with the beam
 * tilted to the player's height. sweepAttack faces the bearing, lets the tilt run beside the
 * warning, then hands the swing and the return to the inherited swingAndSweepBack. The same tilt,
 * lookAtPlayer, also runs once before movement starts. Laser is fetched again after a wait
 * wherever it is still needed, because the turret may be gone when a routine resumes.
 */
#include "combat/special_enemies/lasers/laser_movement_horizontal_down_sweep.h"

#include <cmath>

#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/lasers/laser_turret.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"

using engine::Quaternion;
using engine::Vector3;

void LaserMovementHorizontalDownSweep::beforeStartMoving() {
  if (player) StartRoutine(lookAtPlayer(0));
}

void LaserMovementHorizontalDownSweep::OnLaserHit(const Vector3& /*point*/,
                                                  const Vector3& /*normal*/) {
  engine::Debug::Log(kHitLog);
  damagePlayer();
}

engine::Routine<> LaserMovementHorizontalDownSweep::sweepAttack(
    engine::Ref<engine::Transform> target) {
  // The request is taken off before the checks, so an attack that ends early for want of a laser
  // or a player still uses it up.
  --sweepCommandsRequested;
  LaserTurret* laser = Laser.get();
  const CustomEnemy* bridge = EnemyBridge.get();
  if (!laser || !bridge || !player || !laser->TurretRoot) co_return;
  const float T =
      engine::Random::Range(bridge->frequencyShootDurationMin, bridge->frequencyShootDurationMax);
  // P stays fixed for the bearing and the beam's length, while the tilt reads the player's
  // position anew when it begins.
  const Vector3 P = target ? target->position() : playerPosition();
  const Vector3 from = laser->emitter()->position();
  const float side =
      co_await faceBearing(laser->TurretRoot->InverseTransformDirection((P - from).normalized()));
  // Not awaited, so the one-second tilt overlaps the warning.
  StartRoutine(lookAtPos(0, P));
  if (!(laser = Laser.get())) co_return;
  laser->LaserDistance = Vector3::Distance(laser->emitter()->position(), P);

  if (laser->HeatHint) {
    if (!co_await warningBlinks()) co_return;
  } else {
    laser->ChargeLaser();
  }

  const float b = engine::Random::Range(MinAngleOnSweep_Degs, MaxAngleOnSweep_Degs);
  co_await swingAndSweepBack(b, side, T, target, true);
}

engine::Routine<> LaserMovementHorizontalDownSweep::lookAtPlayer(float delay) {
  if (delay > 0) co_await engine::WaitSeconds(delay);
  LaserTurret* laser = Laser.get();
  if (!laser || !player) co_return;
  laser->PlayLaserAudio();
  engine::Transform* e = laser->emitter();
  // The horizontal distance becomes the forward part and the bearing drops out: d = (3, -5, 4)
  // gives (0, -5, 5), a tilt of 45 degrees down.
  const Vector3 d = playerPosition() - e->position();
  // An elevation only: the root's turns give the bearing.
  const Quaternion R =
      Quaternion::LookRotation(Vector3(0, d.y, std::sqrt(d.x * d.x + d.z * d.z)).normalized());
  // The whole angle is spread over the one second the loop lasts, so 30 degrees to go means 30
  // degrees per second.
  const float rate = Quaternion::Angle(e->localRotation(), R);
  for (float t = 1; t > 0;) {
    if (!(laser = Laser.get())) co_return;
    e = laser->emitter();
    const float dt = engine::Time::deltaTime();
    e->setLocalRotation(Quaternion::RotateTowards(e->localRotation(), R, rate * dt));
    t -= dt;
    co_await engine::NextFrame();
  }
  if (LaserTurret* after = Laser.get()) after->StopLaserAudio();
}

engine::Routine<> LaserMovementHorizontalDownSweep::lookAtPos(float delay, Vector3 /*pos*/) {
  co_await lookAtPlayer(delay);
}

void LaserMovementHorizontalDownSweep::LookUp() {
  StartRoutine(lookup());
}

engine::Routine<> LaserMovementHorizontalDownSweep::lookup() {
  co_await turnEmitterUp();
}

void LaserMovementHorizontalDownSweep::describe(
    engine::TypeBuilder<LaserMovementHorizontalDownSweep>& t) {
  using C = LaserMovementHorizontalDownSweep;
  t.base<LaserMovementCommands>()
      .field("MinAngleOnSweep_Degs", &C::MinAngleOnSweep_Degs)
      .field("MaxAngleOnSweep_Degs", &C::MaxAngleOnSweep_Degs)
      .method("LookUp", &C::LookUp);
}
ENGINE_TYPE(LaserMovementHorizontalDownSweep);
