/*
 * Ties the turret's activation, damage and beam hits to routines. Activation places it, waits for
 * the mission and starts the command loops, whose moves and sweeps wait on routines of the laser
 * component. Routines therefore run on two objects, and a killing hit stops both before it sets
 * the final look. Two flags remember which cover moves were opened, so that death or the end of
 * the commands can close them.
 */
#include "combat/special_enemies/lasers/laser_turret_enemy.h"

#include "combat/effects/particles_damaged_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/lasers/laser_turret.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"

void LaserTurretEnemy::Awake() {
  // The callbacks outlive this call, so each holds a Ref and looks it up when it fires; once the
  // component is gone it does nothing.
  engine::Ref<LaserTurretEnemy> self(this);
  if (CustomEnemy* bridge = EnemyBridge.get()) {
    bridge->OnPreActivateCallback = [self] {
      if (LaserTurretEnemy* s = self.get()) s->OnBeforeActivate();
    };
    bridge->OnPostActivateCallback = [self] {
      if (LaserTurretEnemy* s = self.get()) s->OnActive();
    };
    bridge->DamageCallback = [self](engine::Transform* t, float dmg,
                                    const engine::Vector3& direction,
                                    const engine::Vector3& point) {
      if (LaserTurretEnemy* s = self.get()) s->OnDamageReceived(t, dmg, direction, point);
    };
  }
  if (LaserTurret* laser = Laser.get())
    laser->HitCallback = [self](const engine::Vector3& point, const engine::Vector3& normal) {
      if (LaserTurretEnemy* s = self.get()) s->OnLaserHit(point, normal);
    };
}

void LaserTurretEnemy::OnActive() {
  player = laser_enemies::MissionPlayer();
  if (const CustomEnemy* bridge = EnemyBridge.get())
    laser_enemies::PlaceAtFirstPoint(transform(), *bridge);
  StartRoutine(&LaserTurretEnemy::waitForStartMission);
}

engine::Routine<> LaserTurretEnemy::waitForStartMission() {
  while (!laser_enemies::MissionPlaying()) co_await engine::NextFrame();
  if (DelayCommands > 0) co_await engine::WaitSeconds(DelayCommands);
  startCommandLoops();
}

engine::Routine<> LaserTurretEnemy::move() {
  --moveCommandsRequested;
  beforeMove();
  const float angle = nextTurnAngle();
  if (LaserTurret* laser = Laser.get()) co_await laser->RotateAngleC(angle);
}

engine::Routine<> LaserTurretEnemy::warningBlinks() {
  for (int i = 0; i < 2; ++i) {
    if (LaserTurret* laser = Laser.get()) co_await laser->HeatC(kBlinkTime);
    if (LaserTurret* laser = Laser.get()) co_await laser->CooldownC(kBlinkTime);
  }
}

engine::Routine<> LaserTurretEnemy::sweepAttack(engine::Ref<engine::Transform> target) {
  // Taken before the checks, so a sweep that cannot start still uses up its request.
  --sweepCommandsRequested;
  const CustomEnemy* bridge = EnemyBridge.get();
  LaserTurret* laser = Laser.get();
  engine::Transform* t = target.get();
  if (!bridge || !laser || !t || !laser->TurretRoot) co_return;
  const float time =
      engine::Random::Range(bridge->frequencyShootDurationMin, bridge->frequencyShootDurationMax);
  engine::Transform* root = laser->TurretRoot.get();
  // The bearing is measured once; a player who moves during the warning does not shift the sweep.
  laser_enemies::Bearing b = laser_enemies::BearingOf(*root, t->position() - root->position());
  // Within 0.1 degrees no turn is needed and the bearing gives no useful side, so `orientations`
  // supplies one.
  if (b.angle > 0.1f)
    co_await laser->RotateToDirectionLocalC(b.local);
  else
    b.side = laser_enemies::SideOf(orientations);
  co_await warningBlinks();
  const float swing = engine::Random::Range(60.0f, 180.0f);
  if (!(laser = Laser.get()) || !(t = target.get())) co_return;
  // Swings away from the spin that follows. With `side` 1 and a swing of 90, the turn is -90
  // (left) and the spin gets false (right), so the beam crosses the measured bearing about 90
  // degrees in.
  co_await laser->RotateAngleC(b.side > 0 ? -swing : swing);
  if (!(laser = Laser.get()) || !(t = target.get())) co_return;
  laser->Heat();
  engine::RoutineHandle spin = laser->RotateForTimeAtMaxSpeedC(time, b.side < 0);
  // Beam and target test are not awaited: they run beside the spin, whose end leads to the
  // cooldown.
  laser->ShowLaserLine(time);
  laser->CheckForTarget(time, t);
  co_await spin;
  if (LaserTurret* l = Laser.get()) l->Cooldown();
}

