#pragma once
// OfferPopUp: the one dialog that sells a pack or an offer for real money: a contents panel made
// from the offer's PackInfo template, title, description, the price and an old price three times
// it, the last-chance label, the buy and close buttons. The offers controller, the store's tiles
// and the result screen's offers open it. Its other showings (a plain contents template, a
// contents panel the caller holds, the popup's own manual pack) serve screens that keep their
// contents themselves; no screen of the game opens them yet.
//
// Buying takes the video-first road: the channel's video, a second later the bar's purchase.
// With an ErrorPanel the popup takes the error-text answer and grants the offer itself (an error
// shows on the panel and the popup stays); without one the bar grants and shows its own error.
//
// Closing a last-chance showing asks "LAST CHANCE": YES records every announcement of the offer
// as shown and lowers the purchaser level by the offer's decline experience, NO keeps it open (a
// back press while asked answers NO). A popup opened with `handleback` sits on the bar's back
// stack and closes through it; it leaves the stack when it closes.
//
// The store connection of a showing raises the shared connecting panel once and lowers it once:
// when the purchaser has stopped connecting, or when the popup closes first.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/registry/asset_ref.h"
#include "ui/upper_bar/i_back_button_handler.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class CanvasUIUpper;
class DialogModal;
class ErrorUI;
class IPurchaseablePack;
class IPurchaseableProduct;
class OfferPack;
class PackInfo;
class PurchaseablePack;

class OfferPopUp : public engine::Behaviour, public IBackButtonHandler {
 public:
  static constexpr float kConnectTimeout = 5;

  engine::Ref<engine::GameObject> PackParent;
  engine::Ref<CanvasUIUpper> UIUpper;  // found at creation when not set
  engine::Ref<engine::GameObject> currentPackUI;
  engine::Ref<engine::Text> PrizeBtText, OldPrizeBtText, PackName, PackDescription, LastChanceText;
  engine::Ref<ErrorUI> ErrorPanel;
  engine::Ref<DialogModal> RetryPanel;
  bool DestroyOnClose = false;
  engine::Ref<engine::GameObject> OBJactiveOnClose;
  engine::AssetRef<PurchaseablePack> ManualPack;

  bool isLastChance = false;
  bool isShowingDialog = false;
  bool destroyPromoUI = false;
  bool handleback = false;
  bool _connectToStore = false;
  int counter = 0;

  // The pack or offer shown (null while none).
  IPurchaseablePack* pack() const { return pack_.get(); }
  const std::shared_ptr<IPurchaseablePack>& shownPack() const { return pack_; }
  bool isOpen() const { return open_; }

  // Shows `p` with a new contents panel from `uiPrefab` (a PackInfo template) filled for `p` and
  // `offerpack` (null for a plain pack).
  void ShowPack(std::shared_ptr<IPurchaseablePack> p, const OfferPack* offerpack,
                const engine::AssetRef<engine::GameObject>& uiPrefab, bool lastChance,
                bool connectToStore, std::function<void()> closeCallback, bool handleback);
  // The same with a plain contents template, made under PackParent and not filled.
  void ShowPack(std::shared_ptr<IPurchaseablePack> p,
                const engine::AssetRef<engine::GameObject>& uiPrefab, bool lastChance,
                bool connectToStore, std::function<void()> closeCallback, bool handleback);
  // Shows `p` on a contents object that is already there (kept when the popup closes), joining
  // the bar's back stack whenever there is a bar; the price is the store's price text, else the
  // default price, and no old price is written. The PackInfo form fills the panel for `p` first.
  void ShowPackPromoUI(std::shared_ptr<IPurchaseablePack> p, engine::GameObject* promoui,
                       bool lastChance, bool connectToStore, std::function<void()> closeCallback);
  void ShowPackPromoUI(std::shared_ptr<IPurchaseablePack> p, PackInfo* promoui, bool lastChance,
                       bool connectToStore, std::function<void()> closeCallback);
  // Shows the popup's own ManualPack on PackParent's object (nothing more without one, the
  // callbacks kept); `purchaseCall` is told the outcome of its purchase once. It always connects
  // to the store.
  void ShowManualPack(std::function<void()> closeCallback, std::function<void(bool)> purchaseCall);
  void OnLocalizedProduct();
  void Purchase_Click();
  void Close();

  // IBackButtonHandler
  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return true; }
  void OnBack() override;

  void Awake() override;
  void OnDestroy() override;

  static void describe(engine::TypeBuilder<OfferPopUp>& t);

  // An offer of a list as a pack to show, sharing the list's ownership.
  static std::shared_ptr<IPurchaseablePack> PackOf(const engine::AssetRef<OfferPack>& offer);

 private:
  // The steps the showings share: the back stack, the pack and its callbacks, the description,
  // the title and prices (`promo`: the store's price text or the default price, no old price),
  // the last-chance label, and the show with its store connection.
  void Begin(std::shared_ptr<IPurchaseablePack> p, bool lastChance, bool joinBackStack,
             std::function<void()> closeCallback);
  void ReplacePanel(engine::GameObject* panel, bool owned);
  void ShowTexts(bool promo, bool logMissingMetadata);
  void Open(engine::GameObject* shown, bool connectToStore);
  void _close();
  void close();
  void PurchaseProduct();
  void purchase_callback(bool success);
  void purchase_callback_string(const std::string& error);
  void ClosingAfterPurchase();
  void Attach();
  void Detach();
  void EndConnection();
  engine::Routine<> connect();
  engine::Routine<> lastchanceCoroutine();

  std::shared_ptr<IPurchaseablePack> pack_;
  std::function<void()> closeCallback_;
  std::function<void(bool)> purchaseCallback_;
  IPurchaseablePack* listened_ = nullptr;  // the pack whose localisation this popup follows
  int listener_ = -1;
  bool open_ = false;
  bool buying_ = false;  // a bool-form purchase was handed to the bar and not answered
  // The showing joined the bar's back stack (with `handleback`, and always in the promo
  // showings): it closes through the bar's back step and leaves the stack when closed.
  bool onBackStack_ = false;
};
