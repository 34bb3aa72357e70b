/*
 * Turns each report of the analytics interface into a MetricEvent and passes it to Record, which
 * the subclass implements. Simple reports are built in one chained expression; those with a trade
 * or a transaction are built in a local event that AddCurrency or AddTransactionLines extends.
 * LocalMetricsRecorder writes the parameters in the order of the Add calls, so moving a call
 * changes its output. No state is kept here between reports.
 */
#include "services/analytics/metric_event_backend.h"

#include "services/analytics/ftue_data.h"
#include "services/analytics/my_transaction.h"

namespace {

// Starts an event with no parameters. Add returns a reference to the event it extends, so a chain
// can hang on this temporary: Record takes its argument by value and has its own copy before the
// temporary ends.
MetricEvent Named(const char* name) {
  return MetricEvent{name, {}};
}

// Adds the same four keys for any currency, told apart by the prefix: "paid" with a quantity of
// 200 gives paidQuantity 200, "currency1" gives currency1Quantity. Prefixes must differ within an
// event, since ToJsonLine keeps one value for a repeated key.
void AddCurrency(MetricEvent& event, const std::string& prefix, const TradeCurrency& c) {
  event.Add(prefix + "Name", c.name)
      .Add(prefix + "Type", c.type)
      .Add(prefix + "Quantity", c.quantity)
      .Add(prefix + "Virtual", c.IsVirtual);
}

}  // namespace

void MetricEventBackend::AddTransactionLines(MetricEvent& event, const MyTransaction& t) {
  // Without a payment the paid keys are left out altogether, not written as empty or zero values.
  if (t.paid) {
    AddCurrency(event, "paid", *t.paid);
    // A payment in virtual currency ends with the four paid keys. A real one adds the receipt and
    // both ids, even when they are empty strings.
    if (!t.paid->IsVirtual)
      event.Add("receipt", t.receipt)
          .Add("transactorId", t.transactorId)
          .Add("productId", t.productId);
  }
  // MetricValue has no size_t alternative and a size_t does not convert to it by itself, so the
  // count is cast to int. It is written for empty lists too: two items and no currency give items
  // 2, the keys of item0 and item1, then currencies 0.
  event.Add("items", static_cast<int>(t.items.size()));
  for (size_t i = 0; i < t.items.size(); ++i) {
    const std::string prefix = "item" + std::to_string(i);
    event.Add(prefix + "Name", t.items[i].name)
        .Add(prefix + "Type", t.items[i].type)
        .Add(prefix + "Quantity", t.items[i].quantity);
  }
  event.Add("currencies", static_cast<int>(t.currencies.size()));
  for (size_t i = 0; i < t.currencies.size(); ++i)
    AddCurrency(event, "currency" + std::to_string(i), t.currencies[i]);
}

