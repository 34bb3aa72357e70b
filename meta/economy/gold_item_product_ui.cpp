/*
 * Fills a gold product's tile and keeps its texts current. SetProduct takes the product and draws
 * it through Label and Refresh; while the store's metadata is absent it also listens for it and
 * asks for it, and the answer draws the tile again. gold_ is a plain pointer into the object that
 * product_ owns, so the two have to change together.
 */
#include "meta/economy/gold_item_product_ui.h"

#include <string>

#include "core/centinelas.h"
#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "meta/economy/economy_store_links.h"
#include "meta/economy/gold_purchases.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/video_first_buy.h"

namespace {

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}

// Gives for example "+250 " followed by the translated text of the key.
std::string Amount(int n, const char* key) {
  return "+" + std::to_string(n) + " " + LoadLanguage::gettext(key);
}

std::string Price(const PurchaseableProductMetadata& m) {
  return std::to_string(m.localizedPrice) + " currency: " + m.isoCurrencyCode;
}

}  // namespace

void GoldItemProductUI::Awake() {
  if (!UIUpper) UIUpper = engine::FindObjectOfType<CanvasUIUpper>();
}

void GoldItemProductUI::SetPurchaseableItem(std::shared_ptr<IPurchaseableProduct> p) {
  // A null product, or one that is not a GoldPurchase, reaches SetProduct as null: the tile then
  // holds no product and the buy button does nothing.
  SetProduct(dynamic_cast<GoldPurchase*>(p.get()) ? std::move(p) : nullptr);
}

void GoldItemProductUI::SetProduct(std::shared_ptr<IPurchaseableProduct> p) {
  // The old listener goes first, while product_ still keeps the old product and its event alive;
  // after the next line that event may be gone.
  localize_.Drop();
  product_ = std::move(p);
  gold_ = dynamic_cast<GoldPurchase*>(product_.get());
  if (!gold_) return;
  if (gold_->metadata)
    engine::Debug::Log("[GoldItemProductUI:SetProduct] Metadata found: " + Price(*gold_->metadata));
  else
    engine::Debug::Log(
        "[GoldItemProductUI:SetProduct] Default data: " + std::to_string(gold_->DefaultPrize) +
        " currency: " + gold_->DefaultCurrency);
  Label();
  if (!gold_->metadata) {
    // Listening comes before the request, so an answer given inside the call is not missed.
    localize_.Listen(gold_->OnLocalize_Product, [this] { OnLocalizedProduct(); });
    EconomyStoreLinks::LocalizeProduct(*gold_);
  }
}

void GoldItemProductUI::Label() {
  SetText(PrizeText, kPriceText);
  SetText(ProductTitle, LoadLanguage::gettext(gold_->DefaultName));
  SetText(GoldCantidadTitle, std::to_string(gold_->Quantity) + " " + LoadLanguage::gettext("GOLD"));
  Refresh();
}

void GoldItemProductUI::OnLocalizedProduct() {
  if (!gold_ || !gold_->metadata) return;
  engine::Debug::Log("[GoldItemProductUI:OnLocalizedProduct] Metadata found: " +
                     Price(*gold_->metadata));
  Label();
}

void GoldItemProductUI::Refresh() {
  if (!gold_) return;
  SetText(VipPointsText, Amount(gold_->VIPPoints, "VIP POINTS"));
  // Read from the saved data at each refresh, so the bonus leaves the tile at the first refresh
  // after the purchase has been recorded.
  const bool bonusDue = GoldPurchasesUtils::IsFirstPurchase(*gold_);
  SetShown(FirstTimeGoldRoot, bonusDue);
  if (bonusDue)
    SetText(FirstTimeGoldText, Amount(GoldPurchasesUtils::FirstTimeBonus(*gold_), "GOLD"));
  const int extra = GoldPurchasesUtils::ExtraGold(*gold_);
  if (Centinelas::player_VIPLevel() > 0 && extra > 0)
    SetText(VipExtraGoldText, Amount(extra, "GOLD"));
  else
    SetShown(VipExtraGoldRoot, false);
}

void GoldItemProductUI::Purchase_Click() {
  if (product_) VideoFirstBuy::Buy(*this, product_);
}

void GoldItemProductUI::OnDestroy() {
  // The listener's lambda holds this, and the product may outlive the tile.
  localize_.Drop();
}

void GoldItemProductUI::describe(engine::TypeBuilder<GoldItemProductUI>& t) {
  t.base<PurchaseableItemUI>()
      .field("PrizeText", &GoldItemProductUI::PrizeText)
      .field("VipPointsText", &GoldItemProductUI::VipPointsText)
      .field("VipExtraGoldText", &GoldItemProductUI::VipExtraGoldText)
      .field("VipExtraGoldRoot", &GoldItemProductUI::VipExtraGoldRoot)
      .field("FirstTimeGoldText", &GoldItemProductUI::FirstTimeGoldText)
      .field("ProductTitle", &GoldItemProductUI::ProductTitle)
      .field("GoldCantidadTitle", &GoldItemProductUI::GoldCantidadTitle)
      .field("FirstTimeGoldRoot", &GoldItemProductUI::FirstTimeGoldRoot)
      .field("UIUpper", &GoldItemProductUI::UIUpper)
      .method("Purchase_Click", &GoldItemProductUI::Purchase_Click);
}
ENGINE_TYPE(GoldItemProductUI);
