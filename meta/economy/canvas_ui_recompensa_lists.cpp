// The reward screen's list builders, one per kind of source: a mission result, a secondary
// mission, a crate from its definition or by parameters, rival-rank and tournament prizes, closed
// lists of amounts or of (card id, count) pairs, and a ready list. Each ends in the
// store-and-save step.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/cards/data_card.h"
#include "core/cards/data_character.h"
#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/resources/resources.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/crates_data.h"
#include "meta/economy/rewards_helper.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"

namespace {

using Rareza = DataCard::_tiposrareza;
using Categoria = DataCard::_categoria;

// The first catalogue card of a currency code (the builders' one card of each kind).
const DataCard* FirstCardOfCode(Rareza code) {
  // Catalogue order decides which card stands for a currency. Null means that the catalogue is not
  // loaded or has no such card, and callers must allow for both.
  const DataCards* all = LoadCartas::allcards();
  if (!all) return nullptr;
  for (const DataCard& card : all->cards)
    if (card.rareza == code) return &card;
  return nullptr;
}

// Dereferences the card, so callers must have ruled out null.
bool IsSkill(const DataCard* card) {
  return card->categoria == Categoria::carta_habilidad;
}

// Returns a position in the table, counted from 0, which callers use in arithmetic or to index an
// array.
int Draw(const std::vector<float>& dist) {
  return Centinelas::PickWeightedIndex(dist);
}

// An amount times a factor, in single precision, rounded up.
int CeilTimes(float amount, float factor) {
  // Any fraction goes in the player's favour: 5 times 1.5 is 7.5 and becomes 8.
  return static_cast<int>(std::ceil(amount * factor));
}

// The chapter of the loaded mission (1 when none is loaded).
int LoadedChapter() {
  const MissionConfigData* m = MLoadMission::missionconfigData.get();
  return m ? m->capitulo_id : 1;
}

void LogDroppedId(int id, int count) {
  engine::Debug::LogWarning("[CanvasUIRecompensa] no card " + std::to_string(id) +
                            " in the catalogue: its reward of " + std::to_string(count) +
                            " is dropped");
}

// The catalogue cards a crate slot's alternative allows at the player's rank points.
std::vector<const DataCard*> CrateCandidates(const CrateCardData& alt, int points) {
  // Cards with an appearance percentage of 0 are left out here, so an empty result really means
  // that nothing can be drawn and the caller can skip the prize. A card that needs 300 points is
  // not offered at 250.
  std::vector<const DataCard*> out;
  if (const DataCards* all = LoadCartas::allcards())
    for (const DataCard& card : all->cards)
      if (card.rareza == alt.oddity && card.categoria == alt.categories &&
          card.min_ranks_points_to_show_in_crates <= points && card.porcentajeAparicion > 0)
        out.push_back(&card);
  return out;
}

// The first `n` entries shuffled, the rest behind them as drawn (or shuffled too).
std::vector<SortedCards> ShuffleFreePicks(std::vector<SortedCards> list, int n, bool shuffleRest) {
  // The first n entries change places only among themselves. That matters because StoreAndSave
  // registers the front of the list as pending: a shuffle across the split would change which
  // rewards the player is owed. With n = 3 and nine entries, the first three stay the first three
  // in some order. With n at 0 or below, nothing is shuffled at all.
  if (n <= 0) return list;
  const auto split = static_cast<std::ptrdiff_t>(std::min<size_t>(list.size(), size_t(n)));
  std::vector<SortedCards> head(list.begin(), list.begin() + split);
  std::vector<SortedCards> rest(list.begin() + split, list.end());
  // Randomize empties its argument, which is why it works on the local copies.
  std::vector<SortedCards> result = CanvasUIRecompensa::Randomize(head);
  if (shuffleRest) rest = CanvasUIRecompensa::Randomize(rest);
  result.insert(result.end(), rest.begin(), rest.end());
  return result;
}

}  // namespace

void CanvasUIRecompensa::ClampFreePicks() {
  // Builders may leave out slots, so the requested number of picks can exceed the list. An empty
  // list brings it down to 0.
  totalstars = std::clamp(totalstars, 0, static_cast<int>(RandomSortedCards.size()));
}

