// The analytics facade: every report reaches each backend once with its arguments, in
// registration order; the three guards; the local log only while it is on; the core's reports
// (screen changes, tutorial steps, upgrades) through their events; the store's purchases by kind.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "missions/runtime/mission_temp_data.h"
#include "platform/analytics/analytics_client.h"
#include "platform/analytics/tests/recording_analytics_client.h"
#include "services/analytics/ftue_data.h"
#include "services/analytics/metricas.h"
#include "services/analytics/my_transaction.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"

namespace {

using coverline::testing::FailingMetrics;
using coverline::testing::RecordingMetrics;
using Values = std::vector<std::pair<std::string, MetricValue>>;

// The store's records and products live above the analytics, which only pass them on: stand-in
// addresses, never read.
alignas(16) const unsigned char kStandIns[6][16] = {};
// Only the address carries meaning. Row i of the table is retyped as a T, so two references are
// the same object exactly when they came from the same row. The index must lie in 0 to 5, and
// nothing may read a member through the result, because no T was ever built there.
template <class T>
const T& StandIn(int i) {
  return *reinterpret_cast<const T*>(kStandIns[i]);
}
// Row 0. The purchase cases pass it along with a product row; the expected parameters of those
// cases mention just that a product was there, not its contents.
const StoreProduct& TheStoreProduct() {
  return StandIn<StoreProduct>(0);
}
// Row 1 stands for the store's notice. Its distinct type selects the other overload of
// AddPurchaseTransaction, which posts for gold and ignores a pack.
const PurchaseEventArgs& TheNotice() {
  return StandIn<PurchaseEventArgs>(1);
}
// Products of kind 0 (gold) to 3 (advanced-user pass) at stand-ins 2 to 5.
int KindOf(const IPurchaseableProduct& p) {
  // Recovers the kind from the address by counting whole 16-byte rows from the start of the table
  // and taking off the two rows in front of the products. A product in row 4 gives 4 - 2 = 2, a
  // subscription. The subtraction is meaningful just for products made by ProductOfKind.
  return static_cast<int>(reinterpret_cast<const unsigned char(*)[16]>(&p) - kStandIns) - 2;
}
// Inverse of KindOf for kinds 0 to 3, which land in rows 2 to 5. A larger kind would run past the
// table, which is why the case for an unknown kind replaces the kind function and not the product.
const IPurchaseableProduct& ProductOfKind(int kind) {
  return StandIn<IPurchaseableProduct>(kind + 2);
}
// Behaves like a checked downcast: the same address under the type T when the product is of this
// Kind, null otherwise. Kind is a template argument so that every instantiation is a plain
// function whose address fits a slot of the product views.
template <class T, int Kind>
const T* AsKind(const IPurchaseableProduct& p) {
  return KindOf(p) == Kind ? reinterpret_cast<const T*>(&p) : nullptr;
}

// Fixture for the whole suite. SetUp creates two recording backends but registers neither, so a
// test decides how many there are, in which order, and whether one is registered twice.
class MetricasTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, so the engine is set up before a test touches the facade.
    EngineTest::SetUp();
    first = std::make_shared<RecordingMetrics>();
    second = std::make_shared<RecordingMetrics>();
  }
  void TearDown() override {
    // The views are static and outlive the fixture object. Emptying them keeps one test's
    // functions, including the replaced kind function of one operation case, from reaching the
    // next test.
    Metricas::productViews() = {};
    EngineTest::TearDown();
  }
  // Fills the views by position: first the function that names the kind, then one cast per kind in
  // the order gold, pack, subscription, advanced-user pass. The template numbers 0 to 3 must agree
  // with that order and with ProductOfKind, or a purchase would be cast by the wrong function.
  static void InstallStoreViews() {
    Metricas::productViews() = {&KindOf, &AsKind<GoldPurchase, 0>, &AsKind<IPurchaseablePack, 1>,
                                &AsKind<Subscription, 2>, &AsKind<AdvancedUserIAP, 3>};
  }
  // Reads the log back as lines without their line ends. A missing file gives an empty list, since
  // the stream fails to open and the first getline ends the loop, so a test that needs the file's
  // absence checks it with exists instead.
  static std::vector<std::string> LocalLog() {
    std::vector<std::string> lines;
    std::ifstream in(Metricas::LocalFilePath());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The fixture shares ownership with the facade, so a test can still read what a backend recorded
  // after a reset has dropped it from the registry.
  std::shared_ptr<RecordingMetrics> first, second;
};

// Registering `first` at both ends of the list gives three entries for two objects. One report
// then arrives twice at `first` and once at `second`, and the flush follows the same list.
TEST_F(MetricasTest, EveryBackendGetsEachReportInRegistrationOrder) {
  Metricas::AddMetricsSystem(first);
  Metricas::AddMetricsSystem(second);
  Metricas::AddMetricsSystem(first);  // no check for duplicates
  EXPECT_EQ(Metricas::BackendCount(), 3u);
  Metricas::AddTutorialEvent("perk_tutorial", 3);
  EXPECT_EQ(first->events.size(), 2u);
  EXPECT_EQ(second->events.size(), 1u);
  Metricas::FlushEvents();
  EXPECT_EQ(first->flushes, 2);
  EXPECT_EQ(second->flushes, 1);
}

