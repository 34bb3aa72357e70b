/*
 * Shows subscriptions and starts their purchase: tiles and a comparison screen offer them, a popup
 * gives the details, a header names the active one and an invitation leads to the premium one.
 * Tile and popup hold the product in a shared pointer and keep a raw ISubscription pointer into
 * it, so the two must change together. Both show default texts until the store's metadata arrives
 * through localize_. Purchases go through VideoFirstBuy, and on success the upper bar's back
 * button is pressed.
 */
#include "meta/store/subscription_ui.h"

#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/text_format.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "meta/economy/subscriptions.h"
#include "meta/economy/subscriptions_manager.h"
#include "meta/store/purchaser.h"
#include "services/analytics/metricas.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/upper_bar_links.h"
#include "ui/upper_bar/video_first_buy.h"

namespace {

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}

// Without a Purchaser instance no request is made, and the caller's default texts stay.
void Localize(IPurchaseableProduct& p) {
  if (Purchaser::HasInstance()) Purchaser::Instance()->LocalizeProduct(p);
}

void PressBack() {
  if (CanvasUIUpper* bar = CanvasUIUpper::instance()) bar->Press_backButton();
}

}  // namespace

// --- the tile ---

void SubscriptionItemUI::Awake() {
  if (!UIUpper) UIUpper = engine::FindObjectOfType<CanvasUIUpper>();
}

void SubscriptionItemUI::SetPurchaseableItem(std::shared_ptr<IPurchaseableProduct> p) {
  // The cast is evaluated before p is moved. A product that is not a subscription is replaced by
  // null, which unbinds the tile.
  SetProduct(dynamic_cast<ISubscription*>(p.get()) ? std::move(p) : nullptr);
}

void SubscriptionItemUI::SetProduct(std::shared_ptr<IPurchaseableProduct> p) {
  // The old listener goes first, while the old product is still held by product_.
  localize_.Drop();
  product_ = std::move(p);
  subscription_ = dynamic_cast<ISubscription*>(product_.get());
  // Unbinding leaves the labels with their last texts; only the pointers and the listener are
  // cleared.
  if (!subscription_) return;
  SetText(PrizeText, kPriceText);
  SetText(ProductName, LoadLanguage::gettext(subscription_->DefaultName));
  if (!subscription_->metadata) {
    // Listening starts before the request, so an answer given during the Localize call is heard
    // too. The lambda holds a bare this, which is why OnDestroy has to drop it.
    localize_.Listen(subscription_->OnLocalize_Product, [this] { OnLocalizedProduct(); });
    Localize(*subscription_);
  }
}

void SubscriptionItemUI::OnLocalizedProduct() {
  if (!subscription_ || !subscription_->metadata) return;
  // The price label gets the same constant as before localisation; only the name changes here.
  SetText(PrizeText, kPriceText);
  SetText(ProductName, subscription_->metadata->localizedTitle);
}

SubscriptionsPopUp* SubscriptionItemUI::popupInUse() const {
  // A popup set on this tile takes precedence over the default one; the result is null when
  // neither is set.
  return PopUp ? PopUp.get() : DefaultPopUp.get();
}

void SubscriptionItemUI::Close() {
  if (SubscriptionsPopUp* popup = popupInUse()) popup->close();
}

void SubscriptionItemUI::MoreInfo_Click() {
  // The notification call runs even for a tile with no subscription; the report and the popup need
  // one.
  OnPurchaseNotification();
  if (!subscription_) return;
  Metricas::AddUIInteraction(subscription_->Id, Centinelas::CurrentScreenName(), "info");
  moreinfo = true;
  if (SubscriptionsPopUp* popup = popupInUse())
    popup->Show(product_, subscription_->PromoUI, [self = engine::Ref<SubscriptionItemUI>(this)] {
      if (SubscriptionItemUI* tile = self.get()) tile->popup_close();
    });
}

