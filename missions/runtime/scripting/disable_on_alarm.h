#pragma once
// Makes another smart object unavailable when an owner arrives while the scene has detected the
// player. Placed before its target in a cover point's list, it keeps the target from being
// arrived at in the same arrival.

#include "engine/core/ref.h"
#include "missions/runtime/scripting/smart_object.h"

class DisableOnAlarm : public SmartObject {
 public:
  engine::Ref<SmartObject> SOToDisable;  // level

  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  void Leave() override {}

  static void describe(engine::TypeBuilder<DisableOnAlarm>& t);
};
