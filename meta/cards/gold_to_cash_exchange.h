#pragma once
// What a skill card reaches of the gold-to-cash exchange dialog
// ("CentinelasPrefabs/CanvasUIConvertMoneyGold"), which lives above this folder (meta/economy's
// canvasuiconvertgoldtocash implements it): the card finds it on the dialog it creates.

#include <string>

class SkillUI;

class IGoldToCashExchange {
 public:
  static constexpr const char* kTemplate = "CentinelasPrefabs/CanvasUIConvertMoneyGold";

  virtual ~IGoldToCashExchange() = default;
  // The analytics area of the exchange ("skill", "market").
  virtual void SetArea(const std::string& area) = 0;
  // Offers the missing cash for gold; once exchanged the card's cash upgrade runs again.
  virtual void UpdateInfo(int monedasneeded, SkillUI* cardi) = 0;
};