void SubscriptionItemUI::Purchase_Click() {
  if (!product_) return;
  // Bought before the store described it, the tile only warns (the popup buys regardless).
  if (!subscription_->metadata) {
    engine::Debug::LogWarning("[subscriptionItemUI] Purchase Click no subscription metadada!");
    return;
  }
  VideoFirstBuy::Buy(*this, product_, [self = engine::Ref<SubscriptionItemUI>(this)](bool ok) {
    if (SubscriptionItemUI* tile = self.get()) tile->purchase_callback(ok);
  });
}

void SubscriptionItemUI::purchase_callback(bool success) {
  // A failed purchase changes nothing, so the screen stays open for another try.
  if (success) PressBack();
}

void SubscriptionItemUI::OnDestroy() {
  localize_.Drop();
}

void SubscriptionItemUI::describe(engine::TypeBuilder<SubscriptionItemUI>& t) {
  t.base<PurchaseableItemUI>()
      .field("PrizeText", &SubscriptionItemUI::PrizeText)
      .field("PrizeTextExtension", &SubscriptionItemUI::PrizeTextExtension)
      .field("ProductName", &SubscriptionItemUI::ProductName)
      .field("UIUpper", &SubscriptionItemUI::UIUpper)
      .field("DefaultPopUp", &SubscriptionItemUI::DefaultPopUp)
      .field("PopUp", &SubscriptionItemUI::PopUp)
      .method("MoreInfo_Click", &SubscriptionItemUI::MoreInfo_Click)
      .method("Purchase_Click", &SubscriptionItemUI::Purchase_Click);
}
ENGINE_TYPE(SubscriptionItemUI);

// --- the popup ---

void SubscriptionsPopUp::Awake() {
  if (!UIUpper) UIUpper = engine::FindObjectOfType<CanvasUIUpper>();
}

// An empty text has two causes, no active subscription or no known end date. In both, shown is
// false, so a caller that must tell them apart has to ask IsSubscriptionActive itself.
std::string SubscriptionsPopUp::ExpirationText(const ISubscription& s, bool& shown) {
  shown = false;
  if (!s.IsSubscriptionActive()) return {};
  const engine::DateTime end = SubscriptionsManager::ExpirationDate(s, s.ObtainPurchaseDate());
  // MinValue stands for no date, and it has to be caught before the conversion to local time and
  // the formatting.
  if (end <= engine::DateTime::MinValue()) {
    engine::Debug::Log("No expiration date");
    return {};
  }
  shown = true;
  return LoadLanguage::gettext("ACTIVE") + "\n<size=20>" +
         DateUtils::ShortDateFormat(end.ToLocalTime()) + "</size>";
}

void SubscriptionsPopUp::Show(std::shared_ptr<IPurchaseableProduct> s,
                              const engine::AssetRef<engine::GameObject>& layout,
                              std::function<void()> onClose) {
  // The type is tested before anything is created, so a wrong product leaves the popup untouched.
  // Present relies on this test.
  if (!dynamic_cast<ISubscription*>(s.get())) return;
  if (layout) {
    engine::Transform* parent = PromoParent ? PromoParent->transform() : transform();
    engine::GameObject* go = engine::Instantiate(layout.get(), parent);
    // The instance is placed at its parent's origin with unit scale, whatever the layout asset had
    // stored.
    go->transform()->setLocalPosition({0, 0, 0});
    go->transform()->setLocalScale({1, 1, 1});
    currentPackUI = go;
    // The popup made this layout itself, so Hide has to destroy it.
    destroyPromoUI = true;
  }
  Present(std::move(s), std::move(onClose), true);
}

// Unlike Show, this takes a layout object that already exists and stays the caller's: it is
// neither moved to another parent nor destroyed by Hide. A null layout clears currentPackUI.
void SubscriptionsPopUp::ShowPromo(std::shared_ptr<IPurchaseableProduct> s,
                                   engine::GameObject* layout, std::function<void()> onClose) {
  if (!dynamic_cast<ISubscription*>(s.get())) return;
  if (layout) {
    layout->transform()->setLocalPosition({0, 0, 0});
    layout->transform()->setLocalScale({1, 1, 1});
  }
  currentPackUI = layout;
  destroyPromoUI = false;
  Present(std::move(s), std::move(onClose), false);
}

