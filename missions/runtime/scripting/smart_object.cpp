/*
 * Holds the shared part of smart objects and a condition that switches the availability of others.
 * Each of the condition's two outcomes passes its own enable list and then its own disable list to
 * SetAvailability.
 */
#include "missions/runtime/scripting/smart_object.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"

// Resolved on each call and null when no owner is recorded, so callers must check the result.
engine::GameObject* SmartObject::Owner() const {
  return owner.get();
}

void SmartObject::describe(engine::TypeBuilder<SmartObject>& t) {
  t.field("type", &SmartObject::type).field("ownerType", &SmartObject::ownerType);
}
ENGINE_TYPE(SmartObject);

void SmartObjectCondition::SetAvailability(const std::vector<engine::Ref<SmartObject>>& list,
                                           const char* listName, bool available) {
  for (size_t i = 0; i < list.size(); ++i) {
    SmartObject* so = list[i].get();
    // An empty slot is logged with its index, counted from 0, and the entries after it are still
    // handled.
    if (!so) {
      engine::Debug::LogError("smart object condition '" + name() + "': entry " +
                              std::to_string(i) + " of " + listName + " is empty");
      continue;
    }
    so->setIsAvailable(available);
  }
}

// The disable list is applied last, so an object named in both ends up unavailable.
void SmartObjectCondition::OnConditionMet() {
  SetAvailability(SOsToEnableOnTrue, "SOsToEnableOnTrue", true);
  SetAvailability(SOsToDisableOnTrue, "SOsToDisableOnTrue", false);
}

// Does not undo OnConditionMet: an object changed there keeps its state unless one of these two
// lists names it too.
void SmartObjectCondition::OnConditionFailed() {
  SetAvailability(SOsToEnableOnFalse, "SOsToEnableOnFalse", true);
  SetAvailability(SOsToDisableOnFalse, "SOsToDisableOnFalse", false);
}

void SmartObjectCondition::describe(engine::TypeBuilder<SmartObjectCondition>& t) {
  t.base<SmartObject>()
      .field("SOsToEnableOnTrue", &SmartObjectCondition::SOsToEnableOnTrue)
      .field("SOsToDisableOnTrue", &SmartObjectCondition::SOsToDisableOnTrue)
      .field("SOsToEnableOnFalse", &SmartObjectCondition::SOsToEnableOnFalse)
      .field("SOsToDisableOnFalse", &SmartObjectCondition::SOsToDisableOnFalse);
}
ENGINE_TYPE(SmartObjectCondition);
