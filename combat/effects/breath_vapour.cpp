/*
 * Hands out copies of a vapour template to a mission's enemies, then drives the copies from their
 * enemies' state. The maker works once, in Start, and links copy and enemy through myenemy; after
 * that the copies run on their own and poll that enemy every frame.
 */
#include "combat/effects/breath_vapour.h"

#include "combat/enemies/enemy_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

void vaho_maker::Start() {
  IMission* mission = myscenecontrol.get();
  engine::GameObject* tmpl = vaho_template.get();
  if (!mission || !tmpl) return;
  for (const auto& ref : mission->map_enemies()) {
    EnemyController* enemy = ref.get();
    if (!enemy || !enemy->Head) continue;
    engine::GameObject* copy = engine::Instantiate(tmpl, enemy->Head.get());
    engine::Transform* t = copy->transform();
    t->setLocalPosition(engine::Vector3(0, 0, 0));
    t->setLocalEulerAngles(engine::Vector3(0, 0, 0));
    if (auto* control = copy->GetComponent<vaho_control>()) control->myenemy = enemy;
  }
  // Done after the loop, so the copies are made while the template is still as the scene set it.
  tmpl->SetActive(false);
}

void vaho_maker::describe(engine::TypeBuilder<vaho_maker>& t) {
  t.field("myscenecontrol", &vaho_maker::myscenecontrol)
      .field("vaho_template", &vaho_maker::vaho_template);
}
ENGINE_TYPE(vaho_maker);

void vaho_control::Start() {
  if (engine::ParticleSystem* p = particles.get())
    p->duration += engine::Random::Range(-1.0f, 1.0f);
}

void vaho_control::Update() {
  EnemyController* enemy = myenemy.get();
  if (!enemy) return;
  engine::ParticleSystem* p = particles.get();
  // Play is repeated whenever the system has run out, so one that does not loop breathes again.
  if (enemy->isActivo && p && !p->isPlaying()) p->Play();
  if (enemy->isDead) {
    if (p) p->Stop();
    gameObject()->SetActive(false);
  }
}

void vaho_control::describe(engine::TypeBuilder<vaho_control>& t) {
  t.field("myenemy", &vaho_control::myenemy).field("particles", &vaho_control::particles);
}
ENGINE_TYPE(vaho_control);