// The product must be an ISubscription, because subs_ is used without a test; Show and ShowPromo
// both check it first. For the price the store's own string comes first. If it is empty,
// decimalPrice selects the store's number and currency code joined without a space, and otherwise
// the subscription's default price is used.
void SubscriptionsPopUp::Present(std::shared_ptr<IPurchaseableProduct> s,
                                 std::function<void()> onClose, bool decimalPrice) {
  localize_.Drop();
  product_ = std::move(s);
  subs_ = dynamic_cast<ISubscription*>(product_.get());
  closeCallback = std::move(onClose);
  SetText(Description, WithLineBreaks(LoadLanguage::gettext(subs_->DefaultDescription)));
  const std::string defaultPrice =
      TextFormat::Format("{0} {1}", subs_->DefaultPrize, subs_->DefaultCurrency);
  if (const auto& m = subs_->metadata) {
    SetText(Name, m->localizedTitle);
    if (!m->localizedPriceString.empty())
      SetText(PrizeBtText, m->localizedPriceString);
    else
      SetText(PrizeBtText, decimalPrice
                               ? TextFormat::Format("{0}{1}", m->localizedPrice, m->isoCurrencyCode)
                               : defaultPrice);
  } else {
    // The popup only listens here and sends no localisation request of its own. As in the tile,
    // the lambda holds a bare this and must be dropped before the popup dies.
    localize_.Listen(subs_->OnLocalize_Product, [this] { OnLocalizedProduct(); });
    SetText(Name, subs_->DefaultName);
    SetText(PrizeBtText, defaultPrice);
  }
  if (ExpirationDateLabel) {
    bool shown = false;
    SetText(ExpirationDateLabel, ExpirationText(*subs_, shown));
    // There are three cases: an active subscription with a date shows the root, an inactive one
    // hides it, and an active one without a date leaves the root as it was, with an empty label.
    if (shown)
      SetShown(ExpirationDateRoot, true);
    else if (!subs_->IsSubscriptionActive())
      SetShown(ExpirationDateRoot, false);
  }
  // Activation comes last, so the labels are already filled when the popup appears.
  gameObject()->SetActive(true);
}

void SubscriptionsPopUp::OnLocalizedProduct() {
  if (!subs_ || !subs_->metadata) return;
  SetText(Name, subs_->metadata->localizedTitle);
  // With an empty price string the label keeps the price that Present wrote.
  if (!subs_->metadata->localizedPriceString.empty())
    SetText(PrizeBtText, subs_->metadata->localizedPriceString);
}

void SubscriptionsPopUp::Purchase_Click() {
  if (!product_) return;
  // The video first; on its success, a second later, the report and the bar's purchase.
  VideoFirstBuy::Buy(*this, product_, [self = engine::Ref<SubscriptionsPopUp>(this)](bool ok) {
    if (SubscriptionsPopUp* popup = self.get()) popup->purchase_callback(ok);
  });
}

void SubscriptionsPopUp::PurchaseProduct(std::shared_ptr<IPurchaseableProduct> product) {
  if (!product) return;
  // The report needs the product's id, so it has to come before the pointer is moved into the
  // bar's call. Without a bar the report is still sent, but no purchase starts and the callback
  // does not run.
  Metricas::AddUIInteraction(product->GetId(), Centinelas::CurrentScreenName(), "buy");
  if (CanvasUIUpper* bar = UIUpper.get())
    bar->PurchaseProduct(
        std::move(product),
        std::function<void(bool)>([self = engine::Ref<SubscriptionsPopUp>(this)](bool ok) {
          if (SubscriptionsPopUp* popup = self.get()) popup->purchase_callback(ok);
        }));
}

void SubscriptionsPopUp::purchase_callback(bool success) {
  if (success) PressBack();
}

void SubscriptionsPopUp::Hide() {
  // Only a layout made by Show is destroyed and forgotten; one passed to ShowPromo stays alive and
  // referenced.
  if (engine::GameObject* layout = currentPackUI.get(); layout && destroyPromoUI)
    engine::Destroy(layout);
  if (destroyPromoUI) currentPackUI = nullptr;
  if (DestroyOnClose)
    engine::Destroy(gameObject());
  else
    gameObject()->SetActive(false);
}

