// The advanced-user pass: a bought level with its cards on the reward screen or in the pending
// rewards, its boosts and the payer mark; a second level replacing the first and restarting the
// hours; the end after its hours, with the level cleared and the boosts reverted; a clock set
// back counting only the seconds the run saw; a restart keeping the pass; the bar's countdown;
// and the content's pass list.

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
#include "engine/ui/graphic.h"
#include "meta/economy/advanced_user.h"
#include "meta/economy/advanced_user_ui.h"
#include "meta/economy/au_control_ui.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/rewards_helper.h"
#include "meta/economy/temporal_boosts_manager.h"
#include "meta/store/iap_manager.h"
#include "tests/support/engine_fixture.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DeviceClock;
using engine::TimeSpan;
using Pairs = std::vector<std::pair<int, int>>;
using U = AdvancedUserUtils;
using C = Centinelas;

// Every test starts at the same fixed UTC moment and moves the clock by hand, so pass hours are
// exact. The passes built by Level share the fixture's two reward records, which lets boosts from
// different passes meet as the same asset.
class AdvancedPassTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A failed assertion inside Prepare returns from Prepare alone; SetUp still goes on to set the
    // clock.
    Prepare();
    DeviceClock::SetUtcNow(start);
  }
  void Prepare() {
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    LoadCartas::initializeCards();
    SavedData::SaveInt("tutorialMenuActivated", 999);
    cap.RewardType = VipRewardType::MAX_ENERGY;
    infinite.RewardType = VipRewardType::INFINITE_ENERGY;
  }
  // A save, then a new run of the game on the same files.
  void Restart() {
    // The save comes first so that the new run finds the level and its date in the files. Prepare
    // does not set the clock, so a test sets it to `now` again after each restart.
    SavedData::saveAllDataLocal();
    RestartEngine();
    Prepare();
  }
  // The reference points straight at `data`, and the boost list compares reward addresses: two
  // boosts made from `cap` count as one asset, while `cap` and `infinite` get an entry each.
  VipReward Boost(VIPRewardData& data, float q) {
    VipReward r;
    r.Reward = engine::AssetRef<VIPRewardData>("", nullptr, &data);
    r.Quantity = q;
    return r;
  }
  // Card amounts grow with the level so that a grant can be traced to its pass: level 2 gives 20
  // of card 992 and 200 of card 991.
  AdvancedUserIAP Level(int level, int hours, float energy) {
    AdvancedUserIAP au;
    au.Id = "au_" + std::to_string(level);
    au.Level = level;
    au.Hours = hours;
    au.Boosts = {Boost(cap, energy)};
    au.Cards = {{992, 10 * level}, {991, 100 * level}};
    return au;
  }
  static Pairs Pending() {
    RewardsHelper::LoadPendingRewards();
    return RewardsHelper::PendingRewards().pendingcards;
  }
  // Keeps `now` and the device clock together; a negative span sets both back.
  void Advance(TimeSpan by) {
    now = now + by;
    DeviceClock::SetUtcNow(now);
  }

  // Declared before `now`, which is initialised from it: members are initialised in declaration
  // order.
  const DateTime start{2026, 3, 1, 10, 0, 0, DateTimeKind::Utc};
  DateTime now = start;
  VIPRewardData cap, infinite;
};

TEST_F(AdvancedPassTest, ABoughtLevelShowsItsCardsListsItsBoostsAndMarksAPayer) {
  AdvancedUserIAP au = Level(1, 24, 15);
  au.OnPurchase();
  EXPECT_EQ(U::GetAULevel(), 1);
  EXPECT_TRUE(au.IsAvailable());
  auto* screen = engine::FindObjectOfType<CanvasUIRecompensa>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->InvokerScene, "ADVANCED_USER");
  EXPECT_EQ(Pending(), (Pairs{{992, 10}, {991, 100}})) << "stored by the screen's builder";
  // The cap becomes the boost's quantity itself.
  EXPECT_EQ(C::player_CurrentMAXenergy(), 15);
  EXPECT_TRUE(IAPManager::IsConsumer());
}

