// The mission briefing made from its template in a mission scene: the fill's titles, objective
// marks, lock, difficulty grade and reward strip; the replays and their refill; the start once per
// screen through the scene's bar or without one; the hand-over from the intro and to the mission.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/player/player_control.h"
#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"
#include "ui/canvas_ui_inicio.h"
#include "ui/dialogs/canvas_ui_no_gold.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace {

using Colors = Centinelas::enumcolores;

// Reads the object's own active flag, so an object hidden through its parent still counts as
// active. An empty reference gives false, which means that a check for "not active" also passes
// when the screen has no such object.
bool Active(const engine::Ref<engine::GameObject>& o) {
  return o && o->activeSelf();
}
engine::Color Palette(Colors c, int alpha = 255) {
  return Centinelas::palette(c, alpha);
}

// An energy refill panel that records its opening.
class RecordingFillPanel : public engine::Behaviour, public IUpperBarFillPanel {
 public:
  // The callback is dropped, so whatever the caller wants run afterwards does not run in these
  // tests. The counter also serves as the open state: Close leaves it alone, and isOpened stays
  // true after the first Open.
  void Open(std::function<void()>) override { ++opened; }
  void Close() override {}
  bool isOpened() const override { return opened > 0; }
  int opened = 0;
};

class CanvasUIInicioTest : public coverline::testing::EngineTest {
 protected:
  // The order matters here. The definition is published in MLoadMission before the scene
  // controller exists, one step lets the controller start, and the player and controller are then
  // linked in both directions. UpdateCanvasMission comes after that, and uiinicial is read
  // straight after it.
  void SetUp() override {
    EngineTest::SetUp();
    config = std::make_shared<MissionConfigData>();
    config->missionstring = "m1";
    config->capitulo_id = 1;
    config->mission_id = 2;
    config->mission_title = "a title";
    config->RecommendedCL = 0;
    config->CombatLevelPro = 0;
    config->energyneeded = 1;
    for (int i = 0; i < 3; ++i) {
      config->objetives.push_back(std::make_unique<MissionObjetive>());
      config->objetives.back()->setName("objective " + std::to_string(i));
    }
    MLoadMission::missionconfigData = config;
    controller = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
    Step();
    player = engine::GameObject::Create("Player")->AddComponent<PlayerControl>();
    controller->myplayercontrol = player;
    player->myscenecontroller = controller;
    controller->UpdateCanvasMission();
    screen = controller->uiinicial.get();
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can use
    // the screen without checking it for null.
    ASSERT_NE(screen, nullptr);
    // Required levels are written as this value plus a gap, so the cases hold whatever level the
    // starting cards give the player.
    level = LoadCartas::ActualLevelCombat();
  }
  // The definition and the hard-mode flag are static and would outlive the test, so both go back
  // to their defaults before the engine is torn down.
  void TearDown() override {
    MLoadMission::missionconfigData.reset();
    MissionTempData::isModeHard = false;
    EngineTest::TearDown();
  }
  // Fills the same screen again from the current definition and saved data. The definition is the
  // very object published in MLoadMission, so a change to its fields is also visible to code that
  // reads it there.
  void Refill() { screen->updateTextMission(*config); }
  // The bar's object owns the recording panel; the fixture keeps a plain pointer for reading its
  // counter. A test that does not call this runs in a scene where the fixture has made no bar.
  CanvasUIUpper* MakeBar() {
    CanvasUIUpper* bar = CanvasUIUpper::FindOrCreate();
    panel = bar->gameObject()->AddComponent<RecordingFillPanel>();
    bar->FillEnergyPanel = panel;
    return bar;
  }

  std::shared_ptr<MissionConfigData> config;
  SceneController* controller = nullptr;
  PlayerControl* player = nullptr;
  CanvasUIInicio* screen = nullptr;
  RecordingFillPanel* panel = nullptr;
  int level = 0;
};

// The prefix comes from the chapter and mission numbers of SetUp: capitulo_id 1 and mission_id 2
// give "1-2". Three titles have a fixed text of their own, and the last case shows another title
// going through the language table.
TEST_F(CanvasUIInicioTest, TheTitleTranslatesTheMissionsTitleSaveThreeFixedTexts) {
  struct Case {
    const char* title;
    std::string shown;
  };
  const Case cases[] = {
      {"Spiders on the ceiling", "1-2 屋顶上的蜘蛛"},
      {"Sentinel", "1-2 哨兵"},
      {"Special Ops", "1-2 特别行动"},
      {"a title", "1-2 " + LoadLanguage::gettext("a title")},
  };
  for (const Case& c : cases) {
    config->mission_title = c.title;
    Refill();
    EXPECT_EQ(screen->title_text->text, c.shown) << c.title;
  }
}