// An empty registry is a normal state: reports and flushes return without throwing and without
// writing an error line.
TEST_F(MetricasTest, WithoutBackendsAReportDoesNothing) {
  EXPECT_NO_THROW(Metricas::Add_StartCampaignMission("mission_1"));
  EXPECT_NO_THROW(Metricas::FlushEvents());
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
  EXPECT_FALSE(std::filesystem::exists(Metricas::LocalFilePath())) << "the local log is off";
}

// Init() without an argument reads the flag and Init(true) sets it. The flag is independent of the
// registry, so neither the count of backends nor a registration may be used to tell whether
// start-up has run.
TEST_F(MetricasTest, InitIsTheStartUpsOwnFlagAndTheResetClearsItWithTheBackends) {
  EXPECT_FALSE(Metricas::Init());
  Metricas::AddMetricsSystem(first);
  EXPECT_FALSE(Metricas::Init()) << "registering does not set it";
  Metricas::Init(true);
  Metricas::StartBackgroundUploading();
  Metricas::Reset();
  EXPECT_FALSE(Metricas::Init());
  EXPECT_EQ(Metricas::BackendCount(), 0u);
  // Sent after the reset to show that the old backend is really gone. Nothing was reported before
  // it, so any entry in `first` could come only from this call.
  Metricas::AddTutorialEvent("perk_tutorial", 3);
  EXPECT_TRUE(first->events.empty());
}

// Background uploading belongs to the platform's analytics client, and the facade just passes the
// switch on. The backend is registered to show that neither switch turns into a report.
TEST_F(MetricasTest, TheUploadSwitchesTalkToTheClientNotTheBackends) {
  Metricas::AddMetricsSystem(first);
  Metricas::StartBackgroundUploading();  // no client: nothing to switch
  // From here on a client is installed. It starts with uploading off, so the start made before it
  // existed has not been remembered and must be repeated.
  auto& client = RecordingAnalyticsClient::InstallNew();
  EXPECT_FALSE(client.IsBackgroundUploading());
  Metricas::StartBackgroundUploading();
  EXPECT_TRUE(client.IsBackgroundUploading());
  Metricas::StopBackgroundUploading();
  EXPECT_FALSE(client.IsBackgroundUploading());
  EXPECT_TRUE(first->events.empty());
}

// --- every operation once, with its arguments -----------------------------------------------

struct OperationCase {
  // Used by the instantiation as the suffix of the test's name, so it has to be unique within the
  // list and made of characters GoogleTest accepts there: letters, digits and underscores.
  const char* name;
  // Runs inside the test body, after the views, the running mission and the backends are in place.
  // A case can therefore change mission state or views just before its call and have that change
  // take effect.
  std::function<void()> report;
  const char* event;  // nullptr: reaches no backend
  // Compared as a whole sequence: names, values, value types and order must all match. A parameter
  // added to a report or moved within it fails its case here.
  Values values;
};

// Joins the fixture with the table of cases, so every row runs as a test of its own with fresh
// backends.
class OperationTest : public MetricasTest, public ::testing::WithParamInterface<OperationCase> {};

// Runs one row against two backends. Both must end up with the same single event, or with none
// when the row names no event.
TEST_P(OperationTest, ReachesEachBackendOnceWithItsArguments) {
  InstallStoreViews();
  // The end-of-mission reports compare their argument with this running mission. With mission_1
  // here, a report about mission_1 counts and one about mission_2 is dropped.
  MissionTempData::MissionNameId = "mission_1";
  Metricas::AddMetricsSystem(first);
  Metricas::AddMetricsSystem(second);
  GetParam().report();
  for (const auto* b : {first.get(), second.get()}) {
    if (!GetParam().event) {
      EXPECT_TRUE(b->events.empty());
      continue;
    }
    // Must be an ASSERT: the next two checks index the first event, which does not exist if the
    // report was lost.
    ASSERT_EQ(b->events.size(), 1u);
    EXPECT_EQ(b->events[0].name, GetParam().event);
    EXPECT_EQ(b->events[0].parameters, GetParam().values);
  }
}

// A purchase with in-game gold: 12 Gold paid, one card received. Receipt, transactor and product
// id stay unset, and the expected event has no parameters for them, unlike the payment in real
// money below.
MyTransaction PaidInGoldForACard() {
  MyTransaction t;
  t.paid = TradeCurrency{"Gold", "PREMIUM", 12, true};
  t.items.push_back({"CARD_SKILL_DAMAGE", "recolect", 1});
  return t;
}

// The counterpart with real money: the paid line is marked as not virtual and the receipt, payer
// and product fields are filled, so the event carries those three as well. The 100 Gold bought
// travel as a received currency, not as an item, giving items 0 and currencies 1.
MyTransaction RealMoneyForGold() {
  MyTransaction t;
  t.paid = TradeCurrency{"EUR", "EUR", 199, false};
  t.receipt = "r-1";
  t.transactorId = "payer";
  t.productId = "gold_1";
  t.currencies.push_back({"Gold", "PREMIUM", 100, true});
  return t;
}

