#pragma once
// What the menu screens of ui/ (the main menu, the options screen) reach of the folders above
// ui/ (the reward screen and the daily bonus of meta/economy, the cloud storage screen of app/)
// without including them: small interfaces that those components implement, found on a created
// template or bound to a screen's fields (engine::InterfaceRef).

#include <string>
#include <vector>

class DataCard;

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