void CanvasUIRecompensa::StoreAndSave(int pending, bool addPending) {
  ClampFreePicks();
  // A negative 'pending' means the whole list. Otherwise it is capped at the list's size, so
  // asking for 5 of 3 entries registers 3.
  const size_t n = pending < 0 ? RandomSortedCards.size()
                               : std::min<size_t>(RandomSortedCards.size(), size_t(pending));
  // Only the front entries become pending, so each builder must have its final order in place
  // before calling this. It must also run before the save below, so that what it records is there
  // when the save starts.
  if (addPending && n > 0) {
    RewardsHelper::AddPendingRewards(std::vector<SortedCards>(
        RandomSortedCards.begin(), RandomSortedCards.begin() + static_cast<std::ptrdiff_t>(n)));
  }
  if (StorageUtils::IsCloudStorageAvailable() && SavedData::CanUseCloud())
    SavedData::OnSavingNotice().Invoke();  // the save panel shows "Saving"
  // Called in every case; the cloud test above decides only whether the notice is shown.
  SavedData::saveAllDataRemote();
}

// ---------------------------------------------------------------------------------------------
// A mission result.

void CanvasUIRecompensa::CreateSorterCardsFromMission(int numcardstoopen, bool completado,
                                                      int numcapitulo) {
  cofrePrevio = false;
  tipoCofre = 0;
  // The free picks may be fewer than the slots: 'totalstars' is how many the player opens, while
  // kMissionSlots cards are drawn.
  totalstars = numcardstoopen;
  iscompleted = completado;
  MissionRewards = true;
  numerocartasToShow = kMissionSlots;
  RandomSortedCards.clear();

  const MissionConfigData* m = MLoadMission::missionconfigData.get();
  // The empty list still goes through StoreAndSave, which lowers 'totalstars' to 0 and adds
  // nothing pending.
  if (!m) {
    engine::Debug::LogError("[CanvasUIRecompensa] no mission is loaded: its rewards are empty");
    StoreAndSave(numcardstoopen);
    return;
  }
  // Normal and hard mode keep separate counters, so the forced cards can be earned once more in
  // hard mode.
  const int plays =
      SavedData::LoadInt(m->missionstring + (hardmode ? "_nplayed_pro_OK" : "_nplayed_OK"), 0);
  // Copies: the loaded definition is never changed.
  std::vector<int> potential = m->cards_potencialrewards;
  std::vector<int> forced = m->cards_forzadas_firsttime;
  std::vector<int> counts = m->cards_forzadas_firsttime_count;
  // The hard lists take effect together, and only if the hard potential list is not empty;
  // otherwise hard mode uses the normal forced cards too.
  if (hardmode && !m->cards_potencialrewards_hard.empty()) {
    // Hard cards are added to the normal ones, not put in their place. Each goes to the front, so
    // 1, 2 before 7 becomes 2, 1, 7. An id present in both lists counts twice in the weighted
    // pick.
    for (int id : m->cards_potencialrewards_hard) potential.insert(potential.begin(), id);
    forced = m->cards_forzadas_firsttime_pro;
    counts = m->cards_forzadas_firsttime_pro_count;
  }
  const bool catalogue = LoadCartas::LoadAllCards();
  // A forced id the catalogue lacks is dropped, with its count: the next one takes its place.
  for (size_t i = forced.size(); catalogue && i-- > 0;)
    if (!LoadCartas::GetCardById(forced[i])) {
      LogDroppedId(forced[i], i < counts.size() ? counts[i] : 1);
      // The loop runs from the back so that an erase does not shift positions still to be checked.
      // Both lists lose the same position: ids 11, 12, 13 with counts 1, 5, 2 become 11, 13 with
      // 1, 2 when 12 is unknown. The counts list may be shorter than the ids.
      forced.erase(forced.begin() + static_cast<std::ptrdiff_t>(i));
      if (i < counts.size()) counts.erase(counts.begin() + static_cast<std::ptrdiff_t>(i));
    }
  // Forced cards are limited to the free picks, so each one placed is among the cards the player
  // opens. With four forced cards and three picks, the fourth is not given.
  const size_t maxforced = std::min<size_t>(forced.size(), size_t(std::max(0, totalstars)));
  size_t forcedTaken = 0;
  int skillCount = 0;  // forced cards and skill cards placed so far
  const int chapter = m->capitulo_id;

  // Without a catalogue no slot is filled and the list stays empty.
  if (catalogue) {
    const DataCard* money = FirstCardOfCode(Rareza::money);
    const DataCard* gold = FirstCardOfCode(Rareza::gold);
    const DataCard* energy = FirstCardOfCode(Rareza::energy);
    for (int slot = 0; slot < kMissionSlots; ++slot) {
      // Draws again until a card fits the slot. There is no bound in the loop header: it ends
      // because, past the try limit, the draw is forced to money, which is exempt from the repeat
      // test.
      for (int tries = 1;; ++tries) {
        // A forced first-time card while the mission has been won at most once.
        if (!forced.empty() && plays <= 1 && forcedTaken < maxforced) {
          // Cannot be null: ids missing from the catalogue were erased above.
          const DataCard* card = LoadCartas::GetCardById(forced[forcedTaken]);
          SortedCards e;
          e.card_info = card;
          // The count grows with the chapter: in chapter 3 a step of 2 gives floor(2 * 0.25 * 2) +
          // 1 = 2. In chapter 1 it is 1 whatever the step.
          const int step = Draw(IsSkill(card) ? OTHER_DIST_FIRST : SKILLS_DIST_FIRST);
          e.num_cards =
              static_cast<int>(std::floor(float(numcapitulo - 1) * 0.25f * float(step))) + 1;
          // A count listed in the definition replaces the computed one, and only then is the entry
          // flagged 'isforzada'.
          if (forcedTaken < counts.size()) {
            e.num_cards = counts[forcedTaken];
            e.isforzada = true;
          }
          RandomSortedCards.push_back(e);
          ++forcedTaken;
          ++skillCount;
          break;
        }

        const float r = engine::Random::Range(0.0f, 1.0f);
        // Slots are filled in order, so once the list is as long as the free picks, the remaining
        // slots are cards beyond those picks.
        const bool late = m->percentage_cards_potencialrewards > 0 &&
                          static_cast<int>(RandomSortedCards.size()) >= totalstars;
        // The money window, and the extra window that a late slot (past the free picks) adds
        // to the potential rewards while fewer than two skill cards are placed.
        float mwin = m->monedas, h = 0;
        // A money window of 1 covers the whole range of r, so with two skill or forced cards
        // placed, the late slots become money.
        if (late && skillCount >= 2) {
          mwin = 1;
        } else if (late) {
          // The money share moves to the potential rewards. With money 0.4, gold 0.1, energy 0.1
          // and potential 0.3, the potential window normally runs from 0.6 to 0.9. Here it runs
          // from 0.2 to 0.5 + 0.4 = 0.9, so its share rises from 0.3 to 0.7 and the windows behind
          // it stay where they were.
          mwin = 0;
          h = m->monedas;
        }
        // Ends the search when the other windows keep giving repeated cards.
        if (tries > kMissionSlotTries) {
          engine::Debug::LogWarning("countermax!!");
          mwin = 1;
        }
        // Running upper limits of the windows, in the order the tests below use. If the
        // definition's shares add up to less than 1, the remainder falls to money through the last
        // branch.
        const float t1 = mwin, t2 = t1 + m->prob_gold, t3 = t2 + m->prob_energy,
                    t4 = t3 + m->percentage_cards_potencialrewards,
                    t5 = t4 + m->percentage_cards_raras, t6 = t5 + m->percentage_cards_especiales;
        const DataCard* card;
        if (r <= t1)
          card = money;
        else if (r <= t2)
          card = gold;
        else if (r <= t3)
          card = energy;
        else if (r <= h + t4)
          card = RandomCard(potential);
        else if (r <= h + t5)
          card = RandomCard(Rareza::morada);
        else if (r <= h + t6)
          card = RandomCard(Rareza::roja);
        else
          card = money;
        if (!card) card = money;
        if (!card) {
          // Not even a money card: the slot stays empty once the tries are spent.
          if (tries > kMissionSlotTries) break;
          continue;
        }
        // Compares ids, so two entries for the same card count as a repeat. Money may appear in
        // several slots. The entries' cards can be dereferenced here because nothing without a
        // card is ever pushed.
        const bool repeated =
            card->rareza != Rareza::money &&
            std::any_of(RandomSortedCards.begin(), RandomSortedCards.end(),
                        [card](const SortedCards& e) { return e.card_info->id == card->id; });
        // Starts a new try with a new random number, so the replacement may be of another kind.
        if (repeated) continue;

        SortedCards e;
        e.card_info = card;
        // Skill counts use the 'numcapitulo' argument, the others the chapter in the definition.
        // For a skill in chapter 4, an index of 2 gives floor(2 + 0.3 * 3) = 2 and an index of 3
        // gives floor(3.2) = 3. Any other card in chapter 3 gets 3 or 4. Currencies and temporal
        // cards are overwritten below.
        if (IsSkill(card))
          // At least one copy: the chapter's figure floors to 0 in chapter 1, a pick worth nothing.
          e.num_cards = std::max(1, static_cast<int>(std::floor(float(numcapitulo) * 0.5f +
                                                                float(numcapitulo - 1) * 0.1f *
                                                                    float(Draw(OTHER_DIST) + 1))));
        else
          e.num_cards = Draw(SKILLS_DIST) + std::max(0, chapter - 1) + 1;
        if (card->rareza == Rareza::money) {
          // Event missions pay a fixed amount, without the chapter and subscription factors.
          if (m->IsEventMission) {
            e.num_cards = 2500;
          } else {
            static constexpr int kTiers[] = {250, 500, 1000};
            // In chapter 3 the middle tier pays 3 * 500 = 1500, or 2250 with the subscription.
            e.num_cards = CeilTimes(float(chapter), float(kTiers[Draw(MONEY_MISSIONS_DIST)]));
            if (Centinelas::IsPremiumSubscriptionActive()) {
              e.num_cards = CeilTimes(float(e.num_cards), 1.5f);
              e.inpremium = true;
            }
          }
        } else if (card->rareza == Rareza::gold) {
          // The upper bound is exclusive for whole numbers, so this gives 1 or 2.
          e.num_cards = engine::Random::Range(1, 3);
        } else if (card->rareza == Rareza::energy) {
          e.num_cards = 1;
        } else if (card->categoria == Categoria::carta_temporal) {
          e.num_cards = 1;
        }
        if (hardmode) {
          // The saved counter goes up per card drawn, not per mission: the first four cards are
          // tripled and later ones doubled, so the switch can fall in the middle of a list. Forced
          // cards leave the loop earlier and are neither multiplied nor counted.
          const int cbh = SavedData::LoadInt("cbh", 0);
          if (cbh < 4) {
            e.num_cards *= 3;
            SavedData::SaveInt("cbh", cbh + 1);
          } else {
            e.num_cards *= 2;
          }
        }
        RandomSortedCards.push_back(e);
        if (IsSkill(card)) ++skillCount;
        break;
      }
    }
  }
  // The free picks keep their members, forced cards included. From the fourth counted gold opening
  // on, the cards behind them are shuffled as well.
  RandomSortedCards = ShuffleFreePicks(std::move(RandomSortedCards), totalstars,
                                       SavedData::LoadInt("num_veces_openbygold", 0) >= 4);
  StoreAndSave(numcardstoopen);
}

