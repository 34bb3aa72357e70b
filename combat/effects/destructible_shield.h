#pragma once
// A shield carried by a soldier or placed in the level. A shot passing through it loses the
// shield's thickness; a destroyable shield loses health and breaks at 0, an indestructible one
// tilts away from the hit and springs back.

#include "engine/core/behaviour.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class GameObject;
}

class DestructibleShield : public engine::Behaviour {
 public:
  // Degrees an indestructible shield tilts away from a hit, and the seconds it takes back.
  static constexpr float kTiltDegrees = 5;
  static constexpr float kSpringBackSeconds = 0.1f;

  float Thickness = 0;        // damage a shot loses passing through
  bool isDestroyable = true;  // level value: false makes it tilt instead of breaking
  float Health = 100;         // level value: the damage it can take
  // While the shield stands, its soldier takes no blast damage.
  bool AbsorbExplosionDamage = true;
  bool Destroyed() const { return destroyed_; }

  // The damage the shield can still take.
  float DamageLeft() const { return damageLeft_; }
  void Awake() override;

  void ApplyDamage(float damageToApply, const engine::Vector3& puntoImpacto,
                   const engine::Vector3& directionFuerza);
  // Whether obj is the shield's root or one of its pieces.
  bool IsPartOfTheShield(const engine::GameObject* obj) const;

  static void describe(engine::TypeBuilder<DestructibleShield>& t);

 private:
  engine::Routine<> Tilt(engine::Vector3 direction);
  float damageLeft_ = 100;
  bool destroyed_ = false;
  bool tilting_ = false;
  engine::Quaternion restRotation_;
};
