#pragma once
// A mech of a mission: a walking, armoured enemy made from the mission's mech record.

#include "combat/special_enemies/special_enemy.h"
#include "engine/core/ref.h"

class PlayerControl;

class MechController : public SpecialEnemy {
 public:
  engine::Ref<PlayerControl> myplayercontroller;
  bool isActivo = false;

  bool IsActive() const override { return isActivo; }

  static void describe(engine::TypeBuilder<MechController>& t);
};
