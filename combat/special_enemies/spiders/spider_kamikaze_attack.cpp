// The kamikaze spider's leap: range checks, warning, crouch, leap and the blast on arrival.

#include "combat/special_enemies/spiders/spider_kamikaze_attack.h"

#include "combat/player/player_control.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/special_enemies/spiders/line_path.h"
#include "combat/special_enemies/spiders/spider_aim.h"
#include "combat/special_enemies/spiders/spider_locomotion.h"
#include "combat/special_enemies/spiders/spider_movement_controller.h"
#include "core/bezier.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/registry/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr const char* kMultiplierDamage = "_MultiplierDamage";
// AttackSequence uses this length twice, once for the crouch and once for the push, so the wait
// between them subtracts it twice.
constexpr float kCrouchTime = 0.25f;  // the crouch before the leap and the push of the leap
constexpr float kCrouchDepth = -0.05f, kPushHeight = 0.1f;
constexpr float kHoldTime = 100, kHoldUpThreshold = 0.1f;
constexpr float kScoopTime = 0.2f;
constexpr float kFlashPeak = 0.4f;

// Share of a countdown that has already run: 0.2 s left of 0.25 s gives 0.2. A total of zero or
// less counts as finished, which also avoids dividing by zero.
float Progress(float left, float total) {
  return 1 - engine::Mathf::Clamp01(total > 0 ? left / total : 0);
}

// The warning's blink interval (and half interval) at progress a; false where it stays as it is.
bool WarningBand(float a, float& interval, float& half) {
  // The thresholds are shares of the warning. With AdditiveAnimTime at 3 s the interval is 0.5 s
  // up to 1.5 s, 0.25 s up to 2.25 s, 0.1 s up to 2.7 s and 0.05 s after that.
  if (a > 0 && a < 0.5f) {
    interval = 0.5f;
    half = 0.25f;
  } else if (a < 0.75f) {
    interval = 0.25f;
    half = 0.125f;
  } else if (a > 0.75f && a < 0.9f) {
    interval = 0.1f;
    half = 0.05f;
  } else if (a >= 0.9f) {
    interval = 0.05f;
    half = 0.025f;
  } else {
    return false;
  }
  return true;
}
}  // namespace

void SpiderKamikazeAttack::Awake() {
  t = transform();
  // The listener id is kept for OnDestroy and stays -1 without a movement controller. The callback
  // holds a Ref and tests it before use instead of capturing the bare pointer.
  if (SpiderMovementController* m = movement.get())
    patchListener_ = m->OnPatch_Change.AddListener(
        [self = engine::Ref<SpiderKamikazeAttack>(this)](LinePatch* p) {
          if (SpiderKamikazeAttack* k = self.get()) k->Movement_OnPatch_Change(p);
        });
}

void SpiderKamikazeAttack::OnDestroy() {
  if (SpiderMovementController* m = movement.get(); m && patchListener_ >= 0)
    m->OnPatch_Change.RemoveListener(patchListener_);
  patchListener_ = -1;
}

void SpiderKamikazeAttack::Movement_OnPatch_Change(LinePatch* p) {
  // Without a patch the last radius stays. Radius decides both the trigger range in CheckRange and
  // the reach and duration of the leap.
  if (p) Radius = p->JumpRadius;
}

void SpiderKamikazeAttack::Initialize() {
  // Earlier routines end first; otherwise a second RangeCheck would run beside the old one.
  StopAllRoutines();
  isJumping = false;
  isCancelable = true;
  for (const auto& ref : AdditiveAnim)
    if (engine::GameObject* o = ref.get()) o->SetActive(false);
  // A flash that was cut short leaves its last value on the material, so it is cleared here.
  if (engine::Renderer* r = mesh.get())
    if (engine::Material* m = r->material()) m->SetFloat(kMultiplierDamage, 0);
  StartRoutine(&SpiderKamikazeAttack::RangeCheck);
}

