/*
 * Flies a launched shell, burns its fuse and plays out its explosion. Awake finds the body that
 * Shoot pushes, so it must run first. In the explicit mode Shoot only stores an acceleration in
 * forces, and the next FixedUpdate turns it into velocity. Update counts the fuse and starts boom
 * once, which then runs on its own through several waits.
 */
#include "combat/effects/grenade_projectile.h"

#include <cmath>
#include <memory>
#include <utility>

#include "combat/effects/bullet_trail_misil.h"
#include "combat/effects/explosion_logic.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/effects/scorch_decals.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/type_builder.h"
#include "engine/render/material.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/timescaling.h"

using engine::Vector3;

namespace {
constexpr float kShockWaveRadius = 0.8f;
constexpr float kShockWaveTime = 3;
constexpr float kShockWaveAmplitude = 0.025f;
// Used twice in boom: before the damage records are applied and before the shell is deactivated.
constexpr float kSequenceStep = 0.01f;
}  // namespace

// Falls back to 1 without a scaler, which leaves the formulas at normal pace.
float GrenadeProjectile::SlowMotionFactor() const {
  const TIMESCALING* scaler = TIMESCALING::_instance;
  return scaler ? scaler->InvFactorSlowMotion : 1;
}

void GrenadeProjectile::Awake() {
  rb = GetComponent<engine::Rigidbody>();
  // FixedUpdate adds gravity itself in this mode; leaving the body's own on would count it twice.
  if (engine::Rigidbody* body = rb.get(); body && IgnoreTimeScale) body->useGravity = false;
  tr = transform();
  if (engine::ParticleSystem* smoke = myparticles.get()) smoke->Play();
  myscenecontroller = IMission::Current();
  leaveExplosionMark = ExplosionMarkLayers.value != 0;
}

void GrenadeProjectile::Shoot(const Vector3& direction) {
  if (IgnoreTimeScale) {
    // Dividing by the step cancels the multiplication in FixedUpdate. With ForceMagnitude 20, a
    // step of 0.02 and a factor of 1, this stores 900, and 900 x 0.02 gives a speed of 18.
    forces += direction * (ForceMagnitude * kLaunchShare /
                           (engine::Time::fixedDeltaTime() * SlowMotionFactor()));
  } else if (engine::Rigidbody* body = rb.get()) {
    body->AddForce(direction * ForceMagnitude, engine::ForceMode::Impulse);
  }
  // The fuse is lit in both modes, and another shot starts it again from zero.
  isActivo = true;
  tiempoActual = 0;
}

void GrenadeProjectile::FixedUpdate() {
  if (!IgnoreTimeScale) return;
  engine::Rigidbody* body = rb.get();
  if (!body) return;
  const float inv = SlowMotionFactor();
  acc = engine::Physics::gravity() + forces;
  const float h = engine::Time::fixedDeltaTime() * inv;
  vel = vel + acc * h;
  // The exponents add up to 1 over a second, so the loss does not depend on the step length: a
  // drag of 0.25 leaves a quarter of the speed after one second.
  vel = vel * std::pow(body->drag, h);
  // vel stays in normal-time units; only the body gets the scaled value. With a factor of 2, a vel
  // of 18 becomes 36, and a 0.02 step covers 0.72, as 0.04 s would at normal pace.
  body->setVelocity(vel * inv);
  // Cleared so that the launch push acts for a single step.
  forces = Vector3::zero();
}

void GrenadeProjectile::OnCollisionEnter(const engine::Collision& collision) {
  if (!IgnoreTimeScale) return;
  if (engine::Rigidbody* body = rb.get()) body->setAngularVelocity(Vector3::zero());
  // FixedUpdate overwrites the body's velocity, so a collision lasts only through vel. A relative
  // speed of 10 with a 0.02 step and a factor of 1 changes it by 0.2.
  vel += collision.relativeVelocity * (engine::Time::fixedDeltaTime() * SlowMotionFactor());
}

