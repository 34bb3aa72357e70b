// The piggy bank of the result screen: 10 gold a star (at most four) up to the cap of the pack on
// offer, the label counting up, the 24-hour window once full, and its sale through the video and
// the store: a purchase pays the bank and empties it in the grant's own save, a failed or
// cancelled one leaves it as it was.

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_exit_manager.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/piggybank.h"
#include "meta/economy/rewards_helper.h"
#include "meta/store/purchaser.h"
#include "platform/channel/channel_ad_bridge.h"
#include "platform/store/store_client.h"
#include "tests/support/engine_fixture.h"
#include "ui/canvas_ui_final.h"
#include "ui/rank/coinsfollow.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using Answer = LocalStoreClient::PurchaseAnswer;
using E = ChannelAdEvent;
using Pairs = std::vector<std::pair<int, int>>;

// Puts the upper bar and the result screen into a fresh engine, then drives the bank through
// Activate (stars in) and Purchase_Click (gold out, by way of the video and the store). The saved
// "piggy" value is what counts; the label, the flights and the countdown only show it. After
// Restart the helpers work on newly created objects, because Prepare fetches every pointer again.
class PiggyBankTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Prepare();
  }
  void Prepare() {
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    LoadCartas::initializeCards();
    SavedData::SaveInt("tutorialMenuActivated", 999);
    SavedData::SaveInt("mission_9_nplayed_OK", 1);  // the piggy packs open after mission_9
    // The casts reach the local store and ad bridge, whose answers a test can script. They are
    // looked up on each Prepare because a restart may leave the old pointers dangling.
    store = dynamic_cast<LocalStoreClient*>(&StoreClient::Get());
    bridge = dynamic_cast<LocalChannelAdBridge*>(&ChannelAdBridge::Get());
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
    ASSERT_TRUE(tmpl);
    bar = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIUpper>();
    // The bar goes in before the result screen and gets two frames, in which the purchaser starts
    // and the store connects; a purchase needs that connection.
    Step(2);
    // The bank as the result screen holds it.
    auto final = engine::Resources::Load<engine::Template>("CentinelasPrefabs/CanvasUIFinal");
    ASSERT_TRUE(final);
    screen = engine::Instantiate(final->root())->GetComponent<CanvasUIFinal>();
    ASSERT_NE(screen, nullptr);
    // The screen keeps the bank behind a more general reference, so the cast is needed to reach
    // the fields the tests read. The ASSERT stops a test before it would use a null bank.
    bank = dynamic_cast<piggybank*>(screen->mypiggybank.get());
    ASSERT_NE(bank, nullptr);
  }
  void Restart() {
    RestartEngine();
    Prepare();
  }
  bool PanelShown() const { return bank->rootobj->gameObject()->activeSelf(); }
  bool TimeShown() const { return bank->timeobj->activeSelf(); }
  std::string Gold() const { return bank->goldText->text; }
  // Counts the active flights that are marked as lost, each true adding 1. The fill tests expect
  // it to equal Flights when the bank gained nothing and to be 0 when it gained anything at all.
  int FlightsToLose() const {
    int n = 0;
    for (const auto& c : bank->particlesfollows) n += c->gameObject()->activeSelf() && c->islose;
    return n;
  }
  int Flights() const {
    int n = 0;
    for (const auto& c : bank->particlesfollows) n += c->gameObject()->activeSelf();
    return n;
  }
  // The order matters: the click starts the video, WaitIdle waits until the bridge has given its
  // events, Step lets the game take them in, and the last 1.1 seconds let the timed part of the
  // purchase finish.
  void BuyThroughTheVideo() {
    bank->Purchase_Click();
    bridge->WaitIdle();
    Step();
    RunFor(1.1);
  }
  static Pairs Pending() {
    RewardsHelper::LoadPendingRewards();
    return RewardsHelper::PendingRewards().pendingcards;
  }

  // None of these is owned here. The store and the bridge belong to their services and the rest to
  // the scene, so they must not be deleted by a test.
  LocalStoreClient* store = nullptr;
  LocalChannelAdBridge* bridge = nullptr;
  CanvasUIUpper* bar = nullptr;
  CanvasUIFinal* screen = nullptr;
  piggybank* bank = nullptr;
};

// One fill of the bank: after is before + 10 for each star, with at most four stars counted, cut
// off at the cap of the pack on offer. full says whether the result has reached that cap.
struct FillCase {
  const char* name;
  int bought;  // piggy packs bought once before: the cap on offer is MaxOro[bought]
  int before;
  int stars;
  int after;
  bool full;  // the window's countdown shows
};
std::ostream& operator<<(std::ostream& os, const FillCase& c) {
  return os << c.name;
}

