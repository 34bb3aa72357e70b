// Subscriptions over the manual clock and the local store: a store subscription bought through
// the purchase road (its first day into the pending rewards, the VIP points up to its level, its
// boosts, the premium effects), one day's rewards per UTC day whatever the gap, a restart on the
// purchase day granting nothing twice, its end when the store's record is gone or its period
// ran out; a local subscription's first day on the reward screen and its daily steps; the
// periods' ends; and OnSubscriptionChanged on each change.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/rewards_helper.h"
#include "meta/economy/subscriptions.h"
#include "meta/economy/subscriptions_manager.h"
#include "meta/economy/temporal_boosts_manager.h"
#include "meta/economy/vip_utils.h"
#include "meta/store/purchaser.h"
#include "meta/store/subscription_ui.h"
#include "platform/store/store_client.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using coverline::testing::RecordingMetrics;
using engine::DateTime;
using engine::DateTimeKind;
using engine::DeviceClock;
using engine::TimeSpan;
using Pairs = std::vector<std::pair<int, int>>;
using SM = SubscriptionsManager;

// The first two ids are sold as store subscriptions, the third is a local one run by the game
// itself. They must match the content's list, or Product() finds nothing to buy.
constexpr const char* kWeekly = "goldsubscription_weekly";
constexpr const char* kPremium = "premiumsubscription2";
constexpr const char* kLocal = "localsubscription_14days";

// The clock is set by hand and moves only when a test moves it. Tests then call the refresh or the
// daily check themselves, so each grant can be tied to one call at one moment.
class SubscriptionsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The time is fixed before Prepare, so the bar, the purchaser and the manager all start at 1
    // March, 10:00 UTC.
    DeviceClock::SetUtcNow(DateTime(2026, 3, 1, 10, 0, 0, DateTimeKind::Utc));
    Prepare();
  }
  // Kept apart from SetUp because Restart runs it again: after an engine restart the bar, the
  // store and the manager must all be fetched anew.
  void Prepare() {
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    LoadCartas::initializeCards();
    SavedData::SaveInt("tutorialMenuActivated", 999);
    metrics = std::make_shared<RecordingMetrics>();
    Metricas::AddMetricsSystem(metrics);
    // The tests need the local store's own calls to deliver and cancel, hence the cast from the
    // general client.
    store = dynamic_cast<LocalStoreClient*>(&StoreClient::Get());
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
    ASSERT_TRUE(tmpl);
    bar = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIUpper>();
    // The purchaser is checked only after the bar has run two steps.
    Step(2);
    ASSERT_TRUE(Purchaser::Instance()->IsInitialized());
    manager = SM::Instance();
    ASSERT_NE(manager->GetSubscriptions(), nullptr) << "the content's list";
    ASSERT_EQ(manager->GetSubscriptions()->subscriptions.size(), 2u);
    ASSERT_EQ(manager->GetSubscriptions()->local_subscriptions.size(), 1u);
    // The list outlives a restart as part of the fixture, so it is emptied here and holds only
    // changes raised after the set-up.
    changes.clear();
    SM::OnSubscriptionChanged().AddListener(
        [this](const std::string& id, bool on) { changes.emplace_back(id, on); });
  }
  // A save, then a new start of the game over the same files at the same moment.
  void Restart() {
    // The order matters: save first, so the new start finds the state on disk; read the manual
    // time before the restart and put it back before Prepare, so the new start sees the same day.
    SavedData::saveAllDataLocal();
    const DateTime now = DeviceClock::UtcNow();
    metrics.reset();
    RestartEngine();
    DeviceClock::SetUtcNow(now);
    Prepare();
  }
  // Moves the clock within 2026, in UTC, and runs nothing by itself.
  void At(int month, int day, int hour, int minute = 0) {
    DeviceClock::SetUtcNow(DateTime(2026, month, day, hour, minute, 0, DateTimeKind::Utc));
  }
  // Gives null for an id that is not on sale.
  std::shared_ptr<IPurchaseableProduct> Product(const std::string& id) {
    for (const auto& p : Purchaser::Instance()->products)
      if (p->GetId() == id) return p;
    return nullptr;
  }
  // Goes through the bar as a player's purchase would. The result callback is ignored, and the
  // three steps give the store time to deliver.
  void Buy(const std::string& id) {
    auto p = Product(id);
    ASSERT_NE(p, nullptr) << id;
    bar->PurchaseProduct(p, [](bool) {});
    Step(3);
  }
  // The lookup is dereferenced unchecked, so the id must be in the content's list.
  const ISubscription& Data(const std::string& id) { return *manager->GetSubscriptionById(id); }
  // Loads the pending rewards before reading them, so the comparison is with what was saved.
  static Pairs Pending() {
    RewardsHelper::LoadPendingRewards();
    return RewardsHelper::PendingRewards().pendingcards;
  }
  // Repeats one day's pairs end to end. Days are appended and not merged: two weekly days are
  // expected as {992, 20}, {9910, 5}, {992, 20}, {9910, 5}.
  static Pairs Times(const Pairs& day, int n) {
    Pairs all;
    for (int i = 0; i < n; ++i) all.insert(all.end(), day.begin(), day.end());
    return all;
  }
  // Counts the recorded events whose "name" is this text. Events without a name, or with one that
  // isn't text, are passed over.
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& e : metrics->events)
      if (const MetricValue* v = e.Find("name"))
        if (const auto* text = std::get_if<std::string>(v)) n += *text == name;
    return n;
  }

  std::shared_ptr<RecordingMetrics> metrics;
  LocalStoreClient* store = nullptr;
  CanvasUIUpper* bar = nullptr;
  SM* manager = nullptr;
  std::vector<std::pair<std::string, bool>> changes;
};

