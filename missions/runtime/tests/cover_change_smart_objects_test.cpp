// Cover-change smart objects: the side-move locks closed or opened a moment after the player
// arrives (and what a departure before that does), the ally opening the player's side moves, the
// forcing rule of the next wave (its wave gate, its wait, its kill count polled every second, and
// nothing once the mission is decided), and the ally sent on to its next cover.

#include <string>

#include <gtest/gtest.h>

#include "combat/player/allies/support_player_tournament.h"

#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "engine/core/game_object.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/scripting/cover_change_smart_objects.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;

// Fixture with a bare mission controller, a player and a cover linked on two sides. No mission
// document is built: the tests set the few controller fields the smart objects read, call Arrive
// and Leave by hand, and then look at the player's locks or at the log.
class CoverChangeTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    MissionTempData::resetValues();
    GameObject* missionGo = GameObject::Create("mission");
    // Deactivated before the controller is added, so that its start, which would build a mission,
    // does not run. Only its fields are used here.
    missionGo->SetActive(false);
    mission = missionGo->AddComponent<SceneController>();
    // Set by hand because the inactive controller does not start. TearDown has to clear it again.
    SceneController::_instance = mission;
    mission->total_oleadas = 3;
    player = GameObject::Create("Player")->AddComponent<PlayerControl>();
    // Disabled so that the player's own frame work cannot touch the locks while a test lets time
    // pass.
    player->setEnabled(false);
    cover = Cover("cover");
    // The cover links Right and Fwd only.
    cover->nextSpawnPlayerRight = Cover("right");
    cover->nextSpawnPlayerFwd = Cover("fwd");
    player->myspawnplayer = cover;
    Step();
  }
  void TearDown() override {
    // Cleared before the base class tears the engine down, so the static does not keep pointing at
    // an object that is going away.
    SceneController::_instance = nullptr;
    EngineTest::TearDown();
  }

  // Builds a cover on an inactive object. It serves only as a link target or as the player's
  // current cover, so it never has to run.
  static SpawnPlayerValues* Cover(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    return go->AddComponent<SpawnPlayerValues>();
  }
  template <class T>
  T* Place(const std::string& name) {
    // Unlike the covers, the object stays active so that its delays and polls can run. The owner
    // type is preset to the player; tests in which the ally arrives at a kind that checks it
    // change it before calling Arrive.
    auto* so = GameObject::Create(name)->AddComponent<T>();
    so->ownerType = OwnerType::PLAYER;
    return so;
  }
  void Wait(double seconds) { RunFor(seconds); }
  // Right, Left, Fwd, Back.
  std::string Locks() const {
    // The overloads without an argument read a lock, those with a bool set it. The result has a
    // fixed position for each side, so R-F- means right and forward open, left and back closed.
    std::string s;
    s += player->CanMovingToRightSpawn() ? 'R' : '-';
    s += player->CanMovingToLeftSpawn() ? 'L' : '-';
    s += player->CanMovingToFwdSpawn() ? 'F' : '-';
    s += player->CanMovingToBackSpawn() ? 'B' : '-';
    return s;
  }
  void OpenAll() {
    player->CanMovingToRightSpawn(true);
    player->CanMovingToLeftSpawn(true);
    player->CanMovingToFwdSpawn(true);
    player->CanMovingToBackSpawn(true);
  }
  // Forcing a wave is observed through its log line, so the count runs over the whole test unless
  // ClearLog is called in between.
  size_t Forced() const { return CountLog("ForzarSiguienteOleada"); }

  SceneController* mission = nullptr;
  PlayerControl* player = nullptr;
  SpawnPlayerValues* cover = nullptr;
};

// The delay is left at its default of about one second, which the waits bracket: at 0.9 s
// everything is still open, at 1.1 s the linked right and forward sides are closed. Left and back
// stay open because the cover links nothing there.
TEST_F(CoverChangeTest, DisableClosesTheLinkedSidesAfterItsDelayAndALeaveBeforeDropsIt) {
  auto* so = Place<DisableCoverChange>("disable");
  OpenAll();
  so->Arrive(player->gameObject());
  Wait(0.9);
  EXPECT_EQ(Locks(), "RLFB");
  Wait(0.2);
  // Only the sides the cover links close.
  EXPECT_EQ(Locks(), "-L-B");

  // Second visit by the same object. Leaving at 0.5 s must cancel the pending close, and the
  // further second takes the clock well past the moment it would have happened.
  OpenAll();
  so->Arrive(player->gameObject());
  Wait(0.5);
  so->Leave();
  Wait(1);
  EXPECT_EQ(Locks(), "RLFB");
}

