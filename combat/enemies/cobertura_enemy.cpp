/*
 * Keeps the link between a cover, the soldier holding it and the pieces that shield it. Start
 * gathers the pieces and gives each a link back to the cover, and checkIntegridaCobertura counts
 * one destroyed piece per call until the cover is spent. FreeCover then either lets the occupant
 * go at once through Release or, for a death camera, leaves the letting go to waitForFinish. The
 * flag isEmpty and the reference enemyasignado describe the same state, so a release resets both.
 */
#include "combat/enemies/cobertura_enemy.h"

#include <algorithm>

#include "combat/effects/destruction_simple.h"
#include "combat/enemies/enemy_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scripting/smart_object.h"
#include "missions/runtime/scripting/smart_object_owners.h"

void CoberturaEnemy::Start() {
  engine::Transform* t = transform();
  // The sweep is only 0.1 long, so it amounts to a sphere of radioInfluencia around the cover,
  // stretched slightly forward. A collider may sit on a child of its piece, hence the search
  // through the parents.
  for (const engine::RaycastHit& hit :
       engine::Physics::SphereCastAll(t->position(), radioInfluencia, t->forward(), 0.1f)) {
    if (!hit.collider) continue;
    auto* piece = hit.collider->gameObject()->GetComponentInParent<DestructionSimple>();
    if (!piece || !piece->AfectaCoverEnemigos) continue;
    // A piece with several colliders counts once.
    auto same = [piece](const auto& ref) { return ref.get() == piece; };
    if (std::any_of(objs_destruibles_afectanDamaged.begin(), objs_destruibles_afectanDamaged.end(),
                    same))
      continue;
    objs_destruibles_afectanDamaged.emplace_back(piece);
    piece->CoberturaEnemigoAsociada = this;
  }
}

void CoberturaEnemy::checkIntegridaCobertura() {
  if (objs_destruibles_afectanDamaged.empty()) return;
  ++counter_objs_destroyed;
  // The test is for equality, so the cover is damaged once: with three pieces the first two calls
  // return here, the third goes on, and a fourth would return again.
  if (counter_objs_destroyed != static_cast<int>(objs_destruibles_afectanDamaged.size())) return;
  isDamaged = true;
  // The occupant is let go first, so that its search finds it holds no cover.
  if (EnemyController* occupant = enemyasignado.get()) {
    FreeCover();
    occupant->buscarNuevaCobertura();
  }
}

void CoberturaEnemy::Release() {
  // A death camera wait that is still running ends here, so it cannot act on a later reservation.
  deathCamHold.Stop();
  isEmpty = true;
  enemyasignado = nullptr;
}

void CoberturaEnemy::FreeCover() {
  EnemyController* occupant = enemyasignado.get();
  if (!occupant) {
    isEmpty = true;
    return;
  }
  // Only a living occupant leaves the cover's smart objects; a dead one stays their owner.
  SmartObjectOwners::LeaveEnemyCover(AssociatedSmartObject.get(), SmartObjects,
                                     occupant->gameObject(), !occupant->isDead, gameObject());
  // Since deathCamShowed stays set, a second call while the camera shows falls through to Release
  // and cuts the hold short.
  if (occupant->isDead && camaraMuerte && !deathCamShowed && gameObject()->activeInHierarchy()) {
    playDeathCamAnim();
    return;
  }
  Release();
}

void CoberturaEnemy::playDeathCamAnim() {
  deathCamShowed = true;
  deathCamHold = StartRoutine(waitForFinish(deathCamTime));
  if (engine::GameObject* cam = camaraMuerte.get()) cam->SendMessage("ActivateDeathCam");
}

engine::Routine<> CoberturaEnemy::waitForFinish(float time) {
  // The holder is remembered before the wait. If the cover has passed to another soldier by the
  // time it ends, the two references differ and the new holder keeps it.
  engine::Ref<EnemyController> holder = enemyasignado;
  co_await engine::WaitSeconds(time);
  if (enemyasignado.get() == holder.get()) {
    // The fields are reset directly because Release would stop deathCamHold, which is this very
    // routine.
    isEmpty = true;
    enemyasignado = nullptr;
  }
}

void CoberturaEnemy::describe(engine::TypeBuilder<CoberturaEnemy>& t) {
  using C = CoberturaEnemy;
  t.field("AssociatedSmartObject", &C::AssociatedSmartObject)
      .field("SmartObjects", &C::SmartObjects)
      .field("TagToShowOnScene", &C::TagToShowOnScene)
      .field("mission_asociada", &C::mission_asociada)
      .field("Oleada", &C::Oleada)
      .field("grupoCobertura", &C::grupoCobertura)
      .field("tipoCobertura", &C::tipoCobertura)
      .field("isCoverUp", &C::isCoverUp)
      .field("isCoverLowFront", &C::isCoverLowFront)
      .field("isCoverUpBack", &C::isCoverUpBack)
      .field("isCoverUpBackRight", &C::isCoverUpBackRight)
      .field("FrecuencyLaunchGrenades", &C::FrecuencyLaunchGrenades)
      .field("ProbabilityLaunchGrenades", &C::ProbabilityLaunchGrenades)
      .field("OffsetAlturaParabola", &C::OffsetAlturaParabola)
      .field("OffsetPositionTargetZ", &C::OffsetPositionTargetZ)
      .field("OffsetPositionTargetX", &C::OffsetPositionTargetX)
      .field("radioInfluencia", &C::radioInfluencia)
      .field("torretaAsociada", &C::torretaAsociada)
      .field("camaraMuerte", &C::camaraMuerte)
      .method("checkIntegridaCobertura", &C::checkIntegridaCobertura)
      .method("FreeCover", &C::FreeCover);
}
ENGINE_TYPE(CoberturaEnemy);
