// The economy's side of the upper bar: the daily tasks behind its achievements tab, the crate
// timer behind its market badge, the refill panels, and the timed boosts that energy asks about.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/economy/crates_stack.h"
#include "meta/economy/daily_reward_utils.h"
#include "meta/economy/daily_rewards_ui.h"
#include "meta/economy/fill_panel_ui.h"
#include "meta/economy/temporal_boosts_manager.h"
#include "meta/store/gold_panel_ui.h"
#include "tests/support/engine_fixture.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DeviceClock;

// Runs the daily tasks, crate timer, energy refill panel and timed boosts, some through their
// static helpers alone and some through the upper bar made from its real template. The clock is
// fixed at the start, so time passes only as a test advances it or runs frames. State goes through
// the saved data: a test writes its counters, energy or gold, makes the bar or opens a panel, and
// then reads both the widgets and the saved values. Tests call the bar's check methods themselves
// when they need a badge or text brought up to date.
class EconomyPanelsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    DeviceClock::SetUtcNow(DateTime(2024, 6, 3, 10, 0, 0, DateTimeKind::Utc));
  }
  // Gives null when the template does not load, so callers assert on the result before using bar.
  // The Step lets the new bar start before anything is read from it.
  CanvasUIUpper* MakeBar() {
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
    if (!tmpl) return nullptr;
    bar = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIUpper>();
    Step();
    return bar;
  }
  static DailyReward Task(int id, const char* counter, int quantity, ComparisonTypeEnum cmp) {
    DailyReward r;
    r.RewardID = id;
    r.VariableToCheckName = counter;
    r.Quantity = quantity;
    r.Comparison = cmp;
    return r;
  }
  CanvasUIUpper* bar = nullptr;
};

// --- daily tasks ---

TEST_F(EconomyPanelsTest, ATaskCompletesOnItsComparisonAndStaysCompleteForTheDay) {
  const std::vector<DailyReward> tasks = {
      Task(1, "DAILY_REWARDS_MISSIONS", 3, ComparisonTypeEnum::GE),
      Task(2, "DAILY_REWARDS_KILLS", 1, ComparisonTypeEnum::LT)};
  // Two missions against GE 3 leave the first task open, while zero kills against LT 1 already
  // complete the second.
  DailyRewardUtils::AddDailyValue("DAILY_REWARDS_MISSIONS", 2);
  EXPECT_TRUE(DailyRewardUtils::CheckPendingRewards(tasks)) << "the LT task is complete at 0";
  EXPECT_FALSE(DailyRewardUtils::IsCompleted(tasks[0]));
  DailyRewardUtils::AddDailyValue("DAILY_REWARDS_MISSIONS", 1);
  // Four kills no longer satisfy LT 1. The task stays complete because the check above ran while
  // the counter was still 0, so that check has to come before this line.
  DailyRewardUtils::AddDailyValue("DAILY_REWARDS_KILLS", 4);
  EXPECT_TRUE(DailyRewardUtils::CheckPendingRewards(tasks));
  EXPECT_TRUE(DailyRewardUtils::IsCompleted(tasks[0]));
  EXPECT_TRUE(DailyRewardUtils::IsCompleted(tasks[1])) << "latched though its counter grew";
  // A pending reward is one that is completed and not yet claimed; both tasks stay completed here,
  // and the claimed flags alone turn the answer to false.
  SavedData::SaveBool(DailyRewardUtils::ClaimedKey(tasks[0]), true);
  SavedData::SaveBool(DailyRewardUtils::ClaimedKey(tasks[1]), true);
  EXPECT_FALSE(DailyRewardUtils::CheckPendingRewards(tasks)) << "everything claimed";
}

