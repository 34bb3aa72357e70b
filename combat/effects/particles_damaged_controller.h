#pragma once
// The damage stages of a machine (smoke and fire switched on as damage grows) and its destroyed
// state (objects shown and hidden, loose debris, an explosion and a camera shake).

#include "engine/core/behaviour.h"

class ParticlesDamagedController : public engine::Behaviour {
 public:
  // valueTo: the damaged fraction (0 intact, 1 destroyed); multiplierShake: the camera shake's
  // strength at destruction.
  void UpdateDamaged(float valueTo, float multiplierShake);
  float PorcentageDamaged() const { return porcentageDamaged_; }

  static void describe(engine::TypeBuilder<ParticlesDamagedController>& t);

 private:
  float porcentageDamaged_ = 0;
};
