// Waves, turns and kills: which soldiers are listed, counted and activated by the wave refresh,
// how the death reports open turns and waves and end the mission, the forced changes, the score
// and time-attack bonus of a kill, the civilian count and the music loop.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/special_enemies/mech_controller.h"
#include "core/audio_controller.h"
#include "engine/core/game_object.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/scripting/smart_objects_global_blackboard.h"
#include "missions/runtime/tests/mission_scene.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"

namespace {

using State = SceneController::EstadosEscena;

// The defaults make {} a plain soldier of wave 0, turn 0, so a table row spells out just what
// differs: {1, 0} belongs to wave 1, {0, 0, true} is a boss, and {0, 0, false, true} joins once
// the player is detected.
struct Soldier {
  int wave = 0;
  int turn = 0;
  bool boss = false;
  bool detectionOnly = false;
};

class MissionFlowTest : public coverline::testing::ControllerTest {
 protected:
  // OpponentType is static and outlives the fixture, so it goes back to 0 here; otherwise a
  // tournament row of the kill table would change the clock bonus in tests that run after it.
  void TearDown() override {
    TournamentMissionTempData::OpponentType = 0;
    ControllerTest::TearDown();
  }

  // Fills the controller's lists directly and then refreshes the wave. A second call in the same
  // test adds to the soldiers already there and goes on numbering them where the first call
  // stopped, but it replaces the whole threshold map.
  void Build(const std::vector<Soldier>& soldiers, std::map<int, std::vector<int>> thresholds) {
    for (const Soldier& s : soldiers) {
      auto* e = engine::GameObject::Create("soldier")->AddComponent<EnemyController>();
      e->OleadaAsignada = e->OleadaNacimiento = s.wave;
      e->TurnoEnOleada = s.turn;
      e->isBoss = s.boss;
      e->ActivateOnlyOnSceneDetected = s.detectionOnly;
      // A kill at this value scores 150. A test that wants another score has to change the value
      // after Build.
      e->damage_objetive = 100;
      controller->map_enemies.emplace_back(e);
      controller->total_enemies.emplace_back(e);
      // Bosses stay out of this total; the refresh at the end of Build counts them in
      // total_bosses_mision.
      if (!s.boss) ++controller->total_enemigos_mision;
      enemies.push_back(e);
    }
    controller->enemiesDiedToNextTurno_enOleadaActual =
        std::make_shared<std::map<int, std::vector<int>>>(std::move(thresholds));
    // The refresh comes last because it works from the lists and thresholds filled above. The
    // totals that the tests read right after Build are set by it.
    controller->UpdateEnemiesAndCoversFromOleada();
  }
  // The soldier is marked dead before the report, so the controller already finds it dead while it
  // counts and refreshes. The index is the soldier's place in the list given to Build and is not
  // checked against the size.
  void Kill(size_t i, bool headshot = false) {
    enemies[i]->isDead = true;
    controller->AvisoEnemyDead(enemies[i], enemies[i]->isBoss, headshot);
  }
  // "1" for every living soldier active now, "0" otherwise.
  std::string Active() const {
    std::string s;
    // The conditional covers the whole && expression, so one character is added per soldier, in
    // the order of Build. With three active soldiers and the first one killed, the result is
    // "011".
    for (const EnemyController* e : enemies) s += e->isActivo && !e->isDead ? '1' : '0';
    return s;
  }

  // Dead soldiers are not removed, so an index means the same soldier for the whole test.
  std::vector<EnemyController*> enemies;
};

// --- the waves table ---

enum class Act { kill, detect, nextTurn, forceWave };
// One step and the state expected after it. {Act::kill, 1, 0, 1, 8, false, "00111100"} kills
// soldier 1, then expects wave 0, turn 1, eight soldiers in the wave, a mission still running, and
// soldiers 2 to 5 active.
struct Action {
  Act act;
  size_t index = 0;  // the soldier, for a kill
  // Afterwards:
  int wave;
  int turn;
  // Counts the current wave with its dead and with the soldiers of turns not yet opened, so kills
  // do not lower it: eight soldiers stay 8 to the last kill. A boss is not in it, nor is a
  // detection-only soldier before the detection.
  int waveTotal;
  bool ended;
  const char* active;  // after 0.5 s
};

struct WaveCase {
  const char* name;
  std::vector<Soldier> soldiers;
  // For a wave, the kills needed in each turn to open the next one, counted afresh per turn. With
  // {0, {2, 3}} the second kill opens turn 1 and three more, the fifth in all, open turn 2.
  std::map<int, std::vector<int>> thresholds;
  // Compared again after the last action, so the refreshes made on the way must leave it
  // unchanged.
  int bosses;  // total_bosses_mision after the first refresh
  std::vector<Action> actions;
  const char* endLog;  // a log line the case must write; empty for none
};

// GoogleTest prints a failing parameter through this operator; without it the output would be the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const WaveCase& c) {
  return os << c.name;
}

