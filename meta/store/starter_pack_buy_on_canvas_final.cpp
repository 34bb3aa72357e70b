/*
 * Puts offers on menu screens in three ways: a panel woken by Activate, a discount label that
 * waits for the store's metadata, and a popup opened after a delay or by a button. The panel and
 * the label write at once what is already known and otherwise listen for the pack's localisation
 * event. Callbacks that may run later hold an engine::Ref instead of a bare this and test it
 * first, so they do nothing once their object is gone.
 */
#include "meta/store/starter_pack_buy_on_canvas_final.h"

#include <sstream>
#include <string>
#include <utility>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "meta/store/offer_pack.h"
#include "meta/store/offer_popup.h"
#include "meta/store/purchaseable_pack_utils.h"
#include "services/analytics/metricas.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/video_first_buy.h"
#include "ui/widgets/canvas_animation.h"

namespace {

// Stream formatting drops trailing zeros and keeps six significant digits: 4.50 becomes "4.5" and
// 4.99 stays "4.99".
std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

void ReportInfo(const std::string& id) {
  Metricas::AddUIInteraction(id, Centinelas::ScreenName(Centinelas::CurrentScreen()), "info");
}

std::string Bool(bool b) {
  return b ? "True" : "False";
}

}  // namespace

// --- the starter panel ---

void StarterPackBuyOnCanvasFinal::Activate(int /*totalstars*/) {
  engine::Debug::Log("[StarterPackBuyOnCanvasFinal] Activate: ");
  if (!UIUpper) UIUpper = CanvasUIUpper::instance();
  if (!UIUpper || !offerPack) return;
  const bool a = PurchaseablePackUtils::IsPackUnlocked(*offerPack);
  const bool b = offerPack->IsNextPackAvailable();
  // The second value is logged negated, so the offer passes this step when both read True.
  engine::Debug::Log("[StarterPackBuyOnCanvasFinal] condicionA: " + Bool(a) +
                     "  condicionB: " + Bool(!b));
  if (a && !b) {
    if (PurchaseablePackUtils::IsOfferAvailable(*offerPack, engine::DeviceClock::UtcNow(), false))
      pack = OfferPopUp::PackOf(offerPack);
    else
      engine::Debug::Log("[StarterPackBuyOnCanvasFinal] IsPackUnlocked: False ");
  }
  // Without a qualified pack the method leaves here, before the root, the labels or the animation
  // are touched.
  if (!pack) return;
  if (engine::CanvasGroup* root = rootobj.get()) {
    root->gameObject()->SetActive(true);
    root->alpha = 1;
  }
  UpdatePack();
  // The current time is converted to local before the subtraction, so the expiry date has to be a
  // local time too. A pack without an expiry date leaves the label as it was.
  if (engine::Text* left = TimeLeftText.get())
    if (const auto end = PurchaseablePackUtils::GetExpirationDate(*offerPack))
      left->text =
          ConvertTime::TimeSpanToString(*end - engine::DeviceClock::UtcNow().ToLocalTime());
  if (CanvasAnimation* anim = myanimation.get()) anim->StartingAndShow();
}

void StarterPackBuyOnCanvasFinal::UpdatePack() {
  if (!pack) return;
  // With metadata present the store's price is final and no listener is needed. Otherwise the
  // default price is shown until the event brings the localised one.
  if (const auto& metadata = pack->Metadata()) {
    if (engine::Text* price = PrizeBtText.get())
      price->text = Number(metadata->localizedPrice) + " " + metadata->isoCurrencyCode;
    return;
  }
  // A negative listener_ means not registered. The test keeps repeated Activate calls from adding
  // a second listener.
  if (listener_ < 0) {
    engine::Ref<StarterPackBuyOnCanvasFinal> self(this);
    listener_ = pack->OnLocalize_Product().AddListener([self] {
      if (StarterPackBuyOnCanvasFinal* panel = self.get()) panel->OnLocalizedProduct();
    });
  }
  if (engine::Text* price = PrizeBtText.get())
    price->text = Number(pack->DefaultPrize()) + " " + pack->DefaultCurrency();
}

