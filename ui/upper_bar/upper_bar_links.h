#pragma once
// What the upper bar reaches of the folders above ui/ (the economy and store panels of
// meta/economy and meta/store, the screen controllers of every menu scene, the application
// manager and the loading screen of app/) without including them:
//
// - small interfaces that those components implement; the bar's template binds the panels to
//   its fields by them (engine::InterfaceRef), and the bar finds the screen controllers of its
//   scene by IUpperBarScreen;
// - UpperBarServices, a table of the static services it calls, which app/ installs after every
//   engine reset (app/upper_bar_services.cpp). An entry left empty gives the neutral answer
//   named beside it, so the bar runs in a scene or a test without them.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/date_time.h"
#include "ui/upper_bar/i_back_button_handler.h"
#include "ui/upper_bar/purchaseable_product.h"

struct GoldPurchasesList;
struct OffersPackList;

// --- the screen controllers of the bar's scene ---

// The kinds of screen the bar's tabs and counters depend on: the tournament, skills, market,
// main-menu, campaign-map and event screens. The mission controller is found through IMission.
enum class UpperBarScreenKind { Tournament, Skills, Market, MainMenu, Missions, EventMenu };

// A screen controller of a menu scene; the bar looks its scene's controllers up by this
// interface when it starts (the first of each kind).
class IUpperBarScreen {
 public:
  virtual ~IUpperBarScreen() = default;
  virtual UpperBarScreenKind upperBarScreenKind() const = 0;
};

// The campaign map, whose mission the inner screens' campaign button deselects.
class IUpperBarMissionMap {
 public:
  virtual ~IUpperBarMissionMap() = default;
  virtual void DeSelectMission() = 0;
};

// --- the bar's panels (components of its template) ---

// The gold store; open while its object is active.
class IUpperBarGoldPanel {
 public:
  virtual ~IUpperBarGoldPanel() = default;
  // Shows and refreshes the panel (and opens the VIP bottom menu).
  virtual void Open() = 0;
  // Closes the selected product and answers false when one is selected that cannot simply
  // close; otherwise closes the panel and answers true.
  virtual bool Close() = 0;
  virtual void SetGoldProducts(std::shared_ptr<const GoldPurchasesList> products) = 0;
  // Builds the panel's items for the time given.
  virtual void LoadIAPs(engine::DateTime now, bool internetTime) = 0;
  virtual void GotoGoldProducts() = 0;
  virtual void GotoAdvancedUserGold() = 0;
  virtual void GotoGoldSubscription() = 0;
};

// The VIP levels panel; open while its object is active.
class IUpperBarVipPanel {
 public:
  virtual ~IUpperBarVipPanel() = default;
  virtual void OpenPanel() = 0;
  virtual void Close() = 0;
};

// The bottom menu the VIP and gold panels share.
class IUpperBarVipBottomMenu {
 public:
  virtual ~IUpperBarVipBottomMenu() = default;
  virtual void Close() = 0;
};

// A refill panel (energy, tickets or event tickets).
class IUpperBarFillPanel {
 public:
  virtual ~IUpperBarFillPanel() = default;
  virtual void Open(std::function<void()> callback) = 0;
  virtual void Close() = 0;
  virtual bool isOpened() const = 0;
};

// The achievements (daily tasks) panel, a back handler whose back closes it.
class IUpperBarDailyRewards : public IBackButtonHandler {
 public:
  // Loads the tasks once, resetting them when a new day has begun.
  virtual void LoadRewards() = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // A task is complete and not claimed (marking the ones that just became complete).
  virtual bool HasPendingRewards() = 0;
};

// The advanced-pass control of the bar.
class IUpperBarAUControl {
 public:
  virtual ~IUpperBarAUControl() = default;
  virtual void CheckAU() = 0;
};

// The purchase error panel: the error text, and the product its retry buys again.
class IUpperBarPurchaseError {
 public:
  virtual ~IUpperBarPurchaseError() = default;
  virtual void Show(const std::string& error, std::shared_ptr<IPurchaseableProduct> product) = 0;
};

// The rank-up overlay the bar creates for an experience gain that crosses a rank.
class IUpperBarRankOverlay {
 public:
  virtual ~IUpperBarRankOverlay() = default;
  virtual void SetDestroyOnContinue(bool destroy) = 0;
};

// --- the services above ui/ ---

struct UpperBarServices {
  // The scene's loading screen shown opaque; false (nothing shown) when the scene has none.
  std::function<bool()> showLoadingScreen;
  // The application manager's counted connecting panel and its native pop-up flag. Unset:
  // nothing.
  std::function<void()> showConnectingPanel;
  std::function<void()> hideConnectingPanel;
  std::function<void(bool inFront)> setNativePopupOnForeground;
  // Adds to a daily-task counter of the saved store. Unset: nothing counted.
  std::function<void(std::string_view counter, int value)> addDailyValue;
  // A crate of the crate timer is ready (it is then kept as pending), and its kind (1 rare,
  // 2 epic, other values common). Unset: no crate.
  std::function<bool()> newCrateAvailable;
  std::function<int()> pendingCrate;
  // The purchaser. Unset: there is none; a purchase answers kNoStore.
  std::function<bool()> hasPurchaser;
  std::function<void()> initializePurchasing;
  std::function<bool()> isPurchaserConnecting;
  std::function<void(const std::string& productId,
                     std::function<void(const std::string& error)> answer)>
      buyProductID;
  // Listens to the purchaser's pending purchases; answers an id for the removal.
  std::function<int(std::function<void()> listener)> addPendingPurchaseListener;
  std::function<void(int id)> removePendingPurchaseListener;
  // The gold products and the offers. Unset: none.
  std::function<std::shared_ptr<const GoldPurchasesList>()> loadGoldProducts;
  std::function<std::shared_ptr<const OffersPackList>()> loadOffers;
  // The id of the first offer to announce at `now`: the first pack unlocked whose next pack is
  // not available, when its current offer is available. Unset: none.
  std::function<std::optional<std::string>(const OffersPackList& offers, engine::DateTime now,
                                           bool internetTime)>
      availableOfferId;

  // The error a purchase answers without a purchaser.
  static constexpr const char* kNoStore = "The store is not available";
};

// The installed services; emptied by the engine reset, after which app/ installs them again.
UpperBarServices& upperBarServices();
