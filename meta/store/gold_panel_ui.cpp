/*
 * Builds and drives a horizontal strip of store tiles. LoadIAPs fills in the catalogues that are
 * still null, then loadproducts tears the old strip down and sends each sellable product through
 * Place, which instantiates the tile and moves a shared running x position along. That position
 * ends up as the content width, which the Goto methods divide by to turn a tile's position into a
 * scroll position. Open only shows and refreshes what is already built, so LoadIAPs has to run for
 * the strip to have content. Tiles report a purchase tap back through a listener, and Close uses
 * that remembered tile to decide what closes first.
 */
#include "meta/store/gold_panel_ui.h"

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "meta/economy/advanced_user.h"
#include "meta/economy/advanced_user_ui.h"
#include "meta/economy/gold_item_product_ui.h"
#include "meta/economy/gold_purchases.h"
#include "meta/economy/subscriptions.h"
#include "meta/economy/subscriptions_manager.h"
#include "meta/economy/vips_panel_ui.h"
#include "meta/store/offer_pack.h"
#include "meta/store/purchaseable_pack.h"
#include "meta/store/purchaseable_pack_utils.h"
#include "meta/store/subscription_ui.h"
#include "services/analytics/metricas.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/purchaseable_item_ui.h"

namespace {

// A product held by its list asset.
template <class T>
std::shared_ptr<IPurchaseableProduct> Held(const std::shared_ptr<const void>& owner, const T* p) {
  // The pointer aims at one element but shares ownership of the whole list, so the list stays
  // alive as long as a tile keeps its product. This also works for elements stored by value, such
  // as the gold purchases, which have no owner of their own. The casts drop const because the
  // product interface is held non-const.
  return std::shared_ptr<IPurchaseableProduct>(
      std::const_pointer_cast<void>(owner), static_cast<IPurchaseableProduct*>(const_cast<T*>(p)));
}

}  // namespace

void GoldPanelUI::Awake() {
  if (!UpperUI) UpperUI = engine::FindObjectOfType<CanvasUIUpper>();
}

void GoldPanelUI::Open() {
  // The closing animation object is switched off before the panel appears, because Close leaves it
  // active.
  if (engine::GameObject* out = OutAnim.get()) out->SetActive(false);
  gameObject()->SetActive(true);
  Refresh();
  Metricas::AddUIInteraction("productsinfo", Centinelas::CurrentScreenName(), "show");
}

void GoldPanelUI::Refresh() {
  for (const auto& tile : items)
    if (PurchaseableItemUI* t = tile.get()) t->Refresh();
  // The menu is opened only when inactive, but its VIP button is shown on each refresh.
  if (VIPBottomMenuUI* menu = BottomMenu.get()) {
    if (!menu->gameObject()->activeSelf()) menu->Open();
    menu->ShowVIPButton();
  }
}

bool GoldPanelUI::Close() {
  // A selected tile that cannot be closed over is closed itself, and false tells the caller that
  // the panel is still up. The tile stays selected, so the next call asks it again and goes on to
  // hide the panel once CanBeClosed is true.
  if (PurchaseableItemUI* tile = currentItemSelected.get(); tile && !tile->CanBeClosed()) {
    tile->Close();
    return false;
  }
  currentItemSelected = nullptr;
  Metricas::AddUIInteraction("productsinfo", Centinelas::CurrentScreenName(), "cancel");
  if (engine::GameObject* out = OutAnim.get()) out->SetActive(true);
  // The closing animation ends with the panel hidden.
  gameObject()->SetActive(false);
  return true;
}

// Only stores the list; the strip changes at the next loadproducts. A list set before LoadIAPs is
// kept, since LoadIAPs loads gold products only when there are none.
void GoldPanelUI::SetGoldProducts(std::shared_ptr<const GoldPurchasesList> products) {
  goldproducts = std::move(products);
}

