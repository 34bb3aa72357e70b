// The in-mission tutorial on the content's canvas: the lessons' edge cases as one table (the
// marks of the aim lesson, the press practice, a kill made before the sniper lesson, the perk
// lesson with too few buttons, the grenade lesson with and without a thrower and its 8 s of real
// time, the values that remove the canvas, the pause held by lessons 5 to 7), and which
// missions start a lesson.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/grenade_controller.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/input/game_controls_ui.h"
#include "combat/player/player_control.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/marker_layer.h"
#include "ui/targetting_screen.h"
#include "ui/tutorial/tutorial_controller.h"

namespace {

using engine::GameObject;

// Its helpers are public: the table's cases run on the fixture from outside it.
class TutorialTest : public coverline::testing::EngineTest {
 public:
  using EngineTest::RunFor;
  using EngineTest::Step;

 protected:
  // Controller, player and controls are disabled, so they hold the state the lessons read and
  // write without acting on it themselves. They are in place before a tutorial canvas is
  // instantiated. The gauge starts empty, because its fill amount is what the press practice reads
  // as the strength of the press.
  void SetUp() override {
    EngineTest::SetUp();
    controller = GameObject::Create("SceneController")->AddComponent<SceneController>();
    controller->setEnabled(false);
    controller->isplayingmision = true;
    SceneController::_instance = controller;
    player = GameObject::Create("Player")->AddComponent<PlayerControl>();
    player->setEnabled(false);
    controller->myplayercontrol = player;
    controls = GameObject::Create("Controls")->AddComponent<GameControlsUI>();
    controls->setEnabled(false);
    controls->slider_forceTouch_image = GameObject::Create("Gauge")->AddComponent<engine::Image>();
    controls->slider_forceTouch_image->type = engine::ImageType::Filled;
    controls->slider_forceTouch_image->setFillAmount(0);
    marks = coverline::testing::MakeMarkerLayer();
    Step();
  }
  void TearDown() override {
    // This setting is global to the input, and UseForceTouch may have switched it on.
    engine::Input::setTouchPressureSupported(false);
    EngineTest::TearDown();
  }

 public:
  // The tutorial canvas of the content, started at the lesson `progress`.
  TutorialController* Tutorial(int progress) {
    // The canvas picks its lesson from this saved value when it starts, so the value has to be
    // written before Instantiate.
    SavedData::SaveInt("tutorialActivated", progress);
    auto tmpl = engine::Resources::Load<engine::Template>("CentinelasPrefabs/CanvasUITut");
    if (!tmpl) return nullptr;
    // Kept as a Ref, which tests false once the canvas is destroyed; that is how the cases check
    // that it has gone. The raw pointer returned below is for use while the canvas lives.
    tutorial = engine::Instantiate(tmpl->root())->GetComponent<TutorialController>();
    Step();
    return tutorial.get();
  }
  // Adds to the current wave in call order, and the lessons depend on that order. Markers are
  // attached to the head object, not to the soldier.
  EnemyController* Soldier(bool dead = false) {
    GameObject* go = GameObject::Create("Soldier");
    auto* e = go->AddComponent<EnemyController>();
    e->setEnabled(false);
    e->Head = GameObject::Create("Head")->transform();
    e->isDead = dead;
    controller->map_enemies_OleadaActual.emplace_back(e);
    return e;
  }
  // The cover's grenade probability decides whether its soldier counts as a thrower: 0.9 does, 0.5
  // does not.
  CoberturaEnemy* CoverOf(EnemyController* e, float grenades) {
    auto* cover = GameObject::Create("Cover")->AddComponent<CoberturaEnemy>();
    cover->setEnabled(false);
    cover->ProbabilityLaunchGrenades = grenades;
    e->cover_Actual = cover;
    return cover;
  }
  // Both are set, what the device supports and what the player has chosen. Call it before Tutorial
  // so that the lesson starts with them.
  void UseForceTouch() {
    engine::Input::setTouchPressureSupported(true);
    Centinelas::setForceTouchActivated(true);
  }
  // Puts a grenade in the list the grenade lesson watches. Being disabled, it does not go off and
  // stays live until a test clears the list.
  void LiveGrenade() {
    auto* g = GameObject::Create("Grenade")->AddComponent<GrenadeController>();
    g->setEnabled(false);
    controller->grenadesActivas.emplace_back(g);
  }
  // The default -5 is none of the values used in these tests, so a missing entry cannot pass for a
  // saved lesson.
  int Progress() const { return SavedData::LoadInt("tutorialActivated", -5); }
  bool Shown(const engine::Ref<GameObject>& go) const { return go && go->activeSelf(); }

