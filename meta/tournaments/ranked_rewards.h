#pragma once
// The ladder of ranked reward tiers of a tournament (a data asset each tournament names), its
// prizes (card packs, data assets of their own), and the reward card that shows one tier.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine
class DataCard;

// A pack of cards given as one prize.
struct SkirmishRankingReward {
  std::string name;
  engine::AssetRef<engine::Sprite> Icon;
  engine::Color Color = engine::Color::white();  // of the quantity text on the card
  std::vector<int> cards;                        // card ids; the first decides the label

  // The pack's cards that exist, in order.
  std::vector<const DataCard*> Cards() const;

  static void describe(engine::TypeBuilder<SkirmishRankingReward>& t);
};

// One prize of a tier: `Quantity` copies of each card of the pack. A random prize is shown on
// the card but not granted at the end of the tournament.
struct RankedRewardPrizeCategory {
  bool IsRandom = false;
  int Quantity = 0;
  engine::AssetRef<SkirmishRankingReward> reward;

  static void describe(engine::TypeBuilder<RankedRewardPrizeCategory>& t);
};

// One tier: reached with at least `score` tournament points.
struct RankedRewards {
  int id = 0;
  std::string name;  // text key
  int score = 0;
  int Money = 0;  // carried by the data; nothing reads them
  int Gold = 0;
  std::vector<RankedRewardPrizeCategory> prizes;  // in display order

  static void describe(engine::TypeBuilder<RankedRewards>& t);
};

struct RankedRewardsList {
  std::vector<RankedRewards> Rewards;  // ascending score

  // The player's tier for `points`: the last one whose score is at most the points, -1 below
  // the first.
  int TierOf(int points) const;

  static void describe(engine::TypeBuilder<RankedRewardsList>& t);
};

// An older place-based tier; only its name is read.
struct rankedrewardtype {
  int id = 0;
  std::string name;
  int min_place = 0;  // the worst place that still earns the tier
  int reward_cup = 0;
  int reward_gold = 0;
  int reward_coins = 0;
  std::vector<RankedRewardPrizeCategory> prizes;

  static void describe(engine::TypeBuilder<rankedrewardtype>& t);
};

// One prize slot of a reward card.
struct RankRewardUI {
  engine::Ref<engine::Image> img;
  engine::Ref<engine::Text> qty;
  engine::Ref<engine::Text> desc;  // not used
  engine::Ref<engine::GameObject> Root;

  static void describe(engine::TypeBuilder<RankRewardUI>& t);
};

// The reward card of one tier (or, in its older form, of a place).
class CanvasFichaRewardRank : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> name;
  engine::Ref<engine::Text> description;
  engine::Ref<engine::Text> reward_cup;
  engine::Ref<engine::Text> reward_money;
  engine::Ref<engine::Text> reward_gold;
  engine::Ref<engine::Text> reward_custom;  // not used
  engine::Ref<engine::GameObject> rewardobj_money;
  engine::Ref<engine::GameObject> rewardobj_gold;
  engine::Ref<engine::GameObject> rankthis;  // the marker of the player's tier or place
  engine::Ref<engine::Text> rankthistext;
  std::vector<RankRewardUI> RewardsUI;

  // The tier's name, "GET_MORE_THAN <score>", one slot per prize (the pack's icon, its quantity
  // labelled by the first card's character or weapon, in the pack's colour), the other slots
  // hidden; `activeRank` shows the marker with "CURRENT RANK" (false leaves it as it is). Prizes
  // beyond the slots are not shown (a warning names the tier).
  void UpdateInfo(const RankedRewards& rewards, bool activeRank);
  // A place-based card: "Place <rankmin>th or better", the marker with "Current place:<n>th"
  // when `isthisrank`, the cups, and the money and gold shown only when not 0.
  void UpdateInfo(const std::string& newname, int rankmin, bool isthisrank, int actualrank,
                  int newreward_cup, int newreward_money, int newreward_gold);

  static void describe(engine::TypeBuilder<CanvasFichaRewardRank>& t);
};