void GoldPanelUI::LoadIAPs(engine::DateTime now, bool internetTime) {
  // Each catalogue is loaded once and then reused by later calls. The subscriptions come from the
  // manager, so while it does not exist they stay null and are asked for again next time. With
  // loadlocally off, whatever is still null simply leaves its section out of the strip.
  if (loadlocally) {
    if (!goldproducts) goldproducts = GoldPurchasesUtils::LoadProducts();
    if (!packs) packs = PurchaseablePackUtils::LoadPacks();
    if (!packs_after) packs_after = PurchaseablePackUtils::LoadPacksAfterGold();
    if (!offers) offers = PurchaseablePackUtils::LoadOffers();
    if (!aus) aus = AdvancedUserUtils::LoadAdvancedUsers();
    if (!subs)
      if (SubscriptionsManager* m = SubscriptionsManager::Instance()) subs = m->subscriptions;
  }
  loadproducts(now, internetTime);
}

// Relies on listeners_ running parallel to items: entry i is the listener id of tile i, or -1 for
// a tile without one. Tiles already gone are skipped, and both vectors are cleared together so
// that the indexes keep matching.
void GoldPanelUI::cleanitems() {
  for (size_t i = 0; i < items.size(); ++i) {
    PurchaseableItemUI* tile = items[i].get();
    if (!tile) continue;
    if (i < listeners_.size() && listeners_[i] >= 0) tile->OnPurchase.RemoveListener(listeners_[i]);
    engine::Destroy(tile->gameObject());
  }
  items.clear();
  listeners_.clear();
}

// Turns a template into a placed tile. Each refusal happens before x_, items and listeners_ are
// touched, so a rejected product leaves no gap in the strip and no stray entry.
PurchaseableItemUI* GoldPanelUI::Place(const engine::GameObject* tmpl,
                                       std::shared_ptr<IPurchaseableProduct> product,
                                       engine::Behaviour* popup, bool listen, bool afterGold) {
  if (!tmpl) return nullptr;
  engine::Transform* parent = ScrollContent ? ScrollContent->transform() : transform();
  engine::GameObject* go = engine::Instantiate(tmpl, parent);
  auto* tile = go->GetComponent<PurchaseableItemUI>();
  // A template without a tile component is of no use here, so the fresh copy is destroyed again.
  if (!tile) {
    engine::Destroy(go);
    return nullptr;
  }
  if (afterGold)
    if (auto* gated = dynamic_cast<IShownBySavedValue*>(tile)) {
      // The name of the saved value comes from the tile itself, so the copy must exist before the
      // test can be made. A missing value reads as 0 and hides the tile.
      const std::string key = gated->variabletovalue();
      if (!key.empty() && SavedData::LoadInt(key, 0) <= 0) {
        engine::DestroyImmediate(go);
        return nullptr;
      }
    }
  go->transform()->setLocalScale({kTileScale, kTileScale, kTileScale});
  go->transform()->setLocalPosition({x_, 0, 0});
  if (popup)
    if (auto* withPopup = dynamic_cast<ITileWithDefaultPopUp*>(tile))
      withPopup->SetDefaultPopUp(popup);
  // The tile gets its popup before its product, so the popup is already set when the product
  // arrives.
  tile->SetPurchaseableItem(std::move(product));
  // Both vectors grow in the same step, which keeps the pairing that cleanitems depends on.
  items.emplace_back(tile);
  listeners_.push_back(listen ? tile->OnPurchase.AddListener([this](PurchaseableItemUI* t) {
    PurchaseableItem_OnSelected(t);
  })
                              : -1);
  float width = 0;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(go->transform()))
    width = rect->rect().width;
  // With a tile 300 wide and the default separation of -20, the next one starts at 280, so the
  // tiles overlap slightly. A transform that is no RectTransform counts as width 0.
  x_ += width + ItemsSep;
  return tile;
}

