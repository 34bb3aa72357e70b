/*
 * Runs one showing of a pack from opening to close. The Show methods store the pack and callbacks,
 * fill the labels, then call Open, which sets open_ and can start the store connection.
 * Purchase_Click hands the product to VideoFirstBuy, and the answer returns through one of two
 * purchase callbacks. Closing passes through _close, which may first ask the last-chance question,
 * and ends in close, which does the cleanup. On the back stack, the bar's back step comes between
 * and enters through OnBack, so counter has to stay in step with it.
 */
#include "meta/store/offer_popup.h"

#include <sstream>
#include <utility>

#include "core/centinelas.h"
#include "core/coroutine_wrapper.h"
#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "meta/economy/store_screen_support.h"
#include "meta/store/offer_pack.h"
#include "meta/store/pack_info.h"
#include "meta/store/purchaseable_pack.h"
#include "meta/store/purchaseable_pack_utils.h"
#include "meta/store/purchaser.h"
#include "services/analytics/metricas.h"
#include "ui/dialogs/dialog_modal.h"
#include "ui/dialogs/error_ui.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/video_first_buy.h"

namespace {

// A label that the layout leaves out is skipped, so callers need no null checks of their own.
void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}

// Prices as the device writes numbers: 4.99, 14.97, 2.
std::string FormatPrice(double value) {
  std::ostringstream out;
  // The default stream format keeps six significant digits and drops trailing zeros. That hides
  // float rounding in a tripled price, and 4.50 prints as 4.5.
  out << value;
  return out.str();
}

void ReportInteraction(const std::string& id, const char* action) {
  Metricas::AddUIInteraction(id, Centinelas::ScreenName(Centinelas::CurrentScreen()), action);
}

}  // namespace

std::shared_ptr<IPurchaseablePack> OfferPopUp::PackOf(const engine::AssetRef<OfferPack>& offer) {
  if (!offer) return nullptr;
  // The aliasing constructor shares the holder's reference count but points at the offer, so the
  // holder's contents live as long as the result and the offer is never deleted by itself.
  return std::shared_ptr<IPurchaseablePack>(offer.holder(),
                                            static_cast<IPurchaseablePack*>(offer.get()));
}

void OfferPopUp::Awake() {
  if (!UIUpper) UIUpper = CanvasUIUpper::instance();
}

// Covers a popup destroyed in mid-showing: the connecting panel is lowered and the listener
// removed. The close callback is not called from here.
void OfferPopUp::OnDestroy() {
  EndConnection();
  Detach();
}

void OfferPopUp::Attach() {
  // Already following this pack, so a second listener on the same event is avoided.
  if (listened_ == pack_.get()) return;
  Detach();
  if (!pack_) return;
  listened_ = pack_.get();
  // The listener holds a Ref instead of a bare this, so an event that comes after the popup is
  // gone finds null and does nothing.
  engine::Ref<OfferPopUp> self(this);
  listener_ = pack_->OnLocalize_Product().AddListener([self] {
    if (OfferPopUp* popup = self.get()) popup->OnLocalizedProduct();
  });
}

void OfferPopUp::Detach() {
  if (listened_ && listener_ >= 0) listened_->OnLocalize_Product().RemoveListener(listener_);
  listened_ = nullptr;
  listener_ = -1;
}

void OfferPopUp::Begin(std::shared_ptr<IPurchaseablePack> p, bool lastChance, bool joinBackStack,
                       std::function<void()> closeCallback) {
  // Awake may have found no bar, so the lookup is tried again before the back stack is decided.
  if (!UIUpper) UIUpper = CanvasUIUpper::instance();
  onBackStack_ = joinBackStack && UIUpper;
  if (onBackStack_) UIUpper->show_backButton(this, false);
  isLastChance = lastChance;
  pack_ = std::move(p);
  closeCallback_ = std::move(closeCallback);
  // A callback left from a manual showing must not hear the outcome of this pack's purchase.
  purchaseCallback_ = nullptr;
}