class PiggyFillTest : public PiggyBankTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(PiggyFillTest, StarsFillTheBankUpToTheCapOfThePackOnOffer) {
  const FillCase& c = GetParam();
  const char* names[] = {"piggy_250", "piggy_2500"};
  // Marks the first packs as bought, so the next one is on offer. There are two names, so bought
  // may be 0, 1 or 2; with 2 the third pack is on offer.
  for (int i = 0; i < c.bought; ++i)
    SavedData::SaveBool(std::string(names[i]) + "_purchased", true);
  SavedData::SaveInt("piggy", c.before);
  bank->Activate(c.stars);
  ASSERT_TRUE(PanelShown());
  // Packs are offered in order, so the index of the selected one equals the number already bought.
  EXPECT_EQ(bank->indiceSelectedPack, c.bought);
  // The saved value is final as soon as Activate returns. The counting that follows changes only
  // the label, so leaving the screen early loses no gold.
  EXPECT_EQ(SavedData::LoadInt("piggy"), c.after);
  EXPECT_EQ(bank->cantidadOro, c.after);
  EXPECT_EQ(bank->PrizeBtText->text, "看视频得奖励");
  const int stars = std::min(c.stars, 4);
  EXPECT_EQ(Flights(), stars);
  // Flights are lost all together or not at all. From 245 with two stars only 5 of the 20 fit, yet
  // neither flight is marked as lost; from 250 with three stars all three are.
  EXPECT_EQ(FlightsToLose(), c.after == c.before ? stars : 0);
  EXPECT_EQ(Gold(), std::to_string(c.after == c.before ? c.after : c.before)) << "before counting";
  EXPECT_EQ(TimeShown(), c.full);
  // The label still shows the old amount after 0.9 seconds, lies strictly between the two amounts
  // at 2.1 and has arrived by 3.1.
  RunFor(0.9);
  EXPECT_EQ(Gold(), std::to_string(c.after == c.before ? c.after : c.before));
  RunFor(1.2);  // halfway through the count
  if (c.after > c.before) {
    const int shown = std::stoi(Gold());
    EXPECT_GT(shown, c.before);
    EXPECT_LT(shown, c.after);
  }
  RunFor(1.0);
  EXPECT_EQ(Gold(), std::to_string(c.after));
}

