#pragma once
// What every enemy kind answers: soldiers, civilians counted as enemies and the special enemies
// of combat/special_enemies/. EnemyRef holds one across frames: it gives null once the enemy's
// component is destroyed.

#include "engine/core/component.h"
#include "engine/core/ref.h"

class Enemy {
 public:
  virtual ~Enemy() = default;
  virtual void ApplyDifficultyFactorToInitialHealth(float factor) = 0;
  virtual void ApplyDifficultyFactorToHealth(float factor) = 0;
  virtual void ApplyDifficultyFactorToDamage(float factor) = 0;
  virtual void ApplyDifficultyFactorToDamageProbability(float factor) = 0;
  virtual float GetInitialHealth() const = 0;  // the total damage that kills it
  virtual float GetCurrentHealth() const = 0;  // what is left of it
  virtual float GetDamage() const = 0;         // per hit on the player
  virtual float GetDamageProbability() const = 0;
  virtual void SetInitialHealth(float health) = 0;
  virtual void SetCurrentHealth(float health) = 0;
  virtual void SetDamage(float damage) = 0;
  virtual void SetDamageProbability(float prob) = 0;
  virtual int GetWave() const = 0;
  virtual int GetTurn() const = 0;
  virtual bool IsBoss() const = 0;
  virtual bool IsActive() const = 0;
  virtual bool OnlyActiveOnSceneDetected() const = 0;  // joins only once the player is detected

 protected:
  Enemy() = default;
  Enemy(const Enemy&) = default;
  Enemy& operator=(const Enemy&) = default;
};

class EnemyRef {
 public:
  EnemyRef() = default;
  // T is a component that implements Enemy.
  template <class T>
  EnemyRef(T* enemy) : component_(static_cast<engine::Component*>(enemy)), enemy_(enemy) {}

  Enemy* get() const { return component_ ? enemy_ : nullptr; }
  Enemy* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  engine::Component* component() const { return component_.get(); }

 private:
  engine::Ref<engine::Component> component_;
  Enemy* enemy_ = nullptr;
};
