/*
 * Plays the visuals of one shot as up to four timed routines started by Shoot. Shoot stores the
 * shot's values, places and activates the object, and packs the geometry into a Shot that the
 * trail routine takes by value. The routines wait through scaledWaitForSeconds; the trail routine
 * then hands over to Launch, which picks the component to start by projectileType. The trail and
 * shell objects are held through references that may empty during a wait, so they are looked up
 * after it.
 */
#include "combat/effects/projectile.h"

#include "combat/effects/bullet_trail_arrow.h"
#include "combat/effects/bullet_trail_francotirador.h"
#include "combat/effects/bullet_trail_misil.h"
#include "combat/effects/bullet_trail_move.h"
#include "combat/effects/casquillo.h"
#include "combat/effects/grenade_projectile.h"
#include "core/game_object_pool.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/timescaling.h"

using engine::Vector3;

namespace {
// The object a hit record names: the body's transform, else the collider's.
engine::Transform* HitObject(const engine::RaycastHit& hit) {
  if (hit.transform) return hit.transform;
  return hit.collider ? hit.collider->transform() : nullptr;
}
}  // namespace

void Projectile::Shoot(const Vector3& _from, const Vector3& direction,
                       const Vector3& muzzlePosition, const Vector3& lastmuzzlePosition,
                       const engine::RaycastHit& target, const WeaponParams& wparams,
                       const ProjectileParams& pparams) {
  // 1
  weapon = wparams;
  projectile = pparams;
  from_ = _from;
  target_ = target;
  // 2
  engine::Transform* t = transform();
  t->setPosition(muzzlePosition);
  // A zero direction defines no facing, so the object then keeps the rotation it had.
  if (direction.sqrMagnitude() > 0)
    t->setRotation(engine::Quaternion::LookRotation(direction, Vector3::up()));
  // Activated before the routines start, because they run only while the object is active.
  gameObject()->SetActive(true);
  Shot shot{_from, direction, muzzlePosition, lastmuzzlePosition, target, HitObject(target)};
  // 3
  if (engine::Transform* marker = target_helper.get())
    marker->setPosition(shot.hitObject ? target.point : _from + direction * kMissDistance);
  // The delay factors are multiples of this time: with a cadency of 0.5 s, the default flashing
  // factor 0.3 gives a delay of 0.15 s.
  const float cadency = weapon.Cadency();
  // 4-7
  if (Trail) StartRoutine(&Projectile::activateTrail, TrailDelayFactor * cadency, shot);
  if (Shell) StartRoutine(&Projectile::activateShell, ShellDelayFactor * cadency);
  if (TimeToLive > 0) StartRoutine(&Projectile::waitAndDestroy, TimeToLive);
  StartRoutine(&Projectile::flashing, FlashingDelayFactor * cadency);
}

// The current frame's time is taken off before the first wait: 0.1 s at 0.04 s per frame goes
// 0.06, 0.02, -0.02 and ends after three frames. The slow motion factor is read anew in every
// pass, so a change during the wait takes effect; at a factor of 4, a frame of 0.005 s counts as
// 0.02 s.
engine::Routine<> Projectile::scaledWaitForSeconds(float time) {
  float remaining = time;
  while (remaining > 0) {
    float dt = engine::Time::deltaTime();
    if (IgnoreTimeScale)
      if (TIMESCALING* scaler = TIMESCALING::_instance) dt *= scaler->InvFactorSlowMotion;
    remaining -= dt;
    co_await engine::NextFrame();
  }
}

engine::Routine<> Projectile::activateTrail(float delay, Shot shot) {
  // The hit point in the hit object's own space, so that the trail meets the object where it
  // has moved to by the launch.
  const bool onObject = static_cast<bool>(shot.hitObject);
  const Vector3 stored = onObject ? shot.hitObject->InverseTransformPoint(shot.hit.point)
                                  : shot.from + shot.direction * kMissDistance;
  co_await scaledWaitForSeconds(delay);
  engine::GameObject* trail = Trail.get();
  if (!trail) co_return;
  engine::Transform* tt = trail->transform();
  // Placed and turned before activation, so the trail does not appear at its old pose. The
  // position is that of the shot, while the rotation is the muzzle's at the end of the delay.
  tt->setPosition(shot.muzzle);
  if (engine::Transform* muzzle = WeaponMuzzle.get()) tt->setRotation(muzzle->rotation());
  trail->SetActive(true);
  Vector3 point = stored;
  if (onObject) {
    if (engine::Transform* hit = shot.hitObject.get()) {
      // An unrotated, unscaled object at x = 10 hit at x = 11 stores 1; if it has moved to x = 14,
      // the trail aims at 15.
      point = hit->TransformPoint(stored);
    } else {
      // Gone during the delay: its last hit point, and no record of it for the trail.
      point = shot.hit.point;
      shot.hit.collider = nullptr;
      shot.hit.rigidbody = nullptr;
      shot.hit.transform = nullptr;
    }
  }
  Launch(shot, point);
}

