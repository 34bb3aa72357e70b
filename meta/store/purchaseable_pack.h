#pragma once
// Packs: real-money products whose contents are cards (currencies are cards whose rarity code
// names them) and lasting VIP rewards. IPurchaseablePack describes a pack's contents and saved
// records (every key is built from its Name); PurchaseablePack is the asset of one pack of the
// store, NonMissionsPack one that a condition over the saved store unlocks instead of a cleared
// mission. The two pack lists of the store are "Data/products/packs/PacksList" and
// "Data/products/packs/PacksListAfterGold". A bought pack is granted by PurchaseablePackUtils.
//
// A content line's quantity can come from the saved store: when `variableQuantity` names a saved
// int above 0, that value is granted instead of `Quantity`.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/registry/asset_ref.h"
#include "meta/economy/purchaseable_card.h"
#include "meta/economy/vip_reward.h"
#include "meta/store/saved_data_condition.h"
#include "ui/upper_bar/purchaseable_product.h"

namespace engine {
class GameObject;
}
class DataCard;

// When an announcement of an offer is due, after the offer opened.
struct TimeToShowPurchaseablePackOffer {
  int DaysPassed = 0;
  int HoursPassed = 0;
  int MinutesPassed = 0;
  std::string message;  // carried by the data, not read

  static void describe(engine::TypeBuilder<TimeToShowPurchaseablePackOffer>& t);
};

class IPurchaseablePack {
 public:
  virtual ~IPurchaseablePack() = default;
  // The name every saved key of the pack is built from.
  virtual std::string Name() const = 0;
  virtual std::string MissionThatUnlocksIt() const = 0;
  // A pack whose purchase unlocks this one; empty: none.
  virtual std::string OtherPackThatUnlocksIt() const = 0;
  virtual std::string DefaultDescription() const = 0;
  virtual std::string DefaultCurrency() const = 0;
  virtual float DefaultPrize() const = 0;
  virtual const std::vector<PurchaseableCard>& GetCards() const = 0;
  virtual const std::vector<VipReward>& GetVipRewards() const = 0;
  // The store's last localisation; none until the store localised the pack.
  virtual const std::optional<PurchaseableProductMetadata>& Metadata() const = 0;
  virtual int PurchaserExperienceOnDecline() const = 0;
  virtual int PurchaserExperienceOnPurchase() const = 0;
  // Raised once new metadata is stored.
  virtual engine::Event<>& OnLocalize_Product() = 0;
};

class PurchaseablePack : public IPurchaseablePack, public IPurchaseableProduct {
 public:
  std::vector<PurchaseableCard> Cards;
  std::vector<VipReward> VipRewards;
  std::string MissionUnlocksIt;
  bool OnlyOnePurchase = false;  // offered only until bought (store panel, piggy bank)
  std::string OtherPackUnlocksIt;
  std::string Id;
  std::string iOS_Id, Android_Id, Amazon_Id, Test_iOS_Id, Test_Android_Id;
  std::string defaultCurrency;
  float defaultPrize = 0;
  engine::AssetRef<engine::GameObject> PrefabUIPackContents;  // the contents panel
  engine::AssetRef<engine::GameObject> Info;                  // the info popup
  engine::AssetRef<engine::GameObject> PrefabUIItem;          // the store tile
  std::string PrefabUIPackContentsPrefabName, PrefabUIItemName;
  PurchaseType ProductType = PurchaseType::CONSUMABLE;
  std::string description;
  std::string packname;
  int purchaserExperienceOnBuy = 0;
  int purchaserExperienceOnDecline = 0;
  std::optional<PurchaseableProductMetadata> metadata;
  engine::Event<> onLocalizeProduct;

  const std::string& Description() const { return description; }

  // IPurchaseablePack
  std::string Name() const override { return packname; }
  std::string MissionThatUnlocksIt() const override { return MissionUnlocksIt; }
  std::string OtherPackThatUnlocksIt() const override { return OtherPackUnlocksIt; }
  std::string DefaultDescription() const override { return description; }
  std::string DefaultCurrency() const override { return defaultCurrency; }
  float DefaultPrize() const override { return defaultPrize; }
  const std::vector<PurchaseableCard>& GetCards() const override { return Cards; }
  const std::vector<VipReward>& GetVipRewards() const override { return VipRewards; }
  const std::optional<PurchaseableProductMetadata>& Metadata() const override { return metadata; }
  int PurchaserExperienceOnDecline() const override { return purchaserExperienceOnDecline; }
  int PurchaserExperienceOnPurchase() const override { return purchaserExperienceOnBuy; }
  engine::Event<>& OnLocalize_Product() override { return onLocalizeProduct; }

  // IPurchaseableProduct
  std::string GetiOSId() const override { return iOS_Id; }
  std::string GetGPId() const override { return Android_Id; }
  std::string GetAmazonId() const override { return Amazon_Id; }
  std::string GetTestiOSId() const override { return Test_iOS_Id; }
  std::string GetTestGPId() const override { return Test_Android_Id; }
  std::string GetId() const override { return Id; }
  PurchaseType GetPurchaseType() const override { return ProductType; }
  bool IsAssetBundle() const override { return false; }
  ProductTypeHelper GetProductType() const override { return ProductTypeHelper::PACK; }
  void LocalizeProduct(const PurchaseableProductMetadata& localData) override;
  // The grant with the reward screen.
  void OnPurchase() override;
  void OnRestore() override {}
  // The grant to the pending rewards.
  void OnPending() override;
  // The mission named by MissionUnlocksIt is cleared ("_nplayed_OK" for none, so a pack without
  // a mission is unavailable) and the pack named by OtherPackUnlocksIt, when set, was bought.
  bool IsAvailable() const override;
  std::string GetStoreSpecificId() const override { return Android_Id; }
  bool IsARenew() const override { return false; }
  // False even with OnlyOnePurchase: the store sells a pack again.
  bool PurchasedOnce() const override { return false; }

  static void describe(engine::TypeBuilder<PurchaseablePack>& t);
};

// A pack unlocked by a condition over the saved store (mission and other pack not consulted).
class NonMissionsPack : public PurchaseablePack {
 public:
  SavedDataCondition Condition;

  bool IsAvailable() const override { return Condition.Evaluate(); }

  static void describe(engine::TypeBuilder<NonMissionsPack>& t);
};

// The assets "Data/products/packs/PacksList" and "Data/products/packs/PacksListAfterGold"; a
// NonMissionsPack is a sub-asset of its type.
struct PurchaseablePacksList {
  std::vector<engine::AssetRef<PurchaseablePack>> packs;

  static void describe(engine::TypeBuilder<PurchaseablePacksList>& t);
};