TEST_F(AdvancedPassTest, ALevelDeliveredWithoutItsBuyerOrItsScreenGoesToThePendingRewards) {
  AdvancedUserIAP au = Level(1, 24, 15);
  au.OnPending();
  EXPECT_EQ(engine::FindObjectOfType<CanvasUIRecompensa>(), nullptr);
  EXPECT_EQ(Pending(), (Pairs{{992, 10}, {991, 100}}));

  // Empties what OnPending stored; otherwise the next grant would add two more pairs and the exact
  // comparison would fail.
  RewardsHelper::ConsumePendingRewards();
  const auto roots = engine::Resources::Roots();
  // With the data directory as the only root the reward screen cannot be loaded, which forces the
  // fallback. The roots are put back straight after the purchase.
  engine::Resources::SetRoots({dataDir()});  // no reward screen here
  au.OnPurchase();
  engine::Resources::SetRoots(roots);
  EXPECT_EQ(Pending(), (Pairs{{992, 10}, {991, 100}})) << "the cards are not lost";
  EXPECT_TRUE(LogContains("goes to the pending rewards"));
  EXPECT_EQ(U::GetAULevel(), 1) << "level, date and boosts still apply";
}

TEST_F(AdvancedPassTest, ASecondLevelReplacesTheFirstAndRestartsTheHours) {
  AdvancedUserIAP one = Level(1, 24, 15), two = Level(2, 48, 20);
  // A boost that level 1 lacks, to show that the second pass lists its own kinds as well as
  // replacing the shared one.
  two.Boosts.push_back(Boost(infinite, 1));
  U::ActivateAU(&one, false);
  Advance(TimeSpan(20, 0, 0));
  U::ActivateAU(&two, false);
  EXPECT_EQ(U::GetAULevel(), 2);
  EXPECT_FALSE(one.IsAvailable());
  EXPECT_EQ(C::player_CurrentMAXenergy(), 20) << "the greater quantity of the same asset";
  EXPECT_TRUE(TemporalBoostsManager::IsBoostActive(VipRewardType::INFINITE_ENERGY));
  // Grants are appended in order and pairs of the same card are not merged.
  EXPECT_EQ(Pending(), (Pairs{{992, 10}, {991, 100}, {992, 20}, {991, 200}}));
  // Level 2's 48 hours count from its purchase, 20 hours after level 1's.
  Advance(TimeSpan(47, 0, 0));
  // 67 hours after the start: counted from level 1's purchase, 48 hours would already be over, but
  // counted from level 2's only 47 have passed.
  EXPECT_TRUE(U::IsAUActive(two));
  EXPECT_EQ(U::TimeLeft(two), TimeSpan(1, 0, 0));
}

TEST_F(AdvancedPassTest, TheFirstCheckAfterItsHoursClearsTheLevelAndRevertsItsBoosts) {
  // Base and current cap both start at 10, so the boost's 15 and the return to 10 can be told
  // apart.
  C::setplayer_MAXenergy(10);
  C::setplayer_CurrentMAXenergy(10);
  AdvancedUserIAP au = Level(1, 24, 15);
  U::ActivateAU(&au, false);
  Advance(TimeSpan(23, 59, 59));
  EXPECT_TRUE(U::IsAUActive(au));
  // Reaches exactly 24 hours: the pass holds through 23:59:59 and is over at the full hour count.
  Advance(TimeSpan(0, 0, 1));
  // The query itself ends the pass, so the level and the cap are checked after it.
  EXPECT_FALSE(U::IsAUActive(au));
  EXPECT_EQ(U::GetAULevel(), 0);
  EXPECT_EQ(C::player_CurrentMAXenergy(), 10);
  EXPECT_FALSE(U::IsAUActive(au)) << "ended once";
}

