/*
 * Shows the timed passes in the store. AdvancedUserInfoComparer gives each level of the list to a
 * tile, either one already placed in the scene or one made from the level's prefab. A tile shows
 * the boosts and opens AUInfoPopUp, which adds price, description and an AUInfoUI panel with the
 * reward slots. Tile and popup both hold the product as a shared pointer plus a typed raw pointer
 * into it, and listen for its store data while that is missing. Those listeners capture this, so
 * they are dropped before the product changes and when the object is destroyed.
 */
#include "meta/economy/advanced_user_ui.h"

#include <algorithm>

#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/text_format.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/text_asset.h"
#include "engine/ui/graphic.h"
#include "meta/economy/advanced_user.h"
#include "meta/economy/economy_store_links.h"
#include "services/analytics/metricas.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/video_first_buy.h"

namespace {

// An unset or destroyed label is skipped, so callers can pass optional fields without checking
// them.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}

// The localized text serves as the format pattern and the quantity as its argument. A boost
// without reward data gives an empty text.
std::string BoostText(const VipReward& boost) {
  const VIPRewardData* data = boost.reward();
  if (!data) return {};
  return TextFormat::Format(LoadLanguage::gettext(data->MainDescription), boost.Quantity);
}

// Price and currency code are joined without a space, unlike the default price in the popup.
std::string PriceOf(const PurchaseableProductMetadata& m) {
  return TextFormat::Format("{0}{1}", m.localizedPrice, m.isoCurrencyCode);
}

}  // namespace

// --- the reward slot and boost row ---

void VipRewardUIData::describe(engine::TypeBuilder<VipRewardUIData>& t) {
  t.field("RewardRoot", &VipRewardUIData::RewardRoot)
      .field("RewardIdcon", &VipRewardUIData::RewardIdcon)
      .field("Description", &VipRewardUIData::Description)
      .field("BgImage", &VipRewardUIData::BgImage)
      .field("UnActiveImg", &VipRewardUIData::UnActiveImg)
      .field("fxadd", &VipRewardUIData::fxadd);
}
ENGINE_TYPE(VipRewardUIData);

void AURewards::describe(engine::TypeBuilder<AURewards>& t) {
  t.field("img", &AURewards::img)
      .field("name", &AURewards::name)
      .field("element", &AURewards::element);
}
ENGINE_TYPE(AURewards);

// --- the information panel ---

void AUInfoUI::Show(const AdvancedUserIAP& au) {
  gameObject()->SetActive(true);
  SetShown(AnimIn, true);
  SetShown(AnimOut, false);
  // Built from three pieces, so 24 hours reads as the LENGTH text, then ": 24 ", then the HOURS
  // text.
  SetText(Length, LoadLanguage::gettext("LENGTH") + TextFormat::Format(": {0} ", au.Hours) +
                      LoadLanguage::gettext("HOURS"));
  if (engine::Image* image = imageaasset.get()) {
    if (au.imageasset_bg) {
      // Shares ownership with the asset's holder while pointing at the text asset itself, so
      // nothing is copied and the bytes stay alive during the conversion.
      const std::shared_ptr<engine::TextAsset> bytes(au.imageasset_bg.holder(),
                                                     au.imageasset_bg.get());
      image->sprite =
          engine::AssetRef<engine::Sprite>(TextureSpriteManager::GetSpriteFromAsset(bytes));
    }
  }
  SetRewards(au);
}

// Pairs boosts and slots by position. With three boosts and five slots the last two slots are
// hidden; with more boosts than slots the extra boosts are not shown.
void AUInfoUI::SetRewards(const AdvancedUserIAP& au) {
  const size_t n = std::min(au.Boosts.size(), Rewards.size());
  for (size_t i = 0; i < Rewards.size(); ++i) {
    VipRewardUIData& slot = Rewards[i];
    if (i >= n) {
      SetShown(slot.RewardRoot, false);
      continue;
    }
    const VipReward& boost = au.Boosts[i];
    if (const VIPRewardData* data = boost.reward()) {
      const engine::Color tint = data->Icon_colorsprite;
      if (engine::Image* icon = slot.RewardIdcon.get()) {
        icon->sprite = data->Icon;
        icon->SetColor(tint);
      }
      // The glow takes the icon's colour at a fixed alpha of 0.4, whatever alpha the tint has.
      if (engine::Image* glow = slot.fxadd.get())
        glow->SetColor(engine::Color(tint.r, tint.g, tint.b, 0.4f));
    }
    SetText(slot.Description, BoostText(boost));
    SetShown(slot.RewardRoot, true);
  }
}

