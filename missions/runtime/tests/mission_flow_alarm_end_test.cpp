// The alarm and the end of a mission: shot reactions and the scene state, the relay's order and
// delays to recording soldiers and civilians, the calm-down (held by a drone that has seen the
// player), the detected message; the end sequence's waits, stars, campaign clears, skill index
// and lifetime statistics, and that a mission ends once.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/special_enemies/dron_controller.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "missions/definitions/ftue_mission_data.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/statistics.h"
#include "missions/runtime/tests/mission_scene.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"

namespace {

using State = SceneController::EstadosEscena;
using T = MissionObjetiveTypes;
using M = MissionTempData;

// The recorders below write through this without a null check. The fixture points it at its own
// journal in SetUp and clears it in TearDown, so they may be called only between the two.
std::vector<std::string>* gJournal = nullptr;

// Fixed to three decimals, so that delays summed in float compare as text: a value a hair off
// 0.025 still gives "0.025".
std::string Delay(float d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", d);
  return buf;
}

// Overrides the two reactions a soldier has to the scene, so a test sees which call arrived, in
// what order and with what delay, while the real behaviour stays out.
class RecordingSoldier : public EnemyController {
 public:
  void CheckWhenPlayerShoot(engine::Vector3) override { gJournal->push_back(name() + ".shot"); }
  void checkAvisoPlayerDetectedOtherEnemy(engine::Vector3, float delay) override {
    gJournal->push_back(name() + ".alarm@" + Delay(delay));
  }
};
// Fleeing and being scared are recorded under different words, because the relay causes the first
// and a shot the second.
class RecordingCivilian : public civilianController {
 public:
  void Huir(float delay) override { gJournal->push_back(name() + ".flee@" + Delay(delay)); }
  void Alerta() override { gJournal->push_back(name() + ".scared"); }
};

class FlowTest : public coverline::testing::ControllerTest {
 protected:
  FlowTest() : ControllerTest(true) {}
  void SetUp() override {
    // Set before the base builds the scene, so a recorder called during set-up already has
    // somewhere to write.
    gJournal = &journal;
    ControllerTest::SetUp();
  }
  void TearDown() override {
    // From here on the recorders have no journal, so nothing in the base's tear-down may call
    // them.
    gJournal = nullptr;
    ControllerTest::TearDown();
  }
  // Soldiers join the lists in the order of these calls, which fixes their places in the relay and
  // so their delays.
  RecordingSoldier* Soldier(const std::string& name) {
    auto* s = engine::GameObject::Create(name)->AddComponent<RecordingSoldier>();
    controller->map_enemies.emplace_back(s);
    // The relay walks this list: a soldier added here alone, as in the nested relay test, still
    // gets its alarm.
    controller->map_enemies_OleadaActual.emplace_back(s);
    return s;
  }
  // With current false the civilian stays out of the wave's list, and a test can register it in
  // the not-alerted queue instead.
  RecordingCivilian* Civilian(const std::string& name, bool current = true) {
    auto* c = engine::GameObject::Create(name)->AddComponent<RecordingCivilian>();
    if (current) controller->map_civilians_OleadaActual.emplace_back(c);
    return c;
  }
  // Loads the objectives under the fixed name mission_e, which is also the start of their saved
  // keys, as in mission_e_obj_0.
  std::shared_ptr<MissionConfigData> Config(std::vector<std::pair<T, float>> objectives) {
    return LoadObjectives("mission_e", std::move(objectives));
  }

