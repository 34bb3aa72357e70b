// The menu tutorial through the engine's frames, from saved progress values: the overlay on its
// own (the lesson of each value, the end once mission_8 is won, the coin gift), and on the
// screens that open it, loaded by name from content/ or made from their templates: the reward
// screen's picks and upgradable cards, the skills screen's lesson with its upgrade and its early
// ends, the main menu's arrow behind an offer popup, the map's arrow and markers, and a timed
// perk card won while a perk is charged.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/cards/carta_ui.h"
#include "meta/cards/combat_level_ui.h"
#include "meta/cards/skill_ui.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/tutorial_menus_controller.h"
#include "tests/support/engine_fixture.h"
#include "ui/campaign/canvas_ui_missions.h"
#include "ui/campaign/mission_ui.h"
#include "ui/main_menu/main_menu_controller.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using Pairs = std::vector<std::pair<int, int>>;
constexpr const char* kOverlay = "CentinelasPrefabs/CanvasUITutMenus";

bool Shown(const engine::GameObject* go) {
  return go && go->activeInHierarchy();
}
template <class T>
bool Shown(const engine::Ref<T>& ref) {
  return Shown(ref.get());
}

class MenuTutorialTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(LoadLanguage::setLanguage("en"));
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    LoadCartas::initializeCards();
    SavedData::SaveInt("tutorialActivated", 999);
    Centinelas::OnLoadSceneAsync().AddListener(
        [this](const std::shared_ptr<engine::SceneLoadOperation>& op) {
          requested.push_back(op ? op->sceneName() : "");
          if (op) op->setAllowSceneActivation(false);
        });
  }
  static TutorialMenusController* Overlay() {
    return engine::FindObjectOfType<TutorialMenusController>();
  }
  static TutorialMenusController* MakeOverlay() {
    auto tmpl = engine::Resources::Load<engine::Template>(kOverlay);
    EXPECT_TRUE(tmpl && tmpl->root());
    return engine::Instantiate(tmpl->root())->GetComponent<TutorialMenusController>();
  }
  static int Progress() { return SavedData::LoadInt(TutorialMenusController::kProgressKey, 0); }
  static void SetProgress(int value) {
    SavedData::SaveInt(TutorialMenusController::kProgressKey, value);
  }
  // Every panel of the overlay that a lesson shows.
  static bool ShowsAnyLesson(const TutorialMenusController& t) {
    return Shown(t.tut0_obj) || Shown(t.tut1_obj) || Shown(t.tut2_obj) || Shown(t.tut3_obj_arrow) ||
           Shown(t.tut4B_obj) || Shown(t.tut4C_obj) || Shown(t.tut4D_obj) || Shown(t.tut4E_obj) ||
           Shown(t.tut5_obj);
  }
  static const DataCard* Def(int id) { return LoadCartas::GetCardById(id); }
  static CombinedDataCards Owned(int id, int count, int level = 0) {
    return CombinedDataCards{id, Def(id), count, level};
  }

  // The reward screen made from its template and dealt `cards`, started.
  CanvasUIRecompensa* Rewards(const Pairs& cards) {
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIRecompensa::kTemplate);
    EXPECT_TRUE(tmpl && tmpl->root());
    auto* s = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIRecompensa>();
    s->CreateSortedCardsFromClosedList(cards);
    Step(2);
    return s;
  }
  void TakeAll(CanvasUIRecompensa& s) {
    for (const auto& w : s.CartasSinMostrar) {
      w.get()->ForceOnPointerClick(1);
      Step(4);
    }
  }

  // The skills screen, loaded by name and given time for its lesson to look at the cards.
  SkillMenuController* Skills() {
    engine::SceneManager::LoadScene("equipo");
    Step(2);
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    EXPECT_TRUE(active && active->name() == "equipo");
    RunFor(1.0);
    return engine::FindObjectOfType<SkillMenuController>();
  }
  static SkillUI* Card(int id) {
    engine::GameObject* go = engine::GameObject::Find("Skills/Card_" + std::to_string(id));
    return go ? go->GetComponent<SkillUI>() : nullptr;
  }
  static bool CardUsable(const SkillUI& card) {
    const auto* group = card.gameObject()->GetComponent<engine::CanvasGroup>();
    return group && group->interactable && card.button_generic && card.button_generic->interactable;
  }
  // The screen's back, its cards and its combat level usable again.
  static void ExpectSkillsScreenUsable(const SkillMenuController& menu) {
    EXPECT_TRUE(menu.HandleBackBt);
    for (const auto& ref : menu.skill_list) EXPECT_TRUE(CardUsable(*ref.get())) << ref->name();
    EXPECT_TRUE(menu.combat_ui->mycanvasgroup->interactable);
  }
  // A tap where the object shows, on whatever covers it.
  static bool Tap(const engine::GameObject* go) {
    const std::optional<engine::Vector2> at = engine::EventSystem::ScreenPositionOf(go);
    return at && engine::EventSystem::ClickAt(*at);
  }

  std::vector<std::string> requested;
};

