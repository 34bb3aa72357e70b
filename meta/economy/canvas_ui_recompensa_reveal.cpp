// Picking and granting on the reward screen: a free pick, the reveal and grant of the next entry
// on the widget tapped, the extra openings for a video or gold, and the grant of one entry where
// no screen is shown.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/ui/graphic.h"
#include "meta/cards/carta_ui.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/rewards_helper.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/ftue_metrics.h"
#include "services/analytics/metricas.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using Rareza = DataCard::_tiposrareza;
using Categoria = DataCard::_categoria;

// The currencies, energy and tickets of an entry, through the upper bar's counters when there is
// one, else to the balances; the other kinds give no balance.
void GrantBalance(CanvasUIUpper* bar, const DataCard& card, int count) {
  // The bar's counters and the saved balances are alternatives: each branch takes exactly one of
  // them, since going through both would add the count twice.
  switch (card.rareza) {
    case Rareza::money:
      bar ? bar->AddMoney(count) : Centinelas::addcoins(count);
      return;
    case Rareza::gold:
      bar ? bar->AddGold(count) : Centinelas::addgold(count);
      return;
    case Rareza::cups:
      bar ? bar->AddCups(count) : Centinelas::addcups(count);
      return;
    case Rareza::energy:
      if (bar)
        bar->AddEnergy(count, false);
      else
        Centinelas::setplayer_energy(Centinelas::player_energy() + count);
      return;
    case Rareza::tickets:
      if (bar)
        bar->AddTickets(count, false);
      else
        Centinelas::setplayer_tickets(Centinelas::player_tickets() + count);
      return;
    case Rareza::vip:
      // VIP points go the same way whether or not there is a bar.
      Centinelas::addVIPPoints(count);
      return;
    case Rareza::eventtickets:
      if (bar)
        bar->AddeventTickets(count, false);
      else
        Centinelas::setplayer_eventtickets(Centinelas::player_eventtickets() + count);
      return;
    default:
      return;  // cards; a boost comes from its source, the card only shows it
  }
}

// Kinds that never go to the collection.
bool IsBalanceOnly(Rareza r) {
  return r == Rareza::money || r == Rareza::energy || r == Rareza::gold || r == Rareza::cups ||
         r == Rareza::boosts || r == Rareza::eventtickets || r == Rareza::tickets;
}

// Adds to a running total kept under the perk's id, so cards that share a perkability_id charge
// the same perk. With a stored 1.0, three copies at a value of 0.5 leave 2.5.
void ChargePerk(const DataCard& card, int count) {
  const std::string key = "perkvalue" + std::to_string(card.perkability_id);
  SavedData::SaveFloat(key,
                       SavedData::LoadFloat(key, 0) + float(count) * card.perkability_valueToApply);
}

}  // namespace

// Compares addresses, so a null w would match an empty reference in the list; the callers test for
// null first.
bool CanvasUIRecompensa::IsWidgetLaidOut(const CartaUI* w) const {
  return std::any_of(CartasSinMostrar.begin(), CartasSinMostrar.end(),
                     [w](const engine::Ref<CartaUI>& r) { return r.get() == w; });
}

// CartasElegidas holds the free picks and the extra openings alike, so a widget opened in one way
// is refused by the others.
bool CanvasUIRecompensa::IsWidgetOpened(const CartaUI* w) const {
  return std::any_of(CartasElegidas.begin(), CartasElegidas.end(),
                     [w](const engine::Ref<CartaUI>& r) { return r.get() == w; });
}

// indexSorteCardsAccepted is the position of the next entry to give, which makes it also the
// number of entries already given.
bool CanvasUIRecompensa::HasEntryLeft() const {
  return static_cast<size_t>(indexSorteCardsAccepted) < RandomSortedCards.size();
}

CanvasUIUpper* CanvasUIRecompensa::UpperBar() const {
  return UpperUI.get();
}

void CanvasUIRecompensa::NoteNewCharacterOrWeapon(const DataCard* card) {
  if (card) newCharacterWeaponUnlocked.push_back(card);
}

// ---------------------------------------------------------------------------------------------
// A free pick.

void CanvasUIRecompensa::SelectCard(CartaUI* cardSelected) {
  // The size is cast to int to keep the subtraction signed. Extra openings also grow
  // CartasElegidas, so with 3 stars and 4 widgets opened the result is -1 and the pick is refused,
  // where an unsigned result would wrap to a huge number.
  if (totalstars - static_cast<int>(CartasElegidas.size()) <= 0) {
    if (engine::Text* line = eligecartastext.get()) line->gameObject()->SetActive(false);
    return;
  }
  if (cardSelected && IsWidgetLaidOut(cardSelected) && !IsWidgetOpened(cardSelected)) {
    // Listed before Card_Accepted, so that IsWidgetOpened already answers true for this widget
    // while it opens and a second tap does not use another pick.
    CartasElegidas.push_back(cardSelected);
    cardSelected->Card_Accepted();
  }
  UpdateChooseLine(true);
}

// ---------------------------------------------------------------------------------------------
// Reveal and grant.

