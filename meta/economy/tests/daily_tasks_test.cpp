// The daily tasks and their screen: each comparison at its boundary, the latched completion, the
// reset at local midnight, the claim paying the prizes times the daily-task multiplier once,
// the order of the rows, the prize slots and badges, and the blinking time left.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/economy/daily_reward_item_ui.h"
#include "meta/economy/daily_reward_utils.h"
#include "meta/economy/daily_rewards_ui.h"
#include "tests/support/engine_fixture.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DeviceClock;

// Runs the daily tasks on two levels: the comparison, latch and time-left checks call
// DailyRewardUtils directly, while the others open the real screen found through the upper bar.
// Both levels share the saved counters, the completed and claimed marks and the device clock, so
// what a test writes through the utilities is what the screen shows when it opens. A screen test
// therefore makes the bar, swaps in its own task list, saves the day, writes counters and marks,
// and only then calls Open. Rows belong to one opening and have to be looked up again after the
// next.
DailyReward Task(int id, const char* counter, int quantity, ComparisonTypeEnum cmp) {
  DailyReward r;
  r.RewardID = id;
  r.VariableToCheckName = counter;
  r.Quantity = quantity;
  r.Comparison = cmp;
  r.Description = "DAILY_TASK_MISSIONS";
  return r;
}

struct CompareCase {
  const char* name;
  ComparisonTypeEnum cmp;
  bool below, at, above;  // complete with the counter at target - 1, target, target + 1
};
std::ostream& operator<<(std::ostream& os, const CompareCase& c) {
  return os << c.name;
}
// Needs no bar, list or clock setting: CheckCompletion is judged from a saved counter and the task
// alone.
class DailyTaskCompareTest : public coverline::testing::EngineTest,
                             public ::testing::WithParamInterface<CompareCase> {};

TEST_P(DailyTaskCompareTest, ATaskCompletesOnItsComparisonAtTheBoundary) {
  const CompareCase& c = GetParam();
  const DailyReward task = Task(1, "DAILY_REWARDS_KILLS", 3, c.cmp);
  // Indexed by v - 2, so with the target at 3 the counter 2 reads below, 3 reads at and 4 reads
  // above. Changing the target means changing the loop bounds and this offset together.
  const bool expected[] = {c.below, c.at, c.above};
  for (int v = 2; v <= 4; ++v) {
    // SaveInt overwrites the counter instead of adding to it, so each pass tests exactly v
    // whatever the pass before left.
    SavedData::SaveInt("DAILY_REWARDS_KILLS", v);
    EXPECT_EQ(DailyRewardUtils::CheckCompletion(task), expected[v - 2]) << "counter " << v;
  }
}

// The last argument turns the case name into part of the test name, and GoogleTest accepts only
// letters, digits and underscores there, each name once.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, DailyTaskCompareTest,
    ::testing::Values(CompareCase{"LT", ComparisonTypeEnum::LT, true, false, false},
                      CompareCase{"LE", ComparisonTypeEnum::LE, true, true, false},
                      CompareCase{"EQ", ComparisonTypeEnum::EQ, false, true, false},
                      CompareCase{"GT", ComparisonTypeEnum::GT, false, false, true},
                      CompareCase{"GE", ComparisonTypeEnum::GE, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

class DailyTasksTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Noon at offset zero puts local midnight twelve hours away on either side, so a test that
    // leaves the clock alone stays within one day.
    DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 12, 0, 0, DateTimeKind::Utc));
    SavedData::SaveInt("mission_8_obj_0", 1);
  }
  // A failed ASSERT leaves only this helper, not the calling test, and screen then stays null.
  void MakeBar() {
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
    ASSERT_NE(tmpl, nullptr);
    bar = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIUpper>();
    // One frame runs before the bar's screen reference is read.
    Step();
    // The cast gives null when the bar holds a screen of another type, which the assertion below
    // then reports.
    screen = dynamic_cast<DailyRewardsUI*>(bar->DailyRewards.get());
    ASSERT_NE(screen, nullptr);
  }
  // The screen with its own list instead of the content's.
  void Use(std::vector<DailyReward> tasks) {
    // Needs MakeBar first, since screen is null until then. The rows are checked only after a
    // later Open.
    auto list = std::make_shared<DailyRewardsList>();
    list->Rewards = std::move(tasks);
    screen->setRewards(list);
  }
  // Keeps the order of dritems, which is the display order that the sorting test compares.
  std::vector<int> RowIds() const {
    std::vector<int> ids;
    for (const auto& row : screen->dritems) ids.push_back(row.get()->Data().RewardID);
    return ids;
  }
  // Gives the first row with this id, or null when there is none. The pointer is good for the
  // current opening only.
  DailyRewardItemUI* Row(int id) const {
    for (const auto& row : screen->dritems)
      if (row.get()->Data().RewardID == id) return row.get();
    return nullptr;
  }
  CanvasUIUpper* bar = nullptr;
  DailyRewardsUI* screen = nullptr;
};

