/*
 * Passes the Activate flag to the smart object in SOToActive when an owner arrives; an empty
 * reference is logged as an error.
 */
#include "missions/runtime/scripting/activate_smart_object.h"

#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"

void ActivateSmartObject::Arrive(engine::GameObject* who) {
  owner = who;
  if (SmartObject* so = SOToActive.get())
    so->setIsAvailable(Activate);
  else
    engine::Debug::LogError("ActivateSmartObject '" + name() + "' has no smart object to switch");
}

void ActivateSmartObject::Leave() {
  // Only the owner is forgotten; the availability set on arrival is not put back.
  owner = nullptr;
}

void ActivateSmartObject::describe(engine::TypeBuilder<ActivateSmartObject>& t) {
  t.base<SmartObject>()
      .field("SOToActive", &ActivateSmartObject::SOToActive)
      .field("Activate", &ActivateSmartObject::Activate);
}
ENGINE_TYPE(ActivateSmartObject);