void OfferPopUp::ReplacePanel(engine::GameObject* panel, bool owned) {
  // Here destroyPromoUI still describes the old panel, so it must be read before the last line
  // overwrites it. The old != panel test keeps a panel that is shown again from being destroyed.
  if (engine::GameObject* old = currentPackUI.get(); old && destroyPromoUI && old != panel)
    engine::Destroy(old);
  currentPackUI = panel;
  // Only a panel made by the popup is moved to its parent's origin at unit scale; a caller's panel
  // keeps its own placement.
  if (panel && owned) {
    panel->transform()->setLocalPosition({0, 0, 0});
    panel->transform()->setLocalScale({1, 1, 1});
  }
  destroyPromoUI = owned;
}

// Needs pack_ to be set. Store metadata takes precedence, and the pack's own default name and
// price stand in until it arrives.
void OfferPopUp::ShowTexts(bool promo, bool logMissingMetadata) {
  if (engine::Text* description = PackDescription.get()) {
    description->text = WithLineBreaks(LoadLanguage::gettext(pack_->DefaultDescription()));
  }
  const std::string defaultPrice =
      FormatPrice(pack_->DefaultPrize()) + " " + pack_->DefaultCurrency();
  if (const auto& metadata = pack_->Metadata()) {
    SetLabel(PackName, metadata->localizedTitle);
    if (promo) {
      SetLabel(PrizeBtText, metadata->localizedPriceString.empty()
                                ? defaultPrice
                                : metadata->localizedPriceString);
    } else if (metadata->localizedPriceString.empty()) {
      // With a localizedPrice of 4.99 and the code EUR, the price reads "4.99EUR" and the old
      // price "14.97 EUR".
      SetLabel(PrizeBtText, FormatPrice(metadata->localizedPrice) + metadata->isoCurrencyCode);
      SetLabel(OldPrizeBtText,
               FormatPrice(metadata->localizedPrice * 3) + " " + metadata->isoCurrencyCode);
    } else {
      SetLabel(PrizeBtText, metadata->localizedPriceString);
    }
  } else {
    if (logMissingMetadata) engine::Debug::Log("OFFERPOPUP Metadata NULL");
    // No metadata yet, so the popup listens for it, and OnLocalizedProduct replaces the default
    // texts written below.
    Attach();
    SetLabel(PackName, pack_->Name());
    SetLabel(PrizeBtText, defaultPrice);
    if (!promo)
      SetLabel(OldPrizeBtText,
               FormatPrice(pack_->DefaultPrize() * 3.0f) + " " + pack_->DefaultCurrency());
  }
  if (engine::Text* last = LastChanceText.get()) {
    last->text = "LAST CHANCE!";
    last->gameObject()->SetActive(isLastChance);
  }
}

void OfferPopUp::Open(engine::GameObject* shown, bool connectToStore) {
  if (shown) shown->SetActive(true);
  // _close and close return at once while open_ is false, so a showing can be closed only after
  // this.
  open_ = true;
  if (connectToStore) StartRoutine(connect());
}

void OfferPopUp::ShowPack(std::shared_ptr<IPurchaseablePack> p, const OfferPack* offerpack,
                          const engine::AssetRef<engine::GameObject>& uiPrefab, bool lastChance,
                          bool connectToStore, std::function<void()> closeCallback,
                          bool handleback_) {
  // A null pack leaves the present showing untouched.
  if (!p) return;
  handleback = handleback_;
  Begin(std::move(p), lastChance, handleback, std::move(closeCallback));
  engine::GameObject* panel = nullptr;
  if (uiPrefab) {
    engine::Transform* parent = PackParent ? PackParent->transform() : transform();
    panel = engine::Instantiate(uiPrefab.get(), parent);
    // A template without a PackInfo component is still shown, just not filled.
    if (PackInfo* info = panel ? panel->GetComponent<PackInfo>() : nullptr)
      info->FillPackInfo(*pack_, offerpack);
  }
  // Called even when there is no template: the null panel then clears away the one the popup made
  // last time.
  ReplacePanel(panel, true);
  ShowTexts(false, true);
  Open(gameObject(), connectToStore);
}

