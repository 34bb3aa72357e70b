/*
 * Adds damage to the common flight: hit records are gathered before launch, kept through the
 * flight and applied once the arrow is stuck. UpdateFlechaTarget must therefore run while the
 * trail is still at its launch position. Removal and the damage routine may overlap, and
 * removeWhenApplied_ puts the deactivation off until the routine has ended.
 */
#include "combat/effects/bullet_trail_arrow.h"

#include <utility>

#include "combat/effects/explosion_logic.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

using engine::Vector3;

void bulletTrailArrow::UpdateFlechaTarget(const engine::RaycastHit& hit) {
  // Cleared before the anchor check, so a shot that names no object cannot deliver an earlier
  // shot's records.
  myhitscollector.clear();
  if (!MakeArrowAnchor(hit)) return;
  DirectionArrow = (transform()->position() - hit.point).normalized();
  myhitscollector =
      ExplosionLogic::CalculateExplosionDamage(hit.point, kHitRadius, DamageToApply, LayerHit);
}

void bulletTrailArrow::Arrive() {
  if (flechaobj && parentarrow) flecha_clavada();
  hide();
}

void bulletTrailArrow::flecha_clavada() {
  if (!PlaceArrow()) return;
  engine::Transform* arrow = flechaobj->transform();
  // A slight random tilt, so that arrows in one target do not line up.
  const Vector3 tilt(static_cast<float>(engine::Random::Range(-5, 5)),
                     static_cast<float>(engine::Random::Range(-5, 5)),
                     static_cast<float>(engine::Random::Range(-5, 5)));
  arrow->setLocalEulerAngles(arrow->localEulerAngles() + tilt);
  if (myhitscollector.empty()) return;
  std::vector<HitData> hits = std::move(myhitscollector);
  myhitscollector.clear();
  ExplosionLogic::SortByPriority(hits);
  // For a flight along +z the stored direction is (0, 0, -1); with the default force of 1.5 the
  // push becomes (0, 1, 1.5).
  const Vector3 push = DirectionArrow * -multiplierForce + Vector3(0, 1, 0);
  // Cleared before the routine starts, so a removal noted for an earlier arrival does not carry
  // over to this one.
  removeWhenApplied_ = false;
  damage_ = StartRoutine(ApplyArrowDamage(std::move(hits), push));
  if (engine::GameObject* anchor = parentarrow.get())
    if (IMission* mission = IMission::Current())
      mission->AvisarOtherEnemiesPlayerDetected(anchor->transform()->position());
}

engine::Routine<> bulletTrailArrow::ApplyArrowDamage(std::vector<HitData> hits, Vector3 push) {
  co_await ExplosionLogic::ApplyExplosionDamage(std::move(hits), push);
  // Removed from the scheduled calls, not from inside the routine it would stop.
  if (removeWhenApplied_) Invoke("destroy", 0);
}

void bulletTrailArrow::destroy() {
  // While damage is still landing the removal is only noted; ApplyArrowDamage schedules this
  // method again at its end.
  if (applyingDamage()) {
    removeWhenApplied_ = true;
    return;
  }
  removeWhenApplied_ = false;
  gameObject()->SetActive(false);
}

void bulletTrailArrow::describe(engine::TypeBuilder<bulletTrailArrow>& t) {
  using B = bulletTrailArrow;
  t.base<BulletTrailFlight>()
      .field("DamageToApply", &B::DamageToApply)
      .field("multiplierForce", &B::multiplierForce)
      .method("destroy", &B::destroy);
}
ENGINE_TYPE(bulletTrailArrow);