void SubscriptionsPopUp::close() {
  // The report comes before Hide, which may destroy this popup. If nothing was ever shown, the id
  // is empty.
  ReportPopupCancel(subs_ ? subs_->Id : std::string(), closeCallback);
  Hide();
}

void SubscriptionsPopUp::PopUp_OnClose() {
  // This way out skips the cancel report and does not pass on closeCallback.
  Hide();
}

engine::Routine<> SubscriptionsPopUp::connect() {
  if (const auto& show = upperBarServices().showConnectingPanel) show();
  // The connecting panel is hidden again even when there is no bar to wait for. No member is used
  // after the wait.
  if (CanvasUIUpper* bar = UIUpper.get()) co_await bar->ConnectToStore(5.0f);
  if (const auto& hide = upperBarServices().hideConnectingPanel) hide();
}

void SubscriptionsPopUp::OnDestroy() {
  localize_.Drop();
}

void SubscriptionsPopUp::describe(engine::TypeBuilder<SubscriptionsPopUp>& t) {
  t.field("PromoParent", &SubscriptionsPopUp::PromoParent)
      .field("UIUpper", &SubscriptionsPopUp::UIUpper)
      .field("PrizeBtText", &SubscriptionsPopUp::PrizeBtText)
      .field("Name", &SubscriptionsPopUp::Name)
      .field("Description", &SubscriptionsPopUp::Description)
      .field("LastChanceText", &SubscriptionsPopUp::LastChanceText)
      .field("DestroyOnClose", &SubscriptionsPopUp::DestroyOnClose)
      .field("ExpirationDateLabel", &SubscriptionsPopUp::ExpirationDateLabel)
      .field("ExpirationDateRoot", &SubscriptionsPopUp::ExpirationDateRoot)
      .method("Purchase_Click", &SubscriptionsPopUp::Purchase_Click)
      .method("Close", &SubscriptionsPopUp::Close);
}
ENGINE_TYPE(SubscriptionsPopUp);

// --- the comparison screen ---

void SubscriptionComparer::Start() {
  if (!UpperUI) UpperUI = engine::FindObjectOfType<CanvasUIUpper>();
  // Data that is already set wins; the manager's list is only the fallback, and without either the
  // tiles are left alone.
  if (!Data)
    if (SubscriptionsManager* m = SubscriptionsManager::Instance()) Data = m->subscriptions;
  if (!Data) return;
  const auto& shown = Data->subscriptions_to_show_comparer;
  // The shorter list sets the limit: three subscriptions and two tiles fill two tiles. Entries are
  // paired by index, so an empty entry leaves its tile untouched instead of moving the later ones
  // up.
  for (size_t i = 0; i < shown.size() && i < items.size(); ++i) {
    SubscriptionItemUI* tile = items[i].get();
    if (!tile || !shown[i]) continue;
    // The aliasing constructor shares ownership with the entry's holder while pointing at the
    // subscription itself, so the tile keeps the asset alive.
    tile->SetPurchaseableItem(
        std::shared_ptr<IPurchaseableProduct>(shown[i].holder(), shown[i].get()));
    tile->gameObject()->SetActive(true);
  }
}

void SubscriptionComparer::describe(engine::TypeBuilder<SubscriptionComparer>& t) {
  t.field("UpperUI", &SubscriptionComparer::UpperUI).field("items", &SubscriptionComparer::items);
}
ENGINE_TYPE(SubscriptionComparer);

// --- the campaign's invitation ---

void PromoPremium::Start() {
  // The invitation starts invisible and deaf to input, and only Check makes it usable.
  if (engine::CanvasGroup* group = mycanvas.get()) {
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
  }
  if (Centinelas::isUserWithbuild156_Subscriptions())
    Check();
  else
    gameObject()->SetActive(false);
}

void PromoPremium::Check() {
  // The saved value must be exactly 1; a missing key reads as 0 and hides the invitation, as does
  // an active premium subscription.
  if (SavedData::LoadInt("mission_8_obj_0", 0) != 1 || Centinelas::IsPremiumSubscriptionActive()) {
    gameObject()->SetActive(false);
    return;
  }
  if (engine::CanvasGroup* group = mycanvas.get()) {
    group->alpha = 1;
    group->interactable = true;
    group->blocksRaycasts = true;
  }
}

