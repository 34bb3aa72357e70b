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
  --sweepCommandsRequested;
  LaserTurret* laser = Laser.get();
  const CustomEnemy* bridge = EnemyBridge.get();
  if (!laser || !bridge || !player || !laser->TurretRoot) co_return;
  const float T =
      engine::Random::Range(bridge->frequencyShootDurationMin, bridge->frequencyShootDurationMax);
  const Vector3 P = target ? target->position() : playerPosition();
  const Vector3 from = laser->emitter()->position();
  Vector3 p = laser->TurretRoot->InverseTransformDirection((P - from).normalized());
  p.y = 0;
  p = p.normalized();
  const float a = Vector3::Angle(Vector3::forward(), p);
  float s = Vector3::Cross(Vector3::forward(), p).y < 0 ? -1.0f : 1.0f;
  if (a > 0.1f) {
    co_await laser->RotateToDirectionLocalC(p);
  } else {
    s = orientations < 0 ? -1.0f : 1.0f;
  }
  StartRoutine(lookAtPos(0, P));
  if (!(laser = Laser.get())) co_return;
  laser->LaserDistance = Vector3::Distance(laser->emitter()->position(), P);

  if (laser->HeatHint) {
    for (int blink = 0; blink < 2; ++blink) {
      if (!(laser = Laser.get())) co_return;
      co_await laser->HeatC(0.3f);
      if (!(laser = Laser.get())) co_return;
      co_await laser->CooldownC(0.3f);
    }
  } else {
    laser->ChargeLaser();
  }

  const float b = engine::Random::Range(MinAngleOnSweep_Degs, MaxAngleOnSweep_Degs);
  if (!(laser = Laser.get())) co_return;
  co_await laser->RotateAngleC(s > 0 ? -b : b);
  if (!(laser = Laser.get()) || !(bridge = EnemyBridge.get())) co_return;
  laser->Heat();
  laser->RotatingSpeedAPS = bridge->speed_onalarm;
  engine::RoutineHandle spin = laser->RotateForTimeAtMaxSpeedC(T, s < 0);
  laser->ChargeLaser();
  laser->ShowLaserLine(T);
  laser->CheckForTarget(T, target.get());
  co_await spin;
  if (LaserTurret* after = Laser.get()) {
    after->Cooldown();
    after->StopChargeLaser();
  }
}

engine::Routine<> LaserMovementHorizontalDownSweep::lookAtPlayer(float delay) {
  if (delay > 0) co_await engine::WaitSeconds(delay);
  LaserTurret* laser = Laser.get();
  if (!laser || !player) co_return;
  laser->PlayLaserAudio();
  engine::Transform* e = laser->emitter();
  const Vector3 d = playerPosition() - e->position();
  // An elevation only: the root's turns give the bearing.
  const Quaternion R =
      Quaternion::LookRotation(Vector3(0, d.y, std::sqrt(d.x * d.x + d.z * d.z)).normalized());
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
  const Quaternion up = Quaternion::LookRotation(Vector3::up(), Vector3::back());
  for (float t = 1; t > 0;) {
    LaserTurret* laser = Laser.get();
    if (!laser) co_return;
    engine::Transform* e = laser->emitter();
    const float dt = engine::Time::deltaTime();
    e->setLocalRotation(Quaternion::RotateTowards(e->localRotation(), up, 180 * dt));
    t -= dt;
    co_await engine::NextFrame();
  }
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