void StarterPackBuyOnCanvasFinal::OnLocalizedProduct() {
  if (!pack || !pack->Metadata()) return;
  if (engine::Text* price = PrizeBtText.get())
    price->text = Number(pack->Metadata()->localizedPrice) + pack->Metadata()->isoCurrencyCode;
}

void StarterPackBuyOnCanvasFinal::OnDestroy() {
  // The event belongs to the pack, so the listener has to be taken off through the same pack it
  // was added to. Resetting to -1 makes a second call do nothing.
  if (pack && listener_ >= 0) pack->OnLocalize_Product().RemoveListener(listener_);
  listener_ = -1;
}

void StarterPackBuyOnCanvasFinal::Purchase_Click() {
  // The cast shares ownership with pack and gives null both for an empty pack and for one that is
  // not a purchaseable product; either way the click has no effect.
  auto product = std::dynamic_pointer_cast<IPurchaseableProduct>(pack);
  if (!product) return;
  engine::Ref<StarterPackBuyOnCanvasFinal> self(this);
  VideoFirstBuy::Buy(*this, product, [self](bool success) {
    if (StarterPackBuyOnCanvasFinal* panel = self.get()) panel->purchase_callback(success);
  });
}

void StarterPackBuyOnCanvasFinal::purchase_callback(bool success) {
  if (!success) {
    engine::Debug::LogWarning("ERROR ON PURCASE");
    return;
  }
  engine::Debug::LogWarning("PURCHASE OK!");
  // Only success hides the panel. After a failure it stays open and the button can be pressed
  // again.
  gameObject()->SetActive(false);
}

void StarterPackBuyOnCanvasFinal::describe(engine::TypeBuilder<StarterPackBuyOnCanvasFinal>& t) {
  using S = StarterPackBuyOnCanvasFinal;
  t.field("UIUpper", &S::UIUpper)
      .field("rootobj", &S::rootobj)
      .field("offerPack", &S::offerPack)
      .field("myanimation", &S::myanimation)
      .field("PrizeBtText", &S::PrizeBtText)
      .field("TimeLeftText", &S::TimeLeftText)
      .method("Purchase_Click", &S::Purchase_Click);
}
ENGINE_TYPE(StarterPackBuyOnCanvasFinal);

// --- the discount label ---

void starterpackpromo::Start() {
  // A popup set in the asset wins, then one among the parents, then whichever one the scene search
  // finds.
  if (!offerpopup) offerpopup = GetComponentInParent<OfferPopUp>();
  if (!offerpopup) offerpopup = engine::FindObjectOfType<OfferPopUp>();
  OfferPopUp* popup = offerpopup.get();
  if (!popup || !popup->pack()) return;
  // If the metadata is already there the text is written directly, without waiting for an event.
  if (popup->pack()->Metadata()) {
    OnLocalizedProduct();
    return;
  }
  engine::Ref<starterpackpromo> self(this);
  popup->pack()->OnLocalize_Product().AddListener([self] {
    if (starterpackpromo* promo = self.get()) promo->OnLocalizedProduct();
  });
}

void starterpackpromo::OnLocalizedProduct() {
  OfferPopUp* popup = offerpopup.get();
  engine::Text* label = DescriptionDiscount.get();
  if (!popup || !popup->pack() || !label) return;
  std::string text = LoadLanguage::gettext("SAVE {0}% OF THE ORIGINAL PRICE");
  // The placeholder is three characters long, so the English text becomes "SAVE 75% OF THE
  // ORIGINAL PRICE". A translation without the placeholder is shown as it is.
  if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, kDiscount);
  label->text = text;
}

void starterpackpromo::describe(engine::TypeBuilder<starterpackpromo>& t) {
  t.field("offerpopup", &starterpackpromo::offerpopup)
      .field("DescriptionDiscount", &starterpackpromo::DescriptionDiscount);
}
ENGINE_TYPE(starterpackpromo);

