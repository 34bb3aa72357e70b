/*
 * Hangs a generator's visible reactions on the callbacks of the CustomEnemy beside it. Awake
 * installs the callbacks; from then on the bridge drives everything, and health is read from it
 * and never kept here. A hit raises the casing's glow and a timer lowers it again, while death
 * cancels that timer and swaps the intact body for the wreck.
 */
#include "combat/special_enemies/generator_enemy.h"

#include "combat/special_enemies/canvas_enemy.h"
#include "combat/special_enemies/custom_enemy.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/registry/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"

void GeneratorEnemy::Awake() {
  CustomEnemy* bridge = GetComponent<CustomEnemy>();
  bridge_ = bridge;
  // Without a bridge nothing is hooked up, and the generator stays inert scenery.
  if (!bridge) return;
  bridge->DamageCallback = [this](engine::Transform* part, float damage,
                                  const engine::Vector3& direction, const engine::Vector3& point) {
    OnHit(part, damage, direction, point);
  };
  bridge->DeadCallback = [this] { OnDeath(); };
  bridge->OnPreShowCallback = [this] { StandOnAnchor(); };
  bridge->OnPreActivateCallback = [this] { StandOnAnchor(); };
}

void GeneratorEnemy::StandOnAnchor() {
  CustomEnemy* bridge = bridge_.get();
  if (!bridge || bridge->InitialPath.empty()) return;
  if (engine::Transform* anchor = bridge->InitialPath.front().get())
    transform()->SetPositionAndRotation(anchor->position(), anchor->rotation());
}

void GeneratorEnemy::OnHit(engine::Transform*, float, const engine::Vector3&,
                           const engine::Vector3&) {
  CustomEnemy* bridge = bridge_.get();
  if (!bridge) return;
  SetGlow(kFlashPeak);
  // Restarts the timer: with hits at 0 and 0.06 seconds the glow ends at 0.16, where the first
  // timer alone would have cut it off at 0.10.
  CancelInvoke("EndFlash");
  Invoke("EndFlash", kFlashSeconds);
  if (CanvasEnemy* p = panel.get()) {
    const float full = bridge->GetInitialHealth();
    // With 200 full and 150 left the panel gets 0.25. A full health of 0 counts as all lost, which
    // avoids a division by zero.
    const float lost = full > 0 ? 1 - bridge->GetCurrentHealth() / full : 1;
    p->updateText(lost, CanvasEnemy::LevelLabel(full));
  }
}

void GeneratorEnemy::EndFlash() {
  SetGlow(0);
}

void GeneratorEnemy::OnDeath() {
  // The pending timer is dropped and the glow cleared by hand, so the casing is not left lit.
  CancelInvoke("EndFlash");
  SetGlow(0);
  // The killing hit already told the panel; a death by script tells it here.
  if (CanvasEnemy* p = panel.get()) p->updateDamage(1);
  if (engine::GameObject* body = intact.get()) body->SetActive(false);
  if (engine::GameObject* remains = wreck.get()) remains->SetActive(true);
  if (auto fx = engine::Resources::Load<engine::Template>(kExplosion); fx && fx->root())
    engine::Instantiate(fx->root(), transform()->position(), engine::Quaternion::identity());
}

void GeneratorEnemy::SetGlow(float value) {
  if (engine::Renderer* r = casing.get())
    if (engine::Material* m = r->material()) m->SetFloat("_MultiplierDamage", value);
}

void GeneratorEnemy::describe(engine::TypeBuilder<GeneratorEnemy>& t) {
  using C = GeneratorEnemy;
  // EndFlash is listed because OnHit schedules it by name.
  t.field("panel", &C::panel)
      .field("casing", &C::casing)
      .field("intact", &C::intact)
      .field("wreck", &C::wreck)
      .method("EndFlash", &C::EndFlash);
}
ENGINE_TYPE(GeneratorEnemy);
