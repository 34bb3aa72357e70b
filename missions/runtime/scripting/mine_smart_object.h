#pragma once
// The smart object of a player cover point that holds a mine. Once the player has arrived at the
// cover it waits, checking every frame, until the player fires; after its own activation delay
// it arms the mine (GrenadeController::Activation), starts the mine's appearance move
// (ObjectAnimation) and its hover ("flyperlin", told "ActivateOn") when the mine has them, and
// is no longer available. At a cover point of another mission than the loaded one it hides the
// mine's parent object and is unavailable from the start.

#include "engine/core/ref.h"
#include "missions/runtime/scripting/smart_object.h"

class GrenadeController;
class PlayerControl;

class MineSmartObject : public SmartObject {
 public:
  engine::Ref<GrenadeController> Mine;  // level
  float ActivationDelay = 0;            // level, seconds after the player's first shot

  void Start() override;
  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  void Leave() override {}

  static void describe(engine::TypeBuilder<MineSmartObject>& t);

 private:
  engine::Routine<> ArmWhenThePlayerFires(engine::Ref<PlayerControl> player);
  bool waiting_ = false;
};
