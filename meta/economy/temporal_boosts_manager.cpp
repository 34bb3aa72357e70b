#include "meta/economy/temporal_boosts_manager.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/registry/type_builder.h"

namespace {

std::vector<const VipReward*> g_active;

const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { TemporalBoostsManager::Reset(); });
  return true;
}();

}  // namespace

void VIPRewardData::describe(engine::TypeBuilder<VIPRewardData>& t) {
  engine::enum_names<VipRewardType>({{"EXTRA_GOLDEN", 0},
                                     {"MAX_ENERGY", 1},
                                     {"MAX_TICKETS", 2},
                                     {"MAX_REPLAYS", 3},
                                     {"BONUS_EXP_MULTIPLIER", 4},
                                     {"BONUS_DAILYREWARDS_MULTIPLIER", 5},
                                     {"INFINITE_ENERGY", 6},
                                     {"NO_SKILLS_TIMES", 7},
                                     {"DAILY_GOLD", 8},
                                     {"MAX_EVENTTICKETS", 9},
                                     {"PREMIUM_SUBSCRIPTION", 10}});
  t.field("RewardType", &VIPRewardData::RewardType);
}
ENGINE_TYPE(VIPRewardData);

void TemporalBoostsManager::ActivateBoosts(const std::vector<const VipReward*>& boosts) {
  for (const VipReward* b : boosts) ActivateBoost(b);
}

void TemporalBoostsManager::ActivateBoost(const VipReward* boost) {
  if (!boost) return;
  auto same = std::find_if(g_active.begin(), g_active.end(),
                           [&](const VipReward* r) { return r->Reward == boost->Reward; });
  if (same == g_active.end())
    g_active.push_back(boost);
  else if (boost->Quantity > (*same)->Quantity)
    *same = boost;
}

void TemporalBoostsManager::DeactivateBoosts(const std::vector<const VipReward*>& boosts) {
  for (const VipReward* b : boosts) DeactivateBoost(b);
}

void TemporalBoostsManager::DeactivateBoost(const VipReward* boost) {
  std::erase(g_active, boost);
}

void TemporalBoostsManager::ClearAllActiveBoosts() {
  g_active.clear();
}

bool TemporalBoostsManager::IsBoostActive(VipRewardType type) {
  return std::any_of(g_active.begin(), g_active.end(), [&](const VipReward* r) {
    return r->Reward && r->Reward->RewardType == type;
  });
}

const std::vector<const VipReward*>& TemporalBoostsManager::activeBoosts() {
  return g_active;
}

void TemporalBoostsManager::Reset() {
  g_active.clear();
}
