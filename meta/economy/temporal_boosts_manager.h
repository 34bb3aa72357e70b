#pragma once
// The timed boosts: the one list of the advantages in force from the active VIP level, the
// advanced pass, the subscription and the daily bonus, each a VipReward record of its source's
// data. Listing a boost applies it (VIPUtils::ActivateReward); reverting it sets its kind back
// to the base value (VIPUtils::deactivateReward). At most one entry per reward asset is listed:
// a record of the same asset with a greater quantity takes the entry's place, an equal or smaller
// one changes nothing. The list lives in memory only (empty at every start); what a boost
// changes in the saved caps stays saved, so ClearAllActiveBoosts sets every boostable value back
// to its base even with an empty list.
//
// After a revert every boost still listed of the reverted kind is applied again, in list order,
// so that an overlapping source of the same kind (a pass while the VIP level ends) keeps its
// effect.
//
// The list refers to the records; a source that passes its asset's holder keeps the records
// alive while they are listed. app/ installs IsBoostActive into Centinelas::hooks() (infinite
// energy) and LoadCartas::hooks() (timed upgrades take 1 s under NO_SKILLS_TIMES).

#include <memory>
#include <vector>

#include "engine/registry/asset_ref.h"
#include "meta/economy/vip_reward.h"

// The catalogue of every reward kind ("Data/Boosts/BoostsList"); nothing reads it in play.
struct BoostsList {
  std::vector<engine::AssetRef<VIPRewardData>> Boosts;

  static void describe(engine::TypeBuilder<BoostsList>& t);
};

class TemporalBoostsManager {
 public:
  static constexpr const char* kBoostsListPath = "Data/Boosts/BoostsList";

  // Lists and applies each boost in turn; `owner` (the asset that holds the records) is kept
  // while a record is listed.
  static void ActivateBoosts(const std::vector<VipReward>& boosts,
                             const std::shared_ptr<const void>& owner = {});
  static void ActivateBoosts(const std::vector<const VipReward*>& boosts);
  static void ActivateBoost(const VipReward* boost, const std::shared_ptr<const void>& owner = {});
  // Reverts each boost's kind, unlists that very record and applies the kind's other listed
  // boosts again.
  static void DeactivateBoosts(const std::vector<VipReward>& boosts);
  static void DeactivateBoosts(const std::vector<const VipReward*>& boosts);
  static void DeactivateBoost(const VipReward* boost);
  // DeactivateBoosts, then every source still in force lists its boosts again: the advanced
  // pass, the VIP level, the store subscription, the daily bonus.
  static void DeactivateAndUpdateBoosts(const std::vector<VipReward>& boosts);
  // Every boostable value back to its base (multipliers to 1), whether listed or not; the list
  // empty.
  static void ClearAllActiveBoosts();
  // A listed boost's reward asset is of this kind.
  static bool IsBoostActive(VipRewardType type);
  // Every source lists its boosts again.
  static void UpdateTemporalBoosts();
  static bool reward_equal_predicate(const VipReward& a, const VipReward& b);
  static void LoadAllBoosts();
  static const BoostsList* allboosts();

  static const std::vector<const VipReward*>& activeBoosts();

  static void Reset();
};
