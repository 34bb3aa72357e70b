// The card-drop engine: the rarity and category factors of a weighted pick, the exclusions and
// the low-probability cards, what a pick answers with nothing to pick from, the weighted index
// draw and the shuffle. Draws come from the engine's random source, seeded per test.

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/data_card.h"
#include "core/cards/data_character.h"
#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "tests/support/engine_fixture.h"

namespace {

using Rareza = DataCard::_tiposrareza;
using Categoria = DataCard::_categoria;

// Draws are sampled through a real CanvasUIRecompensa over the loaded catalogue, while the
// candidates are mostly cards built on the spot. The tests count how often a card comes out and
// compare its share with the share its weight predicts, so a tolerance has to leave room for
// sampling noise.
class CardDropTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The fixed seed makes the sampled shares repeatable. A change in how many random numbers a
    // pick consumes shifts the whole sequence, so shares can move a little within their tolerances
    // even when the weights are right.
    engine::Random::InitState(20261);
    // A failed load returns from SetUp here with screen still null. GoogleTest then skips the test
    // body, so the null pointer is not used.
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    screen = engine::GameObject::Create("Rewards")->AddComponent<CanvasUIRecompensa>();
  }
  // Builds a card outside the catalogue. Both owner pointers keep their defaults; a test that
  // needs an owner sets it afterwards.
  static DataCard Card(int id, Rareza r, Categoria c, float weight) {
    DataCard card;
    card.id = id;
    card.name = "C" + std::to_string(id);
    card.rareza = r;
    card.categoria = c;
    card.porcentajeAparicion = weight;
    return card;
  }
  // How often each card comes out of `draws` picks.
  std::map<const DataCard*, int> Count(const std::vector<const DataCard*>* listado,
                                       const std::vector<const DataCard*>* excluyentes,
                                       const std::vector<const DataCard*>* pocas, int draws) {
    // Keyed by address, so two cards with the same id would still be counted apart. A card that
    // was not drawn has no entry: seen.at() then throws and fails the test, while seen.count()
    // gives 0.
    std::map<const DataCard*, int> seen;
    for (int i = 0; i < draws; ++i) ++seen[screen->RandomCard(listado, excluyentes, pocas)];
    return seen;
  }

  CanvasUIRecompensa* screen = nullptr;
};

// A card of base weight 1000 / factor against a grey reference of the expected weight: each
// comes out about half the time when the factor product is right.
struct FactorCase {
  const char* name;
  Rareza rareza;
  Categoria categoria;
  bool unlockedOwner;  // a character or weapon the player already has
  // Expected product of all factors that apply to the card, for example 0.5 * 0.1 = 0.05 for a
  // locked gold weapon.
  float factor;
};
// GoogleTest prints the parameter with this in failure messages; without it the struct would be
// shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const FactorCase& c) {
  return os << c.name;
}
// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class CardFactorTest : public CardDropTest, public ::testing::WithParamInterface<FactorCase> {};

// Matching the reference to the expected weight puts every case at one half, so one tolerance
// serves factors from 0.001 to 4.1. For BlueSkill both sides weigh 1000 * 0.75 = 750. At 20000
// draws the standard deviation of the share is about 0.0035, well inside 0.02.
TEST_P(CardFactorTest, APickWeighsTheCardByItsRarityAndCategoryFactors) {
  const FactorCase& c = GetParam();
  DataCard tested = Card(9001, c.rareza, c.categoria, 1000);
  // An owner needing no copies is unlocked; one needing five, of which the player has none, not.
  DataCharacter owner;
  DataWeapon weapon;
  owner.numCardsToUnlock = weapon.numCardsToUnlock = c.unlockedOwner ? 0 : 5;
  // The owner is attached just for its own category. Both owners are locals that the card points
  // to, so they have to outlive the draws.
  if (c.categoria == Categoria::carta_personaje) tested.character_owned = &owner;
  if (c.categoria == Categoria::carta_weapon) tested.weapon_owned = &weapon;
  DataCard reference = Card(9002, Rareza::gris, Categoria::carta_habilidad, 1000 * c.factor);
  const std::vector<const DataCard*> list = {&tested, &reference};
  constexpr int kDraws = 20000;
  const auto seen = Count(&list, nullptr, nullptr, kDraws);
  EXPECT_NEAR(double(seen.at(&tested)) / kDraws, 0.5, 0.02) << "factor " << c.factor;
}

