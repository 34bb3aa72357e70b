/*
 * Enables the component in Behavior, with Arrive simply passing on to Use; an empty Behavior is
 * skipped, and nothing here disables it again.
 */
#include "missions/runtime/scripting/activate_mono_behavior.h"

#include "engine/registry/type_builder.h"

void ActivateMonoBehavior::Arrive(engine::GameObject*) {
  Use();
}

void ActivateMonoBehavior::Use() {
  if (engine::Behaviour* b = Behavior.get()) b->setEnabled(true);
}

void ActivateMonoBehavior::describe(engine::TypeBuilder<ActivateMonoBehavior>& t) {
  t.base<SmartObject>().field("Behavior", &ActivateMonoBehavior::Behavior);
}
ENGINE_TYPE(ActivateMonoBehavior);