// The mirror image of the disabling kind: only linked sides are opened after the delay, but
// leaving closes all four, linked or not.
TEST_F(CoverChangeTest, EnableOpensTheLinkedSidesWithoutTheHintAndClosesAllOnLeave) {
  auto* so = Place<EnableCoverChange>("enable");
  so->Arrive(player->gameObject());
  Wait(0.9);
  EXPECT_EQ(Locks(), "----");
  Wait(0.2);
  EXPECT_EQ(Locks(), "R-F-");
  EXPECT_FALSE(player->showChangeCoverMessage);
  EXPECT_TRUE(MissionTempData::ChangeCoverAvailable);
  // Opens left and back as well, which the object itself did not open, so the check after Leave
  // shows that every side is closed and not just the linked ones.
  OpenAll();
  so->Leave();
  EXPECT_EQ(Locks(), "----");
}

// The back side, which the cover does not link, is opened by the test itself. It tells the two
// settings apart: with DisableWhenLeaving it is closed on Leave, without it the lock stays as it
// was, and in neither case does the pending opening take place.
TEST_F(CoverChangeTest, EnableLeftBeforeItsDelayOpensNothing) {
  for (bool disableWhenLeaving : {true, false}) {
    auto* so = Place<EnableCoverChange>("enable");
    so->DisableWhenLeaving = disableWhenLeaving;
    player->CanMovingToBackSpawn(true);
    so->Arrive(player->gameObject());
    Wait(0.5);
    so->Leave();
    Wait(1);
    EXPECT_EQ(Locks(), disableWhenLeaving ? "----" : "---B") << disableWhenLeaving;
    // Undoes the case that leaves the back side open, so that passes do not depend on their order.
    player->CanMovingToBackSpawn(false);
  }
}

TEST_F(CoverChangeTest, TheAllysArrivalOpensThePlayersSideMovesAtOnceWithTheHint) {
  // The object that arrives is the ally, so the player whose locks are to be opened has to be
  // reached through the mission controller.
  mission->myplayercontrol = player;
  // With left and back added, all four sides are linked. Forward and back staying closed below is
  // then the rule of this kind and not the lack of a link.
  cover->nextSpawnPlayerLeft = Cover("left");
  cover->nextSpawnPlayerBack = Cover("back");
  player->showChangeCoverMessage = false;
  auto* so = Place<EnableCoverChangeFromSupport>("from_support");
  so->ownerType = OwnerType::SUPPORT;
  so->Arrive(GameObject::Create("ally"));
  EXPECT_EQ(Locks(), "RL--");
  EXPECT_TRUE(player->showChangeCoverMessage);
}

// One row of the forcing rule: the state of the wave at arrival, the settings of the smart object
// and the second at which the next wave must be forced.
struct ForceCase {
  const char* name;
  int wave;  // current wave index
  int validWave;
  float delay;
  bool waitForKills;
  int kills;        // needed
  int killsSoFar;   // already in the wave at arrival
  double forcedAt;  // seconds after arrival; negative: never
};

class ForceChangeCoverTest : public CoverChangeTest,
                             public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceChangeCoverTest, TheNextWaveIsForcedWhenTheRuleSays) {
  const ForceCase& c = GetParam();
  mission->id_oleada_actual = c.wave;
  mission->EnemiesDiedCounter_enOleadaActual = c.killsSoFar;
  auto* so = Place<ForceChangeCover>("force");
  so->ValidWave = c.validWave;
  so->delay = c.delay;
  so->WaitForKills = c.waitForKills;
  so->Kills = c.kills;
  so->Arrive(player->gameObject());
  // Zero means inside the Arrive call itself, so the log is checked before any frame has run.
  if (c.forcedAt == 0) {
    EXPECT_EQ(Forced(), 1u);
    return;
  }
  EXPECT_EQ(Forced(), 0u);
  if (c.forcedAt < 0) {
    // Far more kills than any row asks for, followed by five seconds: a closed wave gate must hold
    // against both the kill count and the delay.
    mission->EnemiesDiedCounter_enOleadaActual = 99;
    Wait(5);
    EXPECT_EQ(Forced(), 0u);
    return;
  }
  // The kills arrive right after the arrival; a poll sees them on its next second.
  mission->EnemiesDiedCounter_enOleadaActual = c.kills;
  // Brackets the expected moment by 0.05 s on each side; for a row with 1 the log is checked at
  // 0.95 s and again at 1.05 s.
  Wait(c.forcedAt - 0.05);
  EXPECT_EQ(Forced(), 0u);
  Wait(0.1);
  EXPECT_EQ(Forced(), 1u);
  // Three more seconds show that a poll ends once it has fired and does not force further waves.
  Wait(3);
  EXPECT_EQ(Forced(), 1u);
}

