#pragma once
// What every enemy kind answers: soldiers, civilians counted as enemies and the special enemies
// of combat/special_enemies/. EnemyRef holds one across frames: it gives null once the enemy's
// component is destroyed.

#include "engine/core/component.h"
#include "engine/core/ref.h"

class Enemy {
 public:
  virtual ~Enemy() = default;
  virtual float GetInitialHealth() const = 0;
  virtual float GetCurrentHealth() const = 0;
  virtual bool IsBoss() const = 0;
  virtual bool IsActive() const = 0;
  virtual bool OnlyActiveOnSceneDetected() const = 0;
  virtual int GetWave() const = 0;
  virtual int GetTurn() const = 0;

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
