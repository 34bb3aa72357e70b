// The reward screen's list builders: a mission's five slots (forced first-time cards, the late
// slots, the tries limit, hard mode), crates from their definitions and by parameters, the
// closed lists, and what each leaves pending and saved. Lists shorter than the free picks and
// ids the catalogue lacks are the builders' faults mended here.

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/data_character.h"
#include "core/cards/load_cartas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/resources/resources.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/crates_data.h"
#include "meta/economy/rewards_helper.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "tests/support/engine_fixture.h"

namespace {

using Rareza = DataCard::_tiposrareza;
using Categoria = DataCard::_categoria;
using Pairs = std::vector<std::pair<int, int>>;

// Fixture for calling the list builders on their own. A test starts with a fixed random seed, a
// loaded catalogue and a mission that carries little more than its name and chapter; it fills in
// the chances and card lists, calls a builder and reads the entries, the free picks and the
// pending store. No engine frame is stepped in these tests, so they see what the builder itself
// wrote, before any widget exists. The fixture and the static mission holder share one object, so
// a change made through the fixture's pointer reaches the builder.
class RewardListsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The fixed seed makes the draws repeat from run to run, so a failure can be reproduced.
    engine::Random::InitState(7);
    // A fatal failure here leaves SetUp before the mission is installed, and the test framework
    // then skips the test body.
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    mission = std::make_shared<MissionConfigData>();
    mission->missionstring = "m1";
    mission->capitulo_id = 1;
    MLoadMission::missionconfigData = mission;
  }
  void TearDown() override {
    // The holder is static and would carry this mission into the next test. It is released before
    // the engine goes down.
    MLoadMission::missionconfigData.reset();
    EngineTest::TearDown();
  }
  // Puts the component on a bare object instead of instantiating the screen's template. That is
  // enough for the builders, which fill data, and a test may call this several times to get
  // several screens.
  static CanvasUIRecompensa* Screen() {
    return engine::GameObject::Create("Rewards")->AddComponent<CanvasUIRecompensa>();
  }
  // Card ids in list order with repeats kept, so a test can check both positions and counts. An
  // entry must have its card set, since the pointer is followed unchecked.
  static std::vector<int> Ids(const CanvasUIRecompensa& s) {
    std::vector<int> ids;
    for (const SortedCards& e : s.RandomSortedCards) ids.push_back(e.card_info->id);
    return ids;
  }
  // Gives the first entries the same shape as the pending store, card id and copies, so that the
  // two compare directly. A larger n is harmless: 5 on a list of two entries returns both, which
  // is how tests compare a whole list.
  static Pairs AsPairs(const std::vector<SortedCards>& entries, size_t n) {
    Pairs p;
    for (size_t i = 0; i < n && i < entries.size(); ++i)
      p.emplace_back(entries[i].card_info->id, entries[i].num_cards);
    return p;
  }
  // Pairs come in the order they were kept, so a comparison with the entries also checks the
  // order.
  static Pairs Pending() { return RewardsHelper::PendingRewards().pendingcards; }

  std::shared_ptr<MissionConfigData> mission;
};

// --- a mission result ---

TEST_F(RewardListsTest, AMissionWonWithThreeStarsDealsFiveAndKeepsTheFirstThreePending) {
  // The four chances add up to 1 (0.4 + 0.1 + 0.1 + 0.4), which mixes money, gold, energy and
  // listed cards in one deal.
  mission->monedas = 0.4f;
  mission->prob_gold = 0.1f;
  mission->prob_energy = 0.1f;
  mission->percentage_cards_potencialrewards = 0.4f;
  mission->cards_potencialrewards = {1, 2, 105, 201};
  CanvasUIRecompensa* s = Screen();
  s->CreateSorterCardsFromMission(3, true, 1);
  ASSERT_EQ(s->RandomSortedCards.size(), 5u);
  EXPECT_EQ(s->numerocartasToShow, 5);
  EXPECT_EQ(s->totalstars, 3);
  EXPECT_TRUE(s->MissionRewards && s->iscompleted && !s->cofrePrevio);
  // Three stars mean three free picks, so entries 0 to 2 are owed to the player already. Entries 3
  // and 4 are dealt and shown but not pending.
  EXPECT_EQ(Pending(), AsPairs(s->RandomSortedCards, 3));
  EXPECT_TRUE(SavedData::lastSaveSucceeded());
  // No card but money comes twice.
  std::map<int, int> seen;
  for (int id : Ids(*s)) ++seen[id];
  // Money, id 991, may repeat because a slot that finds no new card falls back to it. Any other id
  // that comes up twice fails, gold included.
  for (const auto& [id, n] : seen)
    if (id != 991) EXPECT_EQ(n, 1) << id;
}

