// The upper bar's frame: one bar per scene, the back stack every screen joins, the back key
// held through frames, and the tabs that change scene.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "tests/support/engine_fixture.h"
#include "ui/tests/upper_bar_fakes.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/scene_name_logger.h"

namespace {

using coverline::testing::BackScreen;
using coverline::testing::FakeBottomMenu;
using coverline::testing::FakeDailyRewards;
using coverline::testing::FakeGoldPanel;
using coverline::testing::FakeScreen;
using coverline::testing::FakeVipPanel;
using coverline::testing::MakeComponent;

// Builds a fresh bar from its template for each test and runs one frame, so the bar has started
// before the body touches it. Tests push screens made by Screen() onto the bar, press back or a
// tab, then read the result through BackShown(), Stacked() and `heard`, the list shared by all
// screens of the test. The fixtures below derive from it to add fake panels, parameters or a scene
// with a given screen.
class UpperBarTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    Step();
  }
  // Returns null when the template does not load, so SetUp can stop before using the bar. It
  // leaves `bar` alone and runs no frame: the caller decides whether the result replaces the
  // current bar, and must Step before the new one counts as started.
  static CanvasUIUpper* MakeBar() {
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
    if (!tmpl) return nullptr;
    return engine::Instantiate(tmpl->root())->GetComponent<CanvasUIUpper>();
  }
  // Every screen gets a pointer to the same `heard` list, so its contents give the order of back
  // steps across screens, not per screen. A refusing screen stays on the stack when back is
  // pressed and adds nothing to the list.
  BackScreen* Screen(const std::string& label, bool refuses = false) {
    auto* s = MakeComponent<BackScreen>(label);
    s->label = label;
    s->heard = &heard;
    s->refuses = refuses;
    return s;
  }
  bool BackShown() const { return bar->btn_back && bar->btn_back->activeSelf(); }
  // Counts only entries that still test true. A handler whose object is gone may keep a slot in
  // backStack() until the bar drops it, so this number can be smaller than the size of the stack.
  size_t Stacked() const {
    size_t n = 0;
    for (const auto& h : bar->backStack()) n += h ? 1 : 0;
    return n;
  }

  // Points to an object the scene owns. Once that object has been destroyed and a frame has run,
  // the pointer must not be used again until it is assigned a new bar.
  CanvasUIUpper* bar = nullptr;
  std::vector<std::string> heard;
};

// --- the back protocol, as a table ---

struct BackCase {
  const char* name;
  // Sets up and presses back; checks what it must along the way.
  void (*script)(UpperBarTest& t, CanvasUIUpper& bar);
  // Labels in the order the screens heard back during the whole script, including the presses made
  // between its own checks.
  std::vector<std::string> heard;
  // Live handlers left on the stack when the script returns.
  size_t stacked;
  bool backShown;
};

// The scripts are lambdas outside the class, so the protected helpers they need are made public
// here. A script receives the base fixture and casts it down; that is valid because the only
// caller, the parameterised test below, passes itself and is derived from this class.
class UpperBarBackTest : public UpperBarTest, public ::testing::WithParamInterface<BackCase> {
 public:
  using UpperBarTest::BackShown;
  using UpperBarTest::Screen;
  using UpperBarTest::Stacked;
  std::vector<std::string>& Heard() { return heard; }
  // Gives the bar a fake panel and a fake bottom menu in place of its own. The menu is also kept
  // in `menu`, so a script can count how often the bar closed it.
  FakeVipPanel* Vip() {
    auto* vip = MakeComponent<FakeVipPanel>("VipPanel", false);
    bar->VipPanel = vip;
    bar->VipBottomUI = menu = MakeComponent<FakeBottomMenu>("BottomMenu");
    return vip;
  }
  // The menu goes into the same VipBottomUI field as for the VIP panel, since closing either panel
  // closes it.
  FakeGoldPanel* Gold() {
    auto* gold = MakeComponent<FakeGoldPanel>("GoldPanel", false);
    bar->GoldPanel = gold;
    bar->VipBottomUI = menu = MakeComponent<FakeBottomMenu>("BottomMenu");
    return gold;
  }
  void EndFrame() { Step(); }
  FakeBottomMenu* menu = nullptr;
};

