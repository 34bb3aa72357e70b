#pragma once
// What the HUD reads of a soldier, so that ui/ needs no soldier header: the alarm indicators
// follow a soldier counting down its alarm through it. EnemyController implements it;
// SoldierViewRef holds one across frames and reads null once the soldier is gone.

#include "engine/core/ref.h"

namespace engine {
class Transform;
}  // namespace engine
class IMission;

class SoldierView {
 public:
  virtual ~SoldierView() = default;
  virtual bool IsDead() const = 0;
  // The share of the alarm countdown still to run, 1 when it starts and 0 when it goes off.
  virtual float AlarmFilled() const = 0;
  // Where its indicator points: the soldier's chest, else the soldier itself.
  virtual const engine::Transform* AlarmPoint() const = 0;
  // The mission the soldier was given; null when none was (the running one is meant).
  virtual IMission* Mission() const = 0;

 protected:
  SoldierView() = default;
  SoldierView(const SoldierView&) = default;
  SoldierView& operator=(const SoldierView&) = default;
};

using SoldierViewRef = engine::InterfaceRef<SoldierView>;