// --- the manual offer ---

bool ShowManualIAPOffer::isCanShow() const {
  // The first limit is inclusive and the second is not: with the default of 600, combat level 599
  // passes and 600 does not.
  return currentOffer && OfferPopUp &&
         PurchaseablePackUtils::PurchaserLevel() <= MaxUserLevelToShow &&
         LoadCartas::ActualLevelCombat() < MaxLevelCombattoShow;
}

void ShowManualIAPOffer::Start() {
  if (!OfferPopUp) {
    auto tmpl = engine::Resources::Load<engine::Template>(kPopUpTemplate);
    engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
    if (go) OfferPopUp = go->GetComponent<::OfferPopUp>();
    // An instance without the popup component is of no use here and nothing else refers to it, so
    // it is destroyed again.
    if (go && !OfferPopUp) engine::Destroy(go);
  }
  // The level limits are tested once, before the delay; showOffer does not test them again.
  if (isCanShow()) StartRoutine(showOffer());
}

engine::Routine<> ShowManualIAPOffer::showOffer() {
  co_await engine::WaitSeconds(TimeToShow);
  // The popup may have been destroyed during the wait, so the references are tested again before
  // use.
  if (!currentOffer || !OfferPopUp) co_return;
  const int m =
      PurchaseablePackUtils::IsMessageAvailable(*currentOffer, engine::DeviceClock::UtcNow());
  const bool can = PurchaseablePackUtils::CanBeBought(*currentOffer);
  // A negative m means that no announcement is due; zero already counts as one.
  if (m < 0 || !can) co_return;
  ReportInfo(currentOffer->Id);
  engine::Ref<ShowManualIAPOffer> self(this);
  // The first OfferPopUp is the member, which hides the class of the same name. Before a double
  // colon, lookup skips data members, so OfferPopUp::PackOf still names the class.
  OfferPopUp->ShowPack(
      OfferPopUp::PackOf(currentOffer), currentOffer.get(), currentOffer->Info, false, true,
      [self] {
        if (ShowManualIAPOffer* o = self.get()) o->CloseOfferCallBack();
      },
      false);
}

void ShowManualIAPOffer::ReOpenOffer() {
  const bool can = currentOffer && PurchaseablePackUtils::CanBeBought(*currentOffer);
  ::OfferPopUp* popup = OfferPopUp.get();
  // Reopening asks neither for the level limits nor for a due announcement, only that the offer
  // can be bought and the popup is closed. If the popup is already open, the call falls through to
  // the gold panel.
  if (popup && !popup->gameObject()->activeSelf() && can) {
    popup->gameObject()->SetActive(true);
    ReportInfo(currentOffer->Id);
    engine::Ref<ShowManualIAPOffer> self(this);
    popup->ShowPack(
        OfferPopUp::PackOf(currentOffer), currentOffer.get(), currentOffer->Info,
        currentOffer->TimesToShow.empty(), true,
        [self] {
          if (ShowManualIAPOffer* o = self.get()) o->CloseOfferCallBack();
        },
        false);
    return;
  }
  if (CanvasUIUpper* bar = CanvasUIUpper::instance()) bar->ShowGoldPanel();
}

void ShowManualIAPOffer::describe(engine::TypeBuilder<ShowManualIAPOffer>& t) {
  t.field("currentOffer", &ShowManualIAPOffer::currentOffer)
      .field("OfferPopUp", &ShowManualIAPOffer::OfferPopUp)
      .field("MaxUserLevelToShow", &ShowManualIAPOffer::MaxUserLevelToShow)
      .field("MaxLevelCombattoShow", &ShowManualIAPOffer::MaxLevelCombattoShow)
      .field("TimeToShow", &ShowManualIAPOffer::TimeToShow)
      .method("ReOpenOffer", &ShowManualIAPOffer::ReOpenOffer);
}
ENGINE_TYPE(ShowManualIAPOffer);
