/*
 * Registers the difficulty's curves and level steps with the engine's type registry, each under a
 * text name.
 */
#include "meta/tournaments/tournament_opponent_difficulty_level.h"

#include "engine/registry/type_builder.h"

void TournamentOpponentDifficultyLevel::describe(
    engine::TypeBuilder<TournamentOpponentDifficultyLevel>& t) {
  using D = TournamentOpponentDifficultyLevel;
  // The text names are separate from the C++ members: after renaming a member, keep its string,
  // spelling included, or data stored under the old name no longer matches.
  t.field("EasyRelativeLevelCombat", &D::EasyRelativeLevelCombat)
      .field("MediumRelativeLevelCombat", &D::MediumRelativeLevelCombat)
      .field("HardRelativeLevelCombat", &D::HardRelativeLevelCombat)
      .field("FactorDamageRelative", &D::FactorDamageRelative)
      .field("FactorFrequencyRelative", &D::FactorFrequencyRelative)
      .field("FactorErrorRelative", &D::FactorErrorRelative)
      .field("FactorPrecissionRelative", &D::FactorPrecissionRelative)
      .field("EasyLevelCombat", &D::EasyLevelCombat)
      .field("MediumLevelCombat", &D::MediumLevelCombat)
      .field("HardLevelCombat", &D::HardLevelCombat);
}
ENGINE_TYPE(TournamentOpponentDifficultyLevel);
