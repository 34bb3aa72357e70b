/*
 * Animates a UI object through up to four independent channels: position, scale, rotation and
 * alpha. Starting arms each channel whose duration is above zero and writes its first pose; Update
 * then advances the armed channels until each clears its own flag, after which Finish triggers the
 * follow-ups. A channel that keeps looping never clears its flag and so holds Finish off. Every
 * channel counts its delay and its run on a single counter.
 */
#include "ui/widgets/canvas_animation.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "missions/runtime/mission.h"

using engine::Vector3;

namespace {

// The share of a channel's run once its delay is over.
float Progress(float elapsed, float delay, float duration) {
  // Avoids dividing by zero and reports a finished run. It matters for alpha, whose random
  // deviation can bring the duration to zero or below. Otherwise, elapsed 1.5 with delay 0.5 and
  // duration 2 gives 0.5.
  if (duration <= 0) return 1;
  return std::clamp((elapsed - delay) / duration, 0.0f, 1.0f);
}

}  // namespace

// Caches the animated parts once. Awake, Start and Starting all call it, because another component
// may start this animation before its Awake has run. The single capture also fixes
// starting_position as the layout's rest position; reading it again on a replay would take an
// already moved position as the rest.
void CanvasAnimation::Capture() {
  if (captured_) return;
  captured_ = true;
  engine::GameObject* go = target_manual ? target_manual.get() : gameObject();
  target_ = go->transform();
  // A target without a RectTransform leaves this null; the position channel then runs for its full
  // time without moving anything.
  rect_ = engine::RectTransform::Cast(go->transform());
  image_ = go->GetComponent<engine::Image>();
  group_ = go->GetComponent<engine::CanvasGroup>();
  if (engine::RectTransform* r = rect_.get()) starting_position = r->localPosition();
}

engine::RectTransform* CanvasAnimation::rect() const {
  return rect_.get();
}

// The three curves give coordinates directly, not a blend factor between the initial and target
// positions.
Vector3 CanvasAnimation::CurvesAt(float t) const {
  return Vector3(customCurvePositionX.Evaluate(t), customCurvePositionY.Evaluate(t),
                 customCurvePositionZ.Evaluate(t));
}

void CanvasAnimation::SetAlpha(float a) {
  // The flag alone chooses the destination: when it is set and the object has no canvas group, the
  // image is not used as a substitute.
  if (AffectCanvasGroup) {
    if (engine::CanvasGroup* g = group_.get()) g->alpha = a;
  } else if (engine::Image* img = image_.get()) {
    img->color.a = a;
  }
}

void CanvasAnimation::Awake() {
  Capture();
}

// firstime turns true once Start has run, despite its name. A run already begun through Starting
// on a started object is therefore not restarted here.
void CanvasAnimation::Start() {
  Capture();
  if (isActive && !firstime) Starting(0);
  firstime = true;
}

void CanvasAnimation::OnEnable() {
  // The firstime test leaves the first run to Start, which looks at isActive instead; later
  // enables replay the animation from the beginning.
  if (isActiveOnEnable && firstime) Starting(0);
}