// Factors multiply: an unlocked purple weapon takes 0.2 for its rarity, 0.1 for being a weapon and
// 0.05 for its unlocked owner, so a base of 1000 weighs 1. A locked character takes no category
// factor. The lambda turns name into the test's suffix, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Factors, CardFactorTest,
    ::testing::Values(
        FactorCase{"GreySkill", Rareza::gris, Categoria::carta_habilidad, false, 1},
        FactorCase{"BlueSkill", Rareza::azul, Categoria::carta_habilidad, false, 0.75f},
        FactorCase{"GoldSkill", Rareza::dorada, Categoria::carta_habilidad, false, 0.5f},
        FactorCase{"PurpleSkill", Rareza::morada, Categoria::carta_habilidad, false, 0.2f},
        FactorCase{"RedSkill", Rareza::roja, Categoria::carta_habilidad, false, 0.2f},
        FactorCase{"MoneyCard", Rareza::money, Categoria::carta_otras, false, 1},
        FactorCase{"BlueTimedPerk", Rareza::azul, Categoria::carta_temporal, false, 0.75f * 0.85f},
        FactorCase{"LockedGoldWeapon", Rareza::dorada, Categoria::carta_weapon, false, 0.5f * 0.1f},
        FactorCase{"Energy", Rareza::energy, Categoria::carta_otras, false, 4.1f},
        FactorCase{"LockedCharacter", Rareza::gris, Categoria::carta_personaje, false, 1},
        FactorCase{"UnlockedCharacter", Rareza::azul, Categoria::carta_personaje, true,
                   0.75f * 0.05f},
        FactorCase{"UnlockedPurpleWeapon", Rareza::morada, Categoria::carta_weapon, true,
                   0.2f * 0.1f * 0.05f}),
    [](const auto& info) { return std::string(info.param.name); });

// Weights are 7.5 and 10, so of 30000 draws about 12857 are blue and 17143 grey, a ratio of 0.75.
TEST_F(CardDropTest, ABlueAndAGreyCardOfEqualBaseComeOutSevenAndAHalfToTen) {
  DataCard blue = Card(9001, Rareza::azul, Categoria::carta_habilidad, 10);
  DataCard grey = Card(9002, Rareza::gris, Categoria::carta_habilidad, 10);
  const std::vector<const DataCard*> list = {&blue, &grey};
  const auto seen = Count(&list, nullptr, nullptr, 30000);
  EXPECT_NEAR(double(seen.at(&blue)) / seen.at(&grey), 0.75, 0.04);
}

// The energy factor lifts a base of 1 to 4.1 against 4, a ratio of 1.025. Without the factor the
// ratio would be 0.25, far outside the tolerance.
TEST_F(CardDropTest, AnEnergyCardOfOneOutweighsAGreyCardOfFour) {
  DataCard energy = Card(9001, Rareza::energy, Categoria::carta_otras, 1);
  DataCard grey = Card(9002, Rareza::gris, Categoria::carta_habilidad, 4);
  const std::vector<const DataCard*> list = {&energy, &grey};
  const auto seen = Count(&list, nullptr, nullptr, 40000);
  EXPECT_NEAR(double(seen.at(&energy)) / seen.at(&grey), 4.1 / 4.0, 0.04);
}

// The rare card is in both the excluded and the low-probability list, and still comes out:
// exclusions filter the main list alone. It weighs a hundredth of its base, 1 against the 99 of a,
// so its share is 1 / 100. Applying the red factor too would cut it to about 0.002, and counting b
// would give 1 / 150.
TEST_F(CardDropTest, ExcludedCardsNeverComeOutButLowProbabilityCardsKeepOnePercent) {
  DataCard a = Card(9001, Rareza::gris, Categoria::carta_habilidad, 99);
  DataCard b = Card(9002, Rareza::gris, Categoria::carta_habilidad, 50);
  DataCard rare = Card(9003, Rareza::roja, Categoria::carta_rara, 100);  // weighs 1, factors aside
  const std::vector<const DataCard*> list = {&a, &b};
  const std::vector<const DataCard*> excluded = {&b, &rare};
  const std::vector<const DataCard*> pocas = {&rare};
  constexpr int kDraws = 40000;
  const auto seen = Count(&list, &excluded, &pocas, kDraws);
  EXPECT_EQ(seen.count(&b), 0u);
  EXPECT_NEAR(double(seen.at(&rare)) / kDraws, 0.01, 0.002);
}

