/*
 * Drives one laser from a queue of moves and sweeps for as long as its bridge lives. Two timed
 * loops append commands, each up to its own limit, and a pump takes them from the front, waiting
 * for one to finish before starting the next. The derived kinds supply the sweep and can build it
 * from the blink, bearing and swing helpers here. Routines pause between frames, so handles are
 * resolved again after a wait instead of being kept. The bridge must be set before StartMoving(),
 * because without one the loops end at their first check.
 */
#include "combat/special_enemies/lasers/laser_movement_behavior.h"

#include <functional>

#include "combat/effects/particles_damaged_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/lasers/laser_turret.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/registry/type_builder.h"

engine::Routine<> LaserMovementBehavior::moveLocally(engine::Vector3 /*localPosition*/) {
  co_await engine::NextFrame();
}

void LaserMovementBehavior::describe(engine::TypeBuilder<LaserMovementBehavior>& t) {
  using C = LaserMovementBehavior;
  t.field("Laser", &C::Laser)
      .field("Damage", &C::Damage)
      .field("player", &C::player)
      .field("EnemyBridge", &C::EnemyBridge)
      .field("Col", &C::Col)
      .field("Explosion", &C::Explosion)
      .field("Particles", &C::Particles)
      .field("VerticalMovementRange", &C::VerticalMovementRange);
}
ENGINE_TYPE(LaserMovementBehavior);

// --- the command queue ---

void LaserMovementCommands::StartMoving() {
  beforeStartMoving();
  if (engine::Collider* col = Col.get()) col->setEnabled(true);
  setHitCallback();
  StartRoutine(updateCommands());
  StartRoutine(requestAttackCommand());
  StartRoutine(requestMoveCommand());
}

void LaserMovementCommands::setHitCallback() {
  LaserTurret* laser = Laser.get();
  if (!laser) return;
  // The laser may outlive this member: the callback finds it through a handle.
  engine::Ref<LaserMovementCommands> self(this);
  laser->HitCallback = [self](const engine::Vector3& point, const engine::Vector3& normal) {
    if (LaserMovementCommands* member = self.get()) member->OnLaserHit(point, normal);
  };
}

void LaserMovementCommands::StopMovement() {
  StopAllRoutines();
  if (LaserTurret* laser = Laser.get()) {
    laser->StopAllRoutines();
    laser->Cooldown();
    laser->HideLaserLine();
    laser->Clear();
  }
  // A sweep cut short here has no pump left to close its window, so the opened flags decide what
  // gets closed.
  closeCoverMoves();
}

// A missing bridge counts as dead, so a loop that passes this test may use EnemyBridge until its
// next wait.
bool LaserMovementCommands::bridgeDead() const {
  const CustomEnemy* bridge = EnemyBridge.get();
  return !bridge || bridge->isDead;
}

// Without a player this gives the origin, which a caller can't tell from a player standing there.
engine::Vector3 LaserMovementCommands::playerPosition() const {
  const PlayerControl* p = player.get();
  if (!p) return engine::Vector3::zero();
  if (const engine::Transform* main = p->tr.get()) return main->position();
  return p->transform()->position();
}

engine::Routine<> LaserMovementCommands::requestMoveCommand() {
  for (;;) {
    if (bridgeDead()) co_return;
    // At the limit the request is dropped, not postponed. With a limit of 5 and one request a
    // second, a sweep of 8 seconds leaves at most five moves waiting.
    if (moveCommandsRequested < MaxMoveCommandsRequests) {
      commands.push_back(kMoveCommand);
      ++moveCommandsRequested;
    }
    co_await engine::WaitSeconds(MoveCommandFrequency);
  }
}

engine::Routine<> LaserMovementCommands::requestAttackCommand() {
  for (;;) {
    if (bridgeDead()) co_return;
    // The wait comes before the request, so the first sweep is never queued right at the start. A
    // new interval is drawn each round.
    co_await engine::WaitSeconds(
        engine::Random::Range(EnemyBridge->frequencyShootMin, EnemyBridge->frequencyShootMax));
    if (sweepCommandsRequested < MaxSweepCommandsRequests) {
      commands.push_back(kSweepCommand);
      ++sweepCommandsRequested;
    }
  }
}