// With an AnimOut object the panel itself is left active and that object is switched on; without
// one the panel is switched off directly. Show undoes either state.
void AUInfoUI::Hide() {
  SetShown(AnimIn, false);
  if (AnimOut)
    SetShown(AnimOut, true);
  else
    gameObject()->SetActive(false);
}

void AUInfoUI::describe(engine::TypeBuilder<AUInfoUI>& t) {
  t.field("Length", &AUInfoUI::Length)
      .field("imageaasset", &AUInfoUI::imageaasset)
      .field("Rewards", &AUInfoUI::Rewards)
      .field("AnimOut", &AUInfoUI::AnimOut)
      .field("AnimIn", &AUInfoUI::AnimIn)
      .method("Hide", &AUInfoUI::Hide);
}
ENGINE_TYPE(AUInfoUI);

// --- the tile ---

void AdvancedUserItemUI::Awake() {
  // A reference already set is kept; the scene search is just the fallback.
  if (!UIUpper) UIUpper = engine::FindObjectOfType<CanvasUIUpper>();
}

// Can be called again to reuse the tile for another product. Anything that is not an
// AdvancedUserIAP is refused before the tile changes.
void AdvancedUserItemUI::SetPurchaseableItem(std::shared_ptr<IPurchaseableProduct> p) {
  auto* au = dynamic_cast<AdvancedUserIAP*>(p.get());
  if (!au) return;
  // The listener hangs on the old product's event, so it goes before that product is released. au_
  // stays valid because product_ owns the same object.
  localize_.Drop();
  product_ = std::move(p);
  au_ = au;
  if (au_->metadata) {
    engine::Debug::Log("[AdvancedUserItemUI:SetProduct] Metadata found: " +
                       std::to_string(au_->metadata->localizedPrice) +
                       " currency: " + au_->metadata->isoCurrencyCode);
    SetText(PrizeText, kPriceText);
  } else {
    engine::Debug::Log("[AdvancedUserItemUI:SetProduct] Metadata NOT found: " +
                       std::to_string(au_->DefaultPrize) + " currency: " + au_->DefaultCurrency);
    SetText(PrizeText, kPriceText);
    // Listening comes before the request, so an answer that arrives during the call is not missed.
    localize_.Listen(au_->OnLocalize_Product, [this] { OnLocalizedProduct(); });
    EconomyStoreLinks::LocalizeProduct(*au_);
  }
  // Runs over the tile's rows, not the boosts: rows beyond the product's boosts are hidden, which
  // also clears what an earlier product left there.
  for (size_t i = 0; i < Boosts.size(); ++i) {
    AURewards& row = Boosts[i];
    if (i < au_->Boosts.size()) {
      if (const VIPRewardData* data = au_->Boosts[i].reward())
        if (engine::Image* img = row.img.get()) img->sprite = data->Icon;
      SetText(row.name, BoostText(au_->Boosts[i]));
      SetShown(row.element, true);
    } else {
      SetShown(row.element, false);
    }
  }
  SetText(ProductTitle, LoadLanguage::gettext(au_->DefaultName));
}

void AdvancedUserItemUI::OnLocalizedProduct() {
  // LocalizeProduct stores the metadata before it fires the event, so the price is there when the
  // event brings us here.
  if (!au_ || !au_->metadata) return;
  engine::Debug::Log("[AdvancedUserItemUI:OnLocalizedProduct] Metadata found: " +
                     std::to_string(au_->metadata->localizedPrice) +
                     " currency: " + au_->metadata->isoCurrencyCode);
  SetText(PrizeText, PriceOf(*au_->metadata));
}

void AdvancedUserItemUI::Close() {
  if (AUInfoPopUp* popup = PopUp.get()) popup->Close();
}

void AdvancedUserItemUI::MoreInfo_Click() {
  OnPurchaseNotification();
  if (au_) Metricas::AddUIInteraction(au_->Id, Centinelas::CurrentScreenName(), "info");
  moreinfo = true;
  if (AUInfoPopUp* popup = PopUp.get())
    popup->ShowInfoUI(product_, [self = engine::Ref<AdvancedUserItemUI>(this)] {
      if (AdvancedUserItemUI* tile = self.get()) tile->moreinfo = false;
    });
}

void AdvancedUserItemUI::Purchase_Click() {
  if (product_) VideoFirstBuy::Buy(*this, product_);
}

void AdvancedUserItemUI::MakePreferable(bool preferable) {
  SetShown(PreferableSign, preferable);
}

// The listener captures this and the product can outlive the tile; left in place, the next event
// would call into a destroyed object.
void AdvancedUserItemUI::OnDestroy() {
  localize_.Drop();
}

