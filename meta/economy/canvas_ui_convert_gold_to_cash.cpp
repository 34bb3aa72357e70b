/*
 * Prices a cash shortfall in gold and, once the player accepts, trades that gold for the missing
 * cash and resumes the purchase that was waiting. The UpdateInfo forms note who asked and end in
 * SetPrice, which fixes the two amounts Purchase later moves, so one of them has to run before
 * Purchase. A completed exchange leaves through Cancel.
 */
#include "meta/economy/canvas_ui_convert_gold_to_cash.h"

#include <cmath>
#include <string>

#include "core/centinelas.h"
#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "meta/cards/skill_ui.h"
#include "meta/economy/market_controller.h"
#include "services/analytics/metricas.h"
#include "services/analytics/my_transaction.h"
#include "ui/upper_bar/canvas_ui_upper.h"

void canvasuiconvertgoldtocash::UpdateInfo(int monedasneeded, SkillUI* cardi) {
  Metricas::AddUIInteraction("goldtocash", Centinelas::ScreenName(Centinelas::CurrentScreen()),
                             "show");
  skillcard = cardi;
  marketcontroller5 = nullptr;
  SetPrice(monedasneeded);
}

void canvasuiconvertgoldtocash::UpdateInfo(int monedasneeded) {
  Metricas::AddUIInteraction("goldtocash", Centinelas::ScreenName(Centinelas::CurrentScreen()),
                             "show");
  skillcard = nullptr;
  marketcontroller5 = nullptr;
  SetPrice(monedasneeded);
}

void canvasuiconvertgoldtocash::UpdateInfo(int monedasneeded, MarketController* mark, int) {
  skillcard = nullptr;
  marketcontroller5 = mark;
  SetPrice(monedasneeded);
}

void canvasuiconvertgoldtocash::SetPrice(int monedasneeded) {
  monedas = monedasneeded;
  // Rounding up charges a full gold for any started block: 1200 cash at 500 per gold is 2.4, so
  // the price is 3, and 1 missing cash costs 1.
  gold = static_cast<int>(
      std::ceil(static_cast<float>(monedasneeded) * Centinelas::TASA_CONVERSION_GOLD_TO_CASH));
  if (engine::Text* price = priceText.get()) price->text = std::to_string(gold);
  if (engine::Text* question = title.get())
    question->text = LoadLanguage::gettext("You don't have enough Cash, exchange") +
                     " <color=#FAAC13FF>" + std::to_string(gold) + " " +
                     LoadLanguage::gettext("Gold") + "</color> " +
                     LoadLanguage::gettext("to complete this purchase?");
}

void canvasuiconvertgoldtocash::Purchase() {
  CanvasUIUpper* bar = CanvasUIUpper::instance();
  if (Centinelas::gold() < gold) {
    if (!bar) return;
    bar->ShowGoldPanel();
    Cancel();
    return;
  }
  MyTransaction t;
  t.paid = TradeCurrency{"Gold", "PREMIUM", gold, true};
  // The credit is the shortfall itself, not the worth of the gold: in the 1200 case 3 gold leave
  // and 1200 cash arrive, not 1500.
  t.currencies.push_back({"Money", "GRIND", monedas, true});
  Metricas::AddTransaction("refill", area, "PURCHASE", t);
  if (bar) {
    bar->QuitaGold(gold);
    bar->AddMoney(monedas);
  } else {
    Centinelas::quitagold(gold);
    Centinelas::addcoins(monedas);
  }
  // The waiting purchase resumes after the balances have changed, because it needs the cash just
  // added. At most one pointer is set, since each UpdateInfo form clears the other.
  if (MarketController* market = marketcontroller5.get()) market->Button_Buy_5();
  if (SkillUI* card = skillcard.get()) card->Press_Upgrade_by_Money();
  Cancel();
}

void canvasuiconvertgoldtocash::Cancel() {
  if (DestroyOnClose)
    engine::Destroy(gameObject());
  else
    gameObject()->SetActive(false);
  // A finished Purchase passes here too, so its dialog also logs this event.
  Metricas::AddUIInteraction("goldtocash", Centinelas::ScreenName(Centinelas::CurrentScreen()),
                             "cancel");
}

void canvasuiconvertgoldtocash::describe(engine::TypeBuilder<canvasuiconvertgoldtocash>& t) {
  using C = canvasuiconvertgoldtocash;
  t.field("title", &C::title)
      .field("priceText", &C::priceText)
      .field("DestroyOnClose", &C::DestroyOnClose)
      .method("Purchase", &C::Purchase)
      .method("Cancel", &C::Cancel);
}
ENGINE_TYPE(canvasuiconvertgoldtocash);
