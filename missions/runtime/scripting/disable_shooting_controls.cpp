/*
 * Switches the player's two commands off on arrival and on at departure through one helper, which
 * works on the player remembered from Arrive because Leave is given no owner.
 */
#include "missions/runtime/scripting/disable_shooting_controls.h"

#include "combat/player/player_control.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"

void DisableShootingControls::Arrive(engine::GameObject* who) {
  owner = who;
  player_ = who ? who->GetComponent<PlayerControl>() : nullptr;
  SetCommands(false);
}

void DisableShootingControls::Leave() {
  owner = nullptr;
  SetCommands(true);
}

void DisableShootingControls::SetCommands(bool enabled) {
  // Skips owners without a PlayerControl and players already gone.
  if (PlayerControl* player = player_.get()) {
    player->EnableShootCommand(enabled);
    player->EnableAlternateCommand(enabled);
  }
}

void DisableShootingControls::describe(engine::TypeBuilder<DisableShootingControls>& t) {
  t.base<SmartObject>();
}
ENGINE_TYPE(DisableShootingControls);
