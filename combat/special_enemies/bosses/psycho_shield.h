#pragma once
// Keeps the psychic boss's shield pieces circling around their rest places, with a little noise
// and now and then a jolt.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
template <class C>
class TypeBuilder;
}
class DestructibleShield;

class PsychicShield : public engine::Behaviour {
 public:
  std::vector<engine::Ref<DestructibleShield>> ShieldPieces;
  float NoiseFactor = 1;
  float Amplitude = 1;  // radius of the circle
  float WhiteNoiseThreshold = 0.95f;
  float elapsed = 0;

  void Update() override;

  static void describe(engine::TypeBuilder<PsychicShield>& t);
};