void CanvasUIRecompensa::CreateSortedCardsFromSecondaryMission(int numcardstoopen, bool, int) {
  MissionRewards = true;
  numerocartasToShow = totalstars = numcardstoopen;
  RandomSortedCards.clear();
  LoadCartas::LoadAllCards();
  if (const DataCard* money = FirstCardOfCode(Rareza::money)) {
    SortedCards e;
    e.card_info = money;
    // In chapter 2 with an index of 1 this is 1000 + 250 + 1000 = 2250, or 3375 with the
    // subscription.
    e.num_cards = CeilTimes(float(LoadedChapter()), 500.0f) + 250 * Draw(MONEY_DIST) + 1000;
    if (Centinelas::IsPremiumSubscriptionActive())
      e.num_cards = CeilTimes(float(e.num_cards), 1.5f);
    RandomSortedCards.push_back(e);
  }
  // Kept pending like every other list, so that a stop before the reveal loses nothing.
  StoreAndSave(-1);
}

// ---------------------------------------------------------------------------------------------
// Crates.

bool CanvasUIRecompensa::CreateSorterCardsFromCofre(const std::string& crates, int tipocofrePrevio,
                                                    bool ispaid) {
  // Holding the shared pointer here keeps the definition alive while the overload below works on
  // the raw one.
  const std::shared_ptr<CratesData> data = engine::Resources::Load<CratesData>(crates);
  if (!data || tipocofrePrevio < 0 || tipocofrePrevio >= static_cast<int>(data->Crates.size()))
    return false;
  // True tells the caller that the definition exists; it does not promise that cards were drawn.
  CreateSorterCardsFromCofre(data.get(), tipocofrePrevio, ispaid);
  return true;
}