TEST_F(AdvancedPassTest, WithTheClockSetBackOnlyTheSecondsTheRunSawCount) {
  AdvancedUserIAP au = Level(1, 24, 15);
  U::ActivateAU(&au, false);
  Advance(TimeSpan(20, 0, 0));
  // This check is needed for its effect: it records 20 hours as seen, without which the later step
  // back would have nothing to fall behind.
  ASSERT_TRUE(U::IsAUActive(au));  // the latest moment seen: 20 hours in
  Advance(TimeSpan(-10, 0, 0));    // the device clock set back
  // The first check behind the latest moment becomes the point from which the next seconds are
  // counted.
  EXPECT_TRUE(U::IsAUActive(au));
  EXPECT_EQ(U::TimeLeft(au), TimeSpan(4, 0, 0)) << "the first check behind counts nothing";
  Advance(TimeSpan(3, 0, 0));
  EXPECT_TRUE(U::IsAUActive(au));
  // The clock shows 13 hours, but 20 seen before the change plus 3 since make 23, leaving 1 of 24.
  EXPECT_EQ(U::TimeLeft(au), TimeSpan(1, 0, 0));
  Advance(TimeSpan(1, 0, 0));
  EXPECT_FALSE(U::IsAUActive(au)) << "24 hours seen, though the clock shows 14";
  EXPECT_EQ(U::GetAULevel(), 0);
}

TEST_F(AdvancedPassTest, ARestartInsideTheHoursKeepsThePassAndListsItsBoostsAgain) {
  // The pass comes from the content because a check after a restart has only the saved level to
  // find it by.
  const AdvancedUserIAP* au = U::GetAU(1);
  ASSERT_NE(au, nullptr) << "the content's list";
  U::ActivateAU(au, false);
  // Copied before the restart, after which `au` is not used again.
  const int hours = au->Hours;
  Advance(TimeSpan(hours - 1, 0, 0));
  Restart();
  DeviceClock::SetUtcNow(now);
  // Empties the list and reverts the caps, so a boost found afterwards can only come from
  // CheckAdvancedUsers.
  TemporalBoostsManager::ClearAllActiveBoosts();
  EXPECT_FALSE(TemporalBoostsManager::IsBoostActive(VipRewardType::MAX_ENERGY));
  U::CheckAdvancedUsers();
  EXPECT_EQ(U::GetAULevel(), 1);
  EXPECT_TRUE(TemporalBoostsManager::IsBoostActive(VipRewardType::MAX_ENERGY));
  // Completes the full hours, so the pass runs out across the second restart and the first check
  // of the new run must end it.
  Advance(TimeSpan(1, 0, 0));
  Restart();
  DeviceClock::SetUtcNow(now);
  U::CheckAdvancedUsers();
  EXPECT_EQ(U::GetAULevel(), 0);
  EXPECT_FALSE(TemporalBoostsManager::IsBoostActive(VipRewardType::MAX_ENERGY));
}

TEST_F(AdvancedPassTest, TheContentsLevelsJoinTheCatalogueAfterThePacksAndOffers) {
  const auto products = IAPManager::ObtainPurchaseableProducts();
  std::vector<std::string> au;
  for (const auto& p : products)
    if (p->GetProductType() == ProductTypeHelper::AU) au.push_back(p->GetId());
  EXPECT_EQ(au, (std::vector<std::string>{"advanceduser_1", "advanceduser_2"}));
  // Guards front(), which is undefined on an empty vector.
  ASSERT_FALSE(products.empty());
  EXPECT_EQ(products.front()->GetProductType(), ProductTypeHelper::GOLD) << "gold first";
  std::shared_ptr<IPurchaseableProduct> second;
  for (const auto& p : products)
    if (p->GetId() == "advanceduser_2") second = p;
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->IsAvailable());
  // Only the level is written, with no activation: the product already obtained must read the
  // saved level at each call.
  SavedData::SaveInt(U::kLevelKey, 2);
  EXPECT_TRUE(second->IsAvailable()) << "the level held";
}

