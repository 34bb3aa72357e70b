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

void TournamentMissionTempData::Reset() {
  OpponentType = 0;
  isactive = false;
  completion = 0;
  isWIN = false;
  isTimeOut = false;
  opponentData = {};
  player_lc = 0;
  DifficultyParams.reset();
}
