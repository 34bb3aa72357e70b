// The timed crates: the cycle and its waits, the factors that shape a wait, shortening, and the
// widget's countdown, receive-now price, gold payment and claim over the engine's frames.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/ui/graphic.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/crate_stack_ui.h"
#include "meta/economy/crates_data.h"
#include "meta/economy/crates_stack.h"
#include "meta/economy/daily_reward_utils.h"
#include "meta/economy/market_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DeviceClock;

// The crate cycle lives in static state backed by SavedData and is measured against DeviceClock,
// so these tests move the clock instead of sleeping. SetUp pins the clock to a known UTC moment
// before a wait can start.
class CratesStackTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    DeviceClock::SetUtcNow(DateTime(2024, 6, 3, 10, 0, 0, DateTimeKind::Utc));
  }
  // Waits out the current crate: not ready a second before, ready at its end.
  int WaitOut() {
    // Call this at the very start of a wait, right after a reset or a claim, since it advances by
    // the full length. The end is inclusive: a 300 s crate is not ready at 299 s and is ready at
    // 300 s. The clock stays at that end, and the caller has to claim before the next wait.
    const int wait = CratesStack::CurrentCrateTime();
    DeviceClock::Advance(wait - 1.0);
    EXPECT_FALSE(CratesStack::NewCrateAvailable());
    DeviceClock::Advance(1.0);
    EXPECT_TRUE(CratesStack::NewCrateAvailable());
    return wait;
  }
};

// The two lists run in parallel: entry i of each describes step i of the cycle.
struct CycleCase {
  int build;
  std::vector<int> types;
  std::vector<int> waits;
};

// Both builds deliver the same order of types and differ in the ceiling of the wait. Build 169
// climbs to 28800 s at step 7 and stays there, while build 160 stops climbing at 14400 s, reached
// at step 5.
TEST_F(CratesStackTest, TheCycleAndItsWaitsFollowTheInstallsTable) {
  const CycleCase cases[] = {
      {169,
       {0, 2, 0, 0, 1, 0, 0, 1, 0, 0, 2},
       {300, 300, 900, 3600, 7200, 14400, 21600, 28800, 28800, 28800, 28800}},
      {160,
       {0, 2, 0, 0, 1, 0, 0, 1, 0, 0},
       {300, 300, 900, 3600, 7200, 14400, 14400, 14400, 14400, 14400}},
  };
  for (const CycleCase& c : cases) {
    SCOPED_TRACE(c.build);
    SavedData::CleanPlayersData();
    CratesStack::Reset();
    // Saved after the wipe, so that it survives it, and before the first query of the cycle.
    SavedData::SaveInt("idbuild", c.build);
    for (size_t i = 0; i < c.types.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(CratesStack::NextCrateType(0), c.types[i]);
      EXPECT_EQ(WaitOut(), c.waits[i]);
      // A ready crate is reported by its type. The claim takes it back to -1 and moves on to the
      // next step, which the next pass of the loop reads.
      EXPECT_EQ(CratesStack::PendingCrate(), c.types[i]);
      CratesStack::ClaimPendingCrate();
      EXPECT_EQ(CratesStack::PendingCrate(), -1);
    }
  }
}

// Here step is the saved count under TIMES_KEY, which selects the base wait. The expected wait is
// that base times mct, divided by ctsm, and times 0.75 with the premium subscription.
struct WaitCase {
  int step;
  bool premium;
  int mct, ctsm;
  int wait;
};