void SpiderKamikazeAttack::CancelAttack() {
  // Once waitAndDestroy has cleared isCancelable, this returns early and the blast runs on.
  if (!isCancelable) return;
  StopAllRoutines();
  if (isJumping)
    for (const auto& ref : AdditiveAnim)
      if (engine::GameObject* o = ref.get()) o->SetActive(false);
}

bool SpiderKamikazeAttack::CheckRange() const {
  // Squared lengths are compared, and a player exactly on the radius counts as inside: with Radius
  // 3, an offset of (1, 2, 2) gives 9 <= 9. Relies on t from Awake; no controller or no player
  // means out of range.
  const SpiderController* c = controller.get();
  const PlayerControl* player = c ? c->myplayercontroller.get() : nullptr;
  if (!player) return false;
  const engine::Transform* p = player->tr ? player->tr.get() : player->transform();
  return (p->position() - t->position()).sqrMagnitude() <= Radius * Radius;
}

engine::Routine<> SpiderKamikazeAttack::RangeCheck() {
  for (;;) {
    const SpiderController* c = controller.get();
    // Ends the watch for good; it takes another Initialize to start it again.
    if (!c || c->Exploded()) co_return;
    inrange = CheckRange();
    const SpiderMovementController* m = movement.get();
    if (m && m->loops >= m->PatrolLoops && inrange) {
      isJumping = true;
      co_await AttackSequence();
    } else {
      co_await engine::WaitSeconds(PollingFrequency);
    }
  }
}

engine::Routine<> SpiderKamikazeAttack::AttackSequence() {
  SpiderController* c = controller.get();
  SpiderMovementController* m = movement.get();
  if (!c || !m) co_return;
  // The legs have to finish stopping before the warning, the hold and the crouch begin.
  m->PauseMovement();
  while (m->locomotion && m->locomotion->IsStopping()) co_await engine::NextFrame();

  c->EnableAlert(false);
  c->StopAttack();
  SpiderAim* aim = c->Aim.get();
  if (aim) {
    aim->StopFire();
    aim->StopRotatingCanons();
    aim->EnableLeds(true);
  }
  StartRoutine(&SpiderKamikazeAttack::WarningToggle);
  if (mesh) StartRoutine(&SpiderKamikazeAttack::WarningFlash);
  PlayerControl* player = c->myplayercontroller.get();
  // The turret follows the player's transform during the warning, until StopAim below.
  if (aim && player) aim->AimTo(player->tr ? player->tr.get() : player->transform());
  if (SpiderLocomotion* l = m->locomotion.get()) l->HoldOnPosition(kHoldTime, kHoldUpThreshold);

  // With frames of 0.1 s, left runs 0.25, 0.15, 0.05 and f runs 0, -0.02, -0.04.
  for (float left = kCrouchTime; left > 0; left -= engine::Time::deltaTime()) {
    const float f = kCrouchDepth * Progress(left, kCrouchTime);
    m->MoveBody(f, f);
    co_await engine::NextFrame();
  }
  // Leaves room for the crouch before and the push after. With a warning of 3 s: 0.25 s crouch,
  // 2.5 s wait, leap at 2.75 s, and the push ends together with the warning at 3 s.
  co_await engine::WaitSeconds(AdditiveAnimTime - 2 * kCrouchTime);

  // Time has passed since the first lookup, so the turret and the player are fetched again.
  // Passing false leaves the turret pointing where it is.
  if ((aim = c->Aim.get())) aim->StopAim(false);
  const Vector3 S = t->position();
  player = c->myplayercontroller.get();
  const engine::Transform* hips =
      player ? (player->Hips ? player->Hips.get() : player->transform()) : nullptr;
  const Vector3 P = hips ? hips->position() : S;
  const Vector3 toP = P - S;
  const float dist = toP.magnitude();
  const Vector3 u = dist > 0 ? toP / dist : Vector3(0, 0, 0);
  // The leap is cut off at Radius when the hips are farther away. Without a player P equals S, so
  // T equals S and J is 0.
  const Vector3 T = S + u * engine::Mathf::Min(dist, Radius);
  // The time falls with the square of the distance. With JumpTime 2 and Radius 4, a leap of 2
  // gives J = 2 * 4 / 16 = 0.5 s, and a DelayFactor of 0.8 sets the blast at 0.4 s.
  const float J = Radius > 0 ? JumpTime * (T - S).sqrMagnitude() / (Radius * Radius) : 0;
  StartRoutine(&SpiderKamikazeAttack::waitAndDestroy, J * DelayFactor);
  // T lies on the line from S to the hips, so this is true when the hips are lower than the
  // spider. Equal heights take the arc.
  const bool drop = S.y > T.y;
  if (drop)
    StartRoutine(&SpiderKamikazeAttack::Drop, T);
  else
    StartRoutine(&SpiderKamikazeAttack::Arc, T);
  StartRoutine(&SpiderKamikazeAttack::Tilt, T, drop);

  for (float left = kCrouchTime; left > 0; left -= engine::Time::deltaTime()) {
    const float f = kPushHeight * Progress(left, kCrouchTime);
    m->MoveBody(f, f);
    co_await engine::NextFrame();
  }
  if (SpiderLocomotion* l = m->locomotion.get()) l->PlayMotorLegsScoopAnim();
  co_await engine::WaitSeconds(kScoopTime);
  if (SpiderLocomotion* l = m->locomotion.get()) l->PlayMotorLegsNeutralAnim();
}

