/*
 * Shakes the crate model around its starting place until startAnimation clears tembleque, then
 * switches prepared effect objects on as the other handlers are called. The handlers don't check
 * that they run in order, and each skips a reference that is unset. Only tembleque and initialpos
 * carry state from one call to the next.
 */
#include "meta/economy/cofre_open_event.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/registry/type_builder.h"
#include "meta/economy/canvas_ui_recompensa.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& obj) {
  if (engine::GameObject* go = obj.get()) go->SetActive(true);
}
}  // namespace

void cofreopenEvent::Start() {
  initialpos = transform()->localPosition();
  tembleque = true;
}

void cofreopenEvent::Update() {
  if (!tembleque) return;
  // Each frame draws a new target up to 7 units from the resting place and covers only part of the
  // way: at 60 frames a second t is 3/60 = 0.05. The clamp keeps a frame longer than a third of a
  // second from overshooting the target.
  const engine::Vector3 target = initialpos + engine::Random::insideUnitSphere() * kShakeRadius;
  const float t = std::clamp(kShakeRate * engine::Time::deltaTime(), 0.0f, 1.0f);
  transform()->setLocalPosition(engine::Vector3::Lerp(transform()->localPosition(), target, t));
}

void cofreopenEvent::startAnimation() {
  Show(animationStart);
  tembleque = false;
  for (const auto& p : iniitalparticles)
    if (engine::ParticleSystem* ps = p.get()) ps->Stop();
}

void cofreopenEvent::CofreOpen() {
  if (CanvasUIRecompensa* screen = uirecompensa.get()) screen->CofreOpen();
}

void cofreopenEvent::EffectParticles() {
  Show(effectflashobj);
}

void cofreopenEvent::openparts(int partid) {
  // The index comes from outside, so the sign is tested before the cast to size_t; an index
  // without an entry shows nothing.
  if (partid >= 0 && partid < static_cast<int>(particles_openparts.size()))
    Show(particles_openparts[static_cast<size_t>(partid)]);
}

void cofreopenEvent::EndAnimation() {
  Show(animationOut);
  Invoke("HideCofre", kHideDelay);
}

void cofreopenEvent::HideCofre() {
  const CanvasUIRecompensa* screen = uirecompensa.get();
  // Prefers the model the reward screen holds; without a screen or a model, this component's own
  // object is hidden instead.
  engine::GameObject* model = screen ? screen->cofreInstantiated.get() : nullptr;
  (model ? model : gameObject())->SetActive(false);
}

void cofreopenEvent::describe(engine::TypeBuilder<cofreopenEvent>& t) {
  using C = cofreopenEvent;
  t.field("effectflashobj", &C::effectflashobj)
      .field("iniitalparticles", &C::iniitalparticles)
      .field("particles_openparts", &C::particles_openparts)
      .field("animationStart", &C::animationStart)
      .field("animationOut", &C::animationOut)
      .method("startAnimation", &C::startAnimation)
      .method("CofreOpen", &C::CofreOpen)
      .method("EffectParticles", &C::EffectParticles)
      .method("openparts", &C::openparts)
      .method("EndAnimation", &C::EndAnimation)
      .method("HideCofre", &C::HideCofre);
}
ENGINE_TYPE(cofreopenEvent);
