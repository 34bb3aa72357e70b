/*
 * Fills the panel for one pack, then keeps its price and remaining time current. FillPackInfo
 * writes the default texts, subscribes to the pack's localisation event and asks the purchaser to
 * localise it; OnLocalizedProduct then replaces the prices from the metadata. For an offer the
 * time left goes into mytimespan, which Start reads once, so the panel must be filled before Start
 * for the countdown to run. The pack is held by a raw pointer and must outlive the subscription
 * that Detach removes.
 */
#include "meta/store/pack_info.h"

#include <sstream>
#include <string>

#include "core/convert_time.h"
#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "meta/store/offer_pack.h"
#include "meta/store/offer_popup.h"
#include "meta/store/purchaseable_pack.h"
#include "meta/store/purchaseable_pack_utils.h"
#include "meta/store/purchaser.h"

namespace {

std::string Number(double value) {
  std::ostringstream out;
  // Default stream formatting keeps six significant digits and drops trailing zeros: 4.99 gives
  // "4.99" and 5.0 gives "5". It also hides the rounding noise of a price multiplied by 3.
  out << value;
  return out.str();
}

std::string Separately() {
  return LoadLanguage::gettext("PURCHASE IT SEPARATELY COST");
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}

bool Shown(const engine::Ref<engine::GameObject>& go) {
  const engine::GameObject* o = go.get();
  return o && o->activeSelf();
}

// "{0}" of a text key replaced by `value`.
std::string FormatKey(const std::string& format, int value) {
  std::string text = format;
  const std::string n = std::to_string(value);
  // The search resumes after the inserted number. With "{0} x {0}" and 12, the first match is at
  // 0, the next search starts at 2 and finds the second mark at 5, giving "12 x 12". A text
  // without the mark comes back unchanged.
  for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + n.size()))
    text.replace(at, 3, n);
  return text;
}

}  // namespace

void PackInfo::FillPackInfo(IPurchaseablePack& p, const OfferPack* offerpack) {
  if (engine::Text* title = ProductTitle.get())
    title->text = p.DefaultDescription() == kBlackFriday
                      ? kBlackFridayTitle
                      : LoadLanguage::gettext(p.DefaultDescription());
  // Must run before pack_ changes, because Detach removes the listener from the pack that pack_
  // still points at.
  Detach();
  pack_ = &p;
  if (engine::Text* price = PrizeText.get())
    price->text = Number(p.DefaultPrize()) + p.DefaultCurrency();
  if (engine::Text* fake = PreviousFakePrize.get())
    fake->text = Separately() + " " + Number(p.DefaultPrize() * 3.0f) + p.DefaultCurrency();
  engine::Ref<PackInfo> self(this);
  // Subscribing comes before LocalizeProduct, so an event raised during that call is not missed.
  listener_ = p.OnLocalize_Product().AddListener([self] {
    if (PackInfo* info = self.get()) info->OnLocalizedProduct();
  });
  if (Purchaser* purchaser = Purchaser::Instance())
    if (auto* product = dynamic_cast<IPurchaseableProduct*>(&p))
      purchaser->LocalizeProduct(*product);
  // Written after the localisation request so that the gold amount wins over the tripled price.
  // OnLocalizedProduct repeats this choice, as it rewrites the same label later.
  if (FakePrize_isGold)
    if (engine::Text* fake = PreviousFakePrize.get())
      fake->text =
          Separately() + " " + std::to_string(FakePrize_Gold) + " " + LoadLanguage::gettext("GOLD");

  const std::vector<PurchaseableCard>& cards = p.GetCards();
  // All or nothing: with fewer labels than cards, none is touched. With 5 labels and 3 cards,
  // labels 0 to 2 are filled, and 3 and 4 are switched off along with their pictures, where the
  // shorter of the two lists allows.
  if (!CardsLbls.empty() && CardsLbls.size() >= cards.size()) {
    // Each label's own text is the language key, so it must still hold that key when this runs.
    for (size_t i = 0; i < cards.size(); ++i)
      if (engine::Text* label = CardsLbls[i].get())
        label->text = FormatKey(LoadLanguage::gettext(label->text), cards[i].Quantity);
    for (size_t i = cards.size(); i < CardsLbls.size(); ++i) {
      if (engine::Text* label = CardsLbls[i].get()) label->setEnabled(false);
      if (i < CardsImg.size())
        if (engine::Image* img = CardsImg[i].get()) img->gameObject()->SetActive(false);
    }
  }

  if (!offerpack) return;
  // With no expiry date mytimespan keeps its previous value.
  if (const auto end = PurchaseablePackUtils::GetExpirationDate(*offerpack))
    mytimespan = *end - engine::DeviceClock::UtcNow().ToLocalTime();
  // The exclusive marker takes precedence: an ended offer that is exclusive shows that marker and
  // not the last-chance one.
  if (OfertaExclusivaObj && offerpack->isExclusiveOffer)
    SetShown(OfertaExclusivaObj, true);
  else if (mytimespan <= engine::TimeSpan::Zero() && LastChanceObj)
    SetShown(LastChanceObj, true);
}

