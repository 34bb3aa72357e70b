#include "combat/player/torreta_controller.h"

#include "combat/effects/bullet_trail_move.h"
#include "combat/effects/destruction_simple.h"
#include "combat/enemies/enemy_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"

void TorretaController::Update() {
  if (isDamaged) return;
  actualSpeedRotating =
      engine::Mathf::Lerp(actualSpeedRotating, targetSpeedRotating_, engine::Time::deltaTime() * 3);
}

void TorretaController::ActivarTorreta() {
  if (auto* destructible = gameObject()->GetComponent<DestructionSimple>())
    destructible->setEnabled(true);
}

void TorretaController::startRotating() {
  targetSpeedRotating_ = 1;
}

void TorretaController::endrotating() {
  targetSpeedRotating_ = 0;
}

void TorretaController::ShootAndSpawnBulletLine(const engine::Vector3& puntofinal) {
  if (actualSpeedRotating < kRPMToFire) return;
  auto tmpl = engine::Resources::Load<engine::Template>(kBulletLine);
  if (!tmpl || !tmpl->root()) return;
  engine::Transform* from = soporte ? soporte.get() : transform();
  engine::GameObject* line = engine::Instantiate(tmpl->root(), from->position(), from->rotation());
  if (auto* mover = line->GetComponent<bulletTrailMove>()) {
    mover->targetpoint = puntofinal;
    mover->StarMoving(puntofinal);
  }
}

void TorretaController::torretaDestruida() {
  isDamaged = true;
  endrotating();
  if (EnemyController* gunner = myenemyasociado.get()) gunner->soltarTorreta();
}

void TorretaController::describe(engine::TypeBuilder<TorretaController>& t) {
  using T = TorretaController;
  t.field("isEmpty", &T::isEmpty)
      .field("isDamaged", &T::isDamaged)
      .field("soporte", &T::soporte)
      .field("posenemypos", &T::posenemypos)
      .method("ActivarTorreta", &T::ActivarTorreta)
      .method("startRotating", &T::startRotating)
      .method("endrotating", &T::endrotating)
      .method("torretaDestruida", &T::torretaDestruida);
}
ENGINE_TYPE(TorretaController);
