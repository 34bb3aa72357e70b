// The ranked reward ladder: the player's tier by points, and the reward card of one tier (its
// slots filled by the prizes, the rest hidden, the quantities labelled by the pack's first card).

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/data_card.h"
#include "core/cards/data_character.h"
#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/ui/graphic.h"
#include "meta/tournaments/ranked_rewards.h"
#include "tests/support/engine_fixture.h"

namespace {

// The tier tests need only these labels, the marker and four slots, so the cup, money and gold
// objects stay unset here and the test of a place card creates them itself.
class RankedRewardsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    card = engine::GameObject::Create("Card")->AddComponent<CanvasFichaRewardRank>();
    card->name = Text("Name");
    card->description = Text("Description");
    card->rankthistext = Text("RankText");
    card->rankthis = engine::GameObject::Create("RankMarker");
    // The marker starts hidden, so finding it active later proves that UpdateInfo switched it on,
    // and finding it inactive proves that the call left it alone.
    card->rankthis->SetActive(false);
    for (int i = 0; i < 4; ++i) {
      RankRewardUI slot;
      slot.Root = engine::GameObject::Create("Slot" + std::to_string(i));
      slot.img = slot.Root->AddComponent<engine::Image>();
      slot.qty = Text("Qty" + std::to_string(i));
      card->RewardsUI.push_back(slot);
    }
  }
  static engine::Text* Text(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<engine::Text>();
  }
  // Builds the pack in memory and hands it to the prize as an asset reference, so no asset file is
  // needed. The colour belongs to the pack, the quantity to the prize.
  static RankedRewardPrizeCategory Prize(int quantity, std::vector<int> cards,
                                         engine::Color color = engine::Color::white()) {
    auto pack = std::make_shared<SkirmishRankingReward>();
    pack->cards = std::move(cards);
    pack->Color = color;
    RankedRewardPrizeCategory prize;
    prize.Quantity = quantity;
    prize.reward = engine::AssetRef<SkirmishRankingReward>(pack);
    return prize;
  }
  CanvasFichaRewardRank* card = nullptr;
};

TEST_F(RankedRewardsTest, ATierIsReachedWithExactlyItsScore) {
  RankedRewardsList ladder;
  for (int score : {0, 1000, 2500}) ladder.Rewards.push_back(RankedRewards{.score = score});
  // Raises the first step from 0 to 100, which leaves 100, 1000 and 2500. With a first step of 0,
  // no score from 0 up could fall below the ladder and give -1.
  ladder.Rewards[0].score = 100;
  EXPECT_EQ(ladder.TierOf(99), -1) << "below the first: none";
  EXPECT_EQ(ladder.TierOf(100), 0);
  EXPECT_EQ(ladder.TierOf(1000), 1);
  EXPECT_EQ(ladder.TierOf(2499), 1);
  EXPECT_EQ(ladder.TierOf(90000), 2);
}

TEST_F(RankedRewardsTest, TwoPrizesOnFourSlotsHideTheLastTwo) {
  const DataCard* character = LoadCartas::GetCardById(101);
  const DataCard* weapon = LoadCartas::GetCardById(201);
  // Stops the test if the content lacks either card, because both pointers are dereferenced below
  // for the expected names.
  ASSERT_TRUE(character && weapon);
  RankedRewards tier;
  tier.name = "RANK_TIER_SILVER";
  tier.score = 1000;
  // Card 101 stands ahead of card 1 in the first pack, and the label must carry the name of 101.
  // Red differs from the default white, so the colour check shows that the pack's own colour
  // arrives.
  tier.prizes = {Prize(5, {101, 1}, engine::Color(1, 0, 0, 1)), Prize(2, {201})};
  card->UpdateInfo(tier, true);
  // Compares only the last five characters, a space and the score, so the translated wording
  // before them is free to change. A text shorter than five characters would make substr throw.
  EXPECT_EQ(card->description->text.substr(card->description->text.size() - 5), " 1000");
  EXPECT_EQ(card->RewardsUI[0].qty->text,
            "5 " + LoadLanguage::gettext("CARDS") + " " + character->character_owned->name);
  EXPECT_EQ(card->RewardsUI[0].qty->color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(card->RewardsUI[1].qty->text,
            "2 " + LoadLanguage::gettext("CARDS") + " " + weapon->weapon_owned->weapon_name);
  EXPECT_TRUE(card->RewardsUI[1].Root->activeSelf());
  EXPECT_FALSE(card->RewardsUI[2].Root->activeSelf());
  EXPECT_FALSE(card->RewardsUI[3].Root->activeSelf());
  EXPECT_TRUE(card->rankthis->activeSelf());
  EXPECT_EQ(card->rankthistext->text, LoadLanguage::gettext("CURRENT RANK"));
}

TEST_F(RankedRewardsTest, APackOfOtherCardsShowsTheBareQuantityAndAnInactiveCardKeepsItsMarker) {
  RankedRewards tier;
  // The first card here is 1, for which the label carries neither the word for cards nor a name.
  tier.prizes = {Prize(3, {1, 2})};
  card->UpdateInfo(tier, false);
  EXPECT_EQ(card->RewardsUI[0].qty->text, "3");
  EXPECT_FALSE(card->rankthis->activeSelf());
}

TEST_F(RankedRewardsTest, PrizesBeyondTheSlotsAreLeftOutWithAWarningNamingTheTier) {
  RankedRewards tier;
  tier.name = "RANK_TIER_GOLD";
  // Quantities run from 1 to 6, so a 4 in the last slot shows that prizes fill the slots in order
  // and that the fifth and sixth are the ones dropped. The empty packs have no first card and
  // still show their quantity.
  for (int i = 0; i < 6; ++i) tier.prizes.push_back(Prize(i + 1, {}));
  card->UpdateInfo(tier, false);
  EXPECT_EQ(card->RewardsUI[3].qty->text, "4");
  EXPECT_TRUE(
      LogContains("tier 'RANK_TIER_GOLD' has 6 prizes for 4 slots", engine::LogLevel::Warning));
}

TEST_F(RankedRewardsTest, APlaceCardShowsMoneyAndGoldOnlyWhenGiven) {
  card->reward_cup = Text("Cups");
  card->reward_money = Text("Money");
  card->rewardobj_money = engine::GameObject::Create("MoneyObj");
  card->rewardobj_gold = engine::GameObject::Create("GoldObj");
  // Each number differs so that a swapped argument shows up: 50 is the place the card stands for,
  // 12 the player's own place, 30 the cups, 400 the money. The gold of 0 must hide its object.
  card->UpdateInfo("RANK_TIER_BRONZE", 50, true, 12, 30, 400, 0);
  EXPECT_EQ(card->reward_cup->text, "30");
  EXPECT_TRUE(card->rewardobj_money->activeSelf());
  EXPECT_EQ(card->reward_money->text, "400");
  EXPECT_FALSE(card->rewardobj_gold->activeSelf());
  EXPECT_EQ(card->rankthistext->text,
            LoadLanguage::gettext("Current place") + ":12" + LoadLanguage::gettext("th"));
  EXPECT_EQ(card->description->text,
            LoadLanguage::gettext("Place") + " 50" + LoadLanguage::gettext("th or better"));
}

}  // namespace