// Each pair is a reward's id and its amount. The first day adds the VIP points as a third pair,
// {9912, 10}, which later days don't have.
const Pairs kWeeklyDay{{992, 20}, {9910, 5}};

TEST_F(SubscriptionsTest, AStoreSubscriptionsFirstDayGoesToThePendingRewardsWithItsVipPoints) {
  Buy(kWeekly);
  EXPECT_EQ(engine::FindObjectOfType<CanvasUIRecompensa>(), nullptr) << "no reward screen";
  EXPECT_EQ(Pending(), (Pairs{{992, 20}, {9910, 5}, {9912, 10}}));
  EXPECT_EQ(SavedData::LoadString(SM::CURRENT_SUBSCRIPTION_KEY), kWeekly);
  EXPECT_TRUE(SavedData::LoadBool(std::string(kWeekly) + "_bought"));
  EXPECT_TRUE(manager->IsSubscriptionActive());
  EXPECT_TRUE(Centinelas::IsPremiumSubscriptionActive());
  EXPECT_EQ(Centinelas::seconds_newenergy(), 300) << "the premium energy period";
  EXPECT_TRUE(TemporalBoostsManager::IsBoostActive(VipRewardType::MAX_ENERGY));
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, bool>>{{kWeekly, true}}));
  EXPECT_FALSE(Product(kWeekly)->IsAvailable()) << "a current subscription is not sold again";
}

// The points are raised up to the subscription's level of 10 and not added to what the player has,
// so at 10 there is nothing left to give and the entry is left out.
TEST_F(SubscriptionsTest, VipPointsAtTheLevelAlreadyAddNoEntryAndChangeNothing) {
  VIPUtils::UpdateVIPPoints(10);
  Buy(kWeekly);
  EXPECT_EQ(Pending(), kWeeklyDay);
  EXPECT_EQ(VIPUtils::GetVIPPoints(), 10);
}

// Days are counted by the UTC date, not by 24 hours: bought on 1 March at 10:00, nothing more
// comes at 23:00, yet 2 March at 01:00 already pays.
TEST_F(SubscriptionsTest, OneDaysRewardsAStepWhateverTheGapAndNeverTwiceOnADay) {
  Buy(kWeekly);  // 1 March 10:00 UTC
  // Takes the first day out, so that what is pending later comes from the daily steps alone.
  RewardsHelper::ConsumePendingRewards();
  At(3, 1, 23);
  manager->RefreshSubscription(DeviceClock::UtcNow());
  EXPECT_TRUE(Pending().empty()) << "the purchase day was granted by the purchase";
  At(3, 2, 1);
  manager->RefreshSubscription(DeviceClock::UtcNow());
  EXPECT_EQ(Pending(), kWeeklyDay);
  At(3, 2, 20);
  manager->RefreshSubscription(DeviceClock::UtcNow());
  EXPECT_EQ(Pending(), kWeeklyDay) << "once a UTC day";
  At(3, 6, 12);
  manager->RefreshSubscription(DeviceClock::UtcNow());
  // The list now holds the grants of 2 and 6 March. The days between are not made up for.
  EXPECT_EQ(Pending(), Times(kWeeklyDay, 2)) << "four days later: one day's rewards";
  EXPECT_GE(Count("Subscription day 1"), 1);
  // The event's number counts calendar days from the purchase, so 6 March is day 6 although only
  // two daily grants were made.
  EXPECT_GE(Count("Subscription day 6"), 1);
}

