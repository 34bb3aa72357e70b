// The combat buttons, pressed with fingers through the engine's frames: the fire press to the
// current weapon control, hold-to-fire repeating the player's own request once a frame, the stop
// on release, the cover moves, the order of the roles, presses before the mission plays,
// the zoom step cycle and the pause button.

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "combat/player/input/detect_touch.h"
#include "combat/player/input/tests/recording_controls.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/ui_boxes.h"
#include "ui/pause_menu.h"

namespace {

using coverline::testing::RecordingPlayer;
using coverline::testing::RecordingWeaponControl;

// Position and size: the button spans 100 to 300 on both axes, so its centre is 100 + 200 / 2 =
// 200.
constexpr engine::Rect kButton{100, 100, 200, 200};
constexpr float kX = 200, kY = 200;  // the button's centre

// Builds the least a press needs: an event system and canvas to route the touch, a scene
// controller that says the mission plays, and a player whose weapon control records the calls. The
// tests then add one button and set its role flags.
class DetectTouchTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    canvas_ = engine::RectTransform::Create("Controls");
    canvas_->gameObject()->AddComponent<engine::Canvas>();
    controller_ = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
    // The controller serves as a holder of flags here: it is disabled, and the test sets its state
    // and publishes it as the instance by hand.
    controller_->setEnabled(false);
    controller_->isplayingmision = true;
    SceneController::_instance = controller_;
    player_ = engine::GameObject::Create("Player")->AddComponent<RecordingPlayer>();
    player_->myscenecontroller = controller_;
    // The player gets the address of a fixture member, so the control belongs to the fixture and
    // not to the player.
    player_->ChangeWeaponControl(&control_);
    Step();
  }

  // A button over kButton; the player is left for its first press to find.
  DetectTouch* MakeButton() {
    engine::RectTransform* rt = coverline::testing::UiBox("Button", canvas_, kButton);
    // The image gives the button a graphic that a pointer can hit.
    rt->gameObject()->AddComponent<engine::Image>();
    return rt->gameObject()->AddComponent<DetectTouch>();
  }
  // Leaves the finger down after one frame, so a test can go on holding; Release has to follow
  // before finger 0 can press again.
  void Press() {
    TouchBegin(0, kX, kY);
    Step();
  }
  void Release() {
    TouchEnd(0);
    Step();
  }
  void Tap() {
    Press();
    Release();
  }

  engine::RectTransform* canvas_ = nullptr;
  SceneController* controller_ = nullptr;
  RecordingPlayer* player_ = nullptr;
  RecordingWeaponControl control_;
};

// Two counters keep the paths apart: shootFrames for the weapon control and ownShotFrames for the
// player's own request, each holding the frame number of the call.
TEST_F(DetectTouchTest, HeldFireAsksThePlayerEveryFrameAndTheReleaseStopsTheControl) {
  DetectTouch* fire = MakeButton();
  fire->Shoot = true;
  Step();
  Press();
  EXPECT_EQ(fire->myplayer.get(), player_);
  ASSERT_TRUE(fire->holdpressShoot);
  // The press goes to the current weapon control; the repeats, from the press's frame on, to
  // the player's own request.
  ASSERT_EQ(control_.shootFrames.size(), 1u);
  ASSERT_EQ(player_->ownShotFrames.size(), 1u);
  EXPECT_EQ(player_->ownShotFrames[0], control_.shootFrames[0]);
  Step(5);
  // One request from the press's frame and one from each of the five held frames: 1 + 5 = 6.
  ASSERT_EQ(player_->ownShotFrames.size(), 6u);
  // Frame numbers that rise by exactly one rule out both a skipped frame and two requests in the
  // same frame.
  for (size_t i = 1; i < player_->ownShotFrames.size(); ++i)
    EXPECT_EQ(player_->ownShotFrames[i], player_->ownShotFrames[i - 1] + 1) << "request " << i;
  EXPECT_EQ(control_.shootFrames.size(), 1u);
  EXPECT_EQ(control_.stops, 0);

  Release();
  EXPECT_EQ(control_.stops, 1);
  EXPECT_FALSE(fire->holdpressShoot);
  EXPECT_FALSE(fire->isDown);
  // The count is taken after the release frame, so the check covers just the three frames that
  // follow it.
  size_t afterRelease = player_->ownShotFrames.size();
  Step(3);
  EXPECT_EQ(player_->ownShotFrames.size(), afterRelease);
}