TEST_F(EconomyPanelsTest, ANewDayResetsTheTasksAndAFutureDayDoesNot) {
  const std::vector<DailyReward> tasks = {
      Task(1, "DAILY_REWARDS_MISSIONS", 3, ComparisonTypeEnum::GE)};
  // Stores the current day as the one later checks compare with.
  DailyRewardUtils::SaveDay();
  EXPECT_FALSE(DailyRewardUtils::CheckDayPassed());
  DailyRewardUtils::AddDailyValue("DAILY_REWARDS_MISSIONS", 3);
  DailyRewardUtils::SetCompleted(tasks[0]);
  DeviceClock::Advance(2 * 86400.0);
  ASSERT_TRUE(DailyRewardUtils::CheckDayPassed());
  DailyRewardUtils::ResetData(tasks);
  EXPECT_EQ(DailyRewardUtils::GetDailyValue("DAILY_REWARDS_MISSIONS"), 0);
  EXPECT_FALSE(DailyRewardUtils::IsCompleted(tasks[0]));
  // ResetData also moves the stored day to the present one; otherwise the same passed day would be
  // reported again and the tasks wiped at each check.
  EXPECT_FALSE(DailyRewardUtils::CheckDayPassed());
  // From 5 June back to 2 June, a day earlier than the stored one. A plain test for a different
  // day would reset the tasks here; only a later day may.
  DeviceClock::Advance(-3 * 86400.0);  // the clock set back
  EXPECT_FALSE(DailyRewardUtils::CheckDayPassed());
}

TEST_F(EconomyPanelsTest, TheAchievementsTabShowsTheTasksOfTheContentAndBackClosesThem) {
  SavedData::SaveInt("mission_8_obj_0", 1);
  ASSERT_NE(MakeBar(), nullptr);
  auto* panel = dynamic_cast<DailyRewardsUI*>(bar->DailyRewards.get());
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->Rewards()) << "loaded when the bar was made";
  EXPECT_FALSE(panel->Rewards()->Rewards.empty());
  // A task of the content list completes: the badge says so.
  DailyRewardUtils::AddDailyValue("DAILY_REWARDS_MISSIONS", 3);
  bar->checkAchievements();
  EXPECT_TRUE(bar->AchievementsNotification->activeSelf());
  // Clicks find their target by its path in the hierarchy, so renaming or moving these objects in
  // the template breaks the test.
  ASSERT_TRUE(engine::EventSystem::Click("CanvasUIUpper(Clone)/UpperCanvasRoot/Achievements"));
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_EQ(panel->BacksCounter(), 1);
  RunFor(0.5);
  ASSERT_TRUE(engine::EventSystem::Click("CanvasUIUpper(Clone)/DailyRewards/Panel/Close"));
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_EQ(panel->BacksCounter(), 0);
  EXPECT_FALSE(bar->CanHandleBack());
}

// --- the crate timer ---

TEST_F(EconomyPanelsTest, AFreshProfilesFirstCrateIsClassicAfterFiveMinutes) {
  EXPECT_EQ(CratesStack::CurrentCrateTime(), 300);
  EXPECT_FALSE(CratesStack::NewCrateAvailable());
  // -1 means that no crate is waiting; 0 is a real crate, the first kind, so the result cannot be
  // tested as a plain true or false.
  EXPECT_EQ(CratesStack::PendingCrate(), -1);
  DeviceClock::Advance(300.0);
  EXPECT_TRUE(CratesStack::NewCrateAvailable());
  EXPECT_EQ(CratesStack::PendingCrate(), 0);
  Centinelas::hooks().isPremiumSubscriptionActive = [] { return true; };
  // Premium takes a quarter off the wait, 300 * 0.75 = 225 s, and the time is worked out at each
  // call, so the hook counts at once.
  EXPECT_EQ(CratesStack::CurrentCrateTime(), 225);
}

