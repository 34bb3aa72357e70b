/*
 * Connects subscription products to the subscriptions manager. Purchase and renewal callbacks pass
 * the product to the manager, which writes the current id to the saved store; the products then
 * tell whether they are current by comparing that id with their own. Store and local subscriptions
 * use separate saved keys, so one of each kind can be current at once. They also differ in where
 * the start of the period comes from: the store's purchase record or the game's own saved date.
 */
#include "meta/economy/subscriptions.h"
#include "meta/economy/saved_moments.h"

#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "meta/economy/subscriptions_manager.h"
#include "meta/economy/vip_utils.h"
#include "platform/store/store_client.h"

namespace {

// Looked up on each use instead of being kept; the callers below handle null.
SubscriptionsManager* Manager() {
  return SubscriptionsManager::Instance();
}

}  // namespace

// --- every subscription ---

const VIPLevel* ISubscription::vipLevel() const {
  return Vip > 0 ? VIPUtils::GetVipLevelData(Vip) : nullptr;
}

// The metadata is stored before the event fires, so a listener that reads Metadata() gets the new
// texts and price.
void ISubscription::LocalizeProduct(const PurchaseableProductMetadata& localData) {
  metadata = localData;
  OnLocalize_Product.Invoke();
}

void ISubscription::describe(engine::TypeBuilder<ISubscription>& t) {
  using S = ISubscription;
  // The numbers must match the SubscriptionType values, as ExpirationDate chooses the period's
  // length by them.
  engine::enum_names<SubscriptionType>(
      {{"WEEKLY", 0}, {"MONTHLY", 1}, {"MONTH3", 2}, {"YEARLY", 3}, {"CUSTOM_DAYS", 4}});
  t.field("DailyRewards", &S::DailyRewards)
      .field("FirstPurchaseRewards", &S::FirstPurchaseRewards)
      .field("Boosts", &S::Boosts)
      .field("Id", &S::Id)
      .field("iOS_Id", &S::iOS_Id)
      .field("Android_Id", &S::Android_Id)
      .field("Amazon_Id", &S::Amazon_Id)
      .field("Test_iOS_Id", &S::Test_iOS_Id)
      .field("Test_Android_Id", &S::Test_Android_Id)
      .field("DefaultName", &S::DefaultName)
      .field("ShortName", &S::ShortName)
      .field("DefaultCurrency", &S::DefaultCurrency)
      .field("DefaultDescription", &S::DefaultDescription)
      .field("DefaultPrize", &S::DefaultPrize)
      .field("Periodicity", &S::Periodicity)
      .field("Vip", &S::Vip)
      .field("ItemUI", &S::ItemUI)
      .field("PromoUI", &S::PromoUI)
      .field("CustomDays", &S::CustomDays)
      .field("visibleOnShop", &S::visibleOnShop);
}
ENGINE_TYPE(ISubscription);

// --- the store's ---

void Subscription::OnPurchase() {
  // False sends the first day's rewards to the pending list instead of opening the reward screen
  // at once.
  if (SubscriptionsManager* m = Manager()) m->ActivateSubscription(*this, false);
}

void Subscription::OnRestore() {
  engine::Debug::Log("[Subscription:OnRestore] " + Id);
}

void Subscription::OnPending() {
  // A pending purchase acts only when this product is already the current one; a first purchase
  // grants nothing here and waits for OnPurchase.
  if (!IsARenew()) return;
  if (SubscriptionsManager* m = Manager()) m->ActivateSubscription(*this, false);
}

bool Subscription::IsAvailable() const {
  const SubscriptionsManager* m = Manager();
  // Any current store subscription makes all store subscriptions unavailable, not just itself.
  // Without a manager the product counts as available.
  return !m || !m->IsSubscriptionActive();
}

bool Subscription::IsARenew() const {
  return IsSubscriptionActive();
}

bool Subscription::IsSubscriptionActive() const {
  return SavedData::LoadString(SubscriptionsManager::CURRENT_SUBSCRIPTION_KEY, "") == Id;
}

engine::DateTime Subscription::ObtainPurchaseDate() const {
  const std::optional<StoreProduct> record = StoreClient::Get().LatestSubscriptionPurchase(Id);
  // MinValue is the marker RefreshSubscription tests for: it ends the subscription when the store
  // has no record of it.
  if (!record) return engine::DateTime::MinValue();
  return record->transactionDate;
}

void Subscription::describe(engine::TypeBuilder<Subscription>& t) {
  t.base<ISubscription>();
}
ENGINE_TYPE(Subscription);

// --- the game's own ---

void LocalSubscription::OnPurchase() {
  // True asks for the reward screen at once; the manager falls back to the pending list if the
  // screen cannot be made.
  if (SubscriptionsManager* m = Manager()) m->ActivateSubscription(*this, true);
}

void LocalSubscription::OnPending() {
  if (SubscriptionsManager* m = Manager()) m->ActivateSubscription(*this, false);
}

bool LocalSubscription::IsAvailable() const {
  // One current local subscription blocks the purchase of the others; a store subscription has no
  // influence here.
  return !SubscriptionsManager::IsLocalSubscriptionActive();
}

bool LocalSubscription::IsSubscriptionActive() const {
  return SavedData::LoadString(SubscriptionsManager::CUSTOM_CURRENT_SUBSCRIPTION_KEY, "") == Id;
}

engine::DateTime LocalSubscription::ObtainPurchaseDate() const {
  // The date is the one the manager saves on activation. Unlike a store subscription, a missing
  // date gives the present moment and not MinValue.
  return LoadUtcMoment(SubscriptionsManager::CUSTOM_SUBSCRIPTION_DATE_KEY,
                       engine::DeviceClock::UtcNow());
}

void LocalSubscription::describe(engine::TypeBuilder<LocalSubscription>& t) {
  // Takes over the fields registered for ISubscription, so both kinds read the same data layout.
  t.base<ISubscription>();
}
ENGINE_TYPE(LocalSubscription);

void SubscriptionsList::describe(engine::TypeBuilder<SubscriptionsList>& t) {
  using L = SubscriptionsList;
  t.field("subscriptions", &L::subscriptions)
      .field("local_subscriptions", &L::local_subscriptions)
      .field("subscriptions_to_show_comparer", &L::subscriptions_to_show_comparer)
      .field("DefaultSubscriptionToShow", &L::DefaultSubscriptionToShow)
      .field("DefaultLocalSubscriptionToShow", &L::DefaultLocalSubscriptionToShow);
}
ENGINE_TYPE(SubscriptionsList);
