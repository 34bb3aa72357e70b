/*
 * Shows the purchase error dialog, reports its opening and closing to analytics, and can start the
 * purchase again. Show stores the product and Close leaves it in place. OnRetry depends on that,
 * as it closes the dialog first and then hands the same product to the upper bar.
 */
#include "meta/store/purchase_error_ui.h"

#include "core/centinelas.h"
#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "services/analytics/metricas.h"
#include "ui/upper_bar/canvas_ui_upper.h"

void PurchaseErrorUI::Awake() {
  if (!UpperUI) UpperUI = engine::FindObjectOfType<CanvasUIUpper>();
}

void PurchaseErrorUI::Show(const std::string& error,
                           std::shared_ptr<IPurchaseableProduct> product) {
  p = std::move(product);
  if (engine::Text* t = TitleText.get()) t->SetText(LoadLanguage::gettext("PURCHASE ERROR"));
  if (engine::Text* t = ContentText.get()) t->SetText(error);
  gameObject()->SetActive(true);
  Metricas::AddUIInteraction("purchaseerror", Centinelas::CurrentScreenName(), "show");
}

void PurchaseErrorUI::Close() {
  gameObject()->SetActive(false);
  // Without a product the event carries an empty id. OnRetry passes through here too, so a retry
  // is also reported as "cancel".
  Metricas::AddUIInteraction(p ? p->GetId() : std::string(), Centinelas::CurrentScreenName(),
                             "cancel");
}

void PurchaseErrorUI::OnRetry() {
  Close();
  CanvasUIUpper* bar = UpperUI.get();
  // The bar's own instance is the fallback when the reference is empty. With no bar or no product,
  // a retry just closes the dialog.
  if (!bar) bar = CanvasUIUpper::instance();
  if (bar && p) bar->PurchaseProduct(p);
}

void PurchaseErrorUI::describe(engine::TypeBuilder<PurchaseErrorUI>& t) {
  t.field("UpperUI", &PurchaseErrorUI::UpperUI)
      .field("TitleText", &PurchaseErrorUI::TitleText)
      .field("ContentText", &PurchaseErrorUI::ContentText)
      .method("Close", &PurchaseErrorUI::Close)
      .method("OnRetry", &PurchaseErrorUI::OnRetry);
}
ENGINE_TYPE(PurchaseErrorUI);