class WavesTable : public MissionFlowTest, public ::testing::WithParamInterface<WaveCase> {};

// Plays a row's actions in order on one scene, so each expectation builds on the state the earlier
// actions left. The final checks read the last action, so a row needs at least one.
TEST_P(WavesTable, OpensTurnsAndWavesAndEndsOnce) {
  const WaveCase& c = GetParam();
  Build(c.soldiers, c.thresholds);
  EXPECT_EQ(controller->total_bosses_mision, c.bosses);
  // Activation takes some time after a refresh, so the first soldiers get half a second before the
  // first action.
  RunFor(0.5);
  int n = 0;
  for (const Action& a : c.actions) {
    // Names the action's place in the row, as the same expectations run for every action.
    SCOPED_TRACE("action " + std::to_string(n++));
    switch (a.act) {
      case Act::kill:
        Kill(a.index);
        break;
      case Act::detect:
        controller->PlayerDetected();
        // The detection by itself is followed by a refresh here, and it is after both that a
        // detection-only soldier is expected in the wave total.
        controller->UpdateEnemiesAndCoversFromOleada();
        break;
      case Act::nextTurn:
        controller->ForceNextTurn();
        break;
      case Act::forceWave:
        controller->ForzarSiguienteOleada();
        break;
    }
    // The counters must be right as soon as the action returns; just the list of active soldiers
    // is read after a wait.
    EXPECT_EQ(controller->id_oleada_actual, a.wave);
    EXPECT_EQ(controller->turnoEnOleadaActual, a.turn);
    EXPECT_EQ(controller->total_enemigos_enOleadaActual, a.waveTotal);
    EXPECT_EQ(controller->isfinalmision, a.ended);
    RunFor(0.5);
    EXPECT_EQ(Active(), std::string(a.active));
  }
  // Gives the end sequence time to finish before its log line is counted. Exactly one line is
  // expected for an ended mission, also when another soldier was killed after the end, and none
  // for a mission still running.
  RunFor(1.5);
  EXPECT_EQ(CountLog("FinalMission LAst CheckObjetives!!!"), c.actions.back().ended ? 1u : 0u);
  if (*c.endLog) EXPECT_TRUE(LogContains(c.endLog));
  EXPECT_EQ(controller->total_bosses_mision, c.bosses);
}

// Both end texts start alike and part after "total_bosses_mision", where this one closes its
// bracket and the other goes on with "&&". Neither contains the other, so the log tells which of
// the two endings ran.
const char* kLastWave =
    "[BossesDiedCounter_enMisionActual >= total_bosses_mision] se acabo la mision! Duracion de la "
    "partida: ";
const char* kAllBosses =
    "[BossesDiedCounter_enMisionActual >= total_bosses_mision && total_bosses_mision > 0] se acabo "
    "la mision!";