// One row of the forced card test: the wins saved beforehand and whether the forced cards must
// still appear.
struct ForcedCase {
  const char* name;
  int plays;  // the saved completed plays of the mission
  bool forced;
};
// Lets the test framework print a failing row by its name; without an operator it would print the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const ForcedCase& c) {
  return os << c.name;
}
class ForcedCardsTest : public RewardListsTest, public ::testing::WithParamInterface<ForcedCase> {};

TEST_P(ForcedCardsTest, ForcedCardsFillTheFreePicksOnlyWhileTheMissionWasWonAtMostOnce) {
  const ForcedCase& c = GetParam();
  // With 0 plays the key is not written at all, so that row also covers a mission with no saved
  // count. The key is the mission's name, m1, plus the suffix.
  if (c.plays > 0) SavedData::SaveInt("m1_nplayed_OK", c.plays);
  mission->monedas = 1;  // every drawn slot is money
  // Three forced cards compete for two free picks, and only the first two have a count. Cards 105
  // and 201 must come with 3 and 2 copies, and card 3 must not be dealt.
  mission->cards_forzadas_firsttime = {105, 201, 3};
  mission->cards_forzadas_firsttime_count = {3, 2};
  CanvasUIRecompensa* s = Screen();
  s->CreateSorterCardsFromMission(2, true, 1);
  ASSERT_EQ(s->RandomSortedCards.size(), 5u);
  // A multiset ignores which of the two picks comes first but still tells one money card from two.
  std::multiset<int> picks = {s->RandomSortedCards[0].card_info->id,
                              s->RandomSortedCards[1].card_info->id};
  if (c.forced) {
    EXPECT_EQ(picks, (std::multiset<int>{105, 201}));
    for (int i = 0; i < 2; ++i) {
      const SortedCards& e = s->RandomSortedCards[size_t(i)];
      EXPECT_TRUE(e.isforzada);
      // The count belongs to the card and not to the slot: 105 keeps its 3 copies wherever it
      // lands.
      EXPECT_EQ(e.num_cards, e.card_info->id == 105 ? 3 : 2);
    }
  } else {
    EXPECT_EQ(picks, (std::multiset<int>{991, 991}));
  }
  // The slots behind the free picks are money in every row, so a forced card left over never
  // spills into them.
  for (size_t i = 2; i < 5; ++i) EXPECT_EQ(s->RandomSortedCards[i].card_info->id, 991);
}