// Sets just four fields. The others keep the defaults of FTUEData, which the FTUE case expects to
// be sent as -1, so a step that does not measure something still reports the full set of
// parameters.
FTUEData AWin() {
  FTUEData d;
  d.step = 9;
  d.name = "mission1Win";
  d.stars = 2;
  d.health = 40;
  return d;
}

// Makes expected text a std::string explicitly. A bare literal is a pointer, which also converts
// to bool, so the value's type should not be left to an implicit conversion.
std::string S(const char* text) {
  return text;
}

// One row per report, sometimes several where an outcome has branches. Some rows pin what is left
// out: a tournament start sends no mission name, AddReward sends no paid line, and AddSocialAction
// turns the address into the flag hasEmail. Transactions flatten their lists into a count followed
// by numbered names such as item0Name.
INSTANTIATE_TEST_SUITE_P(
    Operations, OperationTest,
    ::testing::Values(
        OperationCase{"LoadScene",
                      [] { Metricas::Add_LoadScene("menu", "battleMap"); },
                      "PostNavigationEvent",
                      {{"current", S("menu")}, {"sceneDestination", S("battleMap")}}},
        OperationCase{"StartCampaignMission",
                      [] { Metricas::Add_StartCampaignMission("mission_1"); },
                      "PostCampaignStartMission",
                      {{"mission", S("mission_1")}}},
        OperationCase{"StartTournamentMissionPassesNoMission",
                      [] { Metricas::Add_StartTournamentMission("SK1_S_Mission_firingSelva"); },
                      "PostTournamentStartMission",
                      {}},
        OperationCase{"StartEventMission",
                      [] { Metricas::Add_StartEventMission("halloween"); },
                      "PostEventStartMission",
                      {{"eventName", S("halloween")}}},
        OperationCase{"CampaignCompletedWithTheFirstObjective",
                      [] {
                        // The first objective alone decides between completed and failed; this row
                        // leaves the other two false to show that they are not needed.
                        MissionTempData::ObjetiveCompleted = {true, false, false};
                        Metricas::Add_CampaignCompletedMission("mission_1");
                      },
                      "PostCampaignMissionCompleted",
                      {}},
        OperationCase{"CampaignFailedWithoutTheFirstObjectiveWhateverTheOthers",
                      [] {
                        // Mirror image of the row above: two objectives reached, but not the
                        // first, still counts as a failed mission.
                        MissionTempData::ObjetiveCompleted = {false, true, true};
                        Metricas::Add_CampaignCompletedMission("mission_1");
                      },
                      "PostCampaignMissionFailed",
                      {}},
        OperationCase{"AnotherMissionsEndReportsNothing",
                      [] {
                        // All objectives are met, so the mismatch between mission_2 and the
                        // running mission_1 is the one thing that can hold these two reports back.
                        MissionTempData::ObjetiveCompleted = {true, true, true};
                        Metricas::Add_CampaignCompletedMission("mission_2");
                        Metricas::Add_TournamentFinishedMission("mission_2");
                      },
                      nullptr,
                      {}},
        OperationCase{"TournamentLostWithoutItsResult",
                      [] {
                        // Objectives do not count for a tournament. With no result reader set, the
                        // outcome falls back to failed even though all three are true.
                        MissionTempData::ObjetiveCompleted = {true, true, true};
                        Metricas::Add_TournamentFinishedMission("mission_1");
                      },
                      "PostTournamentFailedMission",
                      {}},
        OperationCase{"TournamentWonByItsResult",
                      [] {
                        // The reader is asked while the report runs, so it has to be set before
                        // the call.
                        Metricas::SetTournamentResultReader([] { return true; });
                        Metricas::Add_TournamentFinishedMission("mission_1");
                        // The reader is static state. Taking it away again restores the no-reader
                        // condition on which the lost-tournament row depends.
                        Metricas::SetTournamentResultReader(nullptr);
                      },
                      "PostTournamentCompletedMission",
                      {}},
        OperationCase{"EventCompletedWithoutTheRunningMissionsCheck",
                      [] {
                        // The argument is an event's name, not a mission's. "halloween" differs
                        // from the running mission_1 and the report still goes out, decided by the
                        // first objective.
                        MissionTempData::ObjetiveCompleted = {true, false, false};
                        Metricas::Add_EventMissionCompleted("halloween");
                      },
                      "PostEventCompletedMission",
                      {{"eventName", S("halloween")}}},
        OperationCase{"EventFailed",
                      [] {
                        // With the first objective open the same call takes the failed branch and
                        // still carries the event's name.
                        MissionTempData::ObjetiveCompleted = {false, false, false};
                        Metricas::Add_EventMissionCompleted("halloween");
                      },
                      "PostEventFailedMission",
                      {{"eventName", S("halloween")}}},
        OperationCase{"EventStarted", [] { Metricas::AddEventStarted(); }, "PostEventStarted", {}},
        OperationCase{
            "EventCompleted", [] { Metricas::AddEventCompleted(); }, "PostEventCompleted", {}},
        OperationCase{"EventMilestone",
                      [] { Metricas::AddEventMilestone(3); },
                      "PostEventMilestone",
                      {{"milestone", 3}}},
        OperationCase{"LoadGame", [] { Metricas::AddLoadGame(); }, "PostLoadGame", {}},
        OperationCase{"OpenChestTournament",
                      [] { Metricas::AddOpenChestTournament(); },
                      "PostOpenChestTournament",
                      {}},
        OperationCase{"OptionsMetricIsEmpty", [] { Metricas::AddOptionsMetric(); }, nullptr, {}},
        OperationCase{"OptionsChange",
                      [] { Metricas::AddOptionsChange("Levelfps", "30"); },
                      "PostOptionsChangeEvent",
                      {{"option", S("Levelfps")}, {"value", S("30")}}},
        OperationCase{"TutorialEvent",
                      [] { Metricas::AddTutorialEvent("perk_tutorial", 3); },
                      "PostTutorialEvent",
                      {{"tutorial", S("perk_tutorial")}, {"step", 3}}},
        OperationCase{"UIInteraction",
                      [] { Metricas::AddUIInteraction("options", "menu", "info"); },
                      "PostUIEvent",
                      {{"control", S("options")}, {"screen", S("menu")}, {"interaction", S("info")}}},
        OperationCase{"AdRequest",
                      [] { Metricas::AddAdRequest(1.5, "timeout"); },
                      "PostAdRequest",
                      {{"elapsedTime", 1.5f}, {"error", S("timeout")}}},
        OperationCase{"AdShow",
                      [] { Metricas::AddAdShow("SHOW", "crate"); },
                      "PostAdShow",
                      {{"status", S("SHOW")}, {"point", S("crate")}}},
        OperationCase{"AdClosed",
                      [] { Metricas::AddAdClosed("CLOSE"); },
                      "PostAdClosed",
                      {{"status", S("CLOSE")}}},
        OperationCase{"GoldPurchaseByItsNotice",
                      [] { Metricas::AddPurchaseTransaction(TheNotice(), ProductOfKind(0)); },
                      "PostGoldPurchaseTransactionEvent",
                      {{"notice", true}, {"product", true}}},
        OperationCase{"ANoticeOfAnotherKindPostsNothing",
                      [] { Metricas::AddPurchaseTransaction(TheNotice(), ProductOfKind(1)); },
                      nullptr,
                      {}},
        OperationCase{"GoldPurchase",
                      [] { Metricas::AddPurchaseTransaction(TheStoreProduct(), ProductOfKind(0)); },
                      "PostGoldPurchaseTransactionEvent",
                      {{"product", true}}},
        OperationCase{"PackPurchase",
                      [] { Metricas::AddPurchaseTransaction(TheStoreProduct(), ProductOfKind(1)); },
                      "PostPackPurchaseTransactionEvent",
                      {{"product", true}}},
        OperationCase{"SubscriptionPurchaseOnlyAsASubscription",
                      [] { Metricas::AddPurchaseTransaction(TheStoreProduct(), ProductOfKind(2)); },
                      "PostSubscriptionPurchaseTransactionEvent",
                      {{"product", true}}},
        OperationCase{"AdvancedUserPassPurchase",
                      [] { Metricas::AddPurchaseTransaction(TheStoreProduct(), ProductOfKind(3)); },
                      "PostAUPurchaseTransactionEvent",
                      {{"product", true}}},
        OperationCase{"AKindOutsideTheFourPostsNothing",
                      [] {
                        // Just the kind function is replaced; the gold cast would still accept
                        // this product. That nothing is posted shows that the kind picks the
                        // branch first and that 4, one past the last known kind, has no branch.
                        Metricas::productViews().kind = [](const IPurchaseableProduct&) {
                          return 4;
                        };
                        Metricas::AddPurchaseTransaction(TheStoreProduct(), ProductOfKind(0));
                      },
                      nullptr,
                      {}},
        OperationCase{"LevelUp", [] { Metricas::AddLevelUpMetric(); }, "PostLevelUpEvent", {}},
        OperationCase{"TradeTransaction",
                      [] {
                        // The first half of the trade is what the player pays, the second what
                        // they receive: 5 Gold for 500 Money. Swapping the halves would reverse
                        // the paid and received parameters.
                        Metricas::AddTradeTransaction(
                            "goldtocash", Trade{{"Gold", "PREMIUM", 5, true},
                                                {"Money", "GRIND", 500, true}});
                      },
                      "PostTransactionTradeEvent",
                      {{"name", S("goldtocash")},
                       {"paidName", S("Gold")},
                       {"paidType", S("PREMIUM")},
                       {"paidQuantity", 5},
                       {"paidVirtual", true},
                       {"receivedName", S("Money")},
                       {"receivedType", S("GRIND")},
                       {"receivedQuantity", 500},
                       {"receivedVirtual", true}}},
        OperationCase{"DailyReward",
                      [] { Metricas::AddDailyRewardMetric(StandIn<DailyReward>(0)); },
                      "PostDailyRewardCompleted",
                      {{"dailyReward", true}}},
        OperationCase{
            "TransactionWithItsPaidLine",
            [] { Metricas::AddTransaction("recolect", "skill", "PURCHASE", PaidInGoldForACard()); },
            "PostTransaction",
            {{"name", S("recolect")},
             {"area", S("skill")},
             {"type", S("PURCHASE")},
             {"paidName", S("Gold")},
             {"paidType", S("PREMIUM")},
             {"paidQuantity", 12},
             {"paidVirtual", true},
             {"items", 1},
             {"item0Name", S("CARD_SKILL_DAMAGE")},
             {"item0Type", S("recolect")},
             {"item0Quantity", 1},
             {"currencies", 0}}},
        OperationCase{"ExtraMissionRewardWithARealPayment",
                      [] {
                        // The third argument is the star count, sent between the type and the paid
                        // line.
                        Metricas::AddExtraTransactionMissionRewards("card", "PURCHASE", 1,
                                                                    RealMoneyForGold());
                      },
                      "PostCampaignTransaction",
                      {{"name", S("card")},
                       {"type", S("PURCHASE")},
                       {"stars", 1},
                       {"paidName", S("EUR")},
                       {"paidType", S("EUR")},
                       {"paidQuantity", 199},
                       {"paidVirtual", false},
                       {"receipt", S("r-1")},
                       {"transactorId", S("payer")},
                       {"productId", S("gold_1")},
                       {"items", 0},
                       {"currencies", 1},
                       {"currency0Name", S("Gold")},
                       {"currency0Type", S("PREMIUM")},
                       {"currency0Quantity", 100},
                       {"currency0Virtual", true}}},
        OperationCase{"MissionReward",
                      [] { Metricas::AddMissionReward("mission", "mission_4", 2, MyTransaction{}); },
                      "PostCampaignReward",
                      {{"source", S("mission")},
                       {"name", S("mission_4")},
                       {"stars", 2},
                       {"items", 0},
                       {"currencies", 0}}},
        OperationCase{"RewardHasNoPaidLine",
                      [] { Metricas::AddReward("TOURNAMENT_END", "tournament_end_rewards", {}); },
                      "PostReward",
                      {{"source", S("TOURNAMENT_END")},
                       {"name", S("tournament_end_rewards")},
                       {"items", 0},
                       {"currencies", 0}}},
        OperationCase{"SocialActionWithoutTheAddress",
                      [] { Metricas::AddSocialAction("mail", "support", "a@b.c", true); },
                      "PostSocialAction",
                      {{"platform", S("mail")},
                       {"action", S("support")},
                       {"hasEmail", true},
                       {"success", true}}},
        OperationCase{"FTUEStep",
                      [] { Metricas::AddFTUEStep(AWin()); },
                      "PostFTUELandmark",
                      {{"step", 9},
                       {"name", S("mission1Win")},
                       {"skip_video", -1},
                       {"stars", 2},
                       {"attempts", -1},
                       {"health", 40.0f},
                       {"cover", -1.0f},
                       {"grenade_hit", -1}}},
        OperationCase{"Attribution",
                      [] { Metricas::AddAttriboEvent(R"({"af_status":"Organic"})"); },
                      "PostAttriboAttributionEvent",
                      {{"attrData", S(R"({"af_status":"Organic"})")}}},
        OperationCase{"NotificationSent",
                      [] { Metricas::AddNotificationSent(2); },
                      "PostNotificationSent",
                      {{"n_type", 2}}},
        OperationCase{"NotificationOpened",
                      [] { Metricas::AddNotificationOpened(1); },
                      "PostNotificationOpened",
                      {{"n_type", 1}}},
        OperationCase{"LocalLogOnlyReportsReachNoBackend",
                      [] {
                        // All four calls share one row because the expectation is the same for
                        // each: no event at either backend. What the gold calls write to the file
                        // is checked by the local log tests.
                        Metricas::AddGold("CARTA ORO", 25);
                        Metricas::AddMoney("CARTA MONEY", 25);
                        Metricas::ConsumeGold("OPEN CARD", 1);
                        Metricas::consumeMoney("SHOP", 1);
                      },
                      nullptr,
                      {}}),
    [](const ::testing::TestParamInfo<OperationCase>& info) { return info.param.name; });

