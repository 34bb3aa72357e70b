#pragma once
// The timed boosts: the advantages in force from the active VIP level, the advanced pass, the
// subscription and the daily bonus, each a VipReward record of its source's data. The list only
// refers to the records; a boost stays listed while its source lists it. What the rest of the
// game asks: whether a boost of a kind is in force (energy reads 10 and is not spent while an
// INFINITE_ENERGY boost is listed; timed card upgrades take 1 s under NO_SKILLS_TIMES); app/
// installs that question into Centinelas::hooks() and LoadCartas::hooks(). Applying and
// reverting a boost's effect comes with the VIP rewards.

#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
}

// The kinds of reward.
enum class VipRewardType {
  EXTRA_GOLDEN = 0,
  MAX_ENERGY = 1,
  MAX_TICKETS = 2,
  MAX_REPLAYS = 3,
  BONUS_EXP_MULTIPLIER = 4,
  BONUS_DAILYREWARDS_MULTIPLIER = 5,
  INFINITE_ENERGY = 6,
  NO_SKILLS_TIMES = 7,
  DAILY_GOLD = 8,
  MAX_EVENTTICKETS = 9,
  PREMIUM_SUBSCRIPTION = 10,
};

// A reward asset: what kind of advantage.
struct VIPRewardData {
  VipRewardType RewardType = VipRewardType::EXTRA_GOLDEN;
  static void describe(engine::TypeBuilder<VIPRewardData>& t);
};

// One reward of a source: its asset and quantity. The asset is shared, not owned.
struct VipReward {
  const VIPRewardData* Reward = nullptr;
  int Quantity = 0;
};

class TemporalBoostsManager {
 public:
  // Lists each boost in turn: one entry per reward asset, a larger quantity replacing a smaller.
  static void ActivateBoosts(const std::vector<const VipReward*>& boosts);
  static void ActivateBoost(const VipReward* boost);
  // Unlists each boost (that very record).
  static void DeactivateBoosts(const std::vector<const VipReward*>& boosts);
  static void DeactivateBoost(const VipReward* boost);
  static void ClearAllActiveBoosts();
  // A listed boost's reward asset is of this kind.
  static bool IsBoostActive(VipRewardType type);
  static const std::vector<const VipReward*>& activeBoosts();

  static void Reset();
};