TEST_F(EconomyPanelsTest, TheMarketBadgeAndTheCrateTagAnnounceAReadyEpicCrate) {
  SavedData::SaveInt("mission_5_obj_0", 1);
  SavedData::SaveInt("CSF", 1);  // the epic crate's place in the cycle
  ASSERT_NE(MakeBar(), nullptr);
  EXPECT_FALSE(bar->notif_chest->activeSelf());
  DeviceClock::Advance(301.0);
  bar->CheckNotifFreeCrates();
  EXPECT_TRUE(bar->notif_chest->activeSelf());
  EXPECT_TRUE(bar->crate_available_tag->activeSelf());
  EXPECT_EQ(bar->crate_available_tag_text->text,
            "<b><color=#FAAC13FF>Epic</color></b> crate ready! Claim it now!");
}

// --- refill panels ---

class FillPanelTest : public EconomyPanelsTest {
 protected:
  // The base SetUp must run first, since the bar needs the engine and the fixed clock. A fatal
  // failure here keeps the test body from running, so the tests use panel without checking it.
  void SetUp() override {
    EconomyPanelsTest::SetUp();
    ASSERT_NE(MakeBar(), nullptr);
    panel = dynamic_cast<FillPanelUI*>(bar->FillEnergyPanel.get());
    ASSERT_NE(panel, nullptr);
  }
  FillPanelUI* panel = nullptr;
};

TEST_F(FillPanelTest, ANewGamesFirstEnergyRefillIsFreeAndTheNextCostsThirty) {
  SavedData::SaveBool("fef", true);
  Centinelas::setplayer_energy(3);
  // Starting the energy timer now means that no elapsed time can add points to the 3 set above.
  SavedData::VAR_SET_LONG_LASTENERGYUP_TIMESTAMP(ConvertTime::convert_seconds_timenow(), false);
  bar->OpenFillEnergyTicketsOrEventPanel();
  ASSERT_TRUE(panel->isOpened());
  EXPECT_EQ(panel->GoldText->text, LoadLanguage::gettext("FREE"));
  EXPECT_EQ(panel->gold, 0);
  panel->Purchase();
  EXPECT_FALSE(panel->isOpened());
  EXPECT_EQ(Centinelas::player_energy(), 10);
  // The default passed is true, so a false result proves that the purchase wrote the flag and did
  // not merely leave it missing.
  EXPECT_FALSE(SavedData::LoadBool("fef", true));
  Centinelas::setplayer_energy(4);
  panel->Open(nullptr);
  EXPECT_EQ(panel->gold, 30);
  EXPECT_EQ(panel->GoldText->text, "30");
}

TEST_F(FillPanelTest, ShortGoldOpensTheStoreAndChangesNothing) {
  // Ten short of the price of 30.
  SavedData::SaveInt("gold", 20);
  Centinelas::setplayer_energy(4);
  SavedData::VAR_SET_LONG_LASTENERGYUP_TIMESTAMP(ConvertTime::convert_seconds_timenow(), false);
  panel->Open(nullptr);
  panel->Purchase();
  EXPECT_EQ(Centinelas::gold(), 20);
  EXPECT_EQ(Centinelas::player_energy(), 4);
  auto* gold = dynamic_cast<GoldPanelUI*>(bar->GoldPanel.get());
  ASSERT_NE(gold, nullptr);
  EXPECT_TRUE(gold->gameObject()->activeSelf()) << "the gold store opened";
}

TEST_F(FillPanelTest, AFullResourceShowsTheFullStateAndItsButtonIsOff) {
  // No energy is set beforehand: a fresh profile counts as full. The price is still written, but
  // the button cannot be pressed.
  panel->Open(nullptr);
  EXPECT_TRUE(panel->panel_full->activeSelf());
  EXPECT_FALSE(panel->panel_nofull->activeSelf());
  EXPECT_FALSE(panel->FillBt->IsInteractable());
  EXPECT_EQ(panel->GoldText->text, "30");
}