// The other purchase cases depend on the views. Here product and backend are both valid, so the
// empty views are what stops the event; a purchase must tolerate them without calling through a
// null function.
TEST_F(MetricasTest, WithoutTheStoresViewsAPurchasePostsNothing) {
  Metricas::productViews() = {};  // the store above installs them at start
  Metricas::AddMetricsSystem(first);
  Metricas::AddPurchaseTransaction(TheStoreProduct(), ProductOfKind(0));
  EXPECT_TRUE(first->events.empty());
}

// --- the guards ------------------------------------------------------------------------------

enum class Guard { StopAndLog, PerBackend, Contained };

struct GuardCase {
  // Suffix of the test's name, free of the Add_ prefix. The name that appears in the log is kept
  // apart in `operation`.
  const char* name;
  std::function<void()> report;
  // Says what happens after a backend throws. StopAndLog ends the loop, so later backends miss the
  // report, and logs an error. PerBackend skips the failing one without a log line and goes on.
  // Contained goes on too, but logs the error. In no mode does the exception reach the caller.
  Guard guard;
  // Exactly the text between the brackets of the error line, for example "[Add_LoadScene]
  // crashed". PerBackend rows fill it in, but their check asks for no error lines at all and does
  // not use it.
  const char* operation;
};

// Same pairing of fixture and table as for the operations, with the guard as the thing under test.
class GuardTest : public MetricasTest, public ::testing::WithParamInterface<GuardCase> {};

