/*
 * Sets up, clears and resets the static values that describe the current duel. A reset hook
 * returns them to their starting state with the engine, and the analytics read the win flag
 * through a function registered here. For a mission played on its own, the two CreateTestData
 * overloads fill in the opponent, one with constants and one from debug values and the tournament
 * list.
 */
#include "meta/tournaments/tournament_mission_temp_data.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/select_opponent_controller.h"
#include "meta/tournaments/tournament_opponent_difficulty_level.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "services/analytics/metricas.h"

namespace {
// Initialising this constant runs the lambda during static initialisation, which is what registers
// both callbacks. The reader looks at `isWIN` when called, so it reports the value of that moment.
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

void TournamentMissionTempData::CreateTestData() {
  opponentData = {};
  opponentData.LevelCombat = kTestOpponentLevel;
  opponentData.name = kTestOpponentName;
  opponentData.icon_id = 0;
  opponent_selected_difficult = 0;
  isactive = true;
}

void TournamentMissionTempData::CreateTestData(MissionConfigData& missionconfig) {
  // Without a loaded document the values already in `missionconfig` are used.
  if (const pugi::xml_document* doc = MLoadMission::xmlDoc())
    MLoadMission::fill_debug_tournamentdata(*doc, missionconfig);
  const std::shared_ptr<DataTournaments> list = DataTournaments::Load();
  const DataTournament* tournament = nullptr;
  if (list) {
    // The loop does not stop at a match, so of two tournaments with the same id the later one is
    // taken.
    for (const DataTournament& t : list->list_tournaments)
      if (std::to_string(t.id) == missionconfig.DebugTournamentId) tournament = &t;
    if (!tournament && !list->list_tournaments.empty())
      tournament = &list->list_tournaments.front();
  }
  DifficultyParams.reset();
  // Shares ownership with the asset's holder while pointing at the difficulty, so it stays valid
  // after `list` goes out of scope.
  if (tournament && tournament->Difficulty)
    DifficultyParams = std::shared_ptr<TournamentOpponentDifficultyLevel>(
        tournament->Difficulty.holder(), tournament->Difficulty.get());
  if (!tournament)
    engine::Debug::LogWarning("[TournamentMissionTempData] no tournament for the test duel");
  // Position 0 gives 1, 1250 gives 0.75, and 5000 or beyond gives 0.
  const float progress = std::clamp(
      1.0f - static_cast<float>(missionconfig.DebugPositionTournament) / 5000.0f, 0.0f, 1.0f);
  const int base = missionconfig.DebugLevelCombat;
  player_lc = base;
  int easy = base, medium = base, hard = base;
  if (const TournamentOpponentDifficultyLevel* d = DifficultyParams.get()) {
    // Truncates toward zero: a curve value of 0.33 with 50 levels is 16.5, so 16 are added.
    const auto step = [progress](const engine::Curve& curve, int levels) {
      return static_cast<int>(std::trunc(curve.Evaluate(progress) * static_cast<float>(levels)));
    };
    easy += step(d->EasyRelativeLevelCombat, d->EasyLevelCombat);
    medium += step(d->MediumRelativeLevelCombat, d->MediumLevelCombat);
    hard += step(d->HardRelativeLevelCombat, d->HardLevelCombat);
  }
  // Order matters, as each level is raised to the one before: 520, 510 and 505 all become 520.
  easy = std::max(LoadOpponents::kMinimumLevel, easy);
  medium = std::max(easy, medium);
  hard = std::max(medium, hard);
  OpponentType = missionconfig.DebugTournamentOpponentToSimulate;
  opponent_selected_difficult = OpponentType;
  opponentData = {};
  opponentData.name = kTestOpponentName;
  opponentData.icon_id = 0;
  // Types other than 0 and 2 get the medium level.
  opponentData.LevelCombat = OpponentType == 2 ? hard : OpponentType == 0 ? easy : medium;
  isactive = true;
}