TEST_F(DetectTouchTest, AFirePressWithoutTheCommandDoesNotHoldButItsReleaseStillStops) {
  DetectTouch* fire = MakeButton();
  fire->Shoot = true;
  // The control does not offer the fire command, so the button goes down without starting a hold.
  control_.shootAvailable = false;
  Step();
  Press();
  Step(3);
  EXPECT_TRUE(fire->isDown);
  EXPECT_FALSE(fire->holdpressShoot);
  EXPECT_TRUE(control_.shootFrames.empty());
  EXPECT_TRUE(player_->ownShotFrames.empty());
  Release();
  // The stop hangs on the release of a fire button, not on a shot having been fired.
  EXPECT_EQ(control_.stops, 1);
}

// The first role whose flag is set acts; only a fire press whose command is not offered falls
// through to the next role.
struct RoleCase {
  const char* name;
  // Role flags set on the button.
  bool shoot, secondary, reload;
  // What the weapon control offers, and whether the player is between covers.
  bool shootAvailable, secondaryAvailable, moving;
  // Expected number of calls after one press and release.
  int shots, secondaries, reloads;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const RoleCase& c, std::ostream* os) {
  *os << c.name;
}

class DetectTouchRoleTest : public DetectTouchTest,
                            public ::testing::WithParamInterface<RoleCase> {};

TEST_P(DetectTouchRoleTest, APressRunsTheFirstRoleThatMatches) {
  const RoleCase& c = GetParam();
  DetectTouch* button = MakeButton();
  button->Shoot = c.shoot;
  button->AlternateDownUp = c.secondary;
  button->isReload = c.reload;
  control_.shootAvailable = c.shootAvailable;
  control_.secondaryAvailable = c.secondaryAvailable;
  player_->isMovingBetweenSpawns = c.moving;
  // Lets the button start before the pointer events, which are sent without a frame of their own.
  Step();
  // Dispatched at once, outside a frame: the press alone, without held-fire repeats.
  engine::EventSystem::PointerDown(0, {kX, kY});
  engine::EventSystem::PointerUp(0, {kX, kY});
  EXPECT_EQ(static_cast<int>(control_.shootFrames.size()), c.shots);
  EXPECT_EQ(control_.secondaries, c.secondaries);
  EXPECT_EQ(player_->reloads, c.reloads);
}

// The pair to compare is FireNotOfferedFallsToSecondary, where an unavailable shot passes the
// press on and gives one secondary, and SecondaryNotOfferedStops, where an unavailable secondary
// ends the press although the reload flag is set, so no reload is counted.
INSTANTIATE_TEST_SUITE_P(
    Roles, DetectTouchRoleTest,
    ::testing::Values(
        RoleCase{"FireWhenOffered", true, false, false, true, true, false, 1, 0, 0},
        RoleCase{"FireBeforeSecondary", true, true, false, true, true, false, 1, 0, 0},
        RoleCase{"FireNotOfferedFallsToSecondary", true, true, false, false, true, false, 0, 1, 0},
        RoleCase{"SecondaryWhenOffered", false, true, false, true, true, false, 0, 1, 0},
        RoleCase{"SecondaryNotOfferedStops", false, true, true, true, false, false, 0, 0, 0},
        RoleCase{"Reload", false, false, true, true, true, false, 0, 0, 1},
        RoleCase{"NoReloadWhileMovingBetweenCovers", false, false, true, true, true, true, 0, 0,
                 0}),
    [](const ::testing::TestParamInfo<RoleCase>& info) { return std::string(info.param.name); });