// With both candidates excluded no weight is left, and the pick falls back to the head of the list
// instead of null. Fifty repeats rule out a lucky random choice between the two.
TEST_F(CardDropTest, WithNothingToWeighThePickAnswersTheFirstCandidateEvenExcluded) {
  DataCard a = Card(9001, Rareza::gris, Categoria::carta_habilidad, 5);
  DataCard b = Card(9002, Rareza::gris, Categoria::carta_habilidad, 5);
  const std::vector<const DataCard*> list = {&a, &b};
  const std::vector<const DataCard*> excluded = {&a, &b};
  for (int i = 0; i < 50; ++i) EXPECT_EQ(screen->RandomCard(&list, &excluded, nullptr), &a);
}

TEST_F(CardDropTest, NothingToPickFromAnswersTheDefaultCardOfTheTemplate) {
  const DataCard* money = LoadCartas::GetCardById(991);
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(screen->randomDefaultCard(), money);
  const std::vector<const DataCard*> empty;
  EXPECT_EQ(screen->RandomCard(nullptr, nullptr, nullptr), money);
  EXPECT_EQ(screen->RandomCard(empty), money);
  // Neither id resolves to a card, so this list ends up as empty as the one above.
  EXPECT_EQ(screen->RandomCard(std::vector<int>{12345, 777}), money);
  // By rarity: only cards of that rarity; none of a list of rarities answers null.
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(screen->RandomCard(Rareza::morada)->rareza, Rareza::morada);
  // Unlike the other overloads, this one has no default card, so its caller has to handle null.
  EXPECT_EQ(screen->RandomCard(std::vector<Rareza>{}), nullptr);
  EXPECT_EQ(screen->RandomCard(std::vector<Rareza>{Rareza::gold})->id, 992);
}

// A repeated id is kept as a separate candidate: card 1 weighs 10 + 10 against 10 for card 6,
// hence two thirds. Dropping the repeat would give one half.
TEST_F(CardDropTest, IdsMissingFromTheCatalogueAreSkippedAndRepeatsWeighTwice) {
  std::map<int, int> seen;
  constexpr int kDraws = 30000;
  // Cards 1 and 6 are both grey skills of weight 10.
  for (int i = 0; i < kDraws; ++i) ++seen[screen->RandomCard(std::vector<int>{1, 1, 4242, 6})->id];
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_NEAR(double(seen[1]) / kDraws, 2.0 / 3.0, 0.02);
}

// Index 2 holds 5 of a total of 100, so about 2000 of the 40000 draws add one to the count.
TEST_F(CardDropTest, TheWeightedIndexDrawGivesTheLastOfEightyFifteenFiveOneDrawInTwenty) {
  constexpr int kDraws = 40000;
  int last = 0;
  for (int i = 0; i < kDraws; ++i) last += Centinelas::PickWeightedIndex({80, 15, 5}) == 2;
  EXPECT_NEAR(double(last) / kDraws, 0.05, 0.004);
}

// Randomize takes its argument by reference and leaves it empty, so a caller has to use the
// returned list. The shuffled entries below carry null cards, which means the shuffle may not read
// through card_info.
TEST_F(CardDropTest, RandomizeMovesEveryElementAndEmptiesItsInput) {
  std::vector<SortedCards> none;
  EXPECT_TRUE(CanvasUIRecompensa::Randomize(none).empty());
  std::vector<SortedCards> one = {{LoadCartas::GetCardById(1), 3}};
  const auto single = CanvasUIRecompensa::Randomize(one);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].num_cards, 3);
  EXPECT_TRUE(one.empty());
  // Every order of three comes out.
  std::map<std::vector<int>, int> orders;
  // With six equally likely orders each is expected about 100 times in 600 runs, so a missing one
  // points to a biased shuffle and not to chance.
  for (int i = 0; i < 600; ++i) {
    std::vector<SortedCards> list = {{nullptr, 1}, {nullptr, 2}, {nullptr, 3}};
    std::vector<int> order;
    for (const SortedCards& e : CanvasUIRecompensa::Randomize(list)) order.push_back(e.num_cards);
    ++orders[order];
  }
  EXPECT_EQ(orders.size(), 6u);
}

}  // namespace
