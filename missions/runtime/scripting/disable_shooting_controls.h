#pragma once
// On a player cover point: the player's fire and alternate commands are off while it holds it.

#include "engine/core/ref.h"
#include "missions/runtime/scripting/smart_object.h"

class PlayerControl;

class DisableShootingControls : public SmartObject {
 public:
  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  void Leave() override;

  static void describe(engine::TypeBuilder<DisableShootingControls>& t);

 private:
  void SetCommands(bool enabled);
  engine::Ref<PlayerControl> player_;
};
