#pragma once
// A spider robot of a mission, made from the mission's spider record.

#include "combat/special_enemies/special_enemy.h"
#include "engine/core/ref.h"

class PlayerControl;

class SpiderController : public SpecialEnemy {
 public:
  engine::Ref<PlayerControl> myplayercontroller;
  bool IsActivo = false;

  bool IsActive() const override { return IsActivo; }

  static void describe(engine::TypeBuilder<SpiderController>& t);
};