  SceneController* controller = nullptr;
  PlayerControl* player = nullptr;
  GameControlsUI* controls = nullptr;
  TargettingScreen* marks = nullptr;
  engine::Ref<TutorialController> tutorial;
};

// One row of the table: a scenario that receives the running fixture, and the name gtest gives its
// test. Names have to be unique and made of letters and digits.
struct LessonCase {
  const char* name;
  std::function<void(TutorialTest&)> run;
};

class LessonTest : public TutorialTest, public ::testing::WithParamInterface<LessonCase> {};

TEST_P(LessonTest, RunsAsTheLessonSays) {
  GetParam().run(*this);
}

// Each row gets a fresh fixture. In the rows, soldiers, covers and input settings come before
// Tutorial(n) when the lesson reads them at its start, and events such as a grenade or an aimed
// shot come after it.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, LessonTest,
    ::testing::Values(
        LessonCase{"AimWithAnEmptyWaveMarksNothing",
                   [](TutorialTest& t) {
                     ASSERT_NE(t.Tutorial(1), nullptr);
                     for (const auto& e : t.marks->Targetting_clones) EXPECT_FALSE(e.isActive);
                   }},
        LessonCase{"AimMarksTheFirstTwoAndADeadFirstOneGetsOnlyItsMarker",
                   [](TutorialTest& t) {
                     // The dead soldier uses up one of the two places: he gets a marker over the
                     // head but not the flag, and the third soldier does not move up in his stead.
                     EnemyController* dead = t.Soldier(true);
                     EnemyController* alive = t.Soldier();
                     EnemyController* third = t.Soldier();
                     ASSERT_NE(t.Tutorial(1), nullptr);
                     EXPECT_FALSE(dead->hasTargetMark);
                     EXPECT_TRUE(alive->hasTargetMark);
                     EXPECT_FALSE(third->hasTargetMark);
                     EXPECT_TRUE(t.marks->IsMarked(dead->Head->gameObject()));
                     EXPECT_TRUE(t.marks->IsMarked(alive->Head->gameObject()));
                     EXPECT_FALSE(t.marks->IsMarked(third->Head->gameObject()));
                   }},
        LessonCase{"AimEndsOnAnEnemyUnderTheCrosshairAndShootFollowsTwoSecondsLater",
                   [](TutorialTest& t) {
                     t.Soldier();
                     TutorialController* tut = t.Tutorial(1);
                     t.RunFor(1.0);
                     // Set after a second of the lesson, as the player would bring an enemy under
                     // the crosshair while it waits.
                     t.player->hasTargetRed_enemy = true;
                     t.RunFor(0.6);
                     EXPECT_TRUE(tut->aimedAtEnemy);
                     // The next lesson is saved as soon as this one is passed, while the canvas
                     // still shows the confirmation. IDTut follows about 2 s later.
                     EXPECT_EQ(t.Progress(), 2);
                     EXPECT_TRUE(t.Shown(tut->tut1_ok[0]));
                     EXPECT_FALSE(t.Shown(tut->tut1_objs[0]));
                     t.RunFor(2.1);
                     EXPECT_EQ(tut->IDTut, 2);
                     EXPECT_TRUE(t.Shown(tut->tut2_objs[0]));
                   }},
        LessonCase{"ThePressPracticeStopsCountingBelowNinetyPercentWithoutStartingAgain",
                   [](TutorialTest& t) {
                     t.UseForceTouch();
                     TutorialController* tut = t.Tutorial(2);
                     // The practice does not listen from the start; by 1.6 s it does.
                     t.RunFor(1.6);
                     ASSERT_TRUE(tut->listenTouch);
                     engine::Image* gauge = t.controls->slider_forceTouch_image.get();
                     gauge->setFillAmount(0.95f);
                     t.RunFor(0.5);
                     EXPECT_EQ(tut->countdowntext->text.back(), 's');
                     // 0.5 s of the 3 s are done, and the remaining 2.5 is shown rounded up as 3.
                     EXPECT_NE(tut->countdowntext->text.find(" 3s"), std::string::npos);
                     gauge->setFillAmount(0.5f);
                     t.RunFor(1.0);
                     EXPECT_EQ(tut->countdowntext->text, "");
                     // At half pressure the text goes but the count keeps its 0.5 s, during a
                     // whole second below the threshold.
                     EXPECT_NEAR(tut->countertimepress, 0.5f, 0.05f);
                     gauge->setFillAmount(0.95f);
                     t.RunFor(1.2);
                     // Counting goes on from 0.5: 1.2 s more make 1.7, and the 1.3 left show as 2.
                     // The 1.4 s that follow bring it to 3.1, past the 3 s needed.
                     EXPECT_NE(tut->countdowntext->text.find(" 2s"), std::string::npos);
                     t.RunFor(1.4);
                     EXPECT_FALSE(tut->listenTouch);
                     EXPECT_TRUE(t.Shown(tut->tut2_pre_ok));
                   }},
        LessonCase{"ASniperShotIsTheKillMadeBeforeItAtTheFirstCheck",
                   [](TutorialTest& t) {
                     // The kill is counted before the lesson starts, so it is not a change the
                     // lesson could notice but a total it finds.
                     t.controller->EnemiesDiedCounter_enMisionActual = 1;
                     TutorialController* tut = t.Tutorial(4);
                     // The check falls between 2.0 and 2.2 s; until then the earlier kill has no
                     // effect.
                     t.RunFor(2.0);
                     EXPECT_FALSE(tut->sniperShot);
                     t.RunFor(0.2);
                     EXPECT_TRUE(tut->sniperShot);
                     t.RunFor(1.6);
                     EXPECT_EQ(t.Progress(), 5);
                     // Read through the Ref, since tut points to a destroyed object by now.
                     EXPECT_FALSE(t.tutorial) << "the canvas goes after the sniper shot";
                   }},
        LessonCase{"ThePerkLessonWithFewerThanThreeButtonsShowsNothingAndLeavesThePlayerToPlay",
                   [](TutorialTest& t) {
                     TutorialController* tut = t.Tutorial(5);
                     t.RunFor(0.5);
                     // There are no perk cards in this scene, so the lesson can neither show its
                     // hint nor hold a pause that nothing would end.
                     EXPECT_EQ(t.controller->perkCardCount(), 0);
                     EXPECT_FALSE(t.Shown(tut->tut5_objs[0]));
                     EXPECT_FALSE(t.controller->isPaused);
                     EXPECT_FALSE(tut->mastercanvas->blocksRaycasts) << "the fire button is his";
                     EXPECT_EQ(t.Progress(), 5);
                   }},
        LessonCase{"WithoutAGrenadeCoverNoSoldierChangesAndTheLessonWaitsForAnyGrenade",
                   [](TutorialTest& t) {
                     EnemyController* e = t.Soldier();
                     t.CoverOf(e, 0.5f);
                     const float before = e->probabilidad_damageToPlayer;
                     TutorialController* tut = t.Tutorial(6);
                     // Lesson 6 saves 7 at its start, without waiting for the grenade.
                     EXPECT_EQ(t.Progress(), 7);
                     t.RunFor(1.0);
                     // Compared with the value read before the lesson, as no soldier is chosen and
                     // so none may be altered.
                     EXPECT_EQ(e->probabilidad_damageToPlayer, before);
                     EXPECT_FALSE(tut->thrower);
                     EXPECT_FALSE(t.Shown(tut->tut6_obj));
                     // Until a grenade comes the player fights on.
                     EXPECT_FALSE(tut->mastercanvas->blocksRaycasts);
                     t.LiveGrenade();
                     t.RunFor(0.5);
                     EXPECT_TRUE(t.Shown(tut->tut6_obj));
                     EXPECT_TRUE(t.controller->isPaused);
                     // The pause of a lesson is the controller's flag; the time scale is left at
                     // 1, unlike with the pause menu.
                     EXPECT_EQ(engine::Time::timeScale(), 1);
                   }},
        LessonCase{"TheLastSoldierBehindAGrenadeCoverThrowsAndTheGrenadePhaseEndsAfterEight"
                   "SecondsOfRealTime",
                   [](TutorialTest& t) {
                     // Both covers qualify, and the first has the higher probability, 0.95 against
                     // 0.9. The last soldier in the wave is chosen all the same.
                     EnemyController* first = t.Soldier();
                     t.CoverOf(first, 0.95f);
                     EnemyController* last = t.Soldier();
                     CoberturaEnemy* cover = t.CoverOf(last, 0.9f);
                     TutorialController* tut = t.Tutorial(6);
                     EXPECT_EQ(tut->thrower.get(), last);
                     EXPECT_EQ(last->probabilidad_damageToPlayer, 1);
                     // Raised from 0.9 to 1, so the throw no longer depends on chance; once the
                     // perk is applied it drops to 0 and no further grenade comes from this cover.
                     EXPECT_EQ(cover->ProbabilityLaunchGrenades, 1);
                     EXPECT_EQ(cover->FrecuencyLaunchGrenades, 0.5f);
                     t.LiveGrenade();
                     t.RunFor(0.5);
                     ASSERT_TRUE(t.controller->isPaused);
                     // The perk buttons under the canvas take the touch the lesson waits for.
                     EXPECT_FALSE(tut->mastercanvas->blocksRaycasts);
                     // Applying a perk is what the paused lesson waits for. Two frames later the
                     // pause is released and the second hint is up.
                     t.controller->isPerkApplied = true;
                     t.Step(2);
                     EXPECT_FALSE(t.controller->isPaused);
                     EXPECT_TRUE(t.Shown(tut->tut6B_obj));
                     EXPECT_EQ(cover->ProbabilityLaunchGrenades, 0);
                     // 7.5 s and then 8.5 s lie on either side of the 8 s limit. The grenade is
                     // never removed, so it is the time that ends the phase.
                     t.RunFor(7.5);
                     EXPECT_TRUE(t.tutorial) << "grenades still live";
                     t.RunFor(1.0);
                     EXPECT_FALSE(t.tutorial) << "8 s of real time";
                     // When the lesson ends, the thrower gets ordinary shooting values in place of
                     // the certain hit of 1 he had during it.
                     EXPECT_EQ(last->frecuencyShootMin, 0.75f);
                     EXPECT_EQ(last->frecuencyShootMax, 1.75f);
                     EXPECT_EQ(last->probabilidad_damageToPlayer, 0.4f);
                   }},
        LessonCase{"TheCoverLessonHoldsThePauseUntilTheCoverChangesAndEndsTheTutorial",
                   [](TutorialTest& t) {
                     // A static flag that may still be true from elsewhere; left so, the lesson
                     // would see its goal reached at once.
                     MissionTempData::ChangedCover = false;
                     TutorialController* tut = t.Tutorial(7);
                     t.RunFor(1.0);
                     EXPECT_FALSE(t.Shown(tut->tut7_obj)) << "no cover to the left yet";
                     // The lesson waits without a pause until a move to the left is possible, and
                     // only then shows its hint.
                     t.player->CanMovingToLeftSpawn(true);
                     t.RunFor(0.5);
                     EXPECT_TRUE(t.Shown(tut->tut7_obj));
                     EXPECT_TRUE(t.controller->isPaused);
                     MissionTempData::ChangedCover = true;
                     t.Step(2);
                     EXPECT_FALSE(t.controller->isPaused);
                     // 999 marks the tutorial as finished. A canvas that starts with this value is
                     // removed, whereas the one that has just reached it stays.
                     EXPECT_EQ(t.Progress(), 999);
                     EXPECT_TRUE(t.tutorial) << "the canvas stays";
                   }},
        LessonCase{"ValuesOutsideTheLessonsRemoveTheCanvas",
                   [](TutorialTest& t) {
                     // Lessons run from 0 to 7, so 8 and -1 are the nearest values outside on
                     // either side.
                     for (int value : {999, 8, -1}) {
                       t.Tutorial(value);
                       t.Step();
                       EXPECT_FALSE(t.tutorial) << value;
                     }
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialTest, TheGripButtonHandsOverToTheAimLessonAtOnce) {
  TutorialController* tut = Tutorial(0);
  ASSERT_TRUE(Shown(tut->tut0A_obj));
  RunFor(0.3);
  // While the grip screen is up the player's own canvas is held back. The button has to lift this,
  // or the controls would stay hidden in the aim lesson.
  EXPECT_TRUE(player->forceNotShowingCanvasPlayer);
  ASSERT_TRUE(engine::EventSystem::Click("CanvasUITut(Clone)/Grip/Continue"));
  // No Step after the click: hiding, handing over and saving all happen inside the button's
  // handler.
  EXPECT_FALSE(Shown(tut->tut0A_obj));
  EXPECT_FALSE(player->forceNotShowingCanvasPlayer);
  EXPECT_TRUE(player->isShowingCanvasPlayer);
  EXPECT_EQ(tut->IDTut, 1);
  EXPECT_EQ(Progress(), 1);
}

// A mission that ends while a lesson still waits shows its result screen under the tutorial
// canvas: the canvas then hides and lets the touches through, and no lesson pauses the game any
// more. The grip screen and the aiming lesson block the screen while they wait.
TEST_F(TutorialTest, AMissionEndingWhileALessonWaitsLeavesTheScreenUnderTheCanvasToThePlayer) {
  // The middle of a 1334 x 750 screen.
  const engine::Vector2 centre(667, 375);
  for (int lesson : {0, 1}) {
    SCOPED_TRACE(lesson);
    // The first round leaves the mission at finalmision, in which the next canvas would hide from
    // the start.
    controller->estadoescena = IMission::EstadosEscena::normal;
    TutorialController* tut = Tutorial(lesson);
    RunFor(0.5);
    ASSERT_TRUE(tut->mastercanvas->blocksRaycasts);
    // Something has to be hit first, or the miss after the end of the mission would prove nothing.
    ASSERT_TRUE(engine::EventSystem::Raycast(centre).gameObject);
    const int saved = Progress();

    controller->estadoescena = IMission::EstadosEscena::finalmision;
    Step();
    EXPECT_FALSE(tut->mastercanvas->blocksRaycasts);
    EXPECT_EQ(tut->mastercanvas->alpha, 0);
    EXPECT_FALSE(engine::EventSystem::Raycast(centre).gameObject);
    // A live grenade would set off the grenade lesson in a running mission, which makes it the
    // test for a pause that comes too late.
    LiveGrenade();
    RunFor(0.5);
    EXPECT_FALSE(controller->isPaused) << "a grenade after the end pauses nothing";
    EXPECT_FALSE(tut->mastercanvas->blocksRaycasts);
    EXPECT_EQ(Progress(), saved);
    // Clears the canvas and the grenade away, so that the second lesson starts from the same state
    // as the first.
    engine::Destroy(tut->gameObject());
    controller->grenadesActivas.clear();
    Step();
  }
}

// A lesson that holds the pause when the mission ends gives it back.
TEST_F(TutorialTest, TheEndOfTheMissionReleasesAPauseALessonHolds) {
  // This soldier has no grenade cover, so lesson 6 takes any live grenade as its cue and pauses on
  // the one below.
  Soldier();
  Tutorial(6);
  LiveGrenade();
  RunFor(0.5);
  ASSERT_TRUE(controller->isPaused);
  // No perk has been applied, so the end of the mission is the sole reason for the pause to go.
  controller->estadoescena = IMission::EstadosEscena::finalmision;
  Step();
  EXPECT_FALSE(controller->isPaused);
}

// --- which missions start a lesson -----------------------------------------------------------

struct StartCase {
  const char* name;
  int progress;
  // The lesson the mission teaches, or -1 for none.
  int idtutorial;
  bool tournament;
  bool shown;
  // The progress expected after the start, which differs from the one before when lessons are
  // skipped.
  int saved;
};

// Has no hand-made controller: the chapter scene brings its own, and the real mission start is
// what runs.
class TutorialStartTest : public coverline::testing::EngineTest,
                          public ::testing::WithParamInterface<StartCase> {};

TEST_P(TutorialStartTest, TheMissionStartsTheLessonItTeachesUnlessThePlayerIsPastIt) {
  const StartCase& c = GetParam();
  SavedData::SaveInt("tutorialActivated", c.progress);
  // Names the mission before the scene is loaded, so that the load finds it.
  Centinelas::mission_load = "mission_1";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  Step();
  SceneController* scene = SceneController::_instance;
  ASSERT_NE(scene, nullptr);
  // The loaded configuration is overwritten between the load and Start_Mission. Earlier, the load
  // could replace it; later, the decision would already have been made.
  MLoadMission::missionconfigData->idtutorial = c.idtutorial;
  MLoadMission::missionconfigData->IsMissionTournament = c.tournament;
  scene->Start_Mission();
  Step();
  EXPECT_EQ(engine::FindObjectOfType<TutorialController>() != nullptr, c.shown);
  // Checked in every row, so a mission that shows no tutorial must leave the progress as it was.
  EXPECT_EQ(SavedData::LoadInt("tutorialActivated", -5), c.saved);
}

// Progress 4 is past lesson 2, so nothing starts and 4 stays. Progress 1 is behind lesson 3, which
// starts and saves 3, skipping 2. In the tournament row progress and lesson are both 0, so the
// tournament flag alone prevents the start.
INSTANTIATE_TEST_SUITE_P(
    Missions, TutorialStartTest,
    ::testing::Values(StartCase{"PastTheLesson", 4, 2, false, false, 4},
                      StartCase{"AheadOfTheProgressSkipsTheLessonsBetween", 1, 3, false, true, 3},
                      StartCase{"ATournamentMissionNever", 0, 0, true, false, 0},
                      StartCase{"NoLesson", 0, -1, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
