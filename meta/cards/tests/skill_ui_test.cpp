// The skill cards of the skills screen (content/scenes/equipo) on a set device clock: starting a
// timed upgrade (and the callbacks' order), the cap on waiting upgrades, the gold-to-cash
// exchange when money is short, the countdown and its finish-now price, finishing by gold, the
// videos that shorten the timer, the more-cards hint and the back route.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_exit_manager.h"
#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "meta/cards/combat_level_ui.h"
#include "meta/cards/skill_ui.h"
#include "meta/economy/canvas_ui_convert_gold_to_cash.h"
#include "platform/ads/video_ads_client.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"
#include "ui/dialogs/error_ui.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

// Drives the skill cards on the real "equipo" scene and checks them against shared static state.
// Each test first seeds the deck, balances and saved values, then loads the screen, presses a card
// or calls its handlers, and lets frames run so that countdowns, ads and dialogs can answer.
// Results are read from the card's fields and labels as well as from LoadCartas, SavedData and
// Centinelas, since a press must change both. Requests for other scenes are recorded and held, so
// the skills screen stays active.
class SkillUITest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(LoadLanguage::setLanguage("en"));
    // Start times and countdowns are measured against this clock, so a fixed start makes the label
    // texts and prices below exact.
    engine::DeviceClock::SetUtcNow(
        engine::DateTime(2024, 5, 10, 9, 0, 0, engine::DateTimeKind::Utc));
    ASSERT_NE(LoadCartas::initializeCards(), LoadCartas::kUnreadable);
    SavedData::SaveInt("tutorialMenuActivated", 999);
    SavedData::SaveInt("mission_4_obj_0", 1);
    // A request without an operation is recorded as an empty string, so it still counts. Refusing
    // activation lets a test see where the screen wants to go without going there.
    Centinelas::OnLoadSceneAsync().AddListener(
        [this](const std::shared_ptr<engine::SceneLoadOperation>& op) {
          requested.push_back(op ? op->sceneName() : "");
          if (op) op->setAllowSceneActivation(false);
        });
  }
  // The skills screen, loaded by name.
  SkillUI* Load(int card = 1) {
    engine::SceneManager::LoadScene("equipo");
    Step(2);
    // Assertions that return early need a void function, so a wrong scene is only recorded as a
    // failure here and the card lookup still runs.
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    EXPECT_TRUE(active && active->name() == "equipo");
    return Card(card);
  }
  static SkillUI* Card(int id) {
    engine::GameObject* go = engine::GameObject::Find("Skills/Card_" + std::to_string(id));
    return go ? go->GetComponent<SkillUI>() : nullptr;
  }
  // An unset reference counts as not shown, so a false result does not prove that the object
  // exists.
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
  static std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }
  static const DataCard* Def(int id) { return LoadCartas::GetCardById(id); }
  // Puts card `id` at `level` with `count` copies, its upgrade waiting `elapsed` seconds already.
  static void Waiting(int id, int level, int count, int64_t elapsed) {
    LoadCartas::SetDeck({CombinedDataCards{id, Def(id), count, level}});
    LoadCartas::SetInitialUpgrade(Def(id), 0, Centinelas::monedas());
    // Must follow SetInitialUpgrade, because it shifts the start time that the call has just
    // stored. With a 600 s wait, an elapsed 300 leaves 300 s; a negative value puts the start in
    // the future.
    SavedData::VAR_SET_LONG_CARD_UPGRADENITIALTIMESTAMP(
        id, id, SavedData::VAR_GET_LONG_CARD_UPGRADENITIALTIMESTAMP(id, id) - elapsed);
  }
  // Scene names in the order they were asked for through the asynchronous load event.
  std::vector<std::string> requested;
};