namespace {

// The widget's currency flag and amount for a currency card; other cards set none.
void SetRewardKind(CartaUI& w, const DataCard& card, int count) {
  // Sets one flag and amount and clears none of the others, so it relies on a widget being
  // revealed once.
  switch (card.rareza) {
    case Rareza::money:
      w.isCardMoney = true, w.reward_money = count;
      break;
    case Rareza::gold:
      w.isCardGold = true, w.reward_gold = count;
      break;
    case Rareza::cups:
      w.isCardCups = true, w.reward_cups = count;
      break;
    case Rareza::energy:
      w.isCardEnergy = true, w.reward_energy = count;
      break;
    case Rareza::tickets:
      w.isCardTickets = true, w.reward_tickets = count;
      break;
    case Rareza::eventtickets:
      w.isCardEventTickets = true, w.reward_eventtickets = count;
      break;
    case Rareza::vip:
      w.isCardVips = true, w.reward_vips = count;
      break;
    case Rareza::boosts:
      w.isCardBoost = true, w.reward_boost = count;
      break;
    default:
      break;
  }
}

}  // namespace

// Gives the next entry in list order, whichever widget was tapped: the widget only decides where
// the entry is shown. Everything up to the wait runs in one go, so the balance, perk and
// collection are already changed when the coroutine first pauses. The widget and the entry's
// card_info must not be null.
engine::Routine<> CanvasUIRecompensa::GetSortedCard(CartaUI* cartaUIrequested) {
  if (static_cast<size_t>(indexSorteCardsAccepted) >= RandomSortedCards.size()) co_return;
  // A copy, not a reference, because the entry is used across a coroutine that can outlast a
  // change to the vector.
  const SortedCards entry = RandomSortedCards[static_cast<size_t>(indexSorteCardsAccepted)];
  RewardsHelper::ConsumePending(entry);
  const DataCard* card = entry.card_info;
  const int count = entry.num_cards;
  // Advanced before the wait below, so another widget opened during that pause takes the following
  // entry and not this one again.
  ++indexSorteCardsAccepted;
  cartaUIrequested->isActiva = true;
  SetRewardKind(*cartaUIrequested, *card, count);

  if (!UpperUI) UpperUI = CanvasUIUpper::FindOrCreate();
  CanvasUIUpper* bar = UpperUI.get();
  if (bar) bar->temporalDisabled(true);

  GrantBalance(bar, *card, count);
  if (card->rareza == Rareza::money) Metricas::AddMoney("CARTA MONEY", count);
  if (card->rareza == Rareza::gold) Metricas::AddGold("CARTA ORO", count);

  // A temporary card charges its perk and skips the duplicate check, but it still reaches the
  // collection step below unless its rareza is a balance kind.
  if (card->categoria == Categoria::carta_temporal) {
    ChargePerk(*card, count);
    if (bar) bar->UpdateTwoPerks();
  } else if ((card->categoria == Categoria::carta_personaje ||
              card->categoria == Categoria::carta_weapon) &&
             LoadCartas::isCharacterOrWeaponUnlocked(card)) {
    // A character or weapon the player has: gold for the duplicate, and the copies still.
    const int gold = std::clamp(static_cast<int>(std::ceil(float(count) * 0.5f)), 1, 5);
    // Half the copies rounded up, held between 1 and 5: 1 copy gives 1 gold, 3 copies give 2, and
    // 20 copies give 10, cut to 5.
    cartaUIrequested->ActivateConversionToCash(gold, static_cast<int>(card->categoria));
    bar ? bar->AddGold(gold) : Centinelas::addgold(gold);
  }
  // Must stay after the unlocked check above; with the copies added first, a character or weapon
  // won for the first time could be taken for a duplicate and pay gold.
  if (!IsBalanceOnly(card->rareza)) {
    LoadCartas::AddSpecificCard(card, count);
    LoadCartas::RecordCopiesToReach(card);
  }
  // Written only when the flag is not yet set, so later copies of the card leave the saved value
  // alone.
  if (!SavedData::VAR_GET_BOOL_CARDUNLOCKED(card->id, false))
    SavedData::VAR_SET_BOOL_CARDUNLOCKED(card->id, true);
  cartaUIrequested->UpdateCarta(card, false, count, entry.intwotimes, entry.inpremium);

  co_await engine::WaitSeconds(0.05f);

  // Read after the wait, so it also counts entries that other widgets took in the meantime.
  const int revealed = indexSorteCardsAccepted;
  // Reached with the last free pick and again with each extra opening after it, so those cards are
  // saved too. Opened widgets then offer their upgrade, and the rest offer to open for gold.
  if (revealed >= totalstars) {
    Invoke("SaveCards", 0.25f);
    Invoke("showBtContinue", 0.15f);
    for (const auto& w : CartasSinMostrar) {
      CartaUI* widget = w.get();
      if (!widget) continue;
      if (IsWidgetOpened(widget))
        widget->AvailableToPressToUpgradeNow();
      else
        widget->ShowOpenByGold();
    }
  }
  // The steps compare for equality so that extra openings past totalstars do not report the last
  // step again. With a single star, the same reveal reports both the first and the last step.
  if (IsFirstTimeMissionReward()) {
    const MissionConfigData* m = MLoadMission::missionconfigData.get();
    const int mission = m->mission_id;
    if (revealed == 1)
      FTUEMetrics::AddGachaFirstOpenStep(mission, m->FTUEData().missionGachaFirstOpen_step);
    if (revealed == totalstars)
      FTUEMetrics::AddGachaLastOpenStep(mission, m->FTUEData().missionGachaLastOpen_step);
  }
  Metricas::Add_Card(*card, count);
}

