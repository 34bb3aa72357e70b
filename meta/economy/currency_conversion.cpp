/*
 * Offers a balance in Show and converts it in GetRewardsConversion. The currency name and prizeQty
 * hold the offer between the two, so Show has to run before the accept button is used. The
 * conversion opens the reward screen, takes the balance, hands over the prize, reports it and
 * closes the dialog, in that order.
 */
#include "meta/economy/currency_conversion.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/text_format.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/reward_screen_factory.h"
#include "services/analytics/metricas.h"
#include "services/analytics/my_transaction.h"

namespace {
void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}

// Takes the balance held under `key`: the two balances go through their own accounts, so that
// the upper bar's counters hear of it; any other key is set to 0.
void TakeBalance(const std::string& key) {
  if (key == "scrap") {
    Centinelas::quitascraps(Centinelas::scrap());
  } else if (key == "cups") {
    Centinelas::quitacups(Centinelas::cups());
  } else {
    SavedData::SaveInt(key, 0);
  }
}
}  // namespace

// Pass the whole balance held under currencyName: accepting takes all of it, whatever quantity was
// shown here.
void CurrencyConversion::Show(const std::string& currencyName, int currencyQty) {
  currency2ConvertName = currencyName;
  currency2CovertQty = currencyQty;
  // Multiplied in 64 bits so that a large balance can't overflow before the limit applies: 3000000
  // times 1000 is beyond an int but ends as 50000 with the default limit. A negative product
  // becomes 0.
  const int64_t prize = int64_t{currencyQty} * FactorConversion;
  prizeQty = static_cast<int>(std::clamp<int64_t>(prize, 0, MAX_PRIZE_QTY));
  SetLabel(CupsQty, std::to_string(currencyQty));
  SetLabel(MoneyQty, std::to_string(prizeQty));
  SetLabel(Content, TextFormat::Format(LoadLanguage::gettext(kContentKey), currencyQty));
  // Shown last, with its labels already filled.
  gameObject()->SetActive(true);
}

void CurrencyConversion::GetRewardsConversion() {
  CanvasUIRecompensa* screen = CreateRewardScreen("CurrencyConversion");
  if (!screen) return;  // the balance stays for the next offer
  // Has to come before the cards are created, because the screen's save then stores the lowered
  // balance together with the prize.
  TakeBalance(currency2ConvertName);
  // One pair of card id and quantity.
  const std::vector<std::pair<int, int>> idqty = {{CardId, prizeQty}};
  screen->CreateSortedCardsFromClosedList(idqty);
  MyTransaction t;
  // Only the report depends on finding the card; if the id is unknown, the transaction goes out
  // without this entry.
  if (const DataCard* card = LoadCartas::GetCardById(CardId)) {
    std::vector<SortedCards> cards(1);
    cards[0].card_info = card;
    cards[0].num_cards = prizeQty;
    Metricas::FillTransaction(cards, 1, t);
  }
  Metricas::AddReward("SCRAPS_CONVERSION", "scrap_conversion", t);
  gameObject()->SetActive(false);
}

void CurrencyConversion::Close() {
  // Takes nothing; the offer's fields keep their values until the next Show.
  gameObject()->SetActive(false);
}

void CurrencyConversion::describe(engine::TypeBuilder<CurrencyConversion>& t) {
  using C = CurrencyConversion;
  t.field("CupsQty", &C::CupsQty)
      .field("MoneyQty", &C::MoneyQty)
      .field("Content", &C::Content)
      .field("CardId", &C::CardId)
      .field("FactorConversion", &C::FactorConversion)
      .field("MAX_PRIZE_QTY", &C::MAX_PRIZE_QTY)
      .method("GetRewardsConversion", &C::GetRewardsConversion)
      .method("Close", &C::Close);
}
ENGINE_TYPE(CurrencyConversion);
