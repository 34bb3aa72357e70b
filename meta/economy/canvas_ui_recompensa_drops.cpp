// The card-drop engine of the reward screen: the drop distributions, the weighted card pick with
// its rarity and category factors, and the shuffle.

#include <algorithm>
#include <vector>

#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "engine/math/random.h"
#include "meta/economy/canvas_ui_recompensa.h"

namespace {

using Rareza = DataCard::_tiposrareza;
using Categoria = DataCard::_categoria;

// Scales a card's chance by rarity, so a 'roja' or 'morada' card with the same
// 'porcentajeAparicion' as a grey one comes up a fifth as often.
float RarityFactor(Rareza r) {
  switch (r) {
    case Rareza::azul:
      return 0.75f;
    case Rareza::dorada:
      return 0.5f;
    case Rareza::morada:
    case Rareza::roja:
      return 0.2f;
    default:
      return 1.0f;  // grey and every currency
  }
}

// The card's weight in a pick, the factors applied in this order.
float WeightOf(const DataCard& card) {
  // The factors multiply, so a card can collect several. A 'dorada' temporal card with percentage
  // 100 weighs 100 * 0.5 * 0.85 = 42.5, and an unlocked 'morada' weapon weighs 100 * 0.2 * 0.1 *
  // 0.05 = 0.1. These are relative weights, not percentages: PickWeighted divides the range by
  // their sum.
  float w = card.porcentajeAparicion;
  w *= RarityFactor(card.rareza);
  if (card.categoria == Categoria::carta_temporal) w *= 0.85f;
  if (card.categoria == Categoria::carta_weapon) w *= 0.1f;
  if (card.rareza == Rareza::energy) w *= 4.1f;
  if ((card.categoria == Categoria::carta_personaje || card.categoria == Categoria::carta_weapon) &&
      LoadCartas::isCharacterOrWeaponUnlocked(&card))
    w *= 0.05f;
  return w;
}

// Compares pointers, not ids, so both sides must point at the same card object.
bool Holds(const std::vector<const DataCard*>& list, const DataCard* card) {
  return std::find(list.begin(), list.end(), card) != list.end();
}

}  // namespace

// In each table the position is the result and the number its chance out of 100: 80, 15, 5 gives
// 0, 1 or 2. The list builders turn that index into an amount or an array position, so adding an
// entry here also widens what they must handle.
const std::vector<float> CanvasUIRecompensa::MONEY_DIST = {80, 15, 5};
const std::vector<float> CanvasUIRecompensa::MONEY_MISSIONS_DIST = {50, 45, 5};
// The mission builder uses this table for cards that are not skills, and OTHER_DIST for skill
// cards. The two FIRST tables are split the same way for forced cards.
const std::vector<float> CanvasUIRecompensa::SKILLS_DIST = {75, 25};
const std::vector<float> CanvasUIRecompensa::SKILLS_DIST_FIRST = {65, 32, 3};
const std::vector<float> CanvasUIRecompensa::OTHER_DIST_FIRST = {37, 27, 20, 10, 5, 1};
const std::vector<float> CanvasUIRecompensa::OTHER_DIST = {47, 35, 15, 3};

// The fallback of the weighted picks. It can itself be null if the catalogue has no such id, so
// callers still test the result.
const DataCard* CanvasUIRecompensa::randomDefaultCard() const {
  return LoadCartas::GetCardById(randomDefaultCard_id);
}

void CanvasUIRecompensa::BaseWeights(const std::vector<const DataCard*>& listado,
                                     std::vector<float>& out) {
  // One weight per position, nulls included, so that index i means the same card in the list, in
  // the weights and in the exclusion marks.
  out.resize(listado.size());
  for (size_t i = 0; i < listado.size(); ++i) out[i] = listado[i] ? WeightOf(*listado[i]) : 0;
}

