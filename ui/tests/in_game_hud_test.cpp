// The HUD's reload panel: shown empty when a reload starts, filled and faded out over the reload
// time on game time, hidden full at the end; and the player's reload starting it.

#include <vector>

#include <gtest/gtest.h>

#include "combat/player/player_control.h"
#include "combat/player/weapon/player_weapon.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "missions/runtime/timescaling.h"
#include "tests/support/engine_fixture.h"
#include "ui/in_game_hud.h"

namespace {

class ReloadPanelTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(50);
    engine::RectTransform* canvas = engine::RectTransform::Create("HUD", nullptr);
    hud = canvas->gameObject()->AddComponent<InGameHUD>();
    panel = engine::RectTransform::Create("reloading", canvas)
                ->gameObject()
                ->AddComponent<engine::CanvasGroup>();
    panel->alpha = 0;
    fill = engine::RectTransform::Create("reloading bg", canvas)
               ->gameObject()
               ->AddComponent<engine::Image>();
    hud->panelReloadingCanvas = panel;
    hud->imagebgreloadingCanvas = fill;
    Step();
  }
  void TearDown() override {
    engine::Time::setTimeScale(1);
    EngineTest::TearDown();
  }

  InGameHUD* hud = nullptr;
  engine::CanvasGroup* panel = nullptr;
  engine::Image* fill = nullptr;
};

TEST_F(ReloadPanelTest, FillsAndFadesOverTheReloadTimeOnGameTime) {
  struct Case {
    const char* name;
    float reloadTime;
    float timeScale;
    double after;       // real seconds after the start
    float alpha, fill;  // expected then
  };
  const std::vector<Case> cases = {
      {"halfway", 2, 1, 1, 0.5f, 0.5f},
      {"a quarter in", 2, 1, 0.5, 0.75f, 0.25f},
      {"over", 2, 1, 2.1, 0, 1},
      {"slowed to half: a quarter in", 2, 0.5f, 1, 0.75f, 0.25f},
      {"paused: frozen where it started", 2, 0, 1, 1, 0},
      {"no time: shown and hidden at once", 0, 1, 0, 0, 1},
      {"a negative time: the same", -1, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Time::setTimeScale(c.timeScale);
    hud->ShowReloadingAnimation(c.reloadTime);
    if (c.after > 0) RunFor(c.after);
    // The frame the panel starts on already counts, so allow a frame either way.
    EXPECT_NEAR(panel->alpha, c.alpha, 0.02f);
    EXPECT_NEAR(fill->fillAmount(), c.fill, 0.02f);
    hud->StopAllRoutines();
    engine::Time::setTimeScale(1);
  }
}

// The player's reload starts the panel for the weapon's reload time scaled by the slow-motion
// factor, so that the panel runs as long as the reload does in slow motion.
TEST_F(ReloadPanelTest, TheReloadShowsThePanelForItsScaledTime) {
  auto* scaler = engine::GameObject::Create("TimeScaling")->AddComponent<TIMESCALING>();
  scaler->setEnabled(false);
  TIMESCALING::_instance = scaler;
  scaler->factorSlowMotion = 0.5f;
  auto* player = engine::GameObject::Create("Player")->AddComponent<PlayerControl>();
  player->Hud = hud;
  Step();
  PlayerWeapon weapon;
  weapon.WeaponParams().setReloadTime(2);
  player->CurrentWeapon = &weapon;
  const float reloadTime = weapon.CalculateReloadTime();
  ASSERT_GT(reloadTime, 1.0f);
  player->accion_recarga();
  EXPECT_NEAR(panel->alpha, 1, 0.02f);
  EXPECT_NEAR(fill->fillAmount(), 0, 0.02f);
  RunFor(reloadTime * 0.25);  // half of the panel's time
  EXPECT_NEAR(panel->alpha, 0.5f, 0.03f);
  RunFor(reloadTime * 0.3);
  EXPECT_EQ(panel->alpha, 0);
  EXPECT_EQ(fill->fillAmount(), 1);
  player->CurrentWeapon = nullptr;
  TIMESCALING::_instance = nullptr;
}

}  // namespace
