// What the menus report: each report is one event with its values in order, a transaction's
// paid and received lines flattened into it; won cards become currency or item lines by id;
// the background upload switch reaches every backend.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/combined_data_cards.h"
#include "core/cards/data_card.h"
#include "engine/log/debug.h"
#include "services/analytics/metricas.h"
#include "services/analytics/my_transaction.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"

namespace {

using coverline::testing::FailingMetrics;
using coverline::testing::RecordingMetrics;
using Values = std::vector<std::pair<std::string, MetricValue>>;

class MenuReportsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    recorder = std::make_shared<RecordingMetrics>();
    // Registered after the base set-up and kept in the fixture as well, so a test can read the
    // events and also take the backend out again by its pointer.
    Metricas::RegisterBackend(recorder);
  }
  std::shared_ptr<RecordingMetrics> recorder;
};

struct ReportCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything; the report is
  // sent when the test body calls it, after the fixture has registered the recorder, not when the
  // table is built.
  void (*send)();
  const char* event;
  Values values;
};

class MenuReportTest : public MenuReportsTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(MenuReportTest, IsOneEventWithItsValuesInOrder) {
  GetParam().send();
  // Stops the test when nothing was recorded, because the lines below index the first event; a
  // second event would fail here too.
  ASSERT_EQ(recorder->events.size(), 1u);
  EXPECT_EQ(recorder->events[0].name, GetParam().event);
  EXPECT_EQ(recorder->events[0].parameters, GetParam().values);
}

// A purchase with a paid line and one item but no currencies, so its report has the four paid
// values, the item's three, and a currencies count of 0.
MyTransaction UpgradeByGold() {
  MyTransaction t;
  t.paid = TradeCurrency{"Gold", "PREMIUM", 12, true};
  t.items.push_back({"CARD_SKILL_DAMAGE", "recolect", 1});
  return t;
}

// Leaves paid unset, which makes the report skip the paid values altogether instead of sending
// empty ones.
MyTransaction RankUpRewards() {
  MyTransaction t;
  t.currencies.push_back({"Gold", "PREMIUM", 10, true});
  t.currencies.push_back({"Energy", "GRIND", 5, true});
  return t;
}

