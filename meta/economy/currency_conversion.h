#pragma once
// CurrencyConversion: the small dialog that turns a leftover balance into a reward: the scraps a
// player holds when the market opens, the cups when the tournament screen opens. It shows the
// balance, the prize (the balance times FactorConversion, at most MAX_PRIZE_QTY) and
// "CURRENCY_CONVERSION_1"; accepting takes the balance and opens the reward screen with one card
// (CardId) of the prize's quantity, stored as a pending reward by the screen's own save, so the
// balance leaves and the prize arrives in one write. Closing keeps the balance.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

class CurrencyConversion : public engine::Behaviour {
 public:
  static constexpr const char* kContentKey = "CURRENCY_CONVERSION_1";

  engine::Ref<engine::Text> CupsQty, MoneyQty, Content;
  int CardId = 991;
  int FactorConversion = 1;
  int prizeQty = 0;
  std::string currency2ConvertName;  // the saved balance the conversion takes
  int currency2CovertQty = 0;
  int MAX_PRIZE_QTY = 50000;

  void Show(const std::string& currencyName, int currencyQty);
  // The accept button.
  void GetRewardsConversion();
  void Close();

  static void describe(engine::TypeBuilder<CurrencyConversion>& t);
};
