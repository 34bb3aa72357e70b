/*
 * Builds a weapon from scene-set parameters and, on request, hands the player a raw pointer to it
 * while this component keeps its shared ownership.
 */
#include "combat/player/set_weapon.h"

#include "combat/player/player_control.h"
#include "combat/player/weapon/player_weapon.h"
#include "core/game_object_pool.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"

void SetWeapon::Start() {
  weapon_ = std::make_shared<PlayerWeapon>(WeaponParameters);
  weapon_->LoadParams();
}

void SetWeapon::AssignWeaponToPlayer() {
  PlayerControl* player = engine::FindObjectOfType<PlayerControl>();
  if (!player) return;
  // The request can come before Start has run, so the weapon is built here on demand.
  if (!weapon_) Start();
  player->ChangeWeapon(weapon_.get());
}

void SetWeapon::describe(engine::TypeBuilder<SetWeapon>& t) {
  t.field("WeaponParameters", &SetWeapon::WeaponParameters)
      .method("AssignWeaponToPlayer", &SetWeapon::AssignWeaponToPlayer);
}
ENGINE_TYPE(SetWeapon);