// The caller has made sure that Trail is set, as it is used here without a test. A trail that
// lacks the component for its kind stays active but is not set moving.
void Projectile::Launch(const Shot& shot, const Vector3& point) {
  engine::GameObject* trail = Trail.get();
  switch (projectileType) {
    case ProjectileType::ARROW:
      if (auto* arrow = trail->GetComponent<bulletTrailArrow>()) {
        arrow->IgnoreTimeScale = IgnoreTimeScale;
        if (arrow->flechaobj) arrow->UpdateFlechaTarget(shot.hit);
        arrow->StarMoving(point);
      }
      break;
    case ProjectileType::DEMOLITION:
      if (auto* missile = trail->GetComponent<bulletTrailMisil>()) {
        missile->IgnoreTimeScale = IgnoreTimeScale;
        // Ahead along the muzzle's own motion, so that a moving launcher does not catch up with
        // its missile.
        const float d = Vector3::Distance(shot.muzzle, shot.lastMuzzle);
        // The lead grows with the square of the muzzle's step: a step of 0.2 m gives 0.2 x 2 = 0.4
        // m, one of 0.4 m gives 1.6 m.
        if (d > 0)
          trail->transform()->setPosition(shot.muzzle + (shot.muzzle - shot.lastMuzzle) * (d * 10));
        // A record without its object (a miss, or the object went during the delay) has no
        // surface to fly to: the missile flies to the point instead.
        if (shot.hit.collider)
          missile->StartMissile(shot.hit);
        else
          missile->StartMissile(point);
      } else if (auto* shell = trail->GetComponent<GrenadeProjectile>()) {
        shell->IgnoreTimeScale = IgnoreTimeScale;
        shell->Shoot(shot.direction);
      }
      break;
    case ProjectileType::SNIPER:
      if (auto* bullet = trail->GetComponent<bulletTrailFrancotirador>()) {
        bullet->IgnoreTimeScale = IgnoreTimeScale;
        bullet->ActivarBala(weapon.Damage(), projectile.PiercingDistance() > 0,
                            projectile.IsExplosive(), point);
      }
      break;
    case ProjectileType::SUBMACHINEGUN:
    case ProjectileType::DRONE:
      if (auto* move = trail->GetComponent<bulletTrailMove>()) {
        move->IgnoreTimeScale = IgnoreTimeScale;
        if (move->flechaobj) move->UpdateFlechaTarget(shot.hit);
        move->StarMoving(point);
      }
      break;
  }
}

engine::Routine<> Projectile::activateShell(float delay) {
  engine::GameObject* shell = Shell.get();
  if (!shell) co_return;
  // Placed before the wait, so the casing gets the spawn point's pose at the shot, even if the
  // weapon has moved on since.
  if (engine::Transform* spawn = WeaponShellsSpawn.get()) {
    shell->transform()->setPosition(spawn->position() + spawn->forward() * ShellOffset);
    shell->transform()->setRotation(spawn->rotation());
  }
  co_await scaledWaitForSeconds(delay);
  if (!(shell = Shell.get())) co_return;
  shell->SetActive(true);
  if (auto* casing = shell->GetComponent<casquillo>()) casing->Play();
}

engine::Routine<> Projectile::flashing(float delay) {
  co_await scaledWaitForSeconds(delay);
  if (IMission* mission = IMission::Current()) mission->setSpecularValue(kFlashSpecular);
}

// Counted from Shoot like the other delays, so a trail or shell delay longer than TimeToLive does
// not get to show: with 5 s to live, a delay of 6 s is cut off.
engine::Routine<> Projectile::waitAndDestroy(float time) {
  co_await scaledWaitForSeconds(time);
  // The pool takes back only inactive objects: switch off first (which also ends this shot's
  // other routines), then hand the object back.
  engine::GameObject* self = gameObject();
  self->SetActive(false);
  if (GameObjectPool* pool = Pool.get())
    pool->Free(self);
  else
    engine::Destroy(self);
}

void Projectile::describe(engine::TypeBuilder<Projectile>& t) {
  // The numbers must match the enum's values in the header.
  engine::enum_names<ProjectileType>(
      {{"SUBMACHINEGUN", 0}, {"SNIPER", 1}, {"DEMOLITION", 2}, {"DRONE", 3}, {"ARROW", 4}});
  t.field("projectileType", &Projectile::projectileType)
      .field("Trail", &Projectile::Trail)
      .field("TrailDelayFactor", &Projectile::TrailDelayFactor)
      .field("Shell", &Projectile::Shell)
      .field("ShellDelayFactor", &Projectile::ShellDelayFactor)
      .field("ShellOffset", &Projectile::ShellOffset)
      .field("TimeToLive", &Projectile::TimeToLive)
      .field("FlashingDelayFactor", &Projectile::FlashingDelayFactor)
      .field("target_helper", &Projectile::target_helper)
      .field("IgnoreTimeScale", &Projectile::IgnoreTimeScale);
}
ENGINE_TYPE(Projectile);