// The rows stand on both sides of the limit: 0 and 1 saved wins still give the forced cards, 2 do
// not. The names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Plays, ForcedCardsTest,
                         ::testing::Values(ForcedCase{"NeverWon", 0, true},
                                           ForcedCase{"WonOnce", 1, true},
                                           ForcedCase{"WonTwice", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardListsTest, AForcedCardWithoutACountDrawsItsCopiesAndAMissingOneIsSkipped) {
  mission->monedas = 1;
  // The unknown id stands first on purpose. With a single free pick, card 1 reaches slot 0 only if
  // 4242 is skipped without using the slot up.
  mission->cards_forzadas_firsttime = {4242, 1};
  CanvasUIRecompensa* s = Screen();
  s->CreateSorterCardsFromMission(1, true, 1);
  EXPECT_TRUE(LogContains("no card 4242"));
  ASSERT_EQ(s->RandomSortedCards[0].card_info->id, 1);
  // The flag stays false although the card comes from the forced list, because no count was listed
  // for it and its copies follow the chapter's figure.
  EXPECT_FALSE(s->RandomSortedCards[0].isforzada);
  EXPECT_EQ(s->RandomSortedCards[0].num_cards, 1);  // chapter 1: floor(0) + 1
}

TEST_F(RewardListsTest, LateSlotsAreMoneyOnceTwoSkillCardsArePlaced) {
  // Money and listed cards have even chances here, so three money slots in a row by luck alone
  // would come up about once in eight deals (0.5 x 0.5 x 0.5).
  mission->monedas = 0.5f;
  mission->percentage_cards_potencialrewards = 0.5f;
  mission->cards_potencialrewards = {105, 106, 107, 108};
  mission->cards_forzadas_firsttime = {1, 2};  // two skill cards in the free picks
  CanvasUIRecompensa* s = Screen();
  s->CreateSorterCardsFromMission(2, true, 1);
  const std::vector<int> ids = Ids(*s);
  // Indices 0 and 1 hold the two forced cards, so the comparison starts at index 2.
  EXPECT_EQ(std::vector<int>(ids.begin() + 2, ids.end()), (std::vector<int>{991, 991, 991}));
}

TEST_F(RewardListsTest, LateSlotsWithFewerSkillCardsMoveTheMoneyChanceOntoThePotentialCards) {
  mission->monedas = 0.5f;
  mission->percentage_cards_potencialrewards = 0.5f;
  mission->cards_potencialrewards = {105, 106, 107, 108};
  // One skill card is below the limit of two. The money chance of 0.5 is then added to the 0.5 of
  // the listed cards, which makes 1, and no late slot may be money.
  mission->cards_forzadas_firsttime = {1};
  CanvasUIRecompensa* s = Screen();
  s->CreateSorterCardsFromMission(1, true, 1);
  std::vector<int> late = Ids(*s);
  late.erase(late.begin());
  // Four listed cards fill four slots without a repeat, so each must appear exactly once. Only
  // their order is random, and sorting removes it.
  std::sort(late.begin(), late.end());
  EXPECT_EQ(late, (std::vector<int>{105, 106, 107, 108}));
}

TEST_F(RewardListsTest, ASlotThatKeepsDrawingRepeatsBecomesMoneyAfterFiftyTries) {
  mission->percentage_cards_potencialrewards = 1;
  // One card for five slots: the first slot takes 105, and the other four can only draw it again
  // until their tries run out. Hence four money entries and four log lines, one for each slot
  // given up.
  mission->cards_potencialrewards = {105};
  CanvasUIRecompensa* s = Screen();
  s->CreateSorterCardsFromMission(5, true, 1);
  const std::vector<int> ids = Ids(*s);
  EXPECT_EQ(ids.size(), 5u);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 991), 4);
  EXPECT_EQ(CountLog("countermax!!"), 4u);
}

TEST_F(RewardListsTest, MissionCardCountsFollowTheChapter) {
  // Chapter 3: a non-skill card gives 0 or 1 + 2 + 1 copies; a skill card
  // floor(1.5 + 0.2 x (1..4)); a timed perk card 1.
  mission->capitulo_id = 3;
  mission->percentage_cards_potencialrewards = 1;
  mission->cards_potencialrewards = {105, 1, 301};
  // The copies are drawn at random, so ten deals are checked against the allowed values.
  for (int round = 0; round < 10; ++round) {
    CanvasUIRecompensa* s = Screen();
    s->CreateSorterCardsFromMission(5, true, 3);
    for (const SortedCards& e : s->RandomSortedCards) {
      if (e.card_info->id == 105) EXPECT_TRUE(e.num_cards == 3 || e.num_cards == 4);
      // The four possible figures are 1.7, 1.9, 2.1 and 2.3, which round down to 1, 1, 2 and 2.
      if (e.card_info->id == 1) EXPECT_TRUE(e.num_cards == 1 || e.num_cards == 2);
      if (e.card_info->id == 301) EXPECT_EQ(e.num_cards, 1);
      // Three listed cards cannot fill five slots, so money turns up as well. Its amounts are
      // three times those of chapter 1: 250, 500 and 1000 become 750, 1500 and 3000.
      if (e.card_info->id == 991)
        EXPECT_TRUE(e.num_cards == 750 || e.num_cards == 1500 || e.num_cards == 3000)
            << e.num_cards;
    }
  }
}

