/*
 * Keeps the daily tasks' progress in saved data and answers questions about it. The task objects
 * hold just the asset's settings: counters are found by the name in the task and flags by keys
 * built from its RewardID. Game events raise counters, CheckPendingRewards turns met targets into
 * completed flags, and SetClaimed records a claim. One saved day stamp links the day functions:
 * CheckDayPassed and TimeLeft read it, and ResetData renews it after clearing the tasks. The
 * loaded list is cached in g_list and shared with the callers.
 */
#include "meta/economy/daily_reward_utils.h"

#include <string>

#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/text_format.h"
#include "engine/core/runtime.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "services/analytics/metricas.h"

namespace {

std::shared_ptr<DailyRewardsList> g_list;

// The constant exists for its initialiser, which registers the hook at static initialisation, so
// an engine reset also drops the cached list.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { DailyRewardUtils::Reset(); });
  return true;
}();

// Today's local midnight, with its clock reading kept as it is.
engine::DateTime Today() {
  // Marking local ticks as Utc lets them pass through the file time without a zone shift, so two
  // saved midnights differ by whole days even across a daylight saving change.
  return engine::DateTime(engine::DeviceClock::Now().Date().ticks, engine::DateTimeKind::Utc);
}

}  // namespace

void DailyReward::describe(engine::TypeBuilder<DailyReward>& t) {
  using D = DailyReward;
  engine::enum_names<ComparisonTypeEnum>({{"LT", 0}, {"LE", 1}, {"EQ", 2}, {"GT", 3}, {"GE", 4}});
  t.field("RewardID", &D::RewardID)
      .field("VariableToCheckName", &D::VariableToCheckName)
      .field("Quantity", &D::Quantity)
      .field("Description", &D::Description)
      .field("QuantityCompletedText", &D::QuantityCompletedText)
      .field("Comparison", &D::Comparison)
      .field("ShowTimer", &D::ShowTimer)
      .field("GoldPrize", &D::GoldPrize)
      .field("MoneyPrize", &D::MoneyPrize)
      .field("ExperiencePrize", &D::ExperiencePrize);
}
ENGINE_TYPE(DailyReward);

void DailyRewardsList::describe(engine::TypeBuilder<DailyRewardsList>& t) {
  t.field("Rewards", &DailyRewardsList::Rewards);
}
ENGINE_TYPE(DailyRewardsList);

void DailyRewardUtils::AddDailyValue(std::string_view variable, int valuetoadd) {
  SavedData::SaveInt(variable, SavedData::LoadInt(variable, 0) + valuetoadd);
}

int DailyRewardUtils::GetDailyValue(std::string_view variable) {
  return SavedData::LoadInt(variable, 0);
}

// Tests the live counter, so the answer can turn false again: EQ with target 5 holds at 5 and
// fails at 6. The completed flag is what keeps such a task complete. A counter not saved yet reads
// 0, which already meets LE 3.
bool DailyRewardUtils::CheckCompletion(const DailyReward& reward) {
  const int value = GetDailyValue(reward.VariableToCheckName);
  switch (reward.Comparison) {
    case ComparisonTypeEnum::LT:
      return value < reward.Quantity;
    case ComparisonTypeEnum::LE:
      return value <= reward.Quantity;
    case ComparisonTypeEnum::EQ:
      return value == reward.Quantity;
    case ComparisonTypeEnum::GT:
      return value > reward.Quantity;
    case ComparisonTypeEnum::GE:
      return value >= reward.Quantity;
  }
  return false;  // any other value never completes
}

std::string DailyRewardUtils::GetDescription(const DailyReward& reward) {
  return TextFormat::Format(LoadLanguage::gettext(reward.Description), reward.Quantity);
}

// The key depends on RewardID alone (7 gives "DR_7_completed"), so ids must be unique in the list
// or tasks would share their flags.
std::string DailyRewardUtils::CompletedKey(const DailyReward& reward) {
  return "DR_" + std::to_string(reward.RewardID) + "_completed";
}

std::string DailyRewardUtils::ClaimedKey(const DailyReward& reward) {
  return "DR_" + std::to_string(reward.RewardID) + "_claimed";
}

bool DailyRewardUtils::IsCompleted(const DailyReward& reward) {
  return SavedData::LoadBool(CompletedKey(reward), false);
}

void DailyRewardUtils::SetCompleted(const DailyReward& reward) {
  SavedData::SaveBool(CompletedKey(reward), true);
}

