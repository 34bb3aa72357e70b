#pragma once
// A level marker naming a soldier; it has no behaviour of its own and its fields are not read.

#include <string>

#include "missions/runtime/scripting/smart_object.h"

class KillEnemySmartObject : public SmartObject {
 public:
  bool UseOnLeave = false;
  std::string EnemyName;

  void Arrive(engine::GameObject*) override {}
  void Use() override {}
  void StopUse() override {}
  void Leave() override {}

  static void describe(engine::TypeBuilder<KillEnemySmartObject>& t);
};
