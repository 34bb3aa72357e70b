#pragma once
// Switches another smart object's availability when an owner arrives.

#include "engine/core/ref.h"
#include "missions/runtime/scripting/smart_object.h"

class ActivateSmartObject : public SmartObject {
 public:
  engine::Ref<SmartObject> SOToActive;  // level
  bool Activate = true;                 // the availability it sets

  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  void Leave() override;

  static void describe(engine::TypeBuilder<ActivateSmartObject>& t);
};