const BackCase kBackCases[] = {
    {"AScreenPushedTwiceLeavesOnTheSecondBack",
     [](UpperBarTest& t, CanvasUIUpper& bar) {
       auto& self = static_cast<UpperBarBackTest&>(t);
       BackScreen* a = self.Screen("A");
       bar.show_backButton(a);
       bar.show_backButton(a);
       // Pushing the same screen again raises its counter and adds no second entry. Back then
       // takes one off: 2 to 1 leaves the screen stacked with the button visible, 1 to 0 removes
       // it. The screen hears both presses, which gives the expected A, A.
       EXPECT_EQ(a->BacksCounter(), 2);
       EXPECT_EQ(self.Stacked(), 1u) << "the same screen is stacked once";
       bar.Back();
       EXPECT_EQ(a->BacksCounter(), 1);
       EXPECT_EQ(self.Stacked(), 1u) << "the outer view is still open";
       EXPECT_TRUE(self.BackShown());
       bar.Back();
     },
     {"A", "A"},
     0,
     false},
    {"ARefusingTopBlocksEveryBack",
     [](UpperBarTest& t, CanvasUIUpper& bar) {
       auto& self = static_cast<UpperBarBackTest&>(t);
       bar.show_backButton(self.Screen("A"));
       bar.show_backButton(self.Screen("B", true));
       // Two presses, to show that the refusal is not used up by the first. B stays on top and A
       // beneath it is never reached, so nothing is heard and both remain.
       bar.Back();
       bar.Back();
     },
     {},
     2,
     true},
    {"TheVipPanelClosesAndTheStackStays",
     [](UpperBarTest& t, CanvasUIUpper& bar) {
       auto& self = static_cast<UpperBarBackTest&>(t);
       FakeVipPanel* vip = self.Vip();
       // A is stacked before the panel opens. The single back must be spent on the panel, so A is
       // not heard and is still the one live entry at the end.
       bar.show_backButton(self.Screen("A"));
       bar.ShowVIPPanel();
       ASSERT_TRUE(vip->gameObject()->activeSelf());
       bar.Back();
       EXPECT_FALSE(vip->gameObject()->activeSelf());
       EXPECT_EQ(self.menu->closes, 1) << "the gold panel is closed: the bottom menu goes too";
     },
     {},
     1,
     true},
    {"TheGoldPanelFirstLeavesItsSelectedProduct",
     [](UpperBarTest& t, CanvasUIUpper& bar) {
       auto& self = static_cast<UpperBarBackTest&>(t);
       FakeGoldPanel* gold = self.Gold();
       bar.ShowGoldPanel();
       // With a product selected, closing the gold panel takes two backs: the first clears the
       // product and leaves both the panel and the bottom menu alone, the second closes them
       // together. The stack is empty at the end and no screen hears anything, because the panel
       // takes these presses itself.
       gold->productSelected = true;
       EXPECT_TRUE(self.BackShown());
       EXPECT_TRUE(bar.isTemporalDisabled());
       bar.Back();
       EXPECT_TRUE(gold->gameObject()->activeSelf()) << "only the product closed";
       EXPECT_FALSE(bar.isTemporalDisabled()) << "the bar is usable again at once";
       EXPECT_EQ(self.menu->closes, 0);
       bar.Back();
       EXPECT_FALSE(gold->gameObject()->activeSelf());
       EXPECT_EQ(self.menu->closes, 1);
     },
     {},
     0,
     false},
    {"CleanUIPopsEveryHandlerTopFirstWhateverItsCounter",
     [](UpperBarTest& t, CanvasUIUpper& bar) {
       auto& self = static_cast<UpperBarBackTest&>(t);
       BackScreen* a = self.Screen("A");
       bar.show_backButton(a);
       bar.show_backButton(a);
       bar.show_backButton(self.Screen("B"));
       // Unlike Back, which would need two presses for a screen with a counter of 2, this empties
       // the stack in one go. Each handler is called once, so A ends at 1 although it is no longer
       // stacked, and B, pushed last, is heard first.
       bar.CleanUI();
       EXPECT_EQ(a->BacksCounter(), 1) << "OnBack once, whatever the counter";
     },
     {"B", "A"},
     0,
     false},
    {"HidingTheBackButtonEmptiesTheStackAndKeepsTheCounters",
     [](UpperBarTest& t, CanvasUIUpper& bar) {
       auto& self = static_cast<UpperBarBackTest&>(t);
       BackScreen* a = self.Screen("A");
       bar.show_backButton(a);
       // Clears the stack without calling the handlers, so A's counter stays at 1. The next push
       // makes it 2, and the single back that follows brings it to 1 again: A is heard once and is
       // still stacked with the button visible.
       bar.hide_backButton();
       EXPECT_EQ(self.Stacked(), 0u);
       EXPECT_FALSE(self.BackShown());
       EXPECT_EQ(a->BacksCounter(), 1);
       bar.show_backButton(a);
       EXPECT_EQ(a->BacksCounter(), 2) << "it counts on from there";
       bar.Back();
     },
     {"A"},
     1,
     true},
    {"ADestroyedTopIsDroppedUnheardAndTheStepGoesOn",
     [](UpperBarTest& t, CanvasUIUpper& bar) {
       auto& self = static_cast<UpperBarBackTest&>(t);
       bar.show_backButton(self.Screen("A"));
       BackScreen* popup = self.Screen("Popup");
       bar.show_backButton(popup);
       // The popup closed by its own button, destroying itself.
       engine::Destroy(popup->gameObject());
       // Covers an entry destroyed within the current frame; C below covers one with a frame
       // between its destruction and the press. Neither label may turn up in `heard`, while A, a
       // living screen, is heard exactly once over the two presses.
       bar.Back();
       bar.show_backButton(self.Screen("C"));
       engine::Destroy(engine::GameObject::Find("C"));
       self.EndFrame();  // C is freed
       bar.Back();
     },
     {"A"},
     0,
     false},
};

