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
  // The counters the game's events raise.
  static constexpr const char* DAILY_REWARDS_MISSIONS_VARIABLE = "DAILY_REWARDS_MISSIONS";
  static constexpr const char* DAILY_REWARDS_ENERGY_VARIABLE = "DAILY_REWARDS_ENERGY";
  static constexpr const char* DAILY_REWARDS_TOURNAMENT_VARIABLE = "DAILY_REWARDS_TOURNAMENT";
  static constexpr const char* DAILY_REWARDS_HEADSHOTS_VARIABLE = "DAILY_REWARDS_HEADSHOTS";
  static constexpr const char* DAILY_REWARDS_KILLS_VARIABLE = "DAILY_REWARDS_KILLS";
  static constexpr const char* DAILY_REWARDS_CRATES_VARIABLE = "DAILY_REWARDS_CRATES";
  static constexpr const char* DAILY_REWARDS_UPGRADES_VARIABLE = "DAILY_REWARDS_UPGRADE";
  static constexpr const char* DAILY_REWARDS_PERKS_VARIABLE = "DAILY_REWARDS_PERKS";
  static constexpr const char* DAILY_REWARDS_SNIPER_VARIABLE = "DAILY_REWARDS_SNIPER";
  static constexpr const char* DAILY_REWARDS_DEMOLITION_VARIABLE = "DAILY_REWARDS_DEMOLITION";
  static constexpr const char* DAILY_REWARDS_ASSAULT_VARIABLE = "DAILY_REWARDS_ASSAULT";
  static constexpr const char* DAILY_REWARDS_DAILYTASKS_COMPLETED_VARIABLE =
      "DAILY_REWARDS_COMPLETED";

  // Adds `valuetoadd` to the saved int `variable` (in memory; the file follows at the next save).
  static void AddDailyValue(std::string_view variable, int valuetoadd);
  static int GetDailyValue(std::string_view variable);

  // The task's description text with its target as {0}.
  static std::string GetDescription(const DailyReward& reward);
  // The task's counter compared with its target.
  static bool CheckCompletion(const DailyReward& reward);
  static bool IsCompleted(const DailyReward& reward);
  static void SetCompleted(const DailyReward& reward);
  static bool IsRewardClaimed(const DailyReward& reward);
  // Marks the task claimed, counts it among the day's claimed tasks and reports its cash and
  // gold (times the daily-task multiplier). The screen's claim pays them.
  static void SetClaimed(const DailyReward& reward);
  // Marks the tasks that have just become complete; true when a complete task is not claimed.
  static bool CheckPendingRewards(const std::vector<DailyReward>& rewards);

  // The list, loaded on first use and kept (null when the asset is missing).
  static std::shared_ptr<DailyRewardsList> LoadRewardsList();
  static void UnloadRewardsList();
  // The list loaded, or null.
  static const std::shared_ptr<DailyRewardsList>& CurrentDailyRewards();
  // The tasks of the loaded list that are complete; 0 while no list is loaded.
  static int CountDailyRewardsCompleted();
  // A new local day has begun since the last reset (a stored day in the future answers false).
  static bool CheckDayPassed();
  // Every task's counter and flags back to zero, then today saved.
  static void ResetData(const std::vector<DailyReward>& rewards);
  static void SaveDay();
  // From now to the end of the stored day (negative once that midnight passed without a reset).
  static engine::TimeSpan TimeLeft();
  // "{0}H {1}MIN" with the hours and minutes of TimeLeft().
  static std::string TimeLeftToString();
  // A prize times the daily-task multiplier, in single precision, truncated toward zero.
  static int Multiplied(int prize);

  static std::string CompletedKey(const DailyReward& reward);
  static std::string ClaimedKey(const DailyReward& reward);

  static void Reset();
};