void GoldPanelUI::loadproducts(engine::DateTime now_utc, bool internetTime) {
  // The old tiles go first, and the references to them are cleared so that no Goto method or Close
  // works on a tile of the previous strip.
  cleanitems();
  x_ = 0;
  advancedusergold = nullptr;
  goldsubscription = nullptr;
  currentItemSelected = nullptr;

  // The store subscriptions.
  if (SavedData::LoadInt("mission_8_obj_0", 0) == 1 && subs && internetTime &&
      Centinelas::isUserWithbuild156_Subscriptions() && !Centinelas::IsPremiumSubscriptionActive())
    for (const auto& s : subs->subscriptions) {
      // Subscriptions not meant for the shop are passed over before any tile is made.
      if (!s || !s->visibleOnShop) continue;
      auto* tile = dynamic_cast<SubscriptionItemUI*>(
          Place(s->ItemUI.get(), Held(subs, s.get()), nullptr, true));
      // A tile of another type stays in the strip, but gets no popup and cannot become the scroll
      // target.
      if (!tile) continue;
      // A popup set on the template wins over the panel's own.
      if (!tile->DefaultPopUp) tile->DefaultPopUp = SPopUp.get();
      if (s->Id == kGoldSubscriptionId) goldsubscription = tile;
    }

  // The offers.
  if (offers) {
    std::vector<const OfferPack*> all;
    for (const auto& o : offers->offers)
      if (o) all.push_back(o.get());
    // Unlocking runs over the whole list before the loop below tests the unlock flags, so an offer
    // that has just become due shows up in this same build.
    PurchaseablePackUtils::UnlockAvailableOffers(all, now_utc, internetTime);
    for (const OfferPack* o : all) {
      // Unlocking and the follow-up are judged on the listed offer, while availability is judged
      // on the level that ObtainPack picked for this player, which may be a different asset.
      if (!PurchaseablePackUtils::IsPackUnlocked(*o) || o->IsNextPackAvailable()) continue;
      const OfferPack* shown = o->ObtainPack(now_utc, internetTime);
      if (shown && PurchaseablePackUtils::IsOfferAvailable(*shown, now_utc, internetTime))
        Place(shown->PrefabUIItem.get(), Held(offers, shown), OfferPopUp.get(), true);
    }
  }

  // The packs, and after the passes the packs offered after the gold.
  const auto placePacks = [&](const std::shared_ptr<const PurchaseablePacksList>& list,
                              bool afterGold) {
    if (!list) return;
    std::vector<const PurchaseablePack*> all;
    for (const auto& p : list->packs)
      if (p) all.push_back(p.get());
    // As with the offers, unlocking comes before the flags are read. A pack sold only once drops
    // out after its purchase.
    PurchaseablePackUtils::UnlockAvailablePacks(all);
    for (const PurchaseablePack* p : all)
      if (PurchaseablePackUtils::IsPackUnlocked(*p) &&
          (!p->OnlyOnePurchase || !PurchaseablePackUtils::IsPackPurchased(*p)))
        Place(p->PrefabUIItem.get(), Held(list, p), OfferPopUp.get(), true, afterGold);
  };
  placePacks(packs, false);

  // The advanced-user passes, while the player holds none.
  if (aus && AdvancedUserUtils::GetAULevel() == 0) {
    const auto placeLevel = [&](const AdvancedUserIAP* level) -> AdvancedUserItemUI* {
      auto* tile = dynamic_cast<AdvancedUserItemUI*>(
          Place(level->PrefabUIItem.get(), Held(aus, level), nullptr, true));
      if (tile && !tile->PopUp) tile->PopUp = AUPopUp.get();
      return tile;
    };
    // A negative DefaultElementToShow places every level and makes the one with Level 2 the scroll
    // target. Otherwise only the level at that index is placed and becomes the target; with three
    // levels, an index of 3 places none.
    if (aus->DefaultElementToShow < 0) {
      for (const auto& level : aus->levels)
        if (level)
          if (AdvancedUserItemUI* tile = placeLevel(level.get()); tile && level->Level == 2)
            advancedusergold = tile;
    } else if (static_cast<size_t>(aus->DefaultElementToShow) < aus->levels.size()) {
      if (const auto& level = aus->levels[aus->DefaultElementToShow])
        advancedusergold = placeLevel(level.get());
    }
  }

  placePacks(packs_after, true);

  // The gold products.
  if (goldproducts) {
    goldproduct = nullptr;
    for (const GoldPurchase& g : goldproducts->Purchases) {
      // Gold tiles are placed without a listener, so tapping one does not make it the selected
      // tile that Close asks. The first one placed is remembered in goldproduct.
      auto* tile = dynamic_cast<GoldItemProductUI*>(
          Place(g.PrefabUI.get(), Held(goldproducts, &g), nullptr, false));
      if (tile && !goldproduct) goldproduct = tile;
    }
  }

  engine::Canvas::ForceUpdateCanvases();
  // x_ now holds the sum of widths and separations. Three tiles of 300 at -20 give 840, and a
  // content width of 882.
  contentWidth_ = x_ * 1.05f;
  if (engine::RectTransform* content = ScrollContent.get())
    content->setSizeDelta({contentWidth_, 0});
}

