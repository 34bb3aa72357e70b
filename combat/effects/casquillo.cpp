#include "combat/effects/casquillo.h"

#include <array>
#include <bitset>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

using engine::Quaternion;
using engine::Random;
using engine::Vector3;

namespace {
// A frame's tumble: whole degrees drawn for each axis (x from 1 to 9, y from 2 to 9, z from -10 to
// 9) times 200 x the frame time. Each of the 1,440 draws' turns is worked out once for the frame
// time they were drawn at (the quaternion Transform::Rotate would make of them) and kept while
// the frame time stays the same.
constexpr int kSpinMin[3] = {1, 2, -10};
constexpr int kSpinEnd[3] = {10, 10, 10};
constexpr size_t kSpinCount[3] = {kSpinEnd[0] - kSpinMin[0], kSpinEnd[1] - kSpinMin[1],
                                  kSpinEnd[2] - kSpinMin[2]};

const Quaternion& TumbleTurn(const int (&spin)[3], float scale) {
  struct Turns {
    float scale = 0;
    std::array<Quaternion, kSpinCount[0] * kSpinCount[1] * kSpinCount[2]> turn;
    std::bitset<kSpinCount[0] * kSpinCount[1] * kSpinCount[2]> known;
  };
  static Turns turns;
  if (std::memcmp(&turns.scale, &scale, sizeof scale) != 0) {
    turns.scale = scale;
    turns.known.reset();
  }
  const size_t i = (static_cast<size_t>(spin[0] - kSpinMin[0]) * kSpinCount[1] +
                    static_cast<size_t>(spin[1] - kSpinMin[1])) *
                       kSpinCount[2] +
                   static_cast<size_t>(spin[2] - kSpinMin[2]);
  if (!turns.known[i]) {
    turns.turn[i] = Quaternion::Euler(Vector3(static_cast<float>(spin[0]), static_cast<float>(spin[1]),
                                              static_cast<float>(spin[2])) *
                                      scale);
    turns.known[i] = true;
  }
  return turns.turn[i];
}
}  // namespace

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
  int spin[3];
  for (int a = 0; a < 3; ++a) spin[a] = Random::Range(kSpinMin[a], kSpinEnd[a]);
  t->setLocalRotation(t->localRotation() * TumbleTurn(spin, dt * 200));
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