  // GoogleTest builds a new fixture object for each test, so the journal starts empty.
  std::vector<std::string> journal;
};

// --- alarm ---

TEST_F(FlowTest, RelayReachesSoldiersThenCiviliansInOrderWithGrowingDelays) {
  // Soldiers are spaced by 0.025 s and civilians by 0.05 s on one running delay. Three soldiers
  // bring it to 0.075, so the first civilian flees at 0.125 and the next at 0.175.
  Soldier("s0");
  Soldier("s1");
  Soldier("s2");
  Civilian("c0");
  RecordingCivilian* queued = Civilian("c1", false);
  // Not in the wave's list, so c1 is reached through the queue, after the wave's own civilians.
  controller->RegisterNotAlertedCivilian(queued);
  controller->AvisarOtherEnemiesPlayerDetected(engine::Vector3::zero());
  EXPECT_EQ(journal, (std::vector<std::string>{"s0.alarm@0.000", "s1.alarm@0.025", "s2.alarm@0.050",
                                               "c0.flee@0.125", "c1.flee@0.175"}));
  // The relay uses up the queue, so the half-second pass finds nobody left to tell a second time.
  EXPECT_TRUE(controller->notAlertedCivilians.empty());
  EXPECT_FALSE(controller->avisando);
}

// A soldier relaying an alarm while the relay runs is ignored.
class RelayingSoldier : public EnemyController {
 public:
  void checkAvisoPlayerDetectedOtherEnemy(engine::Vector3 pos, float delay) override {
    gJournal->push_back(name() + ".alarm@" + Delay(delay));
    // Calls back into the relay from inside it. Unless the inner call returned at once, the two
    // would call each other without end.
    myscenecontroller->AvisarOtherEnemiesPlayerDetected(pos);
  }
};

TEST_F(FlowTest, ARelayStartedDuringARelayIsIgnored) {
  auto* r = engine::GameObject::Create("r")->AddComponent<RelayingSoldier>();
  // The soldier calls back through this pointer, so it must be set before the relay runs.
  r->myscenecontroller = controller;
  controller->map_enemies_OleadaActual.emplace_back(r);
  Soldier("s1");
  controller->AvisarOtherEnemiesPlayerDetected(engine::Vector3::zero());
  // One entry for each soldier, and s1 keeps its 0.025: the ignored inner call neither repeats
  // alarms nor shifts the delays.
  EXPECT_EQ(journal, (std::vector<std::string>{"r.alarm@0.000", "s1.alarm@0.025"}));
}

TEST_F(FlowTest, ShotsAlertANormalSceneAfterTheDelayAndScareCivilians) {
  Soldier("s0");
  Civilian("c0");
  // This civilian is in the wave's list too but is missing from the journal below, so a shot does
  // not scare one with isalertZombie set.
  Civilian("z")->isalertZombie = true;
  M::EnemiesDelayAlarm = 0.4f;
  controller->StartRoutine(&SceneController::CheckWhenPlayerShoot, engine::Vector3::zero());
  // Nothing has happened at 0.45 s although the alarm delay is 0.4 s, and by 0.55 s the reactions
  // are in: the routine waits a little longer than EnemiesDelayAlarm alone.
  RunFor(0.45);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(controller->estadoescena, State::normal);
  RunFor(0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"s0.shot", "c0.scared"}));
  EXPECT_EQ(controller->estadoescena, State::alerta);
  // The delay is a static, not part of the scene. Back at 0, it lets the second shot be judged
  // after 0.2 s.
  M::EnemiesDelayAlarm = 0;

  // A shot may raise the scene from normal to alerta, but must not lower one that is already
  // detectado.
  controller->estadoescena = State::detectado;
  controller->StartRoutine(&SceneController::CheckWhenPlayerShoot, engine::Vector3::zero());
  RunFor(0.2);
  EXPECT_EQ(controller->estadoescena, State::detectado);
}

TEST_F(FlowTest, DetectionStateMessageAndBosses) {
  auto config = Config({{T::ENEMIES_KILLED, 0}});
  RecordingSoldier* boss = Soldier("boss");
  boss->isBoss = true;
  // With this flag the message is shown. The next test loads the same objective without setting
  // it, and the message stays away.
  player->hasfrancotirador = true;
  controller->PlayerDetected();
  // Detection may be reported more than once; the second call must leave the state as it is.
  controller->PlayerDetected();
  EXPECT_EQ(controller->estadoescena, State::detectado);
  EXPECT_TRUE(boss->isBossAlerted);
  EXPECT_TRUE(controller->showUIdetected);
  EXPECT_EQ(hud->panelCentralText->text, "PLAYER DETECTED!");

  // The end state is final: a late detection must not pull the scene back into play.
  controller->estadoescena = State::finalmision;
  controller->PlayerDetected();
  EXPECT_EQ(controller->estadoescena, State::finalmision);
}

