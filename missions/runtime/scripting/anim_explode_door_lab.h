#pragma once
// A door blown open when the scene starts it: the blast, the intact door swapped for the broken
// one, then the after-effects one by one. All waits are game time.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class AnimExplodeDoorLab : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> puerta_original;   // level
  engine::Ref<engine::GameObject> puerta_destroyed;  // level
  engine::Ref<engine::GameObject> explosionfx;       // level
  std::vector<engine::Ref<engine::GameObject>> Posteffects;
  float ExplosionOnTime = 0.5f;

  void Start() override;

  static void describe(engine::TypeBuilder<AnimExplodeDoorLab>& t);

 private:
  engine::Routine<> Explode();
};
