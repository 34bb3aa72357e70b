#pragma once
// The store's tiles of packs and offers in the gold store panel. Both show a fixed caption in
// place of a price and open the offer popup from their info button.
//
// OfferPackItemUI: an offer's tile: title ("黑色星期五" for the description "BLACK FRIDAY"), the
// caption "看视频得奖励" and the offer's time left ("Not Available" once it has ended, computed at
// each refresh).
//
// PackItemUI: a pack's tile: title, the caption "看广告得奖励", optionally a saved value with its
// word (the piggy bank's "piggy" with "GOLD") and a 24-hour countdown kept in a saved key (local
// seconds since 1970; a tile that finds the cycle over starts the next one). Its buy button takes
// the video-first road.
//
// Both are tiles of the gold store panel's strip, which gives them its offer popup
// (ITileWithDefaultPopUp); one with its popup open closes the popup before the panel closes.

#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "meta/store/gold_panel_ui.h"
#include "ui/upper_bar/purchaseable_item_ui.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class CanvasUIUpper;
class OfferPack;
class OfferPopUp;
class PurchaseablePack;

class OfferPackItemUI : public PurchaseableItemUI, public ITileWithDefaultPopUp {
 public:
  static constexpr const char* kCaption = "看视频得奖励";

  engine::Ref<engine::Text> PrizeText, ProductTitle, expireTimeText;
  engine::Ref<CanvasUIUpper> UIUpper;
  std::shared_ptr<OfferPack> pack;
  engine::Ref<OfferPopUp> DefaultPopUp;  // set by the panel that makes the tile
  engine::Ref<OfferPopUp> PopUp;         // set in the template; wins over DefaultPopUp
  bool moreinfo = false;

  void SetPurchaseableItem(std::shared_ptr<IPurchaseableProduct> p) override;
  void Refresh() override;
  bool CanBeClosed() override { return !moreinfo; }
  void Close() override;
  void Open() override {}
  void SetDefaultPopUp(engine::Behaviour* popup) override;

  void SetProduct(std::shared_ptr<OfferPack> p);
  void CounterDownExpiration();
  void MoreInfo_Click();
  void popup_close() { moreinfo = false; }
  void OnLocalizedProduct();

  void Awake() override;
  void OnDestroy() override;

  static void describe(engine::TypeBuilder<OfferPackItemUI>& t);

 private:
  OfferPopUp* Popup() const;
  void Detach();
  int listener_ = -1;
};

class PackItemUI : public PurchaseableItemUI, public ITileWithDefaultPopUp {
 public:
  static constexpr const char* kCaption = "看广告得奖励";
  static constexpr int64_t kCycleSeconds = 86400;

  engine::Ref<engine::Text> PrizeText, ProductTitle;
  std::string variabletovalue;
  std::string extensionvaluestring;
  engine::Ref<engine::Text> ValueTitle;
  std::string timecountervariable;
  engine::Ref<engine::Text> TimeLeftText;
  engine::Ref<engine::GameObject> timeobj;
  engine::Ref<CanvasUIUpper> UIUpper;
  std::shared_ptr<PurchaseablePack> pack;
  engine::Ref<OfferPopUp> DefaultPopUp;
  bool moreinfo = false;

  void SetPurchaseableItem(std::shared_ptr<IPurchaseableProduct> p) override;
  void Refresh() override {}
  bool CanBeClosed() override { return !moreinfo; }
  void Close() override;
  void Open() override {}
  void SetDefaultPopUp(engine::Behaviour* popup) override;

  void SetProduct(std::shared_ptr<PurchaseablePack> p);
  void MoreInfo_Click();
  void popup_close() { moreinfo = false; }
  void OnLocalizedProduct();
  void PurchaseDirectly();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void describe(engine::TypeBuilder<PackItemUI>& t);

 private:
  engine::Routine<> CalculateCountDown();
  void purchase_callback(bool /*success*/) {}
  void Detach();
  int listener_ = -1;
};