void AdvancedUserItemUI::describe(engine::TypeBuilder<AdvancedUserItemUI>& t) {
  t.base<PurchaseableItemUI>()
      .field("PrizeText", &AdvancedUserItemUI::PrizeText)
      .field("ProductTitle", &AdvancedUserItemUI::ProductTitle)
      .field("UIUpper", &AdvancedUserItemUI::UIUpper)
      .field("PopUp", &AdvancedUserItemUI::PopUp)
      .field("Boosts", &AdvancedUserItemUI::Boosts)
      .field("PreferableSign", &AdvancedUserItemUI::PreferableSign)
      .method("MoreInfo_Click", &AdvancedUserItemUI::MoreInfo_Click)
      .method("Purchase_Click", &AdvancedUserItemUI::Purchase_Click);
}
ENGINE_TYPE(AdvancedUserItemUI);

// --- the popup ---

void AUInfoPopUp::Awake() {
  if (!UIUpper) UIUpper = engine::FindObjectOfType<CanvasUIUpper>();
}

// Fills the popup for one pass and then shows it. A product of another type leaves the popup as it
// is, and onClose is then not kept.
void AUInfoPopUp::ShowInfoUI(std::shared_ptr<IPurchaseableProduct> p,
                             std::function<void()> onClose) {
  auto* au = dynamic_cast<AdvancedUserIAP*>(p.get());
  if (!au) return;
  localize_.Drop();
  product_ = std::move(p);
  au_ = au;
  closeCallback = std::move(onClose);
  std::string price;
  SetText(AUName, LoadLanguage::gettext(au_->DefaultName));
  if (au_->metadata) {
    SetText(AUDescription, LoadLanguage::gettext(au_->DefaultDescription));
    // The store's ready-made price string comes first, and price plus currency code stand in when
    // it is empty.
    price = !au_->metadata->localizedPriceString.empty() ? au_->metadata->localizedPriceString
                                                         : PriceOf(*au_->metadata);
  } else {
    // Until store data arrives the popup shows the product's defaults. It does not request the
    // data itself but waits for the event, and OnLocalizedProduct then replaces the texts.
    localize_.Listen(au_->OnLocalize_Product, [this] { OnLocalizedProduct(); });
    SetText(AUDescription, WithLineBreaks(LoadLanguage::gettext(au_->DefaultDescription)));
    price = TextFormat::Format("{0} {1}", au_->DefaultPrize, au_->DefaultCurrency);
  }
  SetText(PrizeBtText, price);
  // The look has two variants: level 2 takes the second colour, the second hours object and the
  // "+50" text, and any other level takes the first set. A third level would need a choice of its
  // own here.
  const bool two = au_->Level == 2;
  for (const auto& bg : images_bgs)
    if (engine::Image* image = bg.get(); image && colorsgblist.size() > (two ? 1u : 0u))
      image->SetColor(colorsgblist[two ? 1 : 0]);
  if (obj_hours.size() >= 2) {
    SetShown(obj_hours[1], two);
    SetShown(obj_hours[0], !two);
  }
  // The points are fixed display text chosen by level and are not read from the product.
  if (VipPointsText)
    SetText(VipPointsText,
            std::string(two ? "+50 " : "+25 ") + LoadLanguage::gettext("VIP POINTS"));
  if (AUInfoUI* info = AUInfo.get()) info->Show(*au_);
  // Activated last, when the texts and colours are already those of the new product.
  gameObject()->SetActive(true);
}

void AUInfoPopUp::OnLocalizedProduct() {
  if (!au_ || !au_->metadata) return;
  SetText(AUName, au_->metadata->localizedTitle);
  SetText(AUDescription, au_->metadata->localizedDescription);
  // An empty price string keeps the default price that ShowInfoUI put on the button.
  if (!au_->metadata->localizedPriceString.empty())
    SetText(PrizeBtText, au_->metadata->localizedPriceString);
}

void AUInfoPopUp::Purchase_Click() {
  if (!product_) return;
  // The callback captures nothing, so it does not depend on the popup still existing when the
  // purchase ends. A success goes back through the upper bar, and a failure leaves the popup open.
  VideoFirstBuy::Buy(*this, product_, [](bool success) {
    if (!success) return;
    if (CanvasUIUpper* bar = CanvasUIUpper::instance()) bar->Press_backButton();
  });
}

// Listening stops first, since a popup that is merely hidden would otherwise still react to the
// product's event.
void AUInfoPopUp::Close() {
  localize_.Drop();
  close();
}

void AUInfoPopUp::close() {
  // Uses an empty id when no product was ever shown, and passes on the callback that ShowInfoUI
  // stored.
  ReportPopupCancel(au_ ? au_->Id : std::string(), closeCallback);
  // A popup that is kept can be filled again by ShowInfoUI, which sets up a new listener if one is
  // needed.
  if (DestroyOnClose)
    engine::Destroy(gameObject());
  else
    gameObject()->SetActive(false);
}