engine::Routine<> LaserMovementCommands::updateCommands() {
  for (;;) {
    if (bridgeDead()) co_return;
    if (commands.empty()) {
      co_await engine::NextFrame();
      continue;
    }
    const int command = commands.front();
    commands.pop_front();
    if (command == kSweepCommand) {
      if (!canSweep()) {
        // Only a skipped sweep is counted down here. One that runs leaves this to sweepAttack, as
        // move() does for itself; otherwise requests stop once the limit is reached.
        --sweepCommandsRequested;
      } else {
        const float delay = coverMoveDelay();
        // Started but not awaited, so the window's delay runs alongside the sweep.
        if (delay >= 0) window_ = StartRoutine(waitAndShowCommands(delay));
        engine::Ref<engine::Transform> target;
        if (PlayerControl* p = player.get()) {
          target = p->tr;
          if (!target) target = p->transform();
        }
        co_await sweepAttack(target);
        if (delay >= 0) {
          // A window still waiting when a short sweep ends no longer opens.
          window_.Stop();
          closeSideMovesOfCurrentCover();
        }
      }
    } else {
      co_await move();
    }
    // Gives up a frame even when a command ended at once, so a queue of such commands can't hold
    // up the frame.
    co_await engine::NextFrame();
  }
}

engine::Routine<> LaserMovementCommands::move() {
  // Counted down before the checks below, so a move that ends early still frees its place in the
  // queue.
  --moveCommandsRequested;
  LaserTurret* laser = Laser.get();
  if (!laser || !EnemyBridge) co_return;
  laser->RotatingSpeedAPS = EnemyBridge->speed_interpoints;
  float angle = 0;
  // Keeps the turns from piling up on one side: at 3 the angle is forced positive and the count
  // falls to 2, at -3 it is forced negative and rises to -2. Both tests are for equality, so the
  // count must start within the limits and change by one.
  if (orientations == MaxTurnsOnOneSide) {
    --orientations;
    angle = engine::Random::Range(60.0f, 180.0f);
  } else if (orientations == -3) {
    ++orientations;
    angle = engine::Random::Range(-180.0f, -60.0f);
  } else {
    const int side = engine::Random::Range(0, 2);
    const float magnitude = engine::Random::Range(60.0f, 180.0f);
    if (side == 1) {
      angle = -magnitude;
      ++orientations;
    } else {
      angle = magnitude;
      --orientations;
    }
  }
  co_await laser->RotateAngleC(angle);
}

engine::Routine<> LaserMovementCommands::waitAndShowCommands(float time) {
  co_await engine::WaitSeconds(time);
  PlayerControl* p = player.get();
  if (!p) co_return;
  // The cover is read after the wait, so the window applies to where the player is by then.
  const SpawnPlayerValues* cover = p->myspawnplayer.get();
  if (!cover) co_return;
  if (cover->nextSpawnPlayerRight) {
    p->CanMovingToRightSpawn(true);
    openedRight_ = true;
    p->showChangeCoverMessage = false;
  }
  if (cover->nextSpawnPlayerLeft) {
    p->CanMovingToLeftSpawn(true);
    openedLeft_ = true;
    p->showChangeCoverMessage = false;
  }
}

// Works from the cover the player has now, not from the flags, so it also closes sides that this
// window did not open.
void LaserMovementCommands::closeSideMovesOfCurrentCover() {
  openedRight_ = openedLeft_ = false;
  PlayerControl* p = player.get();
  if (!p) return;
  const SpawnPlayerValues* cover = p->myspawnplayer.get();
  if (!cover) return;
  if (cover->nextSpawnPlayerRight) p->CanMovingToRightSpawn(false);
  if (cover->nextSpawnPlayerLeft) p->CanMovingToLeftSpawn(false);
}

void LaserMovementCommands::closeCoverMoves() {
  PlayerControl* p = player.get();
  if (p && openedRight_) p->CanMovingToRightSpawn(false);
  if (p && openedLeft_) p->CanMovingToLeftSpawn(false);
  openedRight_ = openedLeft_ = false;
}

void LaserMovementCommands::damagePlayer() {
  PlayerControl* p = player.get();
  const CustomEnemy* bridge = EnemyBridge.get();
  if (!p || !bridge) return;
  const LaserTurret* laser = Laser.get();
  const engine::Vector3 direction =
      laser ? laser->emitter()->forward() : engine::Vector3::forward();
  const engine::Transform* chest = p->Spine2.get();
  const engine::Vector3 point = chest ? chest->position() : playerPosition();
  p->ApplyDirectDamage(bridge->Damage, direction, point, PlayerControl::origenDamage::enemigo);
}

