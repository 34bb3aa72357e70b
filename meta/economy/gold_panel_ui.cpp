/*
 * Opens and closes the gold store panel, keeps its catalogue and remembers the selected tile.
 * Close works in steps: a tile that cannot close yet uses up the call, and a later call hides the
 * panel. A catalogue handed in through SetGoldProducts takes precedence over the one LoadIAPs
 * would load by itself.
 */
#include "meta/economy/gold_panel_ui.h"

#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/scroll_rect.h"
#include "meta/economy/gold_purchases.h"
#include "meta/economy/vips_panel_ui.h"
#include "services/analytics/metricas.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {
std::string ScreenName() {
  return Centinelas::ScreenName(Centinelas::CurrentScreen());
}
}  // namespace

void GoldPanelUI::Awake() {
  if (!UpperUI) UpperUI = engine::FindObjectOfType<CanvasUIUpper>();
}

void GoldPanelUI::Open() {
  // Close leaves this object active, so it is switched off before the panel shows again.
  if (engine::GameObject* out = OutAnim.get()) out->SetActive(false);
  gameObject()->SetActive(true);
  Refresh();
  Metricas::AddUIInteraction("productsinfo", ScreenName(), "show");
}

void GoldPanelUI::Refresh() {
  // A menu that is already active is left alone, so refreshing an open panel does not open it a
  // second time.
  if (VIPBottomMenuUI* menu = BottomMenu.get(); menu && !menu->gameObject()->activeSelf())
    menu->Open();
}

bool GoldPanelUI::Close() {
  // The selection is kept on this path, so the next Close asks the same tile again. The false
  // result tells the caller that the panel is still open.
  if (IGoldPanelItem* tile = currentItemSelected.get(); tile && !tile->CanBeClosed()) {
    tile->Close();
    return false;
  }
  currentItemSelected = nullptr;
  Metricas::AddUIInteraction("productsinfo", ScreenName(), "cancel");
  if (engine::GameObject* out = OutAnim.get()) out->SetActive(true);
  // The closing animation ends with the panel hidden.
  gameObject()->SetActive(false);
  return true;
}

void GoldPanelUI::SetGoldProducts(std::shared_ptr<const GoldPurchasesList> products) {
  goldproducts = std::move(products);
}

void GoldPanelUI::LoadIAPs(engine::DateTime /*now*/, bool /*internetTime*/) {
  // A failed load leaves goldproducts null, and the next call tries again.
  if (!goldproducts && loadlocally) goldproducts = GoldPurchasesUtils::LoadProducts();
  // A rebuild drops the selection of the tiles it replaces.
  currentItemSelected = nullptr;
}

void GoldPanelUI::GotoGoldProducts() {
  StartRoutine(ScrollToTheEnd());
}

engine::Routine<> GoldPanelUI::ScrollToTheEnd() {
  co_await engine::WaitSeconds(0.1f);
  // 1 is the right-hand end of the strip.
  if (engine::ScrollRect* scroll = Scroll.get()) scroll->setHorizontalNormalizedPosition(1.0f);
}

// Their tiles come with the advanced pass and the subscriptions.
void GoldPanelUI::GotoAdvancedUserGold() {}
void GoldPanelUI::GotoGoldSubscription() {}

void GoldPanelUI::PurchaseableItem_OnSelected(IGoldPanelItem* tile) {
  currentItemSelected = tile;
}

void GoldPanelUI::describe(engine::TypeBuilder<GoldPanelUI>& t) {
  t.field("UpperUI", &GoldPanelUI::UpperUI)
      .field("BottomMenu", &GoldPanelUI::BottomMenu)
      .field("loadlocally", &GoldPanelUI::loadlocally)
      .field("Scroll", &GoldPanelUI::Scroll)
      .field("OutAnim", &GoldPanelUI::OutAnim)
      .method("Open", &GoldPanelUI::Open)
      .method("Refresh", &GoldPanelUI::Refresh);
}
ENGINE_TYPE(GoldPanelUI);
