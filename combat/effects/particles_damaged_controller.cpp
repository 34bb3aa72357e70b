#include "combat/effects/particles_damaged_controller.h"

#include "engine/registry/type_builder.h"

// PLACEHOLDER: the stage objects, the destroyed state, debris and explosion come with the damage
// stages' own work; so far the fraction is only remembered.

void ParticlesDamagedController::UpdateDamaged(float valueTo, float /*multiplierShake*/) {
  porcentageDamaged_ = valueTo;
}

void ParticlesDamagedController::describe(engine::TypeBuilder<ParticlesDamagedController>&) {}
ENGINE_TYPE(ParticlesDamagedController);