// Traced for {0, true, 1, 3}: 300 * 0.75 = 225, and 225 / 3 = 75. In the last case a factor of 3
// each way cancels out and the 3600 s base remains. No build is saved here, and the bases used
// match the longer table above.
TEST_F(CratesStackTest, ThePremiumSubscriptionAndTheSpeedFactorsShapeTheWait) {
  const WaitCase cases[] = {
      {0, false, 1, 1, 300},   {0, true, 1, 1, 225},   {0, true, 1, 3, 75},
      {2, true, 1, 1, 675},    {5, true, 1, 1, 10800}, {7, true, 1, 1, 21600},
      {7, false, 3, 1, 86400}, {7, false, 1, 3, 9600}, {3, false, 3, 3, 3600},
  };
  bool premium = false;
  // The hook captures the local by reference, so assigning premium in the loop changes its answer.
  // It is valid only while this test runs.
  Centinelas::hooks().isPremiumSubscriptionActive = [&premium] { return premium; };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.step);
    // The stack keeps loaded values in memory, so it is reset before the saved keys change;
    // otherwise the previous case's step could still be in use.
    CratesStack::Reset();
    SavedData::SaveInt(CratesStack::TIMES_KEY, c.step);
    SavedData::SaveInt("mct", c.mct);
    SavedData::SaveInt("ctsm", c.ctsm);
    premium = c.premium;
    EXPECT_EQ(CratesStack::CurrentCrateTime(), c.wait);
  }
}

// Each call halves what is left, not the original wait: 3600 s becomes 1800 s and then 900 s, with
// the clock standing still.
TEST_F(CratesStackTest, AVideoHalvesWhatRemainsAndWritesOnlyTheStart) {
  SavedData::SaveInt(CratesStack::TIMES_KEY, 3);  // 3600 s
  CratesStack::LoadStackData();
  // The 99 is planted behind the loaded stack, which still holds step 3. If ReduceTime saved the
  // whole stack, 3 would overwrite it and the last check would fail.
  SavedData::SaveInt(CratesStack::TIMES_KEY, 99);  // only the start may be written
  CratesStack::ReduceTime(0.5);
  EXPECT_NEAR(CratesStack::NextFreeCrateTimeLeft().TotalSeconds(), 1800, 1e-3);
  CratesStack::ReduceTime(0.5);
  EXPECT_NEAR(CratesStack::NextFreeCrateTimeLeft().TotalSeconds(), 900, 1e-3);
  EXPECT_EQ(SavedData::LoadInt(CratesStack::TIMES_KEY), 99);
}

// At 100 s of a 300 s wait there is nothing to claim. The saved start matters as much as the
// counters, since moving it would restart the player's wait.
TEST_F(CratesStackTest, AClaimWithoutAReadyCrateChangesNothing) {
  CratesStack::LoadStackData();
  const int64_t start = SavedData::LoadLong(CratesStack::START_TIME_KEY);
  DeviceClock::Advance(100.0);
  CratesStack::ClaimPendingCrate();
  EXPECT_EQ(SavedData::LoadInt(CratesStack::FREQ_KEY), 0);
  EXPECT_EQ(SavedData::LoadInt(CratesStack::TIMES_KEY), 0);
  EXPECT_EQ(SavedData::LoadLong(CratesStack::START_TIME_KEY), start);
}

// A classic row has three deliveries: 600, 600, then the long 23200, after which the row begins
// again. A rare row has two, and the epic wait is the same after each delivery.
TEST_F(CratesStackTest, TheFreeCrateScheduleWaitsLongerAfterTheLastOfARow) {
  CheckFreeCrates::Starting();
  CheckFreeCrates::chekcFreeCrate();
  EXPECT_TRUE(CheckFreeCrates::classicFree) << "a fresh profile's first is free";
  const struct {
    void (*next)();
    const CheckFreeCrates::Kind& kind;
    std::vector<int> waits;  // after each delivery
  } cases[] = {
      {CheckFreeCrates::CalculateNextCofreClassicFree,
       CheckFreeCrates::kClassic,
       {600, 600, 23200, 600}},
      {CheckFreeCrates::CalculateNextCofreRareFree, CheckFreeCrates::kRare, {43200, 86400, 43200}},
      {CheckFreeCrates::CalculateNextCofreEpicFree, CheckFreeCrates::kEpic, {86400, 86400}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.timestampKey);
    for (int wait : c.waits) {
      c.next();
      // The comparison is exact, so it relies on the clock not moving between the delivery and
      // this line.
      EXPECT_EQ(SavedData::LoadLong(c.kind.timestampKey), Centinelas::datetime_now() + wait);
    }
  }
  // Four classic deliveries were made: three complete a row and the fourth is the first of the
  // next, so the counter reads 1.
  EXPECT_EQ(SavedData::LoadInt(CheckFreeCrates::kClassic.counterKey), 1);
  CheckFreeCrates::chekcFreeCrate();
  EXPECT_FALSE(CheckFreeCrates::classicFree);
}