const DataCard* CanvasUIRecompensa::PickWeighted(
    const std::vector<const DataCard*>& listado, const std::vector<float>& base,
    const std::vector<char>* excluded,
    const std::vector<const DataCard*>* listadopocaprobabilidad) {
  // Builds running sums and finds where a random point falls. Weights 10, 0, 30 give sums 10, 10,
  // 40: a point of 8 takes the first card and 25 the third. The zero entry is passed over because
  // its sum equals the one before it. If every weight is 0, the first entry that is not null is
  // returned.
  weights_.clear();
  float sum = 0;
  for (size_t i = 0; i < listado.size(); ++i) {
    if (!listado[i]) continue;
    const float w = excluded && (*excluded)[i] ? 0 : base[i];
    sum += w;
    weights_.push_back({listado[i], w, sum});
  }
  // These cards join with 1% of their raw percentage, without the rarity and category factors, and
  // the exclusion marks do not apply to them.
  if (listadopocaprobabilidad)
    for (const DataCard* card : *listadopocaprobabilidad) {
      if (!card) continue;
      const float w = card->porcentajeAparicion * 0.01f;
      sum += w;
      weights_.push_back({card, w, sum});
    }
  // Reached when both lists are empty or hold only nulls. It also guarantees that stepping back
  // from the end below lands on a real entry.
  if (weights_.empty()) return randomDefaultCard();
  const float r = engine::Random::Range(0.0f, sum);
  auto it = std::lower_bound(weights_.begin(), weights_.end(), r,
                             [](const CardWeight& c, float v) { return c.weightAcumulado < v; });
  if (it == weights_.end()) --it;
  return it->card;
}

const DataCard* CanvasUIRecompensa::RandomCard(
    const std::vector<const DataCard*>* listado, const std::vector<const DataCard*>* excluyentes,
    const std::vector<const DataCard*>* listadopocaprobabilidad) {
  // Without a main list the fallback card is returned at once and the low-probability list is not
  // consulted.
  if (!listado) return randomDefaultCard();
  // The weights and marks live in members to reuse their memory, so each call overwrites those of
  // the call before.
  BaseWeights(*listado, baseScratch_);
  excludedScratch_.assign(listado->size(), 0);
  if (excluyentes)
    for (size_t i = 0; i < listado->size(); ++i)
      excludedScratch_[i] = Holds(*excluyentes, (*listado)[i]);
  return PickWeighted(*listado, baseScratch_, &excludedScratch_, listadopocaprobabilidad);
}

const DataCard* CanvasUIRecompensa::RandomCard(const std::vector<const DataCard*>& listado) {
  return RandomCard(&listado, nullptr, nullptr);
}

const DataCard* CanvasUIRecompensa::RandomCard(const std::vector<int>& listadoint) {
  std::vector<const DataCard*> cards;
  // Ids unknown to the catalogue are skipped silently. An id listed twice stays twice and so has
  // double the chance.
  cards.reserve(listadoint.size());
  for (int id : listadoint)
    if (const DataCard* card = LoadCartas::GetCardById(id)) cards.push_back(card);
  return RandomCard(cards);
}

const DataCard* CanvasUIRecompensa::RandomCard(DataCard::_tiposrareza tiporareza) {
  // The collected pointers refer to the catalogue's own entries, so they are valid only while that
  // vector stays in place.
  std::vector<const DataCard*> cards;
  if (const DataCards* all = LoadCartas::allcards())
    for (const DataCard& card : all->cards)
      if (card.rareza == tiporareza) cards.push_back(&card);
  return RandomCard(cards);
}

const DataCard* CanvasUIRecompensa::RandomCard(
    const std::vector<DataCard::_tiposrareza>& tiposrareza) {
  std::vector<const DataCard*> cards;
  if (const DataCards* all = LoadCartas::allcards())
    for (const DataCard& card : all->cards)
      if (std::find(tiposrareza.begin(), tiposrareza.end(), card.rareza) != tiposrareza.end())
        cards.push_back(&card);
  // Unlike the other overloads, this one returns null when nothing matches and draws evenly,
  // ignoring the cards' weights.
  if (cards.empty()) return nullptr;
  return cards[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(cards.size())))];
}

std::vector<SortedCards> CanvasUIRecompensa::Randomize(std::vector<SortedCards>& list) {
  // Moves randomly chosen entries over one at a time, which leaves the caller's list empty.
  // Assigning the result back to the same vector works because the result is built separately.
  std::vector<SortedCards> result;
  result.reserve(list.size());
  while (!list.empty()) {
    const auto i =
        static_cast<std::ptrdiff_t>(engine::Random::Range(0, static_cast<int>(list.size())));
    result.push_back(list[static_cast<size_t>(i)]);
    list.erase(list.begin() + i);
  }
  return result;
}
