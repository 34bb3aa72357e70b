#pragma once
// The bridge through which turrets, lasers and boss parts act as enemies of a mission.

#include <functional>
#include <utility>
#include <vector>

#include "combat/enemies/enemy.h"
#include "combat/player/weapon/hit_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Transform;
struct Vector3;
}  // namespace engine

class CustomEnemy : public engine::Behaviour, public Enemy {
 public:
  int Wave = 0;
  int Turn = 0;
  bool isBoss = false;
  bool isDead = false;
  bool isActive = false;
  bool showOnStart = false;
  bool ActivateOnlyOnSceneDetected = false;
  float Delay = 0;
  // Tuned by the difficulty modifiers.
  float Damage = 0;
  float CurrentHealth = 0;
  float InitialHealth = 0;
  float DamageProbability = 0;
  bool hasTargetMark = false;
  bool AllowTargetMark = true;
  float AlarmTime = 0;
  float DelayDeath = 5;
  std::vector<engine::Ref<engine::Transform>> InitialPath;
  // The owner's settings: turning speeds of its moves and attacks, and the pauses between and
  // lengths of its attacks.
  float Speed = 2;
  float speed_interpoints = 0.5f;
  float speed_onalarm = 0.5f;
  float frequencyShootMin = 1.5f;
  float frequencyShootMax = 3.5f;
  float frequencyShootDurationMin = 1;
  float frequencyShootDurationMax = 3;

  // Set by the owner script: each accepted hit (part hit, damage, shot direction, hit point), after
  // the health was lowered; before the activation's wait, after it; around the early show; and on
  // death.
  std::function<void(engine::Transform*, float, const engine::Vector3&, const engine::Vector3&)>
      DamageCallback;
  std::function<void()> OnPreActivateCallback;
  std::function<void()> OnPostActivateCallback;
  std::function<void()> OnPreShowCallback;
  std::function<void()> OnPostShowCallback;
  std::function<void()> DeadCallback;
  // Set by an owner whose parts hold shares of the health of their own (the laser stack, the
  // double turret): of a hit of `damage` on `part`, with `pending` already booked on that part
  // by shots still on their way, what the enemy's health will lose. Unset: all of it.
  std::function<float(const engine::Transform* part, float damage, float pending)> DamageShare;

  // Activation (run it on this enemy): nothing when already active or dead; else the
  // pre-activation callback, then a count of 0.1 per check that grows only while the mission is
  // not paused (the first check at once, then one every 0.1 s) until it passes `delay` + Delay,
  // then one frame; then it leaves its parent keeping its world pose, turns active and calls the
  // post-activation callback. An enemy that died meanwhile stays dead and inactive.
  engine::Routine<> Activate(float delay);
  // The early show, once: when it is not active and showOnStart is set, showOnStart is cleared,
  // the pre-show callback runs, and `delay` seconds later it leaves its parent (keeping its world
  // pose) and the post-show callback runs. It stays inactive and takes no hits until activated.
  engine::Routine<> ShowbutnotActivate(float delay);
  // Waits `time` seconds and destroys this enemy's object.
  engine::Routine<> waitAndDestroy(float time);
  // A hit lands (ignored unless active): the health drops, the owner's damage callback runs, and
  // the enemy dies when the health is then at or below 0.001.
  void ApplyDamage(engine::Transform* part, float damage, const engine::Vector3& direction,
                   const engine::Vector3& point);
  // Death by script, once, also before any activation: health 0, inactive and dead, the mission
  // told, the death callback.
  void Kill();

  void ApplyDifficultyFactorToInitialHealth(float factor) override { InitialHealth *= factor; }
  void ApplyDifficultyFactorToHealth(float factor) override { CurrentHealth *= factor; }
  void ApplyDifficultyFactorToDamage(float factor) override { Damage *= factor; }
  void ApplyDifficultyFactorToDamageProbability(float factor) override {
    DamageProbability *= factor;
  }
  float GetInitialHealth() const override { return InitialHealth; }
  float GetCurrentHealth() const override { return CurrentHealth; }
  float GetDamage() const override { return Damage; }
  float GetDamageProbability() const override { return DamageProbability; }
  void SetInitialHealth(float health) override { InitialHealth = health; }
  void SetCurrentHealth(float health) override { CurrentHealth = health; }
  void SetDamage(float d) override { Damage = d; }
  void SetDamageProbability(float prob) override { DamageProbability = prob; }
  bool IsBoss() const override { return isBoss; }
  bool IsActive() const override { return isActive; }
  bool OnlyActiveOnSceneDetected() const override { return ActivateOnlyOnSceneDetected; }
  int GetWave() const override { return Wave; }
  int GetTurn() const override { return Turn; }

  // The pending-damage ledger of shots that land after a delay.
  DamageState& GetCurrentAccumulatedDamage() { return accDamage; }
  // Books damage while enabled, on `part` the share the owner's DamageShare gives; not alive once
  // the booked damage reaches the current health, so a shot is foreseen to kill only when it
  // will.
  DamageState& AccumulateDamage(float damage, const engine::Transform* part = nullptr);
  // Booked damage 0; alive while not dead.
  void CleanAccumulatedDamage();
  DamageState accDamage;

  static void describe(engine::TypeBuilder<CustomEnemy>& t);

 private:
  static constexpr float kDeadHealth = 0.001f;  // a hit that leaves this much or less kills
  // What is booked on each part hit since the last landing (for DamageShare).
  std::vector<std::pair<const engine::Transform*, float>> pendingOnParts_;
  static constexpr float kActivationStep = 0.1f;
  // Inactive and dead for good, the mission told once, then the death callback.
  void Die();
};
