// The upper bar's panels and its purchase entry: the VIP and gold store panels with their
// bottom menu, the refill panels, the store start and the purchases every screen makes through
// the bar.

#include <algorithm>
#include <string>
#include <utility>

#include "core/centinelas.h"
#include "core/coroutine_wrapper.h"
#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "ui/dialogs/canvas_ui_sms.h"
#include "ui/dialogs/error_ui.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}
bool Shown(const engine::Ref<engine::GameObject>& go) {
  const engine::GameObject* o = go.get();
  return o && o->activeSelf();
}
void CloseIfOpen(const engine::InterfaceRef<IUpperBarFillPanel>& panel) {
  if (IUpperBarFillPanel* p = panel.get(); p && p->isOpened()) p->Close();
}
void OpenPanel(const engine::InterfaceRef<IUpperBarFillPanel>& panel) {
  if (IUpperBarFillPanel* p = panel.get()) p->Open(nullptr);
}

// The store's answer reaches the bar only while it lives; without it the connecting panel and
// the native pop-up flag are still put back.
void Buy(const std::string& id, std::function<void(const std::string&)> answer) {
  const UpperBarServices& s = upperBarServices();
  if (!s.buyProductID || (s.hasPurchaser && !s.hasPurchaser())) {
    answer(UpperBarServices::kNoStore);
    return;
  }
  s.buyProductID(id, std::move(answer));
}
void StoreAnswered() {
  const UpperBarServices& s = upperBarServices();
  if (s.hideConnectingPanel) s.hideConnectingPanel();
  if (s.setNativePopupOnForeground) s.setNativePopupOnForeground(false);
}

enum GoldSection { kGoldProducts = 0, kAdvancedUser = 1, kGoldSubscription = 2 };

}  // namespace

// --- the gold store --------------------------------------------------------------------------

void CanvasUIUpper::ShowGoldPanel() {
  Centinelas::Navigate(Centinelas::SCREENS::store);
  SetShown(btn_tienda_selected, true);
  temporalDisabled(true);
  if (IUpperBarGoldPanel* gold = GoldPanel.get()) gold->Open();
  if (IsVipPanelOpen()) VipPanel->Close();
  // No handler is pushed: Back closes the gold panel itself.
  show_backButton();
  StartRoutine(LoadGoldProducts());
}

engine::Routine<> CanvasUIUpper::LoadGoldProducts() {
  isconnectedAndShow = false;
  isconnectedAndShowSuccess = false;
  co_await ConnectToStore(5);
  co_await engine::NextFrame();
  ShowConnecting();
  const UpperBarServices& s = upperBarServices();
  if (IUpperBarGoldPanel* gold = GoldPanel.get()) {
    gold->SetGoldProducts(s.loadGoldProducts ? s.loadGoldProducts() : nullptr);
    gold->LoadIAPs(engine::DeviceClock::UtcNow(), false);
  }
  CloseConnecting();
  isconnectedAndShow = true;
  isconnectedAndShowSuccess = true;
}

engine::Routine<> CanvasUIUpper::ScrollGoldPanelWhenLoaded(int section) {
  while (!isconnectedAndShow) co_await engine::NextFrame();
  if (!isconnectedAndShowSuccess) co_return;
  IUpperBarGoldPanel* gold = GoldPanel.get();
  if (!gold) co_return;
  if (section == kGoldProducts)
    gold->GotoGoldProducts();
  else if (section == kAdvancedUser)
    gold->GotoAdvancedUserGold();
  else
    gold->GotoGoldSubscription();
}

void CanvasUIUpper::OpenGoldProducts() {
  ShowGoldPanel();
  StartRoutine(ScrollGoldPanelWhenLoaded(kGoldProducts));
}

void CanvasUIUpper::OpenAdvancedUserGold() {
  CloseIfOpen(FillEnergyPanel);
  CloseIfOpen(FillEventsTicketsPanel);
  CloseIfOpen(FillTicketsPanel);
  ShowGoldPanel();
  StartRoutine(ScrollGoldPanelWhenLoaded(kAdvancedUser));
}

void CanvasUIUpper::OpenGoldSubscriptionGold() {
  CloseFillEnergyPanel();
  ShowGoldPanel();
  StartRoutine(ScrollGoldPanelWhenLoaded(kGoldSubscription));
}

