#pragma once
// SubscriptionsManager: the persistent singleton (Singleton<SubscriptionsManager>) that keeps the
// current subscription of each kind in the saved store, grants the first day's rewards and the
// VIP points a subscription guarantees when it starts, one day's rewards per UTC calendar day
// afterwards (whatever the gap: a step grants one day), keeps its boosts listed, and tells
// listeners through the static OnSubscriptionChanged (id, activated).
//
// Saved keys: "CURRENT_SUBSCRIPTION_KEY" (the store subscription's id), "SUBSCRIPTION_DATE_KEY"
// (the UTC midnight of its last granted day), "C_S_K", "C_S_D_K", "C_S_DR_D_K" (the local
// subscription's id, activation and last granted day) and "{id}_bought" (a store subscription's
// first day was granted once). Dates are UTC file times read back as UTC.
//
// Activation records the day its first-day rewards were granted, so that the next daily step
// does not grant that day again. A store subscription whose store record is gone, or whose
// period has run out without a renewal, ends at the next refresh.

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/platform/date_time.h"

class ISubscription;
class LocalSubscription;
class Subscription;
struct SubscriptionsList;

class SubscriptionsManager : public engine::Behaviour {
 public:
  static constexpr const char* kListPath = "Data/products/subscriptions/Subscriptions";
  static constexpr const char* CURRENT_SUBSCRIPTION_KEY = "CURRENT_SUBSCRIPTION_KEY";
  static constexpr const char* SUBSCRIPTION_DATE_KEY = "SUBSCRIPTION_DATE_KEY";
  static constexpr const char* CUSTOM_CURRENT_SUBSCRIPTION_KEY = "C_S_K";
  static constexpr const char* CUSTOM_SUBSCRIPTION_DATE_KEY = "C_S_D_K";
  static constexpr const char* CUSTOM_SUBSCRIPTION_DR_DATE_KEY = "C_S_DR_D_K";

  std::shared_ptr<const SubscriptionsList> subscriptions;  // loaded on wake

  // The singleton (created on first use); null while the application quits.
  static SubscriptionsManager* Instance();
  // (subscription id, activated).
  static engine::Event<const std::string&, bool>& OnSubscriptionChanged();

  void Awake() override;

  const SubscriptionsList* GetSubscriptions() const { return subscriptions.get(); }
  // The saved store id names an entry of the list.
  bool IsSubscriptionActive() const;
  // The saved store id is not empty (an id the list lacks still counts).
  static bool IsPremiumSubscriptionActive();
  static bool IsLocalSubscriptionActive();
  static bool IsSubscriptionActive(const ISubscription& s);
  const Subscription* GetActiveSubscription() const;
  const LocalSubscription* GetLocalActiveSubscription() const;
  const ISubscription* GetSubscriptionById(const std::string& id) const;

  void ActivateSubscription(const Subscription& s, bool showrewards);
  // Marks a payer and starts the local activation, which waits for the internet time.
  void ActivateSubscription(const LocalSubscription& s, bool showrewards);
  engine::Routine<> activateSubscription(const LocalSubscription* s, bool showrewards);
  // The local subscription's daily step.
  void CheckCustomSubscription();
  void checkCustomSubscriptionDR(const LocalSubscription& s, engine::DateTime now_utc);
  // Tops the VIP points up to the subscription's level when below it.
  static void checkVIPPoints(const ISubscription& s);
  // The store subscription's daily step.
  void checkDailyRewards(engine::DateTime purchaseDate, engine::DateTime now_utc,
                         const ISubscription& s);
  static void grantDailyRewards(const ISubscription& s, int day);
  static engine::DateTime ExpirationDate(const ISubscription& s, engine::DateTime purchaseTime);
  // The current store subscription at start-up and in the boosts' refresh: its end when its
  // period ran out, else the VIP top-up, the daily step and its boosts.
  void RefreshSubscription(engine::DateTime now_utc);
  void ActivateSubscriptionBoosts();
  void ActivateLocalSubscriptionBoosts();
  void DeactivateSubscription(const Subscription& s);
  void DeactivateCurrentSubscription();
  void DeactivateCurrentCustomSubscription();
  static void ExpireCustomSubscription();

  static void describe(engine::TypeBuilder<SubscriptionsManager>& t);

 private:
  // The first day: its rewards (with the VIP points up to the level) on the reward screen or in
  // the pending rewards.
  static void GrantFirstDay(const ISubscription& s, int vipPointsBefore, bool showrewards);
};