// Runs the script, then compares the end state with the row. An ASSERT that fails inside a script
// leaves only the lambda, so these three comparisons still run and may report further failures
// that follow from the first.
TEST_P(UpperBarBackTest, OneBackStepAtATime) {
  const BackCase& c = GetParam();
  c.script(*this, *bar);
  EXPECT_EQ(heard, c.heard);
  EXPECT_EQ(Stacked(), c.stacked);
  EXPECT_EQ(BackShown(), c.backShown);
}

// The row's name becomes part of the test name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, UpperBarBackTest, ::testing::ValuesIn(kBackCases),
                         [](const ::testing::TestParamInfo<BackCase>& info) {
                           return info.param.name;
                         });

TEST_F(UpperBarTest, ALoneBackButtonHidesOnBack) {
  // Called without a screen, this shows the button with no handler behind it. CanHandleBack is
  // still true, and the press has nothing to do but hide the button.
  bar->show_backButton();
  EXPECT_TRUE(bar->CanHandleBack());
  bar->Back();
  EXPECT_FALSE(BackShown());
  EXPECT_FALSE(bar->CanHandleBack());
}

// --- the back key ---

TEST_F(UpperBarTest, AHeldBackKeyStepsAtTheEndOfTheFirstFrameThenEveryHalfSecond) {
  BackScreen* a = Screen("A");
  // Ten pushes bring A's counter to 10, so the three steps expected below cannot empty the stack
  // and end the repeats early.
  for (int i = 0; i < 10; ++i) bar->show_backButton(a);
  std::vector<int> frames;
  PressKey(engine::KeyCode::Escape);
  // Steps fall on frame 1, then 31 or 32 frames apart: the third comes by frame 65 at the latest
  // and a fourth not before frame 94. Seventy frames therefore hold exactly three.
  for (int frame = 1; frame <= 70; ++frame) {
    // The log is counted before and after each frame, which tells in which frame a step ran and
    // not only how many there were.
    const size_t before = CountLog("PRESS BACK BUTTON");
    Step();
    if (CountLog("PRESS BACK BUTTON") > before) frames.push_back(frame);
  }
  ReleaseKey(engine::KeyCode::Escape);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0], 1);
  EXPECT_EQ(heard.size(), 3u);
  // 0.5 s is 30 frames: then the key is seen again on the next frame or the one after.
  for (size_t i = 1; i < frames.size(); ++i) {
    EXPECT_GE(frames[i] - frames[i - 1], 31);
    EXPECT_LE(frames[i] - frames[i - 1], 32);
  }
}