TEST_F(FlowTest, AnAssaultMissionNeverShowsTheDetectedMessage) {
  Config({{T::ENEMIES_KILLED, 0}});
  controller->PlayerDetected();
  EXPECT_FALSE(controller->showUIdetected);
}

// Takes the calm-down through its three outcomes: an aware soldier holds the alert, a dead one
// does not, and a detected scene is left alone.
TEST_F(FlowTest, AlertaCalmsDownWhenNoSoldierIsAware) {
  RecordingSoldier* s = Soldier("s0");
  s->isAware = true;
  controller->estadoescena = State::alerta;
  controller->CheckEstadoAlertToNormal();
  EXPECT_EQ(controller->estadoescena, State::alerta);
  EXPECT_TRUE(LogContains("[CheckEstadoAlertToNormal]: False"));
  // The soldier is still flagged aware, so death alone must take it out of the count; otherwise a
  // killed soldier would hold the alert for good.
  s->isDead = true;
  controller->CheckEstadoAlertToNormal();
  EXPECT_EQ(controller->estadoescena, State::normal);
  // The calm-down applies to alerta only. It must not bring detectado back to normal even with no
  // living soldier aware.
  controller->estadoescena = State::detectado;
  controller->CheckEstadoAlertToNormal();
  EXPECT_EQ(controller->estadoescena, State::detectado);
}

// A drone of the current wave that has seen the player keeps the scene alerted until it is
// destroyed; one of another wave, or one that has seen nothing, does not.
struct CalmDroneCase {
  const char* name;
  bool ofTheWave;
  bool seen;
  bool destroyed;
  // The expected outcome: true when the scene must go back to normal.
  bool calm;
};

class CalmDroneTest : public FlowTest, public ::testing::WithParamInterface<CalmDroneCase> {};

TEST_P(CalmDroneTest, ADroneThatHasSeenThePlayerKeepsTheAlert) {
  const CalmDroneCase& c = GetParam();
  engine::GameObject* go = engine::GameObject::Create("drone");
  // The drone's object stays inactive throughout, yet in the first case it still holds the alert,
  // so the check goes by the lists and flags.
  go->SetActive(false);
  auto* drone = go->AddComponent<dronController>();
  drone->isPlayerDetected = c.seen;
  drone->isDamaged = c.destroyed;
  controller->map_drones.emplace_back(drone);
  // A drone of another wave stands in map_drones alone, and that must not be enough to hold the
  // alert.
  if (c.ofTheWave) controller->map_drones_OleadaActual.emplace_back(drone);
  controller->estadoescena = State::alerta;
  controller->CheckEstadoAlertToNormal();
  EXPECT_EQ(controller->estadoescena, c.calm ? State::normal : State::alerta);
}