TEST_F(SubscriptionsTest, ARestartOnThePurchaseDayGrantsNothingTwice) {
  Buy(kWeekly);
  Restart();
  // What the start runs: every boost cleared, then the refresh.
  TemporalBoostsManager::ClearAllActiveBoosts();
  // The refresh must do one thing and not the other: list the boosts again, and leave the rewards
  // alone because the UTC day is still the one of the purchase.
  manager->RefreshSubscription(DeviceClock::UtcNow());
  EXPECT_EQ(Pending(), (Pairs{{992, 20}, {9910, 5}, {9912, 10}})) << "the first day, once";
  EXPECT_TRUE(TemporalBoostsManager::IsBoostActive(VipRewardType::MAX_ENERGY)) << "listed again";
}

TEST_F(SubscriptionsTest, BuyingTheCurrentSubscriptionAgainOnlyTopsUpAndRaisesTheEvent) {
  Buy(kWeekly);
  RewardsHelper::ConsumePendingRewards();
  // The points are put back to 0 so that the top-up to 10 can be seen.
  VIPUtils::UpdateVIPPoints(0);
  store->Deliver(kWeekly);  // a renewal reaches the game without a buyer
  Step();
  EXPECT_TRUE(Pending().empty()) << "no first day again";
  EXPECT_EQ(VIPUtils::GetVIPPoints(), 10);
  // The event comes a second time with true although the current subscription did not change, so a
  // listener must cope with repeats.
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, bool>>{{kWeekly, true}, {kWeekly, true}}));
}

TEST_F(SubscriptionsTest, ASubscriptionBoughtBeforeGrantsNoFirstDayAfterAnother) {
  Buy(kWeekly);
  RewardsHelper::ConsumePendingRewards();
  Buy(kPremium);
  RewardsHelper::ConsumePendingRewards();
  // The weekly one can be sold again because the premium one has taken its place as current.
  // Having been bought once before, it becomes current without a first day.
  Buy(kWeekly);
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(SavedData::LoadString(SM::CURRENT_SUBSCRIPTION_KEY), kWeekly);
}

TEST_F(SubscriptionsTest, AStoreRecordGoneOrAPeriodRunOutEndsTheSubscription) {
  Buy(kWeekly);
  // The clock has not moved since the purchase, so only the missing store record can end the
  // subscription here.
  store->CancelSubscription(kWeekly);
  manager->RefreshSubscription(DeviceClock::UtcNow());
  EXPECT_FALSE(Centinelas::IsPremiumSubscriptionActive());
  EXPECT_FALSE(TemporalBoostsManager::IsBoostActive(VipRewardType::MAX_ENERGY));
  EXPECT_EQ(changes.back(), (std::pair<std::string, bool>{kWeekly, false}));

  Buy(kPremium);  // monthly, 1 March
  // Bought on 1 March at 10:00, the month ends on 1 April at 10:00. 31 March at noon is still
  // inside, and 1 April at 11:00 is one hour past the end.
  At(3, 31, 12);
  manager->RefreshSubscription(DeviceClock::UtcNow());
  EXPECT_TRUE(Centinelas::IsPremiumSubscriptionActive());
  At(4, 1, 11);
  manager->RefreshSubscription(DeviceClock::UtcNow());
  EXPECT_FALSE(Centinelas::IsPremiumSubscriptionActive()) << "a month without a renewal";
}

