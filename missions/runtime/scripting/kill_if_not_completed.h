#pragma once
// A point of no return: an owner arriving before the mission's main objective is met kills the
// player, whatever its cover.

#include "combat/player/player_control.h"
#include "engine/core/ref.h"
#include "missions/runtime/scripting/smart_object.h"

class SceneController;

class KillIfNotCompleted : public SmartObject {
 public:
  engine::Ref<::SceneController> SceneController;  // level
  PlayerControl::origenDamage OriginDamage = PlayerControl::origenDamage::enemigo;

  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  void Leave() override {}

  static void describe(engine::TypeBuilder<KillIfNotCompleted>& t);
};
