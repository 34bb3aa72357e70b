#pragma once
// On a player cover point: a hit while the player holds it sends the player on to another cover.
// Every PollingFrequency seconds of game time it compares the player's life with the life at the
// arrival; any loss since then (the player alive) fires the weapon's secondary action and starts
// the run that Change names.

#include "engine/core/ref.h"
#include "missions/runtime/scripting/smart_object.h"

class PlayerControl;

class MoveOnHit : public SmartObject {
 public:
  enum class ChangeCoverType : int { FRONT = 0, LEFT = 1, RIGHT = 2 };
  ChangeCoverType Change = ChangeCoverType::FRONT;
  float PollingFrequency = 1;

  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  void Leave() override;

  static void describe(engine::TypeBuilder<MoveOnHit>& t);

 private:
  engine::Routine<> WatchLife();
  engine::Ref<PlayerControl> player_;
  float life_ = 0;
};