// Some rows hold less obvious rules. Killing the one boss ends the mission with two soldiers
// alive. Three forced turns on a wave with two turns give 1, 2 and 2: the number stops one past
// the last turn, and the next kill, which would meet the threshold of 1, does not set it back.
// Forcing a wave on the last one writes its log line but neither changes the wave nor ends the
// mission.
INSTANTIATE_TEST_SUITE_P(
    Waves, WavesTable,
    ::testing::Values(WaveCase{"ThreeSoldiersInOneTurn",
                               {{}, {}, {}},
                               {},
                               0,
                               {{Act::kill, 0, 0, 0, 3, false, "011"},
                                {Act::kill, 1, 0, 0, 3, false, "001"},
                                {Act::kill, 2, 0, 0, 3, true, "000"}},
                               kLastWave},
                      WaveCase{"EightSoldiersInThreeTurns",
                               {{0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 1}, {0, 2}, {0, 2}},
                               {{0, {2, 3}}},
                               0,
                               {{Act::kill, 0, 0, 0, 8, false, "01100000"},
                                {Act::kill, 1, 0, 1, 8, false, "00111100"},
                                {Act::kill, 2, 0, 1, 8, false, "00011100"},
                                {Act::kill, 3, 0, 1, 8, false, "00001100"},
                                {Act::kill, 4, 0, 2, 8, false, "00000111"},
                                {Act::kill, 5, 0, 2, 8, false, "00000011"},
                                {Act::kill, 6, 0, 2, 8, false, "00000001"},
                                {Act::kill, 7, 0, 2, 8, true, "00000000"}},
                               kLastWave},
                      WaveCase{"TwoWavesAdvanceAndEnd",
                               {{0, 0}, {1, 0}},
                               {},
                               0,
                               {{Act::kill, 0, 1, 0, 1, false, "01"},
                                {Act::kill, 1, 1, 0, 1, true, "00"}},
                               kLastWave},
                      WaveCase{"OneBossEndsTheMissionAtOnce",
                               {{0, 0}, {0, 0}, {0, 0, true}},
                               {},
                               1,
                               {{Act::kill, 2, 0, 0, 2, true, "110"},
                                // a kill during the end sequence is counted but ends nothing again
                                {Act::kill, 0, 0, 0, 2, true, "010"}},
                               kAllBosses},
                      WaveCase{"ForcedTurnPastTheLastStopsTheKillDrivenAdvance",
                               {{0, 0}, {0, 0}, {0, 1}, {0, 1}},
                               {{0, {1}}},
                               0,
                               {{Act::nextTurn, 0, 0, 1, 4, false, "1111"},
                                {Act::nextTurn, 0, 0, 2, 4, false, "1111"},
                                {Act::nextTurn, 0, 0, 2, 4, false, "1111"},
                                {Act::kill, 0, 0, 2, 4, false, "0111"}},
                               ""},
                      WaveCase{"ForcedWaveOnTheLastWaveChangesNoWave",
                               {{0, 0}},
                               {},
                               0,
                               {{Act::forceWave, 0, 0, 0, 1, false, "1"}},
                               "ForzarSiguienteOleada: 1"},
                      WaveCase{"DetectionOnlySoldierJoinsWhenDetected",
                               {{0, 0}, {0, 0}, {0, 0, false, true}},
                               {},
                               0,
                               {{Act::kill, 0, 0, 0, 2, false, "010"},
                                {Act::detect, 0, 0, 0, 3, false, "011"},
                                {Act::kill, 1, 0, 0, 3, false, "001"},
                                {Act::kill, 2, 0, 0, 3, true, "000"}},
                               kLastWave}),
    [](const ::testing::TestParamInfo<WaveCase>& info) { return std::string(info.param.name); });

// A wave left behind, a forced wave and the last wave's end each send the player on to its Front
// cover a second later; the end also keeps the combat screen hidden for that run.
struct FrontRunCase {
  const char* name;
  std::vector<Soldier> soldiers;
  // A kill hits soldier 0; any other value makes the test force the next wave.
  Act act;
  bool ended;
};

class FrontRunTable : public MissionFlowTest, public ::testing::WithParamInterface<FrontRunCase> {};

