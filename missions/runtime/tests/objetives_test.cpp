// Objectives: each type's verdict and label during play and at the end, the prediction before a
// shot, the saved marks, the throttled check and the end conditions the main objective raises,
// and the tournament progress bar.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/objetives_manager.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/tests/mission_scene.h"
#include "tests/support/engine_fixture.h"

namespace {

using T = MissionObjetiveTypes;
using M = MissionTempData;
using State = SceneController::EstadosEscena;

class ObjetivesTest : public coverline::testing::ControllerTest {
 protected:
  ObjetivesTest() : ControllerTest(true) {}
  void TearDown() override {
    // The flag is static and would otherwise make a later test count as a tournament.
    TournamentMissionTempData::isactive = false;
    ControllerTest::TearDown();
  }
  // The fixed mission name is also the prefix of the saved marks that tests below look up. The
  // configuration is returned so that a test can still change it before the objectives are
  // evaluated.
  std::shared_ptr<MissionConfigData> Load(std::vector<std::pair<T, float>> objectives) {
    return LoadObjectives("mission_t", std::move(objectives));
  }
};

// Appends to the shared static list, one entry per destroyed object. The kind matters to the
// platform rule, while the rule against breaking things counts crates too.
void Destroyed(ObjetoData::TipoObjeto kind, int n) {
  for (int i = 0; i < n; ++i) M::objetosDestrozados->push_back({kind, 10});
}

// --- the rule table ---

struct RuleCase {
  const char* name;
  T type;
  float value;
  std::function<void(SceneController&, PlayerControl&)> setup;
  // Several rules give another verdict at the end than during play. When accomplished and failed
  // are both false, the objective is still open.
  bool atEnd;
  bool accomplished;
  bool failed;
  const char* label;  // nullptr: the label is left as it was (empty)
  float actual = -1;  // -1: not checked
};
std::ostream& operator<<(std::ostream& os, const RuleCase& c) {
  return os << c.name;
}
// At the end a target that was not reached fails, as with headshots, while a limit that was not
// exceeded is met, as with civilians. Health below its share and kills per clip are left open
// instead.
class RuleTable : public ObjetivesTest, public ::testing::WithParamInterface<RuleCase> {};

// Evaluates one objective directly, outside the controller's list, so neither the throttle nor the
// logic that ends the mission takes part. The row's setup writes the shared counters before the
// phase is applied and the rule runs.
TEST_P(RuleTable, SetsTheVerdictAndTheLabel) {
  const RuleCase& c = GetParam();
  // The rules about killing everyone take their target from here and not from the objective's
  // value, which is why those rows pass 0.
  controller->total_enemigos_mision = 12;
  if (c.setup) c.setup(*controller, *player);
  controller->isfinalmision = c.atEnd;
  MissionObjetive o;
  o.setObjType(c.type);
  o.setValue(c.value);
  ObjetivesManager::IsObjectiveAccomplished(o, *controller);
  EXPECT_EQ(o.Accomplished(), c.accomplished);
  EXPECT_EQ(o.Failed(), c.failed);
  EXPECT_EQ(o.LabelStatus(), c.label ? c.label : "");
  if (c.actual >= 0) EXPECT_FLOAT_EQ(o.ActualValue(), c.actual);
}

// This helper and the four after it return a setup instead of running it: the table is built when
// the tests are registered, but the counters must be written later, inside the test. The numbers
// are captured by copy because the helper has returned by then.
auto Kills(int n) {
  return [n](SceneController&, PlayerControl&) { M::enemiesDied = n; };
}
auto Shots(int n, int hits = 0) {
  return [n, hits](SceneController&, PlayerControl&) {
    M::num_disparos = n;
    M::disparos_Certeros = hits;
  };
}
auto Clock(float t) {
  return [t](SceneController&, PlayerControl&) { M::tiempojuego = t; };
}
auto Life(float f) {
  return [f](SceneController&, PlayerControl& p) {
    p.initial_life = 500;
    p.actual_life = 500 * f;
  };
}
auto Scene(State s) {
  return [s](SceneController& c, PlayerControl&) { c.estadoescena = s; };
}

// Many rows sit on a boundary. TIME fails once the clock reaches 120 of 120, and its label shows
// kills, not seconds. BULLETS allows exactly 20 and fails at 21. A target of 5.7 hack kills is cut
// to 5. With 30.5 of 60 seconds survived, the 29.5 left are shown as 30s. For PRECISSION, 7 of 12
// is 0.583, shown as 59% and short of 0.6, while 8 of 12 is 0.667 and meets it.
INSTANTIATE_TEST_SUITE_P(
    Rules, RuleTable,
    ::testing::Values(
        RuleCase{"KilledNineOfTwelve", T::ENEMIES_KILLED, 0, Kills(9), false, false, false,
                 "(9/12) 75%", 9},
        RuleCase{"KilledAll", T::ENEMIES_KILLED, 0, Kills(12), false, true, false,
                 "(12/12) 100%"},
        RuleCase{"CiviliansWithinDuringPlay", T::CIVS_KILLED, 1,
                 [](auto&, auto&) { M::civilesDied = 1; }, false, false, false, nullptr, 1},
        RuleCase{"CiviliansWithinAtTheEnd", T::CIVS_KILLED, 1, nullptr, true, true, false,
                 nullptr},
        RuleCase{"CiviliansOver", T::CIVS_KILLED, 1, [](auto&, auto&) { M::civilesDied = 2; },
                 false, false, true, nullptr},
        RuleCase{"PlatformDown", T::PLATFORMS_DESTROYED, 1,
                 [](auto&, auto&) {
                   // Just the andamio counts as a platform; the two jarron entries must not turn
                   // 1/1 into 3/1.
                   Destroyed(ObjetoData::TipoObjeto::andamio, 1);
                   Destroyed(ObjetoData::TipoObjeto::jarron, 2);
                 },
                 false, true, false, " (1/1)", 1},
        RuleCase{"NoPlatformAtTheEnd", T::PLATFORMS_DESTROYED, 1, nullptr, true, false, true,
                 " (0/1)"},
        RuleCase{"TimeRunning", T::TIME, 120, Clock(60), false, false, false, " (0/12) "},
        RuleCase{"TimeOver", T::TIME, 120, Clock(120), false, false, true, " (0/12) "},
        RuleCase{"TimeKeptAtTheEnd", T::TIME, 120, Clock(119), true, true, false, " (0/12) "},
        RuleCase{"HeadshotsShort", T::HEADSHOTS, 3, [](auto&, auto&) { M::headshots = 2; },
                 false, false, false, " (2/3)", 2},
        RuleCase{"HeadshotsShortAtTheEnd", T::HEADSHOTS, 3,
                 [](auto&, auto&) { M::headshots = 2; }, true, false, true, " (2/3)"},
        RuleCase{"ScoreSumsKillsObjectsAndHeadshots", T::SCORE, 300,
                 [](auto&, auto&) {
                   // 200 for kills and 50 for objects leave 50 of the 300, so each of the two
                   // headshots is worth 25 points.
                   M::puntosEnemigosEliminados = 200;
                   M::puntosObjetosDestrozados = 50;
                   M::headshots = 2;
                 },
                 false, true, false, " (300/300)", 300},
        RuleCase{"HealthAboveAtTheEnd", T::HEALTH, 0.5f, Life(0.8f), true, true, false, " (80% )"},
        RuleCase{"HealthBelowAtTheEndStaysOpen", T::HEALTH, 0.5f, Life(0.4f), true, false, false,
                 " (40% )"},
        RuleCase{"BrokeTooMuch", T::DONT_BREAK_ANYTHING, 1,
                 [](auto&, auto&) { Destroyed(ObjetoData::TipoObjeto::caja_madera, 2); }, false,
                 false, true, nullptr},
        RuleCase{"BrokeLittleAtTheEnd", T::DONT_BREAK_ANYTHING, 1,
                 [](auto&, auto&) { Destroyed(ObjetoData::TipoObjeto::caja_madera, 1); }, true,
                 true, false, nullptr},
        RuleCase{"BulletsTwoLeft", T::BULLETS, 20, Shots(18), false, false, false, " (2 left)",
                 18},
        RuleCase{"BulletsNoneLeft", T::BULLETS, 20, Shots(20), false, false, false, ""},
        RuleCase{"BulletsOver", T::BULLETS, 20, Shots(21), false, false, true, ""},
        RuleCase{"PiercingMet", T::PIERCING_BULLET, 2,
                 [](auto&, auto&) { M::num_maxmuertosUnaBala = 2; }, false, true, false, nullptr},
        RuleCase{"TurretsAtTheEnd", T::DESTROY_TURRETS, 2,
                 [](auto&, auto&) { M::num_torretas_destrozadas = 1; }, true, false, true,
                 " (1/2)", 1},
        RuleCase{"JeepsMet", T::DESTROY_JEEPS, 1,
                 [](auto&, auto&) { M::num_jeepDestrozadosTotal = 1; }, false, true, false,
                 " (1/1)", 1},
        RuleCase{"StealthDetected", T::STEALTH, 0, Scene(State::detectado), false, false, true,
                 " (detectado)"},
        RuleCase{"StealthKeptAtTheEnd", T::STEALTH, 0, Scene(State::alerta), true, true, false,
                 " (alerta)"},
        RuleCase{"BossesDown", T::BOSS, 0,
                 [](SceneController& c, auto&) {
                   // One boss of one is down. A mission without a boss must not pass as 0 of 0
                   // done: the next row expects it to fail at the end.
                   c.total_bosses_mision = 1;
                   c.BossesDiedCounter_enMisionActual = 1;
                 },
                 false, true, false, ""},
        RuleCase{"NoBossAtTheEnd", T::BOSS, 0, nullptr, true, false, true, ""},
        RuleCase{"HackKills", T::ENEMIES_KILLED_HACK, 5.7f, Kills(5), false, true, false,
                 " (5/5)"},
        RuleCase{"MovingJeepsShort", T::DESTROY_MOVING_JEEPS, 2,
                 [](auto&, auto&) { M::num_jeepDestrozadosEnMovimiento = 1; }, false, false,
                 false, " (1/2)"},
        RuleCase{"ShootsOver", T::SHOOTS, 10, Shots(11), false, false, true, " (11/10)"},
        RuleCase{"ShootsWithinAtTheEnd", T::SHOOTS, 10, Shots(10), true, true, false,
                 " (10/10)"},
        RuleCase{"SurviveCountsDown", T::SURVIVE_TIME, 60, Clock(30.5f), false, false, false,
                 " (30s)"},
        RuleCase{"Survived", T::SURVIVE_TIME, 60, Clock(61), false, true, false, " (0s)"},
        RuleCase{"PrecisionSevenOfTwelveFails", T::PRECISSION, 0.6f, Shots(12, 7), true, false,
                 true, " (59% 7/12) )"},
        RuleCase{"PrecisionEightOfTwelveMeets", T::PRECISSION, 0.6f, Shots(12, 8), true, true,
                 false, " (67% 8/12) )"},
        RuleCase{"PrecisionNoShotDuringPlay", T::PRECISSION, 0.6f, nullptr, false, false, false,
                 " (0% 0/0) )"},
        RuleCase{"GrenadesMet", T::SHOT_GRENADES, 1,
                 [](auto&, auto&) { M::num_granadas_enemigas_acertadas = 1; }, false, true, false,
                 " (1/1)"},
        RuleCase{"PerClipNeverFails", T::ENEMIES_KILLED_PERCLIP, 3, nullptr, true, false, false,
                 " (0/3)"},
        RuleCase{"ClipsOver", T::NUM_CLIPS_MAX, 2, [](auto&, auto&) { M::num_clips_consumed = 3; },
                 false, false, true, " (3/2)"},
        RuleCase{"FrontAssaultMet", T::ENEMIESDIED_FRONTASSAULT, 2,
                 [](auto&, auto&) { M::num_muertos_duranteFrontAssault = 2; }, false, true, false,
                 " (2/2)", 2},
        RuleCase{"ExplosionsShortAtTheEnd", T::ENEMIESDIED_FROMEXPLOSION, 2,
                 [](auto&, auto&) { M::num_totalmuertosExplosion = 1; }, true, false, true,
                 " (1/2)", 1},
        RuleCase{"RequiredCiviliansOver", T::CIVS_KILLED_REQUIRED, 0,
                 [](auto&, auto&) { M::civilesDied = 1; }, false, false, true, nullptr, 1},
        RuleCase{"BlackboardWithoutConditionFailsAtTheEnd", T::BLACKBOARD_CONDITION, 0, nullptr,
                 true, false, true, nullptr},
        RuleCase{"StealthFirstAllKilledUnseen", T::STEALTH_FIRSTOBJETIVE, 0, Kills(12), false,
                 true, false, " (normal)", 12},
        RuleCase{"StealthFirstDetected", T::STEALTH_FIRSTOBJETIVE, 0,
                 [](SceneController& c, auto&) {
                   // All 12 are dead, which alone would meet the objective, but being detected
                   // takes precedence.
                   M::enemiesDied = 12;
                   c.estadoescena = State::detectado;
                 },
                 false, false, true, " (detectado)"},
        RuleCase{"KillsWhenThePlayerDies", T::ENEMIESDIED_WHENPLAYERDIES, 4, Kills(4), true, true,
                 false, " (4/4) "},
        RuleCase{"KillsWhenThePlayerDiesDuringPlay", T::ENEMIESDIED_WHENPLAYERDIES, 4, Kills(4),
                 false, false, false, " (4/4) "}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST_F(ObjetivesTest, ATypeOutsideTheTableChangesNothing) {
  MissionObjetive o;
  // 40 matches no rule, so the evaluator has to return without writing anything. The label is
  // filled beforehand, as an empty one could not show whether it had been cleared.
  o.setObjType(static_cast<T>(40));
  o.setLabelStatus("kept");
  ObjetivesManager::IsObjectiveAccomplished(o, *controller);
  EXPECT_FALSE(o.Accomplished() || o.Failed());
  EXPECT_EQ(o.LabelStatus(), "kept");
}

// --- the prediction before a shot ---

struct PredictCase {
  const char* name;
  T type;
  float value;
  std::function<void(MissionStats&, SceneController&)> setup;
  bool expected;
};
std::ostream& operator<<(std::ostream& os, const PredictCase& c) {
  return os << c.name;
}
class PredictTable : public ObjetivesTest, public ::testing::WithParamInterface<PredictCase> {};

// The prediction reads the totals passed in, not the shared counters, so a shot can be judged
// before it changes the mission. The answer is a plain yes or no: a failed objective and an open
// one both give false.
TEST_P(PredictTable, PredictsTheVerdictOfTheShot) {
  const PredictCase& c = GetParam();
  controller->total_enemigos_mision = 4;
  MissionStats data;
  if (c.setup) c.setup(data, *controller);
  MissionObjetive o;
  o.setObjType(c.type);
  o.setValue(c.value);
  EXPECT_EQ(ObjetivesManager::CheckObjectiveBeforeShoot(o, *controller, data), c.expected);
}

// Some boundaries differ from those of the rule table. A clock at exactly 60 of 60 still counts as
// in time here, once all 4 enemies are dead. A platform target of 1 needs more than one platform,
// and 2 clips with a maximum of 2 already give false. Four headshots at 25 points reach the score
// of 100.
INSTANTIATE_TEST_SUITE_P(
    Predict, PredictTable,
    ::testing::Values(
        PredictCase{"LastKill", T::ENEMIES_KILLED, 0, [](auto& d, auto&) { d.enemiesDied = 4; },
                    true},
        PredictCase{"OneShort", T::ENEMIES_KILLED, 0, [](auto& d, auto&) { d.enemiesDied = 3; },
                    false},
        PredictCase{"CiviliansSpared", T::CIVS_KILLED, 0,
                    [](auto& d, auto&) {
                      // All the enemies are dead, so the one civilian above the limit of 0 is what
                      // makes the answer false.
                      d.enemiesDied = 4;
                      d.civilesDied = 1;
                    },
                    false},
        PredictCase{"PlatformsMustExceed", T::PLATFORMS_DESTROYED, 1,
                    [](auto& d, auto&) {
                      d.objetosDestrozados.push_back({ObjetoData::TipoObjeto::andamio, 0});
                    },
                    false},
        PredictCase{"InTime", T::TIME, 60,
                    [](auto& d, auto&) {
                      d.tiempojuego = 60;
                      d.enemiesDied = 4;
                    },
                    true},
        PredictCase{"Headshots", T::HEADSHOTS, 2, [](auto& d, auto&) { d.headshots = 2; }, true},
        PredictCase{"Score", T::SCORE, 100, [](auto& d, auto&) { d.headshots = 4; }, true},
        PredictCase{"Turrets", T::DESTROY_TURRETS, 1,
                    [](auto& d, auto&) {
                      // The prediction counts turrets by kind in the list of destroyed objects,
                      // whereas the rule table sets a separate turret counter.
                      d.objetosDestrozados.push_back({ObjetoData::TipoObjeto::torreta, 0});
                    },
                    true},
        PredictCase{"Stealth", T::STEALTH, 0,
                    [](auto&, SceneController& c) { c.estadoescena = State::detectado; }, false},
        PredictCase{"BossNeedsOne", T::BOSS, 0,
                    [](auto& d, SceneController& c) {
                      // The number of bosses comes from the controller and the number killed from
                      // the predicted totals. With both at 0, the next row expects false.
                      c.total_bosses_mision = 1;
                      d.bossesDied = 1;
                    },
                    true},
        PredictCase{"NoBossNoPrediction", T::BOSS, 0, nullptr, false},
        PredictCase{"PrecisionIsAFraction", T::PRECISSION, 0.5f,
                    [](auto& d, auto&) {
                      // 2 / 4 = 0.5 meets a target of 0.5, so equality is enough. Without shots
                      // the ratio has no value, and the answer must be false.
                      d.num_disparos = 4;
                      d.disparos_Certeros = 2;
                    },
                    true},
        PredictCase{"PrecisionWithoutShots", T::PRECISSION, 0.5f, nullptr, false},
        PredictCase{"ClipsStrictlyBelow", T::NUM_CLIPS_MAX, 2,
                    [](auto& d, auto&) { d.num_clips_consumed = 2; }, false},
        PredictCase{"StealthFirst", T::STEALTH_FIRSTOBJETIVE, 0,
                    [](auto& d, auto&) { d.enemiesDied = 4; }, true},
        PredictCase{"WhenThePlayerDiesNever", T::ENEMIESDIED_WHENPLAYERDIES, 0, nullptr, false}),
    [](const ::testing::TestParamInfo<PredictCase>& info) { return std::string(info.param.name); });

// --- the controller's side ---

TEST_F(ObjetivesTest, MarksAreSavedPerModeAndLoadedAsMetBefore) {
  auto config = Load({{T::ENEMIES_KILLED, 0}, {T::HEADSHOTS, 1}, {T::BULLETS, 5}});
  controller->objetives[0]->setAccomplished(true);
  controller->objetives[2]->setAccomplished(true);
  // The number in a key is the objective's position in the list, so reordering a mission's
  // objectives would hand old marks to others. An unmet objective gets no key at all, and the
  // false argument selects the normal keys instead of the "pro" ones.
  ObjetivesManager::SaveObjectives("mission_t", controller->objetives, false);
  EXPECT_EQ(SavedData::LoadInt("mission_t_obj_0", 0), 1);
  EXPECT_FALSE(SavedData::HasData("mission_t_obj_1"));
  EXPECT_FALSE(SavedData::HasData("mission_t_obj_pro_0"));

  // Loading again turns the marks into AccomplishedAlready. Accomplished stays false, so an
  // objective met in an earlier game still has to be met in this one.
  Load({{T::ENEMIES_KILLED, 0}, {T::HEADSHOTS, 1}, {T::BULLETS, 5}});
  EXPECT_TRUE(controller->objetives[0]->AccomplishedAlready());
  EXPECT_FALSE(controller->objetives[1]->AccomplishedAlready());
  EXPECT_TRUE(controller->objetives[2]->AccomplishedAlready());
  EXPECT_FALSE(controller->objetives[0]->Accomplished());
  // Loading follows this static flag: the mark saved for normal mode must not count in hard mode.
  // It is put back right after the load so that no later test inherits it.
  M::isModeHard = true;
  Load({{T::ENEMIES_KILLED, 0}});
  M::isModeHard = false;
  EXPECT_FALSE(controller->objetives[0]->AccomplishedAlready());
}

TEST_F(ObjetivesTest, TheObjectivesAreTheConfigurationsOwn) {
  auto config = Load({{T::TIME, 90}, {T::HEADSHOTS, 1}});
  ASSERT_EQ(controller->objetives.size(), 2u);
  // Compares addresses: the controller and the configuration share the same objects, so a verdict
  // set through one is seen through the other.
  EXPECT_EQ(controller->objetives[0].get(), config->objetives[0].get());
  EXPECT_TRUE(M::objetive_isCounterTimeActivo);
  EXPECT_EQ(M::tiempoObjetivo, 90);
  EXPECT_EQ(hud->PanelTiempoCanvasGroup->alpha, 1);
  // This load has to undo what the TIME objective switched on, or the counter and its panel would
  // stay from the mission before.
  Load({{T::HEADSHOTS, 1}});
  EXPECT_FALSE(M::objetive_isCounterTimeActivo);
  EXPECT_EQ(hud->PanelTiempoCanvasGroup->alpha, 0);
}

// The first request schedules an evaluation 0.2 s later. The request at 0.1 s is dropped, yet its
// 2 headshots are seen, because the evaluation reads the counters when it runs. The third headshot
// comes without a request, so the label stays at 2 for another half second, until a new request is
// accepted and evaluated within 0.25 s.
TEST_F(ObjetivesTest, RequestsWithinAQuarterSecondScheduleOneEvaluation) {
  Load({{T::HEADSHOTS, 5}});
  M::headshots = 1;
  controller->CheckObjetives();
  RunFor(0.1);
  M::headshots = 2;
  controller->CheckObjetives();  // dropped
  RunFor(0.15);
  EXPECT_EQ(controller->objetives[0]->LabelStatus(), " (2/5)");  // evaluated 0.2 s after the first
  M::headshots = 3;
  RunFor(0.5);
  EXPECT_EQ(controller->objetives[0]->LabelStatus(), " (2/5)");
  controller->CheckObjetives();
  RunFor(0.25);
  EXPECT_EQ(controller->objetives[0]->LabelStatus(), " (3/5)");
}

struct EndCase {
  const char* name;
  T first;
  float value;
  bool eventMission;
  std::function<void()> setup;
  bool ends;
};
std::ostream& operator<<(std::ostream& os, const EndCase& c) {
  return os << c.name;
}
class EndTable : public ObjetivesTest, public ::testing::WithParamInterface<EndCase> {};

// ReallyCheckObjetives evaluates at once, without the throttle of CheckObjetives. The row's
// objective is loaded first and so is the main one. The 10 second TIME objective behind it can
// fail without ending the mission, as it does in SecondTimeFailed at 11 seconds.
TEST_P(EndTable, TheMainObjectiveEndsTheMission) {
  const EndCase& c = GetParam();
  auto config = Load({{c.first, c.value}, {T::TIME, 10}});
  config->IsEventMission = c.eventMission;
  controller->total_enemigos_mision = 3;
  if (c.setup) c.setup();
  controller->ReallyCheckObjetives();
  EXPECT_EQ(controller->isfinalmision, c.ends);
  EXPECT_EQ(controller->estadoescena == State::finalmision, c.ends);
}

// Meeting the main objective ends the mission, and so does running out of time when TIME is the
// main one. A broken civilian limit ends just an event mission: the same single death leaves a
// campaign mission running.
INSTANTIATE_TEST_SUITE_P(
    Ends, EndTable,
    ::testing::Values(
        EndCase{"MainMet", T::ENEMIES_KILLED, 0, false, [] { M::enemiesDied = 3; }, true},
        EndCase{"MainOpen", T::ENEMIES_KILLED, 0, false, [] { M::enemiesDied = 2; }, false},
        EndCase{"MainTimeFailed", T::TIME, 120, false, [] { M::tiempojuego = 120; }, true},
        // a second TIME objective that fails only turns red
        EndCase{"SecondTimeFailed", T::HEADSHOTS, 9, false, [] { M::tiempojuego = 11; }, false},
        EndCase{"CiviliansFailedInAnEvent", T::CIVS_KILLED, 0, true, [] { M::civilesDied = 1; },
                true},
        EndCase{"CiviliansFailedInTheCampaign", T::CIVS_KILLED, 0, false,
                [] { M::civilesDied = 1; }, false}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(ObjetivesTest, StealthFirstEndsOnDetectionAndDecidedObjectivesStayFrozen) {
  Load({{T::STEALTH_FIRSTOBJETIVE, 0}, {T::HEADSHOTS, 1}});
  M::headshots = 1;
  controller->estadoescena = State::detectado;
  controller->ReallyCheckObjetives();
  EXPECT_TRUE(controller->isfinalmision);
  EXPECT_TRUE(controller->objetives[0]->Failed());
  EXPECT_TRUE(controller->objetives[1]->Accomplished());
  // Back to 0 of 1, which a new evaluation at the end of the mission would mark as failed. The
  // objective keeps its verdict because a decided one is not evaluated again.
  M::headshots = 0;
  controller->ReallyCheckObjetives();
  EXPECT_TRUE(controller->objetives[1]->Accomplished());
}

TEST_F(ObjetivesTest, PredictionAfterAShotUsesTheMainObjective) {
  WeaponShootResult shot;
  // No objective is loaded yet, so there is nothing to predict and the answer must be false.
  EXPECT_FALSE(controller->IsMainObjetiveAccomplishedAfterShooting(shot));
  Load({{T::ENEMIES_KILLED, 0}});
  controller->total_enemigos_mision = 2;
  shot.Stats.enemiesDied = 2;
  EXPECT_TRUE(controller->IsMainObjetiveAccomplishedAfterShooting(shot));
}

// --- tournament progress ---

struct ProgressCase {
  const char* name;
  std::vector<std::pair<float, float>> soldiers;  // full and remaining health
  float bossFull;                                 // 0: no boss
  float bossLeft;
  const char* text;
  float progress;
};
std::ostream& operator<<(std::ostream& os, const ProgressCase& c) {
  return os << c.name;
}
class ProgressTable : public ObjetivesTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressTable, ShowsTheShareOfHealthTaken) {
  const ProgressCase& c = GetParam();
  // The mission has no objectives at all: the progress comes from the enemies registered with the
  // controller.
  auto config = Load({});
  config->IsMissionTournament = true;
  config->mode_player = MissionConfigData::list_modes_player::submachinegun;
  TournamentMissionTempData::isactive = true;
  auto add = [&](float full, float left, bool boss) {
    auto* e = engine::GameObject::Create("e")->AddComponent<EnemyController>();
    e->damage_objetive = full;
    // damage holds the health already taken, so an enemy with 75 of 100 left gets 25.
    e->damage = full - left;
    e->isBoss = boss;
    controller->total_enemies.emplace_back(e);
  };
  for (auto [full, left] : c.soldiers) add(full, left, false);
  if (c.bossFull > 0 || c.bossLeft < 0) add(c.bossFull, c.bossLeft, true);
  controller->ReallyCheckObjetives();
  EXPECT_EQ(hud->ProgresoText->text, c.text);
  EXPECT_FLOAT_EQ(hud->ProgresoFillImage->fillAmount(), c.progress);
  EXPECT_FLOAT_EQ(TournamentMissionTempData::completion, c.progress);
}

// With a boss, the soldiers weigh 0.8 and the boss 0.2: half of each gives 0.4 + 0.1 = 50%, and a
// half-beaten boss without soldiers gives 10%. A dead boss makes it 100% even if the soldiers are
// unhurt. Without a boss the soldiers count in full, 50 of 200 taken being 25%. A total health of
// 0 must yield 0 and not a division by it.
INSTANTIATE_TEST_SUITE_P(
    Progress, ProgressTable,
    ::testing::Values(
        ProgressCase{"HalfAndHalfWithABoss", {{100, 100}, {100, 0}}, 200, 100, "50%", 0.5f},
        ProgressCase{"DeadBossIsComplete", {{100, 100}}, 200, 0, "100%", 1},
        ProgressCase{"NoBoss", {{100, 75}, {100, 75}}, 0, 0, "25%", 0.25f},
        // a boss-only mission divides by no health: only the boss counts
        ProgressCase{"BossOnly", {}, 100, 50, "10%", 0.1f},
        ProgressCase{"NothingToDivide", {{0, 0}}, 0, 0, "0%", 0}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
