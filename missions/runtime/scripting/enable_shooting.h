#pragma once
// On a player cover point: the arriving player's fire and alternate commands come back on and its
// cover move counts as over.

#include "engine/core/ref.h"
#include "missions/runtime/scripting/smart_object.h"

class PlayerControl;

class EnableShooting : public SmartObject {
 public:
  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  void Leave() override { owner = nullptr; }

  static void describe(engine::TypeBuilder<EnableShooting>& t);

 private:
  engine::Ref<PlayerControl> player_;
};
