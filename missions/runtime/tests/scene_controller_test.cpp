// The mission controller's frame step and HUD services: message panels by priority, kill-streak
// badges, time texts, the objective countdown, the game and time-attack clocks by scene state,
// the killing frame, the specular fade, the stripped HUD, the frame rate and the instance rule.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/split_cam_controller.h"
#include "combat/player/player_control.h"
#include "core/cards/data_character.h"
#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/render/material.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/tests/mission_scene.h"
#include "missions/runtime/timescaling.h"
#include "tests/support/engine_fixture.h"

namespace {

using coverline::testing::BuildHud;
using State = SceneController::EstadosEscena;
// The clock cases also paint the time-attack background with this colour first, so a background
// that is still white afterwards was not written by the frame step.
const engine::Color kWhite = engine::Color::white();

// Turns the palette entry that Centinelas::_color returns into the engine's colour type, so that
// it can be compared directly with a colour read from the HUD.
engine::Color Palette(Centinelas::enumcolores c) {
  return static_cast<engine::Color>(Centinelas::_color(c));
}

// The members are plain pointers filled in by SetUp. Once a test has destroyed an object and
// stepped a frame, as the instance test does with controller_, its pointer must not be followed
// again.
class SceneControllerTest : public coverline::testing::EngineTest {
 protected:
  // A scene with a HUD, time scaling and a controller that has started (there is no mission
  // to build), and a player.
  void SetUp() override {
    EngineTest::SetUp();
    // The HUD and the time scaler are created before the controller takes its first frame, because
    // the first test expects the controller to hold references to both after the Step below.
    hud_ = BuildHud();
    scaler_ = engine::GameObject::Create("TimeScaling")->AddComponent<TIMESCALING>();
    controller_ = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
    Step();
    MissionTempData::vidaRestante = 500;  // as a mission's counter reset leaves it
    // The player has not run a frame yet when SetUp ends. It takes the 500 set above as its life
    // once a test steps, which is why the clock cases can compare actual_life with 500.
    player_ = engine::GameObject::Create("Player")->AddComponent<PlayerControl>();
    controller_->myplayercontrol = player_;
  }
  // Message panels are shown and hidden through their group's alpha, 1 or 0, so the tests read
  // this value and not the object's active flag.
  float Alpha(const engine::Ref<engine::CanvasGroup>& g) const { return g->alpha; }
  const std::string& Text(const engine::Ref<engine::Text>& t) const { return t->text; }