void PromoPremium::OnPressInfo() {
  if (CanvasUIUpper* bar = myupper.get()) bar->OpenGoldSubscriptionGold();
}

void PromoPremium::describe(engine::TypeBuilder<PromoPremium>& t) {
  t.field("myupper", &PromoPremium::myupper)
      .field("mycanvas", &PromoPremium::mycanvas)
      .method("OnPressInfo", &PromoPremium::OnPressInfo);
}
ENGINE_TYPE(PromoPremium);

void subscriptionOffer::describe(engine::TypeBuilder<subscriptionOffer>& t) {
  t.field("notificationobj", &subscriptionOffer::notificationobj);
}
ENGINE_TYPE(subscriptionOffer);

// --- the header ---

void SubscriptionControlUI::Start() {
  sm_ = SubscriptionsManager::Instance();
  // The event is static and not tied to this header's lifetime, so the id is kept for OnDestroy to
  // remove the listener.
  listener_ = SubscriptionsManager::OnSubscriptionChanged().AddListener(
      [self = engine::Ref<SubscriptionControlUI>(this)](const std::string& id, bool on) {
        if (SubscriptionControlUI* header = self.get()) header->Sm_OnSubscriptionChanged(id, on);
      });
  refresh();
}

void SubscriptionControlUI::refresh() {
  active = nullptr;
  if (sm_) {
    // The manager's active subscription takes precedence; the locally saved one is asked for only
    // when there is none.
    if (sm_->IsSubscriptionActive())
      active = sm_->GetActiveSubscription();
    else if (SubscriptionsManager::IsLocalSubscriptionActive())
      active = sm_->GetLocalActiveSubscription();
  }
  // A saved local id the list lacks names no subscription.
  if (!active) {
    SetShown(root, false);
    // The popup is closed only if it is open, since close() also sends a cancel report.
    if (SubscriptionsPopUp* p = popup.get(); p && p->gameObject()->activeSelf()) p->close();
    return;
  }
  SetText(TitleLabel, LoadLanguage::gettext(active->ShortName));
  SetShown(root, true);
}

void SubscriptionControlUI::Sm_OnSubscriptionChanged(const std::string& id, bool activated) {
  const ISubscription* s = sm_ ? sm_->GetSubscriptionById(id) : nullptr;
  // Activating the subscription already shown changes nothing, and any other activation makes
  // refresh choose again. A deactivation counts only for the one shown: if A is shown and B ends,
  // the header keeps A.
  if (activated && s != active) {
    refresh();
  } else if (!activated && s && s == active) {
    SetShown(root, false);
    active = nullptr;
  }
}

void SubscriptionControlUI::MoreInfo_OnClick() {
  if (!active || !popup) return;
  Metricas::AddUIInteraction(active->Id, Centinelas::CurrentScreenName(), "info");
  // The pointer shares ownership of the manager's list and points at the active entry, so the
  // popup keeps the list alive. The const_cast is needed because Show takes a non-const product.
  auto product = std::shared_ptr<IPurchaseableProduct>(sm_ ? sm_->subscriptions : nullptr,
                                                       const_cast<ISubscription*>(active));
  popup->Show(product, active->PromoUI, {});
}

void SubscriptionControlUI::OnDestroy() {
  // The reset to -1 keeps a second call from removing the listener again.
  if (listener_ >= 0) SubscriptionsManager::OnSubscriptionChanged().RemoveListener(listener_);
  listener_ = -1;
}

void SubscriptionControlUI::describe(engine::TypeBuilder<SubscriptionControlUI>& t) {
  t.field("root", &SubscriptionControlUI::root)
      .field("TitleLabel", &SubscriptionControlUI::TitleLabel)
      .field("popup", &SubscriptionControlUI::popup)
      .method("MoreInfo_OnClick", &SubscriptionControlUI::MoreInfo_OnClick);
}
ENGINE_TYPE(SubscriptionControlUI);