// Each side links to a cover of its own, so arriving at the wrong one cannot go unnoticed.
TEST_F(DetectTouchTest, AMoveButtonStartsTheCoverMoveOfItsSide) {
  auto cover = [](const char* name, engine::Vector3 at) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->setPosition(at);
    return go->AddComponent<SpawnPlayerValues>();
  };
  SpawnPlayerValues* start = cover("start", {0, 0, 0});
  start->nextSpawnPlayerFwd = cover("fwd", {0, 0, 5});
  start->nextSpawnPlayerBack = cover("back", {0, 0, -5});
  start->nextSpawnPlayerLeft = cover("left", {-4, 0, 0});
  start->nextSpawnPlayerRight = cover("right", {4, 0, 0});
  DetectTouch* button = MakeButton();
  Step();
  struct Case {
    const char* name;
    // A pointer to member lets one loop switch a different role flag on the same button.
    bool DetectTouch::*role;
    SpawnPlayerValues* to;
  };
  const Case cases[] = {
      {"forward", &DetectTouch::moveForward, start->nextSpawnPlayerFwd.get()},
      {"back", &DetectTouch::moveBack, start->nextSpawnPlayerBack.get()},
      {"left", &DetectTouch::moveLeft, start->nextSpawnPlayerLeft.get()},
      {"right", &DetectTouch::moveRight, start->nextSpawnPlayerRight.get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left the player at another cover and marked as moving, so both are put
    // back first.
    player_->myspawnplayer = start;
    player_->isMovingBetweenSpawns = false;
    button->*c.role = true;
    engine::EventSystem::PointerDown(0, {kX, kY});
    engine::EventSystem::PointerUp(0, {kX, kY});
    // Cleared before the next case, since the first role whose flag is set takes the press.
    button->*c.role = false;
    EXPECT_EQ(player_->myspawnplayer.get(), c.to);
    EXPECT_TRUE(player_->isMovingBetweenSpawns);
  }
  // Four presses were made, but only the one to the left may have written this line.
  EXPECT_EQ(CountLog("press Left"), 1u);
}

TEST_F(DetectTouchTest, BeforeTheMissionPlaysOnlyTheSkipIntroButtonTakesAPress) {
  controller_->isplayingmision = false;
  DetectTouch* fire = MakeButton();
  fire->Shoot = true;
  Step();
  Press();
  EXPECT_FALSE(fire->isDown);
  EXPECT_TRUE(control_.shootFrames.empty());
  Release();
  // The press was refused, so its release has nothing to stop.
  EXPECT_EQ(control_.stops, 0);

  // The skip-intro button acts before play; it is never held.
  fire->Shoot = false;
  fire->FastIntro = true;
  // A second role on the same button makes the press visible: the zoom index goes from 0 to 1,
  // although the mission does not play yet.
  fire->ischangeZoom = true;
  Press();
  EXPECT_FALSE(fire->isDown);
  EXPECT_EQ(fire->indexZoom, 1);
  Release();
}

