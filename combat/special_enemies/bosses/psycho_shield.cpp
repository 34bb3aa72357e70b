/*
 * Each frame moves the pieces still standing half-way towards a target made of their rest place, a
 * point on a circle and noise; the depth stays that of the rest place.
 */
#include "combat/special_enemies/bosses/psycho_shield.h"

#include <cmath>
#include <numbers>

#include "combat/effects/destructible_shield.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"

void PsychicShield::Update() {
  elapsed += engine::Time::deltaTime();
  const float T = engine::Time::time();
  const size_t n = ShieldPieces.size();
  for (size_t i = 0; i < n; ++i) {
    DestructibleShield* piece = ShieldPieces[i].get();
    if (!piece || piece->Destroyed()) continue;
    // Pieces are spread evenly: with four, piece 1 runs a quarter turn ahead of piece 0. Destroyed
    // pieces still count in n, so the others keep their spacing.
    const float a =
        elapsed + static_cast<float>(i) * 2 * std::numbers::pi_v<float> / static_cast<float>(n);
    const engine::Vector3 rest = piece->NeutralPosition();
    // At a threshold of 0.95 about one frame in twenty shifts the noise sample by up to 1, which
    // makes the jolt.
    float w1 = engine::Random::value();
    w1 = w1 > WhiteNoiseThreshold ? engine::Random::value() : 0;
    float w2 = engine::Random::value();
    w2 = w2 > WhiteNoiseThreshold ? engine::Random::value() : 0;
    const float px = engine::Mathf::PerlinNoise(rest.x + T, rest.y + w1);
    const float py = engine::Mathf::PerlinNoise(rest.y + T, rest.x + w2);
    // Noise of 0.5 adds nothing; 0.75 at a NoiseFactor of 1 adds 0.5.
    const engine::Vector3 to(rest.x + std::cos(a) * Amplitude + NoiseFactor * (px - 0.5f) * 2,
                             rest.y + std::sin(a) * Amplitude + NoiseFactor * (py - 0.5f) * 2,
                             rest.z);
    engine::Transform* t = piece->transform();
    t->setLocalPosition(engine::Vector3::Lerp(t->localPosition(), to, 0.5f));
  }
}

void PsychicShield::describe(engine::TypeBuilder<PsychicShield>& t) {
  t.field("ShieldPieces", &PsychicShield::ShieldPieces)
      .field("NoiseFactor", &PsychicShield::NoiseFactor)
      .field("Amplitude", &PsychicShield::Amplitude)
      .field("WhiteNoiseThreshold", &PsychicShield::WhiteNoiseThreshold);
}
ENGINE_TYPE(PsychicShield);
