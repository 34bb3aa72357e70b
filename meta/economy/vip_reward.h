#pragma once
// The reward record of every time-limited or lasting advantage: VIP levels, the advanced-user
// pass, subscriptions, the daily bonus and the lasting rewards of packs. A VipReward names its
// kind through a reward asset (VIPRewardData, shared by every record of that asset: the timed
// boosts tell two records apart by the identity of this asset, not by its kind) and says how
// much, whether it changes only the value in force (Temporal) or the lasting base value too,
// and whether it sets (isAbsoluteValue) or adds. What each kind does is VIPUtils'.

#include <string>

#include "engine/math/color.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class Sprite;
template <class T>
class TypeBuilder;
}  // namespace engine
class DataCard;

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

// A reward asset: the kind, and how screens and analytics show it.
struct VIPRewardData {
  VipRewardType RewardType = VipRewardType::EXTRA_GOLDEN;
  engine::AssetRef<engine::Sprite> Icon;
  engine::Color Icon_colorsprite = engine::Color(1, 1, 1, 1);  // tint on the pass screens
  std::string MainDescription;  // text key; its text formats the quantity into {0}
  std::string Description;      // text key of the longer description
  int AssociatedCard = 0;       // id of the card analytics report for it (0: none)

  // The associated card's definition, null without one.
  const DataCard* associatedCard() const;

  static void describe(engine::TypeBuilder<VIPRewardData>& t);
};

// One reward of a source's data.
struct VipReward {
  engine::AssetRef<VIPRewardData> Reward;
  float Quantity = 0;  // integer resources take it truncated toward zero
  bool Temporal = true;
  bool isAbsoluteValue = true;

  const VIPRewardData* reward() const { return Reward.get(); }

  static void describe(engine::TypeBuilder<VipReward>& t);
};