TEST_F(UpperBarTest, AShortTapGivesOneStep) {
  bar->show_backButton(Screen("A"));
  bar->show_backButton(Screen("B"));
  TapKey(engine::KeyCode::Escape);
  // Two seconds would hold several half-second repeats if the tap were taken for a held key; A,
  // waiting under B, would then be heard as well.
  RunFor(2.0);
  EXPECT_EQ(heard, (std::vector<std::string>{"B"}));
}

// --- one bar per scene ---

TEST_F(UpperBarTest, ASecondBarDestroysItselfAndTheFirstStaysTheInstance) {
  ASSERT_EQ(CanvasUIUpper::instance(), bar);
  CanvasUIUpper* second = MakeBar();
  // A Ref turns false when its object is gone; the raw pointer would give no sign of it.
  engine::Ref<CanvasUIUpper> secondRef(second);
  Step();
  EXPECT_FALSE(secondRef) << "the second bar is gone";
  EXPECT_EQ(CanvasUIUpper::instance(), bar);
  // The first bar still hears the maxima.
  Centinelas::setplayer_CurrentMAXenergy(20);
  // Proves that the second bar did not take the first one's subscription with it when it went: the
  // label changes only if the surviving bar still receives the new maximum.
  EXPECT_EQ(bar->health_text->text, std::to_string(Centinelas::player_energy()) + "/20");
  // From here on the test uses only static calls, because `bar` points to a destroyed object.
  engine::Destroy(bar->gameObject());
  Step();
  EXPECT_EQ(CanvasUIUpper::instance(), nullptr);
  Centinelas::setplayer_CurrentMAXenergy(30);  // nobody hears it any more
  EXPECT_NE(CanvasUIUpper::FindOrCreate(), nullptr) << "a screen can make one again";
}

TEST_F(UpperBarTest, DeactivationCancelsTheEnergyAndTicketChecksOnly) {
  EXPECT_TRUE(bar->IsInvoking("CheckNewEnergy"));
  bar->gameObject()->SetActive(false);
  EXPECT_FALSE(bar->IsInvoking("CheckNewEnergy"));
  EXPECT_FALSE(bar->IsInvoking("CheckNewTickets"));
  // The event ticket check is the one of the three that survives deactivation. The two cancelled
  // checks do not return by switching the object on again, so code that hides a bar and shows it
  // later cannot count on them.
  EXPECT_TRUE(bar->IsInvoking("CheckNewEventTickets"));
  bar->gameObject()->SetActive(true);
  EXPECT_FALSE(bar->IsInvoking("CheckNewEnergy")) << "re-activation does not schedule them";
}

// --- tabs and greying ---

TEST_F(UpperBarTest, TabsUnlockWithTheFirstObjectivesOfMissionsFourFiveAndEight) {
  // For these four tabs an active `_selected` object marks the tab as locked. No objective is
  // saved yet, so all of them start active.
  EXPECT_TRUE(bar->btn_equipo_selected->activeSelf());
  EXPECT_TRUE(bar->btn_perkcards_selected->activeSelf());
  EXPECT_TRUE(bar->btn_logros_selected->activeSelf());
  EXPECT_TRUE(bar->btn_tienda_selected->activeSelf());
  SavedData::SaveInt("mission_4_obj_0", 1);
  SavedData::SaveInt("mission_5_obj_0", 1);
  SavedData::SaveInt("mission_8_obj_0", 1);
  // Switched off by hand, to see that checkBtns leaves it off once the objectives are saved.
  bar->btn_tienda_selected->SetActive(false);
  bar->checkBtns();
  EXPECT_FALSE(bar->btn_equipo_selected->activeSelf());
  EXPECT_FALSE(bar->btn_perkcards_selected->activeSelf());
  EXPECT_FALSE(bar->btn_logros_selected->activeSelf());
  EXPECT_FALSE(bar->btn_tienda_selected->activeSelf());
  EXPECT_FALSE(bar->btn_missions_selected->activeSelf()) << "no main menu in this scene";
  EXPECT_TRUE(bar->obj_energy->activeSelf());
  EXPECT_FALSE(bar->obj_tickets->activeSelf());
}