// Chapter 1's figure for a skill card, floor(0.5), would offer a pick that grants nothing.
TEST_F(RewardListsTest, AMissionSkillCardOfTheFirstChapterGivesOneCopy) {
  mission->capitulo_id = 1;
  mission->percentage_cards_potencialrewards = 1;
  mission->cards_potencialrewards = {1, 2};
  CanvasUIRecompensa* s = Screen();
  s->CreateSorterCardsFromMission(5, true, 1);
  int skills = 0;
  for (const SortedCards& e : s->RandomSortedCards)
    if (e.card_info->id == 1 || e.card_info->id == 2) {
      ++skills;
      EXPECT_EQ(e.num_cards, 1) << e.card_info->id;
    }
  // Without this check a deal that held neither skill card would pass with nothing compared.
  EXPECT_GT(skills, 0);
}

TEST_F(RewardListsTest, HardModeTriplesTheFirstFourEntriesEverThenDoubles) {
  mission->monedas = 1;  // money only: chapter 1 gives 250, 500 or 1000 before the factor
  // The factors 3 and 2 applied to 250, 500 and 1000. The two sets share no amount, so an entry is
  // counted once at most.
  const std::set<int> tripled = {750, 1500, 3000}, doubled = {500, 1000, 2000};
  int triples = 0, doubles = 0;
  // Four deals of five entries make 20. The first four are tripled and the other 16 doubled, so
  // the count of tripled entries has to carry over from one screen to the next.
  for (int played = 0; played < 4; ++played) {
    CanvasUIRecompensa* s = Screen();
    s->hardmode = true;
    s->CreateSorterCardsFromMission(3, true, 1);
    for (const SortedCards& e : s->RandomSortedCards) {
      triples += tripled.count(e.num_cards) > 0;
      doubles += doubled.count(e.num_cards) > 0;
    }
  }
  EXPECT_EQ(triples, 4);
  EXPECT_EQ(doubles, 16);
  // The saved counter stops at 4; the doubled entries do not raise it.
  EXPECT_EQ(SavedData::LoadInt("cbh", 0), 4);
}

TEST_F(RewardListsTest, HardModeDrawsItsOwnCardsFromACopyAndKeepsForcedCounts) {
  mission->percentage_cards_potencialrewards = 1;
  // The normal list is empty, so 105 and 106 can come only from the hard mode list. In the same
  // way card 201 shows that the hard mode forced list replaces the normal one, which names card 1.
  mission->cards_potencialrewards = {};
  mission->cards_potencialrewards_hard = {106, 105};
  mission->cards_forzadas_firsttime = {1};
  mission->cards_forzadas_firsttime_pro = {201};
  mission->cards_forzadas_firsttime_pro_count = {2};
  // The second deal uses the same mission object, so a builder that consumed or extended its lists
  // would give itself away here or in the checks after the loop.
  for (int played = 0; played < 2; ++played) {
    CanvasUIRecompensa* s = Screen();
    s->hardmode = true;
    s->CreateSorterCardsFromMission(1, true, 1);
    ASSERT_EQ(s->RandomSortedCards[0].card_info->id, 201);
    // The listed count stands as it is: tripled like the drawn entries, it would be 6.
    EXPECT_EQ(s->RandomSortedCards[0].num_cards, 2);
    const std::vector<int> ids = Ids(*s);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 105), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 106), ids.end());
  }
  // The loaded definition is never changed.
  EXPECT_TRUE(mission->cards_potencialrewards.empty());
  EXPECT_EQ(mission->cards_potencialrewards_hard, (std::vector<int>{106, 105}));
}

