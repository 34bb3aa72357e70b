#pragma once
// The VIP levels panel of the upper bar and the bottom menu it shares with the gold store. Both
// are open while their objects are active; their closing animations end with them hidden. The
// levels and their rewards come with the VIP screens.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "ui/upper_bar/upper_bar_links.h"

class VipsPanelUI : public engine::Behaviour, public IUpperBarVipPanel {
 public:
  void OpenPanel() override;
  // Starts the closing animation.
  void Close() override;

  static void describe(engine::TypeBuilder<VipsPanelUI>& t);
};

class VIPBottomMenuUI : public engine::Behaviour, public IUpperBarVipBottomMenu {
 public:
  void Open();
  void Close() override;

  static void describe(engine::TypeBuilder<VIPBottomMenuUI>& t);
};
