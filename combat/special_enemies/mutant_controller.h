#pragma once
// A mutant of a mission, made from the mission's mutant record.

#include "combat/special_enemies/special_enemy.h"
#include "engine/core/ref.h"

class PlayerControl;

class MutantController : public SpecialEnemy {
 public:
  engine::Ref<PlayerControl> myplayercontrol;
  bool isActivo = false;

  bool IsActive() const override { return isActivo; }

  static void describe(engine::TypeBuilder<MutantController>& t);
};
