#pragma once
// The smart object of a player cover point that holds a mine. Once an owner has arrived at the
// cover it waits, checking every frame, until the mission's player fires; after its own
// activation delay it arms the mine (GrenadeController::Activation), starts the mine's
// appearance move (ObjectAnimation) and its hover ("flyperlin", told "ActivateOn") when the mine
// has them, and is no longer available. It records no owner. On a cover point whose
// TagToShowOnScene is not the loaded mission's id it hides the mine's parent object and turns
// unavailable once the mission is being played.

#include "engine/core/ref.h"
#include "missions/runtime/scripting/smart_object.h"

class GrenadeController;
class PlayerControl;

class MineSmartObject : public SmartObject {
 public:
  engine::Ref<GrenadeController> Mine;  // level
  float ActivationDelay = 1;            // level, seconds after the player's first shot

  void Start() override;
  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  void Leave() override {}

  static void describe(engine::TypeBuilder<MineSmartObject>& t);

 private:
  engine::Routine<> HideOutsideItsMission();
  engine::Routine<> ArmWhenThePlayerFires(engine::Ref<PlayerControl> player);
  bool waiting_ = false;
};