void MetricEventBackend::PostNavigationEvent(const std::string& current,
                                             const std::string& sceneDestination) {
  Record(Named("PostNavigationEvent")
             .Add("current", current)
             .Add("sceneDestination", sceneDestination));
}
void MetricEventBackend::PostCampaignStartMission(const std::string& mission) {
  Record(Named("PostCampaignStartMission").Add("mission", mission));
}
// Carries no mission name. Metricas::Add_CampaignCompletedMission chooses between this and
// PostCampaignMissionFailed by the first objective's flag, after checking that the report is about
// the mission in MissionTempData.
void MetricEventBackend::PostCampaignMissionCompleted() {
  Record(Named("PostCampaignMissionCompleted"));
}
void MetricEventBackend::PostCampaignMissionFailed() {
  Record(Named("PostCampaignMissionFailed"));
}
// The tournament reports have no parameters, so the mission name given to
// Metricas::Add_StartTournamentMission reaches the local log but not this event.
void MetricEventBackend::PostTournamentStartMission() {
  Record(Named("PostTournamentStartMission"));
}
void MetricEventBackend::PostTournamentCompletedMission() {
  Record(Named("PostTournamentCompletedMission"));
}
void MetricEventBackend::PostTournamentFailedMission() {
  Record(Named("PostTournamentFailedMission"));
}
void MetricEventBackend::PostEventStartMission(const std::string& eventName) {
  Record(Named("PostEventStartMission").Add("eventName", eventName));
}
// Metricas passes the mission's name as eventName, here and in the start and failed reports.
void MetricEventBackend::PostEventCompletedMission(const std::string& eventName) {
  Record(Named("PostEventCompletedMission").Add("eventName", eventName));
}
void MetricEventBackend::PostEventStarted() {
  Record(Named("PostEventStarted"));
}
void MetricEventBackend::PostEventCompleted() {
  Record(Named("PostEventCompleted"));
}
void MetricEventBackend::PostEventMilestone(int milestone) {
  Record(Named("PostEventMilestone").Add("milestone", milestone));
}
void MetricEventBackend::PostEventFailedMission(const std::string& eventName) {
  Record(Named("PostEventFailedMission").Add("eventName", eventName));
}
void MetricEventBackend::PostLoadGame() {
  Record(Named("PostLoadGame"));
}
void MetricEventBackend::PostOpenChestTournament() {
  Record(Named("PostOpenChestTournament"));
}
void MetricEventBackend::PostOptionsEvent() {
  Record(Named("PostOptionsEvent"));
}
void MetricEventBackend::PostOptionsChangeEvent(const std::string& option,
                                                const std::string& value) {
  Record(Named("PostOptionsChangeEvent").Add("option", option).Add("value", value));
}
void MetricEventBackend::PostTutorialEvent(const std::string& tutorial, int step) {
  Record(Named("PostTutorialEvent").Add("tutorial", tutorial).Add("step", step));
}
void MetricEventBackend::PostUIEvent(const std::string& control, const std::string& screen,
                                     const std::string& interaction) {
  Record(Named("PostUIEvent")
             .Add("control", control)
             .Add("screen", screen)
             .Add("interaction", interaction));
}
// Shares its event name with the StoreProduct overload below; the notice key, added only here,
// tells the two apart. The purchase arguments themselves are not recorded.
void MetricEventBackend::PostGoldPurchaseTransactionEvent(const PurchaseEventArgs&,
                                                          const GoldPurchase* p) {
  Record(
      Named("PostGoldPurchaseTransactionEvent").Add("notice", true).Add("product", p != nullptr));
}
void MetricEventBackend::PostGoldPurchaseTransactionEvent(const StoreProduct&,
                                                          const GoldPurchase* p) {
  Record(Named("PostGoldPurchaseTransactionEvent").Add("product", p != nullptr));
}
// A null definition does not suppress the report: it is recorded with product false. The same
// holds for the other purchase reports.
void MetricEventBackend::PostPackPurchaseTransactionEvent(const StoreProduct&,
                                                          const IPurchaseablePack* p) {
  Record(Named("PostPackPurchaseTransactionEvent").Add("product", p != nullptr));
}
void MetricEventBackend::PostSubscriptionPurchaseTransactionEvent(const StoreProduct&,
                                                                  const Subscription* p) {
  Record(Named("PostSubscriptionPurchaseTransactionEvent").Add("product", p != nullptr));
}
void MetricEventBackend::PostAUPurchaseTransactionEvent(const StoreProduct&,
                                                        const AdvancedUserIAP* p) {
  Record(Named("PostAUPurchaseTransactionEvent").Add("product", p != nullptr));
}
void MetricEventBackend::PostTransactionTradeEvent(const std::string& name, const Trade& t) {
  // A named event is needed because AddCurrency extends it through a reference and returns
  // nothing, so it cannot stand in a chain. The result has nine parameters: the name, four for
  // what was paid and four for what was received.
  MetricEvent event = Named("PostTransactionTradeEvent");
  event.Add("name", name);
  AddCurrency(event, "paid", t.paid);
  AddCurrency(event, "received", t.received);
  Record(std::move(event));
}
void MetricEventBackend::PostLevelUpEvent() {
  Record(Named("PostLevelUpEvent"));
}
void MetricEventBackend::PostDailyRewardCompleted(const DailyReward&) {
  Record(Named("PostDailyRewardCompleted").Add("dailyReward", true));
}
void MetricEventBackend::PostReward(const std::string& source, const std::string& name,
                                    const MyTransaction& t) {
  MetricEvent event = Named("PostReward");
  event.Add("source", source).Add("name", name);
  AddTransactionLines(event, t);
  Record(std::move(event));
}
void MetricEventBackend::PostCampaignReward(const std::string& source, const std::string& name,
                                            int stars, const MyTransaction& t) {
  // The report's own values go in ahead of the transaction's, so source, name and stars come
  // before any paid or item key.
  MetricEvent event = Named("PostCampaignReward");
  event.Add("source", source).Add("name", name).Add("stars", stars);
  AddTransactionLines(event, t);
  Record(std::move(event));
}
void MetricEventBackend::PostCampaignTransaction(const std::string& name, const std::string& type,
                                                 int stars, const MyTransaction& t) {
  MetricEvent event = Named("PostCampaignTransaction");
  event.Add("name", name).Add("type", type).Add("stars", stars);
  AddTransactionLines(event, t);
  Record(std::move(event));
}
void MetricEventBackend::PostTransaction(const std::string& name, const std::string& area,
                                         const std::string& type, const MyTransaction& t) {
  MetricEvent event = Named("PostTransaction");
  event.Add("name", name).Add("area", area).Add("type", type);
  AddTransactionLines(event, t);
  Record(std::move(event));
}
// Any non-empty string gives hasEmail true; its form is not examined.
void MetricEventBackend::PostSocialAction(const std::string& platform, const std::string& action,
                                          const std::string& email, bool success) {
  Record(Named("PostSocialAction")
             .Add("platform", platform)
             .Add("action", action)
             .Add("hasEmail", !email.empty())
             .Add("success", success));
}
// The keys are spelled exactly like the FTUEData fields, so renaming a field leaves the recorded
// key as it is unless the string is changed too.
void MetricEventBackend::PostFTUELandmark(const FTUEData& d) {
  Record(Named("PostFTUELandmark")
             .Add("step", d.step)
             .Add("name", d.name)
             .Add("skip_video", d.skip_video)
             .Add("stars", d.stars)
             .Add("attempts", d.attempts)
             .Add("health", d.health)
             .Add("cover", d.cover)
             .Add("grenade_hit", d.grenade_hit));
}
void MetricEventBackend::PostAttriboAttributionEvent(const std::string& attrData) {
  Record(Named("PostAttriboAttributionEvent").Add("attrData", attrData));
}
// MetricValue holds a float but no double, so the time is narrowed explicitly and keeps about
// seven significant digits. The error key is added even when the string is empty, which gives each
// of these events the same keys.
void MetricEventBackend::PostAdRequest(double elapsedTime, const std::string& error) {
  Record(Named("PostAdRequest")
             .Add("elapsedTime", static_cast<float>(elapsedTime))
             .Add("error", error));
}
void MetricEventBackend::PostAdShow(const std::string& status, const std::string& point) {
  Record(Named("PostAdShow").Add("status", status).Add("point", point));
}
void MetricEventBackend::PostAdClosed(const std::string& status) {
  Record(Named("PostAdClosed").Add("status", status));
}
void MetricEventBackend::PostNotificationSent(int n_type) {
  Record(Named("PostNotificationSent").Add("n_type", n_type));
}
void MetricEventBackend::PostNotificationOpened(int n_type) {
  Record(Named("PostNotificationOpened").Add("n_type", n_type));
}