void CanvasUIUpper::CloseGoldPanel(bool disableUpperUI) {
  SetShown(btn_tienda_selected, false);
  temporalDisabled(disableUpperUI);
  IUpperBarGoldPanel* gold = GoldPanel.get();
  // A selected product that cannot simply close is all that closes.
  if (gold && !gold->Close()) return;
  if (IsVipPanelActiveInHierarchy()) return;
  if (IUpperBarVipBottomMenu* menu = VipBottomUI.get()) menu->Close();
  PopDestroyedHandlers();
  if (scriptsToPressBack.empty() && Shown(btn_back)) SetShown(btn_back, false);
}

// --- the VIP panel ---------------------------------------------------------------------------

void CanvasUIUpper::ShowVIPPanel() {
  Centinelas::Navigate(Centinelas::SCREENS::vip);
  if (IUpperBarVipPanel* vip = VipPanel.get()) vip->OpenPanel();
  // The store closes through its panel, so its greying stays until the VIP panel closes.
  if (IsGoldPanelOpen() && GoldPanel->Close()) vipOverStore_ = true;
  show_backButton();
}

void CanvasUIUpper::CloseVIPPanel() {
  if (IUpperBarVipPanel* vip = VipPanel.get()) vip->Close();
  if (!IsGoldPanelOpen())
    if (IUpperBarVipBottomMenu* menu = VipBottomUI.get()) menu->Close();
  if (vipOverStore_) {
    // Give back what the store greyed.
    vipOverStore_ = false;
    SetShown(btn_tienda_selected, false);
    temporalDisabled(false);
  }
}

// --- refill panels ---------------------------------------------------------------------------

void CanvasUIUpper::OpenFillEnergyTicketsOrEventPanel() {
  if (Shown(obj_energy))
    OpenFillEnergyPanel();
  else if (Shown(obj_tickets))
    OpenFillTicketsPanel();
  else if (Shown(obj_eventtickets))
    OpenFillEventsTicketsPanel();
}

void CanvasUIUpper::OpenFillEnergyPanel() {
  OpenPanel(FillEnergyPanel);
}
void CanvasUIUpper::OpenFillTicketsPanel() {
  OpenPanel(FillTicketsPanel);
}
void CanvasUIUpper::OpenFillEventsTicketsPanel() {
  OpenPanel(FillEventsTicketsPanel);
}

void CanvasUIUpper::CloseFillEnergyPanel() {
  if (IUpperBarFillPanel* p = FillEnergyPanel.get()) p->Close();
}

// --- the store -------------------------------------------------------------------------------

void CanvasUIUpper::ShowConnecting() {
  if (const auto& show = upperBarServices().showConnectingPanel) show();
}

void CanvasUIUpper::CloseConnecting() {
  if (const auto& hide = upperBarServices().hideConnectingPanel) hide();
}

engine::Routine<> CanvasUIUpper::ConnectToStore(float /*timeout*/) {
  ShowConnecting();
  const UpperBarServices& s = upperBarServices();
  if (s.initializePurchasing) s.initializePurchasing();
  // Its connecting panel goes once the purchaser has stopped connecting, so that the counted
  // panel never stays over the store.
  StartRoutine(
      [](CanvasUIUpper* bar) -> engine::Routine<> {
        const auto& connecting = upperBarServices().isPurchaserConnecting;
        while (connecting && connecting()) co_await engine::NextFrame();
        bar->CloseConnecting();
      },
      this);
  co_return;
}

void CanvasUIUpper::notavailable() {
  if (istemporaldisabled) return;
  auto tmpl = engine::Resources::Load<engine::Template>(kToastTemplate);
  engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  if (CanvasUISMS* toast = go ? go->GetComponent<CanvasUISMS>() : nullptr)
    toast->Starting("OPTION NOT AVAILABLE IN THIS BUILD");
}

// --- purchases -------------------------------------------------------------------------------

void CanvasUIUpper::PurchaseProduct(std::shared_ptr<IPurchaseableProduct> product) {
  PurchaseProduct(std::move(product), std::function<void(bool)>());
}