void CanvasUIRecompensa::CreateSorterCardsFromCofre(const CratesData* data, int tipocofrePrevio,
                                                    bool) {
  if (!data) return;
  // Checked again because this overload can be called directly, and tested before any state
  // changes, so a wrong type leaves the previous list intact.
  if (tipocofrePrevio < 0 || tipocofrePrevio >= static_cast<int>(data->Crates.size())) {
    engine::Debug::LogError("[CanvasUIRecompensa] no crate definition of type " +
                            std::to_string(tipocofrePrevio));
    return;
  }
  const CrateData& crate = data->Crates[static_cast<size_t>(tipocofrePrevio)];
  const int n = static_cast<int>(crate.cartas.size());
  iscompleted = true;
  cofrePrevio = true;
  totalstars = numerocartasToShow = n;
  tipoCofre = tipocofrePrevio;
  RandomSortedCards.clear();
  if (!LoadCartas::LoadAllCards()) return;

  const int points = Centinelas::player_RankPoints();
  for (const CrateCardList& slot : crate.cartas) {
    if (slot.cartas_probables.empty()) continue;
    // Two draws: first an alternative, evenly, then a card within it by weight. With two
    // alternatives each has half the chance, however many cards either allows.
    const CrateCardData& alt = slot.cartas_probables[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(slot.cartas_probables.size())))];
    const std::vector<const DataCard*> candidates = CrateCandidates(alt, points);
    // A slot with nothing to offer is left out, so the list may be shorter than the crate;
    // StoreAndSave then lowers the free picks to match.
    if (candidates.empty()) continue;
    if (const DataCard* card = RandomCard(candidates)) {
      SortedCards e;
      e.card_info = card;
      e.num_cards = engine::Random::Range(alt.num_value_min, alt.num_value_max);
      RandomSortedCards.push_back(e);
    }
  }

  // The featured hero and weapon of the store replace the epic crate's first character and
  // weapon card.
  if (tipoCofre == 2 && SavedData::HasData("feature_idhero")) {
    auto replace = [this](int index, int count, auto linkedCard, Categoria category) {
      // Indexes up to 4 never replace anything, which also covers the default of 0 when no
      // featured id is saved. The upper test keeps the lookup inside the list.
      if (index <= 4 || index >= count) return;
      for (SortedCards& e : RandomSortedCards)
        if (e.card_info->categoria == category) {
          // Only the card is swapped: the entry keeps the count drawn for the original one.
          // Without a linked card the original stays, and the search ends either way.
          if (const DataCard* card = linkedCard(size_t(index))) e.card_info = card;
          return;
        }
    };
    const DataCharacters* characters = LoadCartas::mycharacters();
    const DataWeapons* weapons = LoadCartas::myweapons();
    if (characters)
      replace(
          SavedData::LoadInt("feature_idhero", 0),
          static_cast<int>(characters->characterslist.size()),
          [characters](size_t i) { return characters->characterslist[i].CardLinkedToUnlock; },
          Categoria::carta_personaje);
    if (weapons)
      replace(
          SavedData::LoadInt("feature_idweapon", 0), static_cast<int>(weapons->weaponslist.size()),
          [weapons](size_t i) { return weapons->weaponslist[i].CardLinkedToUnlock; },
          Categoria::carta_weapon);
  }
  // Shuffled after the replacement, so "first" there means first in the crate's slot order.
  RandomSortedCards = Randomize(RandomSortedCards);
  StoreAndSave(totalstars);
}