// PorcentageToStart is a fraction of the duration, not of 100: 0.5 with a duration of 2 sets the
// counter to 1 second. The delay is counted on the same counter, so with a delay of 0.5 that run
// begins at progress 0.25. Rotation ignores the fraction and starts from 0.
void CanvasAnimation::Starting(float PorcentageToStart) {
  Capture();
  engine::Transform* target = target_.get();
  // A channel with no duration is not armed and its property keeps its present value. An armed one
  // gets its first pose right here, so the object does not show its old state during the delay.
  if (TimeAniPosition > 0) {
    isPositioning = true;
    countertimePosition = TimeAniPosition * PorcentageToStart;
    if (engine::RectTransform* r = rect_.get()) {
      const Vector3 from = _tipoEasePosition == Ease::customValues ? CurvesAt(countertimePosition)
                                                                   : initial_Position;
      // With the offset flag the configured positions are relative to the captured rest position;
      // without it they are local positions in their own right.
      r->setLocalPosition(isOffsetPosition ? starting_position + from : from);
    }
  }
  if (TimeAniScale > 0) {
    isScaling = true;
    countertimeScale = TimeAniScale * PorcentageToStart;
    if (target) target->setLocalScale(initial_scale);
  }
  if (TimeAniRotating > 0) {
    isRotating = true;
    countertimeRotation = 0;
    Vector3 angles = initial_rotation;
    if (_tipoEaseRotating == Ease::custom) angles *= customCurveRotation.Evaluate(0);
    if (target) target->setLocalEulerAngles(angles);
  }
  if (TimeAniAlpha > 0) {
    // Spreads the fades of objects that share the same settings. With a duration of 1 and an
    // amplitude of 0.3, the run lasts between 0.7 and 1.3 seconds. The results go to separate
    // fields, so the configured values stay intact and each start draws anew.
    const float a = DelayTimeAniAlpha_AmplitudDesviacion;
    // Ordering the two bounds makes a negative amplitude work like a positive one.
    const auto deviation = [a] { return engine::Random::Range(std::min(-a, a), std::max(-a, a)); };
    TimeAniAlphaFinal = TimeAniAlpha;
    DelayTimeAniAlphaFinal = DelayTimeAniAlpha;
    if (a != 0) TimeAniAlphaFinal = TimeAniAlpha + deviation();
    // A delay of zero stays exactly zero, so an animation set to begin at once still does; other
    // delays get a draw of their own.
    if (DelayTimeAniAlpha != 0 && a != 0) DelayTimeAniAlphaFinal = DelayTimeAniAlpha + deviation();
    isAlphing = true;
    countertimeAlpha = TimeAniAlpha * PorcentageToStart;
    float alpha = initial_Alpha;
    if (_tipoEaseAlpha == Ease::custom)
      alpha *= customCurveAlpha.Evaluate(countertimeAlpha);
    else if (_tipoEaseAlpha == Ease::customValues)
      alpha = customCurveAlpha.Evaluate(countertimeAlpha);
    SetAlpha(alpha);
  }
  isActive = true;
}

// Shows this component's own object, even when target_manual makes the animation act on another
// one.
void CanvasAnimation::StartingAndShow() {
  gameObject()->SetActive(true);
  Starting(0);
}

// Counters and channel flags are kept; only Update stops advancing them.
void CanvasAnimation::Pause() {
  isActive = false;
}

// Zeroes the four durations, so Starting arms no channel and the next Update that is not held by a
// pause goes straight to Finish. The durations remain zero for later starts too.
void CanvasAnimation::Play() {
  TimeAniPosition = TimeAniScale = TimeAniRotating = TimeAniAlpha = 0;
  isPositioning = isScaling = isRotating = isAlphing = false;
  StartingAndShow();
}

void CanvasAnimation::Update() {
  if (!isActive) return;
  if (isPauseOnSceneControllerPaused) {
    // Without a current mission, as in a menu, there is no pause to respect and the animation runs
    // on.
    const IMission* mission = IMission::Current();
    if (mission && mission->isPaused()) return;
  }
  // Unscaled time keeps an animation moving while the game's time scale is zero.
  const float dt = UseUnScaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  engine::Transform* target = target_.get();
  if (isPositioning) StepPosition(dt);
  if (isScaling) StepScale(target, dt);
  if (isRotating) StepRotation(target, dt);
  if (isAlphing) StepAlpha(dt);
  // Checked after the steps, so Finish runs in the same frame in which the last channel ends. It
  // clears isActive, so it runs once per start.
  if (!isPositioning && !isScaling && !isRotating && !isAlphing) Finish();
}

void CanvasAnimation::StepPosition(float dt) {
  countertimePosition += dt;
  if (countertimePosition < DelayTimeAniPosition) return;
  const float p = Progress(countertimePosition, DelayTimeAniPosition, TimeAniPosition);
  engine::RectTransform* r = rect_.get();
  const Vector3 rest = isOffsetPosition ? starting_position : Vector3();
  // The curves supply the whole path, so the initial and target positions are not used. This
  // branch ends at progress 1 without consulting isLoopPosition.
  if (_tipoEasePosition == Ease::customValues) {
    if (r) r->setLocalPosition(rest + CurvesAt(p));
    if (p >= 1) isPositioning = false;
    return;
  }
  const float v = EaseFunction::EaseValue(_tipoEasePosition, p, &customCurvePosition);
  if (p < 1) {
    // A plain weighted sum: from 0 to 100 with v at 0.25 gives 25. It is not clamped, so an ease
    // value above 1 carries the object past the target.
    if (r) r->setLocalPosition(initial_Position * (1 - v) + target_Position * v + rest);
  } else if (isLoopPosition) {
    // A counter back at zero means the delay is waited out again before each pass.
    countertimePosition = 0;
    if (r) r->setLocalPosition(starting_position);
  } else {
    isPositioning = false;
    if (r) r->setLocalPosition(target_Position + rest);
  }
}