TEST_F(AdvancedPassTest, TheBarsWidgetCountsDownAndHidesItselfOnceThePassHasEnded) {
  const AdvancedUserIAP* au = U::GetAU(1);
  ASSERT_NE(au, nullptr);
  engine::GameObject* go = engine::GameObject::Create("AUControl");
  auto* widget = go->AddComponent<AUControlUI>();
  engine::GameObject* label = engine::GameObject::Create("Time");
  widget->TimeLabel = label->AddComponent<engine::Text>();
  widget->CheckAU();
  EXPECT_FALSE(go->activeSelf()) << "no pass";
  U::ActivateAU(au, false);
  // Nothing has shown the hidden widget since the pass began; this check turns its object on
  // again.
  widget->CheckAU();
  EXPECT_TRUE(go->activeSelf());
  Step(61);
  EXPECT_EQ(widget->TimeLabel->text, AUControlUI::FormatTimeLeft(U::TimeLeft(*au)));
  // Once any time has passed the whole hours left are one fewer: 72 hours become 2 days and 23
  // hours, and 23 + 24 * 2 = 71.
  EXPECT_EQ(U::TimeLeft(*au).Hours() + 24 * U::TimeLeft(*au).Days(), au->Hours - 1);
  // Moves on from the clock's current time; the fixture's Advance would count from `now`, which
  // Step does not update.
  DeviceClock::Advance(TimeSpan(au->Hours, 0, 0));
  Step(61);  // this step notices the end
  EXPECT_EQ(U::GetAULevel(), 0);
  // The end and the hiding take separate steps: the previous one clears the level, this one finds
  // no pass and hides the object.
  Step(61);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(U::GetAULevel(), 0);
}

TEST_F(AdvancedPassTest, TheBarsInfoPanelShowsThePassAndBackHidesItAndLowersTheCounter) {
  auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
  ASSERT_TRUE(tmpl);
  auto* bar = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIUpper>();
  Step(2);
  const AdvancedUserIAP* au = U::GetAU(1);
  ASSERT_NE(au, nullptr);
  U::ActivateAU(au, false);
  auto* widget = dynamic_cast<AUControlUI*>(bar->AUControl.get());
  ASSERT_NE(widget, nullptr);
  // CheckAU is not called here, so the activation must have reached the widget on its own.
  EXPECT_TRUE(widget->gameObject()->activeSelf()) << "refreshed by the activation";
  widget->ShowAUInfo();
  ASSERT_TRUE(widget->AUInfo->gameObject()->activeSelf());
  EXPECT_EQ(widget->AUInfo->Length->text, "LENGTH: 72 HOURS");
  // Read with the panel open, so the comparison below measures only what the back button takes
  // off.
  const int counter = widget->BacksCounter();
  bar->Press_backButton();
  EXPECT_FALSE(widget->AUInfo->gameObject()->activeSelf());
  EXPECT_EQ(widget->BacksCounter(), counter - 1);
}

struct CountdownCase {
  TimeSpan left;
  const char* text;
};

TEST(AUCountdownFormat, HoursCountWholeDaysAndMinutesAndSecondsHaveTwoDigits) {
  // The first case folds the day into the hours, 24 + 16 = 40; the second shows that hours are not
  // padded while minutes and seconds are.
  const CountdownCase cases[] = {{TimeSpan(1, 16, 5, 9), "40:05:09"},
                                 {TimeSpan(0, 0, 0, 7), "0:00:07"},
                                 {TimeSpan(0, 9, 59, 0), "9:59:00"}};
  for (const CountdownCase& c : cases) EXPECT_EQ(AUControlUI::FormatTimeLeft(c.left), c.text);
}

}  // namespace