void CanvasUIRecompensa::CreateSorterCardsFromCofre(
    int numCardsToShow, int numCardToOpen, bool showcofreprevio, int tipocofrePrevio,
    const std::vector<const DataCard*>* ManualListCards, const DataCard* manualForzadaCard,
    const std::vector<const DataCard*>* cartaspocaprobabilidad, origenCofre origen) {
  cofrePrevio = showcofreprevio;
  numerocartasToShow = numCardsToShow;
  iscompleted = true;
  totalstars = numCardToOpen;
  tipoCofre = tipocofrePrevio;
  // Other crate types leave the multiplier at its previous value.
  if (tipoCofre == 2)
    MultiplierOpenedByGold = 10;
  else if (tipoCofre == 1)
    MultiplierOpenedByGold = 5;
  else if (tipoCofre == 0)
    MultiplierOpenedByGold = 1;
  RandomSortedCards.clear();
  const bool oneCard = numCardsToShow == 1;

  if (LoadCartas::LoadAllCards()) {
    // The list's weights do not change while the crate is drawn: weighed once, each card drawn
    // then only marks its positions as excluded.
    std::vector<float> base;
    // Positions match those of the list and of 'base', as PickWeighted requires.
    std::vector<char> excluded;
    if (ManualListCards) {
      BaseWeights(*ManualListCards, base);
      excluded.assign(ManualListCards->size(), 0);
    }
    auto exclude = [&](const DataCard* card) {
      if (!ManualListCards) return;
      // Marks every position of the card, so one listed twice is excluded altogether.
      for (size_t i = 0; i < ManualListCards->size(); ++i)
        if ((*ManualListCards)[i] == card) excluded[i] = 1;
    };
    std::vector<const DataCard*> skills;
    // Only a type 0 crate with a list and more than one card to show gets the skill draws.
    const bool classicWithList = tipoCofre == 0 && ManualListCards && numCardsToShow > 1;
    if (classicWithList)
      for (const DataCard* card : *ManualListCards)
        if (card && IsSkill(card)) skills.push_back(card);
    auto countOf = [&](const DataCard* card) {
      if (card->rareza == Rareza::money) {
        // The index gives 5000, 6000 or 7000 for tournaments, 500, 600 or 700 for events, and 500,
        // 750 or 1000 for special missions. Elsewhere, with a chapter 2 mission loaded, it gives
        // 1500, 1750 or 2000. The lambda's return type is deduced, so every branch must return an
        // int.
        const int k = Draw(MONEY_DIST);
        switch (origen) {
          case origenCofre::Torneos:
            return 5000 + 1000 * k;
          case origenCofre::Eventos:
            return 500 + 100 * k;
          case origenCofre::MisionEspecial:
            return 500 + 250 * k;
          default:
            if (!MLoadMission::missionconfigData) return 500 + 250 * k;
            return CeilTimes(float(LoadedChapter()), 500.0f) + 500 + 250 * k;
        }
      }
      // Gives 2, 4 or 6.
      if (card->rareza == Rareza::gold) return 2 + 2 * Draw(MONEY_DIST);
      return Centinelas::randomDistNumCards(tipoCofre, card, oneCard);
    };
    int slots = numCardsToShow;
    // The forced card uses up one of the slots and goes in first, which puts it among the free
    // picks. It is then excluded so that the weighted draw from the list does not favour it again.
    if (manualForzadaCard) {
      SortedCards e;
      e.card_info = manualForzadaCard;
      e.num_cards = Centinelas::randomDistNumCards(tipoCofre, manualForzadaCard, oneCard);
      RandomSortedCards.push_back(e);
      exclude(manualForzadaCard);
      --slots;
    }
    int crateTries = 0;  // over the whole crate: the first two of a classic crate draw skills
    for (int slot = 0; slot < slots; ++slot) {
      // Only a null card leads to another try. When the tries run out, the slot is left empty and
      // the list is one shorter.
      for (int tries = 0; tries < kCrateSlotTries; ++tries) {
        const bool skillTry = classicWithList && crateTries < 2;
        ++crateTries;
        // If the list holds no skill, the skill draw returns the fallback card. Without a list,
        // the last branch returns it too.
        const DataCard* card =
            skillTry ? RandomCard(&skills, nullptr, nullptr)
            : ManualListCards
                ? PickWeighted(*ManualListCards, base, &excluded, cartaspocaprobabilidad)
                : RandomCard(nullptr, nullptr, cartaspocaprobabilidad);
        if (!card) {
          engine::Debug::Log("[CreateSorterCardsFromCofre] newcard: NULL");
          continue;
        }
        // The test avoids building the message when debug logging is off.
        if (engine::Debug::IsDebugLogging())
          engine::Debug::LogDebug("[CreateSorterCardsFromCofre] newcard:" + card->name);
        SortedCards e;
        e.card_info = card;
        e.num_cards = countOf(card);
        RandomSortedCards.push_back(e);
        // Gives the card a weight of 0 for the slots that follow.
        exclude(card);
        break;
      }
    }
  }
  // Skill cards are drawn first, so they sit at the front; shuffling only the free picks hides
  // their position without moving them out of reach.
  RandomSortedCards = ShuffleFreePicks(std::move(RandomSortedCards), totalstars, false);
  StoreAndSave(numCardToOpen);
}