TEST_F(RewardListsTest, ASecondaryMissionDealsOneMoneyEntryKeptPendingAndSaved) {
  mission->capitulo_id = 2;
  CanvasUIRecompensa* s = Screen();
  s->CreateSortedCardsFromSecondaryMission(3, true, 2);
  ASSERT_EQ(s->RandomSortedCards.size(), 1u);
  const int money = s->RandomSortedCards[0].num_cards;
  EXPECT_TRUE(money == 2000 || money == 2250 || money == 2500) << money;
  // Three cards are still shown for the single entry, while the free picks are cut from 3 to 1.
  EXPECT_EQ(s->numerocartasToShow, 3);
  EXPECT_EQ(s->totalstars, 1);  // the free picks never exceed the entries
  EXPECT_EQ(Pending(), (Pairs{{991, money}}));
  SavedData::CleanPlayersData();  // what the file holds
  // The key holds the copies of the first pending pair, index 0. With the values in memory
  // dropped, a match proves that the builder saved and did not just set it.
  EXPECT_EQ(SavedData::LoadInt("PENDING_REWARDS_0_QUANTITY", 0), money);
}

TEST_F(RewardListsTest, WithoutACatalogueAMissionDealsNothingAndOffersNoPick) {
  // Points the loader at a folder that does not exist, after SetUp has loaded the real cards, so
  // the builder has no card to deal.
  LoadCartas::SetTablesFolder("no/such/folder");
  CanvasUIRecompensa* s = Screen();
  s->CreateSorterCardsFromMission(3, true, 1);
  EXPECT_TRUE(s->RandomSortedCards.empty());
  // The three stars are cut to 0. Otherwise the screen would wait for picks that no entry can
  // answer.
  EXPECT_EQ(s->totalstars, 0);
  EXPECT_FALSE(RewardsHelper::ExistsPendingRewards());
}

TEST_F(RewardListsTest, EveryMissionDocumentsRewardTableNamesCardsOfTheCatalogue) {
  int read = 0;
  const std::filesystem::path root = contentDir();
  // Walks the content folder instead of a fixed list, so a new mission document is covered as soon
  // as it is added.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "missions")) {
    if (entry.path().extension() != ".xml") continue;
    // The loader takes a path relative to the content root and without its extension, in the form
    // missions/name.
    std::string path = std::filesystem::relative(entry.path(), root).replace_extension().string();
    ASSERT_TRUE(MLoadMission::carga_mission(path)) << path;
    // Loading replaces the fixture's mission in the holder, so the reference is taken anew for
    // each document.
    const MissionConfigData& m = *MLoadMission::missionconfigData;
    for (const std::vector<int>* list :
         {&m.cards_potencialrewards, &m.cards_potencialrewards_hard, &m.cards_forzadas_firsttime,
          &m.cards_forzadas_firsttime_pro})
      for (int id : *list) EXPECT_NE(LoadCartas::GetCardById(id), nullptr) << path << ": " << id;
    for (float chance : {m.monedas, m.prob_gold, m.prob_energy, m.percentage_cards_potencialrewards,
                         m.percentage_cards_raras, m.percentage_cards_especiales}) {
      EXPECT_GE(chance, 0) << path;
      EXPECT_LE(chance, 1) << path;
    }
    ++read;
  }
  // Guards against a wrong or empty folder, where the loop would find nothing and the test would
  // pass unchecked.
  EXPECT_GE(read, 27);
}

// --- crates ---

CrateCardData Alt(Categoria c, Rareza r, int lo, int hi) {
  // One alternative of a crate slot: the kind and rarity of card it asks for and the bounds of its
  // copies.
  CrateCardData a;
  a.categories = c;
  a.oddity = r;
  a.num_value_min = lo;
  a.num_value_max = hi;
  return a;
}

