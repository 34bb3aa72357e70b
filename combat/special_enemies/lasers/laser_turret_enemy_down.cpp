/*
 * Plays one ground sweep per command: turn to the player, tilt the beam at the spot where they
 * stood, blink, swing off to one side, then rotate for a random time with the beam lit. The spot
 * is read once, so the aim does not follow a player who moves. The laser can disappear during a
 * wait, so it is fetched again before further use.
 */
#include "combat/special_enemies/lasers/laser_turret_enemy_down.h"

#include "combat/player/player_control.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/lasers/laser_turret.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"

void LaserTurretEnemyDown::OnBeforeActivate() {
  beforeMove();
}

void LaserTurretEnemyDown::beforeMove() {
  // A sweep sets the turret to speed_onalarm; this puts the speed for moves back.
  LaserTurret* laser = Laser.get();
  const CustomEnemy* bridge = EnemyBridge.get();
  if (laser && bridge) laser->RotatingSpeedAPS = bridge->speed_interpoints;
}

void LaserTurretEnemyDown::OnLaserHit(const engine::Vector3&, const engine::Vector3&) {
  engine::Debug::Log(kHitLog);
  const CustomEnemy* bridge = EnemyBridge.get();
  const LaserTurret* laser = Laser.get();
  if (bridge && laser)
    laser_enemies::DamagePlayer(player.get(), bridge->Damage, laser->transform()->forward());
}

engine::Routine<> LaserTurretEnemyDown::sweepAttack(engine::Ref<engine::Transform> target) {
  // Lowered ahead of the early exits, so that a sweep which cannot start still frees its place
  // under the limit.
  --sweepCommandsRequested;
  const CustomEnemy* bridge = EnemyBridge.get();
  LaserTurret* laser = Laser.get();
  engine::Transform* t = target.get();
  if (!bridge || !laser || !t || !laser->TurretRoot) co_return;
  const float time =
      engine::Random::Range(bridge->frequencyShootDurationMin, bridge->frequencyShootDurationMax);
  const engine::Vector3 aim = t->position();
  laser_enemies::Bearing b =
      laser_enemies::BearingOf(*laser->TurretRoot, aim - laser->transform()->position());
  // Within 0.1 degrees neither side is meaningful, so the turn counter decides: 2 gives side 1, -1
  // gives side -1.
  if (b.angle > 0.1f)
    co_await laser->RotateToDirectionLocalC(b.local);
  else
    b.side = laser_enemies::SideOf(orientations);
  if (!(laser = Laser.get())) co_return;
  // The beam looks down at where the player stood and keeps that aim relative to the root, so
  // the sweep draws it across the ground at the player's distance.
  engine::Transform* emitter = laser->transform();
  emitter->LookAt(aim);
  laser->LaserDistance = engine::Vector3::Distance(emitter->position(), aim);
  co_await warningBlinks();
  const float swing = engine::Random::Range(MinAngleOnSweep_Degs, MaxAngleOnSweep_Degs);
  if (!(laser = Laser.get())) co_return;
  // The swing goes away from the player's side: with side 1 and a swing of 100 the turret turns by
  // -100 degrees.
  co_await laser->RotateAngleC(b.side > 0 ? -swing : swing);
  if (!(laser = Laser.get()) || !(t = target.get()) || !(bridge = EnemyBridge.get())) co_return;
  laser->Heat();
  laser->RotatingSpeedAPS = bridge->speed_onalarm;
  // The rotation is started but not awaited here, so that the beam and the target test run beside
  // it for the same time.
  engine::RoutineHandle spin = laser->RotateForTimeAtMaxSpeedC(time, b.side < 0);
  laser->ShowLaserLine(time);
  laser->CheckForTarget(time, t);
  co_await spin;
  if (LaserTurret* l = Laser.get()) l->Cooldown();
}

void LaserTurretEnemyDown::deathSteps() {
  if (LaserTurret* laser = Laser.get()) {
    laser->Cooldown();
    laser->HideLaserLine();
  }
}

void LaserTurretEnemyDown::describe(engine::TypeBuilder<LaserTurretEnemyDown>& t) {
  using L = LaserTurretEnemyDown;
  t.base<LaserTurretEnemy>()
      .field("MinAngleOnSweep_Degs", &L::MinAngleOnSweep_Degs)
      .field("MaxAngleOnSweep_Degs", &L::MaxAngleOnSweep_Degs);
}
ENGINE_TYPE(LaserTurretEnemyDown);