// A failing backend registered first, then a recording one.
TEST_P(GuardTest, AFailingBackendNeverReachesTheCaller) {
  const GuardCase& c = GetParam();
  // Needed by the two end-of-mission rows. Without a matching running mission they would return
  // before calling any backend, and nothing would fail.
  MissionTempData::MissionNameId = "mission_1";
  // Order matters: the failing backend must come before the recording one, so that whatever
  // `first` holds tells whether the loop went on after the exception.
  Metricas::AddMetricsSystem(std::make_shared<FailingMetrics>());
  Metricas::AddMetricsSystem(first);
  EXPECT_NO_THROW(c.report());
  // A flush leaves no event, just a count, so both have to be looked at for the FlushEvents row to
  // be judged like the others.
  const bool reached = !first->events.empty() || first->flushes > 0;
  const std::string crashed = std::string("[") + c.operation + "] crashed";
  switch (c.guard) {
    case Guard::StopAndLog:
      EXPECT_FALSE(reached) << "the remaining backends are skipped";
      EXPECT_TRUE(LogContains(crashed, engine::LogLevel::Error));
      break;
    case Guard::PerBackend:
      EXPECT_TRUE(reached);
      // Checks for any error line, not just this operation's, since the rule here is complete
      // silence.
      EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty()) << "skipped silently";
      break;
    case Guard::Contained:
      EXPECT_TRUE(reached);
      EXPECT_TRUE(LogContains(crashed, engine::LogLevel::Error));
      break;
  }
}

