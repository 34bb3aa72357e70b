// The store's video rewards: the cash video's amounts and allowance, the crate's half-time video
// behind the channel's video, and the triple-speed crate purchase.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_exit_manager.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/crate_stack_ui.h"
#include "meta/economy/crates_stack.h"
#include "meta/economy/market_controller.h"
#include "meta/economy/tests/fake_videos.h"
#include "meta/store/purchase_error_ui.h"
#include "meta/store/purchaser.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "meta/store/video_rewards.h"
#include "platform/channel/channel_ad_bridge.h"
#include "platform/store/store_client.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DeviceClock;

class VideoRewardsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    DeviceClock::SetUtcNow(DateTime(2024, 6, 3, 10, 0, 0, DateTimeKind::Utc));
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    LoadCartas::initializeCards();
    SavedData::SaveInt("tutorialMenuActivated", 999);
    SavedData::SaveInt("mission_trendesierto_2_obj_0", 1);
    engine::Application::setInternetReachability(
        engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  // The market scene, where the three widgets live.
  void Load() {
    engine::SceneManager::LoadScene("market");
    Step(2);
  }
  // The market under a store that answers as the test tells it (`store`), with the speed
  // purchase (`speed`) on sale once the store has given its price.
  void LoadWithTheSpeedOnSale() {
    store = new LocalStoreClient();
    StoreClient::Install(std::unique_ptr<StoreClient>(store));
    Load();
    speed = engine::FindObjectOfType<PurchaseSpeedCrates>();
    ASSERT_NE(speed, nullptr);
    speed->UpdatePack();
    RunFor(1.5);
  }
  static CanvasUIRecompensa* Screen() { return engine::FindObjectOfType<CanvasUIRecompensa>(); }
  static float Alpha(const engine::Ref<engine::CanvasGroup>& g) { return g.get()->alpha; }
  coverline::testing::FakeVideos videos;
  LocalStoreClient* store = nullptr;  // owned by the store client's slot
  PurchaseSpeedCrates* speed = nullptr;
};

TEST_F(VideoRewardsTest, TheSecondCashVideoEverPaysTheTopAmountAndTheFifthEndsTheDay) {
  Load();
  auto* cash = engine::FindObjectOfType<CanvasGoldVideoReward>();
  ASSERT_NE(cash, nullptr);
  EXPECT_EQ(Alpha(cash->RootCanvas), 1.0f);
  const std::set<int> table = {2500, 3000, 3500, 5000, 10000};
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    cash->RequestVideo();
    Step(3);
    CanvasUIRecompensa* screen = Screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->RandomSortedCards.size(), 1u);
    EXPECT_EQ(screen->RandomSortedCards[0].card_info->id, 991);
    const int amount = screen->RandomSortedCards[0].num_cards;
    if (n == 2)
      EXPECT_EQ(amount, 10000);
    else
      EXPECT_TRUE(table.count(amount)) << amount;
    engine::Destroy(screen->gameObject());
    RunFor(2.1);
  }
  EXPECT_EQ(SavedData::LoadInt("videocounter"), 5);
  EXPECT_EQ(Alpha(cash->RootCanvas), 0.0f) << "the day's five are used";
  DeviceClock::Advance(engine::TimeSpan::FromHours(24));
  cash->checkVideos();
  EXPECT_EQ(Alpha(cash->RootCanvas), 1.0f);
  EXPECT_EQ(SavedData::LoadInt("vpdgl"), 5);
}

TEST_F(VideoRewardsTest, AnUnfinishedCashVideoPaysNothing) {
  Load();
  auto* cash = engine::FindObjectOfType<CanvasGoldVideoReward>();
  ASSERT_NE(cash, nullptr);
  videos.result = IRewardedVideos::kSkipped;
  cash->RequestVideo();
  Step(3);
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_TRUE(cash->VideoNotAvailable->activeSelf());
  EXPECT_EQ(SavedData::LoadInt("vpdgl", 5), 5);
  EXPECT_EQ(SavedData::LoadInt("videocounter"), 0);
}

TEST_F(VideoRewardsTest, WithoutTheNetworkOrTheObjectiveTheCashVideoStaysHidden) {
  const struct { bool reachable, objective; } cases[] = {{false, true}, {true, false}};
  for (const auto& c : cases) {
    engine::Application::setInternetReachability(
        c.reachable ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                    : engine::NetworkReachability::NotReachable);
    SavedData::SaveInt("mission_trendesierto_2_obj_0", c.objective ? 1 : 0);
    Load();
    auto* cash = engine::FindObjectOfType<CanvasGoldVideoReward>();
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(Alpha(cash->RootCanvas), 0.0f);
    EXPECT_FALSE(cash->RootCanvas->interactable);
  }
}

TEST_F(VideoRewardsTest, TheChannelsShowClickAndSuccessOfOneVideoHalveTheWaitOnce) {
  auto* bridge = dynamic_cast<LocalChannelAdBridge*>(&ChannelAdBridge::Get());
  ASSERT_NE(bridge, nullptr);
  bridge->scripted = {{ChannelAdEvent::Show, ChannelAdEvent::Click, ChannelAdEvent::Succ}};
  SavedData::SaveInt(CratesStack::TIMES_KEY, 3);  // a 3600 s wait
  Load();
  auto* half = engine::FindObjectOfType<CanvasVideoRewardCrateHalfTime>();
  ASSERT_NE(half, nullptr);
  RunFor(1.5);  // the crate widget shows its receive-now offer, and the video widget with it
  EXPECT_TRUE(half->gameObject()->activeSelf());
  half->RequestVideo();
  half->RequestVideo();  // pressed again while the channel answers: nothing more
  bridge->WaitIdle();
  RunFor(1.5);
  EXPECT_EQ(videos.shown, 1);
  EXPECT_NEAR(CratesStack::NextFreeCrateTimeLeft().TotalSeconds(), 1798, 3);
  EXPECT_EQ(SavedData::LoadInt("vprtl"), 4);
  RunFor(2.1);
  EXPECT_TRUE(half->VideoButton->activeSelf());
}

