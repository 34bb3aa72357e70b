// Won cards turned into a transaction's lines: currency ids become currencies, the others items
// of their kind by id; only the first cards of the list count. The game's own currency cards are
// named as the other reports name their currencies, gold and cups premium.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "services/analytics/metricas.h"
#include "services/analytics/my_transaction.h"
#include "tests/support/engine_fixture.h"

namespace {

// The won cards of a reward screen: two currencies and one card of each item kind.
class WonCardsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // 7001: any other id (a multiple of 100 would count as a character).
    const std::vector<std::pair<int, const char*>> kinds = {
        {992, "Gold"},       {995, "Money"},      {100, "CHARACTER_1"}, {150, "SKILL_50"},
        {5150, "WEAPON_50"}, {9915, "FEATURE_5"}, {9960, "PERK_60"},    {7001, "OTHER"}};
    cards.reserve(kinds.size());
    for (const auto& [id, name] : kinds) {
      DataCard card;
      card.id = id;
      card.name = name;
      cards.push_back(std::move(card));
    }
    for (size_t i = 0; i < cards.size(); ++i)
      won.push_back(SortedCards{&cards[i], static_cast<int>(i) + 1});
  }
  std::vector<DataCard> cards;
  std::vector<SortedCards> won;
};

TEST_F(WonCardsTest, CurrencyIdsBecomeCurrenciesAndTheOthersItemsOfTheirKind) {
  MyTransaction t;
  Metricas::FillTransaction(won, static_cast<int>(won.size()), t);
  ASSERT_EQ(t.currencies.size(), 2u);
  EXPECT_EQ(t.currencies[0].name, "Gold");
  EXPECT_EQ(t.currencies[0].type, "PREMIUM");
  EXPECT_EQ(t.currencies[0].quantity, 1);
  EXPECT_TRUE(t.currencies[0].IsVirtual);
  EXPECT_EQ(t.currencies[1].name, "Money");
  EXPECT_EQ(t.currencies[1].type, "GRIND");
  std::vector<std::string> types;
  std::vector<int> quantities;
  for (const TradeItem& item : t.items) {
    types.push_back(item.type);
    quantities.push_back(item.quantity);
  }
  EXPECT_EQ(types, (std::vector<std::string>{"CHARACTER", "SKILL", "WEAPON", "GAME_FEATURES",
                                             "PERK", "CARD"}));
  EXPECT_EQ(quantities, (std::vector<int>{3, 4, 5, 6, 7, 8}));
  EXPECT_FALSE(t.paid.has_value());
}

struct CountCase {
  const char* name;
  int numCards;
  size_t lines;  // currencies and items together
};

class WonCardsCountTest : public WonCardsTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(WonCardsCountTest, OnlyTheFirstCardsOfTheListAreAdded) {
  MyTransaction t;
  t.items.push_back({"KEPT", "Card", 1});
  Metricas::FillTransaction(won, GetParam().numCards, t);
  EXPECT_EQ(t.currencies.size() + t.items.size() - 1, GetParam().lines);
  EXPECT_EQ(t.items[0].name, "KEPT") << "lines are appended";
}

INSTANTIATE_TEST_SUITE_P(Counts, WonCardsCountTest,
                         ::testing::Values(CountCase{"None", 0, 0}, CountCase{"Negative", -2, 0},
                                           CountCase{"FirstThree", 3, 3},
                                           CountCase{"BeyondTheList", 20, 8}),
                         [](const ::testing::TestParamInfo<CountCase>& info) {
                           return info.param.name;
                         });

class GameCurrencyCardsTest : public coverline::testing::EngineTest {};

TEST_F(GameCurrencyCardsTest, TheGamesCurrencyCardsReportTheirCurrencyByItsName) {
  ASSERT_TRUE(LoadCartas::LoadAllCards()) << LoadCartas::TablesError();
  struct Case {
    int id;
    const char* name;
    const char* type;
  };
  for (const Case& c :
       {Case{991, "Money", "GRIND"}, Case{992, "Gold", "PREMIUM"}, Case{993, "Cups", "PREMIUM"}}) {
    const DataCard* card = LoadCartas::GetCardById(c.id);
    ASSERT_NE(card, nullptr) << c.id;
    MyTransaction t;
    Metricas::FillTransaction({SortedCards{card, 5}}, 1, t);
    ASSERT_EQ(t.currencies.size(), 1u) << c.id;
    EXPECT_EQ(t.currencies[0].name, c.name);
    EXPECT_EQ(t.currencies[0].type, c.type) << c.name;
  }
}

}  // namespace