void CanvasAnimation::StepScale(engine::Transform* target, float dt) {
  countertimeScale += dt;
  if (countertimeScale < DelayTimeAniScale) return;
  const float p = Progress(countertimeScale, DelayTimeAniScale, TimeAniScale);
  const float v = EaseFunction::EaseValue(_tipoEase, p, &customCurveScale);
  if (p < 1) {
    if (target) target->setLocalScale(initial_scale * (1 - v) + target_scale * v);
  } else if (isLoopScale) {
    // The scale is not written on this frame; the object holds its last size until the delay has
    // passed again.
    countertimeScale = 0;
  } else {
    isScaling = false;
    // Writes the exact target, since the last blended frame falls short of it and a custom curve
    // need not end at 1.
    if (target) target->setLocalScale(target_scale);
  }
}

void CanvasAnimation::StepRotation(engine::Transform* target, float dt) {
  countertimeRotation += dt;
  if (countertimeRotation < DelayTimeAniRotating) return;
  const float p = Progress(countertimeRotation, DelayTimeAniRotating, TimeAniRotating);
  const float v = EaseFunction::EaseValue(_tipoEaseRotating, p, &customCurveRotation);
  if (p < 1) {
    if (!target) return;
    // Slerp turns directly between two orientations, while the other branch blends each angle.
    // From 0 to 360 degrees the angle blend makes a full turn, whereas slerp sees two equal
    // orientations and does not turn.
    if (isSlerp)
      target->setRotation(
          engine::Quaternion::SlerpUnclamped(engine::Quaternion::Euler(initial_rotation),
                                             engine::Quaternion::Euler(target_rotation), v));
    else
      target->setRotation(
          engine::Quaternion::Euler(initial_rotation * (1 - v) + target_rotation * v));
  } else if (isLoopRotation) {
    countertimeRotation = 0;
  } else {
    isRotating = false;
    if (target) target->setLocalEulerAngles(target_rotation);
    // The listener is told when the rotation ends, which may be before the other channels are done
    // and thus before OnFinished. A looping rotation does not notify it.
    if (IRotationEndListener* card = cartavinculada_onEndRotation.get()) card->Card_EndAnimation();
  }
}

void CanvasAnimation::StepAlpha(float dt) {
  countertimeAlpha += dt;
  if (countertimeAlpha < DelayTimeAniAlphaFinal) return;
  const float p = Progress(countertimeAlpha, DelayTimeAniAlphaFinal, TimeAniAlphaFinal);
  const float v = EaseFunction::EaseValue(_tipoEaseAlpha, p, &customCurveAlpha);
  if (p < 1) {
    // With customValues the curve value is the alpha itself; with the other eases it weighs the
    // initial against the target alpha.
    SetAlpha(_tipoEaseAlpha == Ease::customValues ? v : initial_Alpha * (1 - v) + target_Alpha * v);
    return;
  }
  // A run whose deviation left it no time ends at once, looping or not.
  if (isLoopAlpha && TimeAniAlphaFinal > 0) {
    // Each pass reuses the duration and delay drawn by Starting; no new deviation is drawn between
    // passes.
    countertimeAlpha = 0;
    if (_tipoEaseAlpha == Ease::customValues) {
      initial_Alpha = customCurveAlpha.Evaluate(1);
      target_Alpha = customCurveAlpha.Evaluate(0);
    } else {
      // Swapping the ends makes the fade go back and forth: 0 to 1, then 1 to 0. The swap changes
      // the fields themselves, so a later Starting begins from whichever end is then the initial
      // one.
      std::swap(initial_Alpha, target_Alpha);
    }
    return;
  }
  isAlphing = false;
  float alpha = target_Alpha;
  // The final alpha agrees with the curve's end: a target of 0.8 and a curve ending at 0.5 leave
  // 0.4. With customValues the target is ignored and the curve's last value stands.
  if (_tipoEaseAlpha == Ease::custom)
    alpha *= customCurveAlpha.Evaluate(1);
  else if (_tipoEaseAlpha == Ease::customValues)
    alpha = customCurveAlpha.Evaluate(1);
  SetAlpha(alpha);
}

