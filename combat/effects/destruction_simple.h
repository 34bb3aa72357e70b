#pragma once
// A destructible object of the level, or a damageable part of an enemy vehicle. So far it holds
// its health values and the vehicle it belongs to; taking damage and being destroyed come with
// the destruction work.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class JeepControllerAni;

class DestructionSimple : public engine::Behaviour {
 public:
  float initialDamage = 0;                    // full health
  float actualDamage = 0;                     // current health
  bool AfectaCoverCercano = false;            // it protects a nearby player cover point
  engine::Ref<JeepControllerAni> JeepLinked;  // the vehicle it belongs to, may be empty

  static void describe(engine::TypeBuilder<DestructionSimple>& t);
};