  InGameHUD* hud_ = nullptr;
  TIMESCALING* scaler_ = nullptr;
  SceneController* controller_ = nullptr;
  PlayerControl* player_ = nullptr;
};

TEST_F(SceneControllerTest, StartsWithTheDefaultsAndFindsTheScenePieces) {
  EXPECT_EQ(SceneController::_instance, controller_);
  EXPECT_EQ(controller_->Hud.get(), hud_);
  EXPECT_EQ(controller_->mytimescaling.get(), scaler_);
  EXPECT_EQ(controller_->estadoescena, State::normal);
  EXPECT_EQ(controller_->TIME_ATTACK_MAX, 59);
  EXPECT_FALSE(controller_->isPaused || controller_->isplayingmision || controller_->isfinalmision);
  // The fixture loads no mission, so the start has to report that in the log and still leave the
  // defaults and links checked above in place.
  EXPECT_TRUE(LogContains("no mission configuration is loaded"));
}

// --- message panels ---

enum class PanelKind { central, upper, frontAssault };
// One row sends two messages of 1 s each to the same panel. If the second is ignored, the panel
// hides 1 s after the first; if it replaces the first, the time starts again at 0.5 s and the
// panel hides at 1.5 s.
struct PanelCase {
  const char* name;
  PanelKind kind;
  // Has no effect for the front assault panel, whose update call takes no priority argument.
  bool secondPriority;
  const char* expectedText;  // after the second message, sent 0.5 s after the first
  float hiddenAfter;         // seconds from the first message until the panel hides
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const PanelCase& c, std::ostream* os) {
  *os << c.name;
}

class MessagePanelTest : public SceneControllerTest,
                         public ::testing::WithParamInterface<PanelCase> {
 protected:
  // The duration is fixed at 1 s for the three kinds, and the hiddenAfter values of the table are
  // worked out from it. Changing it here means changing them too.
  void Send(PanelKind kind, const char* text, bool priority) {
    switch (kind) {
      case PanelKind::central:
        controller_->UpdateMensajeCentral(text, 1.0f, kWhite, priority);
        break;
      case PanelKind::upper:
        controller_->UpdateMensajeUpper(text, 1.0f, kWhite, priority);
        break;
      case PanelKind::frontAssault:
        controller_->UpdateMensajeFrontAssault(text, 1.0f, kWhite);
        break;
    }
  }
  // The default branch stands for the front assault panel and gives the function a return value on
  // every path. Label below must pair its kinds in the same way, or a test would read the text of
  // one panel and the alpha of another.
  engine::Ref<engine::CanvasGroup> Panel(PanelKind kind) const {
    switch (kind) {
      case PanelKind::central:
        return hud_->PanelCentral;
      case PanelKind::upper:
        return hud_->PanelUpper;
      default:
        return hud_->PanelFrontAssault;
    }
  }
  engine::Ref<engine::Text> Label(PanelKind kind) const {
    switch (kind) {
      case PanelKind::central:
        return hud_->panelCentralText;
      case PanelKind::upper:
        return hud_->panelUpperText;
      default:
        return hud_->panelFrontAssaultText;
    }
  }
};

TEST_P(MessagePanelTest, ANormalMessageNeverInterruptsAPriorityOneReplacesAndRestarts) {
  const PanelCase& c = GetParam();
  Send(c.kind, "first", false);
  EXPECT_EQ(Alpha(Panel(c.kind)), 1);
  RunFor(0.5);
  // Sent while the first message still has 0.5 s to run, so the text read next tells whether it
  // was dropped or took over the panel.
  Send(c.kind, "second", c.secondPriority);
  EXPECT_EQ(Text(Label(c.kind)), c.expectedText);
  // Half a second has passed already, so this stops 0.05 s short of the hiding time. With
  // hiddenAfter 1.5 it runs 0.95 s and reaches 1.45 s; the 0.1 s that follows crosses to 1.55 s.
  RunFor(c.hiddenAfter - 0.5 - 0.05);
  EXPECT_EQ(Alpha(Panel(c.kind)), 1);
  RunFor(0.1);
  EXPECT_EQ(Alpha(Panel(c.kind)), 0);
  // Once hidden, any message shows again.
  Send(c.kind, "third", false);
  EXPECT_EQ(Text(Label(c.kind)), "third");
}

// The last argument builds the suffix of each test's name from the case name, so the names in the
// table must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Panels, MessagePanelTest,
    ::testing::Values(
        PanelCase{"CentralNormalOverNormal", PanelKind::central, false, "first", 1.0f},
        PanelCase{"CentralPriorityReplaces", PanelKind::central, true, "second", 1.5f},
        PanelCase{"UpperNormalOverNormal", PanelKind::upper, false, "first", 1.0f},
        PanelCase{"UpperPriorityReplaces", PanelKind::upper, true, "second", 1.5f},
        PanelCase{"FrontAssaultHasNoPriority", PanelKind::frontAssault, true, "first", 1.0f}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

TEST_F(SceneControllerTest, CentralMessageColoursAndTheMissingFrontAssaultText) {
  const engine::Color red(1, 0, 0, 1);
  controller_->UpdateMensajeCentral("x", 1.0f, red, false);
  // The colour passed in goes to the text, while the image behind it takes negro from the palette.
  EXPECT_EQ(hud_->panelCentralText->color, red);
  EXPECT_EQ(hud_->panelCentralImage->color, Palette(Centinelas::enumcolores::negro));
  // The hiding is scheduled by method name, so renaming the method without its string would break
  // both the schedule and this check.
  EXPECT_TRUE(controller_->IsInvoking("hideMensajeCentral"));

  // The Step lets the destruction take effect, so that the next call meets a reference whose
  // object is gone.
  engine::Destroy(hud_->panelFrontAssaultText->gameObject());
  Step();
  controller_->UpdateMensajeFrontAssault("y", 1.0f, red);
  // A message that has no label to appear in must leave nothing behind: neither the showing flag
  // nor a pending hide.
  EXPECT_FALSE(controller_->isshowingmensajeFrontAsssault);
  EXPECT_FALSE(controller_->IsInvoking("hideMensajeFrontAssault"));
}

struct StreakCase {
  const char* name;
  std::vector<std::array<bool, 3>> calls;  // headshot, triple, double; 0.5 s apart
  // The order here is headshot, double, triple, while each entry of calls follows UpdateKillStreak
  // with headshot, triple, double. Mixing them up still compiles, but checks the wrong badge.
  bool headshot, dbl, triple;              // badges shown after the calls
  // A call that is accepted restarts the 2 s display. One that is ignored does not, so the triple
  // case has 2 - 0.5 = 1.5 s left after its second call.
  float hiddenAfterLast;                   // seconds after the last call
};
void PrintTo(const StreakCase& c, std::ostream* os) {
  *os << c.name;
}

class KillStreakTest : public SceneControllerTest,
                       public ::testing::WithParamInterface<StreakCase> {};

TEST_P(KillStreakTest, BadgesReplaceEachOtherExceptTheTripleKill) {
  const StreakCase& c = GetParam();
  for (size_t i = 0; i < c.calls.size(); ++i) {
    // The pause falls between calls and not after the last one, because hiddenAfterLast is counted
    // from that call.
    if (i > 0) RunFor(0.5);
    controller_->UpdateKillStreak(c.calls[i][0], c.calls[i][1], c.calls[i][2]);
  }
  EXPECT_EQ(hud_->KillStreak_HeadShot->activeSelf(), c.headshot);
  EXPECT_EQ(hud_->KillStreak_Double->activeSelf(), c.dbl);
  EXPECT_EQ(hud_->KillStreak_Triple->activeSelf(), c.triple);
  EXPECT_EQ(Alpha(hud_->PanelKillStreak), 1);
  // Checks both sides of the hiding moment, 0.05 s before it and 0.05 s after it, so a timer that
  // was wrongly restarted or left running by the last call fails here.
  RunFor(c.hiddenAfterLast - 0.05);
  EXPECT_EQ(Alpha(hud_->PanelKillStreak), 1);
  RunFor(0.1);
  EXPECT_EQ(Alpha(hud_->PanelKillStreak), 0);
  // Hiding the panel must also switch the three badges off and clear the flag; otherwise an old
  // badge would come back with the next streak.
  EXPECT_FALSE(hud_->KillStreak_HeadShot->activeSelf() || hud_->KillStreak_Double->activeSelf() ||
               hud_->KillStreak_Triple->activeSelf());
  EXPECT_FALSE(controller_->isshowkillstreak);
}

// The first two rows show headshot and double replacing each other in either order. The third
// shows a triple ignoring the double that follows, and the last raises all three flags in one
// call, where the triple alone is shown.
INSTANTIATE_TEST_SUITE_P(
    Streaks, KillStreakTest,
    ::testing::Values(
        StreakCase{"HeadshotThenDouble",
                   {{true, false, false}, {false, false, true}},
                   false,
                   true,
                   false,
                   2.0f},
        StreakCase{"DoubleThenHeadshot",
                   {{false, false, true}, {true, false, false}},
                   true,
                   false,
                   false,
                   2.0f},
        StreakCase{"TripleHoldsThePanel",
                   {{false, true, false}, {false, false, true}},
                   false,
                   false,
                   true,
                   1.5f},
        StreakCase{"TripleWinsOverTheOtherFlags", {{true, true, true}}, false, false, true, 2.0f}),
    [](const ::testing::TestParamInfo<StreakCase>& info) { return std::string(info.param.name); });

// --- time texts ---

TEST(SceneControllerTimeTexts, FormatTime) {
  // Fractions are cut off, not rounded: 75.9 gives 1:15 and 59.99 stays at 0:59. Seconds are
  // padded to two digits and minutes are not, so 9 becomes 0:09 and 725 becomes 12:05.
  const std::pair<float, const char*> rows[] = {
      {75.9f, "1:15"}, {9, "0:09"},  {59.99f, "0:59"}, {600, "10:00"},
      {0, "0:00"},     {60, "1:00"}, {725, "12:05"},   {3599.5f, "59:59"}};
  for (const auto& [seconds, text] : rows)
    EXPECT_EQ(SceneController::formatTime(seconds), text) << seconds;
}

TEST(SceneControllerTimeTexts, TimeAttackSecondsAreRoundedAndNeverMinutes) {
  // Unlike formatTime, this rounds to the nearest second, with 0.5 going up to 1, and keeps "0:"
  // in front of any amount: 75 gives 0:75 and 130 gives 0:130, where formatTime would carry into
  // minutes.
  const std::pair<float, const char*> rows[] = {
      {75, "0:75"}, {9.6f, "0:10"}, {9.4f, "0:09"}, {0.5f, "0:01"}, {130, "0:130"}};
  for (const auto& [seconds, text] : rows)
    EXPECT_EQ(SceneController::formatTimeAttack(seconds), text) << seconds;
}

// --- clocks ---

TEST_F(SceneControllerTest, TheGameClockRunsOnScaledTimeWhilePlayingOutsideTheFinalStates) {
  // The game time is static data shared by the whole program, so the test sets its own starting
  // point.
  MissionTempData::tiempojuego = 0;
  RunFor(0.5);
  EXPECT_EQ(MissionTempData::tiempojuego, 0);  // not playing
  controller_->isplayingmision = true;
  // At half speed, 1 s of frames must add 0.5 s to the game time. A clock fed with unscaled time
  // would show 1 s.
  engine::Time::setTimeScale(0.5f);
  RunFor(1.0);
  EXPECT_NEAR(MissionTempData::tiempojuego, 0.5f, 1e-3);
  // The mission is still marked as being played here, so the state alone has to stop the clock.
  // The comparison is exact because not even one frame may be added.
  for (State s : {State::prefinal, State::finalmision}) {
    controller_->estadoescena = s;
    const float before = MissionTempData::tiempojuego;
    RunFor(0.5);
    EXPECT_EQ(MissionTempData::tiempojuego, before);
  }
  // Moves out of the two final states first, so that the pause is the one thing left that can hold
  // the clock.
  controller_->estadoescena = State::detectado;
  controller_->isPaused = true;
  const float before = MissionTempData::tiempojuego;
  RunFor(0.5);
  EXPECT_EQ(MissionTempData::tiempojuego, before);
}

TEST_F(SceneControllerTest, TheObjectiveCountdownShowsTheTimeLeftUntilItRunsOut) {
  controller_->isplayingmision = true;
  MissionTempData::objetive_isCounterTimeActivo = true;
  MissionTempData::tiempoObjetivo = 10;
  MissionTempData::tiempojuego = 8.5f;
  // With 10 - 8.5 = 1.5 s left, less the frame that this Step adds, the text is cut down to 0:01.
  Step();
  EXPECT_EQ(Alpha(hud_->PanelTiempoCanvasGroup), 1);
  EXPECT_EQ(Text(hud_->TimeText), "0:01");
  // Reaching the goal exactly already counts as run out: the panel hides and the text is set to
  // 0:00.
  MissionTempData::tiempojuego = 10;
  Step();
  EXPECT_EQ(Alpha(hud_->PanelTiempoCanvasGroup), 0);
  EXPECT_EQ(Text(hud_->TimeText), "0:00");
  // Nine seconds would be left at this point, so the panel can stay hidden only because the
  // countdown is switched off.
  MissionTempData::tiempojuego = 1;
  MissionTempData::objetive_isCounterTimeActivo = false;
  Step();
  EXPECT_EQ(Alpha(hud_->PanelTiempoCanvasGroup), 0);
}

// The countdown's text frame after frame: the seconds left as formatTime gives them, whatever
// wrote the text in between (another writer, the run-out "0:00") and whatever the goal is now.
TEST_F(SceneControllerTest, TheObjectiveCountdownTextFollowsTheSecondsLeftEveryFrame) {
  controller_->isplayingmision = true;
  MissionTempData::objetive_isCounterTimeActivo = true;
  struct Row {
    float goal, played;
    const char* writtenBefore;  // a text another writer left, or null
    const char* shown;
  };
  // The times keep clear of whole seconds, so the frame added by Step does not change the result:
  // 10 - 0.2 and 10 - 0.7 both show 0:09, and 70 - 1.5 = 68.5 shows 1:08.
  const Row rows[] = {
      {10, 0.2f, nullptr, "0:09"}, {10, 0.7f, nullptr, "0:09"},  // the same second
      {10, 0.7f, "", "0:09"},      {10, 0.7f, "9", "0:09"},      // written over meanwhile
      {10, 1.5f, nullptr, "0:08"}, {10, 10, nullptr, "0:00"},    // run out
      {10, 1.5f, nullptr, "0:08"},                               // back to the second before
      {70, 1.5f, nullptr, "1:08"}, {70, 1.5f, "1:08", "1:08"},   // another goal
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.goal << " " << r.played);
    MissionTempData::tiempoObjetivo = r.goal;
    MissionTempData::tiempojuego = r.played;
    // Written just before the frame, so a countdown that skipped its write because the second had
    // not changed would leave this text standing and fail the row.
    if (r.writtenBefore) hud_->TimeText->text = r.writtenBefore;
    Step();
    EXPECT_EQ(Text(hud_->TimeText), r.shown);
  }
}

// With countsColour and green both false, the background has to keep the white it was given, which
// shows that the step left it alone.
struct ClockCase {
  const char* name;
  State state;
  bool moving;
  bool slowMotion;
  float start;
  float expected;     // after 1 s of frames
  bool countsColour;  // the background takes rojo/amarillo
  bool green;         // the background turns verde_radiactivo
};
void PrintTo(const ClockCase& c, std::ostream* os) {
  *os << c.name;
}

class TimeAttackClockTest : public SceneControllerTest,
                            public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TimeAttackClockTest, RunsOnlyInDetectadoWhileThePlayerHolds) {
  const ClockCase& c = GetParam();
  controller_->isplayingmision = true;
  controller_->estadoescena = c.state;
  controller_->TimeAttack_time = c.start;
  // The clock does not run while this object is inactive, so without this line the rows that count
  // down would stay at their starting time.
  hud_->TimeAttackObj->SetActive(true);
  hud_->TimeAttackBG->color = kWhite;
  player_->isMovingBetweenSpawns = c.moving;
  scaler_->isSlowMotion = c.slowMotion;
  RunFor(1.0);
  EXPECT_NEAR(controller_->TimeAttack_time, c.expected, 1e-3);
  engine::Color expectedColour = kWhite;
  if (c.green) expectedColour = Palette(Centinelas::enumcolores::verde_radiactivo);
  // The colour follows the time at the end of the run, and 5 s or less is red: from 5.5 the clock
  // ends at 4.5 and shows rojo, from 10 it ends at 9 and shows amarillo.
  if (c.countsColour)
    expectedColour = Palette(c.expected <= 5 ? Centinelas::enumcolores::rojo
                                             : Centinelas::enumcolores::amarillo);
  EXPECT_EQ(hud_->TimeAttackBG->color, expectedColour);
  EXPECT_EQ(player_->actual_life, 500);
}

