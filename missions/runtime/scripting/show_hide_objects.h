#pragma once
// Shows and hides level objects when an owner arrives, after a delay that stops while the mission
// is paused. Created with `check_on_Awake`, it first sets the opposite state.

#include <vector>

#include "engine/core/ref.h"
#include "missions/runtime/scripting/smart_object.h"

class SceneController;

class ShowHideObjects : public SmartObject {
 public:
  engine::Ref<SceneController> scenecontroller;  // level; without it a delay never ends
  bool check_on_Awake = true;
  std::vector<engine::Ref<engine::GameObject>> objs_to_show;
  std::vector<engine::Ref<engine::GameObject>> objs_to_hide;
  float Delay = 0;

  void Awake() override;
  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  void Leave() override {}

  static void describe(engine::TypeBuilder<ShowHideObjects>& t);

 private:
  engine::Routine<> ShowAfterDelay();
  void Apply(bool shown);
};