// Grouped by guard: six rows that stop and log, three that guard per backend, four that are
// contained. Moving a report to another guard changes whether later backends receive it, so its
// row must change with it. The empty transaction and the default FTUEData suffice because the
// failure comes from the backend, not from the data.
INSTANTIATE_TEST_SUITE_P(
    Guards, GuardTest,
    ::testing::Values(
        GuardCase{"LoadScene", [] { Metricas::Add_LoadScene("menu", "battleMap"); },
                  Guard::StopAndLog, "Add_LoadScene"},
        GuardCase{"StartCampaignMission", [] { Metricas::Add_StartCampaignMission("mission_1"); },
                  Guard::StopAndLog, "Add_StartCampaignMission"},
        GuardCase{"StartTournamentMission",
                  [] { Metricas::Add_StartTournamentMission("mission_1"); }, Guard::StopAndLog,
                  "Add_StartTournamentMission"},
        GuardCase{"CampaignCompletedMission",
                  [] { Metricas::Add_CampaignCompletedMission("mission_1"); }, Guard::StopAndLog,
                  "Add_CampaignCompletedMission"},
        GuardCase{"TournamentFinishedMission",
                  [] { Metricas::Add_TournamentFinishedMission("mission_1"); }, Guard::StopAndLog,
                  "Add_TournamentFinishedMission"},
        GuardCase{"FlushEvents", [] { Metricas::FlushEvents(); }, Guard::StopAndLog, "FlushEvents"},
        GuardCase{"OptionsChange", [] { Metricas::AddOptionsChange("Language", "es"); },
                  Guard::PerBackend, "AddOptionsChange"},
        GuardCase{"Transaction",
                  [] { Metricas::AddTransaction("refill", "events", "PURCHASE", {}); },
                  Guard::PerBackend, "AddTransaction"},
        GuardCase{"FTUEStep", [] { Metricas::AddFTUEStep(FTUEData{}); }, Guard::PerBackend,
                  "AddFTUEStep"},
        GuardCase{"StartEventMission", [] { Metricas::Add_StartEventMission("halloween"); },
                  Guard::Contained, "Add_StartEventMission"},
        GuardCase{"EventMissionCompleted", [] { Metricas::Add_EventMissionCompleted("halloween"); },
                  Guard::Contained, "Add_EventMissionCompleted"},
        GuardCase{"UIInteraction", [] { Metricas::AddUIInteraction("options", "menu", "show"); },
                  Guard::Contained, "AddUIInteraction"},
        GuardCase{"OpenChestTournament", [] { Metricas::AddOpenChestTournament(); },
                  Guard::Contained, "AddOpenChestTournament"}),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return info.param.name; });

// --- the local log ---------------------------------------------------------------------------