void OfferPopUp::ShowPack(std::shared_ptr<IPurchaseablePack> p,
                          const engine::AssetRef<engine::GameObject>& uiPrefab, bool lastChance,
                          bool connectToStore, std::function<void()> closeCallback,
                          bool handleback_) {
  if (!p) return;
  handleback = handleback_;
  Begin(std::move(p), lastChance, handleback, std::move(closeCallback));
  engine::GameObject* panel = nullptr;
  if (uiPrefab)
    panel = engine::Instantiate(uiPrefab.get(), PackParent ? PackParent->transform() : transform());
  ReplacePanel(panel, true);
  ShowTexts(false, false);
  Open(gameObject(), connectToStore);
}

void OfferPopUp::ShowPackPromoUI(std::shared_ptr<IPurchaseablePack> p, engine::GameObject* promoui,
                                 bool lastChance, bool connectToStore,
                                 std::function<void()> closeCallback) {
  if (!p) return;
  Begin(std::move(p), lastChance, true, std::move(closeCallback));
  // Passing false marks the panel as the caller's, so neither close nor the next ReplacePanel
  // destroys it.
  ReplacePanel(promoui, false);
  ShowTexts(true, false);
  Open(gameObject(), connectToStore);
}

void OfferPopUp::ShowPackPromoUI(std::shared_ptr<IPurchaseablePack> p, PackInfo* promoui,
                                 bool lastChance, bool connectToStore,
                                 std::function<void()> closeCallback) {
  if (!p) return;
  // Filled before p is moved into the other form, which leaves it empty here.
  if (promoui) promoui->FillPackInfo(*p, nullptr);
  ShowPackPromoUI(std::move(p), promoui ? promoui->gameObject() : nullptr, lastChance,
                  connectToStore, std::move(closeCallback));
}

// Does not go through Begin, which would clear the purchase callback stored here.
void OfferPopUp::ShowManualPack(std::function<void()> closeCallback,
                                std::function<void(bool)> purchaseCall) {
  closeCallback_ = std::move(closeCallback);
  purchaseCallback_ = std::move(purchaseCall);
  if (!ManualPack) return;
  if (!UIUpper) UIUpper = CanvasUIUpper::instance();
  pack_ = std::shared_ptr<IPurchaseablePack>(ManualPack.holder(),
                                             static_cast<IPurchaseablePack*>(ManualPack.get()));
  ShowTexts(true, false);
  Open(PackParent.get(), true);
}

// Runs from the listener that Attach adds. Prices are built from the number and the currency code,
// so 2 and USD give "2USD" and an old price of "6 USD".
void OfferPopUp::OnLocalizedProduct() {
  if (!pack_) return;
  const auto& metadata = pack_->Metadata();
  if (!metadata) return;
  SetLabel(PackName, metadata->localizedTitle);
  SetLabel(PrizeBtText, FormatPrice(metadata->localizedPrice) + metadata->isoCurrencyCode);
  SetLabel(OldPrizeBtText,
           FormatPrice(metadata->localizedPrice * 3) + " " + metadata->isoCurrencyCode);
}

// --- the store connection ---

engine::Routine<> OfferPopUp::connect() {
  if (_connectToStore) co_return;  // one connection per showing
  // The flag also cancels: EndConnection clears it when the popup closes, and the wait loop below
  // then stops.
  _connectToStore = true;
  if (CanvasUIUpper* bar = UIUpper.get()) bar->ShowConnecting();
  Purchaser* purchaser = Purchaser::Instance();
  if (purchaser) purchaser->InitializePurchasing();
  co_await engine::NextFrame();
  float waited = 0;
  while (_connectToStore && purchaser && purchaser->IsConnecting() && waited < kConnectTimeout) {
    co_await engine::NextFrame();
    // Unscaled time keeps the timeout at 5 real seconds even if the game is paused or slowed.
    waited += engine::Time::unscaledDeltaTime();
  }
  // Does nothing if closing the popup has already ended the connection.
  EndConnection();
}

