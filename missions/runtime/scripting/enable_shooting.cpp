/*
 * Arrival records the owner and looks for a PlayerControl on it; when there is one, its two
 * commands are re-enabled and its moving flag is cleared, otherwise the stored player becomes
 * null.
 */
#include "missions/runtime/scripting/enable_shooting.h"

#include "combat/player/player_control.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"

void EnableShooting::Arrive(engine::GameObject* who) {
  owner = who;
  PlayerControl* player = who ? who->GetComponent<PlayerControl>() : nullptr;
  player_ = player;
  if (!player) return;
  player->EnableShootCommand(true);
  player->EnableAlternateCommand(true);
  player->isMovingBetweenSpawns = false;
}

void EnableShooting::describe(engine::TypeBuilder<EnableShooting>& t) {
  t.base<SmartObject>();
}
ENGINE_TYPE(EnableShooting);
