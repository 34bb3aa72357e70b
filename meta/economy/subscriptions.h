#pragma once
// The subscription products. A store subscription (Subscription) is a real-money subscription of
// the store: while one is current the player is a premium subscriber (shorter energy timers,
// cheaper crates, halved upgrade times). A local subscription (LocalSubscription) is tracked by
// the game alone in its saved store, with a custom length in days. The subscriptions manager
// (subscriptions_manager.h) keeps the current one of each kind and grants their rewards.
//
// A subscription's data: its daily rewards (also the first day's), its boosts while current, the
// VIP level whose points it guarantees (`Vip`, a level number of "Data/vips/VIPLevels"; 0 for
// none), its period, tile and promotional layout. "Data/products/subscriptions/Subscriptions"
// lists them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/platform/date_time.h"
#include "engine/registry/asset_ref.h"
#include "meta/economy/reward_line.h"
#include "meta/economy/vip_reward.h"
#include "ui/upper_bar/purchaseable_product.h"

namespace engine {
class GameObject;
}
struct VIPLevel;

enum class SubscriptionType { WEEKLY = 0, MONTHLY = 1, MONTH3 = 2, YEARLY = 3, CUSTOM_DAYS = 4 };

class ISubscription : public IPurchaseableProduct {
 public:
  std::vector<RewardLine> DailyRewards;
  std::vector<RewardLine> FirstPurchaseRewards;  // not read
  std::vector<VipReward> Boosts;
  std::string Id;
  std::string iOS_Id, Android_Id, Amazon_Id, Test_iOS_Id, Test_Android_Id;
  std::string DefaultName;  // text key
  std::string ShortName;    // text key of the header's name
  std::string DefaultCurrency;
  std::string DefaultDescription;  // text key; its text may hold "\n" as two characters
  float DefaultPrize = 0;
  SubscriptionType Periodicity = SubscriptionType::WEEKLY;
  int Vip = 0;                                   // the VIP level it guarantees; 0: none
  engine::AssetRef<engine::GameObject> ItemUI;   // the store tile
  engine::AssetRef<engine::GameObject> PromoUI;  // the popup's promotional layout
  int CustomDays = 0;
  bool visibleOnShop = true;
  std::optional<PurchaseableProductMetadata> metadata;
  engine::Event<> OnLocalize_Product;

  const std::optional<PurchaseableProductMetadata>& Metadata() const { return metadata; }
  // The VIP level's record; null without one.
  const VIPLevel* vipLevel() const;

  std::string GetiOSId() const override { return iOS_Id; }
  std::string GetGPId() const override { return Android_Id; }
  std::string GetAmazonId() const override { return Amazon_Id; }
  std::string GetTestiOSId() const override { return Test_iOS_Id; }
  std::string GetTestGPId() const override { return Test_Android_Id; }
  std::string GetId() const override { return Id; }
  PurchaseType GetPurchaseType() const override { return PurchaseType::SUBSCRIPTION; }
  bool IsAssetBundle() const override { return false; }
  ProductTypeHelper GetProductType() const override { return ProductTypeHelper::SUBSCRIPTION; }
  void LocalizeProduct(const PurchaseableProductMetadata& localData) override;
  std::string GetStoreSpecificId() const override { return Android_Id; }
  bool PurchasedOnce() const override { return false; }

  // This subscription is the current one of its kind.
  virtual bool IsSubscriptionActive() const = 0;
  // When the current period began (UTC); MinValue when it cannot be told.
  virtual engine::DateTime ObtainPurchaseDate() const = 0;

  static void describe(engine::TypeBuilder<ISubscription>& t);
};

class Subscription : public ISubscription {
 public:
  void OnPurchase() override;
  void OnRestore() override;
  void OnPending() override;  // a renewal
  bool IsAvailable() const override;
  bool IsARenew() const override;
  bool IsSubscriptionActive() const override;
  // The store's latest purchase record of the product.
  engine::DateTime ObtainPurchaseDate() const override;

  static void describe(engine::TypeBuilder<Subscription>& t);
};

class LocalSubscription : public ISubscription {
 public:
  void OnPurchase() override;
  void OnRestore() override {}
  void OnPending() override;
  bool IsAvailable() const override;
  bool IsARenew() const override { return false; }
  bool IsSubscriptionActive() const override;
  // The saved activation ("C_S_D_K"), now when missing.
  engine::DateTime ObtainPurchaseDate() const override;

  static void describe(engine::TypeBuilder<LocalSubscription>& t);
};

struct SubscriptionsList {
  std::vector<engine::AssetRef<Subscription>> subscriptions;
  std::vector<engine::AssetRef<LocalSubscription>> local_subscriptions;
  std::vector<engine::AssetRef<Subscription>> subscriptions_to_show_comparer;
  int DefaultSubscriptionToShow = -1;       // not read
  int DefaultLocalSubscriptionToShow = -1;  // not read

  static void describe(engine::TypeBuilder<SubscriptionsList>& t);
};