TEST_F(UpperBarTest, AGreyedBarIgnoresItsChecksUntilRestored) {
  SavedData::SaveInt("mission_4_obj_0", 1);
  bar->show_backButton(Screen("A"));
  // Hides the button but keeps A on the stack, which is what lets temporalDisabled(false) bring
  // the button back at the end.
  bar->hide_temporalbackButton();
  bar->temporalDisabled(true);
  bar->checkBtns();
  EXPECT_TRUE(bar->btn_equipo_selected->activeSelf());
  EXPECT_FALSE(bar->gold_btn->IsInteractable());
  // Restoring the bar also makes up for the check it ignored: nobody calls checkBtns after this
  // line, yet the tab for mission 4 unlocks.
  bar->temporalDisabled(false);
  EXPECT_FALSE(bar->btn_equipo_selected->activeSelf());
  EXPECT_TRUE(bar->gold_btn->IsInteractable());
  EXPECT_TRUE(BackShown()) << "a stacked screen brings the back button back";
}

struct TabCase {
  const char* name;
  void (CanvasUIUpper::*press)();
  const char* scene;
  Centinelas::SCREENS screen;
  // 2 when each press asks for its own load, 1 when the tab ignores a second press while the first
  // is waiting.
  int loadsAfterTwoPresses;
};

class UpperBarTabTest : public UpperBarTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(UpperBarTabTest, ATabLoadsItsSceneAfterItsDelay) {
  const TabCase& c = GetParam();
  SavedData::SaveInt("mission_4_obj_0", 1);
  SavedData::SaveInt("mission_5_obj_0", 1);
  bar->checkBtns();
  std::vector<std::string> requested;
  Centinelas::OnLoadSceneAsync().AddListener(
      [&](const std::shared_ptr<engine::SceneLoadOperation>& op) {
        requested.push_back(op ? op->sceneName() : "");
      });
  (bar->*c.press)();
  (bar->*c.press)();
  // The delay is bracketed: nothing may be requested by 0.2 s and everything must be by 0.4 s.
  RunFor(0.2);
  EXPECT_TRUE(requested.empty()) << "not before its delay";
  RunFor(0.2);
  // The constructor with a count repeats the name, so 2 and "main" expect {"main", "main"}.
  EXPECT_EQ(requested, std::vector<std::string>(c.loadsAfterTwoPresses, c.scene));
  EXPECT_EQ(Centinelas::CurrentScreen(), c.screen);
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, UpperBarTabTest,
    ::testing::Values(TabCase{"HomeToMain", &CanvasUIUpper::OpenHome, "main",
                              Centinelas::SCREENS::menu, 2},
                      TabCase{"CampaignToMissions", &CanvasUIUpper::OpenCampaign, "missions",
                              Centinelas::SCREENS::battleMap, 2},
                      TabCase{"TeamOnce", &CanvasUIUpper::OpenEquipo, "equipo",
                              Centinelas::SCREENS::teamCards, 1},
                      TabCase{"MarketOnce", &CanvasUIUpper::OpenMarket, "market",
                              Centinelas::SCREENS::blackMarket, 1},
                      TabCase{"PerkCardsTwice", &CanvasUIUpper::OpenPerkCards, "perks",
                              Centinelas::SCREENS::perks, 2}),
    [](const ::testing::TestParamInfo<TabCase>& info) { return info.param.name; });