// This test leaves "fucards" unsaved and gets the two-second wait; the tests that need the level's
// own 600 s save it as 1 first.
TEST_F(SkillUITest, AStartedUpgradePaysItsMoneyAndTheFirstOneFinishesTwoSecondsLater) {
  LoadCartas::AddSpecificCard(Def(1), 3);  // level 0 needs 2 copies and 100 money
  // Adding the difference gives exactly 1000 whatever the starting balance was.
  Centinelas::addcoins(1000 - Centinelas::monedas());
  SkillUI* card = Load();
  ASSERT_NE(card, nullptr);
  std::vector<std::string> heard;
  card->OnPressUpgrade.AddListener([&] { heard.push_back("OnPressUpgrade"); });
  card->OnUpgradeCompleted.AddListener([&] { heard.push_back("OnUpgradeCompleted"); });
  EXPECT_TRUE(card->isupgrade);
  EXPECT_TRUE(Shown(card->obj_upgrade_available));
  // The first click only opens the card's buttons; the money button under it is what pays and
  // starts the wait.
  ASSERT_TRUE(engine::EventSystem::Click("Skills/Card_1"));
  ASSERT_TRUE(Shown(card->obj_btn_upgrade_money));
  EXPECT_EQ(Text(card->prize_upgrade_money), "100");
  ASSERT_TRUE(engine::EventSystem::Click("Skills/Card_1/UpgradeMoney"));
  EXPECT_EQ(Centinelas::monedas(), 900);
  EXPECT_TRUE(SavedData::VAR_GET_BOOL_CARD_WAITTOUPGRADE(1, 1));
  EXPECT_TRUE(card->isupgrading);
  EXPECT_EQ(card->originaltime, 2) << "the player's first upgrade";
  EXPECT_TRUE(Shown(card->obj_countdown_receive));
  EXPECT_EQ(Text(card->countdown_time_receive_txt), "00:00:02");
  EXPECT_EQ(card->real_gold_needed, 2) << "never below 2";
  // Seconds 0, 1 and 2 show 2, 1 and 0 left; the next step finishes it.
  RunFor(2.5);
  // The label reaches zero one countdown step before the level changes, so at 2.5 s the card is
  // still at level 0.
  EXPECT_EQ(Text(card->countdown_time_receive_txt), "00:00:00");
  EXPECT_EQ(LoadCartas::LevelCard(Def(1)), 0);
  // Brings the total to 3.1 s, just past the step at second 3 that completes the upgrade.
  RunFor(0.6);
  EXPECT_EQ(LoadCartas::LevelCard(Def(1)), 1);
  EXPECT_FALSE(SavedData::VAR_GET_BOOL_CARD_WAITTOUPGRADE(1, 1));
  EXPECT_EQ(heard, (std::vector<std::string>{"OnPressUpgrade", "OnUpgradeCompleted"}));
  EXPECT_EQ(SavedData::LoadInt("DAILY_REWARDS_UPGRADE", 0), 1);
  EXPECT_TRUE(Shown(card->obj_upgrade_gold_completed));
  // The label counts from one while the stored level counts from zero, so stored level 1 reads as
  // 2.
  EXPECT_EQ(Text(card->info_level_txt), "<size=20>LEVEL</size> 2");
}

TEST_F(SkillUITest, WithTheCapOfWaitingUpgradesReachedAStartIsRefusedWithTheLockedDialog) {
  SavedData::SaveInt("nctua", 1);
  Waiting(2, 1, 6, 0);
  LoadCartas::AddSpecificCard(Def(1), 3);
  Centinelas::addcoins(1000);
  // Read after the grant, so the later comparison shows that a refused start takes no money.
  const int money = Centinelas::monedas();
  SkillUI* card = Load();
  card->Press_Upgrade_by_Money();
  EXPECT_EQ(Centinelas::monedas(), money);
  EXPECT_FALSE(SavedData::VAR_GET_BOOL_CARD_WAITTOUPGRADE(1, 1));
  auto* dialog = AppExitManager::Instance() ? AppExitManager::Instance()->Error() : nullptr;
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->gameObject()->activeSelf());
  EXPECT_EQ(dialog->TitleText->text, "LOCKED");
  EXPECT_EQ(dialog->ContentText->text, "THERE IS ANOTHER SKILL UPGRADING. WAIT OR COMPLETE IT NOW");
  // Finishing the waiting one lets the next start.
  LoadCartas::MejoraNivelCartaNow(Def(2), true, 0, 0);
  // The same card object is pressed again without a reload: the earlier refusal must leave nothing
  // behind that blocks a later start.
  card->Press_Upgrade_by_Money();
  EXPECT_TRUE(SavedData::VAR_GET_BOOL_CARD_WAITTOUPGRADE(1, 1));
}