TEST_F(VideoRewardsTest, TheFifthHalfTimeVideoLeavesTheWaitForTheNextDay) {
  SavedData::SaveInt(CratesStack::TIMES_KEY, 7);  // 28800 s
  Load();
  auto* half = engine::FindObjectOfType<CanvasVideoRewardCrateHalfTime>();
  ASSERT_NE(half, nullptr);
  auto* bridge = dynamic_cast<LocalChannelAdBridge*>(&ChannelAdBridge::Get());
  for (int i = 0; i < 5; ++i) {
    half->RequestVideo();
    bridge->WaitIdle();
    RunFor(3.5);
  }
  EXPECT_EQ(videos.shown, 5);
  EXPECT_TRUE(half->VideoWaitToMoreVideos->activeSelf());
  EXPECT_FALSE(half->RootCanvas->interactable);
  EXPECT_NE(half->VideoWaitToMoreVideos_text->text.find("WAIT"), std::string::npos)
      << half->VideoWaitToMoreVideos_text->text;
  EXPECT_NEAR(CratesStack::NextFreeCrateTimeLeft().TotalSeconds(), 28800 / 32.0, 30);
}

TEST_F(VideoRewardsTest, TheSpeedPurchaseMakesEveryWaitThreeTimesShorter) {
  Load();
  auto* speed = engine::FindObjectOfType<PurchaseSpeedCrates>();
  ASSERT_NE(speed, nullptr);
  EXPECT_FALSE(speed->RootOBJ->activeSelf()) << "offered only to the triple-speed group";
  speed->UpdatePack();
  ASSERT_TRUE(speed->isUpdateinfo);
  RunFor(1.5);
  speed->Purchase_Click();
  RunFor(0.5);
  EXPECT_EQ(SavedData::LoadInt("ctsm"), 3);
  EXPECT_TRUE(SavedData::LoadBool("speed_crates_purchased"));
  EXPECT_FALSE(speed->RootOBJ->activeSelf());
  auto* crates = engine::FindObjectOfType<CrateStackUI>();
  ASSERT_NE(crates, nullptr);
  EXPECT_EQ(crates->CrateSpeedMultiplier, 3);
  SavedData::SaveInt(CratesStack::TIMES_KEY, 7);
  CratesStack::Reset();
  EXPECT_EQ(CratesStack::CurrentCrateTime(), 9600);
}

// The speed bought with nobody waiting for the store's answer: a payment that comes later (the
// store's deferred purchase), and an answer that comes once the widget has gone with its scene.
// Both are paid for, so both make every crate faster, and the save after the grant keeps it; the
// deferral itself takes the connecting panel away.
TEST_F(VideoRewardsTest, ASpeedPurchaseCompletedWithNoWidgetWaitingStillMakesTheCratesFaster) {
  using Answer = LocalStoreClient::PurchaseAnswer;
  ASSERT_NO_FATAL_FAILURE(LoadWithTheSpeedOnSale());

  store->answers.push_back({Answer::Kind::Defer});
  speed->Purchase_Click();
  RunFor(0.5);
  EXPECT_EQ(SavedData::LoadInt("ctsm", 1), 1) << "the payment has not come";
  EXPECT_EQ(AppExitManager::Instance()->connectingCount(), 0) << "the store has answered";
  EXPECT_FALSE(AppExitManager::IsNativePopupOnForeground());
  store->CompleteDeferred();
  Step();
  EXPECT_EQ(SavedData::LoadInt("ctsm", 1), 3);
  EXPECT_TRUE(SavedData::LoadBool("speed_crates_purchased"));

  SavedData::SaveInt("ctsm", 1);
  SavedData::SaveBool("speed_crates_purchased", false);
  store->answers.push_back({Answer::Kind::Hold});
  speed->Purchase_Click();
  RunFor(0.5);
  engine::Destroy(speed->gameObject());
  Step();
  store->CompleteHeld();
  Step();
  EXPECT_EQ(SavedData::LoadInt("ctsm", 1), 3);
  EXPECT_TRUE(SavedData::LoadBool("speed_crates_purchased"));

  // A new start over the same files.
  RestartEngine();
  EXPECT_EQ(SavedData::LoadInt("ctsm", 1), 3);
}

// The speed's payment fails and the error panel's retry buys it: the retry's grant is the
// product's own, so it must make the crates faster too, where the paid retry set nothing.
TEST_F(VideoRewardsTest, ASpeedPurchaseBoughtByTheErrorPanelsRetryMakesTheCratesFaster) {
  using Answer = LocalStoreClient::PurchaseAnswer;
  ASSERT_NO_FATAL_FAILURE(LoadWithTheSpeedOnSale());
  store->answers.push_back({Answer::Kind::Fail, StorePurchaseFailure::PaymentDeclined});
  speed->Purchase_Click();
  RunFor(0.5);
  EXPECT_EQ(SavedData::LoadInt("ctsm", 1), 1);
  auto* panel = dynamic_cast<PurchaseErrorUI*>(CanvasUIUpper::instance()->PErrorUI.get());
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->gameObject()->activeSelf());
  panel->OnRetry();
  RunFor(0.5);
  EXPECT_EQ(SavedData::LoadInt("ctsm", 1), 3);
  EXPECT_TRUE(SavedData::LoadBool("speed_crates_purchased"));
  EXPECT_EQ(store->purchases.size(), 2u);
}

}  // namespace