TEST_F(UpperBarTest, TheAchievementsTabOpensAndClosesItsPanelThroughTheBackStack) {
  auto* panel = MakeComponent<FakeDailyRewards>("DailyRewards");
  bar->DailyRewards = panel;
  SavedData::SaveInt("mission_8_obj_0", 1);
  panel->pending = true;
  bar->checkBtns();  // unlocks the tab; the badge follows at the next refresh
  bar->checkAchievements();
  EXPECT_TRUE(bar->AchievementsNotification->activeSelf());
  bar->ShowAchievements();
  EXPECT_TRUE(panel->open);
  // The badge goes off on opening although `pending` is still true.
  EXPECT_FALSE(bar->AchievementsNotification->activeSelf());
  EXPECT_EQ(Stacked(), 1u);
  EXPECT_TRUE(BackShown());
  RunFor(0.3);
  // This press comes 0.3 s after the opening. The next comes 0.6 s after it but only 0.3 s after
  // this one, and works, so an ignored press does not start the 0.45 s again.
  bar->ShowAchievements();  // within 0.45 s of real time: ignored
  EXPECT_TRUE(panel->open);
  RunFor(0.3);
  panel->pending = false;
  bar->ShowAchievements();
  EXPECT_FALSE(panel->open) << "closed by its back";
  EXPECT_EQ(Stacked(), 0u);
  EXPECT_FALSE(BackShown());
  EXPECT_FALSE(bar->AchievementsNotification->activeSelf());
}

TEST_F(UpperBarTest, TheAchievementsTabIsDeadWhileLocked) {
  auto* panel = MakeComponent<FakeDailyRewards>("DailyRewards");
  bar->DailyRewards = panel;
  // The panel is assigned, so it is the missing mission 8 objective that keeps it closed.
  bar->ShowAchievements();
  EXPECT_FALSE(panel->open);
}

// --- the campaign button of inner screens ---

class UpperBarMissionsButtonTest : public UpperBarTest {
 protected:
  // A bar of a scene that holds a screen of `kind`.
  void WithScreen(UpperBarScreenKind kind) {
    screen = MakeComponent<FakeScreen>("Screen");
    screen->kind = kind;
    // The bar is rebuilt so that it starts with the screen already in the scene. The old one must
    // be gone first, a frame included, because a second bar destroys itself while the first
    // exists.
    engine::Destroy(bar->gameObject());
    Step();
    bar = MakeBar();
    Step();
  }
  // Presses the campaign button and returns the scenes asked for within 0.4 s, long enough for the
  // delayed load. Activation is held back so the bar and screen stay usable, and a test can call
  // this more than once.
  std::vector<std::string> Requested() {
    std::vector<std::string> out;
    const int listener = Centinelas::OnLoadSceneAsync().AddListener(
        [&out](const std::shared_ptr<engine::SceneLoadOperation>& op) {
          if (!op) return;
          out.push_back(op->sceneName());
          op->setAllowSceneActivation(false);  // this scene stays
        });
    bar->PressMenuMissions();
    RunFor(0.4);
    // The listener refers to the local `out`, so it must be removed before the function returns.
    Centinelas::OnLoadSceneAsync().RemoveListener(listener);
    return out;
  }
  FakeScreen* screen = nullptr;
};

TEST_F(UpperBarMissionsButtonTest, OnTheMapItDeselectsTheMissionAndHidesTheBackButton) {
  WithScreen(UpperBarScreenKind::Missions);
  bar->show_backButton(Screen("Briefing"));
  EXPECT_TRUE(Requested().empty());
  EXPECT_EQ(screen->deselections, 1);
  EXPECT_FALSE(BackShown());
}

TEST_F(UpperBarMissionsButtonTest, FromTheSkillsItGoesBackWhereTheHistorySays) {
  WithScreen(UpperBarScreenKind::Skills);
  EXPECT_EQ(Requested(), std::vector<std::string>{"main"}) << "no history: the main menu";
  auto* logger = MakeComponent<SceneNameLogger>("Logger");
  Step();
  // The last name is the current scene and the one before it is where the button leads, hence
  // "missions".
  logger->LastScenesName = {"missions", "skills"};
  EXPECT_EQ(Requested(), std::vector<std::string>{"missions"});
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::battleMap);
}

TEST_F(UpperBarMissionsButtonTest, TheMainMenuLightsTheHomeTabAndHidesTheMarketBadge) {
  SavedData::SaveInt("mission_5_obj_0", 1);
  WithScreen(UpperBarScreenKind::MainMenu);
  // For this tab active means current, not locked as for the others.
  EXPECT_TRUE(bar->btn_missions_selected->activeSelf());
  bar->OpenHome();
  RunFor(0.3);
  EXPECT_NE(Centinelas::CurrentScreen(), Centinelas::SCREENS::menu) << "home is the current tab";
  EXPECT_FALSE(bar->notif_chest->activeSelf());
}

}  // namespace
