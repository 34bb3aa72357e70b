/*
 * Puts the team multipliers back to their neutral values, and registers that step as an engine
 * reset hook during static initialisation, before any mission code can change them.
 */
#include "combat/player/weapon/team_factor.h"

#include "engine/core/runtime.h"
#include "engine/registry/type_builder.h"

namespace {
// An engine reset is a new run of the application.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { TeamFactor::ResetTeamValues(); });
  return true;
}();
}  // namespace

void TeamFactor::ResetTeamValues() {
  TeamFactorextraclipbullets = 1;
  TeamFactorFastReload = 1;
  TeamFactorPerforationLength = 1;
  TeamFactorDamage = 1;
  // This one is added to the chance, not multiplied, so its neutral value is 0.
  TeamCriticalHit = 0;
  TeamFactorShieldCover = 1;
  TeamFactorGrenadeReaction = 1;
  TeamFactorMineShield = 1;
  TeamFactorAlertTime = 1;
  TeamFactorInitialHealth = 1;
}

void TeamFactor::describe(engine::TypeBuilder<TeamFactor>&) {}
ENGINE_TYPE(TeamFactor);
