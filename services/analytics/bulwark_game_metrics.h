#pragma once
// An analytics backend: it receives every action the game reports through `Metricas`, one
// operation per kind of report, and sends what it queued when flushed. The operations keep this
// order (backends implement all of them); arguments are the caller's, passed through unchanged.

#include <string>

struct FTUEData;
struct MyTransaction;
struct Trade;
// The store's records (the purchasing service's product and its purchase-completed notice) and
// the game's product definitions; the analytics only pass them on.
class StoreProduct;
class PurchaseEventArgs;
class GoldPurchase;
class IPurchaseablePack;
class Subscription;
class AdvancedUserIAP;
class DailyReward;

class BulwarkGameMetrics {
 public:
  virtual ~BulwarkGameMetrics() = default;
  // Named in log lines.
  virtual std::string Name() const = 0;

  virtual void PostNavigationEvent(const std::string& current,
                                   const std::string& sceneDestination) = 0;
  virtual void PostCampaignStartMission(const std::string& mission) = 0;
  virtual void PostCampaignMissionCompleted() = 0;
  virtual void PostCampaignMissionFailed() = 0;
  virtual void PostTournamentStartMission() = 0;
  virtual void PostTournamentCompletedMission() = 0;
  virtual void PostTournamentFailedMission() = 0;
  virtual void PostEventStartMission(const std::string& eventName) = 0;
  virtual void PostEventCompletedMission(const std::string& eventName) = 0;
  virtual void PostEventStarted() = 0;
  virtual void PostEventCompleted() = 0;
  virtual void PostEventMilestone(int milestone) = 0;
  virtual void PostEventFailedMission(const std::string& eventName) = 0;
  virtual void PostLoadGame() = 0;
  virtual void PostOpenChestTournament() = 0;
  virtual void PostOptionsEvent() = 0;
  virtual void PostOptionsChangeEvent(const std::string& option, const std::string& value) = 0;
  virtual void PostTutorialEvent(const std::string& tutorial, int step) = 0;
  virtual void PostUIEvent(const std::string& control, const std::string& screen,
                           const std::string& interaction) = 0;
  // The definitions are null when the product is not of that kind.
  virtual void PostGoldPurchaseTransactionEvent(const PurchaseEventArgs& args,
                                                const GoldPurchase* p) = 0;
  virtual void PostGoldPurchaseTransactionEvent(const StoreProduct& product,
                                                const GoldPurchase* p) = 0;
  virtual void PostPackPurchaseTransactionEvent(const StoreProduct& product,
                                                const IPurchaseablePack* p) = 0;
  virtual void PostSubscriptionPurchaseTransactionEvent(const StoreProduct& product,
                                                        const Subscription* p) = 0;
  virtual void PostAUPurchaseTransactionEvent(const StoreProduct& product,
                                              const AdvancedUserIAP* p) = 0;
  virtual void PostTransactionTradeEvent(const std::string& name, const Trade& t) = 0;
  virtual void PostLevelUpEvent() = 0;
  virtual void PostDailyRewardCompleted(const DailyReward& dr) = 0;
  virtual void PostReward(const std::string& source, const std::string& name,
                          const MyTransaction& t) = 0;
  virtual void PostCampaignReward(const std::string& source, const std::string& name, int stars,
                                  const MyTransaction& t) = 0;
  virtual void PostCampaignTransaction(const std::string& name, const std::string& type, int stars,
                                       const MyTransaction& t) = 0;
  virtual void PostTransaction(const std::string& name, const std::string& area,
                               const std::string& type, const MyTransaction& t) = 0;
  virtual void PostSocialAction(const std::string& platform, const std::string& action,
                                const std::string& email, bool success) = 0;
  virtual void PostFTUELandmark(const FTUEData& ftuedata) = 0;
  virtual void PostAttriboAttributionEvent(const std::string& attrData) = 0;
  // The time the ad request took, in seconds.
  virtual void PostAdRequest(double elapsedTime, const std::string& error) = 0;
  virtual void PostAdShow(const std::string& status, const std::string& point) = 0;
  virtual void PostAdClosed(const std::string& status) = 0;
  virtual void PostNotificationSent(int n_type) = 0;
  virtual void PostNotificationOpened(int n_type) = 0;
  // Sends the queued events now.
  virtual void Flush() = 0;
};