class LocalLogTest : public MetricasTest {
 protected:
  // Switches the file log on and stores the three amounts that the status text reads. No backend
  // is registered, so the tests below also show that the file is written without one.
  void SetUp() override {
    MetricasTest::SetUp();
    // Set after the base SetUp, so nothing done there can undo it before the test starts.
    Centinelas::METRICAS_SAVELOCALTXT = true;
    // The saved keys and the labels in the log differ: "gold" appears as Oro, "monedas" as Money
    // and "player_energy" as Energy.
    SavedData::SaveInt("gold", 7);
    SavedData::SaveInt("monedas", 1200);
    SavedData::SaveInt("player_energy", 4);
  }
};

TEST_F(LocalLogTest, TheFirstLineStartsTheFileAndEachNextOneIsAppended) {
  // The status begins with a space of its own. Appended to a line that already ends in one, it
  // gives the two spaces seen after "mission_1" below.
  EXPECT_EQ(Metricas::actual_state(), " STATUS: Oro:7 Money:1200 Energy:4");
  Metricas::Add_LoadScene("menu", "battleMap");
  // The first write finds no file, notes that in the log and creates it. The scene line names the
  // scene being left, not the destination.
  EXPECT_TRUE(LogContains("Archivo inicial no existe"));
  EXPECT_EQ(LocalLog(), std::vector<std::string>{"CHANGE SCENE: menu"});
  Metricas::Add_StartCampaignMission("mission_1");
  Metricas::AddGold("CARTA ORO", 25);
  Metricas::ConsumeGold("OPEN CARD", 1);
  EXPECT_EQ(
      LocalLog(),
      (std::vector<std::string>{
          "CHANGE SCENE: menu", "MISSION STARTED: mission_1  STATUS: Oro:7 Money:1200 Energy:4",
          "GOLD ADDED: 25  ORIGEN:CARTA ORO", "GOLD CONSUMED: 1  ORIGEN:OPEN CARD"}));
  EXPECT_TRUE(LogContains("linea añadida a: " + Metricas::LocalFilePath()));
  // Plain UTF-8 text without a byte-order mark.
  std::ifstream in(Metricas::LocalFilePath(), std::ios::binary);
  // The first byte is the C of "CHANGE SCENE". A UTF-8 byte-order mark would put 0xEF there.
  EXPECT_EQ(in.get(), 'C');
}

// One report writes five lines: two rulers around the name, the objectives and the perk. The first
// objective is shown as ISCOMPLETED, matching its role in deciding the outcome for the backends.
TEST_F(LocalLogTest, AMissionsEndWritesItsBlockOfObjectivesAndPerk) {
  MissionTempData::MissionNameId = "mission_1";
  MissionTempData::ObjetiveCompleted = {true, false, true};
  MissionTempData::idPerksUsed = "5";
  MissionTempData::batteryLevelPerkUsed = 0.5f;
  Metricas::Add_CampaignCompletedMission("mission_1");
  Metricas::Add_CampaignCompletedMission("mission_2");  // not the running one: nothing
  // The spaces belong to the text: the opening ruler ends with one and the closing ruler starts
  // with one. Flags are written as True and False, and the perk level 0.5 without trailing zeros.
  EXPECT_EQ(LocalLog(), (std::vector<std::string>{"------------ ", "MISSION COMPLETED: mission_1",
                                                  "ISCOMPLETED:True Objetive2:False Objetive3:True",
                                                  "PERKS USED:5  LEVELPERK:0.5", " ------------"}));
}

TEST_F(LocalLogTest, TheCardReportsNameTheCardItsLevelAndCopies) {
  const DataCard* card = LoadCartas::GetCardById(101);
  ASSERT_NE(card, nullptr);
  // Gives the player three copies before any report. Add_Card then only reports: it writes the 2
  // it was passed as CANTIDAD and the 3 owned as TOTALCARTAS, not 5.
  LoadCartas::AddSpecificCard(card, 3);
  Metricas::Add_Card(*card, 2);
  // The cost and the player's money are arguments here and are written as passed. The upgrade by
  // time takes neither and ends with the status text instead.
  Metricas::Add_UpgradeCard(*card, 150, 1200);
  Metricas::Add_UpgradeCompletedByTime(*card);
  EXPECT_EQ(
      LocalLog(),
      (std::vector<std::string>{
          "CARD ADDED: " + card->name + "  CANTIDAD:2 TOTALCARTAS:3",
          "CARD PRESS UPGRADE: " + card->name + "  LEVEL:0  MONEYCOST:150  YOURMONEY:1200",
          "CARD UPGRADE BY TIME: " + card->name + "  LEVEL:0 STATUS: Oro:7 Money:1200 Energy:4"}));
}

// The reset replaces the content instead of appending, so the gold line written just before is
// gone.
TEST_F(LocalLogTest, TheResetLeavesTheSingleLineNewInstall) {
  Metricas::AddGold("CARTA ORO", 25);
  Metricas::RESET_Metrica_LocalFile();
  EXPECT_EQ(LocalLog(), std::vector<std::string>{"New Install"});
}

