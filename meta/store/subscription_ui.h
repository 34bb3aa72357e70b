#pragma once
// The screens that sell and show the subscriptions: the store tile (SubscriptionItemUI), the
// popup a tile opens (SubscriptionsPopUp: promotional layout, price, description and, while the
// subscription is current, the end of its period), the comparison screen (SubscriptionComparer),
// the campaign's invitation to the gold subscription (PromoPremium, once "mission_8_obj_0" is won,
// for installs with subscriptions and players without the premium one), the header naming the
// current subscription (SubscriptionControlUI) and an inert offer marker (subscriptionOffer).
// Buy buttons take the video-first road ("看视频得奖励" in place of a price).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/registry/asset_ref.h"
#include "meta/economy/store_screen_support.h"
#include "ui/upper_bar/purchaseable_item_ui.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine
class CanvasUIUpper;
class ISubscription;
class SubscriptionsManager;
struct SubscriptionsList;
class SubscriptionsPopUp;

class SubscriptionItemUI : public PurchaseableItemUI {
 public:
  static constexpr const char* kPriceText = "看视频得奖励";

  engine::Ref<engine::Text> PrizeText;
  std::string PrizeTextExtension;  // a screen setting the label does not read
  engine::Ref<engine::Text> ProductName;
  engine::Ref<CanvasUIUpper> UIUpper;            // found in the scene when not set
  engine::Ref<SubscriptionsPopUp> DefaultPopUp;  // handed in by the store panel
  engine::Ref<SubscriptionsPopUp> PopUp;         // the tile's own, used first
  bool moreinfo = false;

  void SetPurchaseableItem(std::shared_ptr<IPurchaseableProduct> p) override;
  void Refresh() override {}
  bool CanBeClosed() override { return !moreinfo; }
  void Close() override;
  void Open() override {}
  void SetProduct(std::shared_ptr<IPurchaseableProduct> p);
  void OnLocalizedProduct();
  void MoreInfo_Click();
  void popup_close() { moreinfo = false; }
  void Purchase_Click();
  void purchase_callback(bool success);

  const ISubscription* subscription() const { return subscription_; }
  SubscriptionsPopUp* popupInUse() const;

  void Awake() override;
  void OnDestroy() override;
  static void describe(engine::TypeBuilder<SubscriptionItemUI>& t);

 private:
  std::shared_ptr<IPurchaseableProduct> product_;
  ISubscription* subscription_ = nullptr;
  ProductLocalizeListener localize_;
};

class SubscriptionsPopUp : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> PromoParent;
  engine::Ref<CanvasUIUpper> UIUpper;  // found in the scene when not set
  engine::Ref<engine::GameObject> currentPackUI;
  engine::Ref<engine::Text> PrizeBtText, Name, Description, LastChanceText;
  bool DestroyOnClose = false;
  engine::Ref<engine::Text> ExpirationDateLabel;
  engine::Ref<engine::GameObject> ExpirationDateRoot;
  std::function<void()> closeCallback;
  bool destroyPromoUI = false;

  // Shows `s` with a new instance of the layout template, which closing destroys.
  void Show(std::shared_ptr<IPurchaseableProduct> s,
            const engine::AssetRef<engine::GameObject>& layout, std::function<void()> onClose);
  // Shows `s` on an existing layout, which closing keeps.
  void ShowPromo(std::shared_ptr<IPurchaseableProduct> s, engine::GameObject* layout,
                 std::function<void()> onClose);
  void OnLocalizedProduct();
  void Purchase_Click();
  void PurchaseProduct(std::shared_ptr<IPurchaseableProduct> product);
  void purchase_callback(bool success);
  void close();
  void Close() { close(); }
  // Hides or destroys without the report and without the close callback.
  void PopUp_OnClose();
  engine::Routine<> connect();

  const ISubscription* subscription() const { return subs_; }
  // "ACTIVE\n<size=20>{short date}</size>" for a current subscription, else empty.
  static std::string ExpirationText(const ISubscription& s, bool& shown);

  void Awake() override;
  void OnDestroy() override;
  static void describe(engine::TypeBuilder<SubscriptionsPopUp>& t);

 private:
  void Present(std::shared_ptr<IPurchaseableProduct> s, std::function<void()> onClose,
               bool decimalPrice);
  void Hide();

  std::shared_ptr<IPurchaseableProduct> product_;
  ISubscription* subs_ = nullptr;
  ProductLocalizeListener localize_;
};

class SubscriptionComparer : public engine::Behaviour {
 public:
  engine::Ref<CanvasUIUpper> UpperUI;
  std::shared_ptr<const SubscriptionsList> Data;  // the manager's list when not set
  std::vector<engine::Ref<SubscriptionItemUI>> items;

  void Start() override;
  static void describe(engine::TypeBuilder<SubscriptionComparer>& t);
};

class PromoPremium : public engine::Behaviour {
 public:
  engine::Ref<CanvasUIUpper> myupper;
  engine::Ref<engine::CanvasGroup> mycanvas;

  void Start() override;
  void Check();
  void OnPressInfo();
  static void describe(engine::TypeBuilder<PromoPremium>& t);
};

class subscriptionOffer : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> notificationobj;
  static void describe(engine::TypeBuilder<subscriptionOffer>& t);
};

// The header naming the current subscription; a saved local id the list lacks shows none.
class SubscriptionControlUI : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> root;
  engine::Ref<engine::Text> TitleLabel;
  const ISubscription* active = nullptr;
  engine::Ref<SubscriptionsPopUp> popup;

  void Start() override;
  void OnDestroy() override;
  void refresh();
  void Sm_OnSubscriptionChanged(const std::string& id, bool activated);
  void MoreInfo_OnClick();

  static void describe(engine::TypeBuilder<SubscriptionControlUI>& t);

 private:
  SubscriptionsManager* sm_ = nullptr;
  int listener_ = -1;
};