void GrenadeProjectile::Update() {
  if (!isActivo) return;
  float dt = engine::Time::deltaTime();
  if (IgnoreTimeScale) dt *= SlowMotionFactor();
  tiempoActual += dt;
  // The flag is set only once a particle system is found, so until then the check repeats each
  // active frame.
  if (!particlesStarted)
    if (engine::ParticleSystem* smoke = myparticles.get()) {
      smoke->Play();
      particlesStarted = true;
    }
  if (tiempoActual > TimeBeforeExplosion) {
    StartRoutine(boom());
    // Keeps the next frame from starting a second explosion.
    isActivo = false;
  }
}

engine::Routine<> GrenadeProjectile::boom() {
  engine::Transform* t = transform();
  if (IMission* mission = myscenecontroller.get())
    if (Nadir_LookupFilter* filter = mission->mymegafilter())
      filter->StartShockWave(t->position(), kShockWaveRadius, kShockWaveTime, kShockWaveAmplitude,
                             false);
  co_await engine::WaitSeconds(0.1f);
  co_await engine::EndOfFrame();

  // Read again after the wait, since the shell may have moved on: damage, effect and marks are
  // centred here, while the shock wave used the earlier position.
  const Vector3 at = t->position();
  std::vector<HitData> myhits =
      ExplosionLogic::CalculateExplosionDamage(at, radioExpansion, DamageExplosion, LayerHit);
  engine::GameObject* explosion = nullptr;
  if (const engine::GameObject* tmpl = preloadExplosion.get())
    explosion = engine::Instantiate(tmpl, at, t->rotation());
  else
    engine::Debug::LogWarning("Launcher shell without an explosion template: " +
                              gameObject()->name());
  if (leaveExplosionMark)
    if (engine::GameObject* decal = ScorchDecals::FindDecalObject(explosion)) {
      ScorchDecals::NearbyBoxDecals(
          at, DecalExplosionRadius, ExplosionMarkLayers, *decal, gameObject()->name(),
          std::static_pointer_cast<engine::Material>(ExplosionMarkMaterial.holder()), nullptr);
      // Must follow the marking above, which takes this decal object as its input.
      ScorchDecals::RemoveDecalComponent(*decal);
    }
  co_await engine::WaitSeconds(kSequenceStep);

  ExplosionLogic::SortByPriority(myhits);
  co_await ExplosionLogic::ApplyExplosionDamage(std::move(myhits));

  if (IMission* mission = myscenecontroller.get())
    mission->AvisarOtherEnemiesPlayerDetected(t->position());
  // Has to happen before the shell is deactivated, so that the smoke is not switched off with it.
  if (engine::ParticleSystem* smoke = myparticles.get()) bulletTrailMisil::LeaveSmokeBehind(*smoke);
  co_await engine::WaitSeconds(kSequenceStep);
  gameObject()->SetActive(false);
}

void GrenadeProjectile::hide() {
  gameObject()->SetActive(false);
  // The component stays disabled even if the object is later made active again.
  setEnabled(false);
}

void GrenadeProjectile::describe(engine::TypeBuilder<GrenadeProjectile>& t) {
  using G = GrenadeProjectile;
  t.field("ForceMagnitude", &G::ForceMagnitude)
      .field("TimeBeforeExplosion", &G::TimeBeforeExplosion)
      .field("LayerHit", &G::LayerHit)
      .field("radioExpansion", &G::radioExpansion)
      .field("DamageExplosion", &G::DamageExplosion)
      .field("preloadExplosion", &G::preloadExplosion)
      .field("DecalExplosionRadius", &G::DecalExplosionRadius)
      .field("ExplosionMarkLayers", &G::ExplosionMarkLayers)
      .field("ExplosionMarkMaterial", &G::ExplosionMarkMaterial)
      .field("IgnoreTimeScale", &G::IgnoreTimeScale)
      .field("myparticles", &G::myparticles)
      .method("hide", &G::hide);
}
ENGINE_TYPE(GrenadeProjectile);
