/*
 * Fills and runs two kinds of store tile, one for offers and one for packs. In both, SetProduct
 * drops the old subscription, writes the texts, subscribes to the new product's localisation event
 * and asks the purchaser to localise it; OnLocalizedProduct then sets the title again from the
 * metadata. MoreInfo_Click opens the offer popup and raises moreinfo, which makes CanBeClosed
 * false until the popup's callback lowers it. Callbacks reach the tile through an engine::Ref and
 * test it first, so one that arrives after the tile is gone does nothing.
 */
#include "meta/store/pack_tiles.h"

#include <sstream>
#include <utility>

#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "meta/store/offer_pack.h"
#include "meta/store/offer_popup.h"
#include "meta/store/pack_info.h"
#include "meta/store/purchaseable_pack.h"
#include "meta/store/purchaseable_pack_utils.h"
#include "meta/store/purchaser.h"
#include "services/analytics/metricas.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/video_first_buy.h"

namespace {

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

void ReportInfo(const std::string& id) {
  Metricas::AddUIInteraction(id, Centinelas::ScreenName(Centinelas::CurrentScreen()), "info");
}

}  // namespace

// --- the offer's tile ---

void OfferPackItemUI::Awake() {
  if (!UIUpper) UIUpper = CanvasUIUpper::instance();
}

void OfferPackItemUI::OnDestroy() {
  Detach();
}

void OfferPackItemUI::Detach() {
  // The number -1 stands for no subscription, so calling this twice, or before a product is set,
  // does nothing.
  if (pack && listener_ >= 0) pack->OnLocalize_Product().RemoveListener(listener_);
  listener_ = -1;
}

void OfferPackItemUI::SetPurchaseableItem(std::shared_ptr<IPurchaseableProduct> p) {
  // A product of another kind casts to null. SetProduct then ends the old subscription and leaves
  // the tile without a pack, its texts unchanged.
  SetProduct(std::dynamic_pointer_cast<OfferPack>(std::move(p)));
}

void OfferPackItemUI::SetProduct(std::shared_ptr<OfferPack> p) {
  // The old pack is still needed here to remove its listener, so this precedes the assignment.
  Detach();
  pack = std::move(p);
  if (!pack) return;
  engine::Debug::Log("[OfferPackItemUI:SetProduct] Metadata not found. Default: " +
                     Number(pack->defaultPrize) + " currency: " + pack->defaultCurrency);
  SetLabel(PrizeText, kCaption);
  // The default title is written before LocalizeProduct is called; in the other order it could
  // overwrite a localised title delivered during that call.
  SetLabel(ProductTitle, pack->description == PackInfo::kBlackFriday
                             ? PackInfo::kBlackFridayTitle
                             : LoadLanguage::gettext(pack->description));
  Refresh();
  engine::Ref<OfferPackItemUI> self(this);
  // The subscription has to exist before the request below, or an event raised within the request
  // would be lost.
  listener_ = pack->OnLocalize_Product().AddListener([self] {
    if (OfferPackItemUI* tile = self.get()) tile->OnLocalizedProduct();
  });
  if (Purchaser* purchaser = Purchaser::Instance()) purchaser->LocalizeProduct(*pack);
}

void OfferPackItemUI::OnLocalizedProduct() {
  if (!pack || !pack->metadata) return;
  engine::Debug::Log(
      "[OfferPackUI:OnLocalizedProduct] Metadata found: " + Number(pack->metadata->localizedPrice) +
      " currency: " + pack->metadata->isoCurrencyCode);
  SetLabel(PrizeText, kCaption);
  // The description is tested again so that the title from the metadata doesn't replace the fixed
  // one.
  SetLabel(ProductTitle, pack->description == PackInfo::kBlackFriday
                             ? PackInfo::kBlackFridayTitle
                             : pack->metadata->localizedTitle);
  Refresh();
}

void OfferPackItemUI::Refresh() {
  CounterDownExpiration();
}

