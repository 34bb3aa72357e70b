// The auto-play bot in the first campaign mission: its delayed start, the drag toward the head
// of its target, the shot only when the head is centred and the weapon allows it, and the
// choice of live targets.

#include <gtest/gtest.h>

#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/tests/chapter_mission_test_support.h"
#include "devtools/simulate_player_ia.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "missions/runtime/scene_controller.h"

namespace {

class BotTest : public coverline::testing::ChapterMissionTest {
 protected:
  // The mission at its start screen with a bot that starts it after `initialStart` seconds.
  void SetUpBot(float initialStart) {
    player_ = LoadMission();
    ASSERT_NE(player_, nullptr);
    controller_ = SceneController::_instance;
    bot_ = engine::GameObject::Create("Bot")->AddComponent<SimulatePlayerIA>();
    bot_->initialStart = initialStart;
  }
  // Started and aiming; the first soldier of the current wave, live, is the target of the
  // cases.
  void StartPlaying() {
    SetUpBot(0);
    RunFor(0.1);
    ASSERT_TRUE(bot_->apuntando);
    ASSERT_FALSE(controller_->map_enemies_OleadaActual.empty());
    enemy_ = controller_->map_enemies_OleadaActual.front().get();
    ASSERT_NE(enemy_, nullptr);
    enemy_->isActivo = true;
    bot_->target = enemy_;
  }
  // Puts the target's head `dx`, `dy` pixels off the screen centre, 20 m ahead of the camera.
  void HeadOffCentre(float dx, float dy) {
    const engine::Camera* cam = bot_->CamaraPlayerCam.get();
    ASSERT_NE(cam, nullptr);
    const engine::Vector3 s(static_cast<float>(engine::Screen::width() / 2) + dx,
                            static_cast<float>(engine::Screen::height() / 2) + dy, 20);
    enemy_->Head->setPosition(cam->ScreenToWorldPoint(s));
  }
  // The player took a fire request: the sniper rifle rises (or a shot is pending).
  bool FireRequested() const { return !player_->istercerapersona || player_->IsReadyToShoot(); }

  PlayerControl* player_ = nullptr;
  SceneController* controller_ = nullptr;
  SimulatePlayerIA* bot_ = nullptr;
  EnemyController* enemy_ = nullptr;
};

TEST_F(BotTest, StartsTheMissionAfterItsDelayAimingAtTheChosenSoldier) {
  SetUpBot(2);
  RunFor(1.9);
  EXPECT_FALSE(controller_->isplayingmision);
  EXPECT_FALSE(bot_->apuntando);
  RunFor(0.2);
  EXPECT_TRUE(controller_->isplayingmision);
  EXPECT_TRUE(bot_->apuntando);
  EXPECT_EQ(bot_->myplayer.get(), player_);
  EXPECT_EQ(bot_->myscenecontroller.get(), controller_);
  ASSERT_FALSE(controller_->map_enemies_OleadaActual.empty());
  // The first target is the soldier at initialEnemyID (0) in the current wave.
  EXPECT_EQ(bot_->target.get(), controller_->map_enemies_OleadaActual.front().get());
}

struct DragCase {
  const char* name;
  float dx, dy, factorM;
  float expectX, expectY;
};

class BotDragTest : public BotTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(BotDragTest, DragsByTheHeadsOffsetFromTheCentreTimesTheFactor) {
  const DragCase& c = GetParam();
  StartPlaying();
  bot_->factorM = c.factorM;
  HeadOffCentre(c.dx, c.dy);
  const float x = player_->posX, y = player_->posY;
  bot_->Update();
  EXPECT_NEAR(player_->posX - x, c.expectX, 0.05f);
  EXPECT_NEAR(player_->posY - y, c.expectY, 0.05f);
  EXPECT_FALSE(FireRequested()) << "never fires off the centre";
}

INSTANTIATE_TEST_SUITE_P(Cases, BotDragTest,
                         ::testing::Values(DragCase{"FortyRight", 40, 0, 1, 40, 0},
                                           DragCase{"TwentyBelow", 0, -20, 1, 0, -20},
                                           DragCase{"HalfFactor", 40, 10, 0.5f, 20, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FireCase {
  const char* name;
  float dx;
  bool available;
  bool fires;
};

class BotFireTest : public BotTest, public ::testing::WithParamInterface<FireCase> {};

TEST_P(BotFireTest, FiresOnlyWithTheHeadCentredAndTheCommandAvailable) {
  const FireCase& c = GetParam();
  StartPlaying();
  ASSERT_FALSE(FireRequested());
  player_->EnableShootCommand(c.available);
  HeadOffCentre(c.dx, 0);
  bot_->Update();
  EXPECT_EQ(FireRequested(), c.fires);
}

INSTANTIATE_TEST_SUITE_P(Cases, BotFireTest,
                         ::testing::Values(FireCase{"Centred", 0, true, true},
                                           FireCase{"WithinOneAndAHalfPixels", 1.4f, true, true},
                                           FireCase{"BeyondOneAndAHalfPixels", 1.6f, true, false},
                                           FireCase{"CommandUnavailable", 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BotTest, ADeadTargetIsDroppedAndOnlyLiveActiveSoldiersAreDrawn) {
  StartPlaying();
  HeadOffCentre(0, 0);
  enemy_->isDead = true;
  bot_->Update();
  EXPECT_EQ(bot_->target.get(), nullptr);
  EXPECT_FALSE(FireRequested());
  // Every other soldier of the wave inactive: no draw takes one, frame after frame.
  for (const auto& ref : controller_->map_enemies_OleadaActual)
    if (EnemyController* e = ref.get(); e && e != enemy_) e->isActivo = false;
  for (int i = 0; i < 20; ++i) {
    bot_->Update();
    EXPECT_EQ(bot_->target.get(), nullptr);
  }
  // One live one: a later draw takes it.
  EnemyController* live = controller_->map_enemies_OleadaActual.back().get();
  ASSERT_NE(live, enemy_);
  live->isActivo = true;
  for (int i = 0; i < 200 && !bot_->target; ++i) bot_->Update();
  EXPECT_EQ(bot_->target.get(), live);
}

}  // namespace
