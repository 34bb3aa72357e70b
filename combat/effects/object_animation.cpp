/*
 * Plays delayed, eased tracks on one transform. Starting arms them by setting one flag per track
 * and resetting its counter; Update advances every flagged track through its Step method, which
 * clears the flag when the track ends. Once no flag is left, Update clears isActive and shows the
 * finish object. Bind has to run before any track, since it chooses the target and records the
 * rest position that offset motion builds on. The current mission can refuse a start, hold the
 * animation or end it.
 */
#include "combat/effects/object_animation.h"

#include "combat/effects/destruction_simple.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

using engine::Vector3;

// Safe to call repeatedly: bound_ lets only the first call choose the target and read its
// position. A later reading could catch the target in mid-animation and shift the rest position
// for good.
engine::Transform* ObjectAnimation::Bind() {
  if (!bound_) {
    bound_ = true;
    myrect = manualTarget ? manualTarget : engine::Ref<engine::Transform>(transform());
    if (engine::Transform* t = myrect.get()) starting_position = t->localPosition();
  }
  return myrect.get();
}

Vector3 ObjectAnimation::CurvesAt(float t) const {
  return Vector3(customCurvePositionX.Evaluate(t), customCurvePositionY.Evaluate(t),
                 customCurvePositionZ.Evaluate(t));
}

void ObjectAnimation::Start() {
  Bind();
  // The first run belongs to Start. firstime is set only afterwards, so an OnEnable that comes
  // before Start does nothing and the tracks are not started twice.
  if (isActive && !firstime) Starting(0);
  firstime = true;
}

void ObjectAnimation::OnEnable() {
  // isActive is not consulted, so re-enabling also restarts an animation that has finished or was
  // paused.
  if (firstime && isActiveOnEnable) Starting(0);
}

void ObjectAnimation::StartingAndShow() {
  gameObject()->SetActive(true);
  // The explicit start is needed because activating the object starts nothing when
  // isActiveOnEnable is off or the component has not started yet.
  Starting(0);
}

void ObjectAnimation::Pause() {
  // Counters and track flags keep their values. Setting isActive again would carry on from here,
  // whereas Starting resets the counters.
  isActive = false;
}

void ObjectAnimation::Starting(float PorcentageToStart) {
  // An empty name means no limit. With a name set, having no current mission also counts as a
  // mismatch. The test comes before anything is moved or shown.
  if (!mission_toActivate.empty()) {
    const IMission* mission = IMission::Current();
    if (!mission || mission->mission_name() != mission_toActivate) {
      // Not its mission: it neither runs nor counts as finished.
      isActive = false;
      return;
    }
  }
  if (!myscenecontroller) myscenecontroller = IMission::Current();
  engine::Transform* target = Bind();

  if (TimeAniPosition > 0) {
    // The counter includes the delay. With a duration of 4 and a start share of 0.25 it begins at
    // 1 second, so a delay of 2 still leaves one second of waiting.
    countertimePosition = TimeAniPosition * PorcentageToStart;
    isPositioning = true;
    // The start pose is applied at once, so the target waits out its delay there and not where it
    // was before.
    if (target) {
      Vector3 p = _tipoEasePosition == Ease::customValues ? CurvesAt(countertimePosition)
                                                          : initial_Position;
      if (isOffsetPosition) p += starting_position;
      target->setLocalPosition(p);
    }
  }

  if (TimeAniRotating > 0) {
    isRotating = true;
    if (isRotatingAdditive) {
      if (target) target->Rotate(rotation_add * engine::Time::deltaTime());
    } else {
      // Rotation begins at zero whatever PorcentageToStart says.
      countertimeRotation = 0;
      Vector3 e = initial_rotation;
      if (_tipoEaseRotating == Ease::custom) e *= customCurveRotation.Evaluate(0);
      if (target) target->setLocalEulerAngles(e);
    }
  }

  if (DelayTimeApplyForce > 0) {
    destructionsimple = GetComponent<DestructionSimple>();
    // The flag is raised only when there is something to destroy; otherwise the countdown would
    // needlessly hold back the finish.
    if (destructionsimple) {
      counterTimeDestroying = 0;
      isDestroying = true;
    }
  }

  if (TimeAniScale > 0) {
    isScaling = true;
    countertimeScale = TimeAniScale * PorcentageToStart;
    Vector3 s = initial_scale;
    if (_tipoEase == Ease::custom) s *= customCurveScale.Evaluate(countertimeScale);
    if (target) target->setLocalScale(s);
  }

  // Set even when no track is configured. The next Update that passes the mission checks then
  // finds no flag and goes straight to the finish.
  isActive = true;
  if (engine::GameObject* show = obj_show_on_start.get()) show->SetActive(true);
}

