#pragma once
// On an enemy cover: the arriving soldier holds its fire until it leaves.

#include "engine/core/ref.h"
#include "missions/runtime/scripting/smart_object.h"

class EnemyController;

class DisableEnemyShootingSO : public SmartObject {
 public:
  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  void Leave() override;

  static void describe(engine::TypeBuilder<DisableEnemyShootingSO>& t);

 private:
  engine::Ref<EnemyController> enemy_;
};
