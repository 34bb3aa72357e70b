/*
 * Resolves a product's card line against the card catalogue and the saved store on every call, so
 * neither the card nor the quantity is cached here.
 */
#include "meta/economy/purchaseable_card.h"

#include "core/cards/load_cartas.h"
#include "core/saved_data.h"
#include "engine/registry/type_builder.h"

const DataCard* PurchaseableCard::card() const {
  return LoadCartas::GetCardById(Card);
}

int PurchaseableCard::GrantedQuantity() const {
  if (!variableQuantity.empty()) {
    // With Quantity 10, a saved 25 grants 25, while a saved 0, a negative or a missing value
    // grants 10.
    const int saved = SavedData::LoadInt(variableQuantity, 0);
    if (saved > 0) return saved;
  }
  return Quantity;
}

void PurchaseableCard::describe(engine::TypeBuilder<PurchaseableCard>& t) {
  engine::enum_names<PurchaseType>({{"CONSUMABLE", 0}, {"SUBSCRIPTION", 1}, {"NONCONSUMABLE", 2}});
  t.field("Card", &PurchaseableCard::Card)
      .field("Quantity", &PurchaseableCard::Quantity)
      .field("variableQuantity", &PurchaseableCard::variableQuantity)
      .field("Type", &PurchaseableCard::Type);
}
ENGINE_TYPE(PurchaseableCard);