TEST_F(LocalLogTest, AnUnwritableLogEndsAStopAndLogReportBeforeAnyBackend) {
  Metricas::AddMetricsSystem(first);
  // A folder with the file's name makes opening it for writing fail, which provokes the error
  // without depending on file permissions.
  std::filesystem::create_directories(Metricas::LocalFilePath());  // the file's place taken
  // The local line is written before the backends are called and under the same guard, so for a
  // stop-and-log report a failed write costs the backends their event.
  Metricas::Add_StartCampaignMission("mission_1");
  EXPECT_TRUE(first->events.empty());
  EXPECT_TRUE(LogContains("[Add_StartCampaignMission] crashed", engine::LogLevel::Error));
  // Other reports log the failure and still reach the backends.
  Metricas::Add_StartEventMission("halloween");
  // The contained report meets the same failed write but carries on. The single name also confirms
  // that the mission start above never arrived.
  EXPECT_EQ(first->Names(), std::vector<std::string>{"PostEventStartMission"});
}

// The switch covers the reset as well: with it off, not even the "New Install" line creates a
// file.
TEST_F(LocalLogTest, OffNothingIsWritten) {
  Centinelas::METRICAS_SAVELOCALTXT = false;
  Metricas::Add_LoadScene("menu", "battleMap");
  Metricas::AddGold("CARTA ORO", 25);
  Metricas::RESET_Metrica_LocalFile();
  EXPECT_FALSE(std::filesystem::exists(Metricas::LocalFilePath()));
}

TEST_F(MetricasTest, TheLogLiesInTheDataFolderOnPhonesAndBesideItElsewhere) {
  const std::filesystem::path data = dataDir();
  // Off the phone the log goes into a sibling of the data folder: for /x/data that is
  // /x/DataPlayer/metricas.txt.
  EXPECT_EQ(Metricas::LocalFilePath(),
            (data.parent_path() / "DataPlayer" / "metricas.txt").string());
  // The path is worked out again at every call, so a change of platform shows at once: on Android
  // /x/data gives /x/data/metricas.txt.
  engine::Application::setPlatform("Android");
  EXPECT_EQ(Metricas::LocalFilePath(), (data / "metricas.txt").string());
}

// --- the core's reports ----------------------------------------------------------------------

TEST_F(MetricasTest, AScreenChangeATutorialStepAndAnUpgradeArriveThroughTheCoresEvents) {
  Metricas::AddMetricsSystem(first);
  Metricas::AddMetricsSystem(second);  // one subscription for all backends
  // The screen starts as intro, so this is a real change and produces the pair intro and menu. The
  // repeat on the next line keeps the same screen.
  Centinelas::Navigate(Centinelas::SCREENS::menu);
  Centinelas::Navigate(Centinelas::SCREENS::menu);  // no change: no report
  // Raises the core's event directly, as the core does for a tutorial step; the facade is never
  // called by name in this test.
  LoadCartas::OnTutorialStep().Invoke("skill_tutorial", 3);
  const DataCard* card = LoadCartas::GetCardById(101);
  ASSERT_NE(card, nullptr);
  // 150 is the price and 1200 the money at hand. Just the price reaches the event, as
  // paidQuantity.
  LoadCartas::SetInitialUpgrade(card, 150, 1200);

  // An ASSERT, because the checks below index all three events. It also fixes their order and
  // shows that the second Navigate added nothing.
  ASSERT_EQ(first->Names(), (std::vector<std::string>{"PostNavigationEvent", "PostTutorialEvent",
                                                      "PostTransaction"}));
  // Three, not six: registering a second backend must not subscribe to the core's events again, or
  // every report would be doubled.
  EXPECT_EQ(second->events.size(), 3u);
  EXPECT_EQ(first->events[0].parameters,
            (Values{{"current", std::string("intro")}, {"sceneDestination", std::string("menu")}}));
  EXPECT_EQ(first->events[1].parameters,
            (Values{{"tutorial", std::string("skill_tutorial")}, {"step", 3}}));
  // The coins paid for one level of the card.
  EXPECT_EQ(first->events[2].parameters, (Values{{"name", std::string("levelUp")},
                                                 {"area", std::string("skill")},
                                                 {"type", std::string("PURCHASE")},
                                                 {"paidName", std::string("Money")},
                                                 {"paidType", std::string("GRIND")},
                                                 {"paidQuantity", 150},
                                                 {"paidVirtual", true},
                                                 {"items", 1},
                                                 {"item0Name", card->name},
                                                 {"item0Type", std::string("levelUp")},
                                                 {"item0Quantity", 1},
                                                 {"currencies", 0}}));
}

// The subscription is made when a backend is registered, and the engine reset undoes it together
// with the registry. Whatever remembers that the subscription exists has to be cleared too, or
// `second` would be registered and hear nothing.
TEST_F(MetricasTest, AfterTheEngineResetTheNextBackendListensAgain) {
  Metricas::AddMetricsSystem(first);
  engine::Runtime::Reset();
  Metricas::AddMetricsSystem(second);
  Centinelas::Navigate(Centinelas::SCREENS::menu);
  EXPECT_TRUE(first->events.empty());
  // Exactly one entry: a subscription left over from before the reset would deliver the same
  // screen change twice.
  EXPECT_EQ(second->Names(), std::vector<std::string>{"PostNavigationEvent"});
}

}  // namespace