void CanvasUIRecompensa::HideButtonsVideo() {
  // Opened widgets are left alone, as they now show their card.
  for (const auto& w : CartasSinMostrar)
    if (CartaUI* widget = w.get(); widget && !IsWidgetOpened(widget)) widget->hideVideoRequest();
}

// ---------------------------------------------------------------------------------------------
// Extra openings.

MyTransaction CanvasUIRecompensa::ExtraOpeningRecord(const TradeCurrency& paid) const {
  // Looks at the next entry without taking it, so it has to be called before the opening moves the
  // index. With no entry left, the record holds only what was paid.
  MyTransaction record;
  record.paid = paid;
  if (static_cast<size_t>(indexSorteCardsAccepted) >= RandomSortedCards.size()) return record;
  const SortedCards& next = RandomSortedCards[static_cast<size_t>(indexSorteCardsAccepted)];
  const DataCard* card = next.card_info;
  // Ids 991 to 999, both ends included, are recorded as currencies and the other ids as items. An
  // entry with id 991 named "Gold" and 5 copies becomes 5 PREMIUM; any name but Gold or Cups in
  // that range is GRIND.
  if (card->id >= 991 && card->id <= 999) {
    const bool premium = card->name == "Gold" || card->name == "Cups";
    record.currencies.push_back({card->name, premium ? "PREMIUM" : "GRIND", next.num_cards, true});
  } else {
    record.items.push_back({card->name, "Card", next.num_cards});
  }
  return record;
}

void CanvasUIRecompensa::ReportExtraOpening(const MyTransaction& record, const char* type) const {
  // Only openings from the campaign carry the objectives completed in the previous mission.
  if (InvokerScene == "CAMPAIGN")
    Metricas::AddExtraTransactionMissionRewards(
        "card", type, MissionTempData::PreviousObjetivesCompleted, record);
  else
    Metricas::AddTransaction("card", "UNKNOWN", type, record);
}

void CanvasUIRecompensa::OpenByVideo(CartaUI* cardSelected) {
  // The star count is not tested here, since an extra opening is one beyond the free picks.
  if (!cardSelected || !IsWidgetLaidOut(cardSelected) || IsWidgetOpened(cardSelected)) return;
  // Built before Card_Accepted, while the index still points at the entry this widget is about to
  // get.
  const MyTransaction record = ExtraOpeningRecord({"Video", "GRIND", 1, true});
  CartasElegidas.push_back(cardSelected);
  cardSelected->Card_Accepted();
  for (const auto& w : CartasSinMostrar)
    if (CartaUI* widget = w.get(); widget && !IsWidgetOpened(widget)) widget->ShowVideoRequest();
  ReportExtraOpening(record, "REWARD");
}

void CanvasUIRecompensa::OpenByGold(CartaUI* cardSelected) {
  if (!cardSelected || !IsWidgetLaidOut(cardSelected) || IsWidgetOpened(cardSelected)) return;
  DisableContinueFor(2);
  SavedData::SaveInt("num_veces_openbygold", SavedData::LoadInt("num_veces_openbygold", 0) + 1);
  // The price is the base price times the current multiplier, taken before the widgets refresh
  // theirs: a base of 10 with a multiplier of 2 records 20.
  const MyTransaction record = ExtraOpeningRecord(
      {"Gold", "PREMIUM", Centinelas::DEFAULT_OPEN_CARD_BYGOLD() * MultiplierOpenedByGold, true});
  CartasElegidas.push_back(cardSelected);
  cardSelected->Card_Accepted();
  for (const auto& w : CartasSinMostrar)
    if (CartaUI* widget = w.get()) widget->UpdatePriceOpenByGold();
  ReportExtraOpening(record, "PURCHASE");
}

// ---------------------------------------------------------------------------------------------
// A grant without the screen.

void CanvasUIRecompensa::ConsumeSortedCard(const SortedCards& card) {
  // Does the granting part of GetSortedCard with no widget: there is no gold for duplicates, no
  // unlocked flag and no metrics.
  const DataCard* c = card.card_info;
  if (!c) return;
  // Uses the bar only if one already exists and does not create one, unlike the reveal.
  GrantBalance(CanvasUIUpper::instance(), *c, card.num_cards);
  if (c->categoria == Categoria::carta_temporal) ChargePerk(*c, card.num_cards);
  // Boosts are let through by name because IsBalanceOnly counts them among the kinds kept out of
  // the collection.
  if (c->rareza == Rareza::boosts || !IsBalanceOnly(c->rareza))
    LoadCartas::AddSpecificCard(c, card.num_cards);
}
