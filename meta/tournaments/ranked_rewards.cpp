/*
 * Turns a tournament's reward data into what the player sees: TierOf picks the tier for a score,
 * and CanvasFichaRewardRank writes one tier, or one place, onto a card. The tier form goes through
 * the prize slots by index and takes each label from QuantityLabel, which looks up the pack's
 * first card through LoadCartas. The references on a card are checked before use, so a card laid
 * out without some of its labels or objects still fills the rest. The describe functions register
 * the fields of the data and of the card by name.
 */
#include "meta/tournaments/ranked_rewards.h"

#include "core/cards/data_card.h"
#include "core/cards/data_character.h"
#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/texture.h"
#include "engine/ui/graphic.h"

// Ids that LoadCartas does not know are dropped, so the result can be shorter than `cards` and its
// indexes need not match. With ids 7, 8 and 9 where 8 is unknown, the card of id 9 is at index 1.
std::vector<const DataCard*> SkirmishRankingReward::Cards() const {
  std::vector<const DataCard*> out;
  out.reserve(cards.size());
  for (int id : cards)
    if (const DataCard* card = LoadCartas::GetCardById(id)) out.push_back(card);
  return out;
}

// Goes through the whole list and keeps the last match, which is the highest tier only while the
// scores ascend. With scores 100, 300 and 600, 300 points give 1, 599 points also give 1, and 99
// points give -1. Of two tiers with the same score the later one wins, and an empty list gives -1.
int RankedRewardsList::TierOf(int points) const {
  int tier = -1;
  for (size_t i = 0; i < Rewards.size(); ++i)
    if (Rewards[i].score <= points) tier = static_cast<int>(i);
  return tier;
}

namespace {
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}
void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

// "<n> CARDS <owner>" for a character's or weapon's pack, else the bare number.
std::string QuantityLabel(const RankedRewardPrizeCategory& prize) {
  const std::string n = std::to_string(prize.Quantity);
  const SkirmishRankingReward* pack = prize.reward.get();
  // Only the front id is tried: if it is unknown, the label is the bare number even when later ids
  // exist. A missing or empty pack ends the same way.
  const DataCard* first =
      pack && !pack->cards.empty() ? LoadCartas::GetCardById(pack->cards.front()) : nullptr;
  // The character is tested before the weapon, so a card that has both is labelled by its
  // character. A quantity of 10 gives "10", the translated "CARDS" and the owner's name, which is
  // not translated here.
  if (first && first->character_owned)
    return n + " " + LoadLanguage::gettext("CARDS") + " " + first->character_owned->name;
  if (first && first->weapon_owned)
    return n + " " + LoadLanguage::gettext("CARDS") + " " + first->weapon_owned->weapon_name;
  return n;
}
}  // namespace

void CanvasFichaRewardRank::UpdateInfo(const RankedRewards& rewards, bool activeRank) {
  SetText(name, LoadLanguage::gettext(rewards.name));
  SetText(description,
          LoadLanguage::gettext("GET_MORE_THAN") + " " + std::to_string(rewards.score));
  if (rewards.prizes.size() > RewardsUI.size())
    engine::Debug::LogWarning("[CanvasFichaRewardRank] tier '" + rewards.name + "' has " +
                              std::to_string(rewards.prizes.size()) + " prizes for " +
                              std::to_string(RewardsUI.size()) + " slots; the rest are not shown");
  // Runs over the slots rather than the prizes, so that surplus slots are reached and hidden. With
  // 4 slots and 2 prizes, slots 0 and 1 are filled and the roots of 2 and 3 are switched off.
  for (size_t i = 0; i < RewardsUI.size(); ++i) {
    const RankRewardUI& slot = RewardsUI[i];
    if (i >= rewards.prizes.size()) {
      SetActive(slot.Root, false);
      continue;
    }
    const RankedRewardPrizeCategory& prize = rewards.prizes[i];
    const SkirmishRankingReward* pack = prize.reward.get();
    // A prize without a pack clears the picture, so no sprite from the layout or an earlier tier
    // stays beside its quantity.
    if (slot.img) slot.img->sprite = pack ? pack->Icon : engine::AssetRef<engine::Sprite>();
    if (slot.qty) {
      slot.qty->text = QuantityLabel(prize);
      // The colour comes from the pack, so without one the text keeps the colour it had.
      if (pack) slot.qty->color = pack->Color;
    }
  }
  if (activeRank) {
    SetActive(rankthis, true);
    SetText(rankthistext, LoadLanguage::gettext("CURRENT RANK"));
  }
}

