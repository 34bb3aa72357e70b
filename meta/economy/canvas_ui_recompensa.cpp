#include "meta/economy/canvas_ui_recompensa.h"

#include <string>

#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using Rareza = DataCard::_tiposrareza;

const DataCard* FirstCardOfCode(Rareza code) {
  const DataCards* all = LoadCartas::allcards();
  if (!all) return nullptr;
  for (const DataCard& card : all->cards)
    if (card.rareza == code) return &card;
  return nullptr;
}

}  // namespace

void CanvasUIRecompensa::Start() {
  if (SavedData::LoadInt("tutorialMenuActivated", 0) == 999) return;
  auto tutorial = engine::Resources::Load<engine::Template>(kMenuTutorial);
  if (tutorial && tutorial->root())
    engine::Instantiate(tutorial->root());
  else
    engine::Debug::LogWarning(std::string("CanvasUIRecompensa: no menu tutorial '") +
                              kMenuTutorial + "'; the screen opens without it");
}

void CanvasUIRecompensa::CreateSortedCardsFromClosedList(int money, int gold, int gold2, int gold3,
                                                         int cups, int energy, int tickets,
                                                         int eventtickets, int vippoints,
                                                         const std::vector<const DataCard*>& cards,
                                                         const std::vector<int>& quantities) {
  LoadCartas::LoadAllCards();
  std::vector<SortedCards> list;
  const std::pair<Rareza, int> amounts[] = {
      {Rareza::money, money},     {Rareza::gold, gold},
      {Rareza::gold, gold2},      {Rareza::gold, gold3},
      {Rareza::cups, cups},       {Rareza::energy, energy},
      {Rareza::tickets, tickets}, {Rareza::eventtickets, eventtickets},
      {Rareza::vip, vippoints}};
  for (const auto& [code, amount] : amounts)
    if (amount > 0)
      if (const DataCard* card = FirstCardOfCode(code)) list.push_back({card, amount});
  if (cards.size() != quantities.size())
    engine::Debug::LogError(
        "Canvasuirecompensa: el numero de cartas de la lista no coincide con el numero de "
        "cantidades");
  for (size_t i = 0; i < cards.size(); ++i)
    list.push_back({cards[i], i < quantities.size() ? quantities[i] : 0});

  if (!UpperUI) UpperUI = CanvasUIUpper::instance();
  if (CanvasUIUpper* bar = UpperUI.get()) bar->temporalDisabled(true);
  RandomSortedCards = std::move(list);
  totalstars = static_cast<int>(RandomSortedCards.size());
  std::string lines;
  for (const SortedCards& entry : RandomSortedCards) {
    Grant(entry);
    if (!entry.card_info) continue;
    if (!lines.empty()) lines += "\n";
    lines += std::to_string(entry.num_cards) + " " + LoadLanguage::gettext(entry.card_info->name);
  }
  Centinelas::savegame(false);
  if (engine::Text* text = rewards_text.get()) text->text = lines;
  if (engine::GameObject* button = buttoncontinue.get()) button->SetActive(true);
}

void CanvasUIRecompensa::Grant(const SortedCards& entry) {
  const DataCard* card = entry.card_info;
  const int n = entry.num_cards;
  if (!card || n <= 0) return;
  CanvasUIUpper* bar = UpperUI.get();
  switch (card->rareza) {
    case Rareza::money:
      bar ? bar->AddMoney(n) : Centinelas::addcoins(n);
      return;
    case Rareza::gold:
      bar ? bar->AddGold(n) : Centinelas::addgold(n);
      return;
    case Rareza::cups:
      bar ? bar->AddCups(n) : Centinelas::addcups(n);
      return;
    case Rareza::energy:
      if (bar)
        bar->AddEnergy(n, false);
      else
        Centinelas::setplayer_energy(Centinelas::player_energy() + n);
      return;
    case Rareza::tickets:
      if (bar)
        bar->AddTickets(n, false);
      else
        Centinelas::setplayer_tickets(Centinelas::player_tickets() + n);
      return;
    case Rareza::eventtickets:
      if (bar)
        bar->AddeventTickets(n, false);
      else
        Centinelas::setplayer_eventtickets(Centinelas::player_eventtickets() + n);
      return;
    case Rareza::boosts:
      return;  // the boost comes from its source; the card only shows it
    case Rareza::vip:
      Centinelas::addVIPPoints(n);
      break;  // and, as every other card, into the collection
    default:
      break;
  }
  LoadCartas::AddSpecificCard(card, n);
}

void CanvasUIRecompensa::PressContinue() {
  if (CanvasUIUpper* bar = UpperUI.get()) bar->temporalDisabled(false);
  engine::Destroy(gameObject());
}

void CanvasUIRecompensa::describe(engine::TypeBuilder<CanvasUIRecompensa>& t) {
  using C = CanvasUIRecompensa;
  t.field("buttoncontinue", &C::buttoncontinue)
      .field("rewards_text", &C::rewards_text)
      .method("PressContinue", &C::PressContinue);
}
ENGINE_TYPE(CanvasUIRecompensa);
