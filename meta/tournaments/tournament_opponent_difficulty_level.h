#pragma once
// The difficulty of a tournament opponent or of a campaign chapter (data asset, "Data/Difficulty/"
// per chapter): curves evaluated at a normalised value and the combat levels that bound them.

#include "engine/math/curve.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class TournamentOpponentDifficultyLevel {
 public:
  engine::Curve FactorDamageRelative;
  engine::Curve FactorFrequencyRelative;
  engine::Curve FactorErrorRelative;
  engine::Curve FactorPrecissionRelative;
  int EasyLevelCombat = 0;
  int HardLevelCombat = 0;

  static void describe(engine::TypeBuilder<TournamentOpponentDifficultyLevel>& t);
};
