/*
 * Hides obj_to_activate on Awake, shows it through a routine started by Arrive and hides it again
 * on Leave, all by way of SetShown, which skips an empty reference.
 */
#include "missions/runtime/scripting/activate_object_smart_object.h"

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/scripting/paused_delay.h"

void ActivateObjectSmartObject::Awake() {
  SetShown(false);
}

void ActivateObjectSmartObject::Arrive(engine::GameObject*) {
  StartRoutine(&ActivateObjectSmartObject::ShowAfterDelay);
}

engine::Routine<> ActivateObjectSmartObject::ShowAfterDelay() {
  // The wait belongs to the routine, so Arrive returns at once and the object stays as it is until
  // PausedDelay finishes.
  co_await scripting::PausedDelay(scenecontroller, Delay);
  SetShown(true);
}

void ActivateObjectSmartObject::Leave() {
  SetShown(false);
}

void ActivateObjectSmartObject::SetShown(bool shown) {
  if (engine::GameObject* go = obj_to_activate.get()) go->SetActive(shown);
}

void ActivateObjectSmartObject::describe(engine::TypeBuilder<ActivateObjectSmartObject>& t) {
  using S = ActivateObjectSmartObject;
  t.base<SmartObject>()
      .field("scenecontroller", &S::scenecontroller)
      .field("obj_to_activate", &S::obj_to_activate)
      .field("Delay", &S::Delay);
}
ENGINE_TYPE(ActivateObjectSmartObject);