void CanvasAnimation::Finish() {
  // The follow-up is started without activating its object; if that object is hidden,
  // activateObjectOnFinish or a listener has to show it.
  if (CanvasAnimation* next = activateCanvasOnFinish.get()) next->Starting(0);
  if (engine::GameObject* go = activateObjectOnFinish.get()) go->SetActive(true);
  if (engine::GameObject* go = HideObjectOnFinish.get()) go->SetActive(false);
  // Listeners run after the objects have been switched, so they see the final visibility.
  OnFinished.Invoke();
  isActive = false;
}

// Starting is overloaded, so the cast is needed to pick the form without arguments; the bare
// member name would be ambiguous.
void CanvasAnimation::describe(engine::TypeBuilder<CanvasAnimation>& t) {
  using C = CanvasAnimation;
  t.field("isActiveOnEnable", &C::isActiveOnEnable)
      .field("isActive", &C::isActive)
      .field("isPauseOnSceneControllerPaused", &C::isPauseOnSceneControllerPaused)
      .field("target_manual", &C::target_manual)
      .field("activateCanvasOnFinish", &C::activateCanvasOnFinish)
      .field("activateObjectOnFinish", &C::activateObjectOnFinish)
      .field("HideObjectOnFinish", &C::HideObjectOnFinish)
      .field("TimeAniPosition", &C::TimeAniPosition)
      .field("DelayTimeAniPosition", &C::DelayTimeAniPosition)
      .field("isLoopPosition", &C::isLoopPosition)
      .field("isOffsetPosition", &C::isOffsetPosition)
      .field("_tipoEasePosition", &C::_tipoEasePosition)
      .field("customCurvePosition", &C::customCurvePosition)
      .field("customCurvePositionX", &C::customCurvePositionX)
      .field("customCurvePositionY", &C::customCurvePositionY)
      .field("customCurvePositionZ", &C::customCurvePositionZ)
      .field("initial_Position", &C::initial_Position)
      .field("target_Position", &C::target_Position)
      .field("TimeAniScale", &C::TimeAniScale)
      .field("DelayTimeAniScale", &C::DelayTimeAniScale)
      .field("isLoopScale", &C::isLoopScale)
      .field("_tipoEase", &C::_tipoEase)
      .field("customCurveScale", &C::customCurveScale)
      .field("initial_scale", &C::initial_scale)
      .field("target_scale", &C::target_scale)
      .field("TimeAniRotating", &C::TimeAniRotating)
      .field("DelayTimeAniRotating", &C::DelayTimeAniRotating)
      .field("isLoopRotation", &C::isLoopRotation)
      .field("_tipoEaseRotating", &C::_tipoEaseRotating)
      .field("customCurveRotation", &C::customCurveRotation)
      .field("isSlerp", &C::isSlerp)
      .field("initial_rotation", &C::initial_rotation)
      .field("target_rotation", &C::target_rotation)
      .field("cartavinculada_onEndRotation", &C::cartavinculada_onEndRotation)
      .field("TimeAniAlpha", &C::TimeAniAlpha)
      .field("DelayTimeAniAlpha", &C::DelayTimeAniAlpha)
      .field("DelayTimeAniAlpha_AmplitudDesviacion", &C::DelayTimeAniAlpha_AmplitudDesviacion)
      .field("AffectCanvasGroup", &C::AffectCanvasGroup)
      .field("isLoopAlpha", &C::isLoopAlpha)
      .field("_tipoEaseAlpha", &C::_tipoEaseAlpha)
      .field("customCurveAlpha", &C::customCurveAlpha)
      .field("initial_Alpha", &C::initial_Alpha)
      .field("target_Alpha", &C::target_Alpha)
      .field("UseUnScaledTime", &C::UseUnScaledTime)
      .field("OnFinished", &C::OnFinished)
      .method("Starting", static_cast<void (C::*)()>(&C::Starting))
      .method("StartingAndShow", &C::StartingAndShow)
      .method("Pause", &C::Pause)
      .method("Play", &C::Play)
      .method("Reset", &C::Reset);
}
ENGINE_TYPE(CanvasAnimation);