TEST_F(DailyTasksTest, CompletionIsLatchedForTheDayAfterTheCounterMovesOn) {
  const std::vector<DailyReward> tasks = {
      Task(1, "DAILY_REWARDS_ASSAULT", 1, ComparisonTypeEnum::EQ)};
  DailyRewardUtils::AddDailyValue("DAILY_REWARDS_ASSAULT", 1);
  // Asked while the counter is 1, the one value at which EQ against 1 holds.
  EXPECT_TRUE(DailyRewardUtils::CheckPendingRewards(tasks));
  DailyRewardUtils::AddDailyValue("DAILY_REWARDS_ASSAULT", 1);
  // The live comparison now sees 2 against 1 and fails, yet the two other queries still answer
  // yes. CheckCompletion tells the present state, IsCompleted the state remembered for the day.
  EXPECT_FALSE(DailyRewardUtils::CheckCompletion(tasks[0]));
  EXPECT_TRUE(DailyRewardUtils::CheckPendingRewards(tasks));
  EXPECT_TRUE(DailyRewardUtils::IsCompleted(tasks[0]));
}

struct MidnightCase {
  const char* name;
  int utcOffsetHours;
  int checkHourUtc, checkMinuteUtc;  // on the day after 2026-03-10 12:00 UTC unless negative
  // Added to the 10th: 0 keeps the check on March 10th and 1 puts it on the 11th.
  int dayOffset;
  bool reset;
};
std::ostream& operator<<(std::ostream& os, const MidnightCase& c) {
  return os << c.name;
}
class DailyTasksMidnightTest : public DailyTasksTest,
                               public ::testing::WithParamInterface<MidnightCase> {};

TEST_P(DailyTasksMidnightTest, OpeningTheScreenAfterLocalMidnightResetsCountersAndClaims) {
  const MidnightCase& c = GetParam();
  // Set before SaveDay so that the saved day and the later check use the same local time. Noon UTC
  // is 21:00 at +9 and 04:00 at -8.
  DeviceClock::SetUtcOffset(engine::TimeSpan(c.utcOffsetHours, 0, 0));
  MakeBar();
  const DailyReward task = Task(1, "DAILY_REWARDS_MISSIONS", 1, ComparisonTypeEnum::GE);
  Use({task});
  // The day is saved before the counter and the claim are written, so both belong to the day that
  // may or may not have ended by the time of the check.
  DailyRewardUtils::SaveDay();
  DailyRewardUtils::AddDailyValue("DAILY_REWARDS_MISSIONS", 2);
  DailyRewardUtils::SetClaimed(task);
  DeviceClock::SetUtcNow(
      DateTime(2026, 3, 10 + c.dayOffset, c.checkHourUtc, c.checkMinuteUtc, 0, DateTimeKind::Utc));
  // Only the clock has moved since the claim. Any reset has to happen inside Open, before the rows
  // are built, or the label would still show the old count.
  screen->Open();
  EXPECT_EQ(DailyRewardUtils::GetDailyValue("DAILY_REWARDS_MISSIONS"), c.reset ? 0 : 2);
  EXPECT_EQ(DailyRewardUtils::IsRewardClaimed(task), !c.reset);
  ASSERT_EQ(screen->dritems.size(), 1u);
  // The label is the counter over the target and isn't capped: 2 against a target of 1 reads
  // "2/1".
  EXPECT_EQ(screen->dritems[0].get()->CompletionLabel.get()->text, c.reset ? "0/1" : "2/1");
}

