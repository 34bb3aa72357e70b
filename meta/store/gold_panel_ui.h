#pragma once
// GoldPanelUI: the real-money store panel of the upper bar's store tab: one horizontal strip of
// tiles built in a fixed order: the store subscriptions (once "mission_8_obj_0" is won, with the
// internet time, on installs with subscriptions and without the premium one), the offers, the
// packs, the advanced-user passes (while the player holds none), the packs offered after the gold
// (a tile naming a saved int through IShownBySavedValue stays only while it is above 0) and the
// gold products. Each tile is its product's template, at scale 0.85, one after another with
// `ItemsSep` (default -20) after each tile's width; the content is 1.05 times that long. A
// product without a tile template takes no place. Back closes the tile whose popup is open
// first, then the panel. The panel lives with the store, whose tiles it places; the bar reaches
// it through IUpperBarGoldPanel.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine
class AdvancedUserItemUI;
class AUInfoPopUp;
class CanvasUIUpper;
class GoldItemProductUI;
class PurchaseableItemUI;
class SubscriptionItemUI;
class SubscriptionsPopUp;
class VIPBottomMenuUI;
struct AUList;
struct PurchaseablePacksList;
struct SubscriptionsList;

// A tile shown after the gold only while a saved int it names is above 0 (an empty name: always).
class IShownBySavedValue {
 public:
  virtual ~IShownBySavedValue() = default;
  virtual std::string variabletovalue() const = 0;
};

// A tile that takes the panel's popup for its kind (the offers' and packs' tiles).
class ITileWithDefaultPopUp {
 public:
  virtual ~ITileWithDefaultPopUp() = default;
  virtual void SetDefaultPopUp(engine::Behaviour* popup) = 0;
};

class GoldPanelUI : public engine::Behaviour, public IUpperBarGoldPanel {
 public:
  static constexpr float kTileScale = 0.85f;
  static constexpr const char* kGoldSubscriptionId = "premiumsubscription2";

  engine::Ref<CanvasUIUpper> UpperUI;  // found in the scene when not set
  engine::Ref<VIPBottomMenuUI> BottomMenu;
  bool loadlocally = true;                    // load a missing catalogue from the resources
  engine::Ref<engine::Behaviour> OfferPopUp;  // given to the offers' and packs' tiles
  engine::Ref<AUInfoPopUp> AUPopUp;
  engine::Ref<SubscriptionsPopUp> SPopUp;
  engine::Ref<engine::RectTransform> ScrollContent;
  engine::Ref<engine::ScrollRect> Scroll;
  std::shared_ptr<const GoldPurchasesList> goldproducts;
  std::shared_ptr<const PurchaseablePacksList> packs, packs_after;
  std::shared_ptr<const OffersPackList> offers;
  std::shared_ptr<const AUList> aus;
  std::shared_ptr<const SubscriptionsList> subs;
  std::vector<engine::Ref<PurchaseableItemUI>> items;  // in strip order
  float ItemsSep = -20;
  engine::Ref<engine::GameObject> OutAnim;  // the closing animation, activated on close
  engine::Ref<PurchaseableItemUI> currentItemSelected;
  engine::Ref<AdvancedUserItemUI> advancedusergold;
  engine::Ref<SubscriptionItemUI> goldsubscription;
  engine::Ref<GoldItemProductUI> goldproduct;

  void Open() override;
  bool Close() override;
  void SetGoldProducts(std::shared_ptr<const GoldPurchasesList> products) override;
  void LoadIAPs(engine::DateTime now, bool internetTime) override;
  void GotoGoldProducts() override;
  void GotoAdvancedUserGold() override;
  void GotoGoldSubscription() override;
  void GotoVip() {}
  // Rebuilds the strip.
  void loadproducts(engine::DateTime now_utc, bool internetTime);
  void cleanitems();
  // Refreshes the tiles and opens the VIP bottom menu when it is hidden.
  void Refresh();
  // The tiles' OnPurchase report.
  void PurchaseableItem_OnSelected(PurchaseableItemUI* tile);
  // The content width set by the last build.
  float contentWidth() const { return contentWidth_; }

  void Awake() override;
  static void describe(engine::TypeBuilder<GoldPanelUI>& t);

 private:
  // Places a tile of `tmpl` for `product`; null (and no place taken) without a template or a
  // tile component, or when `keep` refuses the tile.
  PurchaseableItemUI* Place(const engine::GameObject* tmpl,
                            std::shared_ptr<IPurchaseableProduct> product, engine::Behaviour* popup,
                            bool listen, bool afterGold = false);
  engine::Routine<> ScrollToTheEnd();

  float x_ = 0;
  float contentWidth_ = 0;
  std::vector<int> listeners_;
};
