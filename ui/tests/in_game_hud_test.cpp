// The HUD's bullet labels by force touch and the tutorial's switch, the life bar's colours, the
// movement forwards without a movement HUD, the tournament bar, and the reload panel: shown
// empty when a reload starts, filled and faded out over the reload time on game time, hidden full
// at the end; and the player's reload starting it.

#include <vector>

#include <gtest/gtest.h>

#include "combat/player/player_control.h"
#include "combat/player/weapon/player_weapon.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "meta/tournaments/tournament_progress.h"
#include "missions/runtime/timescaling.h"
#include "tests/support/engine_fixture.h"
#include "ui/in_game_hud.h"

namespace {

// Drives an InGameHUD assembled by hand from bare rects on a canvas, then reads back the alpha,
// fill, text and colours it writes to the widgets assigned to its fields. One fixture wires the
// reload panel and its fill image and runs at a fixed frame rate, since its results depend on how
// much game time has passed. The other wires the bullet labels and the life image, whose results
// are checked straight after a call or one frame later. The time scale, the touch pressure support
// and the slow-motion instance are static, so they outlive a test's objects unless they are reset.
class ReloadPanelTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A frame lasts 0.02 s, so one frame moves a two-second panel by 0.01, which stays inside the
    // 0.02 tolerance of the checks.
    SetFrameRate(50);
    engine::RectTransform* canvas = engine::RectTransform::Create("HUD", nullptr);
    hud = canvas->gameObject()->AddComponent<InGameHUD>();
    panel = engine::RectTransform::Create("reloading", canvas)
                ->gameObject()
                ->AddComponent<engine::CanvasGroup>();
    // Starting hidden means that an alpha of 1 seen later can come only from the reload call.
    panel->alpha = 0;
    fill = engine::RectTransform::Create("reloading bg", canvas)
               ->gameObject()
               ->AddComponent<engine::Image>();
    hud->panelReloadingCanvas = panel;
    hud->imagebgreloadingCanvas = fill;
    // One frame passes with the widgets already assigned, so whatever the HUD does on its first
    // frame finds them in place.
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
  // The expected values are linear in game time: with t = after * timeScale, the fill is t /
  // reloadTime and the alpha is 1 minus that. Slowed to half, one real second is 0.5 s of game
  // time out of 2, which gives a fill of 0.25 and an alpha of 0.75.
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
    // The cases without a reload time run no frame at all, so the hidden, full state must already
    // be there when the call returns.
    if (c.after > 0) RunFor(c.after);
    // The frame the panel starts on already counts, so allow a frame either way.
    EXPECT_NEAR(panel->alpha, c.alpha, 0.02f);
    EXPECT_NEAR(fill->fillAmount(), c.fill, 0.02f);
    // One HUD serves the whole table. The halfway and paused cases leave their routine unfinished,
    // and it would go on writing alpha and fill into the next case.
    hud->StopAllRoutines();
    engine::Time::setTimeScale(1);
  }
}

// The player's reload starts the panel for the weapon's reload time scaled by the slow-motion
// factor, so that the panel runs as long as the reload does in slow motion.
TEST_F(ReloadPanelTest, TheReloadShowsThePanelForItsScaledTime) {
  auto* scaler = engine::GameObject::Create("TimeScaling")->AddComponent<TIMESCALING>();
  // Disabled so that the component's own updates stay out of the test; it is here to provide the
  // factor, while the engine's time scale stays at 1.
  scaler->setEnabled(false);
  TIMESCALING::_instance = scaler;
  scaler->factorSlowMotion = 0.5f;
  auto* player = engine::GameObject::Create("Player")->AddComponent<PlayerControl>();
  player->Hud = hud;
  Step();
  PlayerWeapon weapon;
  weapon.WeaponParams().setReloadTime(2);
  player->CurrentWeapon = &weapon;
  // The waits below are fractions of what the weapon calculates, so they hold even if the
  // calculation gives something other than the 2 set above.
  const float reloadTime = weapon.CalculateReloadTime();
  // A time close to zero would finish the panel at once and leave nothing to measure a quarter of
  // the way in.
  ASSERT_GT(reloadTime, 1.0f);
  player->accion_recarga();
  EXPECT_NEAR(panel->alpha, 1, 0.02f);
  EXPECT_NEAR(fill->fillAmount(), 0, 0.02f);
  // With a factor of 0.5 the panel lasts half the reload time, so a quarter of the reload time is
  // 0.25 / 0.5 = half of the panel.
  RunFor(reloadTime * 0.25);  // half of the panel's time
  EXPECT_NEAR(panel->alpha, 0.5f, 0.03f);
  // This makes 0.55 of the reload time in total, a tenth beyond the panel's 0.5, so the end values
  // are compared exactly instead of within a tolerance.
  RunFor(reloadTime * 0.3);
  EXPECT_EQ(panel->alpha, 0);
  EXPECT_EQ(fill->fillAmount(), 1);
  // The weapon is a local of this test and the player holds its address, so the pointer is cleared
  // before the weapon goes out of scope.
  player->CurrentWeapon = nullptr;
  TIMESCALING::_instance = nullptr;
}