void OfferPackItemUI::CounterDownExpiration() {
  if (!pack || !expireTimeText) return;
  const auto end = PurchaseablePackUtils::GetExpirationDate(*pack);
  // An offer without an expiry date counts as having zero time left. Zero itself fails the test
  // below, so such an offer and one ending this instant both read "Not Available".
  const engine::TimeSpan left = end ? *end - engine::DeviceClock::Now() : engine::TimeSpan::Zero();
  expireTimeText->text = left > engine::TimeSpan::Zero() ? ConvertTime::TimeSpanToString(left)
                                                         : LoadLanguage::gettext("Not Available");
}

void OfferPackItemUI::SetDefaultPopUp(engine::Behaviour* popup) {
  // A behaviour that is not an OfferPopUp leaves the reference empty. Popup then has only the
  // template's PopUp to return, and without that the info button does nothing.
  DefaultPopUp = dynamic_cast<OfferPopUp*>(popup);
}

OfferPopUp* OfferPackItemUI::Popup() const {
  return PopUp ? PopUp.get() : DefaultPopUp.get();
}

void OfferPackItemUI::Close() {
  if (OfferPopUp* popup = Popup()) popup->Close();
}

void OfferPackItemUI::MoreInfo_Click() {
  OfferPopUp* popup = Popup();
  if (!pack || !popup) return;
  OnPurchaseNotification();
  ReportInfo(pack->Id);
  // Raised before ShowPack, so that a close callback arriving during the call is not undone by
  // this line.
  moreinfo = true;
  engine::Ref<OfferPackItemUI> self(this);
  // The offer goes in twice, as the shared product and as the offer itself. A plain pack has no
  // offer to give, so PackItemUI passes nullptr in second place.
  popup->ShowPack(
      pack, pack.get(), pack->Info, false, false,
      [self] {
        if (OfferPackItemUI* tile = self.get()) tile->popup_close();
      },
      false);
}

// PopUp is registered because a template sets it. DefaultPopUp is left out, since the panel hands
// it over through SetDefaultPopUp.
void OfferPackItemUI::describe(engine::TypeBuilder<OfferPackItemUI>& t) {
  t.base<PurchaseableItemUI>();
  t.field("PrizeText", &OfferPackItemUI::PrizeText)
      .field("ProductTitle", &OfferPackItemUI::ProductTitle)
      .field("expireTimeText", &OfferPackItemUI::expireTimeText)
      .field("UIUpper", &OfferPackItemUI::UIUpper)
      .field("PopUp", &OfferPackItemUI::PopUp)
      .method("MoreInfo_Click", &OfferPackItemUI::MoreInfo_Click);
}
ENGINE_TYPE(OfferPackItemUI);

// --- the pack's tile ---

void PackItemUI::Awake() {
  if (!UIUpper) UIUpper = CanvasUIUpper::instance();
}

void PackItemUI::Start() {
  // CalculateCountDown relies on this test: it uses timeobj without checking it. A tile with no
  // saved key, label or object for the timer simply runs no countdown.
  if (!timecountervariable.empty() && TimeLeftText && timeobj) StartRoutine(CalculateCountDown());
}

void PackItemUI::OnDestroy() {
  Detach();
}

void PackItemUI::Detach() {
  if (pack && listener_ >= 0) pack->OnLocalize_Product().RemoveListener(listener_);
  listener_ = -1;
}

void PackItemUI::SetPurchaseableItem(std::shared_ptr<IPurchaseableProduct> p) {
  // As with offers, a product of the wrong type becomes null and leaves the tile without a pack.
  SetProduct(std::dynamic_pointer_cast<PurchaseablePack>(std::move(p)));
}

void PackItemUI::SetProduct(std::shared_ptr<PurchaseablePack> p) {
  // Has to come before `pack` is replaced, while the listener's owner is still known.
  Detach();
  pack = std::move(p);
  if (!pack) return;
  SetLabel(PrizeText, kCaption);
  SetLabel(ProductTitle, LoadLanguage::gettext(pack->packname));
  Refresh();
  engine::Ref<PackItemUI> self(this);
  listener_ = pack->OnLocalize_Product().AddListener([self] {
    if (PackItemUI* tile = self.get()) tile->OnLocalizedProduct();
  });
  if (Purchaser* purchaser = Purchaser::Instance()) purchaser->LocalizeProduct(*pack);
  // The value line is optional. A key that has never been saved reads as 0, so the label then
  // shows "0" and the word.
  if (!variabletovalue.empty())
    SetLabel(ValueTitle, std::to_string(SavedData::LoadInt(variabletovalue, 0)) + " " +
                             LoadLanguage::gettext(extensionvaluestring));
}

