#include "meta/tournaments/tournament_mission_temp_data.h"

#include "engine/core/runtime.h"
#include "meta/tournaments/tournament_opponent_difficulty_level.h"
#include "services/analytics/metricas.h"

namespace {
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] {
    TournamentMissionTempData::Reset();
    EventMissionTempData::Reset();
  });
  // The analytics report a duel's end by its result.
  Metricas::SetTournamentResultReader([] { return TournamentMissionTempData::isWIN; });
  return true;
}();
}  // namespace

void TournamentMissionTempData::ClearValues() {
  isactive = false;
  opponentData = {};
  rankedpointsWin = 0;
  isWIN = false;
  completion = 0;
  DifficultyParams.reset();
  Crowns = 0;
  isTimeOut = false;
}

void TournamentMissionTempData::Reset() {
  ClearValues();
  OpponentType = 0;
  opponent_selected_difficult = 0;
  Points1 = 250;
  Points2 = 500;
  Points3 = 900;
  player_lc = 0;
  Points = 0;
}
