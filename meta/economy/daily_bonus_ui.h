#pragma once
// The daily bonus popup ("CentinelasPrefabs/CanvasUIDailyBonus"): one cell per regular day of the
// ladder in play and one for its final prize. Show fills the cells from the saved day: days
// before it claimed, its own with the claim button, the next one marked for tomorrow and the rest
// covered. Collect claims the open day through the daily bonus (a reward screen shows the
// prize), then closes the popup.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "ui/menu_links.h"

class DailyBonusUIItem;
struct DailyBonusList;

class DailyBonusUI : public engine::Behaviour, public IDailyBonusScreen {
 public:
  static constexpr const char* kTemplate = "CentinelasPrefabs/CanvasUIDailyBonus";

  std::vector<engine::Ref<DailyBonusUIItem>> items;  // the regular days, then the final prize
  bool DestroyOnClose = false;
  const DailyBonusList* currentDB = nullptr;  // the ladder on show (kept by its asset)

  void Show() override;
  // The claim button: the open day claimed and granted, then the popup closes.
  void Collect();
  // Destroyed when DestroyOnClose is set, else hidden.
  void Close();

  static void describe(engine::TypeBuilder<DailyBonusUI>& t);
};
