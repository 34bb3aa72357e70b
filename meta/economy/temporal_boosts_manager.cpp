#include "meta/economy/temporal_boosts_manager.h"

#include <algorithm>
#include <optional>

#include "engine/core/runtime.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "meta/economy/advanced_user.h"
#include "meta/economy/daily_bonus_collection.h"
#include "meta/economy/subscriptions_manager.h"
#include "meta/economy/vip_utils.h"

namespace {

// The list, and beside it the holder of each record (empty when the source gave none).
struct State {
  std::vector<const VipReward*> active;
  std::vector<std::shared_ptr<const void>> owners;
  std::shared_ptr<const BoostsList> allboosts;
};

State& S() {
  static State s;
  return s;
}

const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { TemporalBoostsManager::Reset(); });
  return true;
}();

// The kinds that change a value (the others are read while listed, or only shown).
constexpr VipRewardType kValueKinds[] = {
    VipRewardType::EXTRA_GOLDEN,         VipRewardType::MAX_ENERGY,
    VipRewardType::MAX_TICKETS,          VipRewardType::MAX_REPLAYS,
    VipRewardType::BONUS_EXP_MULTIPLIER, VipRewardType::BONUS_DAILYREWARDS_MULTIPLIER,
    VipRewardType::MAX_EVENTTICKETS,
};

std::optional<VipRewardType> KindOf(const VipReward* r) {
  if (!r || !r->reward()) return std::nullopt;
  return r->reward()->RewardType;
}

}  // namespace

void BoostsList::describe(engine::TypeBuilder<BoostsList>& t) {
  t.field("Boosts", &BoostsList::Boosts);
}
ENGINE_TYPE(BoostsList);

void TemporalBoostsManager::ActivateBoosts(const std::vector<VipReward>& boosts,
                                           const std::shared_ptr<const void>& owner) {
  for (const VipReward& b : boosts) ActivateBoost(&b, owner);
}

void TemporalBoostsManager::ActivateBoosts(const std::vector<const VipReward*>& boosts) {
  for (const VipReward* b : boosts) ActivateBoost(b);
}

void TemporalBoostsManager::ActivateBoost(const VipReward* boost,
                                          const std::shared_ptr<const void>& owner) {
  if (!boost) return;
  State& s = S();
  auto same = std::find_if(s.active.begin(), s.active.end(), [&](const VipReward* r) {
    return r->Reward.get() == boost->Reward.get();
  });
  if (same == s.active.end()) {
    s.active.push_back(boost);
    s.owners.push_back(owner);
  } else if (boost->Quantity > (*same)->Quantity) {
    const size_t at = static_cast<size_t>(same - s.active.begin());
    s.active[at] = boost;
    s.owners[at] = owner;
  } else {
    return;
  }
  VIPUtils::ActivateReward(*boost);
}

void TemporalBoostsManager::DeactivateBoosts(const std::vector<VipReward>& boosts) {
  for (const VipReward& b : boosts) DeactivateBoost(&b);
}

void TemporalBoostsManager::DeactivateBoosts(const std::vector<const VipReward*>& boosts) {
  for (const VipReward* b : boosts) DeactivateBoost(b);
}

void TemporalBoostsManager::DeactivateBoost(const VipReward* boost) {
  if (!boost) return;
  VIPUtils::deactivateReward(*boost);
  State& s = S();
  // Freed only once the list no longer names it.
  std::shared_ptr<const void> keep;
  auto it = std::find(s.active.begin(), s.active.end(), boost);
  if (it != s.active.end()) {
    const size_t at = static_cast<size_t>(it - s.active.begin());
    keep = std::move(s.owners[at]);
    s.active.erase(it);
    s.owners.erase(s.owners.begin() + static_cast<std::ptrdiff_t>(at));
  }
  // The revert went back to the base for every boost of the kind: the ones still listed
  // apply again, in list order.
  const std::optional<VipRewardType> kind = KindOf(boost);
  if (!kind) return;
  const std::vector<const VipReward*> listed = s.active;  // a copy: applying lists nothing
  for (const VipReward* r : listed)
    if (KindOf(r) == kind) VIPUtils::ActivateReward(*r);
}

void TemporalBoostsManager::DeactivateAndUpdateBoosts(const std::vector<VipReward>& boosts) {
  DeactivateBoosts(boosts);
  // The sources still in force list their boosts again; what is still listed stays as it is.
  AdvancedUserUtils::CheckAdvancedUsers();
  VIPUtils::CheckVip();
  if (SubscriptionsManager* subscriptions = SubscriptionsManager::Instance())
    subscriptions->ActivateSubscriptionBoosts();
  DailyBonusCollection::CheckDailyBonusBoost();
}

void TemporalBoostsManager::ClearAllActiveBoosts() {
  State& s = S();
  for (const VipReward* r : s.active) VIPUtils::deactivateReward(*r);
  // The caps are saved with the boosts applied, and the list starts empty in each run: every
  // value goes back to its base whether a boost of its kind is listed or not.
  for (VipRewardType kind : kValueKinds) VIPUtils::RevertKind(kind);
  s.active.clear();
  s.owners.clear();
}

bool TemporalBoostsManager::IsBoostActive(VipRewardType type) {
  for (const VipReward* r : S().active) {
    const VIPRewardData* data = r->Reward.get();
    if (data && data->RewardType == type) return true;
  }
  return false;
}

void TemporalBoostsManager::UpdateTemporalBoosts() {
  VIPUtils::CheckVip();
  AdvancedUserUtils::CheckAdvancedUsers();
  if (SubscriptionsManager* subscriptions = SubscriptionsManager::Instance())
    subscriptions->RefreshSubscription(engine::DeviceClock::UtcNow());
  DailyBonusCollection::CheckDailyBonusBoost();
}

bool TemporalBoostsManager::reward_equal_predicate(const VipReward& a, const VipReward& b) {
  return a.Reward.get() == b.Reward.get();
}

void TemporalBoostsManager::LoadAllBoosts() {
  S().allboosts = engine::Resources::Load<BoostsList>(kBoostsListPath);
}

const BoostsList* TemporalBoostsManager::allboosts() {
  return S().allboosts.get();
}

const std::vector<const VipReward*>& TemporalBoostsManager::activeBoosts() {
  return S().active;
}

void TemporalBoostsManager::Reset() {
  S() = State();
}
