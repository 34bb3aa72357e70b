#pragma once
// The bots configuration of a tournament (a data asset a tournament definition names): when the
// simulated users may play, how eager and how busy each strength class is over the tournament.
// The simulation reads it when it plans the users' days.

#include <array>

#include "engine/math/curve.h"
#include "meta/tournaments/data_tournament.h"

class TournamentsBotsData {
 public:
  std::array<bool, 24> PlayTimeBuckets{};         // weekday hours a user may play in
  std::array<bool, 24> PlayTimeBucketsWeekend{};  // the same on Saturdays and Sundays
  TriangleCurve BasePlayDecisionEasy;             // range of the easy users' play decision
  engine::Curve ModeDecisionOverTimeEasy;         // the decision's mode in it, by progress
  engine::Curve GamesPerHourEasy;                 // games a played hour; at 1 the hour's cap
  TriangleCurve BaseWinEasy;                      // not read
  TriangleCurve BasePlayDecisionMedium;
  engine::Curve ModeDecisionOverTimeMedium;
  std::array<float, 3> GamesDistributionEasy{};  // not read
  engine::Curve GamesPerHourNormal;
  TriangleCurve BaseWinMedium;                     // not read
  std::array<float, 3> GamesDistributionMedium{};  // not read
  TriangleCurve BasePlayDecisionHard;
  engine::Curve ModeDecisionOverTimeHard;
  TriangleCurve BaseWinHard;  // not read
  engine::Curve GamesPerHourHard;
  std::array<float, 3> GamesDistributionHard{};  // not read

  static void describe(engine::TypeBuilder<TournamentsBotsData>& t);
};