void OfferPopUp::EndConnection() {
  // Both connect and the closing paths come here. The first call clears the flag and later ones
  // return, so the panel is lowered once for each time it was raised.
  if (!_connectToStore) return;
  _connectToStore = false;
  if (CanvasUIUpper* bar = UIUpper.get()) bar->CloseConnecting();
}

// --- buying ---

void OfferPopUp::Purchase_Click() {
  // A pack that is not a purchaseable product cannot be bought, and the click is ignored. The
  // shared pointer captured in the error-text form keeps the product alive until the answer, even
  // if the popup has gone.
  auto product = std::dynamic_pointer_cast<IPurchaseableProduct>(pack_);
  if (!product) return;
  engine::Ref<OfferPopUp> self(this);
  if (ErrorPanel) {
    VideoFirstBuy::BuyWithError(*this, product, [self, product](const std::string& error) {
      if (OfferPopUp* popup = self.get())
        popup->purchase_callback_string(error);
      else if (error.empty())
        product->OnPending();  // bought, but the popup went: the pack waits in the pending rewards
    });
  } else {
    // Set before the purchase is handed over, because the bar may step back through OnBack before
    // the answer arrives, and OnBack reads this flag.
    buying_ = true;
    VideoFirstBuy::Buy(*this, product, [self](bool success) {
      if (OfferPopUp* popup = self.get()) popup->purchase_callback(success);
    });
  }
}

void OfferPopUp::purchase_callback(bool success) {
  buying_ = false;
  if (auto callback = std::move(purchaseCallback_)) {
    // A moved-from std::function has an unspecified state, so it is emptied by hand. Doing this
    // before the call lets the callback store a new one without losing it.
    purchaseCallback_ = nullptr;
    callback(success);
  }
  // A failed purchase leaves the popup open, so the player can try again.
  if (success) ClosingAfterPurchase();
}

void OfferPopUp::purchase_callback_string(const std::string& error) {
  if (error.empty()) {
    // An empty error text means success. The grant comes before closing, so the close callback
    // runs with the purchase already made.
    if (auto* product = dynamic_cast<IPurchaseableProduct*>(pack_.get())) product->OnPurchase();
    ClosingAfterPurchase();
    return;
  }
  if (ErrorUI* panel = ErrorPanel.get())
    panel->Show(LoadLanguage::gettext("PURCHASE ERROR"), error, LoadLanguage::gettext("OK"),
                nullptr);
}

void OfferPopUp::ClosingAfterPurchase() {
  // The bar's own back step may have closed the popup already (the bool form).
  if (!open_) return;
  // Without this, the back step would lead _close to ask about an offer that has just been bought.
  isLastChance = false;
  if (onBackStack_)
    UIUpper->Press_backButton();
  else
    close();
}

// --- closing ---

void OfferPopUp::Close() {
  if (onBackStack_) {
    // OnBack takes one off the count, and this makes up for it. A count of 1 goes to 2 here and
    // back to 1 in OnBack, so it does not reach 0, where the bar would drop the popup before the
    // question is answered.
    if (isLastChance) counter += 1;
    UIUpper->Press_backButton();
  } else {
    _close();
  }
}

void OfferPopUp::OnBack() {
  counter -= 1;
  // The bar's back step on a successful purchase: a bought offer is not asked about.
  if (buying_) {
    buying_ = false;
    isLastChance = false;
  }
  _close();
}

void OfferPopUp::_close() {
  if (!open_) return;
  // A back press while the question is open presses the dialog's second button, NO, and the count
  // taken by OnBack is given back.
  if (isShowingDialog) {
    if (DialogModal* dialog = RetryPanel.get()) dialog->Button2_Click();
    counter += 1;
  } else if (isLastChance) {
    StartRoutine(lastchanceCoroutine());
  } else {
    close();
  }
}