// Each mode saves its objectives under its own stem, with the row index as suffix. Rows 0 and 2
// are met and row 1 is not, hence a count of 2. The normal keys are still saved during the hard
// pass, so that pass also proves that normal results leave no normal marks on a hard mission.
TEST_F(CanvasUIInicioTest, ObjectivesMetBeforeAreCountedAndMarkedInTheirOwnMode) {
  for (const bool hard : {false, true}) {
    const std::string stem = hard ? "m1_obj_pro_" : "m1_obj_";
    SavedData::SaveInt(stem + "0", 1);
    SavedData::SaveInt(stem + "1", 0);
    SavedData::SaveInt(stem + "2", 1);
    MissionTempData::isModeHard = hard;
    Refill();
    EXPECT_EQ(hard ? MissionTempData::PreviousObjetivesCompleted_Hard
                   : MissionTempData::PreviousObjetivesCompleted,
              2);
    for (size_t i = 0; i < 3; ++i) {
      const bool marked = i != 1;
      EXPECT_EQ(Active(screen->ObjetivesCheck[i]), !hard && marked) << hard << i;
      EXPECT_EQ(Active(screen->ObjetivesHardCheck[i]), hard && marked) << hard << i;
      const Colors done = hard ? Colors::morado : Colors::amarillo;
      EXPECT_EQ(screen->ObjetivesText[i]->color, Palette(marked ? done : Colors::blanco));
    }
  }
}

// With one of three objectives removed, rows 0 and 1 stay in use. Row 2 was filled during setup
// and has to be hidden again, not merely left without new text.
TEST_F(CanvasUIInicioTest, FewerObjectivesThanRowsHideTheRest) {
  config->objetives.pop_back();
  Refill();
  EXPECT_TRUE(Active(screen->ObjetivesControls[1]));
  EXPECT_FALSE(Active(screen->ObjetivesControls[2]));
}

// Checks both sides of the limit: at a gap of 19 the start button shows, at 20 the locked panel
// takes its place. The level label is compared just in the locked case, where it is visible.
TEST_F(CanvasUIInicioTest, TheLockedPanelReplacesStartFromAGapOfTwenty) {
  for (const int gap : {19, 20}) {
    config->RecommendedCL = level + gap;
    Refill();
    EXPECT_EQ(Active(screen->obj_btnstart), gap < 20) << gap;
    EXPECT_EQ(Active(screen->mission_locked), gap >= 20) << gap;
    if (gap >= 20) EXPECT_EQ(screen->mission_locked_leveltext->text, std::to_string(level + gap));
  }
}

// The cases sit on the edges of each band: 1 to 5 is HARD, 6 to 10 EXTREME, 11 to 19 NIGHTMARE,
// and 20 reaches HELL. A gap of 5 thus gives difficulty 1 and a gap of 6 gives 2. The number is
// also left in MissionTempData, where code outside the screen can read it.
TEST_F(CanvasUIInicioTest, TheGradeFollowsTheGapToTheFinalRequiredLevel) {
  struct Case {
    int gap;
    const char* grade;  // the grade key's English text, upper-cased
    int difficulty;
  };
  const Case cases[] = {{0, "NORMAL", 0},     {1, "HARD", 1},     {5, "HARD", 1},
                        {6, "EXTREME", 2},    {10, "EXTREME", 2}, {11, "NIGHTMARE", 3},
                        {19, "NIGHTMARE", 3}, {20, "HELL", 4}};
  for (const Case& c : cases) {
    config->RecommendedCL = level + c.gap;
    Refill();
    EXPECT_EQ(screen->difficulty_result->text, c.grade) << c.gap;
    EXPECT_EQ(MissionTempData::difficulty, c.difficulty) << c.gap;
    EXPECT_EQ(Active(screen->tip_upgradeNC), c.gap > 0) << c.gap;
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the tip begins with this tag. The rest of the text is left open.
    if (c.gap > 0)
      EXPECT_EQ(screen->tip_upgradeNC_text->text.rfind("<b><color=#181818FF>", 0), 0u) << c.gap;
  }
}

