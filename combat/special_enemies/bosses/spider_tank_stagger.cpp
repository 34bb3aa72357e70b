// The spider tank's staggers: the body rearing and lunging when the railgun is destroyed, and
// the stumble toward a broken leg.

#include <cmath>

#include "combat/special_enemies/bosses/spider_tank_events.h"
#include "combat/special_enemies/spiders/spider_aim.h"
#include "combat/special_enemies/spiders/spider_leg_animator.h"
#include "combat/special_enemies/spiders/spider_locomotion.h"
#include "combat/special_enemies/spiders/spider_movement_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kStaggerStep = 0.25f;  // seconds of each move of a stagger

// Spherical interpolation of two vectors: the direction turns by its share of the angle, the
// length goes linearly.
Vector3 SlerpVectors(const Vector3& a, const Vector3& b, float t) {
  t = engine::Mathf::Clamp01(t);
  const float la = a.magnitude(), lb = b.magnitude();
  // A vector of almost no length has no direction to turn, and a / la would divide by almost zero,
  // so the two blend in a straight line.
  if (la < 1e-6f || lb < 1e-6f) return Vector3::Lerp(a, b, t);
  const Quaternion turn =
      Quaternion::Slerp(Quaternion::identity(), Quaternion::FromToRotation(a, b), t);
  return (turn * (a / la)) * (la + (lb - la) * t);
}

// Turns a countdown into progress: with time 0.25, t 0.1 gives 0.6. The loops below end once t
// reaches 0, so their last frame can fall short of 1.
float Share(float t, float time) {
  return 1 - engine::Mathf::Clamp01(t / time);
}

}  // namespace

// Eases the body's up direction to `up` while both body parts shift along the starting up: a
// negative factor sinks them, a positive one lifts them. The pose is read per call, so a second
// call goes on from where the first ended.
engine::Routine<> SpiderTankEvents::bodyAlignAnim(float time, float positionOffsetFactor,
                                                  Vector3 up) {
  if (!Movement || !Movement->lowerBody || !Movement->upperBody) co_return;
  engine::Transform* look =
      Movement->MovementLookHelper ? Movement->MovementLookHelper.get() : Movement->movedObject();
  const Quaternion r0 = Movement->lowerBody->localRotation();
  const Vector3 n = look->up();
  const Vector3 u0 = Movement->upperBody->localPosition();
  const Vector3 l0 = Movement->lowerBody->localPosition();
  const Quaternion q = Quaternion::FromToRotation(n, up);
  const Vector3 u1 = u0 + n * positionOffsetFactor;
  const Vector3 l1 = l0 + n * positionOffsetFactor;
  // A time of 0 or less skips the loop and moves nothing, which also keeps Share from dividing by
  // zero.
  for (float t = time; t > 0; t -= engine::Time::deltaTime()) {
    const float k = Share(t, time);
    Movement->AlignBodyUp(Quaternion::Slerp(r0, q, k) * n);
    Movement->MoveBody(Vector3::Lerp(u0, u1, k), Vector3::Lerp(l0, l1, k));
    co_await engine::NextFrame();
  }
}

engine::Routine<> SpiderTankEvents::RailgunDestroyedAnim() {
  if (!Movement || !Locomotion || !Movement->lowerBody || !Movement->upperBody) co_return;
  while (Locomotion->stopRequested) co_await engine::NextFrame();
  enableFootsteps(false);
  engine::Transform* lower = Movement->lowerBody.get();
  engine::Transform* upper = Movement->upperBody.get();
  engine::Transform* look =
      Movement->MovementLookHelper ? Movement->MovementLookHelper.get() : Movement->movedObject();
  // The pose before the stagger: the phases measure their offsets from u0 and l0, and the recovery
  // turns back to r0.
  const Quaternion r0 = lower->localRotation();
  const Vector3 n = look->up();
  const Vector3 u0 = upper->localPosition();
  const Vector3 l0 = lower->localPosition();
  Locomotion->HoldOnPosition(100, 0.1f);
  if (Aim) Aim->SetCorrectAim(false);

  // Rear up.
  {
    const Quaternion start = lower->localRotation();
    // Minus right here and plus right in the lunge tip the body opposite ways. Each target is a
    // full rotation, not one added to `start`.
    const Quaternion target = Quaternion::AngleAxis(10, -lower->right());
    for (float t = kStaggerStep; t > 0; t -= engine::Time::deltaTime()) {
      const float k = Share(t, kStaggerStep);
      Movement->AlignBodyUp(Quaternion::Slerp(start, target, k) * n);
      Movement->MoveBody(Vector3::Lerp(u0, u0 + n * 0.05f, k),
                         Vector3::Lerp(l0, l0 + n * 0.05f, k));
      co_await engine::NextFrame();
    }
  }
  // Lunge.
  {
    const Quaternion start = lower->localRotation();
    const Quaternion target = Quaternion::AngleAxis(20, lower->right());
    // Read again because the rearing loop can end short of its full offset; starting from the real
    // positions avoids a jump.
    const Vector3 uFrom = upper->localPosition();
    const Vector3 lFrom = lower->localPosition();
    for (float t = kStaggerStep; t > 0; t -= engine::Time::deltaTime()) {
      const float k = Share(t, kStaggerStep);
      Movement->AlignBodyUp(Quaternion::Slerp(start, target, k) * n);
      Movement->MoveBody(SlerpVectors(uFrom, u0 - n * 0.05f, k),
                         Vector3::Lerp(lFrom, l0 - n * 0.05f, k));
      co_await engine::NextFrame();
    }
    // The loop can end before the share reaches 1, so the full tilt is set here for the one-second
    // hold.
    Movement->AlignBodyUp(target * n);
    co_await engine::WaitSeconds(1);
  }
  // Recover, then settle on the world's up.
  for (int pass = 0; pass < 2; ++pass) {
    // Read once per pass, so the second pass starts from the rotation left after AlignUp. Both
    // turn towards r0; only the direction it is applied to differs.
    const Quaternion start = lower->localRotation();
    const Vector3 axis = pass == 0 ? n : Vector3::up();
    for (float t = kStaggerStep; t > 0; t -= engine::Time::deltaTime()) {
      const float k = Share(t, kStaggerStep);
      Movement->AlignBodyUp(Quaternion::Slerp(start, r0, k) * axis);
      // The positions return to the base at once, on the first frame; only the tilt is eased.
      Movement->MoveBody(u0, l0);
      co_await engine::NextFrame();
    }
    if (pass == 0) Movement->AlignUp();
  }
  enableFootsteps(true);
  co_await engine::WaitSeconds(1);

  Locomotion->StopAllLegs();
  enableLegPieces(true);
  if (Aim) Aim->SetCorrectAim(true);
  Movement->ResumeMovement();
}

