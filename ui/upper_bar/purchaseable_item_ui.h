#pragma once
// PurchaseableItemUI: the base of every store tile (pack, offer, gold product, advanced-user pass
// and subscription tiles). A tile is given its product, refreshed, opened and closed; its info
// button raises OnPurchase with the tile (OnPurchaseNotification), so that the panel holding the
// tiles learns which one was opened.

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"

class IPurchaseableProduct;

class PurchaseableItemUI : public engine::Behaviour {
 public:
  engine::Event<PurchaseableItemUI*> OnPurchase;

  virtual void SetPurchaseableItem(std::shared_ptr<IPurchaseableProduct> p) = 0;
  virtual void Refresh() = 0;
  virtual bool CanBeClosed() = 0;
  virtual void Close() = 0;
  virtual void Open() = 0;

  void OnPurchaseNotification() { OnPurchase.Invoke(this); }

  static void describe(engine::TypeBuilder<PurchaseableItemUI>& t);
};
