#include "combat/effects/destructible_shield.h"

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"

void DestructibleShield::Awake() {
  damageLeft_ = Health;
}

void DestructibleShield::ApplyDamage(float damageToApply, const engine::Vector3& /*puntoImpacto*/,
                                     const engine::Vector3& directionFuerza) {
  if (isDestroyable) {
    if (damageLeft_ <= 0) return;
    damageLeft_ -= damageToApply;
    if (damageLeft_ <= 0) {
      damageLeft_ = 0;
      destroyed_ = true;
      gameObject()->SetActive(false);  // broken
    }
    return;
  }
  if (tilting_) return;
  StartRoutine(&DestructibleShield::Tilt, directionFuerza);
}

// Tilts the shield's top away from the hit, then springs back to where it stood.
engine::Routine<> DestructibleShield::Tilt(engine::Vector3 direction) {
  engine::Transform* t = transform();
  const engine::Vector3 flat(direction.x, 0, direction.z);
  if (flat.sqrMagnitude() <= 0) co_return;
  tilting_ = true;
  restRotation_ = t->rotation();
  const engine::Vector3 axis = engine::Vector3::Cross(engine::Vector3::up(), flat.normalized());
  const engine::Quaternion tilted =
      engine::Quaternion::AngleAxis(kTiltDegrees, axis) * restRotation_;
  t->setRotation(tilted);
  float elapsed = 0;
  while (elapsed < kSpringBackSeconds) {
    co_await engine::NextFrame();
    elapsed += engine::Time::deltaTime();
    t->setRotation(engine::Quaternion::Lerp(tilted, restRotation_, elapsed / kSpringBackSeconds));
  }
  t->setRotation(restRotation_);
  tilting_ = false;
}

bool DestructibleShield::IsPartOfTheShield(const engine::GameObject* obj) const {
  return obj && obj->transform()->IsChildOf(transform());
}

void DestructibleShield::describe(engine::TypeBuilder<DestructibleShield>& t) {
  using S = DestructibleShield;
  t.field("Thickness", &S::Thickness)
      .field("isDestroyable", &S::isDestroyable)
      .field("Health", &S::Health);
}
ENGINE_TYPE(DestructibleShield);
