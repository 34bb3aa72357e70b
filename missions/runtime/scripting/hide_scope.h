#pragma once
// On a player cover point: the arriving player leaves the sniper scope.

#include "engine/core/ref.h"
#include "missions/runtime/scripting/smart_object.h"

class PlayerControl;

class HideScope : public SmartObject {
 public:
  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  void Leave() override { owner = nullptr; }

  static void describe(engine::TypeBuilder<HideScope>& t);

 private:
  engine::Ref<PlayerControl> player_;
};
