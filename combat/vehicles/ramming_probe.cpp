/*
 * Sweeps the space ahead of a vehicle in its per-frame update and breaks what stands there through
 * the damage interface of DestructionSimple. A hit passes a chain of filters, and an object that
 * gets through is recorded in objsDestruidos before it is damaged, so later frames skip it.
 */
#include "combat/vehicles/ramming_probe.h"

#include <algorithm>

#include "combat/effects/destruction_simple.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "combat/vehicles/physics_car.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"

using engine::Vector3;

bool CheckCollisionDestruction::AlreadyHit(const DestructionSimple* d) const {
  return std::any_of(objsDestruidos.begin(), objsDestruidos.end(),
                     [d](const engine::Ref<DestructionSimple>& r) { return r.get() == d; });
}

void CheckCollisionDestruction::Update() {
  if (jeepLinked && !jeepLinked->isActivo) return;
  const engine::Transform* t = transform();
  const Vector3 at = t->position(), forward = t->forward(), side = t->right() * 0.5f;
  // The middle ray has a settable length; the side rays start half a unit to the right and left
  // and reach 1 unit whatever distancia is.
  const struct {
    Vector3 from;
    float length;
  } rays[] = {{at, distancia}, {at + side, 1}, {at - side, 1}};
  for (const auto& ray : rays) {
    const auto hit = engine::Physics::Raycast(ray.from, forward, ray.length, raycastLayers);
    if (!hit || !hit->collider) continue;
    engine::GameObject* obj = hit->collider->gameObject();
    // Vehicles and soldiers are not rammed to pieces.
    if (obj->GetComponentInParent<JeepControllerAni>() ||
        obj->GetComponentInParent<JeepController>() || obj->GetComponentInParent<EnemyController>())
      continue;
    // Looked up on the collider's own object, while the vehicle and soldier tests above also
    // search its parents.
    DestructionSimple* d = obj->GetComponent<DestructionSimple>();
    if (!d || d->isDamaged || AlreadyHit(d)) continue;
    objsDestruidos.emplace_back(d);
    // The object receives its own initialDamage as the amount.
    d->ApplyDamage(d->initialDamage, hit->point, forward * 5,
                   engine::Quaternion::LookRotation(forward));
  }
}

void CheckCollisionDestruction::describe(engine::TypeBuilder<CheckCollisionDestruction>& t) {
  using C = CheckCollisionDestruction;
  t.field("raycastLayers", &C::raycastLayers)
      .field("jeepLinked", &C::jeepLinked)
      .field("distancia", &C::distancia);
}
ENGINE_TYPE(CheckCollisionDestruction);
