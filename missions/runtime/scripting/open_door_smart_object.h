#pragma once
// Opens (or closes) a door when an owner arrives or something works it, after an optional delay
// of game time; with CheckAlarm, not once the scene has detected the player. The first of Door,
// DoorAnim and AperturaAnimation that is set is the one it works.

#include "engine/core/ref.h"
#include "missions/runtime/scripting/smart_object.h"

namespace engine {
class Animation;
}
class AperturaPuertas;
class CombineChildren;
class Door;

class OpenDoorSmartObject : public SmartObject {
 public:
  float Delay = 0;
  engine::Ref<engine::Animation> AperturaAnimation;
  engine::Ref<CombineChildren> combined;
  engine::Ref<AperturaPuertas> DoorAnim;
  bool resetDoorAnimRetardoApertura = true;
  engine::Ref<::Door> Door;
  float Speed = 1;  // above 0 opens Door, otherwise closes it; the clip's speed
  bool CheckAlarm = false;

  void Arrive(engine::GameObject* owner) override;
  void Use() override;
  void StopUse() override {}
  void Leave() override {}

  static void describe(engine::TypeBuilder<OpenDoorSmartObject>& t);

 private:
  void Activate();
  bool Detected() const;
  engine::Routine<> ActAfterDelay();
  void Act();
};
