#pragma once
// The advanced-user pass: a store product with levels. Buying a level holds the player in it for
// the level's hours (saved int "AU_LEVEL", 0 for no pass; "AU_ACTIVATE_DATE" and
// "AU_ACTIVATE_LAST_DATE_KEY" as UTC file times): its cards are granted on the reward screen
// ("ADVANCED_USER") or, delivered without a buyer, into the pending rewards; its boosts are
// listed while it lasts, and the player is marked as a payer. A purchase always restarts the
// hours from now. The end is noticed by the next check (CheckAdvancedUsers), which then clears the
// level and reverts the boosts. With the device clock set back behind the latest moment seen,
// only the seconds this run saw between checks count.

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
class TextAsset;
}  // namespace engine

class AdvancedUserIAP : public IPurchaseableProduct {
 public:
  int Level = 1;
  int Hours = 0;
  std::string Id;
  std::string iOS_Id, Android_Id, Amazon_Id, Test_iOS_Id, Test_Android_Id;
  std::string DefaultName;         // text key
  std::string ShortName;           // not read
  std::string DefaultDescription;  // text key; its text may hold "\n" as two characters
  std::string DefaultCurrency;
  float DefaultPrize = 0;
  engine::AssetRef<engine::TextAsset> imageasset_bg;  // the information panel's background
  engine::AssetRef<engine::GameObject> PrefabUIItem;  // the store tile
  PurchaseType ProductType = PurchaseType::CONSUMABLE;
  std::vector<VipReward> Boosts;
  std::vector<RewardLine> Cards;
  std::optional<PurchaseableProductMetadata> metadata;
  engine::Event<> OnLocalize_Product;

  const std::optional<PurchaseableProductMetadata>& Metadata() const { return metadata; }

  std::string GetiOSId() const override { return iOS_Id; }
  std::string GetGPId() const override { return Android_Id; }
  std::string GetAmazonId() const override { return Amazon_Id; }
  std::string GetTestiOSId() const override { return Test_iOS_Id; }
  std::string GetTestGPId() const override { return Test_Android_Id; }
  std::string GetId() const override { return Id; }
  PurchaseType GetPurchaseType() const override { return ProductType; }
  bool IsAssetBundle() const override { return false; }
  ProductTypeHelper GetProductType() const override { return ProductTypeHelper::AU; }
  void LocalizeProduct(const PurchaseableProductMetadata& localData) override;
  void OnPurchase() override;  // with the reward screen
  void OnRestore() override {}
  void OnPending() override;  // into the pending rewards
  // This level is the one held.
  bool IsAvailable() const override;
  std::string GetStoreSpecificId() const override { return Android_Id; }
  bool IsARenew() const override { return false; }
  bool PurchasedOnce() const override { return false; }

  static void describe(engine::TypeBuilder<AdvancedUserIAP>& t);
};

// "Data/products/advanceduser/AUList": the levels in display order; the store panel shows every
// level while DefaultElementToShow is negative, else only the level at that position.
struct AUList {
  int DefaultElementToShow = -1;
  std::vector<engine::AssetRef<AdvancedUserIAP>> levels;

  static void describe(engine::TypeBuilder<AUList>& t);
};

class AdvancedUserUtils {
 public:
  static constexpr const char* kListPath = "Data/products/advanceduser/AUList";
  static constexpr const char* kLevelKey = "AU_LEVEL";
  static constexpr const char* kActivateDateKey = "AU_ACTIVATE_DATE";
  static constexpr const char* kActivateLastDateKey = "AU_ACTIVATE_LAST_DATE_KEY";
  static constexpr const char* kRewardScreenInvoker = "ADVANCED_USER";

  // Loads the list on first use and keeps it; null when the asset is missing.
  static std::shared_ptr<const AUList> LoadAdvancedUsers();
  // The active pass level; 0 means no pass.
  static int GetAULevel();
  // The list's first level equal to the saved one (or to `level`); null when none.
  static const AdvancedUserIAP* GetAU();
  static const AdvancedUserIAP* GetAU(int level);
  static bool CheckAdvancedUser(const AdvancedUserIAP& au);
  // Starts the level: the saved level and date, the cards (reward screen or pending rewards),
  // the boosts, the bar's widget, the payer mark.
  static void ActivateAU(const AdvancedUserIAP* au, bool showrewardscanvas);
  // The saved level is this one and inside its hours; at the end the level goes back to 0 and
  // the boosts are reverted.
  static bool IsAUActive(const AdvancedUserIAP& au);
  // Lists again the boosts of the level held while it lasts.
  static void CheckAdvancedUsers();
  // The saved moments in local time (now when missing).
  static engine::DateTime GetAUActiveDate();
  static engine::DateTime LatestAUDate();
  // Activation + Hours - the latest moment seen; zero or negative once the hours have run out.
  static engine::TimeSpan TimeLeft(const AdvancedUserIAP& au);
  static void DeactivateAU(const AdvancedUserIAP& au);
  static void ResetAUData();

  static void Reset();
};