// The caps at work: 245 + 20 = 265 is cut to 250, and 4990 + 40 = 5030 to 5000. Once the first
// pack is bought, 250 is no longer full and grows to 290. Reaching a cap exactly, as in 2490 + 10
// = 2500, also counts as full.
INSTANTIATE_TEST_SUITE_P(
    Bank, PiggyFillTest,
    ::testing::Values(FillCase{"EmptyThreeStars", 0, 0, 3, 30, false},
                      FillCase{"NoStars", 0, 40, 0, 40, false},
                      FillCase{"FiveStarsCountAsFour", 0, 0, 5, 40, false},
                      FillCase{"NearlyFullStopsAtTheCap", 0, 245, 2, 250, true},
                      FillCase{"FullGainsNothing", 0, 250, 3, 250, true},
                      FillCase{"SecondPackHasAHigherCap", 1, 250, 4, 290, false},
                      FillCase{"SecondPackFull", 1, 2490, 1, 2500, true},
                      FillCase{"ThirdPack", 2, 4990, 4, 5000, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the mission no piggy pack is open, so there is no cap to fill up to. Activate then adds
// nothing: the three stars would have made 50.
TEST_F(PiggyBankTest, WithoutAnOpenPackThePanelStaysHiddenAndTheBankUnchanged) {
  SavedData::RemoveData("mission_9_nplayed_OK");
  SavedData::SaveInt("piggy", 20);
  bank->Activate(3);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(SavedData::LoadInt("piggy"), 20);
}

// The fixture has already saved mission_9_nplayed_OK, which opens the packs, but the result screen
// looks at mission_9_obj_0. The two showings end at 20 and not at 40, so the hidden one gave no
// gold.
TEST_F(PiggyBankTest, TheResultScreenWakesTheBankOnlyAfterMissionNine) {
  screen->totalstars = 2;
  screen->ShowCanvas(0);
  EXPECT_FALSE(PanelShown());
  SavedData::SaveInt("mission_9_obj_0", 1);
  screen->ShowCanvas(0);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(SavedData::LoadInt("piggy"), 20);
}

TEST_F(PiggyBankTest, AFullBanksWindowRestartsWhenOverAndCountsDownOtherwise) {
  SavedData::SaveInt("piggy", 250);
  const int64_t now = Centinelas::datetime_now();
  // The window's start is saved in seconds. 25 hours ago lies beyond the 24-hour window, so this
  // Activate saves a new start and keeps the countdown hidden.
  SavedData::SaveInt("piggy_lastime", static_cast<int>(now - 25 * 3600));
  bank->Activate(1);
  Step(2);
  EXPECT_EQ(bank->TimeLeftText->text, "00:00:00");
  EXPECT_FALSE(TimeShown()) << "a new window starts, hidden this time";
  EXPECT_EQ(SavedData::LoadInt("piggy_lastime"), static_cast<int>(now));

  engine::DeviceClock::Advance(2 * 3600.0);  // the next result screen, two hours later
  bank->Activate(1);
  Step(2);
  EXPECT_TRUE(TimeShown());
  // Two of the 24 hours have passed since the new start, which leaves 22. The second Activate must
  // not move the start, or the label would be back at 24 hours.
  EXPECT_EQ(bank->TimeLeftText->text, "22:00:00");
}

TEST_F(PiggyBankTest, ABoughtBankIsPaidOnceAndEmptiedInTheGrantsSave) {
  // The last pack sells again and again: the fault was that it paid the full bank every time.
  SavedData::SaveBool("piggy_250_purchased", true);
  SavedData::SaveBool("piggy_2500_purchased", true);
  // 4960 + 40 reaches the third pack's cap of 5000 exactly, so the bank is full when it is sold.
  SavedData::SaveInt("piggy", 4960);
  bank->Activate(4);
  ASSERT_EQ(SavedData::LoadInt("piggy"), 5000);
  BuyThroughTheVideo();
  auto* rewards = engine::FindObjectOfType<CanvasUIRecompensa>();
  ASSERT_NE(rewards, nullptr);
  EXPECT_EQ(rewards->InvokerScene, "PACK");
  EXPECT_FALSE(PanelShown()) << "bought: the panel hides";
  EXPECT_EQ(AppExitManager::Instance()->connectingCount(), 0);

  Restart();  // a stop right after the grant's save
  EXPECT_EQ(SavedData::LoadInt("piggy"), 0);
  // The whole bank arrives as one line of card 992. Together with the zero above, this shows that
  // paying and emptying were saved together: a stop between them could otherwise pay twice or lose
  // the gold.
  EXPECT_EQ(Pending(), (Pairs{{992, 5000}}));
  bank->Activate(1);
  EXPECT_EQ(SavedData::LoadInt("piggy"), 10) << "the bank starts over";
}

// channel lists the events the video gives, and store the answer to the purchase that follows. The
// store has an answer only in the cases where the video succeeds, since otherwise it is never
// asked.
struct FailCase {
  const char* name;
  std::vector<E> channel;
  std::optional<Answer> store;
};
std::ostream& operator<<(std::ostream& os, const FailCase& c) {
  return os << c.name;
}
class PiggyFailTest : public PiggyBankTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(PiggyFailTest, APurchaseThatDoesNotGoThroughLeavesTheBankAsItWas) {
  const FailCase& c = GetParam();
  // One inner list is used up per video, so a single list scripts exactly the one purchase made
  // here.
  bridge->scripted = {c.channel};
  if (c.store) store->answers.push_back(*c.store);
  SavedData::SaveInt("piggy", 100);
  bank->Activate(2);
  BuyThroughTheVideo();
  RunFor(1);
  // 100 plus the two stars' 20: the gold earned before the purchase stays, and the failed sale
  // takes nothing.
  EXPECT_EQ(SavedData::LoadInt("piggy"), 120);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(engine::FindObjectOfType<CanvasUIRecompensa>(), nullptr);
  EXPECT_EQ(AppExitManager::Instance()->connectingCount(), 0);
}

// Covers a failure at each stage. A video that was shown and then closed without Succ counts as
// not watched, just like one that ends in an error.
INSTANTIATE_TEST_SUITE_P(
    Bank, PiggyFailTest,
    ::testing::Values(FailCase{"VideoClosed", {E::Show, E::Close}, std::nullopt},
                      FailCase{"VideoError", {E::Error}, std::nullopt},
                      FailCase{"StoreCancelled",
                               {E::Succ},
                               Answer{Answer::Kind::Fail, StorePurchaseFailure::UserCancelled}},
                      FailCase{"StoreFailed",
                               {E::Succ},
                               Answer{Answer::Kind::Fail, StorePurchaseFailure::PaymentDeclined}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