// The first case holds the alert, and each of the others changes one of its three inputs, which
// shows that all three are needed.
INSTANTIATE_TEST_SUITE_P(
    Drones, CalmDroneTest,
    ::testing::Values(CalmDroneCase{"HasSeenThePlayer", true, true, false, false},
                      CalmDroneCase{"DestroyedAfterSeeingIt", true, true, true, true},
                      CalmDroneCase{"HasSeenNothing", true, false, false, true},
                      CalmDroneCase{"OfAnotherWave", false, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// With no soldiers ahead of them the two get the relay's civilian delays from zero, 0.05 and 0.10.
TEST_F(FlowTest, QueuedCiviliansFleeEveryHalfSecond) {
  RecordingCivilian* a = Civilian("a", false);
  RecordingCivilian* b = Civilian("b", false);
  controller->RegisterNotAlertedCivilian(a);
  controller->RegisterNotAlertedCivilian(b);
  RunFor(0.55);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.flee@0.050", "b.flee@0.100"}));
  // Time enough for further passes; the count staying at 2 shows that a civilian leaves the queue
  // once told.
  RunFor(1);
  EXPECT_EQ(journal.size(), 2u);
}

// --- end of mission ---

TEST_F(FlowTest, EndWaitFollowsTheFrontCameraTime) {
  // The rows fit the camera time held between 0.75 and 2.25 s: 3 is cut to 2.25, 0.5 and 0 are
  // raised to 0.75, and 1.5 passes unchanged.
  struct Row {
    float camera;
    float wait;
  };
  for (Row r : {Row{3, 2.25f}, Row{0.5f, 0.75f}, Row{0, 0.75f}, Row{1.5f, 1.5f}})
    EXPECT_FLOAT_EQ(SceneController::FinalWaitTime(r.camera), r.wait) << r.camera;
}

// The last input, under, is a combat level below the recommended one. It raises the gain of a win
// and softens a loss: a lost final boss costs 10, but 1 when under.
TEST_F(FlowTest, SkillIndexDeltas) {
  struct Row {
    bool won;
    int stars;
    bool finalBoss;
    bool under;
    int delta;
  };
  for (Row r :
       {Row{true, 3, true, true, 5}, Row{true, 3, false, false, 1}, Row{true, 2, false, false, 0},
        Row{true, 1, false, true, 1}, Row{false, 0, true, false, -10},
        Row{false, 0, false, false, -5}, Row{false, 0, true, true, -1}})
    EXPECT_EQ(SceneController::SkillIndexDelta(r.won, r.stars, r.finalBoss, r.under), r.delta)
        << r.won << r.stars << r.finalBoss << r.under;
}

// The wait is found through the player's cover, its next front cover and that one's TimeCamera: 3
// s gives 2.25 s, so the end is still pending at 2.2 s and done at 2.3 s.
TEST_F(FlowTest, AFrontCoverStretchesTheEndWait) {
  Config({{T::ENEMIES_KILLED, 0}});
  auto* cover = engine::GameObject::Create("cover")->AddComponent<SpawnPlayerValues>();
  auto* front = engine::GameObject::Create("front")->AddComponent<SpawnPlayerValues>();
  front->TimeCamera = 3;
  cover->nextSpawnPlayerFront = front;
  player->myspawnplayer = cover;
  controller->MuertoEnMission();
  RunFor(2.2);
  EXPECT_FALSE(LogContains("FinalMission LAst CheckObjetives!!!"));
  RunFor(0.1);
  EXPECT_TRUE(LogContains("FinalMission LAst CheckObjetives!!!"));
}

TEST_F(FlowTest, AFirstWinCountsStarsClearsAndRaisesTheSkillIndex) {
  // All three are met by the counters below: 2 of 2 enemies dead, 1 headshot, and 10 shots against
  // a limit of 100.
  auto config = Config({{T::ENEMIES_KILLED, 0}, {T::HEADSHOTS, 1}, {T::BULLETS, 100}});
  config->isFinalBossMission = true;
  // Level 1 against a recommended 3, with the final boss flag and three stars, gives the +5 row of
  // the skill index table.
  controller->tuCombatLevel = 1;
  controller->CombatLevelRecommended = 3;
  controller->total_enemigos_mision = 2;
  M::enemiesDied = 2;
  M::headshots = 1;
  M::num_disparos = 10;
  // Lifetime seconds are rounded up, so 61.2 is saved as 62.
  M::tiempojuego = 61.2f;
  // The index and the clear count are read before the end, because the checks are on how far they
  // move.
  const int index = Statistics::Indice_Gamer();
  const int cleared = Centinelas::CampaignClearedMissions();
  controller->isplayingmision = true;
  controller->ReallyCheckObjetives();
  ASSERT_TRUE(controller->isfinalmision);
  controller->MuertoEnMission();  // the player dying during the end sequence changes nothing
  // With no front cover the wait is the shortest, 0.75 s, so one second covers it.
  RunFor(1);
  EXPECT_EQ(CountLog("FinalMission LAst CheckObjetives!!!"), 1u);
  EXPECT_EQ(M::ObjetivesCompleted, 3);
  EXPECT_TRUE(M::ObjetiveCompleted[0] && M::ObjetiveCompleted[1] && M::ObjetiveCompleted[2]);
  EXPECT_EQ(Statistics::Indice_Gamer(), index + 5);
  EXPECT_EQ(Statistics::First_Missions_Win(), 1);
  EXPECT_EQ(Statistics::Missions_Win(), 1);
  EXPECT_EQ(Statistics::Enemies_Died(), 2);
  EXPECT_EQ(Statistics::Playing_Time_Seconds(), 62);
  EXPECT_EQ(Statistics::Disparos_Total(), 10);
  EXPECT_EQ(Statistics::Enemies_Headshots(), 1);
  EXPECT_EQ(Centinelas::CampaignClearedMissions(), cleared + 1);
  EXPECT_TRUE(controller->isShowCanvas);
  EXPECT_FALSE(controller->isplayingmision);
}

TEST_F(FlowTest, AWinOfAMissionMetBeforeMovesNoSkillIndexNorClearCount) {
  // Marks the first objective as met in an earlier play. The win still counts in Missions_Win, but
  // not as a first win, nor in the index or the clears.
  SavedData::SaveInt("mission_e_obj_0", 1);
  Config({{T::ENEMIES_KILLED, 0}});
  const int index = Statistics::Indice_Gamer();
  const int cleared = Centinelas::CampaignClearedMissions();
  // No enemies are set for this mission, so the kill objective is met at once and the end begins.
  controller->ReallyCheckObjetives();
  RunFor(1);
  EXPECT_EQ(Statistics::Indice_Gamer(), index);
  EXPECT_EQ(Statistics::First_Missions_Win(), 0);
  EXPECT_EQ(Statistics::Missions_Win(), 1);
  EXPECT_EQ(Centinelas::CampaignClearedMissions(), cleared);
}

TEST_F(FlowTest, DeathEndsTheMissionAsLostOnce) {
  Config({{T::ENEMIES_KILLED, 0}, {T::HEALTH, 0.5f}});
  // Three enemies with none killed keep the kill objective unmet, so the mission can end only by
  // the death.
  controller->total_enemigos_mision = 3;
  const int index = Statistics::Indice_Gamer();
  Step();  // the player has started
  player->actual_life = 0;
  controller->MuertoEnMission();
  // The second death must not start another end: the log line and both loss counts stay at one.
  controller->MuertoEnMission();
  EXPECT_EQ(controller->estadoescena, State::finalmision);
  RunFor(1);
  EXPECT_EQ(CountLog("FinalMission LAst CheckObjetives!!!"), 1u);
  EXPECT_EQ(Statistics::Missions_Loses(), 1);
  EXPECT_EQ(Statistics::First_Missions_Loses(), 1);
  // A loss with neither the final boss nor the low level costs 5, as in the table.
  EXPECT_EQ(Statistics::Indice_Gamer(), index - 5);
  // An open HEALTH objective counts as not met.
  EXPECT_EQ(M::ObjetivesCompleted, 0);
  EXPECT_EQ(hud->ObjetivesPanelCanvasGroup->alpha, 0);
}

// The end's analytics by the mission's kind: a won campaign mission, an event mission under the
// event's name, a won tournament duel.
TEST_F(FlowTest, AnEndIsReportedByTheMissionsKind) {
  struct Kind {
    bool event, tournament;
    std::vector<std::string> reported;
  };
  for (const Kind& k : {Kind{false, false, {"PostCampaignMissionCompleted"}},
                        Kind{true, false, {"PostEventCompletedMission"}},
                        Kind{false, true, {"PostTournamentCompletedMission"}}}) {
    auto backend = std::make_shared<coverline::testing::RecordingMetrics>();
    // Drops the recorder of the pass before, so each pass reports to its own.
    Metricas::Reset();
    Metricas::AddMetricsSystem(backend);
    auto config = Config({{T::ENEMIES_KILLED, 0}});
    config->IsEventMission = k.event;
    config->IsMissionTournament = k.tournament;
    // Set in every pass, though only the event mission is checked for it.
    EventMissionTempData::EventName = "halloween";
    // The passes share one controller and a mission ends once, so the flag has to be lowered or
    // the later passes would report nothing.
    controller->isfinalmision = false;
    controller->ReallyCheckObjetives();
    RunFor(1);
    EXPECT_EQ(backend->Names(), k.reported);
    // Keeps the next line from reading the first event of an empty list when the check above has
    // failed.
    if (k.event && !backend->events.empty())
      EXPECT_EQ(std::get<std::string>(*backend->events[0].Find("eventName")), "halloween");
  }
}

// The end of a first-time mission: the wave in play ends while the mission is not beaten; the Win
// landmark (objectives accomplished, the whole part of the life left) and the result screen's
// stars come only on the first play, Win whether won or lost, so a replay of a lost first play
// sends only the wave landmark.
TEST_F(FlowTest, AFirstTimeMissionsEndSendsWinOnlyOnItsFirstPlayWonOrLost) {
  struct Case {
    const char* what;
    bool played, dies;
    float life;
    std::vector<std::string> landmarks;
    // The whole part of the life, so 57.8 is expected as 57. The replayed case sends no Win, and
    // its 0 is never compared.
    float health;  // of the Win landmark
  };
  for (const Case& c :
       {Case{"won",
             false,
             false,
             57.8f,
             {"mission3Wave1End:30", "mission3Win:40", "mission3StarsShow:50"},
             57},
        Case{"lost", false, true, 0, {"mission3Wave1End:30", "mission3Win:40"}, 0},
        Case{"replayed after a loss", true, false, 57.8f, {"mission3Wave1End:30"}, 0}}) {
    auto backend = std::make_shared<coverline::testing::RecordingMetrics>();
    Metricas::Reset();
    Metricas::AddMetricsSystem(backend);
    auto config = Config({{T::ENEMIES_KILLED, 0}, {T::HEADSHOTS, 1}});
    config->mission_id = 3;
    config->IsFTUEMission = true;
    FTUEMissionData steps;
    // The step numbers come back after the colon in the landmarks, so the first wave's end reads
    // mission3Wave1End:30.
    steps.waves_end_step[1] = 30;
    steps.missionWin_step = 40;
    steps.missionStarsShow_step = 50;
    config->FTUEData_ = steps;
    M::Played = c.played;
    // Cleared in every pass, since a win in an earlier one could leave it set, and the wave
    // landmark needs a mission not yet beaten.
    M::Beaten = false;
    M::headshots = 1;
    controller->isfinalmision = false;
    // Three living enemies leave the death as the way to end; with none, the kill objective is met
    // at once.
    controller->total_enemigos_mision = c.dies ? 3 : 0;
    Step();
    // The life is given after the step in which the player starts, and it is what the Win landmark
    // reports.
    player->actual_life = c.life;
    if (c.dies)
      controller->MuertoEnMission();
    else
      controller->ReallyCheckObjetives();
    RunFor(1);
    ASSERT_EQ(backend->Landmarks(), c.landmarks) << c.what;
    for (const MetricEvent& e : backend->events) {
      if (e.name != "PostFTUELandmark" || std::get<std::string>(*e.Find("name")) != "mission3Win")
        continue;
      // std::get throws on another type, so these lines also fix the event's types: stars as int
      // and health as float.
      EXPECT_EQ(std::get<int>(*e.Find("stars")), M::ObjetivesCompleted) << c.what;
      EXPECT_EQ(std::get<float>(*e.Find("health")), c.health) << c.what;
    }
  }
}

}  // namespace
