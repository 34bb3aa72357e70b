#pragma once
// A level object hidden from the start, shown when an owner arrives (after a delay that stops
// while the mission is paused) and hidden again when it leaves.

#include "engine/core/ref.h"
#include "missions/runtime/scripting/smart_object.h"

class SceneController;

class ActivateObjectSmartObject : public SmartObject {
 public:
  engine::Ref<SceneController> scenecontroller;     // level; without it a delay never ends
  engine::Ref<engine::GameObject> obj_to_activate;  // level, may be empty
  float Delay = 0;

  void Awake() override;
  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  void Leave() override;

  static void describe(engine::TypeBuilder<ActivateObjectSmartObject>& t);

 private:
  engine::Routine<> ShowAfterDelay();
  void SetShown(bool shown);
};
