/*
 * Registers the reward asset and the reward record with the engine's type system, field by field
 * under string names, and resolves an asset's card id to a card definition through LoadCartas.
 */
#include "meta/economy/vip_reward.h"

#include "core/cards/load_cartas.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/texture.h"

const DataCard* VIPRewardData::associatedCard() const {
  // The lookup runs again on each call, nothing is kept; id 0 skips it and gives null.
  return AssociatedCard ? LoadCartas::GetCardById(AssociatedCard) : nullptr;
}

void VIPRewardData::describe(engine::TypeBuilder<VIPRewardData>& t) {
  // These pairs repeat the numbers of VipRewardType, so a new kind has to be added in both places.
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
  t.field("RewardType", &VIPRewardData::RewardType)
      .field("Icon", &VIPRewardData::Icon)
      .field("Icon_colorsprite", &VIPRewardData::Icon_colorsprite)
      .field("MainDescription", &VIPRewardData::MainDescription)
      .field("Description", &VIPRewardData::Description)
      .field("AssociatedCard", &VIPRewardData::AssociatedCard);
}
ENGINE_TYPE(VIPRewardData);

void VipReward::describe(engine::TypeBuilder<VipReward>& t) {
  // The kind is no field of the record: it is read through Reward, so editing one asset's
  // RewardType changes the records that point to it.
  t.field("Reward", &VipReward::Reward)
      .field("Quantity", &VipReward::Quantity)
      .field("Temporal", &VipReward::Temporal)
      .field("isAbsoluteValue", &VipReward::isAbsoluteValue);
}
ENGINE_TYPE(VipReward);