TEST_F(SubscriptionsTest, ALocalSubscriptionShowsItsFirstDayAndStepsOnceAUtcDay) {
  // Half an hour before midnight UTC, so the next day's grant is due at 00:05, only 35 minutes
  // after the purchase.
  At(3, 1, 23, 30);
  Buy(kLocal);
  Step(5);  // the activation waits for the internet time
  auto* screen = engine::FindObjectOfType<CanvasUIRecompensa>();
  ASSERT_NE(screen, nullptr) << "bought, the local subscription shows its first day";
  EXPECT_EQ(SavedData::LoadString(SM::CUSTOM_CURRENT_SUBSCRIPTION_KEY), kLocal);
  EXPECT_FALSE(Centinelas::IsPremiumSubscriptionActive()) << "not the store's";
  EXPECT_TRUE(SM::IsLocalSubscriptionActive());
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, bool>>{{kLocal, true}}));
  // The reward screen is removed and the pending list emptied, so only the daily steps can fill it
  // from here on.
  engine::DestroyImmediate(screen->gameObject());
  RewardsHelper::ConsumePendingRewards();
  const Pairs day{{991, 1000}, {9910, 3}};
  manager->CheckCustomSubscription();
  // It is still 1 March, the day the purchase itself paid for.
  EXPECT_TRUE(Pending().empty());
  At(3, 2, 0, 5);
  manager->CheckCustomSubscription();
  EXPECT_EQ(Pending(), day) << "the next UTC day";
  // A week later the step again pays one day, which makes two with that of 2 March. The 14 days
  // run until 15 March, so the subscription is still within its period.
  At(3, 9, 12);
  manager->CheckCustomSubscription();
  EXPECT_EQ(Pending(), Times(day, 2));
  // Its end: the boosts off, the event, then its keys gone.
  manager->DeactivateCurrentCustomSubscription();
  SM::ExpireCustomSubscription();
  EXPECT_FALSE(SM::IsLocalSubscriptionActive());
  EXPECT_EQ(changes.back(), (std::pair<std::string, bool>{kLocal, false}));
  EXPECT_FALSE(TemporalBoostsManager::IsBoostActive(VipRewardType::BONUS_EXP_MULTIPLIER));
}

TEST_F(SubscriptionsTest, ALocalSubscriptionKeepsItsBoostsAcrossARestart) {
  Buy(kLocal);
  Step(5);
  // Checked before the restart too, so the last expectation shows a boost brought back and not one
  // that was never there.
  ASSERT_TRUE(TemporalBoostsManager::IsBoostActive(VipRewardType::BONUS_EXP_MULTIPLIER));
  Restart();
  TemporalBoostsManager::ClearAllActiveBoosts();
  // A local subscription has its own call to list its boosts again; the store's subscription gets
  // them back through RefreshSubscription.
  manager->ActivateLocalSubscriptionBoosts();
  EXPECT_TRUE(TemporalBoostsManager::IsBoostActive(VipRewardType::BONUS_EXP_MULTIPLIER));
}

TEST_F(SubscriptionsTest, WithoutItsRewardScreenTheFirstDayWaitsInThePendingRewards) {
  const auto roots = engine::Resources::Roots();
  // With only the data folder as a root, the reward screen's template can't be found, which forces
  // the fallback. Prepare has already loaded what it needs by now.
  engine::Resources::SetRoots({dataDir()});
  // The activation is called directly, without a purchase. The downcast holds because kLocal is an
  // entry of the local subscriptions.
  manager->ActivateSubscription(static_cast<const LocalSubscription&>(Data(kLocal)), true);
  Step(5);
  // The roots are put back before the checks, so nothing after this runs without its resources.
  engine::Resources::SetRoots(roots);
  EXPECT_EQ(Pending(), (Pairs{{991, 1000}, {9910, 3}}));
  EXPECT_TRUE(LogContains("goes to the pending rewards"));
}

TEST_F(SubscriptionsTest, TheBarsHeaderNamesTheStoreSubscriptionFirstAndHidesWhenItEnds) {
  auto* header = bar->gameObject()->GetComponentInChildren<SubscriptionControlUI>(true);
  ASSERT_NE(header, nullptr);
  EXPECT_FALSE(header->root->activeSelf()) << "none current";
  Buy(kLocal);
  Step(5);
  EXPECT_TRUE(header->root->activeSelf());
  EXPECT_EQ(header->TitleLabel->text, "SUPPLY");
  // Both subscriptions now run at once, and the header has to choose between them.
  Buy(kWeekly);
  EXPECT_EQ(header->TitleLabel->text, "WEEKLY") << "the store subscription first";
  // Ending the local one raises a change event too, and the header must not take it for the end of
  // the subscription it shows.
  manager->DeactivateCurrentCustomSubscription();
  EXPECT_TRUE(header->root->activeSelf()) << "another subscription's end";
  manager->DeactivateCurrentSubscription();
  EXPECT_FALSE(header->root->activeSelf());
  EXPECT_EQ(header->active, nullptr);
}