// Checks on both sides of the one-second delay: 0.9 s after the action the player still has the
// old cover, and at 1.1 s it has the front one.
TEST_P(FrontRunTable, ThePlayerRunsToItsFrontCoverASecondLater) {
  const FrontRunCase& c = GetParam();
  auto* here = engine::GameObject::Create("cover")->AddComponent<SpawnPlayerValues>();
  auto* front = engine::GameObject::Create("front")->AddComponent<SpawnPlayerValues>();
  front->transform()->setPosition({0, 0, 10});
  // This link is what the run follows, so it and the player's current cover are set before the
  // action.
  here->nextSpawnPlayerFront = front;
  player->myspawnplayer = here;
  Build(c.soldiers, {});
  RunFor(0.5);
  if (c.act == Act::kill)
    Kill(0);
  else
    controller->ForzarSiguienteOleada();
  EXPECT_EQ(controller->isfinalmision, c.ended);
  // Read before any time passes: the screen must be held back from the moment the mission ends,
  // not from the start of the run. An ordinary wave change leaves it alone.
  EXPECT_EQ(player->ForceNotShownUIPlayer, c.ended);
  RunFor(0.9);
  EXPECT_EQ(player->myspawnplayer.get(), here);
  RunFor(0.2);
  EXPECT_EQ(player->myspawnplayer.get(), front);
}

// In the first row the kill empties wave 0 while wave 1 still waits; in the second the wave
// changes with its soldier alive; in the third there is no wave to go to, so the same kill ends
// the mission.
INSTANTIATE_TEST_SUITE_P(
    FrontRun, FrontRunTable,
    ::testing::Values(FrontRunCase{"AWaveAdvance", {{0, 0}, {1, 0}}, Act::kill, false},
                      FrontRunCase{"AForcedWave", {{0, 0}, {1, 0}}, Act::forceWave, false},
                      FrontRunCase{"TheLastWavesEnd", {{0, 0}}, Act::kill, true}),
    [](const ::testing::TestParamInfo<FrontRunCase>& info) {
      // GoogleTest builds the test's name from this, so a row's name must be unique and hold just
      // letters, digits or underscores.
      return std::string(info.param.name);
    });

// A boss found by two refreshes counts once, so the mission can still end on its bosses.
TEST_F(MissionFlowTest, ABossRefreshedTwiceIsCountedOnce) {
  Build({{0, 0}, {0, 0, true}}, {});
  auto* mech = engine::GameObject::Create("mech")->AddComponent<MechController>();
  mech->isBoss = true;
  controller->map_mechs.emplace_back(mech);
  controller->UpdateEnemiesAndCoversFromOleada();
  controller->UpdateEnemiesAndCoversFromOleada();
  EXPECT_EQ(controller->total_bosses_mision, 2);
  Kill(1);
  // One of two bosses is dead, so the mission goes on. After the mech's report it ends although
  // soldier 0 is still alive.
  EXPECT_FALSE(controller->isfinalmision);
  controller->AvisoEnemyDead(static_cast<Enemy*>(mech));
  EXPECT_TRUE(controller->isfinalmision);
}

// A multi-turn wave without its thresholds never reads a missing list: no turn opens by kills,
// and the build names the wave.
TEST_F(MissionFlowTest, AWaveWithoutThresholdsOpensNoTurnByKills) {
  // The map has an entry for wave 3, which has no soldiers, and none for wave 1, which has two
  // turns. Wave 0 has a single turn and needs no threshold, so just one warning is expected.
  Build({{1, 0}, {1, 0}, {1, 1}, {0, 0}}, {{3, {1}}});
  MissionConfigData config;
  config.missionstring = "m";
  // The check reads the thresholds from the mission's configuration, so it gets the same map the
  // controller is using.
  config.enemiesDiedToNextTurno_enOleadaActual = *controller->enemiesDiedToNextTurno_enOleadaActual;
  controller->LogWavesWithoutThresholds(config);
  EXPECT_EQ(CountLog("turn thresholds; its later turns open only when forced"), 1u);
  EXPECT_TRUE(LogContains("wave 1 of 'm' has 2 turns but 0 turn thresholds"));
  // Soldier 3 is the whole of wave 0, so this kill brings up wave 1, the one without thresholds.
  Kill(3);
  ASSERT_EQ(controller->id_oleada_actual, 1);
  Kill(0);
  EXPECT_EQ(controller->turnoEnOleadaActual, 0);
  EXPECT_FALSE(controller->isfinalmision);
}

