#pragma once
// The multipliers of the perk in play, read by the weapon, hit and life code. The mission
// controller resets them whenever a perk starts or ends.

class PerkFactor {
 public:
  static inline float PerkFactorDamage = 1;              // weapon damage multiplier
  static inline int PerkFactorextraclipbullets = 0;      // bullets added to the clip
  static inline float PerkFactorFastReload = 1;          // reload-time multiplier
  static inline int PerkFactorBulletsHeadshot = 0;       // bullets given back on a headshot
  static inline float PerkFactorRegenerateHealth = 0;    // life regained per second in cover
  static inline float PerkFactorDamageFromGrenades = 1;  // grenade and mine damage to the player

  // Every multiplier back to its value without a perk.
  static void ResetPerkValues();
};
