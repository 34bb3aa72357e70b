/*
 * Works one door, reached from both Arrive and Use through Activate, which turns away calls while
 * the object is unavailable or the alarm counts. Act then drives the target, at once or from a
 * delayed routine.
 */
#include "missions/runtime/scripting/open_door_smart_object.h"

#include "combat/effects/combine_children.h"
#include "engine/animation/animation.h"
#include "engine/core/routine.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/scripting/apertura_puertas.h"
#include "missions/runtime/scripting/door.h"
#include "missions/runtime/scripting/legacy_clip.h"

void OpenDoorSmartObject::Arrive(engine::GameObject*) {
  Activate();
}
void OpenDoorSmartObject::Use() {
  Activate();
}

// Without CheckAlarm, or with no scene instance, this is false and the door is worked.
bool OpenDoorSmartObject::Detected() const {
  const SceneController* scene = SceneController::_instance;
  return CheckAlarm && scene && scene->estadoescena == SceneController::EstadosEscena::detectado;
}

void OpenDoorSmartObject::Activate() {
  if (!IsAvailable()) return;
  // Done before the alarm check, so the children are uncombined even when the door is then left
  // alone.
  if (CombineChildren* c = combined.get()) c->UncombineChildrens();
  if (Detected()) return;
  // Each activation starts its own routine, so two of them within the delay make Act run twice.
  if (Delay > 0)
    StartRoutine(&OpenDoorSmartObject::ActAfterDelay);
  else
    Act();
}

engine::Routine<> OpenDoorSmartObject::ActAfterDelay() {
  co_await engine::WaitSeconds(Delay);
  // Asked again because the player may have been detected during the wait.
  if (Detected()) co_return;
  Act();
}

void OpenDoorSmartObject::Act() {
  if (::Door* door = Door.get()) {
    if (Speed > 0)
      door->OpenDoor();
    else
      door->CloseDoor();
  } else if (AperturaPuertas* doors = DoorAnim.get()) {
    // Speed plays no part here: the one effect is a zeroed RetardoApertura, and only while the
    // component is enabled.
    if (resetDoorAnimRetardoApertura && doors->enabled()) doors->RetardoApertura = 0;
  } else if (engine::Animation* anim = AperturaAnimation.get()) {
    if (engine::AnimationState* s = scripting::DefaultClip(*anim)) {
      // The clip's time is left as it is; only its speed is set before it plays.
      s->speed = Speed;
      anim->Play(s->name);
    }
  }
}

void OpenDoorSmartObject::describe(engine::TypeBuilder<OpenDoorSmartObject>& t) {
  using S = OpenDoorSmartObject;
  t.base<SmartObject>()
      .field("Delay", &S::Delay)
      .field("AperturaAnimation", &S::AperturaAnimation)
      .field("combined", &S::combined)
      .field("DoorAnim", &S::DoorAnim)
      .field("resetDoorAnimRetardoApertura", &S::resetDoorAnimRetardoApertura)
      .field("Door", &S::Door)
      .field("Speed", &S::Speed)
      .field("CheckAlarm", &S::CheckAlarm);
}
ENGINE_TYPE(OpenDoorSmartObject);
