#pragma once
// What the menu screens of ui/ (the main menu, the options screen) reach of the folders above
// ui/ without including them:
//
// - small interfaces that the components above implement (the reward screen and the daily bonus
//   popup of meta/economy, the cloud storage screen of app/), found on a created template or
//   bound to a screen's fields (engine::InterfaceRef);
// - MenuServices, a table of the static services they call (the pending rewards and the daily
//   bonus of meta/economy, the application manager of app/, the purchaser of meta/store), which
//   app/ installs after every engine reset (app/menu_services.cpp), as it installs the upper
//   bar's (ui/upper_bar/upper_bar_links.h, whose loading screen, connecting panel and purchaser
//   connection the menus use too). An entry left empty gives the neutral answer named beside it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/platform/date_time.h"
#include "services/analytics/my_transaction.h"

class DataCard;
class DialogModal;
class ErrorUI;
class MainMenuController;

// The reward screen ("CentinelasPrefabs/CanvasUIRecompensa").
class IRewardScreen {
 public:
  virtual ~IRewardScreen() = default;
  // Shows and grants the amounts above 0 (in this order: money, the three golds, cups, energy,
  // tickets, event tickets, VIP points), then `cards`, each with the count at its position in
  // `quantities`.
  virtual void CreateSortedCardsFromClosedList(int money, int gold, int gold2, int gold3, int cups,
                                               int energy, int tickets, int eventtickets,
                                               int vippoints,
                                               const std::vector<const DataCard*>& cards,
                                               const std::vector<int>& quantities) = 0;
  // Opens the crate of type `tipocofrePrevio` of the crate definitions at the resource path
  // `crates`. False, with nothing shown or granted, when they do not load or hold no such crate.
  virtual bool CreateSorterCardsFromCofre(const std::string& crates, int tipocofrePrevio,
                                          bool ispaid) = 0;
};

// An offer of the result screen that wakes when the screen shows: the piggy bank's gold
// (meta/economy/piggybank) and the starter pack (meta/store/StarterPackBuyOnCanvasFinal).
class IResultScreenOffer {
 public:
  virtual ~IResultScreenOffer() = default;
  virtual void Activate(int totalstars) = 0;
};

// The offer bound to the result screen by hand (the revenge pack), reopened by its button.
class IManualOffer {
 public:
  virtual ~IManualOffer() = default;
  virtual void ReOpenOffer() = 0;
};

// What the result screen's continue hands the reward screen of a mission.
struct MissionRewardRequest {
  std::string invokerScene;  // "CAMPAIGN" or "EVENT"
  std::string mission;       // the mission's id
  bool showretry = false;    // offer a retry priced at the mission's energy
  bool hardmode = false;
  bool secondary = false;  // deal a secondary mission's cards
  int cards = 0;           // the stars: the cards dealt
  bool completed = false;
  int chapter = 0;
};

// A card's detail popup opened from a card tile outside the card screens (the briefing's reward
// strip): the character popup ("CentinelasPrefabs/CanvasUIDetailPersonaje") without its continue
// and select buttons, or the card popup ("CentinelasPrefabs/CanvasUICardDetailMissions").
class ICardDetailPopup {
 public:
  virtual ~ICardDetailPopup() = default;
  virtual void ShowCardDetail(const DataCard* card) = 0;
};

// The events screen that opened the briefing for one of its missions: its start spends an event
// ticket and loads the mission.
class IEventMenu {
 public:
  virtual ~IEventMenu() = default;
  virtual void StartMission() = 0;
};

// The daily bonus popup of the main menu ("CentinelasPrefabs/CanvasUIDailyBonus").
class IDailyBonusScreen {
 public:
  virtual ~IDailyBonusScreen() = default;
  virtual void Show() = 0;
};

// The cloud storage screen that the options open.
class ICloudStorageScreen {
 public:
  virtual ~ICloudStorageScreen() = default;
  virtual void Show() = 0;
  // The screen changed the player's data: the scene must be reloaded once the options close.
  virtual bool ReloadScene() const = 0;
};