// The last reset at 12:00 UTC of March 10th.
INSTANTIATE_TEST_SUITE_P(
    Midnight, DailyTasksMidnightTest,
    ::testing::Values(MidnightCase{"JustBeforeLocalMidnightInUtc", 0, 23, 59, 0, false},
                      MidnightCase{"JustAfterLocalMidnightInUtc", 0, 0, 1, 1, true},
                      // UTC+9: local midnight is 15:00 UTC.
                      MidnightCase{"EastOfUtcBeforeItsMidnight", 9, 14, 59, 0, false},
                      MidnightCase{"EastOfUtcAfterItsMidnight", 9, 15, 1, 0, true},
                      // UTC-8: the same local day runs until 08:00 UTC the next day.
                      MidnightCase{"WestOfUtcStillTheSameLocalDay", -8, 7, 59, 1, false},
                      MidnightCase{"WestOfUtcAfterItsMidnight", -8, 8, 1, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Tasks 2 and 4 are met and unclaimed, task 1 stands at 0 of 3, and task 3 is claimed, which gives
// 2, 4, 1, 3. Tasks of equal standing keep their list order.
TEST_F(DailyTasksTest, RowsShowClaimableTasksFirstThenOpenThenClaimed) {
  MakeBar();
  std::vector<DailyReward> tasks = {Task(1, "DAILY_REWARDS_MISSIONS", 3, ComparisonTypeEnum::GE),
                                    Task(2, "DAILY_REWARDS_KILLS", 1, ComparisonTypeEnum::GE),
                                    Task(3, "DAILY_REWARDS_PERKS", 1, ComparisonTypeEnum::GE),
                                    Task(4, "DAILY_REWARDS_SNIPER", 1, ComparisonTypeEnum::GE)};
  Use(tasks);
  DailyRewardUtils::SaveDay();
  DailyRewardUtils::AddDailyValue("DAILY_REWARDS_KILLS", 1);
  DailyRewardUtils::AddDailyValue("DAILY_REWARDS_PERKS", 1);
  DailyRewardUtils::AddDailyValue("DAILY_REWARDS_SNIPER", 1);
  DailyRewardUtils::SetCompleted(tasks[2]);
  DailyRewardUtils::SetClaimed(tasks[2]);
  screen->Open();
  EXPECT_EQ(RowIds(), (std::vector<int>{2, 4, 1, 3}));
  Step();
  // Rows 2 and 4 are neighbours, so h is the height of one row, positive because y falls going
  // down. Row 3 is fourth, three heights below a first row at 0.
  const float h = Row(2)->transform()->localPosition().y - Row(4)->transform()->localPosition().y;
  EXPECT_GT(h, 0);
  EXPECT_FLOAT_EQ(Row(3)->transform()->localPosition().y, -3 * h);
  // Opened again: the rows are made afresh, not added.
  screen->Close();
  screen->Open();
  EXPECT_EQ(screen->dritems.size(), 4u);
}

TEST_F(DailyTasksTest, AClaimPaysThePrizesTimesTheMultiplierOnceAndShowsClaimedAfterTheDelay) {
  MakeBar();
  DailyReward task = Task(7, "DAILY_REWARDS_MISSIONS", 1, ComparisonTypeEnum::GE);
  task.MoneyPrize = 25;
  task.GoldPrize = 50;
  task.ExperiencePrize = 10;
  Use({task});
  DailyRewardUtils::SaveDay();
  DailyRewardUtils::AddDailyValue("DAILY_REWARDS_MISSIONS", 1);
  // With 1.5 the 50 gold become 75 and the 25 coins become 37.5, paid as 37. The badge also drops
  // the fraction and reads "x1".
  Centinelas::setDRMultiplier(1.5f);
  screen->Open();
  DailyRewardItemUI* row = Row(7);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->ClaimBt.get()->interactable);
  // The slots show the base prizes, gold first, with the multiplier's badge.
  EXPECT_EQ(row->Prizes[0].PrizeQtyText.get()->text, "50");
  EXPECT_TRUE(row->Prizes[0].Multiplier.get()->activeSelf());
  EXPECT_EQ(row->Prizes[0].MultiplierLbl.get()->text, "x1");
  EXPECT_EQ(row->Prizes[1].PrizeQtyText.get()->text, "25");
  // Balances are taken before the claim, so the checks measure what it adds and don't depend on
  // the starting amounts.
  const int money = Centinelas::monedas(), gold = Centinelas::gold();
  const int completed = DailyRewardUtils::GetDailyValue("DAILY_REWARDS_COMPLETED");
  RunFor(1);  // the bar's counters settle
  row->OnClaimed();
  // The button goes dead in the same call, before the delayed payout is checked, so a second press
  // in between finds it disabled.
  EXPECT_FALSE(row->ClaimBt.get()->interactable);
  RunFor(3);
  EXPECT_EQ(Centinelas::monedas(), money + 37);
  EXPECT_EQ(Centinelas::gold(), gold + 75);
  EXPECT_TRUE(DailyRewardUtils::IsRewardClaimed(task));
  EXPECT_EQ(DailyRewardUtils::GetDailyValue("DAILY_REWARDS_COMPLETED"), completed + 1);
  EXPECT_TRUE(row->ClaimedMark.get()->activeSelf());
  EXPECT_FALSE(row->ClaimBt.get()->gameObject()->activeSelf());
  // Nothing pays twice: the claimed row has no button to press.
  screen->Close();
  screen->Open();
  // Looked up again because reopening replaced the rows; the earlier row pointer belongs to the
  // closed screen.
  EXPECT_FALSE(Row(7)->ClaimBt.get()->gameObject()->activeSelf());
  EXPECT_EQ(Centinelas::monedas(), money + 37);
}

TEST_F(DailyTasksTest, ATaskWithOnlyExperienceFillsTheFirstSlotAndBlanksTheOthers) {
  MakeBar();
  DailyReward task = Task(1, "DAILY_REWARDS_MISSIONS", 1, ComparisonTypeEnum::GE);
  task.ExperiencePrize = 30;
  Use({task});
  // An experience prize takes its badge from this multiplier; 2.5 is shown as "x2", the fraction
  // dropped.
  Centinelas::setXPMultiplier(2.5f);
  screen->Open();
  DailyRewardItemUI* row = Row(1);
  EXPECT_EQ(row->Prizes[0].PrizeQtyText.get()->text, "30");
  EXPECT_EQ(row->Prizes[0].MultiplierLbl.get()->text, "x2");
  // Starts at 1 because slot 0 holds the experience. Unused slots are blanked by disabling their
  // text and image components.
  for (size_t s = 1; s < row->Prizes.size(); ++s) {
    EXPECT_FALSE(row->Prizes[s].PrizeQtyText.get()->enabled());
    EXPECT_FALSE(row->Prizes[s].PrizeImage.get()->enabled());
  }
}

TEST_F(DailyTasksTest, TheTimeLeftBlinksItsColonEverySecond) {
  MakeBar();
  Use({Task(1, "DAILY_REWARDS_MISSIONS", 1, ComparisonTypeEnum::GE)});
  // Midnight is 3 h 45 min 30 s away and the seconds are dropped. The spare half minute keeps the
  // minutes from changing during the two seconds run below.
  DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 20, 14, 30, DateTimeKind::Utc));
  DailyRewardUtils::SaveDay();
  EXPECT_EQ(DailyRewardUtils::TimeLeftToString(), "3H 45MIN");
  screen->Open();
  engine::Text* label = screen->TimeLeftLabel.get();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "3H 45MIN");
  // Slightly over a second, so the first blink is surely past; the next full second brings the
  // second one.
  RunFor(1.01);
  EXPECT_EQ(label->text, "3H:45MIN");
  RunFor(1);
  EXPECT_EQ(label->text, "3H 45MIN");
  // The clock set back a day after the reset: more than a day is left.
  DeviceClock::SetUtcNow(DateTime(2026, 3, 9, 20, 15, 0, DateTimeKind::Utc));
  // The saved day is still March 10th, which ends at midnight of the 11th: 27 h 45 min from here.
  // An earlier date doesn't count as a passed day.
  EXPECT_GT(DailyRewardUtils::TimeLeft().TotalHours(), 24);
  EXPECT_FALSE(DailyRewardUtils::CheckDayPassed());
}

}  // namespace
