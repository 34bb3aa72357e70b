#pragma once
// The multipliers of the player's team formation. They hold for the whole run of the application;
// each mission build overwrites them from the skills of the formation. The component itself
// carries no data.

#include "engine/core/behaviour.h"

class TeamFactor : public engine::Behaviour {
 public:
  static inline float TeamFactorextraclipbullets = 1;   // clip size (multiplier)
  static inline float TeamFactorFastReload = 1;         // reload time (divisor)
  static inline float TeamFactorPerforationLength = 1;  // piercing distance (multiplier)
  static inline float TeamFactorDamage = 1;             // shot damage (multiplier)
  static inline float TeamCriticalHit = 0;              // critical chance (added)
  static inline float TeamFactorShieldCover = 1;        // health of cover destructibles
  static inline float TeamFactorGrenadeReaction = 1;    // flight time of enemy grenades
  static inline float TeamFactorMineShield = 1;         // mine damage to the player (divisor)
  static inline float TeamFactorAlertTime = 1;          // enemies' delay before the alarm
  static inline float TeamFactorInitialHealth = 1;      // the player's starting life

  // Every multiplier back to its start-up value.
  static void ResetTeamValues();

  static void describe(engine::TypeBuilder<TeamFactor>& t);
};
