#pragma once
// A trigger volume that frees what enters it: an object of the trigger layers is detached from
// its parent and becomes a root of the scene.

#include "engine/core/behaviour.h"
#include "engine/math/layer_mask.h"

class OnTriggerParentNull : public engine::Behaviour {
 public:
  engine::LayerMask TriggerLayers;

  void OnTriggerEnter(engine::Collider* other) override;

  static void describe(engine::TypeBuilder<OnTriggerParentNull>& t);
};