void PackInfo::OnLocalizedProduct() {
  if (!pack_) return;
  const auto& metadata = pack_->Metadata();
  // Without metadata the default prices from FillPackInfo stay on screen.
  if (!metadata) return;
  engine::Debug::Log("[PackItem:SetProduct] Metadata found: " + Number(metadata->localizedPrice) +
                     " currency: " + metadata->isoCurrencyCode);
  if (engine::Text* price = PrizeText.get())
    price->text = Number(metadata->localizedPrice) + metadata->isoCurrencyCode;
  if (engine::Text* fake = PreviousFakePrize.get()) {
    fake->text =
        Separately() + " " + Number(metadata->localizedPrice * 3) + metadata->isoCurrencyCode;
    if (FakePrize_isGold)
      fake->text =
          Separately() + " " + std::to_string(FakePrize_Gold) + " " + LoadLanguage::gettext("GOLD");
  }
}

void PackInfo::Start() {
  if (mytimespan > engine::TimeSpan::Zero()) StartRoutine(updateCounterTime(mytimespan));
}

engine::Routine<> PackInfo::updateCounterTime(engine::TimeSpan timecounter) {
  while (timecounter > engine::TimeSpan::Zero()) {
    co_await engine::WaitSeconds(1);
    // Time is counted down by one second per wait, not read again from the clock. From 2 seconds,
    // the first pass shows 1 second left and the second reaches zero and switches the markers.
    timecounter -= engine::TimeSpan(0, 0, 1);
    // Placed after the subtraction, so time keeps running while the exclusive marker is shown,
    // though neither the text nor the markers change.
    if (!LastChanceObj || !OfertaExclusivaObj || Shown(OfertaExclusivaObj)) continue;
    if (timecounter <= engine::TimeSpan::Zero()) {
      SetShown(LastChanceObj, true);
      SetShown(AvailableObj, false);
      // The popup above this panel is preferred; a search of the scene is the fallback when the
      // panel has no such parent.
      OfferPopUp* popup = GetComponentInParent<OfferPopUp>();
      if (!popup) popup = engine::FindObjectOfType<OfferPopUp>();
      if (popup) popup->isLastChance = true;
    } else if (AvailableObj && TimeExpired) {
      SetShown(AvailableObj, true);
      TimeExpired->text =
          LoadLanguage::gettext("Available") + " " + ConvertTime::TimeSpanToString(timecounter);
    }
  }
}

void PackInfo::Detach() {
  // A listener_ of -1 means no subscription, while 0 is a valid number. Resetting it makes a
  // repeated call harmless.
  if (pack_ && listener_ >= 0) pack_->OnLocalize_Product().RemoveListener(listener_);
  listener_ = -1;
}

void PackInfo::OnDestroy() {
  // Detach needs pack_, so the pointer is cleared afterwards.
  Detach();
  pack_ = nullptr;
}

void PackInfo::describe(engine::TypeBuilder<PackInfo>& t) {
  t.field("PrizeText", &PackInfo::PrizeText)
      .field("ProductTitle", &PackInfo::ProductTitle)
      .field("PreviousFakePrize", &PackInfo::PreviousFakePrize)
      .field("FakePrize_isGold", &PackInfo::FakePrize_isGold)
      .field("FakePrize_Gold", &PackInfo::FakePrize_Gold)
      .field("CardsLbls", &PackInfo::CardsLbls)
      .field("CardsImg", &PackInfo::CardsImg)
      .field("LastChanceObj", &PackInfo::LastChanceObj)
      .field("OfertaExclusivaObj", &PackInfo::OfertaExclusivaObj)
      .field("AvailableObj", &PackInfo::AvailableObj)
      .field("TimeExpired", &PackInfo::TimeExpired);
}
ENGINE_TYPE(PackInfo);