// The stored level of 515 becomes 515 + 30 = 545 on the labels, while the lock still works with
// 515. The lock's expected state is computed from the player's level, because this test does not
// fix that level.
TEST_F(CanvasUIInicioTest, AboveFiveHundredTheLabelsAddTheExtraLevelWhileTheLockComparesTheStored) {
  Centinelas::setaditionalCombatLevelRequired(30);
  ASSERT_EQ(Centinelas::finalCombatLevelRequired(515), 545);
  config->RecommendedCL = 515;
  Refill();
  EXPECT_EQ(screen->levelcombat_required->text, "545");
  EXPECT_EQ(screen->levelcombat_required_info->text, "545");
  EXPECT_EQ(Active(screen->mission_locked), 515 - level >= 20);
  if (Active(screen->mission_locked)) EXPECT_EQ(screen->mission_locked_leveltext->text, "515");
}

// Positions are measured from the money icon, so moving the whole strip in the template breaks
// nothing here. Gold lands at 115 and the cards at 270 and 405, which is 135 apart; the background
// is 555 wide, 150 past the last card. Energy has a probability of 0, so its icon is hidden and
// takes no room.
TEST_F(CanvasUIInicioTest, TheRewardStripPlacesCurrenciesAndCardsFromTheMoneyIcon) {
  const DataCards* all = LoadCartas::allcards();
  ASSERT_TRUE(all && all->cards.size() >= 2);
  config->monedas = 100;
  config->prob_gold = 0.5f;
  config->prob_energy = 0;
  config->percentage_cards_potencialrewards = 0.3f;
  config->cards_potencialrewards = {all->cards[0].id, all->cards[1].id, -1};
  Refill();
  const float x0 = screen->bill_icon->transform()->localPosition().x;
  EXPECT_TRUE(Active(screen->bill_icon));
  EXPECT_TRUE(Active(screen->gold_icon));
  EXPECT_FALSE(Active(screen->energy_icon));
  EXPECT_FLOAT_EQ(screen->gold_icon->transform()->localPosition().x - x0, 115);
  ASSERT_EQ(screen->cards_icon_temporal.size(), 2u);  // an unknown id gets no tile
  EXPECT_FLOAT_EQ(screen->cards_icon_temporal[0]->transform()->localPosition().x - x0, 270);
  EXPECT_FLOAT_EQ(screen->cards_icon_temporal[1]->transform()->localPosition().x - x0, 405);
  EXPECT_FLOAT_EQ(screen->bg_reward_rect->sizeDelta().x, 555);
  EXPECT_FALSE(Active(screen->cardbase_icon_obj));
  // A second fill hides the first fill's tiles and makes its own.
  Refill();
  // The list keeps the old tiles: entries 0 and 1 belong to the first fill, 2 and 3 to the second.
  // Code that wants the current tiles must not start from index 0.
  ASSERT_EQ(screen->cards_icon_temporal.size(), 4u);
  EXPECT_FALSE(Active(screen->cards_icon_temporal[0]));
  EXPECT_TRUE(Active(screen->cards_icon_temporal[3]));
}

