// The controls of the first campaign scene: the panel and its buttons wired for the player the
// mission builds, a finger on the fire button through the engine's frames, the zoom label, the
// pause button, the pressure component off, and the movement arrows of the first cover point by
// its locks.

#include <optional>

#include <gtest/gtest.h>

#include "combat/player/input/button_3d_spawn_move.h"
#include "combat/player/input/detect_touch.h"
#include "combat/player/input/finger_manager.h"
#include "combat/player/input/game_controls_ui.h"
#include "combat/player/input/movement_hud.h"
#include "combat/player/input/touch_ios.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/player/tests/chapter_mission_test_support.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"
#include "ui/pause_menu.h"

namespace {

// The mission through its intro and started, as the start screen's button starts it.
class ControlsChapterTest : public coverline::testing::ChapterMissionTest {
 protected:
  // The scene objects exist only once the mission has been started, so the lookups follow
  // StartMission. A failed ASSERT here also keeps the test body from running, which lets the tests
  // use these pointers unchecked.
  void SetUp() override {
    ChapterMissionTest::SetUp();
    player_ = StartMission();
    ASSERT_NE(player_, nullptr);
    controller_ = SceneController::_instance;
    ASSERT_NE(controller_, nullptr);
    ui_ = engine::FindObjectOfType<GameControlsUI>();
    ASSERT_NE(ui_, nullptr);
  }
  SceneController* controller_ = nullptr;
  PlayerControl* player_ = nullptr;
  GameControlsUI* ui_ = nullptr;
};

TEST_F(ControlsChapterTest, AFingerOnTheFireButtonHoldsFireUntilItLifts) {
  EXPECT_EQ(player_->ControlsUI.get(), ui_);
  ASSERT_TRUE(ui_->btn_disparar);
  auto* fire = ui_->btn_disparar->gameObject()->GetComponent<DetectTouch>();
  ASSERT_NE(fire, nullptr);
  EXPECT_TRUE(fire->Shoot);
  // The touch point is taken from the button's place on screen, so the test follows the layout
  // instead of fixed coordinates.
  std::optional<engine::Vector2> at = engine::EventSystem::ScreenPositionOf(fire->gameObject());
  ASSERT_TRUE(at.has_value());

  // The mission is already started here, so the flag is cleared by hand to get the state before
  // play.
  controller_->isplayingmision = false;
  TouchBegin(0, at->x, at->y);
  Step();
  EXPECT_FALSE(fire->isDown) << "no fire before the mission plays";
  // Finger 0 is lifted and a frame is run, so that the next TouchBegin counts as a new press.
  TouchEnd(0);
  Step();

  controller_->isplayingmision = true;  // as started
  TouchBegin(0, at->x, at->y);
  // Several frames pass with the finger down, so the flags must survive being held and not just
  // the press itself.
  Step(3);
  EXPECT_TRUE(fire->isDown);
  EXPECT_TRUE(fire->holdpressShoot);
  EXPECT_EQ(fire->myplayer.get(), player_);
  TouchEnd(0);
  Step();
  EXPECT_FALSE(fire->isDown);
  EXPECT_FALSE(fire->holdpressShoot);
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
}

TEST_F(ControlsChapterTest, ThePauseButtonPausesTheMission) {
  DetectTouch* pause = nullptr;
  for (DetectTouch* b : engine::FindObjectsOfType<DetectTouch>()) {
    // The button is recognised by its role flag, not by an object name.
    if (b->ResetGame) pause = b;
  }
  ASSERT_NE(pause, nullptr);
  std::optional<engine::Vector2> at = engine::EventSystem::ScreenPositionOf(pause->gameObject());
  ASSERT_TRUE(at.has_value());
  controller_->isplayingmision = true;
  TouchBegin(0, at->x, at->y);
  // The finger is never lifted: the press alone has to pause.
  Step();
  EXPECT_TRUE(controller_->isPaused);
  EXPECT_EQ(engine::Time::timeScale(), 0);
}

TEST_F(ControlsChapterTest, TheButtonsCarryTheirRolesAndThePressureInputIsOff) {
  auto* reload = ui_->btn_reload->gameObject()->GetComponent<DetectTouch>();
  ASSERT_NE(reload, nullptr);
  EXPECT_TRUE(reload->isReload);
  auto* aim = ui_->btn_apuntar->gameObject()->GetComponent<DetectTouch>();
  ASSERT_NE(aim, nullptr);
  EXPECT_TRUE(aim->AlternateDownUp);
  // The panel starts with the aim button off; the player's start lays the controls out for this
  // sniper mission, which offers it.
  EXPECT_TRUE(ui_->AimBtnEnabled());
  for (const engine::Ref<engine::GameObject>* move :
       {&ui_->btn_moveLeft, &ui_->btn_moveRight, &ui_->btn_moveFwd, &ui_->btn_moveBack})
    ASSERT_TRUE(*move && (*move)->GetComponent<DetectTouch>());
  // Reads the component without a check because the loop above has already asserted that it
  // exists.
  EXPECT_TRUE(ui_->btn_moveLeft->GetComponent<DetectTouch>()->moveLeft);
  EXPECT_TRUE(ui_->btn_fastintro && ui_->btn_fastintro->GetComponent<DetectTouch>()->FastIntro);

  DetectTouch* zoom = nullptr;
  DetectTouch* pause = nullptr;
  // One pass over the buttons finds both roles; the pointers stay null, and the asserts below
  // fail, if a role is missing.
  for (DetectTouch* b : engine::FindObjectsOfType<DetectTouch>(true)) {
    if (b->ischangeZoom) zoom = b;
    if (b->ResetGame) pause = b;
  }
  ASSERT_NE(zoom, nullptr);
  ASSERT_NE(pause, nullptr);
  ASSERT_TRUE(zoom->textoZoom);
  EXPECT_EQ(zoom->textoZoom->text, "x4");
  EXPECT_NE(pause->pauseMenu.get(), nullptr);

  auto* pressure = engine::FindObjectOfType<TouchiOS>(true);
  ASSERT_NE(pressure, nullptr);
  // The component must be present in the scene and switched off, so finding it is checked apart
  // from its state.
  EXPECT_FALSE(pressure->enabled());
  EXPECT_FALSE(Centinelas::ForceTouchActivated());
  EXPECT_NE(engine::FindObjectOfType<FingerManager>(), nullptr);
}

TEST_F(ControlsChapterTest, TheFirstCoverShowsItsSideArrowsOnlyOnceTheirLocksOpen) {
  auto* hud = engine::FindObjectOfType<MovementHUD>(true);
  ASSERT_NE(hud, nullptr);
  SpawnPlayerValues* cover = player_->myspawnplayer.get();
  ASSERT_NE(cover, nullptr);
  // The player goes first because SetSpawn refreshes at once and shows no arrow when no player is
  // set; the check with closed locks would then pass for the wrong reason.
  hud->SetPlayer(player_);
  player_->CanMovingToLeftSpawn(false);
  player_->CanMovingToRightSpawn(false);
  hud->SetSpawn(cover);
  EXPECT_FALSE(hud->active);
  EXPECT_FALSE(hud->Left->gameObject()->activeSelf());

  player_->CanMovingToLeftSpawn(true);
  // Setting the same cover again recomputes the arrows immediately, so no frame has to run after
  // the lock changes.
  hud->SetSpawn(cover);
  EXPECT_TRUE(hud->active);
  EXPECT_TRUE(hud->Left->gameObject()->activeSelf());
  // The link is stored for hidden arrows too, so this checks the target only; the activeSelf check
  // above is what proves the arrow is shown.
  EXPECT_EQ(hud->Left->SP.get(), cover->nextSpawnPlayerLeft.get());
  // The right lock is still closed, which shows that opening one side leaves the other alone.
  EXPECT_FALSE(hud->Right->gameObject()->activeSelf());
  EXPECT_FALSE(hud->Fwd->gameObject()->activeSelf()) << "cover_start has no Fwd link";
  // SetPlayer hands the player on to the arrows as well as keeping it for the HUD.
  EXPECT_EQ(hud->Left->Player.get(), player_);
}

}  // namespace
