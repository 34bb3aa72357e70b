#pragma once
// The ramming probe of a vehicle: three short rays ahead of it wreck every destructible object
// they touch, once each; parts of vehicles (physics cars too) and soldiers are left alone.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/layer_mask.h"

class DestructionSimple;
class JeepControllerAni;

class CheckCollisionDestruction : public engine::Behaviour {
 public:
  std::vector<engine::Ref<DestructionSimple>> objsDestruidos;  // already hit by this probe
  engine::LayerMask raycastLayers;
  engine::Ref<JeepControllerAni> jeepLinked;  // optional: the probe works while it rides
  float distancia = 0.5f;                     // length of the middle ray

  void Update() override;

  static void describe(engine::TypeBuilder<CheckCollisionDestruction>& t);

 private:
  bool AlreadyHit(const DestructionSimple* d) const;
};
