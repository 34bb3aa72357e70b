/*
 * Takes an enemy from waiting through activation to death, and keeps its health beside a ledger of
 * damage that has been booked but has not landed. Activate and ShowbutnotActivate both detach the
 * object from its parent, but only Activate sets isActive, without which ApplyDamage ignores hits.
 * ApplyDamage and Kill test isDead before they call Die, so death is handled once. The routines
 * hold a Ref to their own object and test it after a wait before they touch a member.
 */
#include "combat/special_enemies/custom_enemy.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

DamageState& CustomEnemy::AccumulateDamage(float damage, const engine::Transform* part) {
  if (!enabled()) return accDamage;
  if (DamageShare) {
    auto it = std::find_if(pendingOnParts_.begin(), pendingOnParts_.end(),
                           [part](const auto& p) { return p.first == part; });
    // The iterator is taken from insert, because growing the vector invalidates the old one.
    if (it == pendingOnParts_.end()) it = pendingOnParts_.insert(it, {part, 0.0f});
    // For a part that can lose 30, an owner may answer 20 to a first shot of 20 and 10 to a second
    // one, seeing 20 pending; the ledger then books 30, not 40.
    const float share = DamageShare(part, damage, it->second);
    it->second += share;
    damage = share;
  }
  accDamage.Book(damage, CurrentHealth);
  return accDamage;
}

void CustomEnemy::CleanAccumulatedDamage() {
  accDamage.Clear(!isDead);
  // Cleared together with the ledger; entries left behind would make DamageShare count shots that
  // are no longer pending.
  pendingOnParts_.clear();
}

// The routines below are run by the mission controller (the enemy waits in the inactive pool,
// where it cannot run routines of its own): the enemy may be gone after any wait.

engine::Routine<> CustomEnemy::Activate(float delay) {
  engine::Ref<CustomEnemy> self(this);
  if (isActive || isDead) co_return;
  if (OnPreActivateCallback) OnPreActivateCallback();
  // The callback may have destroyed this enemy.
  if (!self) co_return;
  const double total = static_cast<double>(delay) + Delay;
  for (int steps = 0;;) {
    const IMission* scene = IMission::Current();
    if (!scene || !scene->isPaused()) ++steps;
    // Whole steps are counted, so no rounding error builds up, and the margin stops a tiny
    // difference from ending the count early. A total of 0 passes at the first check without a
    // wait; 0.2 passes at the third, after two waits.
    if (steps * static_cast<double>(kActivationStep) > total + 1e-6) break;
    co_await engine::WaitSeconds(kActivationStep);
    if (!self) co_return;
  }
  co_await engine::NextFrame();
  // Killed while it was counting: a dead enemy never turns active again.
  if (!self || isDead) co_return;
  transform()->SetParent(nullptr, true);
  isActive = true;
  if (OnPostActivateCallback) OnPostActivateCallback();
}

engine::Routine<> CustomEnemy::ShowbutnotActivate(float delay) {
  engine::Ref<CustomEnemy> self(this);
  if (isActive || !showOnStart) co_return;
  // Cleared before the wait, so a second call made meanwhile returns at once.
  showOnStart = false;
  if (OnPreShowCallback) OnPreShowCallback();
  co_await engine::WaitSeconds(delay);
  if (!self) co_return;
  transform()->SetParent(nullptr, true);
  if (OnPostShowCallback) OnPostShowCallback();
}

engine::Routine<> CustomEnemy::waitAndDestroy(float time) {
  engine::Ref<CustomEnemy> self(this);
  co_await engine::WaitSeconds(time);
  if (self) engine::Destroy(gameObject());
}

void CustomEnemy::ApplyDamage(engine::Transform* part, float damage,
                              const engine::Vector3& direction, const engine::Vector3& point) {
  if (!isActive) return;
  // Health is not held at 0 and may go negative; a remainder such as 0.0005 counts as dead.
  CurrentHealth -= damage;
  if (DamageCallback) DamageCallback(part, damage, direction, point);
  // The callback may have healed it or killed it already.
  if (CurrentHealth <= kDeadHealth && !isDead) Die();
}

void CustomEnemy::Kill() {
  if (isDead) return;
  // Set before Die, so the mission and the death callback read a health of 0.
  CurrentHealth = 0;
  Die();
}

void CustomEnemy::Die() {
  // Both flags change before anyone is told, so a callback that calls ApplyDamage or Kill again
  // cannot cause a second death.
  isActive = false;
  isDead = true;
  if (IMission* scene = IMission::Current()) scene->EnemyDead(this);
  if (DeadCallback) DeadCallback();
}

void CustomEnemy::describe(engine::TypeBuilder<CustomEnemy>& t) {
  using C = CustomEnemy;
  // isActive and isDead are left out, being states that the routines and Die set.
  t.field("Wave", &C::Wave)
      .field("Turn", &C::Turn)
      .field("isBoss", &C::isBoss)
      .field("showOnStart", &C::showOnStart)
      .field("ActivateOnlyOnSceneDetected", &C::ActivateOnlyOnSceneDetected)
      .field("Delay", &C::Delay)
      .field("Damage", &C::Damage)
      .field("CurrentHealth", &C::CurrentHealth)
      .field("InitialHealth", &C::InitialHealth)
      .field("DamageProbability", &C::DamageProbability)
      .field("hasTargetMark", &C::hasTargetMark)
      .field("AllowTargetMark", &C::AllowTargetMark)
      .field("AlarmTime", &C::AlarmTime)
      .field("DelayDeath", &C::DelayDeath)
      .field("InitialPath", &C::InitialPath)
      .field("Speed", &C::Speed)
      .field("speed_interpoints", &C::speed_interpoints)
      .field("speed_onalarm", &C::speed_onalarm)
      .field("frequencyShootMin", &C::frequencyShootMin)
      .field("frequencyShootMax", &C::frequencyShootMax)
      .field("frequencyShootDurationMin", &C::frequencyShootDurationMin)
      .field("frequencyShootDurationMax", &C::frequencyShootDurationMax);
}
ENGINE_TYPE(CustomEnemy);