// Each label is assigned both to the HUD and to a fixture field, so the tests read the very
// objects that the HUD writes to.
class HudLabelsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::RectTransform* canvas = engine::RectTransform::Create("HUD", nullptr);
    hud = canvas->gameObject()->AddComponent<InGameHUD>();
    auto text = [&](const char* name) {
      return engine::RectTransform::Create(name, canvas)
          ->gameObject()
          ->AddComponent<engine::Text>();
    };
    hud->txt_bulletsRemain = remain = text("remain");
    hud->txt_bulletsRemainT = total = text("total");
    hud->txt_bulletsRemain_ForceTouch = pressure = text("pressure");
    hud->life_slider = life =
        engine::RectTransform::Create("life", canvas)->gameObject()->AddComponent<engine::Image>();
    Step();
  }
  void TearDown() override {
    // The force touch cases turn this on through a static call, so it has to be turned off for the
    // tests that follow.
    engine::Input::setTouchPressureSupported(false);
    EngineTest::TearDown();
  }
  InGameHUD* hud = nullptr;
  engine::Text *remain = nullptr, *total = nullptr, *pressure = nullptr;
  engine::Image* life = nullptr;
};

TEST_F(HudLabelsTest, TheBulletLabelsFollowForceTouchAndTheTutorialsSwitch) {
  struct Case {
    const char* name;
    bool forceTouch, hidden;
    int remaining, clip;
    const char *remainText, *totalText, *pressureText;
    bool normalShown, pressureShown;
  };
  // The rows run in order on one HUD and build on each other. With force touch on, only the
  // pressure label is written, so the "5" and "--" expected in the last two rows are left over
  // from the "no clip" row. Reordering the rows would break those expectations. A zero count is
  // shown as "--" in either normal label.
  const Case cases[] = {
      {"empty clip", false, false, 0, 30, "--", "30", "", true, false},
      {"no clip", false, false, 5, 0, "5", "--", "", true, false},
      {"force touch", true, false, 7, 30, "5", "--", "7", false, true},
      {"hidden by the tutorial", true, true, 3, 30, "5", "--", "3", false, false},
  };
  for (const Case& c : cases) {
    // The device's support and the game's own setting are switched together, so forceTouch in a
    // row stands for both.
    engine::Input::setTouchPressureSupported(c.forceTouch);
    Centinelas::setForceTouchActivated(c.forceTouch);
    if (c.hidden)
      hud->ForceHideAllTxtBullets();
    else
      hud->DisableForceHidetxtBullets();
    hud->UpdateBulletsInfo(c.remaining, c.clip);
    // A frame passes before the texts and the enabled flags are read, so both are seen after the
    // HUD's own update. When the tutorial hides the labels, the pressure text still changes to
    // "3"; only its visibility is withheld.
    Step();
    EXPECT_EQ(remain->text, c.remainText) << c.name;
    EXPECT_EQ(total->text, c.totalText) << c.name;
    EXPECT_EQ(pressure->text, c.pressureText) << c.name;
    EXPECT_EQ(remain->enabled(), c.normalShown) << c.name;
    EXPECT_EQ(total->enabled(), c.normalShown) << c.name;
    EXPECT_EQ(pressure->enabled(), c.pressureShown) << c.name;
  }
}