bool DailyRewardUtils::IsRewardClaimed(const DailyReward& reward) {
  return SavedData::LoadBool(ClaimedKey(reward), false);
}

// With a multiplier of 1.5, a prize of 15 becomes 22.5 and is returned as 22.
int DailyRewardUtils::Multiplied(int prize) {
  return static_cast<int>(static_cast<float>(prize) * Centinelas::DRMultiplier());
}

// Does not look at the claimed flag first: a second call would count and report the task again, so
// the caller must check IsRewardClaimed.
void DailyRewardUtils::SetClaimed(const DailyReward& reward) {
  SavedData::SaveBool(ClaimedKey(reward), true);
  // A task may watch this counter like any other; it is then latched at the next
  // CheckPendingRewards.
  AddDailyValue(DAILY_REWARDS_DAILYTASKS_COMPLETED_VARIABLE, 1);
  if (reward.MoneyPrize > 0) Metricas::AddMoney("DAILY REWARD", Multiplied(reward.MoneyPrize));
  if (reward.GoldPrize > 0) Metricas::AddGold("DAILY REWARD", Multiplied(reward.GoldPrize));
  Metricas::AddDailyRewardMetric(reward);
}

// The loop goes on after the first pending task because the later ones still have to be latched.
bool DailyRewardUtils::CheckPendingRewards(const std::vector<DailyReward>& rewards) {
  bool pending = false;
  for (const DailyReward& r : rewards) {
    if (IsCompleted(r)) {
      if (!IsRewardClaimed(r)) pending = true;
    } else if (CheckCompletion(r)) {
      SetCompleted(r);  // latched for the day
      pending = true;
    }
  }
  return pending;
}

// A failed load leaves g_list null, so the next call tries again.
std::shared_ptr<DailyRewardsList> DailyRewardUtils::LoadRewardsList() {
  if (!g_list) g_list = engine::Resources::Load<DailyRewardsList>(kListPath);
  return g_list;
}

const std::shared_ptr<DailyRewardsList>& DailyRewardUtils::CurrentDailyRewards() {
  return g_list;
}

void DailyRewardUtils::UnloadRewardsList() {
  g_list.reset();
}

int DailyRewardUtils::CountDailyRewardsCompleted() {
  if (!g_list) return 0;
  int n = 0;
  for (const DailyReward& r : g_list->Rewards)
    if (IsCompleted(r)) ++n;
  return n;
}

// Without a saved stamp the default is today, giving a difference of 0 and the answer false. A
// stamp from Monday read on Wednesday gives two days and true.
bool DailyRewardUtils::CheckDayPassed() {
  const engine::DateTime today = Today();
  const engine::DateTime day =
      SavedData::LoadFileTimeUtc(DAILY_REWARDS_LAST_DAY_KEY, today.ToFileTimeUtc());
  return (today - day).ticks >= engine::TimeSpan::TicksPerDay;
}

// Clears just the counters that a task in `rewards` names. Tasks sharing a counter zero it more
// than once, which does no harm.
void DailyRewardUtils::ResetData(const std::vector<DailyReward>& rewards) {
  for (const DailyReward& r : rewards) {
    SavedData::SaveInt(r.VariableToCheckName, 0);
    SavedData::SaveBool(ClaimedKey(r), false);
    SavedData::SaveBool(CompletedKey(r), false);
  }
  SaveDay();
}

void DailyRewardUtils::SaveDay() {
  SavedData::SaveLong(DAILY_REWARDS_LAST_DAY_KEY, Today().ToFileTimeUtc());
}

engine::TimeSpan DailyRewardUtils::TimeLeft() {
  const engine::DateTime today = Today();
  const engine::DateTime day =
      SavedData::LoadFileTimeUtc(DAILY_REWARDS_LAST_DAY_KEY, today.ToFileTimeUtc());
  // The local reading is marked Utc as in Today(), so both sides of the subtraction use the same
  // clock: a Monday stamp read on Monday at 21:30 leaves 2 hours 30 minutes.
  const engine::DateTime now(engine::DeviceClock::Now().ticks, engine::DateTimeKind::Utc);
  return day.AddDays(1) - now;
}

std::string DailyRewardUtils::TimeLeftToString() {
  const engine::TimeSpan left = TimeLeft();
  return TextFormat::Format("{0}H {1}MIN", left.Hours(), left.Minutes());
}

void DailyRewardUtils::Reset() {
  g_list.reset();
}
