#pragma once
// A part of a spider robot: its own health and pending-damage ledger, and the robot it belongs
// to. A collider with a part among its parents is a target of the player's crosshair.

#include "combat/player/weapon/hit_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class SpiderController;

class SpiderPart : public engine::Behaviour {
 public:
  engine::Ref<SpiderController> Root;
  float damage_global = 0;  // the part's remaining health
  DamageState accDamage;

  static void describe(engine::TypeBuilder<SpiderPart>& t);
};