// ---------------------------------------------------------------------------------------------
// Rival-rank and tournament prizes.

namespace {

// Fills the screen's state and draws one prize per entry, by weight within its kind. It does not
// save: the caller must follow with StoreAndSave, which also corrects the free picks when prizes
// were left out.
void PrizeList(CanvasUIRecompensa& s, const std::vector<CrateCardData>* data, int type) {
  if (!data) return;
  const int n = static_cast<int>(data->size());
  s.cofrePrevio = true;
  s.totalstars = s.numerocartasToShow = n;
  s.iscompleted = true;
  s.tipoCofre = type;
  s.RandomSortedCards.clear();
  if (!LoadCartas::LoadAllCards()) return;
  const int points = Centinelas::player_RankPoints();
  for (const CrateCardData& alt : *data) {
    const std::vector<const DataCard*> candidates = CrateCandidates(alt, points);
    if (candidates.empty()) continue;  // nothing of this kind: the prize is left out
    if (const DataCard* card = s.RandomCard(candidates)) {
      SortedCards e;
      e.card_info = card;
      e.num_cards = engine::Random::Range(alt.num_value_min, alt.num_value_max);
      s.RandomSortedCards.push_back(e);
    }
  }
  s.RandomSortedCards = CanvasUIRecompensa::Randomize(s.RandomSortedCards);
}

}  // namespace

