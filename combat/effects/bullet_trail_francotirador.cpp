/*
 * Flies a trail forward along its facing until a distance is used up. ActivarBala starts it,
 * either with a target to aim at and measure, or without one, keeping the current facing and
 * distance; Update then moves it and clears isActivo at the end. Nothing is hidden or removed
 * here: the object stays where the last step left it.
 */
#include "combat/effects/bullet_trail_francotirador.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/timescaling.h"

using engine::Vector3;

void bulletTrailFrancotirador::Start() {
  // No target is given, so the flight uses DistanceToTarget as configured; at zero or less it
  // lasts one frame.
  if (PlayOnStart) ActivarBala(0, false, false);
}

void bulletTrailFrancotirador::ActivarBala(float /*DamageTotal*/, bool /*isperforante*/,
                                           bool /*explosiva*/) {
  if (engine::ParticleSystem* particles = myparticles.get()) particles->Play();
  isActivo = true;
}

void bulletTrailFrancotirador::ActivarBala(float DamageTotal, bool isperforante, bool explosiva,
                                           const Vector3& target) {
  engine::Transform* t = transform();
  t->LookAt(target);
  DistanceToTarget = Vector3::Distance(t->position(), target);
  ActivarBala(DamageTotal, isperforante, explosiva);
}

void bulletTrailFrancotirador::Update() {
  if (!isActivo) return;
  float dt = engine::Time::deltaTime();
  if (IgnoreTimeScale)
    if (TIMESCALING* scaler = TIMESCALING::_instance) dt *= scaler->InvFactorSlowMotion;
  engine::Transform* t = transform();
  const Vector3 from = t->position();
  t->setPosition(from + t->forward() * (dt * speed));
  DistanceToTarget -= Vector3::Distance(from, t->position());
  // The last step is not cut short: with 1 m left and a 2 m step, the trail stops 1 m past the
  // target.
  if (DistanceToTarget <= 0) isActivo = false;
  if (!particlesStarted)
    if (engine::ParticleSystem* particles = myparticles.get()) {
      particlesStarted = true;
      particles->Play();
    }
}

void bulletTrailFrancotirador::describe(engine::TypeBuilder<bulletTrailFrancotirador>& t) {
  using B = bulletTrailFrancotirador;
  t.field("speed", &B::speed)
      .field("myparticles", &B::myparticles)
      .field("PlayOnStart", &B::PlayOnStart)
      .field("DistanceToTarget", &B::DistanceToTarget)
      .field("IgnoreTimeScale", &B::IgnoreTimeScale);
}
ENGINE_TYPE(bulletTrailFrancotirador);