void PackItemUI::OnLocalizedProduct() {
  if (!pack || !pack->Metadata()) return;
  SetLabel(PrizeText, kCaption);
  SetLabel(ProductTitle, pack->Metadata()->localizedTitle);
}

engine::Routine<> PackItemUI::CalculateCountDown() {
  const int64_t now = Centinelas::datetime_now();
  const int64_t start = SavedData::LoadInt(timecountervariable, static_cast<int>(now));
  // With a start of 1000 and a clock at 4600, left is 1000 + 86400 - 4600 = 82800 seconds, or 23
  // hours. At 87400 it is 0 and the cycle counts as over.
  int64_t left = start + kCycleSeconds - now;
  if (left <= 0) {
    // The cycle is over: the next one starts now.
    SavedData::SaveInt(timecountervariable, static_cast<int>(now));
    SetLabel(TimeLeftText, "00:00:00");
    // Hides the timer and ends this run. The new cycle is only saved here; it is counted down by a
    // later run of the routine.
    timeobj->SetActive(false);
    co_await engine::NextFrame();
    co_return;
  }
  do {
    // Taken from the clock on each pass, so late frames or long waits don't add up to an error.
    // `start` stays fixed for the whole run.
    left = start - Centinelas::datetime_now() + kCycleSeconds;
    SetLabel(TimeLeftText, ConvertTime::convertLongToTimeString(left));
    co_await engine::WaitSeconds(1);
  } while (left >= 0);
  co_await engine::NextFrame();
}

void PackItemUI::SetDefaultPopUp(engine::Behaviour* popup) {
  DefaultPopUp = dynamic_cast<OfferPopUp*>(popup);
}

void PackItemUI::Close() {
  if (OfferPopUp* popup = DefaultPopUp.get()) popup->Close();
}

void PackItemUI::MoreInfo_Click() {
  // Only the popup given by the panel is used; this tile has no template popup of its own to
  // prefer.
  OfferPopUp* popup = DefaultPopUp.get();
  if (!pack || !popup) return;
  OnPurchaseNotification();
  moreinfo = true;
  ReportInfo(pack->Id);
  engine::Ref<PackItemUI> self(this);
  popup->ShowPack(
      pack, nullptr, pack->Info, false, false,
      [self] {
        if (PackItemUI* tile = self.get()) tile->popup_close();
      },
      false);
}

void PackItemUI::PurchaseDirectly() {
  if (!pack) return;
  engine::Ref<PackItemUI> self(this);
  // Buys without the offer popup, so moreinfo stays as it was and the purchase doesn't stop the
  // tile from being closed. The handle covers a result that comes back after that.
  VideoFirstBuy::Buy(*this, pack, [self](bool success) {
    if (PackItemUI* tile = self.get()) tile->purchase_callback(success);
  });
}

void PackItemUI::describe(engine::TypeBuilder<PackItemUI>& t) {
  t.base<PurchaseableItemUI>();
  t.field("PrizeText", &PackItemUI::PrizeText)
      .field("ProductTitle", &PackItemUI::ProductTitle)
      .field("variabletovalue", &PackItemUI::variabletovalue)
      .field("extensionvaluestring", &PackItemUI::extensionvaluestring)
      .field("ValueTitle", &PackItemUI::ValueTitle)
      .field("timecountervariable", &PackItemUI::timecountervariable)
      .field("TimeLeftText", &PackItemUI::TimeLeftText)
      .field("timeobj", &PackItemUI::timeobj)
      .field("UIUpper", &PackItemUI::UIUpper)
      .method("MoreInfo_Click", &PackItemUI::MoreInfo_Click)
      .method("PurchaseDirectly", &PackItemUI::PurchaseDirectly);
}
ENGINE_TYPE(PackItemUI);