// The main menu's news ticker (meta/store's CarruselNews): its news by index.
class INewsTicker {
 public:
  virtual ~INewsTicker() = default;
  virtual int NewsCount() const = 0;
  // Appends a news (a text and the scene a tap opens).
  virtual void AddNewNotification(const std::string& text, const std::string& destination) = 0;
  // An index outside the list is ignored.
  virtual void RemoveNewsNotification(int index) = 0;
  virtual void SetNewsText(int index, const std::string& text) = 0;
};

// The main menu's event and tournament tiles, whose event definitions, tournament calendar and
// player records belong to meta/tournaments. The menu makes one when it starts and hands itself
// to every call; the tiles read and write the menu's fields.
class IMainMenuTiles {
 public:
  virtual ~IMainMenuTiles() = default;
  // The event tile, recomputed from the event definitions and their saved states.
  virtual void checkEvents(MainMenuController& menu) = 0;
  // The events entry: the tile's event opened by its saved state.
  virtual void GotoEvents(MainMenuController& menu) = 0;
  // The tournament loader: the internet time, the windows and the open or next tournament.
  virtual engine::Routine<> updateTournaments(MainMenuController& menu) = 0;
  // The open or next tournament at the UTC time `now`: its index (-1 without definitions).
  virtual int updateCurrentTournamentTime(MainMenuController& menu, engine::DateTime now) = 0;
  // The tournament label at the UTC time `now`, switching tournaments past a window's bound.
  virtual void updateTournamentCountdown(MainMenuController& menu, engine::DateTime now) = 0;
  // The tournament badge and the menu's news.
  virtual void CheckTournamentNotifications(MainMenuController& menu) = 0;
  virtual void showClaimTournamentsRewardsNotification(MainMenuController& menu) = 0;
};

struct MenuServices {
  // The pending rewards: some wait (unset: none); show up to five on the reward screen and answer
  // whether it opened (unset: false).
  std::function<bool()> existsPendingRewards;
  std::function<bool()> showPendingRewards;
  // The daily bonus. Unset: the player has none, nothing is checked or advanced, the day's prize
  // counts as claimed.
  std::function<bool()> isUserWithDailyBonus;
  std::function<void()> checkDailyBonusBoost;
  std::function<void()> updateDailyBonus;
  std::function<bool()> isDailyBonusPrizeGranted;
  // An offer pop-up is in the scene (the daily bonus then waits). Unset: none.
  std::function<bool()> isOfferPopUpPresent;
  // The application manager, made on first use; its shared question and error dialogs (unset or
  // missing: null); its remote storage set-up (unset: nothing to wait for).
  std::function<void()> touchApplicationManager;
  std::function<DialogModal*()> modalDialog;
  std::function<ErrorUI*()> errorDialog;
  std::function<engine::Routine<>()> initRemoteStorage;
  // The purchaser: initialised, its last error (empty for none), and its restore of purchases.
  // Unset: not initialised, no error, nothing to restore.
  std::function<bool()> isPurchaserInitialized;
  std::function<std::string()> purchaserLastError;
  std::function<engine::Routine<>()> restorePurchases;
  // The scene's loading screen, opaque, with or without tips; false when the scene has none
  // (unset: none).
  std::function<bool(bool withTips)> showLoadingScreen;
  // The title of the running event mission (unset: empty).
  std::function<std::string()> eventName;
  // The reward screen of a mission result, made and dealt (its cards: the request's), answering
  // the cards dealt in order; nullopt when no reward screen could be made (unset: none).
  std::function<std::optional<std::vector<SortedCards>>(const MissionRewardRequest& request)>
      openMissionRewards;
  // The main menu's event and tournament tiles (unset: none; the tiles stay hidden and no
  // tournament is available).
  std::function<std::unique_ptr<IMainMenuTiles>()> makeMainMenuTiles;
};

// The installed services; emptied by the engine reset, after which app/ installs them again.
MenuServices& menuServices();