TEST_F(FillPanelTest, TheCountdownClosesThePanelWhenAUnitComesBackAndRunsTheCallbackOnce) {
  Centinelas::setplayer_energy(4);
  bar->gameObject()->SetActive(false);  // no refill by the bar meanwhile
  // A point takes 1200 s here, so 1197 s already gone leave the three seconds shown as 00:03, and
  // the 3.5 s run below passes the end.
  SavedData::VAR_SET_LONG_LASTENERGYUP_TIMESTAMP(ConvertTime::convert_seconds_timenow() - 1197,
                                                 false);
  int called = 0;
  panel->Open([&] { ++called; });
  EXPECT_EQ(panel->FillText->text, "00:03");
  RunFor(3.5);
  EXPECT_FALSE(panel->isOpened());
  EXPECT_EQ(called, 1);
  // The panel has already closed itself, so this second close must not call the callback again.
  panel->Close();
  EXPECT_EQ(called, 1) << "the callback runs once";
}

// --- timed boosts ---

VipReward Boost(VIPRewardData& data, float quantity) {
  VipReward r;
  r.Reward = engine::AssetRef<VIPRewardData>("", nullptr, &data);
  r.Quantity = quantity;
  return r;
}

TEST_F(EconomyPanelsTest, OneBoostIsListedPerRewardAndTheLargerQuantityWins) {
  VIPRewardData infinite{VipRewardType::INFINITE_ENERGY};
  // The manager lists the address of the caller's record, as the comparison with &pass shows, so
  // each record must live for as long as it is listed.
  VipReward vip = Boost(infinite, 15), pass = Boost(infinite, 20), small = Boost(infinite, 10);
  TemporalBoostsManager::ActivateBoost(&vip);
  TemporalBoostsManager::ActivateBoost(&pass);
  TemporalBoostsManager::ActivateBoost(&small);
  ASSERT_EQ(TemporalBoostsManager::activeBoosts().size(), 1u);
  // 15 is listed first, 20 takes its place, and 10 is then turned down as smaller.
  EXPECT_EQ(TemporalBoostsManager::activeBoosts()[0], &pass);
  EXPECT_TRUE(TemporalBoostsManager::IsBoostActive(VipRewardType::INFINITE_ENERGY));
  EXPECT_FALSE(TemporalBoostsManager::IsBoostActive(VipRewardType::NO_SKILLS_TIMES));
  // Deactivating goes by record and not by reward type; vip lost its place to pass, so this
  // changes nothing.
  TemporalBoostsManager::DeactivateBoost(&vip);  // not the listed record
  EXPECT_TRUE(TemporalBoostsManager::IsBoostActive(VipRewardType::INFINITE_ENERGY));
  TemporalBoostsManager::ClearAllActiveBoosts();
  EXPECT_FALSE(TemporalBoostsManager::IsBoostActive(VipRewardType::INFINITE_ENERGY));
}

TEST_F(EconomyPanelsTest, AnInfiniteEnergyBoostReachesTheEnergyAndTheBar) {
  VIPRewardData infinite{VipRewardType::INFINITE_ENERGY};
  VipReward boost = Boost(infinite, 1);
  Centinelas::setplayer_energy(2);
  SavedData::VAR_SET_LONG_LASTENERGYUP_TIMESTAMP(ConvertTime::convert_seconds_timenow(), false);
  ASSERT_NE(MakeBar(), nullptr);
  TemporalBoostsManager::ActivateBoost(&boost);
  // The boost makes the energy read as full without overwriting the saved 2, which is why 2 comes
  // back once the boost ends.
  EXPECT_EQ(Centinelas::player_energy(), 10);
  // Spending 5 succeeds though only 2 are saved, and the step of 0 shows that the count did not
  // move.
  EXPECT_TRUE(bar->QuitaEnergy(5));
  EXPECT_EQ(bar->energyCount().step, 0) << "nothing spent";
  bar->UpdateEnergy();
  EXPECT_EQ(bar->health_text->text, "--");
  // Taken off the list before the local record goes out of scope, so the manager keeps no pointer
  // to it.
  TemporalBoostsManager::DeactivateBoost(&boost);
  EXPECT_EQ(Centinelas::player_energy(), 2);
}

}  // namespace
