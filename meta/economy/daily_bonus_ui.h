#pragma once
// The daily bonus popup ("CentinelasPrefabs/CanvasUIDailyBonus"). Show activates it; its days
// are filled from the prize ladders, which come with the daily bonus itself (this edition's data
// lists none yet, so the popup shows no day). Its close button hides it.

#include "engine/core/behaviour.h"
#include "ui/menu_links.h"

class DailyBonusUI : public engine::Behaviour, public IDailyBonusScreen {
 public:
  static constexpr const char* kTemplate = "CentinelasPrefabs/CanvasUIDailyBonus";

  void Show() override;

  static void describe(engine::TypeBuilder<DailyBonusUI>& t);
};
