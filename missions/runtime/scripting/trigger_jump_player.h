#pragma once
// A trigger volume that makes the player jump: the player entering it gets the animator trigger
// "jumping".

#include "engine/core/behaviour.h"

class TriggerJumpPlayer : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider* other) override;

  static void describe(engine::TypeBuilder<TriggerJumpPlayer>& t);
};
