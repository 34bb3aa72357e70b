#pragma once
// PerkProjectile: on a projectile of the player's weapon, shows its extra effect from its start
// while the damage perk has raised the weapon's damage.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
template <class C>
class TypeBuilder;
}  // namespace engine
class Projectile;

class PerkProjectile : public engine::Behaviour {
 public:
  engine::Ref<Projectile> myprojectile;
  engine::Ref<engine::GameObject> specialeffect;

  void Start() override;

  static void describe(engine::TypeBuilder<PerkProjectile>& t);
};
