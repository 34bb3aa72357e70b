/*
 * Runs a laser attack that turns to the target, dips the beam and raises it again while testing
 * for a hit. sweepAttack strings the steps together by awaiting the turret's routines, and checks
 * Laser again after the long waits because the turret may be gone by then. canSweep keeps out
 * bridges whose speed would make the beam's duration meaningless. Each attack ends by bringing the
 * emitter back in line with the root, which also happens before movement starts.
 */
#include "combat/special_enemies/lasers/laser_movement_vertical_sweep.h"

#include <string>

#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/lasers/laser_turret.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/registry/type_builder.h"

using engine::Quaternion;
using engine::Vector3;

void LaserMovementVerticalSweep::Start() {
  setHitCallback();
}

void LaserMovementVerticalSweep::beforeStartMoving() {
  if (player) StartRoutine(alignwithturret(0));
}

void LaserMovementVerticalSweep::OnLaserHit(const Vector3& /*point*/, const Vector3& /*normal*/) {
  damagePlayer();
}

bool LaserMovementVerticalSweep::canSweep() {
  const CustomEnemy* bridge = EnemyBridge.get();
  // A missing bridge passes here, since sweepAttack ends by itself without one.
  if (!bridge || bridge->speed_onalarm > 0) return true;
  // The rise lasts 120 / speed_onalarm seconds: without a speed the beam would never end.
  if (!reportedNoSpeed_) {
    // The flag keeps the error to one per object, however often the sweep is asked for.
    reportedNoSpeed_ = true;
    engine::Debug::LogError("[LaserMovementVerticalSweep] " + bridge->gameObject()->name() +
                            ": speed_onalarm " + std::to_string(bridge->speed_onalarm) +
                            " is not above 0, no vertical sweep");
  }
  return false;
}

engine::Routine<> LaserMovementVerticalSweep::sweepAttack(engine::Ref<engine::Transform> target) {
  --sweepCommandsRequested;
  LaserTurret* laser = Laser.get();
  if (!laser || !EnemyBridge || !target || !laser->TurretRoot) co_return;
  engine::Transform* root = laser->TurretRoot.get();
  Vector3 p = root->InverseTransformDirection((target->position() - root->position()).normalized());
  // Only the bearing counts for the turn; the height is left to the emitter's tilt.
  p.y = 0;
  p = p.normalized();
  if (Vector3::Angle(Vector3::forward(), p) > 0.1f) {
    Vector3 D = target->position() - root->position();
    co_await laser->RotateToDirectionLocalC(p);
    if (!(laser = Laser.get()) || !laser->TurretRoot) co_return;
    // Face the player exactly.
    D.y = 0;
    // D was measured before the turn, so the root faces where the target stood then. It is a world
    // direction written as a local rotation, which requires a root whose parent is not rotated.
    laser->TurretRoot->setLocalRotation(Quaternion::LookRotation(D.normalized()));
  }
  if (!target) co_return;
  laser->LaserDistance = 2 * Vector3::Distance(laser->emitter()->position(), target->position());

  if (!co_await warningBlinks()) co_return;

  if (!(laser = Laser.get())) co_return;
  laser->Heat();
  // The dip is awaited before the beam is shown, so the way down cannot hit.
  co_await laser->SweepVerticalC(kLowAngle);
  co_await engine::WaitSeconds(0.2f);

  if (!(laser = Laser.get()) || !EnemyBridge) co_return;
  laser->RotatingSpeedAPS = EnemyBridge->speed_onalarm;
  // T is how long the beam shows and the target is tested: a speed of 60 gives 120 / 60 = 2 s. The
  // division relies on the speed being above 0, which canSweep checks.
  const float T = kHighAngle / laser->RotatingSpeedAPS;
  // Started without waiting, so that the beam and the target test begin together with the tilt.
  engine::RoutineHandle rise = laser->SweepVerticalC(kHighAngle);
  laser->ShowLaserLine(T);
  laser->CheckForTarget(T, target.get());
  co_await rise;

  if (!(laser = Laser.get())) co_return;
  // This must come first: Cooldown and HideLaserLine start routines of their own, which a later
  // stop would cut off. It also ends the target test and the beam's own hide timer.
  laser->StopAllRoutines();
  laser->Cooldown();
  laser->HideLaserLine();
  co_await engine::WaitSeconds(laser->CooldownTime);
  StartRoutine(alignwithturret(0));
}

engine::Routine<> LaserMovementVerticalSweep::alignwithturret(float delay) {
  if (delay > 0) co_await engine::WaitSeconds(delay);
  LaserTurret* laser = Laser.get();
  if (!laser || !laser->TurretRoot) co_return;
  laser->PlayLaserAudio();
  const float rate = Quaternion::Angle(laser->emitter()->rotation(), laser->TurretRoot->rotation());
  for (float t = 1; t > 0;) {
    if (!(laser = Laser.get()) || !laser->TurretRoot) co_return;
    engine::Transform* e = laser->emitter();
    const float dt = engine::Time::deltaTime();
    // The root's rotation is read anew each frame, so the emitter follows a root that is still
    // turning.
    e->setRotation(
        Quaternion::RotateTowards(e->rotation(), laser->TurretRoot->rotation(), rate * dt));
    t -= dt;
    co_await engine::NextFrame();
  }
  if (LaserTurret* after = Laser.get()) after->StopLaserAudio();
}

void LaserMovementVerticalSweep::LookUp() {
  StartRoutine(lookup());
}

engine::Routine<> LaserMovementVerticalSweep::lookup() {
  co_await turnEmitterUp();
}

void LaserMovementVerticalSweep::describe(engine::TypeBuilder<LaserMovementVerticalSweep>& t) {
  t.base<LaserMovementCommands>().method("LookUp", &LaserMovementVerticalSweep::LookUp);
}
ENGINE_TYPE(LaserMovementVerticalSweep);
