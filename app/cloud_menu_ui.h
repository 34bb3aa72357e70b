#pragma once
// The cloud storage screen of the options. This edition sets no remote store, so the screen only
// tells the player that cloud storage is unavailable: it changes no data and never asks for the
// scene to be reloaded. Show activates it; its close button hides it.

#include "engine/core/behaviour.h"
#include "ui/menu_links.h"

class CloudMenuUI : public engine::Behaviour, public ICloudStorageScreen {
 public:
  void Show() override;
  // Set when the screen changed the player's data and the scene must be reloaded.
  bool ReloadScene() const override { return reloadScene_; }

  static void describe(engine::TypeBuilder<CloudMenuUI>& t);

 private:
  bool reloadScene_ = false;
};
