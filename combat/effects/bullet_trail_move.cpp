/*
 * Finds what a trail launched along its facing will hit, and leaves the impact effects when the
 * flight ends. `StarMoving` fills in the target, normal and object hit, then resets the state that
 * the inherited flight works from. `Arrive` uses those same fields later, so they must stay
 * unchanged while the trail flies.
 */
#include "combat/effects/bullet_trail_move.h"

#include "combat/effects/bullet_holes.h"
#include "combat/effects/destruction_simple.h"
#include "combat/effects/explosion.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"
#include "engine/scene/template_asset.h"

using engine::Vector3;

void bulletTrailMove::Start() {
  if (ActiveOnStart) StarMoving();
}

void bulletTrailMove::StarMoving() {
  engine::Transform* t = transform();
  const Vector3 from = t->position();
  // On a miss `targetNormal`, like `targetpoint`, keeps its earlier value. Clearing `objimpact` is
  // enough to prevent a hole, since `Arrive` asks for it first.
  if (auto hit = engine::Physics::Raycast(from, t->forward(), MaxDistance, LayerHit)) {
    targetpoint = hit->point;
    targetNormal = hit->normal;
    objimpact = hit->collider ? hit->collider->gameObject() : nullptr;
  } else {
    objimpact = nullptr;  // what an earlier shot of this trail hit is not this shot's
  }
  if (engine::GameObject* streak = bulletline.get())
    streak->SetActive(Vector3::Distance(from, targetpoint) > kMinStreakDistance);
  initialpoint = lastpos = from;
  if (t->parent())
    if (engine::GameObject* line = linerenderer.get()) line->SetActive(false);
  // Measured after the ray, because a hit moves `targetpoint`. `FollowWithLine` comes last, once
  // the start, the target and the distance belong to this shot.
  DistanceBet = Vector3::Distance(targetpoint, initialpoint);
  isActive = true;
  if (engine::ParticleSystem* particles = myparticles.get())
    particles->gameObject()->SetActive(true);  // it plays from the first flying frame
  FollowWithLine();
}

void bulletTrailMove::UpdateFlechaTarget(const engine::RaycastHit& hit) {
  MakeArrowAnchor(hit);
}

void bulletTrailMove::Arrive() {
  if (flechaobj) PlaceArrow();
  hide();
  // The hole is an object of its own, so hiding the trail first does not hide it.
  if (objimpact && GenerateBulletHole) bullethole();
  // The leading `::` is needed because the member `Explosion` hides the class of that name here.
  // An empty reference or a behaviour of another type casts to null and sets off nothing.
  if (auto* blast = dynamic_cast<::Explosion*>(Explosion.get()))
    blast->OnExplode(targetpoint, false);
}

void bulletTrailMove::bullethole() {
  engine::GameObject* hit = objimpact.get();
  if (!hit) return;
  // The search goes up through the parents, so a hit on a part of a destructible counts for the
  // whole. With a share of 0.25, about one hit in four leaves a hole.
  DestructionSimple* piece = hit->GetComponentInParent<DestructionSimple>();
  // A destructible shows only its share of the holes.
  if (piece && engine::Random::Range(0.0f, 1.0f) > piece->porcentageVisualizacionImpactos) return;
  auto tmpl = BulletHoles::createdbulletHole(hit->tag());
  if (!tmpl || !tmpl->root()) return;
  // Facing along the surface normal, rolled about it by a whole number of degrees.
  const float roll = static_cast<float>(engine::Random::Range(-180, 180));
  engine::Quaternion rotation = engine::Quaternion::Euler(0, 0, roll);
  // A zero normal gives no facing, so only the roll is used. The order of the product matters: the
  // roll comes first, about the hole's own axis, and the facing then turns the result.
  if (targetNormal.sqrMagnitude() > 0)
    rotation = engine::Quaternion::LookRotation(targetNormal) * rotation;
  engine::GameObject* hole = engine::Instantiate(tmpl->root(), targetpoint, rotation);
  // On anything that is not a destructible the hole stays unparented in the scene.
  if (!piece) return;
  // A hole on a destructible moves and goes with it, or with the object it names.
  if (piece->isTransformParent)
    hole->transform()->SetParent(piece->transform(), true);
  else if (engine::Transform* other = piece->VincularParticulasOtherTransform.get())
    hole->transform()->SetParent(other, true);
}

// A trail that is only deactivated keeps its target, normal and impact object until the next
// launch replaces them.
void bulletTrailMove::destroy() {
  if (DestroyAutomatically)
    engine::Destroy(gameObject());
  else
    gameObject()->SetActive(false);
}

void bulletTrailMove::describe(engine::TypeBuilder<bulletTrailMove>& t) {
  using B = bulletTrailMove;
  t.base<BulletTrailFlight>()
      .field("DestroyAutomatically", &B::DestroyAutomatically)
      .field("ActiveOnStart", &B::ActiveOnStart)
      .field("MaxDistance", &B::MaxDistance)
      .field("GenerateBulletHole", &B::GenerateBulletHole)
      .field("Explosion", &B::Explosion)
      .method("destroy", &B::destroy);
}
ENGINE_TYPE(bulletTrailMove);