// --- the overlay on its own --------------------------------------------------------------------

struct StartCase {
  const char* name;
  int progress;
  bool mission8Won;
  bool stays;
  int saved;
};

void PrintTo(const StartCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuTutorialStartTest : public MenuTutorialTest,
                              public ::testing::WithParamInterface<StartCase> {};

// Without the screens a lesson needs it shows nothing and the progress stays; the closed values
// remove the overlay; once mission_8 is won any start saves 999 and removes it.
TEST_P(MenuTutorialStartTest, TheOverlayRunsItsProgressLessonOrLeaves) {
  const StartCase& c = GetParam();
  SetProgress(c.progress);
  if (c.mission8Won) SavedData::SaveInt("mission_8_obj_0", 1);
  MakeOverlay();
  RunFor(1.0);
  TutorialMenusController* overlay = Overlay();
  EXPECT_EQ(overlay != nullptr, c.stays);
  EXPECT_EQ(Progress(), c.saved);
  if (overlay) EXPECT_FALSE(ShowsAnyLesson(*overlay));
}

INSTANTIATE_TEST_SUITE_P(
    Progress, MenuTutorialStartTest,
    ::testing::Values(StartCase{"ChooseRewardsWithoutTheScreen", 0, false, true, 0},
                      StartCase{"CardUpgradeableWithoutTheScreen", 1, false, true, 1},
                      StartCase{"SkillsWithoutTheScreen", 2, false, true, 2},
                      StartCase{"Idle3", 3, false, true, 3}, StartCase{"Idle4", 4, false, true, 4},
                      StartCase{"MainMenuWithoutTheMenu", 5, false, true, 5},
                      StartCase{"MapWithoutTheMap", 6, false, true, 6},
                      StartCase{"PerkWithoutTheRewards", 10, false, true, 10},
                      StartCase{"Closed7", 7, false, false, 7},
                      StartCase{"Closed9", 9, false, false, 9},
                      StartCase{"Above10", 11, false, false, 11},
                      StartCase{"BelowZero", -1, false, false, -1},
                      StartCase{"Finished", 999, false, false, 999},
                      StartCase{"Mission8WonEndsAPendingLesson", 2, true, false, 999},
                      StartCase{"Mission8WonEndsAnIdleOne", 4, true, false, 999},
                      StartCase{"Mission8WonEndsTheMapsOne", 6, true, false, 999}),
    [](const auto& info) { return std::string(info.param.name); });

struct GiftCase {
  const char* name;
  int coins;
  bool givenBefore;
  int coinsAfter;
};

void PrintTo(const GiftCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuTutorialGiftTest : public MenuTutorialTest,
                             public ::testing::WithParamInterface<GiftCase> {};

// The upgrade press of the skills lesson gives 2000 coins once, and only to a player holding
// 1999 or fewer; the gift counts as given either way.
TEST_P(MenuTutorialGiftTest, TheUpgradePressGivesTheCoinsOnceAndOnlyBelow2000) {
  const GiftCase& c = GetParam();
  SetProgress(3);
  Centinelas::addcoins(c.coins - Centinelas::monedas());
  SavedData::SaveBool(TutorialMenusController::kGiftKey, c.givenBefore);
  TutorialMenusController* overlay = MakeOverlay();
  Step();
  overlay->checkTutorial_tut2_End();
  overlay->checkTutorial_tut2_End();
  EXPECT_EQ(Centinelas::monedas(), c.coinsAfter);
  EXPECT_TRUE(SavedData::LoadBool(TutorialMenusController::kGiftKey, false));
  EXPECT_EQ(CountLog("[FTUEMetrics:AddTutorialCardBuyStep]"), 2u);
}

INSTANTIATE_TEST_SUITE_P(Coins, MenuTutorialGiftTest,
                         ::testing::Values(GiftCase{"At1999", 1999, false, 3999},
                                           GiftCase{"AtNone", 0, false, 2000},
                                           GiftCase{"At2000", 2000, false, 2000},
                                           GiftCase{"GivenBefore", 100, true, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the reward screen -------------------------------------------------------------------------

TEST_F(MenuTutorialTest, TheRewardScreenAsksForItsPicksAndMarksThemTaken) {
  SetProgress(0);
  CanvasUIRecompensa* screen = Rewards(Pairs{{1, 1}, {2, 1}});
  RunFor(0.2);
  TutorialMenusController* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(Shown(overlay->tut0_obj));
  EXPECT_EQ(overlay->textoelige->text, "Congratulations!, Choose 2 rewards!");
  EXPECT_FALSE(Shown(overlay->tut0_ok));
  screen->CartasSinMostrar[0].get()->ForceOnPointerClick(1);
  RunFor(0.5);
  EXPECT_FALSE(Shown(overlay->tut0_ok));
  EXPECT_EQ(Progress(), 0);
  screen->CartasSinMostrar[1].get()->ForceOnPointerClick(1);
  RunFor(0.5);
  EXPECT_TRUE(Shown(overlay->tut0_ok));
  EXPECT_TRUE(Shown(overlay->tut0_animationOut));
  EXPECT_EQ(Progress(), 1);
}

// Two chosen cards that can be upgraded: the landmark once for each, the text naming the second;
// continue hidden and untappable, the upper bar given back.
TEST_F(MenuTutorialTest, AnUpgradableCardOfTheRewardsHidesContinueAndNamesTheLastOne) {
  SetProgress(1);
  SavedData::SaveInt("mission_4_obj_0", 1);  // the team screen is open
  LoadCartas::SetDeck({Owned(1, 2), Owned(3, 2)});
  CanvasUIRecompensa* screen = Rewards(Pairs{{1, 1}, {3, 1}});
  EXPECT_EQ(CountLog("Tutorial Check card  is upgradeable"), 1u);
  TakeAll(*screen);
  RunFor(0.5);
  TutorialMenusController* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(CountLog("[FTUEMetrics:AddTutorialCardStartStep]"), 2u);
  EXPECT_TRUE(Shown(overlay->tut1_obj));
  const std::string second = screen->CartasSinMostrar[1].get()->name_text->text;
  EXPECT_EQ(
      overlay->textomejorar->text,
      "Congratulations! You have enough cards to improve:<color=#FAAC13FF>" + second + "</color>");
  EXPECT_EQ(Progress(), 2);
  const auto* group = screen->buttoncontinue->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(screen->btncontinue->IsInteractable());
  const CanvasUIUpper* bar = CanvasUIUpper::instance();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isTemporalDisabled());
}

// A timed perk card taken while a perk is charged presents that perk and ends the tutorial.
TEST_F(MenuTutorialTest, ATimedPerkCardWonWhileAPerkIsChargedEndsTheTutorial) {
  SetProgress(10);
  SavedData::SaveFloat("perkvalue1", 1.0f);  // the medkit needs half a charge
  CanvasUIRecompensa* screen = Rewards(Pairs{{301, 1}});
  RunFor(0.5);
  TutorialMenusController* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(Shown(overlay->tut5_obj));
  TakeAll(*screen);
  RunFor(0.5);
  EXPECT_TRUE(Shown(overlay->tut5_obj));
  EXPECT_EQ(overlay->tut5_description->text,
            "<color=#FAAC13FF>" + LoadLanguage::gettext("PERK_MEDKIT") +
                "</color>: " + LoadLanguage::gettext("PERK_MEDKIT_DESC") + ". " +
                LoadLanguage::gettext("Learn to use it on the next mission"));
  EXPECT_EQ(Progress(), 999);
}

// --- the skills screen -------------------------------------------------------------------------

// The first card that can be upgraded is the only one left usable under a mask; its upgrade
// (with the coin gift) and the combat level's button end the lesson at 5 with the screen whole.
TEST_F(MenuTutorialTest, TheSkillsLessonUpgradesTheChosenCardAndEndsAtFive) {
  SetProgress(2);
  LoadCartas::SetDeck({Owned(1, 1), Owned(2, 3)});
  Centinelas::addcoins(500 - Centinelas::monedas());
  SkillMenuController* menu = Skills();
  ASSERT_NE(menu, nullptr);
  TutorialMenusController* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  SkillUI* chosen = Card(2);
  EXPECT_EQ(overlay->chosenSkill.get(), chosen);
  EXPECT_FALSE(menu->HandleBackBt);
  EXPECT_FALSE(CardUsable(*Card(1)));
  EXPECT_TRUE(CardUsable(*chosen));
  EXPECT_TRUE(Shown(overlay->tut2_obj));
  EXPECT_TRUE(Shown(overlay->tut2_title_obj));
  EXPECT_EQ(overlay->refMask->localPosition(), overlay->refposMask[1]->localPosition());
  EXPECT_EQ(CanvasUIUpper::instance()->mycanvasalpha->alpha, 0.0f);
  EXPECT_NE(overlay->tut2_maintex->text.find(LoadLanguage::gettext(Def(2)->name)),
            std::string::npos);

  ASSERT_TRUE(engine::EventSystem::Click("Skills/Card_2"));
  Step();
  EXPECT_TRUE(Shown(overlay->tut3_obj_arrow));
  EXPECT_FALSE(Shown(overlay->tut2_title_obj));
  EXPECT_FALSE(chosen->button_generic->interactable);
  EXPECT_FALSE(menu->combat_ui->mycanvasgroup->interactable);
  EXPECT_EQ(CountLog("[FTUEMetrics:AddTutorialCardSelectStep]"), 1u);

  ASSERT_TRUE(engine::EventSystem::Click("Skills/Card_2/UpgradeMoney"));
  Step();
  EXPECT_FALSE(Shown(overlay->tut2_obj));
  EXPECT_FALSE(Shown(overlay->tut3_obj_arrow));
  EXPECT_EQ(Centinelas::monedas(), 500 + 2000 - 100);
  RunFor(3.2);  // the first upgrade's two seconds, finished at the countdown's next tick
  EXPECT_EQ(LoadCartas::LevelCard(Def(2)), 1);
  EXPECT_EQ(CountLog("[FTUEMetrics:AddTutorialCardCombatLevelStep]"), 1u);
  EXPECT_FALSE(Shown(overlay->tut4B_obj));
  RunFor(0.8);  // the combat level after 0.75 s
  ASSERT_TRUE(Shown(overlay->tut4B_obj));
  EXPECT_TRUE(overlay->mastercanvas->blocksRaycasts);
  EXPECT_EQ(Progress(), 2);

  // The overlay takes every touch now: only its button answers.
  const std::optional<engine::Vector2> card1 =
      engine::EventSystem::ScreenPositionOf(Card(1)->gameObject());
  ASSERT_TRUE(card1);
  EXPECT_EQ(engine::EventSystem::Raycast(*card1).gameObject.get(), overlay->gameObject());
  ASSERT_TRUE(Tap(overlay->tut4B_obj->transform()->Find("Panel/Ok")->gameObject()));
  EXPECT_FALSE(Shown(overlay->tut4B_obj));
  EXPECT_TRUE(Shown(overlay->tut4C_obj));
  EXPECT_FALSE(overlay->mastercanvas->blocksRaycasts);
  EXPECT_EQ(Progress(), 5);
  EXPECT_EQ(CanvasUIUpper::instance()->mycanvasalpha->alpha, 1.0f);
  ExpectSkillsScreenUsable(*menu);
  EXPECT_EQ(CountLog("[FTUEMetrics:AddTutorialCardCombatLevelOkStep]"), 1u);
}

// A skill card owned: its id, copies and level.
struct Held {
  int id, count, level;
};

struct EarlyEndCase {
  const char* name;
  std::vector<Held> deck;
  int saved;
  bool overlayStays;
};

void PrintTo(const EarlyEndCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuTutorialEarlyEndTest : public MenuTutorialTest,
                                 public ::testing::WithParamInterface<EarlyEndCase> {};

// The skills lesson ends without a hint when a skill was upgraded already (progress 5, the
// overlay gone) or when no card can be upgraded (progress kept): either way the screen's back and
// every card are usable again, and back leaves the screen.
TEST_P(MenuTutorialEarlyEndTest, TheSkillsLessonEndingEarlyLeavesTheScreenUsable) {
  const EarlyEndCase& c = GetParam();
  SetProgress(2);
  std::vector<CombinedDataCards> deck;
  for (const Held& h : c.deck) deck.push_back(Owned(h.id, h.count, h.level));
  LoadCartas::SetDeck(deck);
  SkillMenuController* menu = Skills();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Progress(), c.saved);
  TutorialMenusController* overlay = Overlay();
  EXPECT_EQ(overlay != nullptr, c.overlayStays);
  if (overlay) EXPECT_FALSE(ShowsAnyLesson(*overlay));
  ExpectSkillsScreenUsable(*menu);
  menu->PressBackButton();
  Step();
  EXPECT_EQ(requested, std::vector<std::string>{"main"});
}

INSTANTIATE_TEST_SUITE_P(
    Ends, MenuTutorialEarlyEndTest,
    ::testing::Values(EarlyEndCase{"ASkillUpgradedAlready", {{1, 3, 0}, {2, 1, 1}}, 5, false},
                      EarlyEndCase{"NoCardToUpgrade", {{1, 1, 0}, {2, 1, 0}}, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// More skill cards than mask positions: the mask goes to the last one.
TEST_F(MenuTutorialTest, TheMaskStaysOnItsLastPositionPastTheEnd) {
  SetProgress(3);
  LoadCartas::SetDeck({Owned(4, 3)});
  Skills();
  TutorialMenusController* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  overlay->refposMask.resize(2);
  SetProgress(2);
  overlay->ActivateTutorial();
  RunFor(1.0);
  EXPECT_EQ(overlay->chosenSkill.get(), Card(4));
  EXPECT_EQ(overlay->refMask->localPosition(), overlay->refposMask[1]->localPosition());
}

// Once the overlay is gone, the chosen card's upgrade reaches no lesson.
TEST_F(MenuTutorialTest, TheOverlayLeavesNoHandlerOnTheChosenCard) {
  SetProgress(2);
  LoadCartas::SetDeck({Owned(1, 3)});
  Skills();
  ASSERT_TRUE(engine::EventSystem::Click("Skills/Card_1"));
  Step();
  TutorialMenusController* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(Shown(overlay->tut3_obj_arrow));
  engine::DestroyImmediate(overlay->gameObject());
  Card(1)->Press_Upgrade_by_Money();
  EXPECT_EQ(CountLog("[FTUEMetrics:AddTutorialCardBuyStep]"), 0u);
  EXPECT_TRUE(engine::FindObjectOfType<SkillMenuController>()->HandleBackBt);
}

// --- the main menu and the map -----------------------------------------------------------------

// The main menu saves 6 as it starts; an offer popup on show holds the arrow back until it
// closes, then the arrow stands at the events entry within 0.2 s.
TEST_F(MenuTutorialTest, TheMainMenuPointsAtTheEventsOnceNoOfferShows) {
  SetProgress(5);
  engine::SceneManager::LoadScene("main");
  Step(2);
  auto offerTemplate = engine::Resources::Load<engine::Template>("CentinelasPrefabs/CanvasUIOffer");
  ASSERT_TRUE(offerTemplate && offerTemplate->root());
  engine::GameObject* offer = engine::Instantiate(offerTemplate->root());
  offer->SetActive(true);
  RunFor(0.3);
  TutorialMenusController* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(Progress(), 6);
  EXPECT_EQ(CountLog("[FTUEMetrics:AddTutorialCardShowMainMenu]"), 1u);
  RunFor(2.0);
  EXPECT_FALSE(Shown(overlay->tut4D_obj));
  offer->SetActive(false);
  RunFor(0.25);
  ASSERT_TRUE(Shown(overlay->tut4D_obj));
  const MainMenuController* menu = engine::FindObjectOfType<MainMenuController>();
  const engine::Transform* arrow = overlay->tut4D_obj->transform();
  EXPECT_EQ(arrow->parent(), menu->obj_events->transform()->parent());
  EXPECT_EQ(arrow->localPosition(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(arrow->localScale(), engine::Vector3(1, 1, 1));
}

// The map opens its lesson half a second in and saves 10; the arrow stands on the last unlocked
// mission and the new character's marker just behind mission_8's entry. The content has no
// mission_11: the final boss's marker stays hidden in its holder.
TEST_F(MenuTutorialTest, TheMapPointsAtTheNextMissionAndMarksTheNewCharacter) {
  SetProgress(6);
  SavedData::SaveBool("mission_1_isplayed", true);
  SavedData::SaveBool("mission_2_available", true);
  engine::SceneManager::LoadScene("missions");
  Step(2);
  RunFor(0.7);
  EXPECT_EQ(Progress(), 10);
  EXPECT_EQ(CountLog("[FTUEMetrics:AddTutorialCardShowMap]"), 1u);
  TutorialMenusController* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(Shown(overlay->tut4E_obj));
  RunFor(0.6);
  ASSERT_TRUE(Shown(overlay->tut4E_obj));
  const CanvasUIMissions* map = engine::FindObjectOfType<CanvasUIMissions>();
  ASSERT_NE(map->mission_lastUnlock.get(), nullptr);
  const engine::Transform* arrow = overlay->tut4E_obj_arrow.get();
  EXPECT_EQ(arrow->parent(), map->mission_lastUnlock->transform());
  EXPECT_EQ(arrow->localPosition(), engine::Vector3(0, 0, 0));
  // Each marker shows with the entry it stands on (the entries show with their chapter).
  EXPECT_TRUE(arrow->gameObject()->activeSelf());
  const MissionUI* eighth = nullptr;
  for (const auto& ref : map->MissionUIs)
    if (ref && ref->missionstring == "mission_8") eighth = ref.get();
  ASSERT_NE(eighth, nullptr);
  const engine::Transform* entry = eighth->transform();
  const engine::Transform* marker = overlay->tut4E_obj_newcha.get();
  EXPECT_EQ(marker->parent(), entry->parent());
  EXPECT_EQ(marker->GetSiblingIndex() + 1, entry->GetSiblingIndex());
  EXPECT_EQ(marker->localPosition(), entry->localPosition());
  EXPECT_TRUE(marker->gameObject()->activeSelf());
  const engine::Transform* boss = overlay->tut4E_obj_finalboss.get();
  EXPECT_TRUE(boss->IsChildOf(overlay->transform()));
  EXPECT_FALSE(Shown(boss->gameObject()));
}

}  // namespace
