/*
 * Runs the prop through three phases in one Update: waiting, shaking and flying. Activar must be
 * called first, as it records the rest pose and lets Update past its first test. Two flags hold
 * the phase and two timers the progress, and no phase is ever entered twice.
 */
#include "missions/runtime/scripting/animation_break_air.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scene_controller.h"

// The rest pose is taken here, not at load, so the prop may be moved freely before activation.
void AnimationBreakAir::Activar() {
  isActivo_ = true;
  initialLocalPos_ = transform()->localPosition();
  initialLocalRot_ = transform()->localEulerAngles();
}

void AnimationBreakAir::Update() {
  if (!isActivo_) return;
  if (const SceneController* scene = SceneController::_instance; scene && scene->isPaused) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform* t = transform();
  // vibrationTime_ runs on through delay and shake without a reset, so the shake ends at the sum
  // of both. With a delay of 1 and a total of 2, it shakes from second 1 to second 3.
  if (!isvibration_ && !isflying_) {
    vibrationTime_ += dt;
    if (vibrationTime_ >= vibrationTimeDelay) isvibration_ = true;
  } else if (isvibration_) {
    vibrationTime_ += dt;
    if (vibrationTime_ >= vibrationTimeDelay + vibrationTimeTotal) {
      isvibration_ = false;
      isflying_ = true;
    }
  }
  if (isvibration_) {
    // Each offset is added to the recorded pose, not to the last one, so the shaking can't drift
    // away.
    t->setLocalPosition(initialLocalPos_ + engine::Random::insideUnitSphere() * vibrationAmplitude);
    t->setLocalEulerAngles(initialLocalRot_ +
                           engine::Random::insideUnitSphere() * vibrationRotAmplitude);
  } else if (isflying_) {
    flyingTime_ += dt;
    if (flyingTime_ >= FlyingTimeTotal) {
      gameObject()->SetActive(false);
      setEnabled(false);
      // Leaves before the pose is written again on the object just switched off.
      return;
    }
    // The flight starts from the last shaken pose. fuerza is the current velocity and changes in
    // flight: with y at 3 and a dt of 0.1, the prop rises 0.3, then y drops to 2.02.
    t->setLocalPosition(t->localPosition() + fuerza * dt);
    fuerza += engine::Vector3(0, gravity * dt, 0);
    t->setLocalEulerAngles(t->localEulerAngles() + forceRotation);
  }
}

void AnimationBreakAir::describe(engine::TypeBuilder<AnimationBreakAir>& t) {
  using A = AnimationBreakAir;
  t.field("vibrationAmplitude", &A::vibrationAmplitude)
      .field("vibrationRotAmplitude", &A::vibrationRotAmplitude)
      .field("vibrationTimeDelay", &A::vibrationTimeDelay)
      .field("vibrationTimeTotal", &A::vibrationTimeTotal)
      .field("FlyingTimeTotal", &A::FlyingTimeTotal)
      .field("fuerza", &A::fuerza)
      .field("gravity", &A::gravity)
      .field("forceRotation", &A::forceRotation)
      .method("Activar", &A::Activar);
}
ENGINE_TYPE(AnimationBreakAir);
