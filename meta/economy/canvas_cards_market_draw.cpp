// The scrap market's draw: the ranking of each kind of card, the sampling, the level variant and
// the currency assignment.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <optional>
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

// SelectCandidates asks this after the perk test and before the category tests, so a card of these
// three rarities joins the energy list whatever its category.
bool IsEnergyKind(const DataCard& c) {
  return c.rareza == Rareza::energy || c.rareza == Rareza::tickets ||
         c.rareza == Rareza::eventtickets;
}

// A card without combined data counts as missing 0 copies. The difference is not bounded here;
// callers clamp it before they divide it or read a curve with it.
int MissingCopies(const DataCard* card) {
  std::optional<CombinedDataCards> owned = LoadCartas::GetCombinedDataCard(card);
  return owned ? owned->num_cards_needed_thislevel - owned->num_cards_actual_thislevel : 0;
}

// A card the player does not own counts as 0, so the character and weapon rankings can compare the
// result with numCardsToUnlock directly.
int OwnedCount(const DataCard* card) {
  const CombinedDataCards* owned = LoadCartas::FindOwnedCard(card);
  return owned ? owned->count : 0;
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// A cap of 0 or less counts as a full tank, which also avoids dividing by zero. The energy ranking
// reads its curve at 1 minus this value: 3 of 10 gives 0.3 here and a reading at 0.7, while an
// amount above the cap stays at 1 and reads at 0.
float Fill(int amount, int cap) {
  return cap > 0 ? Clamp01(static_cast<float>(amount) / static_cast<float>(cap)) : 1.0f;
}

// A curve read at a point it was read at before answers what it answered then, without
// evaluating it again: a ranking reads its curves at few distinct points (most cards were not
// offered for many rounds, most miss no copy or all of them).
class CurveReads {
 public:
  // Only a reference is kept, so the curve must outlive this object and stay unchanged while it is
  // in use; the rankings create one for each call and drop it at the end.
  explicit CurveReads(const engine::Curve& curve) : curve_(curve) {}
  float operator()(float t) {
    uint32_t bits;
    std::memcpy(&bits, &t, sizeof bits);  // the same point to the bit
    for (size_t i = 0; i < known_; ++i)
      if (points_[i] == bits) return values_[i];
    const float v = curve_.Evaluate(t);
    // The first four distinct points fill the slots in turn. After that the oldest slot is
    // overwritten: the fifth point replaces slot 0, the sixth slot 1, and so on.
    const size_t slot = known_ < kPoints ? known_++ : next_++ % kPoints;
    points_[slot] = bits;
    values_[slot] = v;
    return v;
  }

 private:
  static constexpr size_t kPoints = 4;
  const engine::Curve& curve_;
  uint32_t points_[kPoints] = {};
  float values_[kPoints] = {};
  size_t known_ = 0, next_ = 0;
};

// Stochastic universal sampling of n cards of a kind ranked by `weight`.
template <class Weight>
std::vector<Card> Rank(const std::vector<Card>& kind, int n, bool emptyWhenAllZero,
                       const Weight& weight) {
  // The draw's working lists keep their storage from one ranking to the next.
  thread_local std::vector<std::pair<Card, float>> ranked;
  // Both lists are shared by every call of this instantiation on a thread, so a weight function
  // must not call back into the same ranking: the inner call would clear the list being built.
  thread_local std::vector<float> weights;
  ranked.clear();
  // Each weight is computed once, before sorting, so the comparisons never run the weight function
  // again.
  for (Card c : kind) ranked.emplace_back(c, weight(c));
  // Heaviest first, equal weights in catalogue order. A kind of the content holds a dozen
  // cards: sorted in place, without the merge sort's buffer.
  const auto heavier = [](const auto& a, const auto& b) { return a.second > b.second; };
  // Neighbours swap only when the later one is strictly heavier, which keeps equal weights in
  // their incoming order, the same result the stable sort gives for longer lists.
  if (ranked.size() <= 32) {
    for (size_t i = 1; i < ranked.size(); ++i)
      for (size_t j = i; j > 0 && heavier(ranked[j], ranked[j - 1]); --j)
        std::swap(ranked[j], ranked[j - 1]);
  } else {
    std::stable_sort(ranked.begin(), ranked.end(), heavier);
  }
  std::vector<Card> out;
  if (ranked.empty()) return out;
  // The list is sorted, so a front weight of 0 or less means no card weighs anything. Kinds that
  // pass true then offer nothing; the others go on to the catalogue-order fallback below.
  if (emptyWhenAllZero && ranked.front().second <= 0) return out;
  // A negative n takes nothing and an n above the list size takes the whole list, so callers may
  // ask for more cards than the kind has.
  const int take = std::clamp(n, 0, static_cast<int>(ranked.size()));
  out.reserve(static_cast<size_t>(take));
  weights.resize(ranked.size());
  // Negative weights, which a curve can produce, count as zero for the sampling.
  for (size_t i = 0; i < ranked.size(); ++i) weights[i] = std::max(0.0f, ranked[i].second);
  // Sampling in proportion to weight needs a total above zero, so this case has to return before
  // SUS is called.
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
  // generate_new_cards starts the new round before any ranking runs, so the age of each card is
  // measured from the round being drawn.
  const int r = ShopCardsUtils::GetCurrentRound();
  const float N = static_cast<float>(perks.size());
  Cards playable;
  playable.reserve(perks.size());
  // Perks with no chance of appearing are removed before the ranking rather than given weight 0,
  // because the 1/N base would otherwise still let them be drawn. N keeps counting them, as it was
  // taken from the full list.
  for (Card c : perks)
    if (const DataCard* card = c->CardData(); card && card->porcentajeAparicion > 0)
      playable.push_back(c);
  CurveReads appearance(AppearancePerRoundWeights_Skills);
  return Rank(playable, n, true, [&](Card c) {
    // The age is capped at N rounds so the curve is read between 0 and 1. With 5 perks, one last
    // offered 2 rounds ago reads the curve at 0.4 and weighs 0.2 plus that reading; after 5 rounds
    // or more the reading stays at 1. N cannot be 0 here, since an empty list never calls the
    // weight.
    const float d = std::clamp<float>(r - ShopCardsUtils::GetLastRoundAppearance(*c), 0, N);
    return 1 / N + appearance(d / N);
  });
}

CanvasCardsMarket::Cards CanvasCardsMarket::SelectEnergyCandidates(const Cards& energies, int n) {
  const int r = ShopCardsUtils::GetCurrentRound();
  const float N = static_cast<float>(energies.size());
  const bool tournament = Centinelas::CurrentTournamentID >= 0;
  const bool event = eventAvailable && eventAvailable();
  CurveReads appearance(AppearancePerRoundWeights_Skills);
  CurveReads quantity(CardWeights_Quantity);
  // How full each tank is, read once the first card of its kind asks.
  std::optional<float> tickets, eventTickets, energy;
  // With false, the ranking still returns cards when every weight is 0. CardData is used without a
  // null check here and in the skill, character and weapon rankings: SelectCandidates has already
  // dropped items that have none.
  return Rank(energies, n, false, [&](Card c) -> float {
    const DataCard* card = c->CardData();
    const float d = std::clamp<float>(r - ShopCardsUtils::GetLastRoundAppearance(*c), 0, N);
    const float base = 1 / N + appearance(d / N);
    switch (card->rareza) {
      case Rareza::tickets:
        // Tickets weigh nothing outside a tournament, however long ago they were offered; event
        // tickets follow the same rule when no event is open.
        if (!tournament) return 0;
        if (!tickets)
          tickets = Fill(Centinelas::player_tickets(), Centinelas::player_CurrentMAXtickets());
        return base + quantity(1 - *tickets);
      case Rareza::eventtickets:
        if (!event) return 0;
        if (!eventTickets)
          eventTickets =
              Fill(Centinelas::player_eventtickets(), Centinelas::player_CurrentMAXeventtickets());
        return base + quantity(1 - *eventTickets);
      default:
        if (!energy)
          energy = Fill(Centinelas::player_energy(), Centinelas::player_CurrentMAXenergy());
        return base + quantity(1 - *energy);
    }
  });
}

CanvasCardsMarket::Cards CanvasCardsMarket::SelectSkillCandidates(const Cards& skillcards, int n) {
  const int r = ShopCardsUtils::GetCurrentRound();
  const float N = static_cast<float>(skillcards.size());
  // S divides the missing copies below, so it must be above 0; SettingsAccepted refuses the draw
  // otherwise.
  const float S = static_cast<float>(PreferableCard_SkillMax);
  CurveReads appearance(AppearancePerRoundWeights_Skills);
  CurveReads quantity(CardWeights_Quantity);
  return Rank(skillcards, n, false, [&](Card c) {
    const DataCard* card = c->CardData();
    const float d = std::clamp<float>(r - ShopCardsUtils::GetLastRoundAppearance(*c), 0, N);
    const float m = std::clamp<float>(static_cast<float>(MissingCopies(card)), 0, S);
    // The card's own appearance value is added unscaled to the base, the age reading and the
    // missing-copies reading, so it shifts the weight by the same amount in every round. With S at
    // 10, a card missing 4 copies reads the quantity curve at 0.4, and one missing 10 or more
    // reads it at 1.
    return 1 / N + appearance(d / N) + quantity(m / S) + card->porcentajeAparicion;
  });
}

CanvasCardsMarket::Cards CanvasCardsMarket::SelectCharactersCandidates(const Cards& characters,
                                                                       int n) {
  const int r = ShopCardsUtils::GetCurrentRound();
  const float N = static_cast<float>(characters.size());
  const float S = static_cast<float>(PreferableCard_SkillMax);
  CurveReads appearance(AppearancePerRoundWeights_Skills);
  CurveReads quantity(CardWeights_Quantity);
  return Rank(characters, n, true, [&](Card c) -> float {
    const DataCard* card = c->CardData();
    const DataCharacter* owner = card->character_owned;
    // Once the player holds enough copies to unlock the character, its card weighs 0. When that is
    // so for all of them, the true passed to Rank leaves this kind without candidates, and the
    // later top-up has to fill the places.
    if (owner && OwnedCount(card) >= owner->numCardsToUnlock) return 0;
    const float d = std::clamp<float>(r - ShopCardsUtils::GetLastRoundAppearance(*c), 0, N);
    const float m = std::clamp<float>(static_cast<float>(MissingCopies(card)), 0, S);
    return 1 / N + appearance(d / N) + quantity(m / S) + card->porcentajeAparicion;
  });
}

CanvasCardsMarket::Cards CanvasCardsMarket::SelectWeaponCandidates(const Cards& weapons, int n) {
  const int r = ShopCardsUtils::GetCurrentRound();
  const float N = static_cast<float>(weapons.size());
  CurveReads appearance(AppearancePerRoundWeights_Skills);
  CurveReads quantity(CardWeights_Quantity);
  return Rank(weapons, n, true, [&](Card c) -> float {
    const DataCard* card = c->CardData();
    const DataWeapon* owner = card->weapon_owned;
    // Weapons follow the same unlock rule as characters. A card with no weapon attached skips the
    // test and is ranked like the rest.
    if (owner && OwnedCount(card) >= owner->numCardsToUnlock) return 0;
    const float d = std::clamp<float>(r - ShopCardsUtils::GetLastRoundAppearance(*c), 0, N);
    const float m2 = std::clamp<float>(static_cast<float>(MissingCopies(card)), 0, N);
    return 1 / N + appearance(d / N) + quantity(m2 / N) + card->porcentajeAparicion;
  });
}

// Returns a pointer into the catalogue: one of the card's level variants, or the card itself when
// it has none. The chosen variant carries its own prices, so this must run before the cards are
// sorted by currency.
const CardItemShop* CanvasCardsMarket::SelectPreferableCard(const CardItemShop* card) {
  if (card->Levels.empty()) return card;
  const int L = static_cast<int>(card->Levels.size());
  const DataCard* data = card->CardData();
  // These cards have no preferred level, so each variant is equally likely. The result is used as
  // an index, so the integer Range must exclude its upper bound.
  if (!data || static_cast<int>(data->categoria) > 2)
    return &card->Levels[static_cast<size_t>(engine::Random::Range(0, L))];
  const float S = static_cast<float>(PreferableCard_SkillMax);
  // The curve turns the missing copies into a variant index, truncated to a whole number. An index
  // outside the list matches no variant, and all of them then keep equal odds.
  const int pref = static_cast<int>(PreferableCard_Skills.Evaluate(
      std::clamp<float>(static_cast<float>(MissingCopies(data)), 0, S)));
  // The variants get one share each and the preferred one a second, which is why the total is
  // split into L + 1. With 3 variants and the middle one preferred the odds are 0.25, 0.5 and
  // 0.25.
  const float share = 1.0f / static_cast<float>(L + 1);
  auto weight = [&](int i) { return i == pref ? 2 * share : share; };
  const float v = engine::Random::Range(0.0f, 1.0f);
  // The walk starts at a random variant and wraps round, so it also ends when no variant is
  // preferred and one full turn adds up to less than 1. With the odds above, a start at index 2
  // and v = 0.6, the sum goes 0.25, 0.5, 1.0 and index 1 is returned.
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
  // SelectCandidates reads the catalogue without checking it, so this test has to pass first.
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
  // Cleared at the start so that the early return after a failed search leaves it false. Callers
  // need it because an empty result is also what a draw with all quotas at 0 gives.
  if (complete) *complete = false;
  DrawLists& lists = draw_;
  Cards &perks = lists.perks, &energies = lists.energies, &skills = lists.skills,
        &characters = lists.characters, &weapons = lists.weapons;
  for (Cards* kind : {&perks, &energies, &skills, &characters, &weapons}) kind->clear();
  for (const CardItemShop& item : Products.get()->Cards) {
    const DataCard* card = item.CardData();
    if (!card) continue;
    // The order of the tests decides the list of a card that fits several, and each card enters
    // one list at most. Cards that match none of the tests are left out of the draw.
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
  // Two perks are ranked so that, with one wanted, the second remains as a spare for the top-up.
  // Energies and skills are ranked in full for the same reason.
  const Cards perkCandidates = SelectPerksCandidates(perks, 2);
  const Cards energyCandidates =
      SelectEnergyCandidates(energies, static_cast<int>(energies.size()));
  const Cards skillCandidates = SelectSkillCandidates(skills, static_cast<int>(skills.size()));
  const Cards characterCandidates = SelectCharactersCandidates(characters, maxCharacters);
  const Cards weaponCandidates = SelectWeaponCandidates(weapons, maxWeapons);

  // b is the number of places left for weapons and extra characters. With 8 cards, one of each
  // fixed kind and maximums of 3, b is 4, top is min(2, 3) = 2 and c is 0 or 1: that asks for 1
  // character and 4 weapons, or 2 and 3. takeFirst shortens a request when there are fewer
  // candidates, which is what the top-up makes good.
  const int b = nItems - numEnergies - numPerks - nSkills - minCharacters;
  const int top = std::min(maxCharacters - minCharacters, b - minWeapons);
  const int c = top > 0 ? engine::Random::Range(0, top) : 0;

  auto takeFirst = [](const Cards& from, int n, Cards& into) {
    const int count = std::clamp(n, 0, static_cast<int>(from.size()));
    into.insert(into.end(), from.begin(), from.begin() + count);
  };
  Cards& chosen = lists.chosen;
  chosen.clear();
  takeFirst(energyCandidates, numEnergies, chosen);
  takeFirst(perkCandidates, numPerks, chosen);
  takeFirst(skillCandidates, nSkills, chosen);
  Cards& group = lists.group;
  group.clear();
  takeFirst(characterCandidates, minCharacters + c, group);
  takeFirst(weaponCandidates, b - c, group);
  // The currency search tries cards in list order, so without this shuffle characters would come
  // before weapons whenever both have the price it is looking for.
  MiscUtils::Shuffle(group);
  chosen.insert(chosen.end(), group.begin(), group.end());

  bool toppedUpWithSkills = false;
  const auto need = [&] { return static_cast<int>(chosen.size()) < nItems; };
  // With one energy and one perk wanted, entry 0 is already in the list and entry 1 is the next
  // unused candidate.
  if (need() && energyCandidates.size() > 1) chosen.push_back(energyCandidates[1]);
  if (need() && perkCandidates.size() > 1) chosen.push_back(perkCandidates[1]);
  // Starts after the skills already taken, so none is added twice. Having used this step also
  // decides, further down, whether unused quotas move to money or to gold.
  for (size_t i = static_cast<size_t>(std::max(0, nSkills)); need() && i < skillCandidates.size();
       ++i) {
    chosen.push_back(skillCandidates[i]);
    toppedUpWithSkills = true;
  }

  for (Card& card : chosen) card = SelectPreferableCard(card);

  // The currencies.
  CardItemProblem& problem = lists.problem;
  // The search removes cards from these lists as it goes, so they must be emptied and filled again
  // for each draw.
  for (Cards* list :
       {&problem.videos, &problem.money, &problem.gold, &problem.scraps, &problem.iaps})
    list->clear();
  const bool scrapsHeld = Centinelas::scrap() >= 1;
  // A card with several prices enters several lists; the search makes sure it is sold for one of
  // them. Scrap prices count only when the player holds at least 1 scrap.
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
  // A currency with no card at all hands its quota to another one, so the total number of offers
  // stays the same. With 1 video, 2 money and no video card, money becomes 3. A currency that has
  // some cards but too few keeps its quota, and the search then fails.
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
  offers.reserve(filled.size());
  using Cur = RuntimeItemShop::Currency;
  // The order must match SegmentOf, because the search returns the cards as one flat list laid out
  // in those segments and p walks through it once.
  const std::pair<int, Cur> segments[] = {{videosLeft, Cur::VIDEO},
                                          {moneyItemsLeft, Cur::MONEY},
                                          {goldItemsLeft, Cur::GOLD},
                                          {scrapItemsLeft, Cur::SCRAPS},
                                          {iapsItemsLeft, Cur::IAP}};
  size_t p = 0;
  for (const auto& [count, currency] : segments)
    for (int k = 0; k < count; ++k) offers.emplace_back(filled[p++], currency);
  // Without this the offers would be saved grouped by currency.
  MiscUtils::Shuffle(offers);
  if (complete) *complete = true;
  return offers;
}

void CanvasCardsMarket::SaveList(const std::vector<RuntimeItemShop>& offers) {
  SavedData::SaveInt(kCountKey, static_cast<int>(offers.size()));
  const int round = ShopCardsUtils::GetCurrentRound();
  for (int i = 0; i < static_cast<int>(offers.size()); ++i) {
    const RuntimeItemShop& offer = offers[static_cast<size_t>(i)];
    const OfferKeys& keys = KeysAt(i);
    SavedData::SaveInt(keys.id, offer.Item->Card.Card);
    SavedData::SaveInt(keys.qty, offer.Item->Card.Quantity);
    SavedData::SaveInt(keys.cur, static_cast<int>(offer.ItemCurrency));
    // The position may have been bought in the previous list; its mark must go or the new offer
    // would inherit it.
    SavedData::RemoveData(keys.sold);
    // Stamped with the current round so that the next rankings see this card as just offered and
    // weigh its age from here.
    ShopCardsUtils::SetLastRoundAppearance(*offer.Item, round);
  }
}

bool CanvasCardsMarket::generate_new_cards() {
  if (!SettingsAccepted()) return false;
  // The round advances even when the draw then fails, so the cards grow one round older for the
  // next attempt.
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
  // The timer restarts whether or not the draw succeeded, so a failed draw waits a full period
  // instead of being tried again at once.
  if (autorefresh) {
    TimeStampNextRefresh = Centinelas::datetime_now() + kRenewalSeconds;
    SavedData::SaveLong(kRefreshKey, TimeStampNextRefresh);
  }
  SavedData::saveAllDataLocal();
  // After a failed draw nothing was saved, so null rebuilds the tiles from the list that was kept.
  ShowList(complete ? &offers : nullptr);
  return complete;
}

// -----------------------------------------------------------------------------------------
// The currency search.

CardItemProblem::Segment CardItemProblem::SegmentOf(int p) const {
  // Each bound is the sum of the quotas so far. With 1 video, 2 money and 3 gold, position 0 is
  // video, 1 and 2 are money and 3 to 5 are gold. A currency with quota 0 covers no position and
  // is skipped.
  if (p < nv) return kVideo;
  if (p < nv + nm) return kMoney;
  if (p < nv + nm + ng) return kGold;
  if (p < nv + nm + ng + ns) return kScraps;
  if (p < nv + nm + ng + ns + niap) return kIap;
  return kPast;
}

// kPast would also land on the real-money list, so callers stop before asking for it; the same
// holds for Open.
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

// True when the list could not fill its open positions without this card: with 2 cards listed,
// this one among them, and 2 positions open, taking it leaves 1 for 2.
bool CardItemProblem::Needs(Segment s, Card card) {
  const std::vector<Card>& list = List(s);
  const bool listed = std::find(list.begin(), list.end(), card) != list.end();
  return listed && static_cast<int>(list.size()) - 1 < Open(s);
}

// Cuts a branch early when a later currency depends on this card. With A and B priced in money,
// only A in gold and one of each wanted, A is refused for money, B takes it and A is left for
// gold. Each later currency is checked alone, so passing does not promise a solution.
bool CardItemProblem::CanBeSolved(Card card) {
  const Segment here = SegmentOf(static_cast<int>(state.current.size()));
  if (here >= kIap) return true;
  for (int later = here + 1; later <= kIap; ++later)
    if (Needs(static_cast<Segment>(later), card)) return false;
  return true;
}

void CardItemProblem::PushItem(Card card) {
  // The segment is read before the card is added, since the current size is the position about to
  // be filled.
  const Segment here = SegmentOf(static_cast<int>(state.current.size()));
  state.current.push_back(card);
  if (here == kPast) return;
  --Open(here);
  // Removing the card from the later lists keeps it from being offered twice. Its own segment's
  // list stays untouched, because Step is walking that list by index.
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
  // Nothing records which lists the card was taken from, so its prices decide where it returns. It
  // goes to the end, so the order of later lists can change between branches. Video is the first
  // segment and never a later one, hence the false.
  const bool qualifies[] = {false, card->Money > 0, card->Gold > 0, card->Scraps > 0,
                            !card->Id.empty()};
  for (int later = here + 1; later <= kIap; ++later)
    if (qualifies[later]) List(static_cast<Segment>(later)).push_back(card);
}

// Places the card at this index and tries to complete the rest. On success the state stays filled;
// on failure the card is taken back, so the caller can go on with its next index.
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
  // Deeper steps have already taken back their own cards, so the last card in the state is the one
  // placed here.
  Undo();
  return false;
}

// An empty list for the next segment makes the loop fall through to false, which sends the search
// back to an earlier choice.
bool CardItemProblem::Fill() {
  const Segment next = SegmentOf(static_cast<int>(state.current.size()));
  if (next == kPast) return state.IsSolution();
  for (size_t j = 0; j < List(next).size(); ++j)
    if (Step(next, j)) return true;
  return false;
}

// The caller fills the candidate lists first. The quotas are kept twice: nv and its siblings stay
// fixed and define the segments, while the counts in state go down as positions fill.
bool CardItemProblem::Search(int v, int m, int g, int s, int iap) {
  nv = v;
  nm = m;
  ng = g;
  ns = s;
  niap = iap;
  state.current.clear();  // keeps its storage for the next search
  state._nv = nv;
  state._nm = nm;
  state._ng = ng;
  state._ns = ns;
  state._niap = niap;
  state.current.reserve(static_cast<size_t>(std::max(0, nv + nm + ng + ns + niap)));
  // With every quota at 0 there is nothing to place, and the empty assignment counts as a
  // solution.
  if (state.IsSolution()) return true;
  return Fill();
}
