/*
 * Registers the store tile base with the engine and exposes its notification method by name.
 */
#include "ui/upper_bar/purchaseable_item_ui.h"

#include "engine/registry/type_builder.h"

void PurchaseableItemUI::describe(engine::TypeBuilder<PurchaseableItemUI>& t) {
  t.method("OnPurchaseNotification", &PurchaseableItemUI::OnPurchaseNotification);
}
ENGINE_TYPE(PurchaseableItemUI);