// The wave advance records the player's health before the next wave.
TEST_F(MissionFlowTest, WaveAdvanceRecordsThePlayersHealth) {
  player->initial_life = 500;
  player->actual_life = 333;
  Build({{0, 0}, {1, 0}}, {});
  Kill(0);
  // Health is kept as a whole percentage, cut and not rounded: 333 of 500 is 66.6, stored as 66.
  EXPECT_EQ(MissionTempData::PlayerHealthBeforeWave, 66);
  // The recorded number starts at one, while id_oleada_actual starts at zero: the wave just
  // entered has index 1 and is recorded as 2.
  EXPECT_EQ(MissionTempData::CurrentWaveInMission, 2);
  EXPECT_EQ(MissionTempData::TotalWavesInCurrentMission, 3);
}

// The first play of a tutorial mission reports each wave's start, first kill and end with the
// steps of its table, the enemy grenade hits where the table asks for them; a wave past the table
// reports step -1.
TEST_F(MissionFlowTest, AFirstTutorialPlayReportsTheWaveLandmarks) {
  auto config = std::make_shared<MissionConfigData>();
  config->mission_id = 7;
  config->IsFTUEMission = true;
  FTUEMissionData ftue;
  // The step tables are indexed by the wave number counted from one, so entry 0 is a filler. They
  // hold five entries and cover waves 1 to 4; waves 5 and 6 of this test lie past their end.
  ftue.waves_start_step = {-1, -1, 20, 30, 40};
  ftue.waves_fk_step = {-1, 11, 21, 31, 41};
  ftue.waves_end_step = {-1, 12, 22, 32, 42};
  // Asks for the grenade hits at the end of wave 2 alone, so the 3 hits set below appear in that
  // event and the other ends carry -1.
  ftue.notify_grenades[2] = true;
  config->FTUEData_ = ftue;
  MLoadMission::missionconfigData = config;
  auto backend = std::make_shared<coverline::testing::RecordingMetrics>();
  Metricas::AddMetricsSystem(backend);
  MissionTempData::num_granadas_enemigas_acertadas = 3;
  Build({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, {});
  // With one soldier per wave, every kill here is both the first kill and the end of its wave and
  // starts the next one. That gives the repeating order of first kill, end and start in the
  // expected list.
  for (size_t i = 0; i < 5; ++i) Kill(i);
  ASSERT_EQ(controller->id_oleada_actual, 5);

  std::vector<std::string> seen;
  // Turns the events into short lines in the order they arrived, so one comparison covers names,
  // steps and order. An event without a name or a step would break the reading here.
  for (const MetricEvent& e : backend->events) {
    std::string line = std::get<std::string>(*e.Find("name")) + ":" +
                       std::to_string(std::get<int>(*e.Find("step")));
    // The end's grenade hits; -1 on the others.
    if (std::get<std::string>(*e.Find("name")).ends_with("End"))
      line += ":" + std::to_string(std::get<int>(*e.Find("grenade_hit")));
    seen.push_back(line);
  }
  const std::vector<std::string> expected{
      "mission7Wave1FirstKill:11", "mission7Wave1End:12:-1", "mission7Wave2Start:20",
      "mission7Wave2FirstKill:21", "mission7Wave2End:22:3",  "mission7Wave3Start:30",
      "mission7Wave3FirstKill:31", "mission7Wave3End:32:-1", "mission7Wave4Start:40",
      "mission7Wave4FirstKill:41", "mission7Wave4End:42:-1", "mission7Wave5Start:-1",
      "mission7Wave5FirstKill:-1", "mission7Wave5End:-1:-1", "mission7Wave6Start:-1"};
  EXPECT_EQ(seen, expected);

  // A tutorial mission won before reports nothing.
  backend->events.clear();
  // The flag is set before the last kill, which would otherwise be a first kill and a wave end to
  // report.
  MissionTempData::Beaten = true;
  Kill(5);
  EXPECT_TRUE(backend->events.empty());
}

TEST_F(MissionFlowTest, TimedForcedWaveWaitsFourTicksAndAFrameAndHoldsWhilePaused) {
  Build({{0, 0}, {1, 0}}, {});
  controller->ForzarSiguienteOleada(1.0f);
  // The wave must not change before the delay is over: at 0.74 s it is still 0, and by 1.04 s it
  // has moved to 1.
  RunFor(0.74);
  EXPECT_EQ(controller->id_oleada_actual, 0);
  RunFor(0.3);
  EXPECT_EQ(controller->id_oleada_actual, 1);

  // Adds a third wave to the same scene, as the forced change needs a wave to move to; the current
  // one stays 1.
  Build({{2, 0}}, {});
  // Paused before the call, so the wait starts on hold. Two seconds, far more than the 0.1 s asked
  // for, must leave the wave alone, and after the pause 0.3 s is enough.
  controller->isPaused = true;
  controller->ForzarSiguienteOleada(0.1f);
  RunFor(2);
  EXPECT_EQ(controller->id_oleada_actual, 1);
  controller->isPaused = false;
  RunFor(0.3);
  EXPECT_EQ(controller->id_oleada_actual, 2);
}

// --- score and time-attack bonus ---

struct KillCase {
  const char* name;
  float health;
  bool tournament;
  int opponent;
  bool headshot;
  float clockBefore;
  int score;
  float clockAfter;
};
std::ostream& operator<<(std::ostream& os, const KillCase& c) {
  return os << c.name;
}
class KillTable : public MissionFlowTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillTable, ScoresByLevelAndAddsTheClockBonus) {
  const KillCase& c = GetParam();
  auto config = std::make_shared<MissionConfigData>();
  config->IsMissionTournament = c.tournament;
  MLoadMission::missionconfigData = config;
  TournamentMissionTempData::OpponentType = c.opponent;
  // The second soldier keeps the wave alive, so the kill ends neither the wave nor the mission.
  Build({{0, 0}, {0, 0}}, {});
  enemies[0]->damage_objetive = c.health;
  // No time is run between this line and the check, so the whole change of the clock comes from
  // the kill.
  controller->TimeAttack_time = c.clockBefore;
  Kill(0, c.headshot);
  EXPECT_EQ(MissionTempData::puntosEnemigosEliminados, c.score);
  EXPECT_FLOAT_EQ(controller->TimeAttack_time, c.clockAfter);
  EXPECT_EQ(MissionTempData::enemiesDied, 1);
}