// Lasts about 1.2 seconds. A laser lost during the last cooling still gives true, so callers must
// check it again.
engine::Routine<bool> LaserMovementCommands::warningBlinks() {
  for (int blink = 0; blink < 2; ++blink) {
    LaserTurret* laser = Laser.get();
    if (!laser) co_return false;
    co_await laser->HeatC(0.3f);
    if (!(laser = Laser.get())) co_return false;
    co_await laser->CooldownC(0.3f);
  }
  co_return true;
}

engine::Routine<> LaserMovementCommands::turnEmitterUp() {
  // Using back as the up hint makes this a plain pitch from forward to up, without roll.
  const engine::Quaternion up =
      engine::Quaternion::LookRotation(engine::Vector3::up(), engine::Vector3::back());
  for (float t = 1; t > 0;) {
    LaserTurret* laser = Laser.get();
    if (!laser) co_return;
    engine::Transform* e = laser->emitter();
    const float dt = engine::Time::deltaTime();
    // At 180 degrees per second, one second is enough from any starting rotation; a frame of 0.02
    // s turns up to 3.6 degrees.
    e->setLocalRotation(engine::Quaternion::RotateTowards(e->localRotation(), up, 180 * dt));
    t -= dt;
    co_await engine::NextFrame();
  }
}

engine::Routine<float> LaserMovementCommands::faceBearing(engine::Vector3 p) {
  p.y = 0;
  p = p.normalized();
  if (engine::Vector3::Angle(engine::Vector3::forward(), p) <= 0.1f)
    co_return orientations < 0 ? -1.0f : 1.0f;
  // With forward as (0, 0, 1), a bearing of (1, 0, 0) gives a cross product with y = 1 and so +1;
  // (-1, 0, 0) gives -1.
  const float side = engine::Vector3::Cross(engine::Vector3::forward(), p).y < 0 ? -1.0f : 1.0f;
  if (LaserTurret* laser = Laser.get()) co_await laser->RotateToDirectionLocalC(p);
  co_return side;
}

engine::Routine<> LaserMovementCommands::swingAndSweepBack(float angle, float side, float T,
                                                           engine::Ref<engine::Transform> target,
                                                           bool charged) {
  LaserTurret* laser = Laser.get();
  if (!laser) co_return;
  // The swing's sign and the spin's flag below both come from `side` and must change together, or
  // the beam would sweep away from the bearing.
  co_await laser->RotateAngleC(side > 0 ? -angle : angle);
  const CustomEnemy* bridge = EnemyBridge.get();
  if (!(laser = Laser.get()) || !bridge) co_return;
  laser->Heat();
  // Set before the spin starts. It stays on the laser afterwards, and move() writes its own speed
  // before turning.
  laser->RotatingSpeedAPS = bridge->speed_onalarm;
  engine::RoutineHandle spin = laser->RotateForTimeAtMaxSpeedC(T, side < 0);
  if (charged) laser->ChargeLaser();
  laser->ShowLaserLine(T);
  // Spin, beam and target test share T and start together, so the beam is shown and tested for as
  // long as the laser turns.
  laser->CheckForTarget(T, target.get());
  co_await spin;
  if (LaserTurret* after = Laser.get()) {
    after->Cooldown();
    if (charged) after->StopChargeLaser();
  }
}

void LaserMovementCommands::describe(engine::TypeBuilder<LaserMovementCommands>& t) {
  using C = LaserMovementCommands;
  // The counters are registered but the queue is not; a counter starting above 0 would use up
  // places with no command behind them.
  t.base<LaserMovementBehavior>()
      .field("moveCommandsRequested", &C::moveCommandsRequested)
      .field("sweepCommandsRequested", &C::sweepCommandsRequested)
      .field("MaxMoveCommandsRequests", &C::MaxMoveCommandsRequests)
      .field("MaxSweepCommandsRequests", &C::MaxSweepCommandsRequests)
      .field("MaxTurnsOnOneSide", &C::MaxTurnsOnOneSide)
      .field("MoveCommandFrequency", &C::MoveCommandFrequency)
      .field("orientations", &C::orientations)
      .field("DelayCommands", &C::DelayCommands)
      .field("SweepOnDetect", &C::SweepOnDetect)
      .method("StartMoving", &C::StartMoving)
      .method("StopMovement", &C::StopMovement);
}
ENGINE_TYPE(LaserMovementCommands);
