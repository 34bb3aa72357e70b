#pragma once
// GoldPanelUI: the gold store panel of the upper bar. The bar opens it, then, once connected to
// the store, gives it the gold products and lets it load its items for the time; back closes the
// product the player selected first, then the panel. The tiles of the strip (gold products,
// packs, offers, passes, subscriptions) come with the store's screens; until they exist the strip
// holds none, and the scroll requests to a tile that was not built do nothing.

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace engine {
class GameObject;
class ScrollRect;
}  // namespace engine
class CanvasUIUpper;
class VIPBottomMenuUI;

// A tile of the strip as the panel closes it: a tile with its information popup open cannot
// simply close, and closes the popup instead.
class IGoldPanelItem {
 public:
  virtual ~IGoldPanelItem() = default;
  virtual bool CanBeClosed() = 0;
  virtual void Close() = 0;
};

class GoldPanelUI : public engine::Behaviour, public IUpperBarGoldPanel {
 public:
  engine::Ref<CanvasUIUpper> UpperUI;  // found in the scene when not set
  engine::Ref<VIPBottomMenuUI> BottomMenu;
  bool loadlocally = true;  // load a missing catalogue from the resources
  engine::Ref<engine::ScrollRect> Scroll;
  engine::Ref<engine::GameObject> OutAnim;  // the closing animation, activated on close
  std::shared_ptr<const GoldPurchasesList> goldproducts;
  // The tile that last reported itself selected.
  engine::InterfaceRef<IGoldPanelItem> currentItemSelected;

  void Open() override;
  bool Close() override;
  void SetGoldProducts(std::shared_ptr<const GoldPurchasesList> products) override;
  void LoadIAPs(engine::DateTime now, bool internetTime) override;
  void GotoGoldProducts() override;
  void GotoAdvancedUserGold() override;
  void GotoGoldSubscription() override;
  // Refreshes the tiles and opens the VIP bottom menu when it is hidden.
  void Refresh();
  // The tiles' selection report.
  void PurchaseableItem_OnSelected(IGoldPanelItem* tile);

  void Awake() override;
  static void describe(engine::TypeBuilder<GoldPanelUI>& t);

 private:
  engine::Routine<> ScrollToTheEnd();
};
