#pragma once
// The advanced-user pass's store screens: its tile in the store panel and the comparison list
// (AdvancedUserItemUI), the information and purchase popup a tile opens (AUInfoPopUp) and the
// panel with the pass's length, picture and boosts (AUInfoUI, also the bar widget's). Every buy
// button takes the video-first road; the price shown is "看广告得奖励" until the store gave one.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "meta/economy/store_screen_support.h"
#include "ui/upper_bar/purchaseable_item_ui.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
class AdvancedUserIAP;
class CanvasUIUpper;
struct AUList;
class AUInfoPopUp;

// One reward slot of the VIP and pass screens.
struct VipRewardUIData {
  engine::Ref<engine::GameObject> RewardRoot;
  engine::Ref<engine::Image> RewardIdcon;
  engine::Ref<engine::Text> Description;
  engine::Ref<engine::Image> BgImage, UnActiveImg, fxadd;

  static void describe(engine::TypeBuilder<VipRewardUIData>& t);
};

// A boost row of a pass tile.
struct AURewards {
  engine::Ref<engine::Image> img;
  engine::Ref<engine::Text> name;
  engine::Ref<engine::GameObject> element;

  static void describe(engine::TypeBuilder<AURewards>& t);
};

class AUInfoUI : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> Length;
  engine::Ref<engine::Image> imageaasset;
  std::vector<VipRewardUIData> Rewards;
  engine::Ref<engine::GameObject> AnimOut, AnimIn;

  void Show(const AdvancedUserIAP& au);
  void Hide();
  void SetRewards(const AdvancedUserIAP& au);

  static void describe(engine::TypeBuilder<AUInfoUI>& t);
};

class AdvancedUserItemUI : public PurchaseableItemUI {
 public:
  static constexpr const char* kPriceText = "看广告得奖励";

  engine::Ref<engine::Text> PrizeText, ProductTitle;
  engine::Ref<CanvasUIUpper> UIUpper;  // found in the scene when not set
  bool moreinfo = false;               // its popup is open
  engine::Ref<AUInfoPopUp> PopUp;
  std::vector<AURewards> Boosts;
  engine::Ref<engine::GameObject> PreferableSign;

  void SetPurchaseableItem(std::shared_ptr<IPurchaseableProduct> p) override;
  void Refresh() override {}
  bool CanBeClosed() override { return !moreinfo; }
  void Close() override;
  void Open() override {}
  void OnLocalizedProduct();
  void MoreInfo_Click();
  void Purchase_Click();
  void MakePreferable(bool preferable);

  const AdvancedUserIAP* pass() const { return au_; }

  void Awake() override;
  void OnDestroy() override;
  static void describe(engine::TypeBuilder<AdvancedUserItemUI>& t);

 private:
  std::shared_ptr<IPurchaseableProduct> product_;
  AdvancedUserIAP* au_ = nullptr;
  ProductLocalizeListener localize_;
};

class AUInfoPopUp : public engine::Behaviour {
 public:
  engine::Ref<CanvasUIUpper> UIUpper;  // found in the scene when not set
  engine::Ref<engine::Text> PrizeBtText, AUName, AUDescription, VipPointsText;
  std::vector<engine::Color> colorsgblist;  // entry 1 for level 2, entry 0 otherwise
  std::vector<engine::Ref<engine::Image>> images_bgs;
  std::vector<engine::Ref<engine::GameObject>> obj_hours;  // entry 1 for level 2
  engine::Ref<AUInfoUI> AUInfo;
  bool DestroyOnClose = false;
  std::function<void()> closeCallback;

  void ShowInfoUI(std::shared_ptr<IPurchaseableProduct> p, std::function<void()> onClose);
  void OnLocalizedProduct();
  void Purchase_Click();
  // Drops the localisation listener, then close().
  void Close();
  void close();

  const AdvancedUserIAP* pass() const { return au_; }

  void Awake() override;
  void OnDestroy() override;
  static void describe(engine::TypeBuilder<AUInfoPopUp>& t);

 private:
  std::shared_ptr<IPurchaseableProduct> product_;
  AdvancedUserIAP* au_ = nullptr;
  ProductLocalizeListener localize_;
};

// The tiles of every pass level side by side, one marked as preferred.
class AdvancedUserInfoComparer : public engine::Behaviour {
 public:
  engine::Ref<CanvasUIUpper> UpperUI;
  std::shared_ptr<const AUList> Data;  // the content's list when not set
  std::vector<engine::Ref<AdvancedUserItemUI>> items;
  engine::Ref<engine::Transform> ScrollContent;
  int PreferableItem = 0;

  void Start() override;
  void loadproducts();
  void cleanitems();

  static void describe(engine::TypeBuilder<AdvancedUserInfoComparer>& t);
};
