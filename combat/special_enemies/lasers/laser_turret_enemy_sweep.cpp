/*
 * Turns the root to the player, measures the distance, blinks, lowers the beam and raises it while
 * the target test runs, then cools down. The pump asks sweepAllowed first and waits for
 * sweepAttack, so the cooldown pause also holds back the next command. The bearing is taken at the
 * start, but the beam's length comes from where the player is after the turn.
 */
#include "combat/special_enemies/lasers/laser_turret_enemy_sweep.h"

#include "combat/player/player_control.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/lasers/laser_turret.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/registry/type_builder.h"

void LaserTurretSweep::OnBeforeActivate() {
  beforeMove();
}

void LaserTurretSweep::beforeMove() {
  // Undoes the speed_onalarm that a sweep leaves on the turret.
  LaserTurret* laser = Laser.get();
  const CustomEnemy* bridge = EnemyBridge.get();
  if (laser && bridge) laser->RotatingSpeedAPS = bridge->speed_interpoints;
}

void LaserTurretSweep::OnLaserHit(const engine::Vector3&, const engine::Vector3&) {
  const CustomEnemy* bridge = EnemyBridge.get();
  const LaserTurret* laser = Laser.get();
  if (bridge && laser)
    laser_enemies::DamagePlayer(player.get(), bridge->Damage, laser->transform()->forward());
}

bool LaserTurretSweep::sweepAllowed() {
  const CustomEnemy* bridge = EnemyBridge.get();
  if (bridge && bridge->speed_onalarm > 0) return true;
  // The sweep lasts 120 / speed_onalarm seconds: without a speed it would never end.
  if (!reportedNoSpeed_) {
    // The pump asks again for each sweep command; the flag limits the error to one per enemy.
    reportedNoSpeed_ = true;
    engine::Debug::LogError("[LaserTurretSweep] " +
                            (bridge ? bridge->gameObject()->name() : std::string("?")) +
                            ": speed_onalarm is 0 or less; the vertical sweep does not start");
  }
  return false;
}

engine::Routine<> LaserTurretSweep::sweepAttack(engine::Ref<engine::Transform> target) {
  // Counted off before the early exits, or a sweep without a target would keep its place for good.
  --sweepCommandsRequested;
  LaserTurret* laser = Laser.get();
  engine::Transform* t = target.get();
  if (!laser || !t || !laser->TurretRoot) co_return;
  engine::Transform* root = laser->TurretRoot.get();
  const engine::Vector3 toTarget = t->position() - root->position();
  const laser_enemies::Bearing b = laser_enemies::BearingOf(*root, toTarget);
  if (b.angle > 0.1f) {
    co_await laser->RotateToDirectionLocalC(b.local);
    if (!(laser = Laser.get()) || !(root = laser->TurretRoot.get())) co_return;
    // The planned turn stops within a step of the player; face the bearing taken at the start.
    engine::Vector3 flat = toTarget;
    flat.y = 0;
    root->setLocalRotation(
        engine::Quaternion::LookRotation(flat.normalized(), engine::Vector3::up()));
  }
  if (!(t = target.get())) co_return;
  laser->LaserDistance =
      2 * engine::Vector3::Distance(laser->transform()->position(), t->position());
  co_await warningBlinks();
  if (!(laser = Laser.get())) co_return;
  laser->Heat();
  co_await laser->SweepVerticalC(kLowAngle);
  co_await engine::WaitSeconds(kPauseAtLow);
  const CustomEnemy* bridge = EnemyBridge.get();
  // The speed is checked again because the bridge may have changed during the waits, and it is the
  // divisor below.
  if (!(laser = Laser.get()) || !(t = target.get()) || !bridge || bridge->speed_onalarm <= 0)
    co_return;
  laser->RotatingSpeedAPS = bridge->speed_onalarm;
  // At 60 degrees per second this gives 120 / 60 = 2 seconds for the beam and the target test.
  const float time = kHighAngle / laser->RotatingSpeedAPS;
  // Not awaited yet, so the beam and the test start together with the rise.
  engine::RoutineHandle tilt = laser->SweepVerticalC(kHighAngle);
  laser->ShowLaserLine(time);
  laser->CheckForTarget(time, t);
  co_await tilt;
  if (!(laser = Laser.get())) co_return;
  // The beam's pending hide and the target test go with the tilt.
  laser->StopAllRoutines();
  laser->Cooldown();
  laser->HideLaserLine();
  co_await engine::WaitSeconds(laser->CooldownTime);
}

void LaserTurretSweep::deathSteps() {
  // Death can interrupt a lit beam, so it is cooled and hidden here too.
  if (LaserTurret* laser = Laser.get()) {
    laser->Cooldown();
    laser->HideLaserLine();
  }
}

void LaserTurretSweep::describe(engine::TypeBuilder<LaserTurretSweep>& t) {
  t.base<LaserTurretEnemy>();
}
ENGINE_TYPE(LaserTurretSweep);