TEST_F(RewardListsTest, TheGameCrateDefinitionsHoldFiveCrateTypesThatEachDealEveryCard) {
  auto data = engine::Resources::Load<CratesData>(CratesData::kAsset);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->Crates.size(), 5u);
  for (int type = 0; type < 5; ++type) {
    // What a slot gives is random, so each type is dealt 20 times, 100 crates in all. A slot that
    // can come up empty would shorten one of the lists.
    for (int round = 0; round < 20; ++round) {
      CanvasUIRecompensa* s = Screen();
      s->CreateSorterCardsFromCofre(data.get(), type, true);
      const size_t n = data->Crates[size_t(type)].cartas.size();
      EXPECT_EQ(s->RandomSortedCards.size(), n) << "crate " << type;
      EXPECT_EQ(s->totalstars, int(n));
      EXPECT_TRUE(s->cofrePrevio);
      EXPECT_EQ(s->tipoCofre, type);
      for (const SortedCards& e : s->RandomSortedCards) EXPECT_GE(e.num_cards, 1);
    }
  }
}

TEST_F(RewardListsTest, ACrateSlotWithNothingToGiveIsLeftOutAndTheFreePicksFollow) {
  CratesData data;
  // One crate with three slots of one alternative each. The middle slot asks for a skill card of
  // the money rarity, which yields no card, so three cards are announced but only two entries, two
  // free picks and two pending pairs remain.
  data.Crates.resize(1);
  for (const CrateCardData& a : {Alt(Categoria::carta_habilidad, Rareza::gris, 2, 2),
                                 Alt(Categoria::carta_habilidad, Rareza::money, 1, 5),
                                 Alt(Categoria::carta_temporal, Rareza::azul, 1, 3)})
    data.Crates[0].cartas.push_back({{a}});
  CanvasUIRecompensa* s = Screen();
  s->CreateSorterCardsFromCofre(&data, 0, true);
  EXPECT_EQ(s->RandomSortedCards.size(), 2u);
  EXPECT_EQ(s->numerocartasToShow, 3);
  EXPECT_EQ(s->totalstars, 2);
  for (const SortedCards& e : s->RandomSortedCards)
    if (e.card_info->categoria == Categoria::carta_habilidad) EXPECT_EQ(e.num_cards, 2);
  EXPECT_EQ(Pending().size(), 2u);
}

// One row of the featured hero test. The hero is an index into the character list and also the
// value saved as the featured one.
struct FeaturedCase {
  const char* name;
  int hero;
  bool replaced;
};
std::ostream& operator<<(std::ostream& os, const FeaturedCase& c) {
  return os << c.name;
}
class FeaturedHeroTest : public RewardListsTest,
                         public ::testing::WithParamInterface<FeaturedCase> {};

TEST_P(FeaturedHeroTest, AnEpicCrateGivesTheFeaturedHeroPastTheFirstFive) {
  const FeaturedCase& c = GetParam();
  SavedData::SaveInt("feature_idhero", c.hero);
  CratesData data;
  // The crate type is the index into the list. Only type 2 is opened, so types 0 and 1 stay empty.
  data.Crates.resize(3);
  data.Crates[2].cartas.push_back({{Alt(Categoria::carta_personaje, Rareza::dorada, 3, 4)}});
  CanvasUIRecompensa* s = Screen();
  s->CreateSorterCardsFromCofre(&data, 2, true);
  ASSERT_EQ(s->RandomSortedCards.size(), 1u);
  const DataCard* featured =
      LoadCartas::mycharacters()->characterslist[size_t(c.hero)].CardLinkedToUnlock;
  if (c.replaced)
    EXPECT_EQ(s->RandomSortedCards[0].card_info, featured);
  else
    EXPECT_EQ(s->RandomSortedCards[0].card_info->rareza, Rareza::dorada);
  // The swap changes the card and not the copies: 3 are expected in both rows.
  EXPECT_EQ(s->RandomSortedCards[0].num_cards, 3);
}

