#pragma once
// canvasuiconvertgoldtocash: the dialog that pays a cash shortfall with gold
// ("CentinelasPrefabs/CanvasUIConvertMoneyGold"), 500 cash per gold rounded up
// (Centinelas::TASA_CONVERSION_GOLD_TO_CASH, in single precision), and then completes the
// purchase that was short of cash: a skill card's cash upgrade or the market's five-crate
// purchase, whichever created the dialog (the scrap market's own dialog completes nothing: the
// player buys the item again with the cash now held).
// Short of gold, the upper bar's gold store opens and the dialog closes; without a bar nothing
// happens. It closes by destroying itself (DestroyOnClose) or hiding.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "meta/cards/gold_to_cash_exchange.h"

class MarketController;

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
  engine::Ref<MarketController> marketcontroller5;
  std::string area;
  bool DestroyOnClose = true;

  void SetArea(const std::string& newarea) override { area = newarea; }
  void UpdateInfo(int monedasneeded, SkillUI* cardi) override;
  void UpdateInfo(int monedasneeded);
  // The market's form sends no analytics event; `value` is not read.
  void UpdateInfo(int monedasneeded, MarketController* mark, int value);
  // The exchange button.
  void Purchase();
  void Cancel();

  static void describe(engine::TypeBuilder<canvasuiconvertgoldtocash>& t);

 private:
  void SetPrice(int monedasneeded);
};