// In normal and alerta the time holds and the background is green. Moving between covers and the
// prefinal state hold the time without touching the colour. Slow motion takes 0.25 s off for 1 s
// of frames, so 10 becomes 9.75.
INSTANTIATE_TEST_SUITE_P(
    Clock, TimeAttackClockTest,
    ::testing::Values(
        ClockCase{"Normal", State::normal, false, false, 10, 10, false, true},
        ClockCase{"Alerta", State::alerta, false, false, 10, 10, false, true},
        ClockCase{"Detectado", State::detectado, false, false, 10, 9, true, false},
        ClockCase{"DetectadoTurnsRed", State::detectado, false, false, 5.5f, 4.5f, true, false},
        ClockCase{"MovingBetweenCovers", State::detectado, true, false, 10, 10, false, false},
        ClockCase{"SlowMotionQuarterSpeed", State::detectado, false, true, 10, 9.75f, true, false},
        ClockCase{"Prefinal", State::prefinal, false, false, 10, 10, false, false}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

TEST_F(SceneControllerTest, TheFrameTheClockDropsBelowZeroKillsThePlayerOnce) {
  Step();  // the player starts with its mission life
  controller_->isplayingmision = true;
  controller_->estadoescena = State::detectado;
  // Chosen to last two frames and fail in the third. At 60 frames a second, 0.04 - 2/60 leaves
  // about 0.007, which is above zero and shown as 0:00; one more frame brings it to about -0.01.
  controller_->TimeAttack_time = 0.04f;
  hud_->TimeAttackObj->SetActive(true);
  player_->actual_life = 800;  // more than its initial life: the damage shows as the difference
  Step(2);
  EXPECT_GT(controller_->TimeAttack_time, 0);
  EXPECT_EQ(player_->actual_life, 800);
  EXPECT_EQ(Text(hud_->txt_TimeAttack), "0:00");
  Step();
  EXPECT_LT(controller_->TimeAttack_time, 0);
  // The kill takes exactly initial_life from the player. A second kill in the ten frames further
  // down would take it again and change this difference.
  EXPECT_EQ(player_->actual_life, 800 - player_->initial_life);
  const float after = controller_->TimeAttack_time;
  Step(10);
  EXPECT_EQ(controller_->TimeAttack_time, after);  // neither shows nor counts any more
  EXPECT_EQ(player_->actual_life, 800 - player_->initial_life);
}

TEST_F(SceneControllerTest, TheClockNeedsItsHudObjectActive) {
  controller_->isplayingmision = true;
  // State and time are those of the Detectado clock case, which counts down. The one difference is
  // that TimeAttackObj is not activated, so the clock must stay at 10.
  controller_->estadoescena = State::detectado;
  controller_->TimeAttack_time = 10;
  RunFor(0.5);
  EXPECT_EQ(controller_->TimeAttack_time, 10);
}

// --- the rest of the frame step ---

TEST_F(SceneControllerTest, TheSpecularFlashFadesOncePerMaterial) {
  auto a = std::make_shared<engine::Material>();
  auto b = std::make_shared<engine::Material>();
  controller_->replaceMaterialsSpecular = {engine::AssetRef<engine::Material>(a),
                                           engine::AssetRef<engine::Material>(b)};
  controller_->specularValue = 7.5f;
  Step();
  // The fade step runs once for each entry of the list, not once a frame, and each material gets
  // the value reached so far. At 60 frames a second k is about 0.083, so a gets 6.875 and b about
  // 6.302, which is also what specularValue keeps. Adding materials therefore speeds up the fade.
  const float k = static_cast<float>(frameTime()) * 5;
  const float once = 7.5f * (1 - k);
  EXPECT_NEAR(a->GetFloat("_SpecRange"), once, 1e-4);
  EXPECT_NEAR(b->GetFloat("_SpecRange"), once * (1 - k), 1e-4);
  EXPECT_NEAR(controller_->specularValue, once * (1 - k), 1e-4);
}

TEST_F(SceneControllerTest, TheHudIsStrippedEveryFrameOnlyWhileHidden) {
  hud_->txt_bulletsRemain->text = "12";
  Step();
  EXPECT_EQ(Alpha(hud_->PerkCardsCanvasGroup), 1);
  Centinelas::HIDE_INTERFACE_GAMEPLAY = true;
  Step();
  for (auto* g : {&hud_->ObjetivesPanelCanvasGroup, &hud_->PerkCardsCanvasGroup,
                  &hud_->bulletsCounterCanvasGroup, &hud_->PanelLifeCanvasGroup,
                  &hud_->PanelArrowMasterCanvasGroup})
    EXPECT_EQ(Alpha(*g), 0);
  EXPECT_EQ(Text(hud_->txt_bulletsRemain), "");
  // Stands for another piece of code showing the panel again. The next frame has to hide it once
  // more, so stripping the HUD once when the flag is set would not be enough.
  hud_->PanelLifeCanvasGroup->alpha = 1;
  Step();
  EXPECT_EQ(Alpha(hud_->PanelLifeCanvasGroup), 0);
}

TEST_F(SceneControllerTest, LevelFpsThirtyOrAbsentLeavesThePlatformRate) {
  // Pairs of saved value and resulting rate: 30 leaves the rate alone, and the other values, even
  // 45 and 0, give 60. The 30 comes first, while the rate is still -1, so the table does not tell
  // what 30 does after a 60.
  const std::pair<int, int> rows[] = {{30, -1}, {60, 60}, {45, 60}, {0, 60}};
  controller_->CheckFrameRate();
  EXPECT_EQ(engine::Application::targetFrameRate(), -1);
  for (const auto& [saved, rate] : rows) {
    SavedData::SaveInt("Levelfps", saved);
    controller_->CheckFrameRate();
    EXPECT_EQ(engine::Application::targetFrameRate(), rate) << saved;
  }
}

TEST_F(SceneControllerTest, InsetCamerasIgnoreABadIndexOrAGonePanel) {
  auto* cam = engine::GameObject::Create("Inset")->AddComponent<SplitCamController>();
  engine::GameObject* view = engine::GameObject::Create("InsetCamera");
  cam->CameraObjLinked = view;
  controller_->splitscreens = {cam};
  // The second argument is the index into splitscreens, which has one entry here. 3 and -1 are
  // ignored, while the call with 7 and 0 further down does reach the camera.
  controller_->UpdateSplitScreen(0, 3, false);
  controller_->UpdateSplitScreen(0, -1, false);
  EXPECT_FALSE(cam->isAnimationPosition_Out);
  controller_->UpdateSplitScreen(7, 0, false);
  EXPECT_TRUE(cam->isAnimationPosition_Out);
  controller_->UpdateCamSplit(0, {1, 2, 3});
  EXPECT_EQ(view->transform()->position(), engine::Vector3(1, 2, 3));
  // The list keeps its entry after the inset is gone. The two calls that follow have no
  // expectation of their own: the test passes if they return without following the dead reference.
  engine::Destroy(cam->gameObject());
  Step();
  controller_->UpdateCamSplit(0, {4, 5, 6});
  controller_->UpdateSplitScreen(0, 0, true);
}

TEST_F(SceneControllerTest, AReplacedControllerKeepsTheNewerInstanceWhenDestroyed) {
  // The new controller becomes the instance as soon as it is added, before any frame has run.
  auto* newer = engine::GameObject::Create("Newer")->AddComponent<SceneController>();
  EXPECT_EQ(SceneController::_instance, newer);
  MissionTempData::RecordGame = true;
  // The old controller is no longer the instance, so its destruction must leave both the instance
  // and RecordGame alone. The newer one clears both when it goes.
  engine::Destroy(controller_->gameObject());
  Step();
  EXPECT_EQ(SceneController::_instance, newer);
  EXPECT_TRUE(MissionTempData::RecordGame);
  engine::Destroy(newer->gameObject());
  Step();
  EXPECT_EQ(SceneController::_instance, nullptr);
  EXPECT_FALSE(MissionTempData::RecordGame);
}

TEST_F(SceneControllerTest, DestroyingTheControllerUnloadsTheSelectedModels) {
  LoadCartas::initializeCards();
  ASSERT_TRUE(LoadCartas::TuscartasLoaded());
  LoadCartas::UpdateActualCharacterDatabyMode();
  const DataCharacter* assault = LoadCartas::myselectCharacter_submachine;
  ASSERT_NE(assault, nullptr);
  // Loads the prefab first. Without this, the final check would pass on a model that had never
  // been loaded.
  ASSERT_NE(assault->character_prefab_delayed.LoadAsset<engine::Template>(), nullptr);
  LoadCartas::myselectCharacter_hacker = nullptr;  // unset selections are skipped
  engine::Destroy(controller_->gameObject());
  Step();
  EXPECT_FALSE(assault->character_prefab_delayed.isLoaded());
}

}  // namespace