void LaserTurretEnemy::OnLaserHit(const engine::Vector3&, const engine::Vector3&) {
  PlayerControl* p = player.get();
  const CustomEnemy* bridge = EnemyBridge.get();
  const LaserTurret* laser = Laser.get();
  if (!p || !bridge || !laser || !(p->isAiming || p->is_changing_toAim)) return;
  laser_enemies::DamagePlayer(p, bridge->Damage, laser->transform()->forward());
}

void LaserTurretEnemy::OnDamageReceived(engine::Transform*, float, const engine::Vector3&,
                                        const engine::Vector3& point) {
  const CustomEnemy* bridge = EnemyBridge.get();
  if (!bridge) return;
  if (ParticlesDamagedController* particles = ParticlesDamage.get()) {
    const float full = bridge->InitialHealth;
    // 200 initial and 50 left give 0.75; an initial 0 gives 1 instead of a division by zero.
    particles->UpdateDamaged(full != 0 ? 1 - bridge->CurrentHealth / full : 1, 1);
  }
  LaserTurret* laser = Laser.get();
  if (laser) laser->Hit();
  if (!KillingHealth()) return;
  // Both stops come before deathSteps(), because its Cooldown() starts a routine on the laser that
  // a later stop would cut off. The stopped sweep no longer reaches its own cooldown.
  StopAllRoutines();
  if (laser) laser->StopAllRoutines();
  deathSteps();
  closeOwnCoverMoves();
  laser_enemies::ShowExplosion(Explosion.get(), point);
}

void LaserTurretEnemy::deathSteps() {
  if (LaserTurret* laser = Laser.get()) {
    laser->Cooldown();
    laser->HideLaserLine();
    laser->Clear();
  }
}

void LaserTurretEnemy::sweepCommandTaken() {
  const float delay = coverMoveDelay();
  if (delay >= 0) StartRoutine(&LaserTurretEnemy::waitAndShowCommands, delay);
}

void LaserTurretEnemy::sweepCommandDone() {
  if (coverMoveDelay() >= 0) closeCoverMoves();
}

void LaserTurretEnemy::commandsEnded() {
  closeOwnCoverMoves();
}

engine::Routine<> LaserTurretEnemy::waitAndShowCommands(float time) {
  co_await engine::WaitSeconds(time);
  // A dead turret opens nothing: nobody would close it again.
  PlayerControl* p = player.get();
  // Read after the wait, so the moves opened belong to the cover point the player holds now.
  const SpawnPlayerValues* cover = p ? p->myspawnplayer.get() : nullptr;
  if (BridgeDead() || !cover) co_return;
  if (cover->nextSpawnPlayerRight) {
    p->CanMovingToRightSpawn(true);
    p->showChangeCoverMessage = false;
    openedRight_ = true;
  }
  if (cover->nextSpawnPlayerLeft) {
    p->CanMovingToLeftSpawn(true);
    p->showChangeCoverMessage = false;
    openedLeft_ = true;
  }
}

// Goes by the current cover point, not by the flags. If the right move was opened and the player
// now stands where there is just a left neighbour, `openedRight_` stays set for
// closeOwnCoverMoves().
void LaserTurretEnemy::closeCoverMoves() {
  PlayerControl* p = player.get();
  const SpawnPlayerValues* cover = p ? p->myspawnplayer.get() : nullptr;
  if (!cover) return;
  if (cover->nextSpawnPlayerRight) {
    p->CanMovingToRightSpawn(false);
    openedRight_ = false;
  }
  if (cover->nextSpawnPlayerLeft) {
    p->CanMovingToLeftSpawn(false);
    openedLeft_ = false;
  }
}

// Goes by the flags alone, so it works without a cover point, and a repeated call changes nothing.
void LaserTurretEnemy::closeOwnCoverMoves() {
  if (PlayerControl* p = player.get()) {
    if (openedRight_) p->CanMovingToRightSpawn(false);
    if (openedLeft_) p->CanMovingToLeftSpawn(false);
  }
  openedRight_ = openedLeft_ = false;
}

void LaserTurretEnemy::describe(engine::TypeBuilder<LaserTurretEnemy>& t) {
  using L = LaserTurretEnemy;
  t.base<LaserEnemyCommands>()
      .field("Laser", &L::Laser)
      .field("ParticlesDamage", &L::ParticlesDamage)
      .field("Explosion", &L::Explosion);
}
ENGINE_TYPE(LaserTurretEnemy);