TEST_F(SubscriptionsTest, ASavedLocalIdTheListLacksLeavesTheHeaderWithoutASubscription) {
  // An id saved earlier may no longer be in the content's list. The lookup then finds nothing, and
  // both the header and the daily step have to do without a subscription.
  SavedData::SaveString(SM::CUSTOM_CURRENT_SUBSCRIPTION_KEY, "a_subscription_gone");
  auto* header = bar->gameObject()->GetComponentInChildren<SubscriptionControlUI>(true);
  ASSERT_NE(header, nullptr);
  header->refresh();
  EXPECT_EQ(header->active, nullptr);
  EXPECT_FALSE(header->root->activeSelf());
  manager->CheckCustomSubscription();
  EXPECT_TRUE(Pending().empty()) << "its daily step grants nothing";
}

TEST_F(SubscriptionsTest, TheInvitationWaitsForMissionEightAndSkipsPremiumPlayers) {
  // The argument makes the search include inactive objects; the invitation is one until mission 8
  // is done.
  auto* promo = bar->gameObject()->GetComponentInChildren<PromoPremium>(true);
  ASSERT_NE(promo, nullptr);
  EXPECT_FALSE(promo->gameObject()->activeSelf()) << "before mission 8";
  SavedData::SaveInt("mission_8_obj_0", 1);
  // The invitation hid itself at the start, so it is switched on by hand before Check decides
  // again with the mission saved.
  promo->gameObject()->SetActive(true);
  promo->Check();
  EXPECT_TRUE(promo->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(promo->mycanvas->alpha, 1.0f);
  promo->OnPressInfo();
  Step(10);
  auto* store = dynamic_cast<engine::Behaviour*>(bar->GoldPanel.get());
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->gameObject()->activeSelf()) << "the store, at the gold subscription";
  // The purchase makes the player premium, but the test relies on the next Check to hide the
  // invitation.
  Buy(kPremium);
  promo->Check();
  EXPECT_FALSE(promo->gameObject()->activeSelf()) << "a premium player";
}

// customDays counts only for CUSTOM_DAYS; the calendar periods leave it at 0.
struct PeriodCase {
  SubscriptionType type;
  int customDays;
  DateTime bought, ends;
};

// A month or a year later means the same day number, or the month's last day where that number
// doesn't exist: 31 January gives 28 February, or 29 in the leap year 2028, and 29 February 2028
// gives 28 February 2029. The hour of the purchase is kept.
TEST_F(SubscriptionsTest, EachPeriodEndsWhereTheCalendarSays) {
  const auto U = [](int y, int m, int d) { return DateTime(y, m, d, 10, 0, 0, DateTimeKind::Utc); };
  const PeriodCase cases[] = {
      {SubscriptionType::WEEKLY, 0, U(2026, 3, 1), U(2026, 3, 8)},
      {SubscriptionType::MONTHLY, 0, U(2026, 1, 31), U(2026, 2, 28)},
      {SubscriptionType::MONTHLY, 0, U(2028, 1, 31), U(2028, 2, 29)},
      {SubscriptionType::MONTH3, 0, U(2026, 11, 30), U(2027, 2, 28)},
      {SubscriptionType::YEARLY, 0, U(2028, 2, 29), U(2029, 2, 28)},
      {SubscriptionType::CUSTOM_DAYS, 14, U(2026, 3, 1), U(2026, 3, 15)},
  };
  for (const PeriodCase& c : cases) {
    // A bare subscription with these two fields is enough, since the end is worked out from the
    // period and the purchase date.
    Subscription s;
    s.Periodicity = c.type;
    s.CustomDays = c.customDays;
    EXPECT_EQ(SM::ExpirationDate(s, c.bought), c.ends) << static_cast<int>(c.type);
  }
}

}  // namespace
