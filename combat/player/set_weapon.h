#pragma once
// A weapon placed in the scene for the player: a scene control hands it to the player's soldier
// (AssignWeaponToPlayer), which then fires it as its current weapon.

#include <memory>

#include "core/cards/data_weapon.h"
#include "engine/core/behaviour.h"

class PlayerWeapon;

class SetWeapon : public engine::Behaviour {
 public:
  ::WeaponParameters WeaponParameters;  // set in the scene

  // Builds the weapon from its parameters and prepares its projectile.
  void Start() override;
  // The scene's player, when there is one, takes the weapon.
  void AssignWeaponToPlayer();

  PlayerWeapon* weapon() const { return weapon_.get(); }

  static void describe(engine::TypeBuilder<SetWeapon>& t);

 private:
  std::shared_ptr<PlayerWeapon> weapon_;
};
