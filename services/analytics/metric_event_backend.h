#pragma once
// A backend that writes every report down as a MetricEvent named after its operation
// ("PostCampaignStartMission", "PostFTUELandmark"...) with its arguments in order, and hands it
// to Record. The local recorder and the tests' backends are made of it.
//
// A transaction's lines are "paidName", "paidType", "paidQuantity", "paidVirtual" when something
// was paid, "receipt", "transactorId", "productId" when that payment was real money, then
// "items" (their count) and "item<i>Name", "item<i>Type", "item<i>Quantity" for each, then
// "currencies" and "currency<i>Name", "currency<i>Type", "currency<i>Quantity",
// "currency<i>Virtual". The store's records and the product definitions come as "product"
// (true: a definition of the operation's kind was given); a daily task as "dailyReward"; a
// social action leaves the player's e-mail address out ("hasEmail").

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "services/analytics/bulwark_game_metrics.h"

using MetricValue = std::variant<int, float, bool, std::string>;

// One report: its name and its named values, in the order they were added.
struct MetricEvent {
  std::string name;
  std::vector<std::pair<std::string, MetricValue>> parameters;

  MetricEvent& Add(std::string key, MetricValue value) {
    parameters.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  // The value named `key`, or null.
  const MetricValue* Find(std::string_view key) const {
    for (const auto& [k, v] : parameters)
      if (k == key) return &v;
    return nullptr;
  }
};

class MetricEventBackend : public BulwarkGameMetrics {
 public:
  // May throw: the facade's guards contain it.
  virtual void Record(MetricEvent event) = 0;

  void PostNavigationEvent(const std::string& current,
                           const std::string& sceneDestination) override;
  void PostCampaignStartMission(const std::string& mission) override;
  void PostCampaignMissionCompleted() override;
  void PostCampaignMissionFailed() override;
  void PostTournamentStartMission() override;
  void PostTournamentCompletedMission() override;
  void PostTournamentFailedMission() override;
  void PostEventStartMission(const std::string& eventName) override;
  void PostEventCompletedMission(const std::string& eventName) override;
  void PostEventStarted() override;
  void PostEventCompleted() override;
  void PostEventMilestone(int milestone) override;
  void PostEventFailedMission(const std::string& eventName) override;
  void PostLoadGame() override;
  void PostOpenChestTournament() override;
  void PostOptionsEvent() override;
  void PostOptionsChangeEvent(const std::string& option, const std::string& value) override;
  void PostTutorialEvent(const std::string& tutorial, int step) override;
  void PostUIEvent(const std::string& control, const std::string& screen,
                   const std::string& interaction) override;
  void PostGoldPurchaseTransactionEvent(const PurchaseEventArgs& args,
                                        const GoldPurchase* p) override;
  void PostGoldPurchaseTransactionEvent(const StoreProduct& product,
                                        const GoldPurchase* p) override;
  void PostPackPurchaseTransactionEvent(const StoreProduct& product,
                                        const IPurchaseablePack* p) override;
  void PostSubscriptionPurchaseTransactionEvent(const StoreProduct& product,
                                                const Subscription* p) override;
  void PostAUPurchaseTransactionEvent(const StoreProduct& product,
                                      const AdvancedUserIAP* p) override;
  void PostTransactionTradeEvent(const std::string& name, const Trade& t) override;
  void PostLevelUpEvent() override;
  void PostDailyRewardCompleted(const DailyReward& dr) override;
  void PostReward(const std::string& source, const std::string& name,
                  const MyTransaction& t) override;
  void PostCampaignReward(const std::string& source, const std::string& name, int stars,
                          const MyTransaction& t) override;
  void PostCampaignTransaction(const std::string& name, const std::string& type, int stars,
                               const MyTransaction& t) override;
  void PostTransaction(const std::string& name, const std::string& area, const std::string& type,
                       const MyTransaction& t) override;
  void PostSocialAction(const std::string& platform, const std::string& action,
                        const std::string& email, bool success) override;
  void PostFTUELandmark(const FTUEData& ftuedata) override;
  void PostAttriboAttributionEvent(const std::string& attrData) override;
  void PostAdRequest(double elapsedTime, const std::string& error) override;
  void PostAdShow(const std::string& status, const std::string& point) override;
  void PostAdClosed(const std::string& status) override;
  void PostNotificationSent(int n_type) override;
  void PostNotificationOpened(int n_type) override;

  // A transaction's lines appended to `event`.
  static void AddTransactionLines(MetricEvent& event, const MyTransaction& t);
};