void OfferPopUp::close() {
  if (!open_) return;
  // Cleared first, so a close that comes back in through the callback below returns at once.
  open_ = false;
  if (auto* product = dynamic_cast<IPurchaseableProduct*>(pack_.get()))
    ReportInteraction(product->GetId(), "cancel");
  // Off the back stack: the bar pops a handler whose count is back to 0.
  if (onBackStack_) counter = 0;
  // Moved out before the call, so the callback runs once per showing.
  if (auto callback = std::move(closeCallback_)) {
    closeCallback_ = nullptr;
    callback();
  }
  EndConnection();
  // A caller's panel is left alone; only one the popup made is destroyed.
  if (engine::GameObject* panel = currentPackUI.get(); panel && destroyPromoUI) {
    engine::Destroy(panel);
    currentPackUI = nullptr;
  }
  SetShown(OBJactiveOnClose, true);
  // A popup that is not destroyed is only hidden and can be shown again.
  if (DestroyOnClose)
    engine::Destroy(gameObject());
  else
    gameObject()->SetActive(false);
}

engine::Routine<> OfferPopUp::lastchanceCoroutine() {
  DialogModal* dialog = RetryPanel.get();
  if (!dialog) {
    engine::Debug::LogWarning("OfferPopUp: no dialog for the last chance");
    // With no dialog to ask through, the popup closes without recording the offer as declined.
    isLastChance = false;
    close();
    co_return;
  }
  // Set before the wait, so that _close treats a back press as an answer and does not start a
  // second question.
  isShowingDialog = true;
  // Restores what OnBack took: a back press turns a count of 1 into 0, and this makes it 1 again,
  // which keeps the popup on the stack during the question.
  counter += 1;
  CoroutineWrapper<bool> answer(
      dialog->ShowDialog(LoadLanguage::gettext("LAST CHANCE"),
                         LoadLanguage::gettext("THIS IS THE LAST CHANCE TO ACQUIRE THIS OFFER. "
                                               "ARE YOU SURE YOU WANT TO DISCARD IT?"),
                         LoadLanguage::gettext("YES"), LoadLanguage::gettext("NO")),
      this);
  co_await answer;
  isShowingDialog = false;
  // A dialog that ends without a result counts as NO.
  const bool yes = answer.Result() && *answer.Result();
  // isLastChance stays set, so the next attempt to close asks again.
  if (!yes) co_return;
  // Only offers have announcements. With three entries in TimesToShow the index passed is 2, the
  // last one.
  if (const auto* offer = dynamic_cast<const OfferPack*>(pack_.get()))
    PurchaseablePackUtils::SetMessageShowed(*offer,
                                            static_cast<int>(offer->TimesToShow.size()) - 1);
  if (pack_) PurchaseablePackUtils::PackOnDeclined(*pack_);
  // Must come before Close, which would otherwise ask the question again.
  isLastChance = false;
  Close();
}

// The state of a showing, such as counter and isLastChance, is not registered; the layout
// references and settings are.
void OfferPopUp::describe(engine::TypeBuilder<OfferPopUp>& t) {
  t.field("PackParent", &OfferPopUp::PackParent)
      .field("UIUpper", &OfferPopUp::UIUpper)
      .field("PrizeBtText", &OfferPopUp::PrizeBtText)
      .field("OldPrizeBtText", &OfferPopUp::OldPrizeBtText)
      .field("PackName", &OfferPopUp::PackName)
      .field("PackDescription", &OfferPopUp::PackDescription)
      .field("LastChanceText", &OfferPopUp::LastChanceText)
      .field("ErrorPanel", &OfferPopUp::ErrorPanel)
      .field("RetryPanel", &OfferPopUp::RetryPanel)
      .field("DestroyOnClose", &OfferPopUp::DestroyOnClose)
      .field("OBJactiveOnClose", &OfferPopUp::OBJactiveOnClose)
      .field("ManualPack", &OfferPopUp::ManualPack)
      .method("Purchase_Click", &OfferPopUp::Purchase_Click)
      .method("Close", &OfferPopUp::Close);
}
ENGINE_TYPE(OfferPopUp);
