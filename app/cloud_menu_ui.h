#pragma once
// The cloud storage screen of the options. This edition sets no remote store, so the screen only
// tells the player that cloud storage is unavailable: it changes no data and never asks for the
// scene to be reloaded. Show activates it; its close button hides it.
//
// handleCardsDownloadFailure is the menu's own failure loop of a card-collection download: the
// application manager's dialogs, its reloads and waits run on the menu, and a store still busy
// after a wait offers WAIT or CONTINUE (which switches the cloud off for the run).

#include "core/cards/combined_data_cards.h"
#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "ui/menu_links.h"

class CloudMenuUI : public engine::Behaviour, public ICloudStorageScreen {
 public:
  void Show() override;
  // Set when the screen changed the player's data and the scene must be reloaded.
  bool ReloadScene() const override { return reloadScene_; }
  // Yields true when the (refreshed) record can be used.
  engine::Routine<bool> handleCardsDownloadFailure(DataCardsLoadingResult& req);

  static void describe(engine::TypeBuilder<CloudMenuUI>& t);

 private:
  bool reloadScene_ = false;
};