// Covers a popup destroyed without Close, for example together with its parent.
void AUInfoPopUp::OnDestroy() {
  localize_.Drop();
}

void AUInfoPopUp::describe(engine::TypeBuilder<AUInfoPopUp>& t) {
  t.field("UIUpper", &AUInfoPopUp::UIUpper)
      .field("PrizeBtText", &AUInfoPopUp::PrizeBtText)
      .field("AUName", &AUInfoPopUp::AUName)
      .field("AUDescription", &AUInfoPopUp::AUDescription)
      .field("VipPointsText", &AUInfoPopUp::VipPointsText)
      .field("colorsgblist", &AUInfoPopUp::colorsgblist)
      .field("images_bgs", &AUInfoPopUp::images_bgs)
      .field("obj_hours", &AUInfoPopUp::obj_hours)
      .field("AUInfo", &AUInfoPopUp::AUInfo)
      .field("DestroyOnClose", &AUInfoPopUp::DestroyOnClose)
      .method("Purchase_Click", &AUInfoPopUp::Purchase_Click)
      .method("Close", &AUInfoPopUp::Close);
}
ENGINE_TYPE(AUInfoPopUp);

// --- the comparison list ---

void AdvancedUserInfoComparer::Start() {
  if (!UpperUI) UpperUI = engine::FindObjectOfType<CanvasUIUpper>();
  if (!Data) Data = AdvancedUserUtils::LoadAdvancedUsers();
  if (!Data) return;
  if (items.empty()) {
    loadproducts();
    return;
  }
  for (size_t i = 0; i < items.size(); ++i) {
    AdvancedUserItemUI* tile = items[i].get();
    if (!tile) continue;
    const bool shown = i < Data->levels.size() && Data->levels[i];
    tile->gameObject()->SetActive(shown);
    if (!shown) continue;
    // Shares ownership with the level's holder, so the tile keeps the product alive by itself.
    tile->SetPurchaseableItem(
        std::shared_ptr<IPurchaseableProduct>(Data->levels[i].holder(), Data->levels[i].get()));
    tile->MakePreferable(false);
  }
  // A negative or too large PreferableItem marks no tile. The loop above cleared the signs first,
  // so at most one tile carries it.
  if (PreferableItem >= 0 && static_cast<size_t>(PreferableItem) < items.size())
    if (AdvancedUserItemUI* tile = items[PreferableItem].get()) tile->MakePreferable(true);
}

// Needs Data to be set, which Start checks before calling. Levels without a prefab are skipped, so
// positions in items can differ from those in the list: if the second of three levels has none,
// items[1] is the third level.
void AdvancedUserInfoComparer::loadproducts() {
  for (const auto& level : Data->levels) {
    if (!level || !level->PrefabUIItem) continue;
    engine::GameObject* go = engine::Instantiate(level->PrefabUIItem.get(), ScrollContent.get());
    // Scale and position are set after parenting, so the tile starts at the container's origin at
    // normal size whatever the prefab holds.
    go->transform()->setLocalScale({1, 1, 1});
    go->transform()->setLocalPosition({0, 0, 0});
    auto* tile = go->GetComponent<AdvancedUserItemUI>();
    if (!tile) continue;
    tile->SetPurchaseableItem(std::shared_ptr<IPurchaseableProduct>(level.holder(), level.get()));
    items.emplace_back(tile);
  }
  // PreferableItem counts created tiles here, not levels, so a skipped level shifts which one is
  // marked.
  if (PreferableItem >= 0 && static_cast<size_t>(PreferableItem) < items.size())
    if (AdvancedUserItemUI* tile = items[PreferableItem].get()) tile->MakePreferable(true);
}

// The list has to be emptied as well as the tiles destroyed, because loadproducts appends to it
// and Start takes a non-empty list to mean that tiles already exist.
void AdvancedUserInfoComparer::cleanitems() {
  for (const auto& tile : items)
    if (tile) engine::Destroy(tile->gameObject());
  items.clear();
}

void AdvancedUserInfoComparer::describe(engine::TypeBuilder<AdvancedUserInfoComparer>& t) {
  t.field("UpperUI", &AdvancedUserInfoComparer::UpperUI)
      .field("items", &AdvancedUserInfoComparer::items)
      .field("ScrollContent", &AdvancedUserInfoComparer::ScrollContent)
      .field("PreferableItem", &AdvancedUserInfoComparer::PreferableItem);
}
ENGINE_TYPE(AdvancedUserInfoComparer);
