#pragma once
// The game-services component (one, kept across scene loads: Singleton<AchievementsManager>).
// CheckAchievements unlocks, while the player is signed in to the platform's game services,
// every listed achievement whose saved counter has reached its goal. This edition has no
// game-services client and lists no achievement yet: the player is never signed in, so the check
// unlocks nothing (the game-services layer of platform/ and the list come with the platform
// services).

#include "engine/core/behaviour.h"

class AchievementsManager : public engine::Behaviour {
 public:
  void CheckAchievements();

  static void describe(engine::TypeBuilder<AchievementsManager>& t);
};