// --- the widget ---

class CrateStackUITest : public CratesStackTest {
 protected:
  // The catalogue is loaded on top of the pinned clock, because a claim opens the reward screen
  // and draws cards for it.
  void SetUp() override {
    CratesStackTest::SetUp();
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    LoadCartas::initializeCards();
    SavedData::SaveInt("tutorialMenuActivated", 999);
  }
  engine::GameObject* Child(engine::GameObject* parent, const char* name) {
    return engine::GameObject::Create(name, parent->transform(), true);
  }
  // The root is created inactive and switched on only once the references are filled in, so the
  // widget does not start with empty fields. The Step then runs its first frame, and callers get a
  // widget already showing a wait.
  CrateStackUI* Make() {
    auto* root = engine::GameObject::Create("CrateStack", nullptr, false);
    auto* row = Child(root, "Row");
    auto* ui = root->AddComponent<CrateStackUI>();
    for (int i = 0; i < 3; ++i) {
      ui->Crates.emplace_back(Child(row, "Crate")->AddComponent<engine::Image>());
      ui->FxCrates.emplace_back(Child(row, "Glow")->AddComponent<engine::Image>());
    }
    for (int i = 0; i < 3; ++i) ui->CrateTypes.push_back({});
    ui->TimeLeft = Child(root, "TimeLeft")->AddComponent<engine::Text>();
    ui->receive_now_obj = Child(root, "ReceiveNow");
    ui->receive_now_prize = Child(root, "Price")->AddComponent<engine::Text>();
    ui->ClaimBt = Child(root, "Claim");
    ui->notif = Child(root, "Notif");
    ui->Data.Load("Data/Crates/CratesData");
    root->SetActive(true);
    Step();
    return ui;
  }
};

// The price is the remaining share of the full price, rounded up, and not below 5. At 142.5 s
// about 157.5 of 300 s remain, so 20 * 0.525 = 10.5 becomes 11. At 250.5 s the share is about 3.3,
// so the floor of 5 applies. With 8.5 s left the offer is hidden.
TEST_F(CrateStackUITest, TheReceiveNowPriceFollowsTheWaitLeftAndHidesInTheLastTenSeconds) {
  CrateStackUI* ui = Make();  // a classic crate: 20 gold at full price, a tick a second
  struct PriceCase {
    double after;  // seconds of the 300 s wait gone
    bool shown;
    int price;
  };
  const PriceCase cases[] = {
      {1.5, true, 20}, {142.5, true, 11}, {250.5, true, 5}, {285.5, true, 5}, {291.5, false, 0}};
  double elapsed = 0;
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(c.after);
    // The table holds times since the start, so only the difference from the previous case is run.
    // The half seconds keep the checks away from the once-a-second tick.
    RunFor(c.after - elapsed);
    elapsed = c.after;
    EXPECT_EQ(ui->receive_now_obj->activeSelf(), c.shown);
    if (c.shown) EXPECT_EQ(ui->real_gold_needed, c.price);
  }
  EXPECT_NE(ui->TimeLeft->text.find("<size=20>"), std::string::npos) << ui->TimeLeft->text;
  EXPECT_FALSE(ui->ClaimBt->activeSelf());
  RunFor(10);
  EXPECT_TRUE(ui->ClaimBt->activeSelf());
  EXPECT_TRUE(ui->notif->activeSelf());
  EXPECT_EQ(ui->TimeLeft->text, "");
}

