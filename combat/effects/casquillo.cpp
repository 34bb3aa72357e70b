#include "combat/effects/casquillo.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

using engine::Random;
using engine::Vector3;

void casquillo::Start() {
  if (PlayAutomatically) Play();
}

void casquillo::Play() {
  fuerza = Vector3(0.1f, Random::Range(1.8f, 2.1f), Random::Range(0.75f, 1.5f));
  isActive = true;
  CancelInvoke("End");  // a casing played again ends a second after its latest throw
  Invoke("End", kLifetime);
}

void casquillo::Update() {
  if (!isActive) return;
  if (IMission* mission = IMission::Current(); mission && mission->isPaused()) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform* t = transform();
  t->setPosition(t->position() + fuerza * dt);
  fuerza.y += gravity * dt;
  const Vector3 spin(static_cast<float>(Random::Range(1, 10)),
                     static_cast<float>(Random::Range(2, 10)),
                     static_cast<float>(Random::Range(-10, 10)));
  t->Rotate(spin * (dt * 200));
}

void casquillo::End() {
  if (DestroyAutomatically) {
    engine::Destroy(gameObject());
    return;
  }
  isActive = false;
  gameObject()->SetActive(false);
}

void casquillo::describe(engine::TypeBuilder<casquillo>& t) {
  using C = casquillo;
  t.field("gravity", &C::gravity)
      .field("DestroyAutomatically", &C::DestroyAutomatically)
      .field("PlayAutomatically", &C::PlayAutomatically)
      .method("Play", &C::Play)
      .method("End", &C::End);
}
ENGINE_TYPE(casquillo);