// A period is eight hours. Five hours with none left grant nothing and start the countdown; eight
// hours grant one. With two left, eight hours leave two instead of making three, so elapsed time
// does not simply add to the count.
TEST_F(CanvasUIInicioTest, ReplaysGrowWithWholePeriodsSinceTheStampAndNeverShrink) {
  struct Case {
    const char* name;
    bool exists;
    int count;
    int stampAgeHours;
    int countAfter;
    bool countdown;
    bool pipsShown;
  };
  const Case cases[] = {
      {"no key", false, 0, 0, 3, false, false},
      {"none left, 5 h", true, 0, 5, 0, true, true},
      {"none left, 8 h", true, 0, 8, 1, false, true},
      {"2 left, 8 h", true, 2, 8, 2, false, true},
  };
  SavedData::SaveInt("m1_obj_0", 1);
  for (const Case& c : cases) {
    // Clears the count left by the case before, so that "no key" really runs without one and a
    // reader falls back to its default of 3.
    SavedData::RemoveData("m1_numreplaysdisponibles");
    const int now = static_cast<int>(Centinelas::datetime_now());
    const int stamp = now - c.stampAgeHours * 3600;
    if (c.exists) SavedData::SaveInt("m1_numreplaysdisponibles", c.count);
    SavedData::SaveInt("m1_replaylasttime", stamp);
    Refill();
    EXPECT_EQ(SavedData::LoadInt("m1_numreplaysdisponibles", 3), c.countAfter) << c.name;
    EXPECT_EQ(screen->is_counterdown_reload_active, c.countdown) << c.name;
    const int stampAfter = SavedData::LoadInt("m1_replaylasttime", 0);
    // Once a period has passed, the stamp is renewed. The clock may move on between reading it
    // here and the fill, so the new stamp is compared with "at least now". Before that it must
    // stay untouched, or the wait would start over with each fill.
    if (c.stampAgeHours >= 8)
      EXPECT_GE(stampAfter, now) << c.name;
    else
      EXPECT_EQ(stampAfter, stamp) << c.name;
    ASSERT_EQ(screen->reloads_images.size(), 3u);
    // The pips and the message are hidden through their alpha while their objects stay as they
    // are, so the active flag would say nothing about them.
    EXPECT_EQ(screen->reloads_images[0]->color.a > 0, c.pipsShown) << c.name;
    const bool none = c.countAfter < 1;
    EXPECT_EQ(Active(screen->btn_refillintentos), none) << c.name;
    EXPECT_EQ(Active(screen->obj_btnstart), !none) << c.name;
    EXPECT_EQ(screen->reload_message_text->color.a > 0, none) << c.name;
    if (none) EXPECT_EQ(screen->refillpricetext->text, LoadLanguage::gettext("FREE"));
  }
}

// The stamp is saved anew while the countdown runs, and the test does not fill the screen again.
// The granted replay and the returning start button therefore come from the countdown itself,
// which has to read the saved stamp while it ticks.
TEST_F(CanvasUIInicioTest, TheCountdownWritesTheWaitAndGrantsTheReplayWhenItEnds) {
  SavedData::SaveInt("m1_numreplaysdisponibles", 0);
  const int now = static_cast<int>(Centinelas::datetime_now());
  SavedData::SaveInt("m1_replaylasttime", now - 5 * 3600);
  Refill();
  Step(2);
  EXPECT_NE(screen->reload_message_text->text.find(LoadLanguage::gettext("WAIT")),
            std::string::npos);
  // The stamp moved back past the period: the next tick ends it and the refill grants one.
  SavedData::SaveInt("m1_replaylasttime", now - 8 * 3600 - 10);
  RunFor(1.5);
  EXPECT_FALSE(screen->is_counterdown_reload_active);
  EXPECT_EQ(SavedData::LoadInt("m1_numreplaysdisponibles", 0), 1);
  EXPECT_TRUE(Active(screen->obj_btnstart));
}

TEST_F(CanvasUIInicioTest, TheFirstRefillIsFreeTheNextCostThirtyGoldAndShortOfGoldThePopupAsks) {
  // Takes away the whole balance before adding, so the result is exactly n whatever the player
  // held.
  auto setGold = [](int n) {
    Centinelas::quitagold(Centinelas::gold());
    Centinelas::addgold(n);
  };
  SavedData::SaveInt("m1_numreplaysdisponibles", 0);
  // A stamp of now means that no period has passed, so the fills below cannot grant a replay and
  // hide what the refill does.
  SavedData::SaveInt("m1_replaylasttime", static_cast<int>(Centinelas::datetime_now()));
  setGold(100);
  Refill();
  // The first refill leaves the 100 gold alone, fills the count to its maximum and saves
  // "firstrefill". That flag turns the price from free to 30, so the next refill leaves 70.
  screen->RefillIntentos();
  EXPECT_EQ(Centinelas::gold(), 100);
  EXPECT_EQ(SavedData::LoadInt("m1_numreplaysdisponibles", 0), Centinelas::player_MAXreplays());
  EXPECT_TRUE(SavedData::LoadBool("firstrefill", false));
  SavedData::SaveInt("m1_numreplaysdisponibles", 0);
  Refill();
  EXPECT_EQ(screen->refillpricetext->text, "30");
  screen->RefillIntentos();
  EXPECT_EQ(Centinelas::gold(), 70);
  SavedData::SaveInt("m1_numreplaysdisponibles", 0);
  setGold(10);
  // With 10 gold against a price of 30, nothing is spent or granted, and the popup asks for the
  // missing 20, not the whole price.
  screen->RefillIntentos();
  EXPECT_EQ(Centinelas::gold(), 10);
  EXPECT_EQ(SavedData::LoadInt("m1_numreplaysdisponibles", 0), 0);
  canvasuinogold* popup = engine::FindObjectOfType<canvasuinogold>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->goldneeded, 20);
  EXPECT_EQ(popup->goldneeded_text->text, "20");
}