// The device clock set back a day while a crate waits leaves a day more than its whole wait: the
// crate is still priced at its full price, not at the day's share of it.
TEST_F(CrateStackUITest, AClockSetBackWhileACrateWaitsNeverPricesItAboveItsFullPrice) {
  SavedData::SaveInt("gold", 100);
  CrateStackUI* ui = Make();  // a classic crate: 20 gold at full price
  RunFor(100.5);
  ASSERT_EQ(ui->real_gold_needed, 14);
  // About 86600 s now remain of a 300 s wait. An uncapped share would ask for more than 5700 gold,
  // where the full price is 20.
  DeviceClock::Advance(-86400.0);
  RunFor(1);
  ASSERT_TRUE(ui->receive_now_obj->activeSelf());
  EXPECT_EQ(ui->real_gold_needed, 20);
  EXPECT_EQ(ui->receive_now_prize->text, "20");
  ui->OnPressReceiveNow();
  EXPECT_EQ(Centinelas::gold(), 80);
  EXPECT_EQ(CratesStack::PendingCrate(), 0);
}

TEST_F(CrateStackUITest, TheCountdownReadsNextCrateAndTheWaitLeft) {
  CrateStackUI* ui = Make();
  EXPECT_EQ(ui->TimeLeft->text, "<size=20>NEXT CRATE</size>\n00:05:00");
  // 90061 s is 25 h, 1 min and 1 s: hours run on past 24 instead of dropping the day.
  EXPECT_EQ(CrateStackUI::FormatTimeSpan(engine::TimeSpan::FromSeconds(90061), ":", ":"),
            "25:01:01");
}

// The early press has to leave no trace, which the daily count of exactly 1 at the end confirms as
// well. The button is refreshed by the widget's frame, hence the Step after the claim before
// checking that it is hidden.
TEST_F(CrateStackUITest, AClaimOpensTheCrateOnTheRewardScreenAndCountsForTheDailyTask) {
  CrateStackUI* ui = Make();
  ui->OnClaim();  // nothing ready: nothing opens
  EXPECT_EQ(engine::FindObjectOfType<CanvasUIRecompensa>(), nullptr);
  RunFor(301);
  ASSERT_TRUE(ui->ClaimBt->activeSelf());
  ui->OnClaim();
  auto* screen = engine::FindObjectOfType<CanvasUIRecompensa>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->InvokerScene, "CRATE");
  EXPECT_FALSE(screen->RandomSortedCards.empty());
  EXPECT_EQ(DailyRewardUtils::GetDailyValue("DAILY_REWARDS_CRATES"), 1);
  EXPECT_EQ(CratesStack::PendingCrate(), -1);
  EXPECT_EQ(SavedData::LoadInt(CratesStack::FREQ_KEY), 1);
  Step();
  EXPECT_FALSE(ui->ClaimBt->activeSelf()) << "the next wait runs";
}

// A fresh classic crate costs 20, so 3 gold is not enough. The press must neither take part of the
// gold nor release the crate.
TEST_F(CrateStackUITest, ShortOfGoldTheReceiveNowTakesNothing) {
  SavedData::SaveInt("gold", 3);
  CrateStackUI* ui = Make();
  ui->OnPressReceiveNow();
  EXPECT_EQ(Centinelas::gold(), 3);
  EXPECT_EQ(CratesStack::PendingCrate(), -1);
}

TEST_F(CrateStackUITest, AKillAfterReceiveNowKeepsTheGoldTakenAndTheCrateBought) {
  SavedData::SaveInt("gold", 100);
  // One crate already delivered makes the next one type 2, the epic at 150 gold, while the
  // untouched step count keeps the wait at 300 s. It is saved before Make so that the widget
  // starts on that crate.
  SavedData::SaveInt(CratesStack::FREQ_KEY, 1);
  CrateStackUI* ui = Make();
  RunFor(150.5);
  const int price = ui->real_gold_needed;
  ASSERT_EQ(price, 75);  // half of the epic crate's 150
  ui->OnPressReceiveNow();
  EXPECT_EQ(Centinelas::gold(), 100 - price);
  RunFor(1);
  EXPECT_TRUE(ui->ClaimBt->activeSelf()) << "the row slides home, then the claim shows";

  // The game is killed: a new start over the same files.
  RestartEngine();
  // After the restart ui no longer belongs to the running engine, so the checks read saved state
  // alone. Gold and crate must both have been stored, or the player would have paid for nothing or
  // received a crate for free.
  EXPECT_EQ(Centinelas::gold(), 100 - price);
  EXPECT_EQ(CratesStack::PendingCrate(), 2);
}

}  // namespace