void CanvasUIRecompensa::CreateSorterCardsFromRivalRank(const std::vector<CrateCardData>* data) {
  // Returning here keeps the current list and avoids a save; otherwise StoreAndSave would register
  // the old list again.
  if (!data) return;
  PrizeList(*this, data, 0);
  StoreAndSave(static_cast<int>(data->size()));
}

void CanvasUIRecompensa::CreateSorterCardsFromTournament(const std::vector<CrateCardData>* data) {
  if (!data) return;
  PrizeList(*this, data, 3);
  // Passes the number of prizes defined; if some were left out, StoreAndSave caps it at the list's
  // length.
  StoreAndSave(static_cast<int>(data->size()));
}

// ---------------------------------------------------------------------------------------------
// Closed lists.

void CanvasUIRecompensa::CreateSortedCardsFromClosedList(
    int money, int gold, int gold2, int gold3, int cups, int energy, int tickets, int eventtickets,
    int vippoints, const std::vector<const DataCard*>& aditionallistcards,
    const std::vector<int>& cantidad) {
  LoadCartas::LoadAllCards();
  RandomSortedCards.clear();
  // The three gold amounts stay separate entries and are not added up: 5, 3 and 0 give two gold
  // cards, of 5 and 3.
  const std::pair<Rareza, int> amounts[] = {
      {Rareza::money, money},     {Rareza::gold, gold},
      {Rareza::gold, gold2},      {Rareza::gold, gold3},
      {Rareza::cups, cups},       {Rareza::energy, energy},
      {Rareza::tickets, tickets}, {Rareza::eventtickets, eventtickets},
      {Rareza::vip, vippoints}};
  // Amounts of 0 or below make no card, and an amount whose currency has no catalogue card is
  // skipped.
  for (const auto& [code, amount] : amounts)
    if (amount > 0)
      if (const DataCard* card = FirstCardOfCode(code)) {
        SortedCards e;
        e.card_info = card;
        e.num_cards = amount;
        RandomSortedCards.push_back(e);
      }
  if (aditionallistcards.size() != cantidad.size())
    engine::Debug::LogError(
        "Canvasuirecompensa: el numero de cartas de la lista no coincide con el numero de "
        "cantidades");
  // Cards and counts pair up by position, and the loop stops at the shorter list: three cards with
  // two counts give two entries.
  for (size_t i = 0; i < aditionallistcards.size() && i < cantidad.size(); ++i) {
    if (!aditionallistcards[i]) {
      engine::Debug::LogWarning(
          "[CanvasUIRecompensa] a card of the list is missing: its reward "
          "of " +
          std::to_string(cantidad[i]) + " is dropped");
      continue;
    }
    SortedCards e;
    e.card_info = aditionallistcards[i];
    e.num_cards = cantidad[i];
    RandomSortedCards.push_back(e);
  }
  // Taken from the finished list, so dropped entries are not counted and every card is a free
  // pick.
  totalstars = numerocartasToShow = static_cast<int>(RandomSortedCards.size());
  iscompleted = true;
  tipoCofre = 0;
  cofrePrevio = false;
  StoreAndSave(-1);
}

