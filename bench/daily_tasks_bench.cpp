// The daily-task check the upper bar and the task screen run: CheckPendingRewards over the
// content's 12 tasks and over 1,200 beside a plain loop that reads the same saved keys (each
// task's counter and its completed and claimed flags); it stays within twice that loop. A third
// of the tasks are complete and claimed, a third complete and waiting, a third open.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/saved_data.h"
#include "engine/core/runtime.h"
#include "meta/economy/daily_reward_utils.h"

namespace {

const char* const kCounters[] = {
    DailyRewardUtils::DAILY_REWARDS_MISSIONS_VARIABLE,
    DailyRewardUtils::DAILY_REWARDS_ENERGY_VARIABLE,
    DailyRewardUtils::DAILY_REWARDS_TOURNAMENT_VARIABLE,
    DailyRewardUtils::DAILY_REWARDS_HEADSHOTS_VARIABLE,
    DailyRewardUtils::DAILY_REWARDS_KILLS_VARIABLE,
    DailyRewardUtils::DAILY_REWARDS_CRATES_VARIABLE,
    DailyRewardUtils::DAILY_REWARDS_UPGRADES_VARIABLE,
    DailyRewardUtils::DAILY_REWARDS_PERKS_VARIABLE,
    DailyRewardUtils::DAILY_REWARDS_SNIPER_VARIABLE,
    DailyRewardUtils::DAILY_REWARDS_DEMOLITION_VARIABLE,
    DailyRewardUtils::DAILY_REWARDS_ASSAULT_VARIABLE,
    DailyRewardUtils::DAILY_REWARDS_DAILYTASKS_COMPLETED_VARIABLE,
};

std::vector<DailyReward> Tasks(int n) {
  std::vector<DailyReward> tasks(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    DailyReward& t = tasks[static_cast<size_t>(i)];
    t.RewardID = i + 1;
    t.VariableToCheckName = kCounters[i % 12];
    t.Quantity = 1000;  // the counters stay below: the open tasks stay open
    t.Comparison = ComparisonTypeEnum::GE;
    if (i % 3 != 2) DailyRewardUtils::SetCompleted(t);
    if (i % 3 == 0) SavedData::SaveBool(DailyRewardUtils::ClaimedKey(t), true);
  }
  for (const char* c : kCounters) SavedData::SaveInt(c, 5);
  return tasks;
}

void BM_CheckPendingRewards(benchmark::State& state) {
  engine::Runtime::Reset();
  const std::vector<DailyReward> tasks = Tasks(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(DailyRewardUtils::CheckPendingRewards(tasks));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  engine::Runtime::Reset();
}
BENCHMARK(BM_CheckPendingRewards)->Arg(12)->Arg(1200);

// The loop that only reads each task's counter and flags.
void BM_ReadTaskKeys(benchmark::State& state) {
  engine::Runtime::Reset();
  const std::vector<DailyReward> tasks = Tasks(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int sum = 0;
    for (const DailyReward& t : tasks) {
      sum += SavedData::LoadInt(t.VariableToCheckName, 0);
      sum += SavedData::LoadBool(DailyRewardUtils::CompletedKey(t), false);
      sum += SavedData::LoadBool(DailyRewardUtils::ClaimedKey(t), false);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  engine::Runtime::Reset();
}
BENCHMARK(BM_ReadTaskKeys)->Arg(12)->Arg(1200);

}  // namespace
