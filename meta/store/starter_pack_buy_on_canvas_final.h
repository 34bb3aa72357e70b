#pragma once
// Offers sold outside the store, on the screens of the menus.
//
// StarterPackBuyOnCanvasFinal: the starter-pack panel of the result screen. The result screen
// wakes it once "mission_5_obj_0" is 1 and neither starter pack was bought; the panel shows when
// the starter offer is unlocked, its follow-up is not available and its window is open by the
// device clock (a dated offer that needs internet time never shows here), with its price and its
// time left (set once). Its buy button takes the video-first road; a purchase hides the panel.
//
// starterpackpromo: a discount label inside an offer's contents: once the store has priced the
// shown pack it reads "SAVE {0}% OF THE ORIGINAL PRICE" with 75.
//
// ShowManualIAPOffer: an offer bound to a screen by hand (the result screen's revenge pack).
// After its delay it opens the offer popup ("CentinelasPrefabs/CanvasUIOffer" when none is set)
// for a player of purchaser level at most MaxUserLevelToShow and combat level below
// MaxLevelCombattoShow, when one of the offer's announcements is due and it can be bought; the
// revenge-pack button reopens it, or opens the gold store when it cannot be shown.

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/registry/asset_ref.h"
#include "ui/menu_links.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine
class CanvasAnimation;
class CanvasUIUpper;
class IPurchaseablePack;
class OfferPack;
class OfferPopUp;

class StarterPackBuyOnCanvasFinal : public engine::Behaviour, public IResultScreenOffer {
 public:
  engine::Ref<CanvasUIUpper> UIUpper;
  engine::Ref<engine::CanvasGroup> rootobj;
  engine::AssetRef<OfferPack> offerPack;
  std::shared_ptr<IPurchaseablePack> pack;  // the offer, once it qualified
  engine::Ref<CanvasAnimation> myanimation;
  engine::Ref<engine::Text> PrizeBtText;
  engine::Ref<engine::Text> TimeLeftText;

  void Activate(int totalstars) override;
  void UpdatePack();
  void OnLocalizedProduct();
  void Purchase_Click();
  void purchase_callback(bool success);

  void OnDestroy() override;

  static void describe(engine::TypeBuilder<StarterPackBuyOnCanvasFinal>& t);

 private:
  int listener_ = -1;
};

class starterpackpromo : public engine::Behaviour {
 public:
  static constexpr const char* kDiscount = "75";

  engine::Ref<OfferPopUp> offerpopup;
  engine::Ref<engine::Text> DescriptionDiscount;

  void Start() override;
  void OnLocalizedProduct();

  static void describe(engine::TypeBuilder<starterpackpromo>& t);
};

class ShowManualIAPOffer : public engine::Behaviour, public IManualOffer {
 public:
  static constexpr const char* kPopUpTemplate = "CentinelasPrefabs/CanvasUIOffer";

  engine::AssetRef<OfferPack> currentOffer;
  engine::Ref<::OfferPopUp> OfferPopUp;
  int MaxUserLevelToShow = 0;
  int MaxLevelCombattoShow = 600;
  float TimeToShow = 0;

  bool isCanShow() const;
  void ReOpenOffer() override;
  void CloseOfferCallBack() {}

  void Start() override;

  static void describe(engine::TypeBuilder<ShowManualIAPOffer>& t);

 private:
  engine::Routine<> showOffer();
};
