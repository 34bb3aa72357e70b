#pragma once
// An enemy drone of a mission, made from the mission's drone record.

#include "combat/special_enemies/special_enemy.h"
#include "engine/core/ref.h"

class PlayerControl;

class dronController : public SpecialEnemy {
 public:
  engine::Ref<PlayerControl> myplayercontroller;
  bool isActivo = false;

  bool IsActive() const override { return isActivo; }

  static void describe(engine::TypeBuilder<dronController>& t);
};
