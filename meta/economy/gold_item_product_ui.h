#pragma once
// GoldItemProductUI: the store panel's tile of a gold product: its title, "{0} GOLD", the VIP
// points it adds, the first-purchase bonus while it is due and, from VIP level 1, the level's
// extra gold. Its buy button takes the video-first road (the price is never shown: "看广告得奖励").

#include <memory>

#include "engine/core/ref.h"
#include "meta/economy/store_screen_support.h"
#include "ui/upper_bar/purchaseable_item_ui.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class CanvasUIUpper;
class GoldPurchase;

class GoldItemProductUI : public PurchaseableItemUI {
 public:
  static constexpr const char* kPriceText = "看广告得奖励";

  engine::Ref<engine::Text> PrizeText, VipPointsText, VipExtraGoldText, FirstTimeGoldText,
      ProductTitle, GoldCantidadTitle;
  engine::Ref<engine::GameObject> VipExtraGoldRoot, FirstTimeGoldRoot;
  engine::Ref<CanvasUIUpper> UIUpper;  // found in the scene when not set

  void SetPurchaseableItem(std::shared_ptr<IPurchaseableProduct> p) override;
  void Refresh() override;
  bool CanBeClosed() override { return true; }
  // Gold tiles have no popup: the panel never closes or opens them.
  void Close() override {}
  void Open() override {}
  void SetProduct(std::shared_ptr<IPurchaseableProduct> p);
  void OnLocalizedProduct();
  void Purchase_Click();

  const GoldPurchase* gold() const { return gold_; }

  void Awake() override;
  void OnDestroy() override;
  static void describe(engine::TypeBuilder<GoldItemProductUI>& t);

 private:
  void Label();

  std::shared_ptr<IPurchaseableProduct> product_;
  GoldPurchase* gold_ = nullptr;
  ProductLocalizeListener localize_;
};
