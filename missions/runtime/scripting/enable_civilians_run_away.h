#pragma once
// Lets the named civilians of the mission flee (one after another, DelayBase seconds after the
// arrival and DelayBetween seconds apart) or forbids them to flee.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "missions/runtime/scripting/smart_object.h"

class SceneController;

class EnableCiviliansRunAway : public SmartObject {
 public:
  std::vector<std::string> CivilianNames;  // object names in the mission's civilian list
  bool EnableRunAway = true;
  bool DoRunAway = true;            // and send them off at once
  engine::Ref<SceneController> SC;  // level
  float DelayBetween = 1;
  float DelayBase = 1;

  void Arrive(engine::GameObject*) override { Use(); }
  void Use() override;
  void StopUse() override {}
  void Leave() override {}

  static void describe(engine::TypeBuilder<EnableCiviliansRunAway>& t);
};