void ObjectAnimation::Update() {
  if (!isActive) return;
  if (IMission* mission = myscenecontroller.get()) {
    // Ending this way skips obj_show_on_finish, which is shown only when the tracks run out.
    if (mission->estadoescena() == IMission::EstadosEscena::prefinal ||
        mission->estadoescena() == IMission::EstadosEscena::finalmision) {
      isActive = false;
      return;
    }
    // Returning before any counter is advanced means paused frames add no time.
    if (mission->isPaused()) return;
  }
  const float dt = engine::Time::deltaTime();

  if (isDestroying) {
    counterTimeDestroying += dt;
    if (counterTimeDestroying > DelayTimeApplyForce) {
      // Cleared before the call, so each start triggers the destruction at most once. The point is
      // measured from the component's own object, even when manualTarget is what moves.
      isDestroying = false;
      if (DestructionSimple* d = destructionsimple.get())
        d->AutoDestruction(transform()->position() + forceToApply, 0.1f);
    }
  }

  if (engine::Transform* target = myrect.get()) {
    if (isPositioning) StepPosition(*target, dt);
    if (isRotating) StepRotation(*target, dt);
    if (isScaling) StepScale(*target, dt);
  }

  // A looping track or an additive spin keeps its flag set, so with one of them running this point
  // is not reached and the finish object stays as it is.
  if (!isPositioning && !isRotating && !isScaling && !isDestroying) {
    isActive = false;
    if (engine::GameObject* show = obj_show_on_finish.get()) show->SetActive(true);
  }
}

void ObjectAnimation::StepPosition(engine::Transform& target, float dt) {
  countertimePosition += dt;
  if (countertimePosition < DelayTimeAniPosition) return;
  // Starting raises the flag only for a duration above 0, which keeps this division valid. With
  // delay 1, duration 2 and counter 2, t is 0.5.
  const float t = (countertimePosition - DelayTimeAniPosition) / TimeAniPosition;
  const Vector3 base = isOffsetPosition ? starting_position : Vector3(0, 0, 0);
  Vector3 at;
  if (_tipoEasePosition == Ease::customValues) {
    at = CurvesAt(t);
  } else if (t < 1) {
    const float e = EaseFunction::EaseValue(_tipoEasePosition, t, &customCurvePosition);
    // The blend is not clamped: from 0 to 10, an ease value of 1.1 gives 11, so easing curves may
    // overshoot.
    at = initial_Position * (1 - e) + target_Position * e;
  } else {
    // The last frame usually lands past t = 1, so the target value is used directly and the end is
    // exact.
    at = target_Position;
  }
  if (t < 1) {
    target.setLocalPosition(base + at);
  } else if (isLoopPosition) {
    // Going back to 0 means the delay is waited out again before every lap, and any time beyond
    // the end is dropped.
    countertimePosition = 0;
    target.setLocalPosition(starting_position);
  } else {
    target.setLocalPosition(base + at);
    isPositioning = false;
  }
}