// Each list in a transaction is reported as its count followed by its entries, with the entry's
// index in the key: two currencies give currencies 2, then currency0Name to currency0Virtual, then
// the same four for currency1. An empty list leaves just the count 0. The case name becomes the
// test's suffix, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Reports, MenuReportTest,
    ::testing::Values(
        ReportCase{"UIInteraction",
                   [] { Metricas::AddUIInteraction("options", "menu", "info"); },
                   "uiInteraction",
                   {{"control", std::string("options")},
                    {"screen", std::string("menu")},
                    {"interaction", std::string("info")}}},
        ReportCase{
            "TransactionWithItsPaidLine",
            [] { Metricas::AddTransaction("recolect", "skill", "PURCHASE", UpgradeByGold()); },
            "transaction",
            {{"name", std::string("recolect")},
             {"area", std::string("skill")},
             {"type", std::string("PURCHASE")},
             {"paidName", std::string("Gold")},
             {"paidType", std::string("PREMIUM")},
             {"paidQuantity", 12},
             {"paidVirtual", true},
             {"items", 1},
             {"item0Name", std::string("CARD_SKILL_DAMAGE")},
             {"item0Type", std::string("recolect")},
             {"item0Quantity", 1},
             {"currencies", 0}}},
        ReportCase{"FreeRewardHasNoPaidLine",
                   [] { Metricas::AddReward("SUBIDA RANGO", "levelup", RankUpRewards()); },
                   "reward",
                   {{"source", std::string("SUBIDA RANGO")},
                    {"name", std::string("levelup")},
                    {"items", 0},
                    {"currencies", 2},
                    {"currency0Name", std::string("Gold")},
                    {"currency0Type", std::string("PREMIUM")},
                    {"currency0Quantity", 10},
                    {"currency0Virtual", true},
                    {"currency1Name", std::string("Energy")},
                    {"currency1Type", std::string("GRIND")},
                    {"currency1Quantity", 5},
                    {"currency1Virtual", true}}},
        ReportCase{"MissionRewardWithItsStars",
                   [] { Metricas::AddMissionReward("mission", "mission_4", 2, MyTransaction{}); },
                   "missionReward",
                   {{"source", std::string("mission")},
                    {"name", std::string("mission_4")},
                    {"stars", 2},
                    {"items", 0},
                    {"currencies", 0}}},
        ReportCase{"GoldAdded",
                   [] { Metricas::AddGold("CARTA ORO", 25); },
                   "goldAdded",
                   {{"origin", std::string("CARTA ORO")}, {"amount", 25}}},
        ReportCase{"GoldConsumed",
                   [] { Metricas::ConsumeGold("OPEN CARD", 1); },
                   "goldConsumed",
                   {{"origin", std::string("OPEN CARD")}, {"amount", 1}}},
        ReportCase{"LevelUp", [] { Metricas::AddLevelUpMetric(); }, "levelUp", {}},
        ReportCase{"OptionsChange",
                   [] { Metricas::AddOptionsChange("Levelfps", "30"); },
                   "optionsChange",
                   {{"option", std::string("Levelfps")}, {"value", std::string("30")}}},
        ReportCase{"CardAvailableToUpgrade",
                   [] {
                     // The card lives only until this lambda returns, and the record merely points
                     // at it. The event is compared afterwards, so the report has to hold its own
                     // copy of the name.
                     DataCard card;
                     card.id = 1;
                     card.name = "CARD_SKILL_DAMAGE";
                     CombinedDataCards record;
                     record.id = 1;
                     record.datacard = &card;
                     record.level = 2;
                     Metricas::Add_CardAvailableToUpgrade(record);
                   },
                   "cardAvailableToUpgrade",
                   {{"card", std::string("CARD_SKILL_DAMAGE")}, {"level", 2}}}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

// The won cards of a reward screen: two currencies and one card of each item kind.
class WonCardsTest : public MenuReportsTest {
 protected:
  void SetUp() override {
    MenuReportsTest::SetUp();
    // 7001: any other id (a multiple of 100 would count as a character).
    const std::vector<std::pair<int, const char*>> kinds = {
        {992, "Gold"},       {995, "Money"},      {100, "CHARACTER_1"}, {150, "SKILL_50"},
        {5150, "WEAPON_50"}, {9915, "FEATURE_5"}, {9960, "PERK_60"},    {7001, "OTHER"}};
    // All cards are stored before the address of one is taken: growing the vector later could move
    // them and leave the pointers in won dangling.
    cards.reserve(kinds.size());
    for (const auto& [id, name] : kinds) {
      DataCard card;
      card.id = id;
      card.name = name;
      cards.push_back(std::move(card));
    }
    // Quantities run from 1 to 8 in list order, so each card has its own and a line can be traced
    // back to its card: 992 gets 1, 100 gets 3 and 7001 gets 8.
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
  // The order follows won: 100 is a CHARACTER, 150 a SKILL, 5150 a WEAPON, 9915 GAME_FEATURES,
  // 9960 a PERK, and 7001 gets CARD.
  EXPECT_EQ(types, (std::vector<std::string>{"CHARACTER", "SKILL", "WEAPON", "GAME_FEATURES",
                                             "PERK", "CARD"}));
  // Starts at 3 because the two cards before went to currencies with quantities 1 and 2.
  EXPECT_EQ(quantities, (std::vector<int>{3, 4, 5, 6, 7, 8}));
  EXPECT_FALSE(t.paid.has_value());
  EXPECT_TRUE(recorder->events.empty()) << "filling reports nothing";
}

struct CountCase {
  const char* name;
  // Passed on as it is: a negative count adds nothing, and one beyond the list stops at its eight
  // cards.
  int numCards;
  size_t lines;  // currencies and items together
};

class WonCardsCountTest : public WonCardsTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(WonCardsCountTest, OnlyTheFirstCardsOfTheListAreAdded) {
  MyTransaction t;
  t.items.push_back({"KEPT", "Card", 1});
  Metricas::FillTransaction(won, GetParam().numCards, t);
  // The 1 taken off is the line put in beforehand. For FirstThree, 992 and 995 give two currencies
  // and 100 one item, so 2 + 2 - 1 = 3.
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

TEST_F(MenuReportsTest, TheUploadSwitchReachesEveryBackendPastAFailingOne) {
  auto failing = std::make_shared<FailingMetrics>();
  // Taken out and registered again behind the failing backend; left in front, the recorder would
  // be reached before the failure and prove nothing about going on past it.
  Metricas::UnregisterBackend(recorder.get());
  Metricas::RegisterBackend(failing);
  Metricas::RegisterBackend(recorder);
  EXPECT_FALSE(Metricas::IsBackgroundUploading());

  Metricas::StartBackgroundUploading();
  EXPECT_TRUE(Metricas::IsBackgroundUploading());
  EXPECT_TRUE(LogContains("backend failing failed on background upload: no client",
                          engine::LogLevel::Error));
  Metricas::StopBackgroundUploading();
  EXPECT_FALSE(Metricas::IsBackgroundUploading());
  // One entry per switch call, so neither the start nor the stop was lost behind the failing
  // backend.
  EXPECT_EQ(recorder->uploadSwitches, (std::vector<bool>{true, false}));
  EXPECT_TRUE(recorder->events.empty()) << "the switch is not an event";

  // Turned on once more so that Reset has something to undo; after the stop above, the last check
  // would hold even without Reset.
  Metricas::StartBackgroundUploading();
  Metricas::Reset();
  EXPECT_FALSE(Metricas::IsBackgroundUploading());
}

}  // namespace
