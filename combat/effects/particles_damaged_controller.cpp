/*
 * Turns a damage fraction into visible stages and, once it reaches 1, into a one-time break-up.
 * Awake switches the stage objects off and Start looks up the player; after that the work is done
 * by UpdateDamaged, which its callers feed with the current fraction. The break-up sets a flag
 * that makes later calls return at once, so a destroyed object keeps its last fraction.
 */
#include "combat/effects/particles_damaged_controller.h"

#include "combat/player/player_control.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/type_builder.h"

void ParticlesDamagedController::Awake() {
  for (const auto& stage : particlesToShow)
    if (engine::GameObject* go = stage.get()) go->SetActive(false);
}

void ParticlesDamagedController::Start() {
  myplayercontrol_ = engine::FindObjectOfType<PlayerControl>();
}

void ParticlesDamagedController::UpdateDamaged(float valueTo, float multiplierShake) {
  if (isdamaged_) return;
  const size_t n = particlesToShow.size();
  // Stage i lights above (i + 1) / n: with four stages the thresholds are 0.25, 0.5 and 0.75, so
  // 0.6 lights the first two. Stages are not switched off again when the value falls.
  for (size_t i = 0; i + 1 < n; ++i) {
    engine::GameObject* stage = particlesToShow[i].get();
    if (stage && !stage->activeSelf() &&
        valueTo > static_cast<float>(i + 1) / static_cast<float>(n))
      stage->SetActive(true);
  }
  porcentageDamaged_ = valueTo;
  if (valueTo >= 1) BreakApart(multiplierShake);
}

void ParticlesDamagedController::BreakApart(float multiplierShake) {
  isdamaged_ = true;
  for (const auto& ref : objsShowOnDestroyed)
    if (engine::GameObject* go = ref.get(); go && !go->activeSelf()) go->SetActive(true);
  for (const auto& ref : objsHideOnDestroyed)
    if (engine::GameObject* go = ref.get(); go && go->activeSelf()) go->SetActive(false);
  // Runs after the show and hide loops, so an object just shown can come loose and one just hidden
  // is skipped.
  for (const auto& ref : objsRigidbodyOnDestroyed) {
    engine::GameObject* go = ref.get();
    if (!go || !go->activeSelf()) continue;
    if (!go->GetComponent<engine::Collider>()) go->AddComponent<engine::BoxCollider>();
    if (go->GetComponent<engine::Rigidbody>()) continue;
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->AddForceAtPosition(engine::Random::insideUnitSphere(), go->transform()->position(),
                             engine::ForceMode::Impulse);
  }
  engine::Transform* at = fireExplosionFx.get();
  // Without a place for the explosion there is no camera shake either.
  if (!at) return;
  if (!ExplosionPrefab) ExplosionPrefab.Load(kExplosionTemplate);
  if (const engine::GameObject* prototype = ExplosionPrefab.get())
    engine::Instantiate(prototype, at->position(), engine::Quaternion::identity());
  if (PlayerControl* player = myplayercontrol_.get())
    player->externalShakeEffectValue = multiplierShake * kShakeFactor;
}

void ParticlesDamagedController::describe(engine::TypeBuilder<ParticlesDamagedController>& t) {
  using P = ParticlesDamagedController;
  t.field("particlesToShow", &P::particlesToShow)
      .field("objsShowOnDestroyed", &P::objsShowOnDestroyed)
      .field("objsHideOnDestroyed", &P::objsHideOnDestroyed)
      .field("objsRigidbodyOnDestroyed", &P::objsRigidbodyOnDestroyed)
      .field("fireExplosionFx", &P::fireExplosionFx)
      .field("ExplosionPrefab", &P::ExplosionPrefab);
}
ENGINE_TYPE(ParticlesDamagedController);
