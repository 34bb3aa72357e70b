/*
 * Ties every data member of the bots configuration, including those marked as not read, to a text
 * name in the engine's type description; it computes nothing.
 */
#include "meta/tournaments/simulation/tournaments_bots_data.h"

#include "engine/registry/type_builder.h"

void TournamentsBotsData::describe(engine::TypeBuilder<TournamentsBotsData>& t) {
  using B = TournamentsBotsData;
  // Each string is independent of the member pointer beside it, so renaming a member in the class
  // leaves the registered name as it was. The medium class's hourly curve goes by Normal here,
  // unlike its other fields.
  t.field("PlayTimeBuckets", &B::PlayTimeBuckets)
      .field("PlayTimeBucketsWeekend", &B::PlayTimeBucketsWeekend)
      .field("BasePlayDecisionEasy", &B::BasePlayDecisionEasy)
      .field("ModeDecisionOverTimeEasy", &B::ModeDecisionOverTimeEasy)
      .field("GamesPerHourEasy", &B::GamesPerHourEasy)
      .field("BaseWinEasy", &B::BaseWinEasy)
      .field("BasePlayDecisionMedium", &B::BasePlayDecisionMedium)
      .field("ModeDecisionOverTimeMedium", &B::ModeDecisionOverTimeMedium)
      .field("GamesDistributionEasy", &B::GamesDistributionEasy)
      .field("GamesPerHourNormal", &B::GamesPerHourNormal)
      .field("BaseWinMedium", &B::BaseWinMedium)
      .field("GamesDistributionMedium", &B::GamesDistributionMedium)
      .field("BasePlayDecisionHard", &B::BasePlayDecisionHard)
      .field("ModeDecisionOverTimeHard", &B::ModeDecisionOverTimeHard)
      .field("BaseWinHard", &B::BaseWinHard)
      .field("GamesPerHourHard", &B::GamesPerHourHard)
      .field("GamesDistributionHard", &B::GamesDistributionHard);
}
ENGINE_TYPE(TournamentsBotsData);