// Index 4 is the last of the first five heroes and leaves the drawn card alone; index 5 is the
// first that replaces it.
INSTANTIATE_TEST_SUITE_P(Heroes, FeaturedHeroTest,
                         ::testing::Values(FeaturedCase{"Fourth", 4, false},
                                           FeaturedCase{"Fifth", 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardListsTest, AClassicCrateDrawsItsFirstTwoCardsFromTheSkillCardsOfItsList) {
  // Only card 1 of this list is a skill card, so the first two draws have a single candidate.
  const std::vector<const DataCard*> list = {
      LoadCartas::GetCardById(1), LoadCartas::GetCardById(105), LoadCartas::GetCardById(106)};
  CanvasUIRecompensa* s = Screen();
  // No free pick: the entries stay in the order drawn.
  s->CreateSorterCardsFromCofre(3, 0, true, 0, &list, nullptr, nullptr,
                                CanvasUIRecompensa::origenCofre::MercadoNegro);
  const std::vector<int> ids = Ids(*s);
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], 1);  // the skill tries ignore the exclusions
  // The third draw is an ordinary one and respects the exclusions: card 1 is already dealt, which
  // leaves 105 and 106.
  EXPECT_TRUE(ids[2] == 105 || ids[2] == 106);
  EXPECT_EQ(s->MultiplierOpenedByGold, 1);
}

// One row per origin: whether a mission is loaded and the amounts a money entry may then have.
struct CrateMoneyCase {
  const char* name;
  CanvasUIRecompensa::origenCofre origin;
  bool missionLoaded;
  std::set<int> amounts;
};
std::ostream& operator<<(std::ostream& os, const CrateMoneyCase& c) {
  return os << c.name;
}
class CrateMoneyTest : public RewardListsTest,
                       public ::testing::WithParamInterface<CrateMoneyCase> {};

TEST_P(CrateMoneyTest, ACrateByParametersPaysMoneyByItsOrigin) {
  const CrateMoneyCase& c = GetParam();
  // Clears only the static holder. The fixture still owns the mission, so the next line writes to
  // a live object that the builder no longer sees.
  if (!c.missionLoaded) MLoadMission::missionconfigData.reset();
  mission->capitulo_id = 2;
  const std::vector<const DataCard*> list = {LoadCartas::GetCardById(991)};
  CanvasUIRecompensa* s = Screen();
  // Once the money card is excluded every weight is 0: the pick gives it again.
  s->CreateSorterCardsFromCofre(4, 4, true, 3, &list, nullptr, nullptr, c.origin);
  ASSERT_EQ(s->RandomSortedCards.size(), 4u);
  for (const SortedCards& e : s->RandomSortedCards) EXPECT_EQ(c.amounts.count(e.num_cards), 1u);
}