// The spider halts, the broken leg steps, the body stumbles, and the walk goes on slower with the
// leg marked damaged. pieceIndex must lie within ObservableLegsPieces.
engine::Routine<> SpiderTankEvents::OnLegDestroyedAnim(size_t pieceIndex) {
  // A copy, since the routine sleeps over many frames before it reads DestructedPosition near the
  // end.
  const DestructibleLegPartObserver piece = ObservableLegsPieces[pieceIndex];
  const int index = piece.LegIndex;
  if (!Locomotion || !Movement || index < 0 ||
      static_cast<size_t>(index) >= Locomotion->MotorLegs.size())
    co_return;
  SpiderLegAnimator* leg = Locomotion->MotorLegs[static_cast<size_t>(index)].get();
  if (!leg) co_return;

  if (ExplosionLegPrefab && leg->knee)
    engine::Instantiate(ExplosionLegPrefab.get(), leg->knee->position(), Quaternion::identity());
  enableLegPieces(false);
  Locomotion->StopLeg(index);
  Movement->PauseMovement();

  while (Locomotion->stopRequested) co_await engine::NextFrame();
  enableFootsteps(false, leg);
  leg->PlayStepAnimation(Vector3(0, 0, 0));
  // At a count of 2 the routine ends here, with the movement still paused and the pieces not
  // enabled again; a count of 1 goes on to the stumble.
  if (numLegsDestroyed > 1) co_return;  // the death follows
  co_await engine::WaitSeconds(leg->StepTime);

  // Stumble toward the broken leg, then straighten on the world's up.
  Locomotion->HoldOnPosition(100, 0.1f);
  engine::Transform* look =
      Movement->MovementLookHelper ? Movement->MovementLookHelper.get() : Movement->movedObject();
  const Vector3 toLeg = (leg->transform()->position() - look->position()).normalized();
  // Turning up about this axis tips it toward the leg: with up (0, 1, 0) and the leg along (1, 0,
  // 0), the axis is (0, 0, -1) and ten degrees give about (0.17, 0.98, 0).
  Vector3 axis = Vector3::Cross(look->up(), toLeg);
  // A leg in line with up, or at the look point itself, gives no axis, so the body tips about its
  // right.
  if (axis.magnitude() < 1e-6f) axis = look->right();
  const Vector3 tilted = Quaternion::AngleAxis(10, axis.normalized()) * look->up();
  if (Aim) Aim->SetCorrectAim(false);
  co_await bodyAlignAnim(kStaggerStep, -0.05f, tilted);
  co_await bodyAlignAnim(kStaggerStep, 0.05f, Vector3::up());

  Locomotion->StopAllLegs();
  enableFootsteps(true);
  co_await engine::WaitSeconds(WaitTimeWhenDestroyed);

  Movement->Targetspeed *= 0.25f;
  leg->IsDamaged = true;
  std::vector<SpiderLegAnimState>& states = Locomotion->MotorLegsParams;
  // The damage is kept twice, on the leg and in its params entry; the check covers a params list
  // shorter than the leg list.
  if (static_cast<size_t>(index) < states.size()) {
    states[static_cast<size_t>(index)].IsDamaged = true;
    states[static_cast<size_t>(index)].CorrectPosition = true;
  }
  leg->ScoopPosition = piece.DestructedPosition;
  Locomotion->UpdateLegsOnGroundCounter();
  Movement->ResumeMovement();
  // Every leg that carries a piece walks with its position corrected again.
  for (DestructibleLegPartObserver& p : ObservableLegsPieces) {
    if (p.DestructiblePart) p.DestructiblePart->EnablePart();
    if (p.LegIndex >= 0 && static_cast<size_t>(p.LegIndex) < states.size())
      states[static_cast<size_t>(p.LegIndex)].CorrectPosition = true;
  }
  if (Aim) Aim->SetCorrectAim(true);
  StartRoutine(waitSpawnAndSense(1));
}
