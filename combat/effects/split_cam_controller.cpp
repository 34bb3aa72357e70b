/*
 * Slides an object in and out by easing its local position between two offsets from a remembered
 * rest position, and switches a linked camera on and off with it. Activar and Desactivar only set
 * a flag and reset the shared timer; Update does the movement. The camera's own position and aim
 * are set separately by the caller.
 */
#include "combat/effects/split_cam_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"

void SplitCamController::Activar() {
  gameObject()->SetActive(true);
  if (engine::GameObject* cam = CameraObjLinked.get()) cam->SetActive(true);
  // The rest position is captured once, before the first offset is applied; reading it on later
  // calls would add the offsets to an already moved position.
  if (firsttime) {
    tr = transform();
    initialPosition = transform()->localPosition();
    firsttime = false;
  }
  CounterTimePosition = 0;
  isAnimationPosition_In = true;
  // Placed at the start offset at once, without waiting for the first Update.
  transform()->setLocalPosition(initialPosition + AnimationPosInitial);
}

// Both objects stay active here, because Update has to run the slide before switching them off.
void SplitCamController::Desactivar() {
  isAnimationPosition_Out = true;
  CounterTimePosition = 0;
}

void SplitCamController::UpdateCam(engine::Vector3 newpos) {
  if (engine::GameObject* cam = CameraObjLinked.get()) cam->transform()->setPosition(newpos);
}

void SplitCamController::UpdateLookCam(engine::Vector3 newpos) {
  if (engine::GameObject* cam = CameraObjLinked.get()) cam->transform()->LookAt(newpos);
}

void SplitCamController::AnimationPosition(float) {}

void SplitCamController::Update() {
  if (!isAnimationPosition_In && !isAnimationPosition_Out) return;
  CounterTimePosition += engine::Time::deltaTime();
  // A duration of 0 or less counts as finished, which also avoids dividing by zero.
  const float t = TimeAnimationPosition > 0 ? CounterTimePosition / TimeAnimationPosition : 1;
  engine::Transform* me = transform();
  if (isAnimationPosition_In) {
    if (t >= 1) {
      isAnimationPosition_In = false;
      return;
    }
    const float e = EaseFunction::EaseValue(_tipoEasePositionIn, t);
    // With a start offset of 4, a target offset of 0 and e = 0.25, the object sits 3 from rest.
    me->setLocalPosition(initialPosition + AnimationPosInitial * (1 - e) + AnimationPosTarget * e);
    return;
  }
  if (t >= 1) {
    isAnimationPosition_Out = false;
    gameObject()->SetActive(false);
    if (engine::GameObject* cam = CameraObjLinked.get()) cam->SetActive(false);
    return;
  }
  const float e = EaseFunction::EaseValue(_tipoEasePositionOut, t);
  // The same blend with the weights swapped, running from the target offset back to the start
  // offset.
  me->setLocalPosition(initialPosition + AnimationPosInitial * e + AnimationPosTarget * (1 - e));
}

void SplitCamController::describe(engine::TypeBuilder<SplitCamController>& t) {
  using S = SplitCamController;
  t.field("CameraObjLinked", &S::CameraObjLinked)
      .field("AnimationPosInitial", &S::AnimationPosInitial)
      .field("AnimationPosTarget", &S::AnimationPosTarget)
      .field("TimeAnimationPosition", &S::TimeAnimationPosition)
      .field("_tipoEasePositionIn", &S::_tipoEasePositionIn)
      .field("_tipoEasePositionOut", &S::_tipoEasePositionOut)
      .method("Activar", &S::Activar)
      .method("Desactivar", &S::Desactivar);
}
ENGINE_TYPE(SplitCamController);