engine::Routine<> SpiderKamikazeAttack::Drop(Vector3 target) {
  // Uses the same formula as J in AttackSequence, so DelayFactor is the share of the fall done
  // when the blast timer fires. A zero D skips the loop and leaves the spider in place.
  const Vector3 A = t->position();
  const float D = Radius > 0 ? JumpTime * (target - A).sqrMagnitude() / (Radius * Radius) : 0;
  for (float left = D; left > 0; left -= engine::Time::deltaTime()) {
    t->setPosition(Vector3::Lerp(A, target, Progress(left, D)));
    co_await engine::NextFrame();
  }
}

engine::Routine<> SpiderKamikazeAttack::Arc(Vector3 target) {
  const Vector3 A = t->position();
  const float L = (target - A).magnitude();
  // The control point sits straight above the start, so the path climbs before it bends to the
  // target. A leap of 3 with JumpFactor 1 puts it 3 units up.
  const Vector3 C = A + Vector3::up() * (L * JumpFactor);
  // Proportional to the distance, while Drop and the blast timer use its square; the two agree at
  // a full-radius leap.
  const float D = Radius > 0 ? JumpTime * L / Radius : 0;
  for (float left = D; left > 0; left -= engine::Time::deltaTime()) {
    t->setPosition(BezierUtils::GetPoint(A, C, target, Progress(left, D)));
    co_await engine::NextFrame();
  }
}

engine::Routine<> SpiderKamikazeAttack::Tilt(Vector3 target, bool drop) {
  SpiderMovementController* m = movement.get();
  const engine::Transform* upper = m ? m->upperBody.get() : nullptr;
  if (!upper) co_return;
  const Vector3 A = t->position();
  const Vector3 v = target - A;
  const float L = v.magnitude();
  // Guards the divisions by L and Radius below.
  if (L <= 0 || Radius <= 0) co_return;
  const Quaternion Q0 = upper->localRotation();
  const Vector3 up0 = upper->up();
  // Turns the body's up to point back along the leap, so its underside faces the target.
  const Quaternion Q1 = Quaternion::FromToRotation(up0, -v / L);
  // Half the flight time of Drop or Arc. A drop waits out the first half and tilts in the second;
  // an arc tilts in the first half.
  const float D = drop ? JumpTime * L * L / (Radius * Radius) * 0.5f : JumpTime * L / Radius * 0.5f;
  if (drop) co_await engine::WaitSeconds(D);
  for (float left = D; left > 0; left -= engine::Time::deltaTime()) {
    if (!(m = movement.get())) co_return;
    m->AlignBodyUp(Quaternion::Lerp(Q0, Q1, Progress(left, D)) * up0);
    co_await engine::NextFrame();
  }
}

