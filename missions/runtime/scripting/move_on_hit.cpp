/*
 * Records the player's life on arrival and polls it in a routine that ends with the first loss it
 * acts on. Leave stops that routine, so a hit after leaving starts no run.
 */
#include "missions/runtime/scripting/move_on_hit.h"

#include "combat/player/player_control.h"
#include "combat/player/weapon/iweapon_control.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/registry/type_builder.h"

void MoveOnHit::Arrive(engine::GameObject* who) {
  owner = who;
  PlayerControl* player = who ? who->GetComponent<PlayerControl>() : nullptr;
  player_ = player;
  if (!player) return;
  // This baseline stays fixed for the whole watch: after arriving with 80, a poll that reads 75
  // triggers the move, while 80 or more keeps waiting.
  life_ = player->actual_life;
  StartRoutine(&MoveOnHit::WatchLife);
}

engine::Routine<> MoveOnHit::WatchLife() {
  for (;;) {
    // The wait comes first, so the earliest reaction is one period after the arrival.
    co_await engine::WaitSeconds(PollingFrequency);
    PlayerControl* player = player_.get();
    if (!player) co_return;
    if (player->actual_life < life_ && !player->isDead) {
      if (IWeaponControl* weapon = player->WeaponControl()) weapon->ActionSecondary();
      switch (Change) {
        case ChangeCoverType::FRONT:
          player->nextSpawnFront();
          break;
        case ChangeCoverType::LEFT:
          player->nextSpawnLeft();
          break;
        case ChangeCoverType::RIGHT:
          player->nextSpawnRight();
          break;
      }
      // One move per watch; the next arrival takes a new baseline.
      co_return;
    }
  }
}

void MoveOnHit::Leave() {
  owner = nullptr;
  StopAllRoutines();
}

void MoveOnHit::describe(engine::TypeBuilder<MoveOnHit>& t) {
  t.base<SmartObject>()
      .field("Change", &MoveOnHit::Change)
      .field("PollingFrequency", &MoveOnHit::PollingFrequency);
}
ENGINE_TYPE(MoveOnHit);
