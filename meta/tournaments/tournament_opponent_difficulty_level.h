#pragma once
// The difficulty of a tournament's opponents, or of a campaign chapter (data asset,
// "Data/Difficulty/" per chapter): curves evaluated at the player's progress or a drawn difficulty
// (0 to 1) and the combat level steps of the easy, medium and hard opponent.

#include "engine/math/curve.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class TournamentOpponentDifficultyLevel {
 public:
  // Factors of the level step of each opponent, by the player's progress.
  engine::Curve EasyRelativeLevelCombat;
  engine::Curve MediumRelativeLevelCombat;
  engine::Curve HardRelativeLevelCombat;
  // Scaling of the opponent's damage, shooting frequency, aiming error and precision.
  engine::Curve FactorDamageRelative;
  engine::Curve FactorFrequencyRelative;
  engine::Curve FactorErrorRelative;
  engine::Curve FactorPrecissionRelative;
  int EasyLevelCombat = 50;
  int MediumLevelCombat = 100;
  int HardLevelCombat = 200;

  static void describe(engine::TypeBuilder<TournamentOpponentDifficultyLevel>& t);
};