void CanvasUIUpper::PurchaseProduct(std::shared_ptr<IPurchaseableProduct> product,
                                    std::function<void(bool)> callback) {
  if (!product) return;
  currentPurchase = product;
  currentPurchaseCallback = std::move(callback);
  ShowConnecting();
  // The loss of focus the store's pop-up causes is not the player leaving.
  if (const auto& flag = upperBarServices().setNativePopupOnForeground) flag(true);
  engine::Ref<CanvasUIUpper> bar(this);
  ++awaitingStore_;
  Buy(product->GetId(), [bar, product](const std::string& error) {
    if (CanvasUIUpper* b = bar.get()) {
      b->awaitingStore_ = std::max(0, b->awaitingStore_ - 1);
      b->Purchase_OnResult(error);
    } else {
      StoreAnswered();
      // Bought, but its buyer went with the scene: the grant goes to the pending rewards.
      if (error.empty()) product->OnPending();
    }
  });
}

void CanvasUIUpper::Purchase_OnResult(const std::string& error) {
  CloseConnecting();
  if (const auto& flag = upperBarServices().setNativePopupOnForeground) flag(false);
  // Copies: the back step or the grant may start another purchase. The callback is this
  // purchase's alone.
  const std::shared_ptr<IPurchaseableProduct> product = currentPurchase;
  const std::function<void(bool)> callback = std::exchange(currentPurchaseCallback, nullptr);
  if (error.empty()) {
    // One back step closes the panel or popup the purchase came from; then the grant.
    Press_backButton();
    if (product) product->OnPurchase();
  } else if (IUpperBarPurchaseError* panel = PErrorUI.get()) {
    panel->Show(error, product);
  } else {
    engine::Debug::LogWarning("CanvasUIUpper: purchase failed: " + error);
  }
  if (callback) callback(error.empty());
}

void CanvasUIUpper::PurchaseProduct(std::shared_ptr<IPurchaseableProduct> product,
                                    std::function<void(const std::string&)> callback) {
  if (!product) return;
  currentPurchase = product;
  PurchaseForCaller(product->GetId(), product, std::move(callback));
}

void CanvasUIUpper::PurchaseProduct(const std::string& productID,
                                    std::function<void(const std::string&)> callback) {
  PurchaseForCaller(productID, nullptr, std::move(callback));
}

void CanvasUIUpper::PurchaseForCaller(const std::string& productID,
                                      std::shared_ptr<IPurchaseableProduct> product,
                                      std::function<void(const std::string&)> callback) {
  ShowConnecting();
  if (const auto& flag = upperBarServices().setNativePopupOnForeground) flag(true);
  engine::Ref<CanvasUIUpper> bar(this);
  ++awaitingStore_;
  Buy(productID, [bar, product = std::move(product),
                  callback = std::move(callback)](const std::string& error) {
    CanvasUIUpper* b = bar.get();
    if (!b) {
      // The scene changed before the store answered: its screens are gone too. A product
      // bought for them is not lost: its grant goes to the pending rewards.
      StoreAnswered();
      if (error.empty() && product) product->OnPending();
      return;
    }
    b->awaitingStore_ = std::max(0, b->awaitingStore_ - 1);
    if (b->IsGoldPanelOpen()) b->Back();
    b->CloseConnecting();
    if (const auto& flag = upperBarServices().setNativePopupOnForeground) flag(false);
    // The caller grants or reports; nothing is granted here.
    if (callback) callback(error);
  });
}

void CanvasUIUpper::Purchaser_OnPendingPurchase() {
  // The store's answer to the purchase under way: it waits for its payment (and is granted
  // without a buyer when the payment goes through), so its connecting panel goes.
  if (awaitingStore_ > 0) {
    --awaitingStore_;
    CloseConnecting();
    if (const auto& flag = upperBarServices().setNativePopupOnForeground) flag(false);
    // Its buyer hears that nothing was bought now, so that its screen takes touches again; the
    // store answers it no more, and the grant comes with the payment.
    if (const std::function<void(bool)> callback = std::exchange(currentPurchaseCallback, nullptr))
      callback(false);
  }
  StartRoutine(PendingPurchaseNotice());
}

engine::Routine<> CanvasUIUpper::PendingPurchaseNotice() {
  ErrorUI* dialog = ErrorDialog.get();
  if (!dialog) {
    engine::Debug::LogWarning("CanvasUIUpper: a pending purchase and no error dialog to tell it");
    co_return;
  }
  CoroutineWrapper<bool> ok(dialog->ShowCoroutine(LoadLanguage::gettext("PENDING_PURCHASES_TITLE"),
                                                  LoadLanguage::gettext("PENDING_PURCHASES_MSG"),
                                                  LoadLanguage::gettext("OK")),
                            this);
  co_await ok;
  if (ok.Finished() && ok.Result() && *ok.Result()) Press_backButton();
}
