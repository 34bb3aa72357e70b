/*
 * Awake schedules Hiding and Destroy by the names describe registers, and Update leaves the weapon
 * alone until Hiding sets isHiding.
 */
#include "combat/enemies/hide_weapon_on_die.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/type_builder.h"

void HideWeaponOnDie::Awake() {
  tr = transform();
  mybody = gameObject()->GetComponent<engine::Rigidbody>();
  Invoke("Hiding", kHideAfter);
  Invoke("Destroy", kDestroyAfter);
}

void HideWeaponOnDie::Update() {
  if (!isHiding || !tr) return;
  tr->setPosition(tr->position() - engine::Vector3(0, kSinkPerFrame, 0));
}

void HideWeaponOnDie::Hiding() {
  // A kinematic body ignores gravity and contacts, which would otherwise disturb the sinking.
  if (engine::Rigidbody* body = mybody.get()) body->isKinematic = true;
  isHiding = true;
}

void HideWeaponOnDie::Destroy() {
  // Needs the engine:: prefix, since the method's own name hides the free function here.
  engine::Destroy(gameObject());
}

void HideWeaponOnDie::describe(engine::TypeBuilder<HideWeaponOnDie>& t) {
  t.method("Hiding", &HideWeaponOnDie::Hiding).method("Destroy", &HideWeaponOnDie::Destroy);
}
ENGINE_TYPE(HideWeaponOnDie);
