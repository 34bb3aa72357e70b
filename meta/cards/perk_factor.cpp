/*
 * Puts the shared perk values back to neutral, on request and through a reset hook registered at
 * program start.
 */
#include "meta/cards/perk_factor.h"

#include "engine/core/runtime.h"

namespace {
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { PerkFactor::ResetPerkValues(); });
  return true;
}();
}  // namespace

void PerkFactor::ResetPerkValues() {
  // Factors rest at 1, added amounts at 0.
  PerkFactorDamage = 1;
  PerkFactorRegenerateHealth = 0;
  PerkFactorDamageFromGrenades = 1;
  PerkFactorBulletsHeadshot = 0;
  PerkFactorextraclipbullets = 0;
  PerkFactorFastReload = 1;
}