// Outside tournaments a body shot adds 2 seconds and a headshot 4. In a tournament the opponent
// type counts too: type 0 gives 6 for a headshot, type 2 gives 4, and type 1 gives 3 for a body
// shot. The last row starts at 57, where 6 more would make 63, and stops at the cap of 59.
INSTANTIATE_TEST_SUITE_P(
    Kills, KillTable,
    ::testing::Values(KillCase{"Health100Scores150", 100, false, 0, false, 10, 150, 12},
                      KillCase{"Health40Scores50", 40, false, 0, true, 10, 50, 14},
                      KillCase{"TournamentOpponent0Headshot", 100, true, 0, true, 10, 150, 16},
                      KillCase{"TournamentOpponent2Headshot", 100, true, 2, true, 10, 150, 14},
                      KillCase{"TournamentOpponent1Body", 100, true, 1, false, 10, 150, 13},
                      KillCase{"ClockNeverPassesItsCap", 100, true, 0, true, 57, 150, 59}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

// A report of a soldier already gone counts no kill and no score, but a boss flag still counts.
TEST_F(MissionFlowTest, ReportOfAGoneSoldier) {
  Build({{0, 0}, {0, 0}}, {});
  controller->AvisoEnemyDead(nullptr, false, false);
  EXPECT_EQ(controller->EnemiesDiedCounter_enOleadaActual, 0);
  EXPECT_EQ(MissionTempData::puntosEnemigosEliminados, 0);
  // The mission-wide number of dead still goes up for a null soldier, while the wave's counter and
  // the score stay at 0.
  EXPECT_EQ(MissionTempData::enemiesDied, 1);
  controller->AvisoEnemyDead(nullptr, true, false);
  EXPECT_EQ(controller->BossesDiedCounter_enMisionActual, 1);
}

TEST_F(MissionFlowTest, SpawnedEnemiesAndKilledCivilians) {
  Build({{0, 0}}, {});
  auto* spawned = engine::GameObject::Create("spawned")->AddComponent<EnemyController>();
  // One call raises the wave's total and the mission's total from 1 to 2 and puts the newcomer at
  // the end of the enemy list.
  controller->AddEnemy(spawned);
  EXPECT_EQ(controller->total_enemigos_enOleadaActual, 2);
  EXPECT_EQ(controller->total_enemigos_mision, 2);
  EXPECT_EQ(controller->total_enemies.back().get(), static_cast<Enemy*>(spawned));

  auto* bb = engine::GameObject::Create("bb")->AddComponent<SmartObjectsGlobalBlackboard>();
  controller->Blackboard = bb;
  auto* civ = engine::GameObject::Create("civ")->AddComponent<civilianController>();
  controller->HasMatadoCivil(civ);
  // The same civilian reported twice counts twice; both the mission data and the blackboard must
  // show 2.
  controller->HasMatadoCivil(civ);
  EXPECT_EQ(MissionTempData::civilesDied, 2);
  EXPECT_EQ(bb->GetData<int>("civilians_killed"), 2);
}

// A turn opened by kills recounts the wave: the soldiers a spawner brought in stay in its list
// and its total, so the wave is not cleared while they live. The next wave starts without them.
TEST_F(MissionFlowTest, SpawnedSoldiersStayInTheirWaveWhenATurnOpens) {
  Build({{0, 0}, {0, 1}, {1, 0}}, {{0, {1}}});
  std::vector<EnemyController*> spawned;
  for (int i = 0; i < 2; ++i) {
    auto* e = engine::GameObject::Create("spawned")->AddComponent<EnemyController>();
    e->damage_objetive = 100;
    controller->AddEnemy(e);
    // AddEnemy raises the totals, and the soldier is put into the current wave's list by a
    // separate step, done here by the test. Wave 0 then has its own two soldiers and two spawned
    // ones, 4 in all.
    controller->map_enemies_OleadaActual.emplace_back(e);
    spawned.push_back(e);
  }
  ASSERT_EQ(controller->total_enemigos_enOleadaActual, 4);
  Kill(0);  // opens turn 1
  ASSERT_EQ(controller->turnoEnOleadaActual, 1);
  EXPECT_EQ(controller->total_enemigos_enOleadaActual, 4);
  // Exactly one entry per spawned soldier: the recount must neither drop it nor add it again.
  for (EnemyController* e : spawned)
    EXPECT_EQ(std::count(controller->map_enemies_OleadaActual.begin(),
                         controller->map_enemies_OleadaActual.end(), e),
              1);
  // Both soldiers placed by Build in wave 0 are now dead, but that is 2 of 4, so the wave has to
  // stay open.
  Kill(1);
  EXPECT_EQ(controller->id_oleada_actual, 0) << "cleared with the spawned soldiers alive";
  // The spawned soldiers are not in the fixture's list, so Kill cannot reach them and its two
  // steps are repeated here.
  for (EnemyController* e : spawned) {
    e->isDead = true;
    controller->AvisoEnemyDead(e, false, false);
  }
  EXPECT_EQ(controller->id_oleada_actual, 1);
  EXPECT_EQ(controller->total_enemigos_enOleadaActual, 1);
  EXPECT_EQ(controller->map_enemies_OleadaActual.size(), 1u);
  EXPECT_FALSE(controller->isfinalmision);
}

TEST_F(MissionFlowTest, MusicLoopFollowsTheShareOfKills) {
  auto* audio = engine::GameObject::Create("music")->AddComponent<AudioController>();
  controller->myaudiocontroller = audio;
  controller->total_enemigos_mision = 0;
  controller->CheckIntensidadMusic();
  EXPECT_EQ(audio->currentSnapshot(), "");
  struct Row {
    int kills;
    int total;
    const char* loop;
  };
  // The share of kills picks the loop: 1 of 10 gives Loop1, 3 of 10 Loop2 and 6 of 10 Loop3. The
  // rows share one audio controller, so the row with a total of zero follows Loop3 and shows that
  // such a total does not move the music back.
  for (const Row& r :
       {Row{1, 10, "Loop1"}, Row{3, 10, "Loop2"}, Row{6, 10, "Loop3"}, Row{2, 0, "Loop3"}}) {
    controller->EnemiesDiedCounter_enMisionActual = r.kills;
    controller->total_enemigos_mision = r.total;
    controller->CheckIntensidadMusic();
    EXPECT_EQ(audio->currentSnapshot(), r.loop) << r.kills << " of " << r.total;
  }
}

}  // namespace
