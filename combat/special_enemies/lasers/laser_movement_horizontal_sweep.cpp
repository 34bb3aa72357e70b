/*
 * Runs a sideways laser attack that corrects the beam's height only when the player is too far
 * above or below it. sweepAttack notes the player's position, turns to it, starts align_to_pos
 * beside the warning blinks and leaves the swing to the inherited swingAndSweepBack. A warning
 * that reports failure ends the attack before any swing. The tilt also runs once before movement
 * starts.
 */
#include "combat/special_enemies/lasers/laser_movement_horizontal_sweep.h"

#include <cmath>

#include "combat/player/player_control.h"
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

void LaserMovementHorizontalSweep::beforeStartMoving() {
  // Taken before the first tilt is started.
  if (LaserTurret* laser = Laser.get()) localPos = laser->emitter()->localPosition();
  if (player) StartRoutine(align_to_pos(0, playerPosition()));
}

void LaserMovementHorizontalSweep::OnLaserHit(const Vector3& /*point*/, const Vector3& /*normal*/) {
  engine::Debug::Log(kHitLog);
  const PlayerControl* p = player.get();
  if (p && (p->isAiming || p->is_changing_toAim)) damagePlayer();
}

engine::Routine<> LaserMovementHorizontalSweep::sweepAttack(engine::Ref<engine::Transform> target) {
  --sweepCommandsRequested;
  LaserTurret* laser = Laser.get();
  const CustomEnemy* bridge = EnemyBridge.get();
  if (!laser || !bridge || !player || !laser->TurretRoot) co_return;
  const float T =
      engine::Random::Range(bridge->frequencyShootDurationMin, bridge->frequencyShootDurationMax);
  const Vector3 P = playerPosition();
  const float side = co_await faceBearing(laser->TurretRoot->InverseTransformPoint(P));
  StartRoutine(align_to_pos(0, P));

  if (!co_await warningBlinks()) co_return;

  // Swing away from the player, then sweep back through the player's bearing.
  co_await swingAndSweepBack(engine::Random::Range(60.0f, 180.0f), side, T, target, false);
}

engine::Routine<> LaserMovementHorizontalSweep::align_to_pos(float delay, Vector3 pos) {
  if (delay > 0) co_await engine::WaitSeconds(delay);
  LaserTurret* laser = Laser.get();
  if (!laser || !laser->TurretRoot) co_return;
  engine::Transform* root = laser->TurretRoot.get();
  engine::Transform* e = laser->emitter();
  // Working in the root's space and folding x into z leaves only the elevation, so D points along
  // the root's heading at the height of pos.
  Vector3 d = root->InverseTransformPoint(pos) - e->localPosition();
  d = Vector3(0, d.y, std::sqrt(d.x * d.x + d.z * d.z)).normalized();
  const Vector3 D = root->TransformDirection(d);
  // Inside the window nothing moves and no sound starts. With V_FOV 10 and pos 20 degrees below
  // the beam, the code goes on and tilts by 10, which leaves pos at the window's edge.
  if (Vector3::Angle(D, e->forward()) <= laser->V_FOV) co_return;
  laser->PlayLaserAudio();
  // Halfway between the beam and the player's elevation, kept in the root's vertical plane.
  const Vector3 N = (D + e->forward()).normalized();
  // f holds the goal relative to the root, which can turn while the emitter tilts. From the second
  // frame on, Q is rebuilt from f and so follows the root.
  Vector3 f = root->InverseTransformDirection(N);
  f.x = 0;
  f = f.normalized();
  Quaternion Q = Quaternion::LookRotation(N);
  // The angle is covered in the half second the loop lasts: 10 degrees to go gives 20 degrees per
  // second.
  const float rate = Quaternion::Angle(e->rotation(), Q) / 0.5f;
  float t = 0.5f;
  for (bool first = true; t > 0; first = false) {
    laser = Laser.get();
    if (!laser || !laser->TurretRoot) co_return;
    e = laser->emitter();
    if (!first) Q = Quaternion::LookRotation(laser->TurretRoot->TransformDirection(f));
    const float dt = engine::Time::deltaTime();
    e->setRotation(Quaternion::RotateTowards(e->rotation(), Q, rate * dt));
    t -= dt;
    co_await engine::NextFrame();
  }
  if (LaserTurret* after = Laser.get()) after->StopLaserAudio();
}

void LaserMovementHorizontalSweep::describe(engine::TypeBuilder<LaserMovementHorizontalSweep>& t) {
  t.base<LaserMovementCommands>().field("localPos", &LaserMovementHorizontalSweep::localPos);
}
ENGINE_TYPE(LaserMovementHorizontalSweep);