void CanvasFichaRewardRank::UpdateInfo(const std::string& newname, int rankmin, bool isthisrank,
                                       int actualrank, int newreward_cup, int newreward_money,
                                       int newreward_gold) {
  SetText(name, LoadLanguage::gettext(newname));
  // The translated "th or better" is joined to the number without a space, because it begins with
  // the ordinal suffix.
  SetText(description, LoadLanguage::gettext("Place") + " " + std::to_string(rankmin) +
                           LoadLanguage::gettext("th or better"));
  if (isthisrank) {
    SetActive(rankthis, true);
    SetText(rankthistext, LoadLanguage::gettext("Current place") + ":" +
                              std::to_string(actualrank) + LoadLanguage::gettext("th"));
  }
  SetText(reward_cup, std::to_string(newreward_cup));
  // The money and gold objects are switched both ways, so a card filled again shows the right
  // ones. Their texts are written only for a non-zero amount, since a hidden object's text is not
  // seen. The cups have no such switch and show even 0.
  SetActive(rewardobj_money, newreward_money != 0);
  if (newreward_money != 0) SetText(reward_money, std::to_string(newreward_money));
  SetActive(rewardobj_gold, newreward_gold != 0);
  if (newreward_gold != 0) SetText(reward_gold, std::to_string(newreward_gold));
}

// The strings are the registered names and are separate from the C++ identifiers: renaming a
// member leaves its registered name unchanged.
void SkirmishRankingReward::describe(engine::TypeBuilder<SkirmishRankingReward>& t) {
  t.field("name", &SkirmishRankingReward::name)
      .field("Icon", &SkirmishRankingReward::Icon)
      .field("Color", &SkirmishRankingReward::Color)
      .field("cards", &SkirmishRankingReward::cards);
}
ENGINE_TYPE(SkirmishRankingReward);

void RankedRewardPrizeCategory::describe(engine::TypeBuilder<RankedRewardPrizeCategory>& t) {
  t.field("IsRandom", &RankedRewardPrizeCategory::IsRandom)
      .field("Quantity", &RankedRewardPrizeCategory::Quantity)
      .field("reward", &RankedRewardPrizeCategory::reward);
}
ENGINE_TYPE(RankedRewardPrizeCategory);

void RankedRewards::describe(engine::TypeBuilder<RankedRewards>& t) {
  t.field("id", &RankedRewards::id)
      .field("name", &RankedRewards::name)
      .field("score", &RankedRewards::score)
      .field("Money", &RankedRewards::Money)
      .field("Gold", &RankedRewards::Gold)
      .field("prizes", &RankedRewards::prizes);
}
ENGINE_TYPE(RankedRewards);

void RankedRewardsList::describe(engine::TypeBuilder<RankedRewardsList>& t) {
  t.field("Rewards", &RankedRewardsList::Rewards);
}
ENGINE_TYPE(RankedRewardsList);

void rankedrewardtype::describe(engine::TypeBuilder<rankedrewardtype>& t) {
  t.field("id", &rankedrewardtype::id)
      .field("name", &rankedrewardtype::name)
      .field("min_place", &rankedrewardtype::min_place)
      .field("reward_cup", &rankedrewardtype::reward_cup)
      .field("reward_gold", &rankedrewardtype::reward_gold)
      .field("reward_coins", &rankedrewardtype::reward_coins)
      .field("prizes", &rankedrewardtype::prizes);
}
ENGINE_TYPE(rankedrewardtype);

void RankRewardUI::describe(engine::TypeBuilder<RankRewardUI>& t) {
  t.field("img", &RankRewardUI::img)
      .field("qty", &RankRewardUI::qty)
      .field("desc", &RankRewardUI::desc)
      .field("Root", &RankRewardUI::Root);
}
ENGINE_TYPE(RankRewardUI);

void CanvasFichaRewardRank::describe(engine::TypeBuilder<CanvasFichaRewardRank>& t) {
  using C = CanvasFichaRewardRank;
  t.field("name", &C::name)
      .field("description", &C::description)
      .field("reward_cup", &C::reward_cup)
      .field("reward_money", &C::reward_money)
      .field("reward_gold", &C::reward_gold)
      .field("reward_custom", &C::reward_custom)
      .field("rewardobj_money", &C::rewardobj_money)
      .field("rewardobj_gold", &C::rewardobj_gold)
      .field("rankthis", &C::rankthis)
      .field("rankthistext", &C::rankthistext)
      .field("RewardsUI", &C::RewardsUI);
}
ENGINE_TYPE(CanvasFichaRewardRank);
