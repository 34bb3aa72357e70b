#pragma once
// Enables a component when an owner arrives or something works it.

#include "engine/core/ref.h"
#include "missions/runtime/scripting/smart_object.h"

class ActivateMonoBehavior : public SmartObject {
 public:
  engine::Ref<engine::Behaviour> Behavior;  // level, may be empty

  void Arrive(engine::GameObject* owner) override;
  void Use() override;
  void StopUse() override {}
  void Leave() override {}

  static void describe(engine::TypeBuilder<ActivateMonoBehavior>& t);
};