TEST_F(HudLabelsTest, TheLifeBarTurnsRedBelowATenth) {
  struct Case {
    float value;
    Centinelas::enumcolores color;
  };
  // The limit itself still counts as green: 0.1 is verde and 0.0999 is rojo. The full bar comes
  // last to show that the colour also returns from red.
  const Case cases[] = {{0.1f, Centinelas::enumcolores::verde},
                        {0.0999f, Centinelas::enumcolores::rojo},
                        {1, Centinelas::enumcolores::verde}};
  for (const Case& c : cases) {
    hud->UpdateLifeBar(c.value);
    EXPECT_FLOAT_EQ(life->fillAmount(), c.value);
    EXPECT_EQ(life->color, Centinelas::palette(c.color)) << c.value;
  }
  // The form with two arguments divides the first by the second: 50 / 200 = 0.25.
  hud->UpdateLifeBar(50, 200);
  EXPECT_FLOAT_EQ(life->fillAmount(), 0.25f);
}

TEST_F(HudLabelsTest, WithoutAMovementHudTheMovementCallsDoNothing) {
  // The calls below prove something only while the HUD has no movement HUD, so this is checked
  // first.
  ASSERT_FALSE(hud->MHUD);
  hud->SetPlayerControl(nullptr);
  hud->SetSpawnPointData(nullptr);
  hud->ShowMovementHUD();
  hud->HideMovementHud();
  hud->BuildTournamentProgressBar(10, 3);  // no bar either
  hud->UpdateTournamentProgress(0.5f);
  // There is no state to compare; getting here without a crash is the result.
  SUCCEED();
}

TEST_F(HudLabelsTest, TheTournamentBarPlacesItsCrownsEvenlyAndCompletesThemWithTheProgress) {
  auto* bar = engine::RectTransform::Create("bar", hud->transform())
                  ->gameObject()
                  ->AddComponent<TournamentProgress>();
  bar->crown_template = engine::RectTransform::Create("crown", bar->transform())->gameObject();
  bar->crown_template->AddComponent<engine::Image>();
  // The copies of the template carry this child along, and it is the GetChild(0) expected to be
  // active on a completed crown.
  engine::RectTransform::Create("effect", bar->crown_template->transform());
  bar->pointA = engine::RectTransform::Create("A", bar->transform());
  bar->pointB = engine::RectTransform::Create("B", bar->transform());
  // Crown i stands at (i + 1) / count of the way from A to B: with 300 units and 3 crowns that is
  // 100, 200 and 300, so the last one sits on B itself.
  bar->pointB->setLocalPosition({300, 0, 0});
  hud->TournamentProgress = bar;
  hud->BuildTournamentProgressBar(10, 3);
  ASSERT_EQ(bar->points.size(), 3u);  // the first argument is not used
  for (size_t i = 0; i < 3; ++i)
    EXPECT_FLOAT_EQ(bar->points[i].obj->transform()->localPosition().x, 100.0f * (i + 1));
  // The three crowns are reached at 1/3, 2/3 and 1, so a progress of 0.7 completes two of them.
  hud->UpdateTournamentProgress(0.7f);
  EXPECT_EQ(TournamentMissionTempData::Crowns, 2);
  EXPECT_TRUE(bar->points[1].completed);
  EXPECT_FALSE(bar->points[2].completed);
  EXPECT_EQ(bar->points[1].obj->GetComponent<engine::Image>()->color, bar->color_completed);
  EXPECT_TRUE(bar->points[1].obj->transform()->GetChild(0)->gameObject()->activeSelf());
  // Progress beyond the end completes the crowns there are and counts no more than three.
  hud->UpdateTournamentProgress(2);
  EXPECT_EQ(TournamentMissionTempData::Crowns, 3);
  // Building again replaces the earlier crowns; if it added to them there would be four.
  hud->BuildTournamentProgressBar(10, 1);
  EXPECT_EQ(bar->points.size(), 1u);
}

}  // namespace