// The press checks the level itself: the definition changes without a new fill, and a gap of 20 is
// still refused. That refusal must not use up the single start, since the next press is accepted.
// The daily count of 1 shows that the third press did nothing.
TEST_F(CanvasUIInicioTest, WithoutABarTheStartSpendsNothingAndIsAcceptedOnce) {
  const int energy = Centinelas::player_energy();
  config->RecommendedCL = level + 20;
  screen->PressStart();
  EXPECT_FALSE(controller->isplayingmision);
  EXPECT_TRUE(LogContains(CanvasUIInicio::kLowLevelWarning));
  config->RecommendedCL = level;
  screen->PressStart();
  screen->PressStart();
  EXPECT_TRUE(controller->isplayingmision);
  EXPECT_TRUE(screen->has_pressed_startmission);
  EXPECT_FALSE(screen->mycanvas->interactable);
  EXPECT_EQ(SavedData::LoadInt("DAILY_REWARDS_MISSIONS", 0), 1);
  EXPECT_EQ(Centinelas::player_energy(), energy);
}

// The mission needs 1 energy. With 0 the panel opens and the pressed flag stays clear, which is
// what allows a retry. With 3 the start leaves 2, and a further press must not spend again.
TEST_F(CanvasUIInicioTest, WithABarTheStartSpendsTheEnergyAndShortOfItOpensTheRefillAndCanRetry) {
  MakeBar();
  Centinelas::setplayer_energy(0);
  screen->PressStart();
  EXPECT_EQ(panel->opened, 1);
  EXPECT_FALSE(controller->isplayingmision);
  EXPECT_FALSE(screen->has_pressed_startmission);
  Centinelas::setplayer_energy(3);
  screen->PressStart();
  EXPECT_TRUE(controller->isplayingmision);
  EXPECT_EQ(Centinelas::player_energy(), 2);
  screen->PressStart();
  EXPECT_EQ(Centinelas::player_energy(), 2);
}

TEST_F(CanvasUIInicioTest, TheIntroEndShowsItPausedAndTheStartFadesItOutAndDestroysIt) {
  player->StartRoutine(&PlayerControl::PreStartMission);
  EXPECT_TRUE(controller->isPaused);
  EXPECT_TRUE(screen->showingcanvas);
  // The fade-in has to finish while the controller is paused, so it cannot depend on the mission
  // running.
  RunFor(0.5);
  EXPECT_EQ(screen->mycanvas->alpha, 1);
  controller->Start_Mission();
  EXPECT_FALSE(controller->isPaused);
  // Taken while the screen still exists. After the fade-out the fixture's plain pointer is left
  // dangling, whereas this reference turns false.
  engine::Ref<CanvasUIInicio> ref(screen);
  RunFor(0.5);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(LogContains("destroying Canvas Inicio"));
}

TEST_F(CanvasUIInicioTest, AMissingDefinitionLogsAndKeepsTheContent) {
  Refill();
  const std::string title = screen->title_text->text;
  // The cast selects the pointer overload explicitly; Refill uses the one that takes a reference.
  screen->updateTextMission(static_cast<const MissionConfigData*>(nullptr));
  EXPECT_TRUE(LogContains("La mission no existe"));
  EXPECT_EQ(screen->title_text->text, title);
}

}  // namespace

namespace {

// The recording switch is kept hidden; shown by the screen's data, its change asks the mission
// to record and names the state on its label.
TEST_F(CanvasUIInicioTest, TheRecordingSwitchAsksTheMissionToRecord) {
  engine::Toggle* rec = screen->RecBt.get();
  ASSERT_NE(rec, nullptr);
  EXPECT_FALSE(rec->gameObject()->activeSelf());
  for (const bool on : {true, false}) {
    // Puts the switch silently in the opposite state, so that the next call is a real change and
    // notifies its listeners. The object remains inactive, so its handler has to work while
    // hidden.
    rec->SetIsOnWithoutNotify(!on);
    rec->setIsOn(on);
    EXPECT_EQ(MissionTempData::RecordGame, on);
    EXPECT_EQ(screen->LabelRecBt->text, LoadLanguage::gettext(on ? "REC_ON" : "REC_OFF"));
  }
}

}  // namespace
