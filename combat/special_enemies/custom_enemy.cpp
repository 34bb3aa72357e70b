#include "combat/special_enemies/custom_enemy.h"

#include "engine/registry/type_builder.h"

DamageState& CustomEnemy::AccumulateDamage(float damage) {
  if (enabled()) accDamage.Book(damage, CurrentHealth);
  return accDamage;
}

void CustomEnemy::CleanAccumulatedDamage() {
  accDamage.Clear(!isDead);
}

void CustomEnemy::describe(engine::TypeBuilder<CustomEnemy>& t) {
  using C = CustomEnemy;
  t.field("isBoss", &C::isBoss)
      .field("showOnStart", &C::showOnStart)
      .field("ActivateOnlyOnSceneDetected", &C::ActivateOnlyOnSceneDetected)
      .field("Delay", &C::Delay)
      .field("Damage", &C::Damage)
      .field("CurrentHealth", &C::CurrentHealth)
      .field("InitialHealth", &C::InitialHealth)
      .field("DamageProbability", &C::DamageProbability);
}
ENGINE_TYPE(CustomEnemy);