TEST_F(SkillUITest, ShortOfMoneyTheExchangeOffersTheRestForGoldAndThenStartsTheUpgrade) {
  LoadCartas::AddSpecificCard(Def(1), 3);
  // Emptying the balance before adding 40 fixes the shortfall: the upgrade costs 100, so 60 is
  // missing.
  Centinelas::quitacoins(Centinelas::monedas());
  Centinelas::addcoins(40);
  Centinelas::addgold(5 - Centinelas::gold());
  SkillUI* card = Load();
  card->Press_Upgrade_by_Money();
  auto* exchange = engine::FindObjectOfType<canvasuiconvertgoldtocash>();
  ASSERT_NE(exchange, nullptr);
  EXPECT_EQ(exchange->monedas, 60);
  EXPECT_EQ(exchange->gold, 1);
  EXPECT_EQ(exchange->area, "skill");
  EXPECT_EQ(exchange->priceText->text, "1");
  EXPECT_EQ(exchange->title->text,
            "You don't have enough Cash, exchange <color=#FAAC13FF>1 Gold</color> to complete "
            "this purchase?");
  // One click does both steps: 1 of the 5 gold buys the missing 60, 40 + 60 covers the price of
  // 100, and the upgrade starts without a second press on the card.
  ASSERT_TRUE(engine::EventSystem::Click("CanvasUIConvertMoneyGold(Clone)/Panel/Exchange"));
  EXPECT_EQ(Centinelas::gold(), 4);
  EXPECT_EQ(Centinelas::monedas(), 0) << "60 given, then 100 paid";
  EXPECT_TRUE(SavedData::VAR_GET_BOOL_CARD_WAITTOUPGRADE(1, 1));
  Step();
  EXPECT_EQ(engine::FindObjectOfType<canvasuiconvertgoldtocash>(), nullptr);
}

TEST_F(SkillUITest, TheFinishNowPriceFallsWithTheTimeLeftAndGoldFinishesTheUpgrade) {
  SavedData::SaveInt("fucards", 1);
  Waiting(1, 2, 16, 300);  // level 2: 600 s, 8 gold
  Centinelas::addgold(20 - Centinelas::gold());
  SkillUI* card = Load();
  ASSERT_TRUE(card->isupgrading);
  Step();
  EXPECT_EQ(card->originaltime, 600);
  EXPECT_EQ(card->real_gold_needed, 5) << "8 x 300 / 600 + 1";
  EXPECT_EQ(Text(card->countdown_time_receive_txt), "00:05:00");
  std::vector<std::string> heard;
  card->OnUpgradeCompleted.AddListener([&] { heard.push_back("OnUpgradeCompleted"); });
  ASSERT_TRUE(engine::EventSystem::Click("Skills/Card_1"));
  ASSERT_TRUE(Shown(card->obj_btn_upgrade_gold));
  ASSERT_TRUE(engine::EventSystem::Click("Skills/Card_1/UpgradeGold"));
  // The price of 5 computed above is what is charged: 20 - 5 = 15.
  EXPECT_EQ(Centinelas::gold(), 15);
  EXPECT_EQ(LoadCartas::LevelCard(Def(1)), 3);
  // Only completion is expected here, since the upgrade was already waiting when the screen
  // loaded.
  EXPECT_EQ(heard, std::vector<std::string>{"OnUpgradeCompleted"});
  EXPECT_FALSE(card->isupgrading);
  EXPECT_TRUE(card->isLevelMax);
  EXPECT_EQ(Text(card->info_level_txt), "<size=20>LEVEL MAX</size> ");
  EXPECT_EQ(Text(card->info_cards_txt), "");
  // Lets the countdown pass further steps, which would show a second level gained from the upgrade
  // that gold already finished.
  RunFor(2);
  EXPECT_EQ(LoadCartas::LevelCard(Def(1)), 3) << "the countdown finishes nothing more";
}

// The device clock set back a day after the upgrade began: a day more than the whole wait is left,
// and finishing now still costs what it costs with the whole wait to go.
TEST_F(SkillUITest, AClockSetBackAfterTheUpgradeBeganNeverPricesTheFinishAboveTheWholeWait) {
  SavedData::SaveInt("fucards", 1);
  // The start lies 86400 s ahead, so 87000 s are left. Priced on that, the finish would cost 8 x
  // 87000 / 600 + 1 = 1161 gold; limiting the time to the 600 s wait gives 9.
  Waiting(1, 2, 16, -86400);  // level 2: 600 s, 8 gold
  Centinelas::addgold(20 - Centinelas::gold());
  SkillUI* card = Load();
  ASSERT_TRUE(card->isupgrading);
  Step();
  EXPECT_EQ(card->real_gold_needed, 9) << "8 x 600 / 600 + 1";
  EXPECT_EQ(Text(card->prize_upgrade_gold), "9");
  card->Press_Upgrade_by_Gold();
  EXPECT_EQ(Centinelas::gold(), 11);
  EXPECT_EQ(LoadCartas::LevelCard(Def(1)), 3);
}