// The skip-intro button speeds the intro up while it runs and its button is shown, once the level
// has run a second; after the intro's flight it does nothing.
TEST_F(DetectTouchTest, TheSkipIntroButtonFastForwardsTheIntro) {
  struct Case {
    const char* name;
    double afterLoad;  // seconds the level has run before the press
    bool showSkip;
    bool introFlown;
    bool fast;
  };
  const Case cases[] = {
      {"during the intro", 1.2, true, false, true},
      {"within the level's first second", 0.5, true, false, false},
      {"with the button not shown", 1.2, false, false, false},
      {"after the intro's flight", 1.2, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case needs a fresh engine and level time. The calls stay balanced with the framework's
    // own: its SetUp is closed by the first TearDown here, and the last SetUp by its final
    // TearDown. Fixture members such as control_ are not rebuilt.
    TearDown();
    SetUp();
    controller_->isplayingmision = false;
    controller_->myplayercontrol = player_;
    DetectTouch* skip = MakeButton();
    skip->FastIntro = true;
    player_->show_skipintro = c.showSkip;
    if (c.introFlown) {
      // The last frame of the intro's flight.
      player_->isPlayingIntro = player_->isMovingBetweenSpawns = true;
      player_->waypointsCam = {{0, 0, 0}, {0, 0, 1}};
      player_->timeCamera = 1;
      // The running time equals the flight's full time of 1, so this single moveCam call completes
      // the flight, which the assert below confirms.
      player_->runningTimeCam = 1;
      player_->moveCam();
      ASSERT_TRUE(player_->IsFinishPlayingIntro());
    }
    // 1.2 s passes the one-second limit and 0.5 s does not.
    RunFor(c.afterLoad);
    Tap();
    EXPECT_EQ(controller_->has_pressed_playing_fast, c.fast);
    EXPECT_EQ(engine::Time::timeScale(), c.fast ? 3 : 1);
    EXPECT_FALSE(skip->isDown);
    // Puts normal speed back, so a case that sped time up to 3 does not leave it to the next.
    engine::Time::setTimeScale(1);
  }
}

TEST_F(DetectTouchTest, TheZoomButtonStepsX4X6X2AndBack) {
  DetectTouch* zoom = MakeButton();
  zoom->ischangeZoom = true;
  engine::Text* label = coverline::testing::UiBox("Label", zoom->transform(), {0, 0, 0, 0})
                            ->gameObject()
                            ->AddComponent<engine::Text>();
  // The label must not take the touch meant for the button beneath it.
  label->raycastTarget = false;
  zoom->textoZoom = label;
  Step();
  EXPECT_EQ(label->text, "x4");
  struct Expect {
    int index;
    float multiplier;
    const char* text;
  };
  // From index 0 the taps give 1, -1, 0 and 1 again; the fourth tap proves that the cycle starts
  // over. The multipliers 0.5, 2 and 1 are exact in binary, so comparing them with EXPECT_EQ is
  // sound.
  for (const Expect& e :
       {Expect{1, 0.5f, "x6"}, Expect{-1, 2, "x2"}, Expect{0, 1, "x4"}, Expect{1, 0.5f, "x6"}}) {
    Tap();
    EXPECT_EQ(zoom->indexZoom, e.index) << e.text;
    EXPECT_EQ(player_->ZoomToggleMultiplier, e.multiplier) << e.text;
    EXPECT_EQ(label->text, e.text);
  }
}

TEST_F(DetectTouchTest, ThePauseButtonPausesUnlessTheMissionIsEnding) {
  auto* menuObject = engine::GameObject::Create("PauseMenu");
  PauseMenu* menu = menuObject->AddComponent<PauseMenu>();
  menu->mastercanvasgroup =
      engine::GameObject::Create("Panel")->AddComponent<engine::CanvasGroup>();
  DetectTouch* pause = MakeButton();
  pause->ResetGame = true;
  Step();
  // The test never assigns the menu: the button has to find it by itself, so the menu is created
  // before the frame is run.
  ASSERT_EQ(pause->pauseMenu.get(), menu);

  // The refused press comes first, because a successful one would leave the mission paused and
  // time stopped.
  controller_->estadoescena = SceneController::EstadosEscena::finalmision;
  Tap();
  EXPECT_FALSE(controller_->isPaused);
  EXPECT_EQ(engine::Time::timeScale(), 1);

  controller_->estadoescena = SceneController::EstadosEscena::alerta;
  // A scale other than 1 shows that the menu keeps the value it replaced and not a default.
  engine::Time::setTimeScale(0.5f);
  Tap();
  EXPECT_TRUE(controller_->isPaused);
  EXPECT_EQ(menu->mastercanvasgroup->alpha, 1);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(menu->previousScaleTime, 0.5f);
}

}  // namespace
