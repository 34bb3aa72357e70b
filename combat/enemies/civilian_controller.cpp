#include "combat/enemies/civilian_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scene_controller.h"

void civilianController::ApplyDamage(float damageShoot, float multiplier,
                                     const engine::Vector3& fuerza,
                                     engine::Transform* objetoToApplyForce,
                                     const engine::Vector3& punto, int /*zonebody*/) {
  if (isDead) return;
  damage += damageShoot * multiplier;
  if (damage < damageobjetive) return;
  isDead = true;
  isActivo = false;
  isMoving = false;
  accDamage.IsAlive = false;
  if (objetoToApplyForce) {
    if (auto* body = objetoToApplyForce->GetComponent<engine::Rigidbody>()) {
      body->isKinematic = false;
      body->AddForceAtPosition(fuerza, punto, engine::ForceMode::Impulse);
    }
  }
  SceneController* scene = myscenecontroller ? myscenecontroller.get() : SceneController::_instance;
  if (!scene) return;
  if (IsEnemy)
    scene->AvisoEnemyDead(static_cast<Enemy*>(this));
  else
    scene->HasMatadoCivil(this);
}

void civilianController::CleanAccumulatedDamage() {
  accDamage.Clear(!isDead);
}

namespace {
// A civilian waiting in the build's inactive pool enters the scene.
void EnterScene(engine::Component* c) {
  engine::GameObject* go = c->gameObject();
  if (go->activeInHierarchy()) return;
  engine::Transform* parent = c->transform()->parent();
  if (parent && !parent->gameObject()->activeInHierarchy())
    c->transform()->SetParent(nullptr, true);
  go->SetActive(true);
}
}  // namespace

// PLACEHOLDER: the minimal activation, escape and alarm the mission flow relies on.
engine::Routine<> civilianController::ActivarCivil(float tiempoToActivate) {
  engine::Ref<civilianController> self(this);
  if (tiempoToActivate > 0) co_await engine::WaitSeconds(tiempoToActivate);
  if (!self || isActivo || isDead) co_return;
  EnterScene(this);
  isActivo = true;
}

void civilianController::Huir(float /*tiempotohuir*/) {
  if (!puedeHuir || CaminoDeFuga01.empty()) return;
  if (isToStartMission && isDelayTimeCompleted && !isHuyendo) isHuyendo = true;
}

void civilianController::Alerta() {
  isAlerted = true;
}

void civilianController::describe(engine::TypeBuilder<civilianController>& t) {
  using C = civilianController;
  t.field("IsEnemy", &C::IsEnemy).field("PlayerNoDamage", &C::PlayerNoDamage);
}
ENGINE_TYPE(civilianController);
