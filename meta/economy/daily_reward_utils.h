#pragma once
// The daily tasks: small goals that start afresh every local calendar day. Each task watches one
// saved int counter, which game events raise through AddDailyValue; a task is complete when its
// counter meets its target under its comparison, and it is then latched for the day. At the
// first check of a new day the list's counters and flags go back to zero.
//
// Saved keys: the counters (ints, default 0), "DR_<id>_completed" and "DR_<id>_claimed" (bools),
// and "dailyrewards_lastday" (the local midnight of the last reset as a file time whose clock
// reading is that midnight: no time-zone change on writing or reading).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/date_time.h"

namespace engine {
template <class T>
class TypeBuilder;
}

// How a task's counter is compared with its target.
enum class ComparisonTypeEnum { LT = 0, LE = 1, EQ = 2, GT = 3, GE = 4 };

// One task.
class DailyReward {
 public:
  int RewardID = 0;
  std::string VariableToCheckName;  // the saved counter it watches
  int Quantity = 0;                 // target
  std::string Description;          // text key, a format whose {0} is Quantity
  std::string QuantityCompletedText;
  ComparisonTypeEnum Comparison = ComparisonTypeEnum::GE;
  bool ShowTimer = false;
  int GoldPrize = 0;
  int MoneyPrize = 0;
  int ExperiencePrize = 0;

  static void describe(engine::TypeBuilder<DailyReward>& t);
};

// The task list, data asset "Data/DailyRewards/DailyRewardsList".
struct DailyRewardsList {
  std::vector<DailyReward> Rewards;

  static void describe(engine::TypeBuilder<DailyRewardsList>& t);
};

class DailyRewardUtils {
 public:
  static constexpr const char* kListPath = "Data/DailyRewards/DailyRewardsList";
  static constexpr const char* DAILY_REWARDS_LAST_DAY_KEY = "dailyrewards_lastday";

  // Adds `valuetoadd` to the saved int `variable` (in memory; the file follows at the next save).
  static void AddDailyValue(std::string_view variable, int valuetoadd);
  static int GetDailyValue(std::string_view variable);

  // The task's counter compared with its target.
  static bool CheckCompletion(const DailyReward& reward);
  static bool IsCompleted(const DailyReward& reward);
  static void SetCompleted(const DailyReward& reward);
  static bool IsRewardClaimed(const DailyReward& reward);
  // Marks the tasks that have just become complete; true when a complete task is not claimed.
  static bool CheckPendingRewards(const std::vector<DailyReward>& rewards);

  // The list, loaded on first use and kept (null when the asset is missing).
  static std::shared_ptr<DailyRewardsList> LoadRewardsList();
  static void UnloadRewardsList();
  // The tasks of the loaded list that are complete; 0 while no list is loaded.
  static int CountDailyRewardsCompleted();
  // A new local day has begun since the last reset (a stored day in the future answers false).
  static bool CheckDayPassed();
  // Every task's counter and flags back to zero, then today saved.
  static void ResetData(const std::vector<DailyReward>& rewards);
  static void SaveDay();

  static std::string CompletedKey(const DailyReward& reward);
  static std::string ClaimedKey(const DailyReward& reward);

  static void Reset();
};