// Scrolling to the end reaches the gold products because loadproducts places them last.
void GoldPanelUI::GotoGoldProducts() {
  StartRoutine(ScrollToTheEnd());
}

engine::Routine<> GoldPanelUI::ScrollToTheEnd() {
  co_await engine::WaitSeconds(0.1f);
  // Scroll is looked up after the wait, so a view that has disappeared meanwhile is skipped.
  if (engine::ScrollRect* scroll = Scroll.get()) scroll->setHorizontalNormalizedPosition(1.0f);
  engine::Canvas::ForceUpdateCanvases();
}

// Does nothing when the last build placed no target pass. The scroll position is a fraction of the
// content width, starting 120 units before the tile: at x 960 in a content of 2100 it is 840 /
// 2100 = 0.4. The width test prevents a division by zero, and the tile's info click happens even
// without a scroll view.
void GoldPanelUI::GotoAdvancedUserGold() {
  AdvancedUserItemUI* tile = advancedusergold.get();
  if (!tile) return;
  if (engine::ScrollRect* scroll = Scroll.get(); scroll && contentWidth_ > 0)
    scroll->setNormalizedPosition(
        {(tile->transform()->localPosition().x - 120) / contentWidth_, 0});
  tile->MoreInfo_Click();
}

// Works like GotoAdvancedUserGold but without the 120 offset: x 630 in a content of 2100 scrolls
// to 0.3.
void GoldPanelUI::GotoGoldSubscription() {
  SubscriptionItemUI* tile = goldsubscription.get();
  if (!tile) return;
  if (engine::ScrollRect* scroll = Scroll.get(); scroll && contentWidth_ > 0)
    scroll->setNormalizedPosition({tile->transform()->localPosition().x / contentWidth_, 0});
  tile->MoreInfo_Click();
}

// Called by the listener that Place adds; the stored tile lasts until Close hides the panel or the
// strip is rebuilt.
void GoldPanelUI::PurchaseableItem_OnSelected(PurchaseableItemUI* tile) {
  currentItemSelected = tile;
}

// Registers the members by name. Catalogues, tiles and scroll targets are left out, as they are
// filled in at run time.
void GoldPanelUI::describe(engine::TypeBuilder<GoldPanelUI>& t) {
  t.field("UpperUI", &GoldPanelUI::UpperUI)
      .field("BottomMenu", &GoldPanelUI::BottomMenu)
      .field("loadlocally", &GoldPanelUI::loadlocally)
      .field("OfferPopUp", &GoldPanelUI::OfferPopUp)
      .field("AUPopUp", &GoldPanelUI::AUPopUp)
      .field("SPopUp", &GoldPanelUI::SPopUp)
      .field("ScrollContent", &GoldPanelUI::ScrollContent)
      .field("Scroll", &GoldPanelUI::Scroll)
      .field("ItemsSep", &GoldPanelUI::ItemsSep)
      .field("OutAnim", &GoldPanelUI::OutAnim)
      .method("Open", &GoldPanelUI::Open)
      .method("Refresh", &GoldPanelUI::Refresh)
      .method("GotoVip", &GoldPanelUI::GotoVip);
}
ENGINE_TYPE(GoldPanelUI);