// Every row sets chapter 2, but only the market follows it: 500, 750 and 1000 without a mission
// grow by 1000 each. The special mission stays at the base amounts although a mission is loaded.
INSTANTIATE_TEST_SUITE_P(
    Origins, CrateMoneyTest,
    ::testing::Values(
        CrateMoneyCase{
            "Tournaments", CanvasUIRecompensa::origenCofre::Torneos, true, {5000, 6000, 7000}},
        CrateMoneyCase{"Events", CanvasUIRecompensa::origenCofre::Eventos, true, {500, 600, 700}},
        CrateMoneyCase{"SpecialMission",
                       CanvasUIRecompensa::origenCofre::MisionEspecial,
                       true,
                       {500, 750, 1000}},
        CrateMoneyCase{"MarketInChapterTwo",
                       CanvasUIRecompensa::origenCofre::MercadoNegro,
                       true,
                       {1500, 1750, 2000}},
        CrateMoneyCase{"MarketWithoutMission",
                       CanvasUIRecompensa::origenCofre::MercadoNegro,
                       false,
                       {500, 750, 1000}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardListsTest, ACrateSlotWithNoCardAfterItsTriesStaysEmpty) {
  CanvasUIRecompensa* s = Screen();
  s->randomDefaultCard_id = 0;  // no default card: a pick without a list gives nothing
  s->CreateSorterCardsFromCofre(2, 2, false, 1, nullptr, nullptr, nullptr,
                                CanvasUIRecompensa::origenCofre::TIMED_CRATE);
  EXPECT_TRUE(s->RandomSortedCards.empty());
  // Each of the two slots logs 151 failed picks before it gives up, which makes 302 lines.
  EXPECT_EQ(CountLog("[CreateSorterCardsFromCofre] newcard: NULL"), 2u * 151u);
  EXPECT_EQ(s->totalstars, 0);
  // The price factor of an extra opening depends on the crate type, the fourth argument: 5 for
  // type 1 here, against 1 for type 0 in the classic crate test.
  EXPECT_EQ(s->MultiplierOpenedByGold, 5);
}

// --- closed lists ---

TEST_F(RewardListsTest, AClosedListOfAmountsDealsTheCurrenciesInOrderThenTheCards) {
  CanvasUIRecompensa* s = Screen();
  s->CreateSortedCardsFromClosedList(500, 10, 0, 5, 3, 2, 0, 4, 7, {LoadCartas::GetCardById(1)},
                                     {3});
  // Seven of the nine amounts are above zero, so seven currency entries precede card 1; a zero
  // adds nothing. Id 992 comes twice because two of the amounts share that card and are not
  // merged.
  EXPECT_EQ(Ids(*s), (std::vector<int>{991, 992, 992, 993, 9910, 9917, 9912, 1}));
  EXPECT_EQ(s->totalstars, 8);
  EXPECT_EQ(s->numerocartasToShow, 8);
  EXPECT_EQ(Pending(), AsPairs(s->RandomSortedCards, 8));
}

TEST_F(RewardListsTest, AClosedListOfNothingIsEmptyAndMismatchedCountsAreLogged) {
  CanvasUIRecompensa* s = Screen();
  s->CreateSortedCardsFromClosedList(0, 0, 0, 0, 0, 0, 0, 0, 0, {}, {});
  EXPECT_TRUE(s->RandomSortedCards.empty());
  EXPECT_EQ(s->totalstars, 0);
  s->CreateSortedCardsFromClosedList(0, 0, 0, 0, 0, 0, 0, 0, 0,
                                     {LoadCartas::GetCardById(1), LoadCartas::GetCardById(2)}, {4});
  EXPECT_TRUE(LogContains("el numero de cartas de la lista no coincide"));
  // Two cards came with one count. Only the card that has a count is dealt, here card 1 with 4
  // copies.
  EXPECT_EQ(AsPairs(s->RandomSortedCards, 5), (Pairs{{1, 4}}));
}

TEST_F(RewardListsTest, ClosedPairsDropIdsTheCatalogueLacksAndFromThePendingStoreAddNothing) {
  CanvasUIRecompensa* s = Screen();
  s->CreateSortedCardsFromClosedList(Pairs{{1, 3}, {4242, 2}, {992, 10}});
  EXPECT_TRUE(LogContains("no card 4242"));
  // The unknown id is dropped from the middle and the order of the others is kept. The free picks
  // and the pending store count the two that remain.
  EXPECT_EQ(AsPairs(s->RandomSortedCards, 5), (Pairs{{1, 3}, {992, 10}}));
  EXPECT_EQ(s->totalstars, 2);
  EXPECT_EQ(Pending(), (Pairs{{1, 3}, {992, 10}}));
  CanvasUIRecompensa* shown = Screen();
  // The flag says that the pairs were read from the pending store, so adding them again would
  // grant them twice. Card 6 is not in the store, so an addition would show at once.
  shown->CreateSortedCardsFromClosedList(Pairs{{6, 1}}, true);
  EXPECT_EQ(Pending(), (Pairs{{1, 3}, {992, 10}}));
}

TEST_F(RewardListsTest, AReadyListIsKeptPendingWholeAndLaysOutOneWidgetPerEntry) {
  CanvasUIRecompensa* s = Screen();
  s->SetSortedCards({{LoadCartas::GetCardById(1), 2},
                     {LoadCartas::GetCardById(991), 100},
                     {LoadCartas::GetCardById(301), 1}});
  EXPECT_EQ(s->totalstars, 3);
  EXPECT_EQ(s->numerocartasToShow, 3);
  // A mission keeps only its free picks pending. A ready list is owed in full, so all three
  // entries are there.
  EXPECT_EQ(Pending(), (Pairs{{1, 2}, {991, 100}, {301, 1}}));
}

}  // namespace
