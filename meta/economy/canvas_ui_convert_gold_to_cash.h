#pragma once
// canvasuiconvertgoldtocash: the dialog that pays a cash shortfall with gold
// ("CentinelasPrefabs/CanvasUIConvertMoneyGold"), 500 cash per gold rounded up
// (Centinelas::TASA_CONVERSION_GOLD_TO_CASH, in single precision), and then completes the
// purchase that was short of cash: today a skill card's cash upgrade, which creates the dialog.
// Short of gold, the upper bar's gold store opens and the dialog closes; without a bar nothing
// happens. It closes by destroying itself (DestroyOnClose) or hiding.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "meta/cards/gold_to_cash_exchange.h"

namespace engine {
class Text;
template <class C>
class TypeBuilder;
}  // namespace engine

class canvasuiconvertgoldtocash : public engine::Behaviour, public IGoldToCashExchange {
 public:
  engine::Ref<engine::Text> title, priceText;
  int monedas = 0;  // the missing cash
  int gold = 0;     // its gold price
  engine::Ref<SkillUI> skillcard;
  std::string area;
  bool DestroyOnClose = true;

  void SetArea(const std::string& newarea) override { area = newarea; }
  void UpdateInfo(int monedasneeded, SkillUI* cardi) override;
  // The exchange button.
  void Purchase();
  void Cancel();

  static void describe(engine::TypeBuilder<canvasuiconvertgoldtocash>& t);
};