TEST_F(SkillUITest, ShortOfGoldTheFinishOpensTheGoldStore) {
  SavedData::SaveInt("fucards", 1);
  Waiting(1, 2, 16, 300);
  // With no gold at all the finish cannot be paid, so the level must stay at 2 and the store panel
  // must open instead.
  Centinelas::quitagold(Centinelas::gold());
  SkillUI* card = Load();
  Step();
  card->Press_Upgrade_by_Gold();
  EXPECT_EQ(LoadCartas::LevelCard(Def(1)), 2);
  CanvasUIUpper* bar = CanvasUIUpper::instance();
  ASSERT_NE(bar, nullptr);
  // The panel is reached through a cast to Component because its game object is needed to see
  // whether it is active.
  auto* panel = dynamic_cast<engine::Component*>(bar->GoldPanel.get());
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
}

TEST_F(SkillUITest, AVideoCutsAQuarterOfALongWaitAndFinishesAShortOneAtTheNextStep) {
  SavedData::SaveInt("fucards", 1);
  Waiting(1, 2, 16, 0);  // 600 s left
  SkillUI* card = Load();
  Step();
  ASSERT_TRUE(engine::EventSystem::Click("Skills/Card_1"));
  ASSERT_TRUE(Shown(card->request_video_obj)) << "the local ads service has a video";
  EXPECT_EQ(Text(card->request_video_text), "-25% TIME");
  // The fallback of 4 lets this hold whether or not a count is stored yet; the later reads fall
  // back to -1 and so need a stored value.
  EXPECT_EQ(SavedData::LoadInt(SkillUI::kVideosLeftKey, 4), 4) << "the first day's count";
  ASSERT_TRUE(engine::EventSystem::Click("Skills/Card_1/Video"));
  // The popup flag covers the time from the request to the ad's answer, which arrives within the
  // next two frames.
  EXPECT_TRUE(AppExitManager::IsNativePopupOnForeground());
  Step(2);
  EXPECT_FALSE(AppExitManager::IsNativePopupOnForeground());
  EXPECT_EQ(SavedData::LoadInt(SkillUI::kVideosLeftKey, -1), 4) << "5 - 1 on the first day";
  int64_t left = 0;
  ASSERT_TRUE(LoadCartas::UpdateTimeCountdownOro(Def(1), left));
  // A quarter of 600 is 150, leaving 450; the tolerance of 1 absorbs the frames run since the
  // upgrade began.
  EXPECT_NEAR(static_cast<double>(left), 450, 1);

  // With 120 s left a video makes it due: the countdown finishes it at its next step.
  SavedData::VAR_SET_LONG_CARD_UPGRADENITIALTIMESTAMP(
      1, 1, SavedData::VAR_GET_LONG_CARD_UPGRADENITIALTIMESTAMP(1, 1) - (left - 120));
  // About 120 s are left now, below the 180 s limit, so this video removes the whole wait and the
  // stored count goes from 4 to 3.
  card->RequestVideo();
  Step(2);
  EXPECT_EQ(SavedData::LoadInt(SkillUI::kVideosLeftKey, -1), 3);
  RunFor(2.1);
  EXPECT_EQ(LoadCartas::LevelCard(Def(1)), 3);
  EXPECT_FALSE(SavedData::VAR_GET_BOOL_CARD_WAITTOUPGRADE(1, 1));
}

// One cut to check, with times in seconds. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits or underscores.
struct VideoCutRow {
  const char* what;
  int64_t leftBefore, leftAfter;
};

class SkillUIVideoCutTest : public SkillUITest,
                            public ::testing::WithParamInterface<VideoCutRow> {};

// Level 2 of card 1 takes 600 s; more than 180 s left loses a quarter (truncated), 180 s or less
// is due at once.
TEST_P(SkillUIVideoCutTest, AWatchedVideoCutsAQuarterAboveThreeMinutesAndAllAtOrBelow) {
  SavedData::SaveInt("fucards", 1);
  // Turns the wanted time left into time already elapsed: for 181 s left, 600 - 181 = 419 s have
  // passed.
  Waiting(1, 2, 16, 600 - GetParam().leftBefore);
  SkillUI* card = Load();
  ASSERT_NE(card, nullptr);
  // Calls the ad's callback directly as a watched video, so no ad frames pass and the time left
  // can be compared exactly.
  card->VideoCallback(true, "");
  // Starts at -1 so that the expected 0 of the limit case must have been written by the call.
  int64_t left = -1;
  ASSERT_TRUE(LoadCartas::UpdateTimeCountdownOro(Def(1), left));
  EXPECT_EQ(left, GetParam().leftAfter);
}

