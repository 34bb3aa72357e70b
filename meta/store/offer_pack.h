#pragma once
// Timed offers: packs sold for a limited time. OfferPack is the data asset of one offer, a
// product of its own (ids, default price, name, purchaser experience) whose contents (cards, VIP
// rewards, unlocking mission and pack) come from a referenced PurchaseablePack; offers chain to a
// follow-up (NextPack, which supersedes this one once available) and to a richer version for
// players of a higher purchaser level (NextLevelPack). OffersPackList
// ("Data/products/packs/OffersPackList") lists them all. Their windows, unlock flags,
// announcements and the grant of a bought offer are PurchaseablePackUtils'.

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/date_time.h"
#include "engine/registry/asset_ref.h"
#include "meta/store/purchaseable_pack.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine

class OfferPack : public IPurchaseablePack, public IPurchaseableProduct {
 public:
  enum class EOfferType { EVENT = 0, INGAME = 1 };

  std::vector<TimeToShowPurchaseablePackOffer> TimesToShow;  // the last is the last chance
  EOfferType OfferType = EOfferType::EVENT;
  bool OnlyOnePurchase = true;
  bool isExclusiveOffer = false;
  int AvailableDateDay = 1;
  int AvailableDateMonth = 1;
  int AvailableDays = 2;
  int AvailableHours = 0;
  int AvailableMinutes = 0;
  engine::AssetRef<PurchaseablePack> pack;  // the contents
  std::string Id;                           // the product id
  std::string iOS_Id, Android_Id, Amazon_Id, Test_iOS_Id, Test_Android_Id;
  std::string defaultCurrency;
  float defaultPrize = 0;
  engine::AssetRef<engine::GameObject> Info;          // the contents panel of the popup
  engine::AssetRef<engine::GameObject> PrefabUIItem;  // the store tile
  PurchaseType ProductType = PurchaseType::CONSUMABLE;
  std::string description;
  std::string packname;
  bool isAssetBundle = false;
  bool InternetConnection = false;  // a dated window needs the internet clock
  int MinimumPurchaserLevel = 0;
  int purchaserExperienceOnBuy = 0;
  int purchaserExperienceOnDecline = 0;
  engine::AssetRef<OfferPack> NextPack;
  engine::AssetRef<OfferPack> NextLevelPack;
  std::optional<PurchaseableProductMetadata> metadata;
  engine::Event<> onLocalizeProduct;

  bool RequiresInternetTime() const { return InternetConnection; }
  const std::string& Description() const { return description; }

  // IPurchaseablePack: the contents come from `pack`.
  std::string Name() const override { return packname; }
  std::string MissionThatUnlocksIt() const override;
  std::string OtherPackThatUnlocksIt() const override;
  std::string DefaultDescription() const override { return description; }
  std::string DefaultCurrency() const override { return defaultCurrency; }
  float DefaultPrize() const override { return defaultPrize; }
  const std::vector<PurchaseableCard>& GetCards() const override;
  const std::vector<VipReward>& GetVipRewards() const override;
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
  bool IsAssetBundle() const override { return isAssetBundle; }
  ProductTypeHelper GetProductType() const override { return ProductTypeHelper::PACK; }
  void LocalizeProduct(const PurchaseableProductMetadata& localData) override;
  void OnPurchase() override;
  void OnRestore() override {}
  void OnPending() override;
  // The contents' mission is cleared and the pack that unlocks it bought.
  bool IsAvailable() const override;
  std::string GetStoreSpecificId() const override { return Android_Id; }
  bool IsARenew() const override { return false; }
  bool PurchasedOnce() const override { return OnlyOnePurchase; }

  // The follow-up offer is set and available.
  bool IsNextPackAvailable() const;
  // The offer reached by climbing NextLevelPack while the purchaser level, the purchase and (for
  // an exclusive step) a due announcement allow.
  const OfferPack* ObtainPack(engine::DateTime now_utc, bool internetTime) const;
  // A dated offer's opening: local midnight of its day in the current local year (none for a
  // day that year lacks), and its end.
  std::optional<engine::DateTime> GetAvailableDate() const;
  std::optional<engine::DateTime> GetExpirationDate() const;

  static void describe(engine::TypeBuilder<OfferPack>& t);
};

struct OffersPackList {
  std::vector<engine::AssetRef<OfferPack>> offers;

  static void describe(engine::TypeBuilder<OffersPackList>& t);
};