void CanvasUIRecompensa::CreateSortedCardsFromClosedListTickets(
    int money, int gold, int cups, int energy, int tickets, int eventtickets, int vippoints,
    const std::vector<const DataCard*>& aditionallistcards, const std::vector<int>& cantidad) {
  // The second and third gold amounts are 0, so they produce no entries.
  CreateSortedCardsFromClosedList(money, gold, 0, 0, cups, energy, tickets, eventtickets, vippoints,
                                  aditionallistcards, cantidad);
}

void CanvasUIRecompensa::CreateSortedCardsFromClosedList(
    const std::vector<std::pair<int, int>>& idqty) {
  // A list given this way counts as new, so its rewards are added to the pending ones.
  CreateSortedCardsFromClosedList(idqty, false);
}

void CanvasUIRecompensa::CreateSortedCardsFromClosedList(
    const std::vector<std::pair<int, int>>& idqty, bool frompendingrewards) {
  LoadCartas::LoadAllCards();
  RandomSortedCards.clear();
  // Entries keep the given order and are not shuffled; repeated ids stay separate entries.
  for (const auto& [id, count] : idqty) {
    const DataCard* card = LoadCartas::GetCardById(id);
    if (!card) {
      LogDroppedId(id, count);
      continue;
    }
    SortedCards e;
    e.card_info = card;
    e.num_cards = count;
    RandomSortedCards.push_back(e);
  }
  numerocartasToShow = totalstars = static_cast<int>(RandomSortedCards.size());
  // A list that comes from the pending rewards is not added to them again, which would grant it
  // twice. The save still takes place.
  StoreAndSave(-1, !frompendingrewards);
}

void CanvasUIRecompensa::SetSortedCards(std::vector<SortedCards> cards) {
  LoadCartas::LoadAllCards();
  // The screen's code dereferences 'card_info' without a test, so entries lacking a card must go
  // before the list is stored. The rest keep their order.
  std::erase_if(cards, [](const SortedCards& e) {
    if (e.card_info) return false;
    engine::Debug::LogWarning("[CanvasUIRecompensa] an entry without a card is dropped");
    return true;
  });
  RandomSortedCards = std::move(cards);
  totalstars = numerocartasToShow = static_cast<int>(RandomSortedCards.size());
  // The whole list becomes pending, so passing in rewards that are already pending would register
  // them a second time.
  StoreAndSave(-1);
}