void ObjectAnimation::StepRotation(engine::Transform& target, float dt) {
  if (isRotatingAdditive) {
    // The spin returns before the counter is touched, so neither the delay nor the duration limits
    // it.
    target.Rotate(rotation_add * dt);
    return;
  }
  countertimeRotation += dt;
  if (countertimeRotation < DelayTimeAniRotating) return;
  const float t = (countertimeRotation - DelayTimeAniRotating) / TimeAniRotating;
  if (t < 1) {
    const float e = EaseFunction::EaseValue(_tipoEaseRotating, t, &customCurveRotation);
    // Unclamped, so an ease value outside 0 to 1 turns past either end.
    target.setLocalRotation(
        engine::Quaternion::SlerpUnclamped(engine::Quaternion::Euler(initial_rotation),
                                           engine::Quaternion::Euler(target_rotation), e));
  } else if (isLoopRotation) {
    countertimeRotation = 0;
  } else {
    // The last blended frame stops short of t = 1, so the final angles are written out.
    target.setLocalEulerAngles(target_rotation);
    isRotating = false;
  }
}

// Works like the position track but has no loop, so it always runs to its end. From scale 1 to 3,
// an ease value of 0.25 gives 1.5.
void ObjectAnimation::StepScale(engine::Transform& target, float dt) {
  countertimeScale += dt;
  if (countertimeScale < DelayTimeAniScale) return;
  const float t = (countertimeScale - DelayTimeAniScale) / TimeAniScale;
  if (t < 1) {
    const float e = EaseFunction::EaseValue(_tipoEase, t, &customCurveScale);
    target.setLocalScale(initial_scale * (1 - e) + target_scale * e);
  } else {
    target.setLocalScale(target_scale);
    isScaling = false;
  }
}

void ObjectAnimation::describe(engine::TypeBuilder<ObjectAnimation>& t) {
  using O = ObjectAnimation;
  // Starting is overloaded, so the cast near the end selects the version without arguments for
  // registration.
  t.field("manualTarget", &O::manualTarget)
      .field("isActiveOnEnable", &O::isActiveOnEnable)
      .field("isActive", &O::isActive)
      .field("mission_toActivate", &O::mission_toActivate)
      .field("obj_show_on_start", &O::obj_show_on_start)
      .field("obj_show_on_finish", &O::obj_show_on_finish)
      .field("TimeAniPosition", &O::TimeAniPosition)
      .field("DelayTimeAniPosition", &O::DelayTimeAniPosition)
      .field("isLoopPosition", &O::isLoopPosition)
      .field("isOffsetPosition", &O::isOffsetPosition)
      .field("_tipoEasePosition", &O::_tipoEasePosition)
      .field("customCurvePosition", &O::customCurvePosition)
      .field("customCurvePositionX", &O::customCurvePositionX)
      .field("customCurvePositionY", &O::customCurvePositionY)
      .field("customCurvePositionZ", &O::customCurvePositionZ)
      .field("initial_Position", &O::initial_Position)
      .field("target_Position", &O::target_Position)
      .field("TimeAniRotating", &O::TimeAniRotating)
      .field("DelayTimeAniRotating", &O::DelayTimeAniRotating)
      .field("isRotatingAdditive", &O::isRotatingAdditive)
      .field("rotation_add", &O::rotation_add)
      .field("isLoopRotation", &O::isLoopRotation)
      .field("_tipoEaseRotating", &O::_tipoEaseRotating)
      .field("customCurveRotation", &O::customCurveRotation)
      .field("initial_rotation", &O::initial_rotation)
      .field("target_rotation", &O::target_rotation)
      .field("DelayTimeApplyForce", &O::DelayTimeApplyForce)
      .field("forceToApply", &O::forceToApply)
      .field("TimeAniScale", &O::TimeAniScale)
      .field("DelayTimeAniScale", &O::DelayTimeAniScale)
      .field("_tipoEase", &O::_tipoEase)
      .field("customCurveScale", &O::customCurveScale)
      .field("initial_scale", &O::initial_scale)
      .field("target_scale", &O::target_scale)
      .method("Starting", static_cast<void (O::*)()>(&O::Starting))
      .method("StartingAndShow", &O::StartingAndShow)
      .method("Pause", &O::Pause);
}
ENGINE_TYPE(ObjectAnimation);