INSTANTIATE_TEST_SUITE_P(Cuts, SkillUIVideoCutTest,
                         ::testing::Values(VideoCutRow{"FourHundred", 400, 300},
                                           VideoCutRow{"JustAbove", 181, 136},
                                           VideoCutRow{"AtTheLimit", 180, 0}),
                         [](const ::testing::TestParamInfo<VideoCutRow>& info) {
                           return std::string(info.param.what);
                         });

TEST_F(SkillUITest, AVideoNotWatchedToTheEndCountsNothingAndOffersItAgain) {
  SavedData::SaveInt("fucards", 1);
  Waiting(1, 2, 16, 0);
  auto* ads = dynamic_cast<LocalVideoAdsClient*>(&VideoAdsClient::Get());
  ASSERT_NE(ads, nullptr);
  // The scripted answer must be in place before the request; it makes the local client report the
  // video as skipped.
  ads->answers = {{LocalVideoAdsClient::ShowAnswer::Kind::Answer, VideoAdResult::Skipped}};
  SkillUI* card = Load();
  Step();
  card->Press_Skill();
  card->RequestVideo();
  // Checked before any frame runs, while the request is still unanswered.
  EXPECT_EQ(Text(card->request_video_text), "REQUESTING VIDEO");
  Step(2);
  EXPECT_FALSE(AppExitManager::IsNativePopupOnForeground());
  EXPECT_TRUE(Shown(card->request_video_obj));
  int64_t left = 0;
  LoadCartas::UpdateTimeCountdownOro(Def(1), left);
  // A counted video would have left about 450 s, so more than 590 shows that only the frames' own
  // time has passed.
  EXPECT_GT(left, 590);
}

TEST_F(SkillUITest, WithTheSubscriptionTheLabelsShowTheTimeWithoutItAndTheRealTime) {
  // LoadCartas and Centinelas each ask their own hook, so both must report the subscription, and
  // they are set before the upgrade starts.
  LoadCartas::hooks().isPremiumSubscriptionActive = [] { return true; };
  Centinelas::hooks().isPremiumSubscriptionActive = [] { return true; };
  SavedData::SaveInt("fucards", 1);
  Waiting(1, 2, 16, 0);  // 600 s halved
  SkillUI* card = Load();
  Step();
  EXPECT_EQ(card->originaltime, 300);
  EXPECT_TRUE(Shown(card->obj_countdown_receive_premium));
  // The 300 s really left are shown on the premium label, and the plain label shows twice that,
  // the wait without the subscription.
  EXPECT_EQ(Text(card->countdown_time_receive_txt), "00:10:00");
  EXPECT_EQ(Text(card->countdown_time_receive_premium_txt), "00:05:00");
}

TEST_F(SkillUITest, ACardAtItsLastLevelOffersOnlyTheInfo) {
  // The 20 copies rule out a lack of cards as the reason: level 3 alone makes the card offer no
  // upgrade.
  LoadCartas::SetDeck({CombinedDataCards{1, Def(1), 20, 3}});
  SkillUI* card = Load();
  EXPECT_TRUE(card->isLevelMax);
  EXPECT_FALSE(card->isupgrade);
  card->Press_Skill();
  EXPECT_TRUE(Shown(card->obj_btn_only_info));
  EXPECT_FALSE(Shown(card->obj_btn_upgrade_money));
}

TEST_F(SkillUITest, WithNothingToUpgradeTheScreenPointsToMoreCards) {
  SavedData::SaveInt("mission_5_obj_0", 1);
  // No card was given to the player beforehand, so the screen counts none to upgrade and shows the
  // hint.
  Load();
  RunFor(0.2);
  EXPECT_TRUE(engine::GameObject::Find("Skills/MoreCards"));
  EXPECT_TRUE(LogContains("[SkillMenuController] counter_cards_to_upgrade: 0"));
}

TEST_F(SkillUITest, BackLeadsToWhereThePlayerCameFrom) {
  Load();
  auto* screen = engine::FindObjectOfType<SkillMenuController>();
  ASSERT_NE(screen, nullptr);
  RunFor(0.6);
  TapKey(engine::KeyCode::Escape);
  Step();
  // Comparing the whole list also proves that Back asked for a scene exactly once and that loading
  // the skills screen itself was not recorded.
  EXPECT_EQ(requested, std::vector<std::string>{"main"});
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::menu);
  // With the flag off the handler must return without a request, so the list keeps its single
  // entry.
  screen->HandleBackBt = false;
  screen->PressBackButton();
  EXPECT_EQ(requested.size(), 1u) << "the tutorial holds the back button";
}

}  // namespace
