/*
 * Arrival records the owner and its PlayerControl, null if it has none, and calls RestoreScope
 * only when there is one.
 */
#include "missions/runtime/scripting/hide_scope.h"

#include "combat/player/player_control.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"

void HideScope::Arrive(engine::GameObject* who) {
  owner = who;
  PlayerControl* player = who ? who->GetComponent<PlayerControl>() : nullptr;
  player_ = player;
  if (player) player->RestoreScope();
}

void HideScope::describe(engine::TypeBuilder<HideScope>& t) {
  t.base<SmartObject>();
}
ENGINE_TYPE(HideScope);
