#pragma once
// One card line of a product: a pack's content line, a shop card item's card. Currencies are
// cards whose rarity code names them. A line's quantity can come from the saved store: when
// `variableQuantity` names a saved int above 0, that value is granted instead of `Quantity`.

#include <string>

#include "ui/upper_bar/purchaseable_product.h"

namespace engine {
template <class T>
class TypeBuilder;
}
class DataCard;

struct PurchaseableCard {
  int Card = 0;  // the card's id
  int Quantity = 0;
  std::string variableQuantity;                  // a saved int that replaces Quantity when above 0
  PurchaseType Type = PurchaseType::CONSUMABLE;  // carried by the data, not read

  const DataCard* card() const;
  // What the line grants now.
  int GrantedQuantity() const;

  static void describe(engine::TypeBuilder<PurchaseableCard>& t);
};
