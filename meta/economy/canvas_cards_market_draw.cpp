// The scrap market's draw: the ranking of each kind of card, the sampling, the level variant and
// the currency assignment.

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

#include "core/cards/combined_data_cards.h"
#include "core/cards/data_character.h"
#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/misc_utils.h"
#include "core/saved_data.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "meta/economy/canvas_cards_market.h"

namespace {

using Card = const CardItemShop*;
using Rareza = DataCard::_tiposrareza;
using Categoria = DataCard::_categoria;

bool IsEnergyKind(const DataCard& c) {
  return c.rareza == Rareza::energy || c.rareza == Rareza::tickets ||
         c.rareza == Rareza::eventtickets;
}

int MissingCopies(const DataCard* card) {
  std::optional<CombinedDataCards> owned = LoadCartas::GetCombinedDataCard(card);
  return owned ? owned->num_cards_needed_thislevel - owned->num_cards_actual_thislevel : 0;
}

int OwnedCount(const DataCard* card) {
  const CombinedDataCards* owned = LoadCartas::FindOwnedCard(card);
  return owned ? owned->count : 0;
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

float Fill(int amount, int cap) {
  return cap > 0 ? Clamp01(static_cast<float>(amount) / static_cast<float>(cap)) : 1.0f;
}

// Stochastic universal sampling of n cards of a kind ranked by `weight`; the cards whose
// `excluded` answers true take no part.
template <class Weight>
std::vector<Card> Rank(const std::vector<Card>& kind, int n, bool emptyWhenAllZero,
                       const Weight& weight) {
  std::vector<std::pair<Card, float>> ranked;
  ranked.reserve(kind.size());
  for (Card c : kind) ranked.emplace_back(c, weight(c));
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<Card> out;
  if (ranked.empty()) return out;
  if (emptyWhenAllZero && ranked.front().second <= 0) return out;
  const int take = std::clamp(n, 0, static_cast<int>(ranked.size()));
  std::vector<float> weights(ranked.size());
  for (size_t i = 0; i < ranked.size(); ++i) weights[i] = std::max(0.0f, ranked[i].second);
  if (ranked.front().second <= 0) {
    // Nothing weighs: the first ones in catalogue order.
    for (int i = 0; i < take; ++i) out.push_back(ranked[static_cast<size_t>(i)].first);
    return out;
  }
  for (int position : MiscUtils::SUS(weights, take))
    out.push_back(ranked[static_cast<size_t>(position)].first);
  return out;
}

}  // namespace

// -----------------------------------------------------------------------------------------
// The ranking of each kind.

CanvasCardsMarket::Cards CanvasCardsMarket::SelectPerksCandidates(const Cards& perks, int n) {
  const int r = ShopCardsUtils::GetCurrentRound();
  const float N = static_cast<float>(perks.size());
  Cards playable;
  for (Card c : perks)
    if (c->CardData() && c->CardData()->porcentajeAparicion > 0) playable.push_back(c);
  return Rank(playable, n, true, [&](Card c) {
    const float d = std::clamp<float>(r - ShopCardsUtils::GetLastRoundAppearance(*c), 0, N);
    return 1 / N + AppearancePerRoundWeights_Skills.Evaluate(d / N);
  });
}

CanvasCardsMarket::Cards CanvasCardsMarket::SelectEnergyCandidates(const Cards& energies, int n) {
  const int r = ShopCardsUtils::GetCurrentRound();
  const float N = static_cast<float>(energies.size());
  const bool tournament = Centinelas::CurrentTournamentID >= 0;
  const bool event = eventAvailable && eventAvailable();
  return Rank(energies, n, false, [&](Card c) -> float {
    const DataCard* card = c->CardData();
    const float d = std::clamp<float>(r - ShopCardsUtils::GetLastRoundAppearance(*c), 0, N);
    const float base = 1 / N + AppearancePerRoundWeights_Skills.Evaluate(d / N);
    switch (card->rareza) {
      case Rareza::tickets:
        if (!tournament) return 0;
        return base +
               CardWeights_Quantity.Evaluate(
                   1 - Fill(Centinelas::player_tickets(), Centinelas::player_CurrentMAXtickets()));
      case Rareza::eventtickets:
        if (!event) return 0;
        return base +
               CardWeights_Quantity.Evaluate(1 - Fill(Centinelas::player_eventtickets(),
                                                      Centinelas::player_CurrentMAXeventtickets()));
      default:
        return base +
               CardWeights_Quantity.Evaluate(
                   1 - Fill(Centinelas::player_energy(), Centinelas::player_CurrentMAXenergy()));
    }
  });
}

CanvasCardsMarket::Cards CanvasCardsMarket::SelectSkillCandidates(const Cards& skillcards, int n) {
  const int r = ShopCardsUtils::GetCurrentRound();
  const float N = static_cast<float>(skillcards.size());
  const float S = static_cast<float>(PreferableCard_SkillMax);
  return Rank(skillcards, n, false, [&](Card c) {
    const DataCard* card = c->CardData();
    const float d = std::clamp<float>(r - ShopCardsUtils::GetLastRoundAppearance(*c), 0, N);
    const float m = std::clamp<float>(static_cast<float>(MissingCopies(card)), 0, S);
    return 1 / N + AppearancePerRoundWeights_Skills.Evaluate(d / N) +
           CardWeights_Quantity.Evaluate(m / S) + card->porcentajeAparicion;
  });
}

CanvasCardsMarket::Cards CanvasCardsMarket::SelectCharactersCandidates(const Cards& characters,
                                                                       int n) {
  const int r = ShopCardsUtils::GetCurrentRound();
  const float N = static_cast<float>(characters.size());
  const float S = static_cast<float>(PreferableCard_SkillMax);
  return Rank(characters, n, true, [&](Card c) -> float {
    const DataCard* card = c->CardData();
    const DataCharacter* owner = card->character_owned;
    if (owner && OwnedCount(card) >= owner->numCardsToUnlock) return 0;
    const float d = std::clamp<float>(r - ShopCardsUtils::GetLastRoundAppearance(*c), 0, N);
    const float m = std::clamp<float>(static_cast<float>(MissingCopies(card)), 0, S);
    return 1 / N + AppearancePerRoundWeights_Skills.Evaluate(d / N) +
           CardWeights_Quantity.Evaluate(m / S) + card->porcentajeAparicion;
  });
}

CanvasCardsMarket::Cards CanvasCardsMarket::SelectWeaponCandidates(const Cards& weapons, int n) {
  const int r = ShopCardsUtils::GetCurrentRound();
  const float N = static_cast<float>(weapons.size());
  return Rank(weapons, n, true, [&](Card c) -> float {
    const DataCard* card = c->CardData();
    const DataWeapon* owner = card->weapon_owned;
    if (owner && OwnedCount(card) >= owner->numCardsToUnlock) return 0;
    const float d = std::clamp<float>(r - ShopCardsUtils::GetLastRoundAppearance(*c), 0, N);
    const float m2 = std::clamp<float>(static_cast<float>(MissingCopies(card)), 0, N);
    return 1 / N + AppearancePerRoundWeights_Skills.Evaluate(d / N) +
           CardWeights_Quantity.Evaluate(m2 / N) + card->porcentajeAparicion;
  });
}

const CardItemShop* CanvasCardsMarket::SelectPreferableCard(const CardItemShop* card) {
  if (card->Levels.empty()) return card;
  const int L = static_cast<int>(card->Levels.size());
  const DataCard* data = card->CardData();
  if (!data || static_cast<int>(data->categoria) > 2)
    return &card->Levels[static_cast<size_t>(engine::Random::Range(0, L))];
  const float S = static_cast<float>(PreferableCard_SkillMax);
  const int pref = static_cast<int>(PreferableCard_Skills.Evaluate(
      std::clamp<float>(static_cast<float>(MissingCopies(data)), 0, S)));
  const float share = 1.0f / static_cast<float>(L + 1);
  auto weight = [&](int i) { return i == pref ? 2 * share : share; };
  const float v = engine::Random::Range(0.0f, 1.0f);
  int i = engine::Random::Range(0, L);
  float sum = weight(i);
  while (sum < v) {
    i = (i + 1) % L;
    sum += weight(i);
  }
  return &card->Levels[static_cast<size_t>(i)];
}

bool CanvasCardsMarket::SettingsAccepted() const {
  if (PreferableCard_SkillMax <= 0) {
    engine::Debug::LogError("[CanvasCardsMarket] PreferableCard_SkillMax must be above 0 (it is " +
                            std::to_string(PreferableCard_SkillMax) + "): no draw");
    return false;
  }
  if (!Products.get()) {
    engine::Debug::LogError("[CanvasCardsMarket] no card catalogue: no draw");
    return false;
  }
  return true;
}

// -----------------------------------------------------------------------------------------
// The draw.

std::vector<RuntimeItemShop> CanvasCardsMarket::SelectCandidates(int nItems, int numEnergies,
                                                                 int numPerks, int nSkills,
                                                                 int minCharacters,
                                                                 int maxCharacters, int minWeapons,
                                                                 int maxWeapons, bool* complete) {
  if (complete) *complete = false;
  Cards perks, energies, skills, characters, weapons;
  for (const CardItemShop& item : Products.get()->Cards) {
    const DataCard* card = item.CardData();
    if (!card) continue;
    if (card->perkability_id != 0)
      perks.push_back(&item);
    else if (IsEnergyKind(*card))
      energies.push_back(&item);
    else if (card->categoria == Categoria::carta_habilidad)
      skills.push_back(&item);
    else if (card->categoria == Categoria::carta_personaje)
      characters.push_back(&item);
    else if (card->categoria == Categoria::carta_weapon)
      weapons.push_back(&item);
  }
  const Cards perkCandidates = SelectPerksCandidates(perks, 2);
  const Cards energyCandidates =
      SelectEnergyCandidates(energies, static_cast<int>(energies.size()));
  const Cards skillCandidates = SelectSkillCandidates(skills, static_cast<int>(skills.size()));
  const Cards characterCandidates = SelectCharactersCandidates(characters, maxCharacters);
  const Cards weaponCandidates = SelectWeaponCandidates(weapons, maxWeapons);

  const int b = nItems - numEnergies - numPerks - nSkills - minCharacters;
  const int top = std::min(maxCharacters - minCharacters, b - minWeapons);
  const int c = top > 0 ? engine::Random::Range(0, top) : 0;

  auto takeFirst = [](const Cards& from, int n, Cards& into) {
    const int count = std::clamp(n, 0, static_cast<int>(from.size()));
    into.insert(into.end(), from.begin(), from.begin() + count);
  };
  Cards chosen;
  takeFirst(energyCandidates, numEnergies, chosen);
  takeFirst(perkCandidates, numPerks, chosen);
  takeFirst(skillCandidates, nSkills, chosen);
  Cards group;
  takeFirst(characterCandidates, minCharacters + c, group);
  takeFirst(weaponCandidates, b - c, group);
  MiscUtils::Shuffle(group);
  chosen.insert(chosen.end(), group.begin(), group.end());

  bool toppedUpWithSkills = false;
  const auto need = [&] { return static_cast<int>(chosen.size()) < nItems; };
  if (need() && energyCandidates.size() > 1) chosen.push_back(energyCandidates[1]);
  if (need() && perkCandidates.size() > 1) chosen.push_back(perkCandidates[1]);
  for (size_t i = static_cast<size_t>(std::max(0, nSkills)); need() && i < skillCandidates.size();
       ++i) {
    chosen.push_back(skillCandidates[i]);
    toppedUpWithSkills = true;
  }

  for (Card& card : chosen) card = SelectPreferableCard(card);

  // The currencies.
  CardItemProblem problem;
  const bool scrapsHeld = Centinelas::scrap() >= 1;
  for (Card card : chosen) {
    if (card->Video && Centinelas::ShowVideos()) problem.videos.push_back(card);
    if (card->Money > 0) problem.money.push_back(card);
    if (card->Gold > 0) problem.gold.push_back(card);
    if (card->Scraps > 0 && scrapsHeld) problem.scraps.push_back(card);
    if (!card->Id.empty()) problem.iaps.push_back(card);
  }
  videosLeft = VideosPerRefresh;
  moneyItemsLeft = MoneyItemsPerRefresh;
  goldItemsLeft = GoldItemsPerRefresh;
  scrapItemsLeft = ScrapItemsPerRefresh;
  iapsItemsLeft = IAPsPerRefresh;
  if (problem.videos.empty()) {
    moneyItemsLeft += videosLeft;
    videosLeft = 0;
  }
  if (problem.scraps.empty()) {
    (toppedUpWithSkills ? moneyItemsLeft : goldItemsLeft) += scrapItemsLeft;
    scrapItemsLeft = 0;
  }
  if (problem.iaps.empty()) {
    (toppedUpWithSkills ? moneyItemsLeft : goldItemsLeft) += iapsItemsLeft;
    iapsItemsLeft = 0;
  }
  std::vector<RuntimeItemShop> offers;
  if (!problem.Search(videosLeft, moneyItemsLeft, goldItemsLeft, scrapItemsLeft, iapsItemsLeft))
    return offers;
  const std::vector<Card>& filled = problem.state.current;
  using Cur = RuntimeItemShop::Currency;
  const std::pair<int, Cur> segments[] = {{videosLeft, Cur::VIDEO},
                                          {moneyItemsLeft, Cur::MONEY},
                                          {goldItemsLeft, Cur::GOLD},
                                          {scrapItemsLeft, Cur::SCRAPS},
                                          {iapsItemsLeft, Cur::IAP}};
  size_t p = 0;
  for (const auto& [count, currency] : segments)
    for (int k = 0; k < count; ++k) offers.emplace_back(filled[p++], currency);
  MiscUtils::Shuffle(offers);
  if (complete) *complete = true;
  return offers;
}

void CanvasCardsMarket::SaveList(const std::vector<RuntimeItemShop>& offers) {
  SavedData::SaveInt(kCountKey, static_cast<int>(offers.size()));
  const int round = ShopCardsUtils::GetCurrentRound();
  for (int i = 0; i < static_cast<int>(offers.size()); ++i) {
    const RuntimeItemShop& offer = offers[static_cast<size_t>(i)];
    SavedData::SaveInt(OfferKey("Id", i), offer.Item->Card.Card);
    SavedData::SaveInt(OfferKey("Qty", i), offer.Item->Card.Quantity);
    SavedData::SaveInt(OfferKey("Cur", i), static_cast<int>(offer.ItemCurrency));
    SavedData::RemoveData(OfferKey("Id", i, "_sold"));
    ShopCardsUtils::SetLastRoundAppearance(*offer.Item, round);
  }
}

bool CanvasCardsMarket::generate_new_cards() {
  if (!SettingsAccepted()) return false;
  ShopCardsUtils::NewRound();
  bool complete = false;
  std::vector<RuntimeItemShop> offers = SelectCandidates(
      NumCards, NumEnergies, NumPerks, NumSkills, NumCharacters, 3, NumWeapons, 3, &complete);
  if (!complete) {
    engine::Debug::LogError(
        "[CanvasCardsMarket] no card list fills the currency quotas (video " +
        std::to_string(videosLeft) + ", money " + std::to_string(moneyItemsLeft) + ", gold " +
        std::to_string(goldItemsLeft) + ", scraps " + std::to_string(scrapItemsLeft) +
        ", real money " + std::to_string(iapsItemsLeft) + "): the list is kept");
  } else {
    SaveList(offers);
  }
  if (autorefresh) {
    SavedData::SaveLong(kRefreshKey, Centinelas::datetime_now() + kRenewalSeconds);
    TimeStampNextRefresh = SavedData::LoadLong(kRefreshKey, 0);
  }
  SavedData::saveAllDataLocal();
  create_cards();
  return complete;
}

// -----------------------------------------------------------------------------------------
// The currency search.

CardItemProblem::Segment CardItemProblem::SegmentOf(int p) const {
  if (p < nv) return kVideo;
  if (p < nv + nm) return kMoney;
  if (p < nv + nm + ng) return kGold;
  if (p < nv + nm + ng + ns) return kScraps;
  if (p < nv + nm + ng + ns + niap) return kIap;
  return kPast;
}

std::vector<CardItemProblem::Card>& CardItemProblem::List(Segment s) {
  switch (s) {
    case kVideo:
      return videos;
    case kMoney:
      return money;
    case kGold:
      return gold;
    case kScraps:
      return scraps;
    default:
      return iaps;
  }
}

int& CardItemProblem::Open(Segment s) {
  switch (s) {
    case kVideo:
      return state._nv;
    case kMoney:
      return state._nm;
    case kGold:
      return state._ng;
    case kScraps:
      return state._ns;
    default:
      return state._niap;
  }
}

bool CardItemProblem::Needs(Segment s, Card card) {
  const std::vector<Card>& list = List(s);
  const bool listed = std::find(list.begin(), list.end(), card) != list.end();
  return listed && static_cast<int>(list.size()) - 1 < Open(s);
}

bool CardItemProblem::CanBeSolved(Card card) {
  const Segment here = SegmentOf(static_cast<int>(state.current.size()));
  if (here >= kIap) return true;
  for (int later = here + 1; later <= kIap; ++later)
    if (Needs(static_cast<Segment>(later), card)) return false;
  return true;
}

void CardItemProblem::PushItem(Card card) {
  const Segment here = SegmentOf(static_cast<int>(state.current.size()));
  state.current.push_back(card);
  if (here == kPast) return;
  --Open(here);
  for (int later = here + 1; later <= kIap; ++later) {
    std::vector<Card>& list = List(static_cast<Segment>(later));
    if (auto it = std::find(list.begin(), list.end(), card); it != list.end()) list.erase(it);
  }
}

void CardItemProblem::Undo() {
  if (state.current.empty()) return;
  Card card = state.current.back();
  state.current.pop_back();
  const Segment here = SegmentOf(static_cast<int>(state.current.size()));
  if (here == kPast) return;
  ++Open(here);
  const bool qualifies[] = {false, card->Money > 0, card->Gold > 0, card->Scraps > 0,
                            !card->Id.empty()};
  for (int later = here + 1; later <= kIap; ++later)
    if (qualifies[later]) List(static_cast<Segment>(later)).push_back(card);
}

bool CardItemProblem::Step(Segment s, size_t index) {
  std::vector<Card>& list = List(s);
  if (index >= list.size()) return false;
  Card card = list[index];
  if (!CanBeSolved(card)) return false;
  PushItem(card);
  if (state.IsSolution()) return true;
  const bool sameSegment = Open(s) > 0;
  if (sameSegment) {
    // The next position of this segment takes a later card of the list, so that no two
    // orders of the same cards are both tried.
    for (size_t j = index + 1; j < List(s).size(); ++j)
      if (Step(s, j)) return true;
  } else if (Fill()) {
    return true;
  }
  Undo();
  return false;
}

bool CardItemProblem::Fill() {
  const Segment next = SegmentOf(static_cast<int>(state.current.size()));
  if (next == kPast) return state.IsSolution();
  for (size_t j = 0; j < List(next).size(); ++j)
    if (Step(next, j)) return true;
  return false;
}

bool CardItemProblem::Search(int v, int m, int g, int s, int iap) {
  nv = v;
  nm = m;
  ng = g;
  ns = s;
  niap = iap;
  state = State{};
  state._nv = nv;
  state._nm = nm;
  state._ng = ng;
  state._ns = ns;
  state._niap = niap;
  if (state.IsSolution()) return true;
  return Fill();
}
