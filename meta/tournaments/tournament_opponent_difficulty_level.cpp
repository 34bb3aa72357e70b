#include "meta/tournaments/tournament_opponent_difficulty_level.h"

#include "engine/registry/type_builder.h"

void TournamentOpponentDifficultyLevel::describe(
    engine::TypeBuilder<TournamentOpponentDifficultyLevel>& t) {
  using D = TournamentOpponentDifficultyLevel;
  t.field("FactorDamageRelative", &D::FactorDamageRelative)
      .field("FactorFrequencyRelative", &D::FactorFrequencyRelative)
      .field("FactorErrorRelative", &D::FactorErrorRelative)
      .field("FactorPrecissionRelative", &D::FactorPrecissionRelative)
      .field("EasyLevelCombat", &D::EasyLevelCombat)
      .field("HardLevelCombat", &D::HardLevelCombat);
}
ENGINE_TYPE(TournamentOpponentDifficultyLevel);