// The gate needs the current wave to be strictly below ValidWave: 0 against 0 and 2 against 2
// never act, 0 against 1 does. In the polled row one of two kills is there at arrival, the second
// follows at once, and it is seen by the check one second later.
const ForceCase kForceCases[] = {
    {"DefaultValidWaveNeverActs", 0, 0, 1, false, 0, 0, -1},
    {"WaveAtValidWaveNeverActs", 2, 2, 0, false, 0, 0, -1},
    {"AtOnceWithoutWait", 0, 1, 0, false, 0, 0, 0},
    {"AfterTheDelayWhateverTheKills", 0, 1, 1, true, 5, 0, 1},
    {"NoKillsNeededForcesOnTheFirstCheck", 1, 3, 0, true, 0, 0, 0},
    {"KillsPolledEverySecond", 0, 1, 0, true, 2, 1, 1},
};
// The row's name becomes part of the test name, so it may hold only letters, digits and
// underscores and must not occur twice.
INSTANTIATE_TEST_SUITE_P(Force, ForceChangeCoverTest, ::testing::ValuesIn(kForceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers both ways of waiting, the plain delay and the kill poll. At 0.5 s neither has ended; the
// mission is then marked as decided before the missing kill is counted, and two more seconds let
// both waits run out.
TEST_F(CoverChangeTest, AForcedChangeWhoseWaitEndsAfterTheMissionIsDecidedDoesNothing) {
  auto* delayed = Place<ForceChangeCover>("delayed");
  delayed->ValidWave = 1;
  auto* onKills = Place<ForceChangeCoverFromSupport>("on_kills");
  onKills->ValidWave = 1;
  onKills->delay = 0;
  onKills->WaitForKills = true;
  onKills->Kills = 1;
  delayed->Arrive(player->gameObject());
  onKills->Arrive(GameObject::Create("ally"));
  Wait(0.5);
  mission->isfinalmision = true;
  mission->EnemiesDiedCounter_enOleadaActual = 1;
  Wait(2);
  EXPECT_EQ(Forced(), 0u);
}

TEST_F(CoverChangeTest, TheAllysForcingKindActsOnArrivalOrOnLeave) {
  for (bool onLeave : {false, true}) {
    // The log outlives a pass, so without this the second one would start with the line forced by
    // the first.
    ClearLog();
    mission->id_oleada_actual = 0;
    auto* so = Place<ForceChangeCoverFromSupport>("from_support");
    so->ValidWave = 1;
    so->delay = 0;
    so->UseOnLeave = onLeave;
    GameObject* ally = GameObject::Create("ally");
    so->Arrive(ally);
    EXPECT_EQ(Forced(), onLeave ? 0u : 1u) << onLeave;
    so->Leave();
    // The count is 1 for both settings: an object that acted on arrival must not act a second time
    // on Leave, and one set to act on Leave does it now.
    EXPECT_EQ(Forced(), 1u) << onLeave;
    EXPECT_EQ(so->Owner(), nullptr);
  }
}

// The fixture never gives the mission an ally to send. The wait leaves room for a delayed action
// to run into that, and the test passes when nothing breaks and no wave is forced.
TEST_F(CoverChangeTest, SendingTheAllyOnWithoutAnAllyDoesNothing) {
  auto* so = Place<ForceCoverChangeSupport>("send_ally");
  so->ownerType = OwnerType::SUPPORT;
  so->Arrive(GameObject::Create("ally"));
  Wait(1.5);
  so->Leave();
  EXPECT_EQ(Forced(), 0u);
}

TEST_F(CoverChangeTest, TheArrivingAllysScheduleGainsAnEntryAndOthersAreIgnored) {
  auto* so =
      engine::GameObject::Create("schedule_entry")->AddComponent<AddPlayerSupportCoverChange>();
  so->wave = 2;
  so->turn = 1;
  engine::GameObject* stranger = engine::GameObject::Create("stranger");
  so->Arrive(stranger);
  // An arrival without the schedule component is turned away completely: the object does not even
  // become the owner, so the place stays free for the real ally.
  EXPECT_EQ(so->Owner(), nullptr);
  engine::GameObject* ally = engine::GameObject::Create("ally");
  // This component is what makes the arriving object count as an ally here; its name plays no
  // part.
  auto* schedule = ally->AddComponent<SupportPlayerTournament>();
  so->Arrive(ally);
  EXPECT_EQ(so->Owner(), ally);
  ASSERT_EQ(schedule->tourpath_list.size(), 1u);
  EXPECT_EQ(schedule->tourpath_list[0].wave, 2);
  EXPECT_EQ(schedule->tourpath_list[0].turn, 1);
  // Neither flag is set by the test, so these are the smart object's defaults carried into the new
  // entry.
  EXPECT_TRUE(schedule->tourpath_list[0].shoot);
  EXPECT_FALSE(schedule->tourpath_list[0].shootOnAlarm);
  so->Leave();
  EXPECT_EQ(so->Owner(), nullptr);
}

}  // namespace