engine::Routine<> SpiderKamikazeAttack::WarningToggle() {
  // Each expiry flips the warning objects and takes the next interval from WarningBand, so the
  // blinking speeds up. The half interval matters only to WarningFlash.
  float remaining = AdditiveAnimTime;
  float interval = 0.5f;
  while (remaining > 0) {
    interval -= engine::Time::deltaTime();
    remaining -= engine::Time::deltaTime();
    if (interval < 0) {
      for (const auto& ref : AdditiveAnim)
        if (engine::GameObject* o = ref.get()) o->SetActive(!o->activeSelf());
      float half = 0;
      WarningBand(Progress(remaining, AdditiveAnimTime), interval, half);
    }
    co_await engine::NextFrame();
  }
}

engine::Routine<> SpiderKamikazeAttack::WarningFlash() {
  // Keeps the same countdown as WarningToggle, so the flash is at 0 when the objects switch.
  float remaining = AdditiveAnimTime;
  float interval = 0.5f;
  float half = 0.25f;
  while (remaining > 0) {
    float value = kFlashPeak;
    interval -= engine::Time::deltaTime();
    remaining -= engine::Time::deltaTime();
    if (interval < 0) {
      value = 0;
      if (!WarningBand(Progress(remaining, AdditiveAnimTime), interval, half)) half = interval / 2;
    } else if (half > 0) {
      // The interval counts down, so the value rises to the peak at the half and falls again: with
      // 0.5 and 0.25, an interval of 0.375 gives 0.2, 0.25 gives 0.4 and 0.125 gives 0.2.
      value = interval < half ? engine::Mathf::Lerp(0, kFlashPeak, interval / half)
                              : engine::Mathf::Lerp(kFlashPeak, 0, (interval - half) / half);
    }
    if (engine::Renderer* r = mesh.get())
      if (engine::Material* mat = r->material()) mat->SetFloat(kMultiplierDamage, value);
    co_await engine::NextFrame();
  }
}

engine::Routine<> SpiderKamikazeAttack::waitAndDestroy(float wait) {
  co_await engine::WaitSeconds(wait);
  SpiderController* c = controller.get();
  if (!c) co_return;
  c->Destroy();
  // From here CancelAttack does nothing, so it cannot stop this routine while the blast is
  // awaited.
  isCancelable = false;
  c->AudioStartDestroyed();
  co_await c->SpiderBoom(0, ExplosionRadius, c->LayerHit);
  if (SpiderMovementController* m = movement.get()) {
    m->changeState(SpiderMovementController::SpiderFSMState::Dead);
    if (SpiderLocomotion* l = m->locomotion.get()) l->Destroy();
  }
  // Stands last because it also stops this routine, along with any flight, tilt, warning or range
  // check still running.
  StopAllRoutines();
}

void SpiderKamikazeAttack::describe(engine::TypeBuilder<SpiderKamikazeAttack>& t) {
  using K = SpiderKamikazeAttack;
  t.field("mesh", &K::mesh)
      .field("controller", &K::controller)
      .field("movement", &K::movement)
      .field("PollingFrequency", &K::PollingFrequency)
      .field("Radius", &K::Radius)
      .field("AdditiveAnim", &K::AdditiveAnim)
      .field("AdditiveAnimTime", &K::AdditiveAnimTime)
      .field("JumpTime", &K::JumpTime)
      .field("JumpMask", &K::JumpMask)
      .field("JumpFactor", &K::JumpFactor)
      .field("DelayFactor", &K::DelayFactor)
      .field("ExplosionRadius", &K::ExplosionRadius);
}
ENGINE_TYPE(SpiderKamikazeAttack);
