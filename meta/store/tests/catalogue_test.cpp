// The product model: the condition tree over the saved store (with its swapped GT and GE), when a
// pack is available, whether the player has paid, the catalogue's order and its next-level
// chains, and the content's pack lists.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/saved_data.h"
#include "meta/store/iap_manager.h"
#include "meta/store/offer_pack.h"
#include "meta/store/purchaseable_pack.h"
#include "meta/store/purchaseable_pack_utils.h"
#include "meta/store/saved_data_condition.h"
#include "tests/support/engine_fixture.h"

namespace {

using P = SimpleCondition::PrimitiveType;
using Cmp = SimpleCondition::ComparisonType;
using Composite = SavedDataCondition::CompositeConditionType;

class CatalogueTest : public coverline::testing::EngineTest {};

// A leaf comparing the constant with the int saved under "k". Tests that use it must save to that
// same key or rely on the key being missing.
SimpleCondition Int(Cmp c, int constant) {
  SimpleCondition s;
  s.KEY = "k";
  s.Primitive = P::INT;
  s.Comparison = c;
  s.VALUE_INT = constant;
  return s;
}

// --- leaves ---

struct LeafCase {
  const char* name;
  SimpleCondition leaf;
  // When there is no value nothing is saved at all, which is a different case from saving 0.
  std::optional<int> savedInt;  // none: the key is missing
  bool holds;
};
std::ostream& operator<<(std::ostream& os, const LeafCase& c) {
  return os << c.name;
}

// The constant keeps its default, which the table relies on: false for a bool and the empty string
// for a string.
SimpleCondition Typed(P p, Cmp c) {
  SimpleCondition s;
  s.KEY = "k";
  s.Primitive = p;
  s.Comparison = c;
  return s;
}

class LeafTest : public CatalogueTest, public ::testing::WithParamInterface<LeafCase> {};

TEST_P(LeafTest, TheConstantStandsLeftOfTheSavedValue) {
  const LeafCase& c = GetParam();
  // Only ints are saved here. The bool and string rows therefore all test a missing key, and saved
  // strings and floats have their own test below.
  if (c.savedInt) SavedData::SaveInt("k", *c.savedInt);
  EXPECT_EQ(c.leaf.eval(), c.holds);
}

// LT and LE read as written, with the constant on the left: LT with 5 and a saved 6 is 5 < 6,
// true. A missing int counts as 0 and a missing bool as false, but a missing string equals
// nothing, not even the empty string.
INSTANTIATE_TEST_SUITE_P(
    Leaves, LeafTest,
    ::testing::Values(
        // GT tests constant >= saved, GE constant > saved: the assets are written that way.
        LeafCase{"GtHoldsAtTheConstant", Int(Cmp::GT, 5), 5, true},
        LeafCase{"GtHoldsBelow", Int(Cmp::GT, 5), 2, true},
        LeafCase{"GtFailsAbove", Int(Cmp::GT, 5), 6, false},
        LeafCase{"GeHoldsBelow", Int(Cmp::GE, 5), 4, true},
        LeafCase{"GeFailsAtTheConstant", Int(Cmp::GE, 5), 5, false},
        LeafCase{"LtConstantBelowSaved", Int(Cmp::LT, 5), 6, true},
        LeafCase{"LeAtTheConstant", Int(Cmp::LE, 5), 5, true},
        LeafCase{"NeqDiffers", Int(Cmp::NEQ, 5), 4, true},
        LeafCase{"AMissingIntIsZero", Int(Cmp::EQ, 0), std::nullopt, true},
        LeafCase{"AnUnknownComparisonIsEq", Int(static_cast<Cmp>(9), 3), 3, true},
        LeafCase{"AnUnknownPrimitiveIsInt",
                 [] {
                   SimpleCondition s = Int(Cmp::EQ, 3);
                   // A value outside the enum, as a damaged or newer asset could hold. It must
                   // fall back to the int comparison, here 3 == 3.
                   s.Primitive = static_cast<P>(7);
                   return s;
                 }(),
                 3, true},
        LeafCase{"ABoolHasNoOrder", Typed(P::BOOL, Cmp::LT), std::nullopt, false},
        LeafCase{"AMissingBoolIsFalse", Typed(P::BOOL, Cmp::EQ), std::nullopt, true},
        LeafCase{"AMissingStringDiffersFromEmpty", Typed(P::STRING, Cmp::EQ), std::nullopt, false},
        LeafCase{"AMissingStringIsNotEqualToEmpty", Typed(P::STRING, Cmp::NEQ), std::nullopt,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogueTest, StringsAndFloatsCompareTheirSavedValues) {
  // Saving the empty string makes the key exist, which is the whole difference from the missing
  // string in the table.
  SavedData::SaveString("name", "");
  SimpleCondition s = Typed(P::STRING, Cmp::EQ);
  s.KEY = "name";
  EXPECT_TRUE(s.eval()) << "a saved empty string equals the empty constant";
  SavedData::SaveFloat("f", 1.5f);
  SimpleCondition f = Typed(P::FLOAT, Cmp::GE);
  f.KEY = "f";
  // GE is constant > saved, so this is 2 > 1.5. Read the usual way, as saved >= constant, it would
  // be false.
  f.VALUE_FLOAT = 2;
  EXPECT_TRUE(f.eval());
}

// --- trees ---

TEST_F(CatalogueTest, NodesCombineTheirNestedConditionsAndLeaves) {
  SavedData::SaveInt("k", 3);
  const SimpleCondition yes = Int(Cmp::EQ, 3), no = Int(Cmp::EQ, 4);
  SavedDataCondition empty;
  EXPECT_FALSE(empty.Evaluate()) << "no nested conditions, no leaves";
  SavedDataCondition leaves;
  // The false leaf stands first on purpose. NOT looks at it alone and gives true, whereas negating
  // "any leaf holds" would give false because of the second leaf.
  leaves.MyConditions = {no, yes};
  leaves.MyConditionsType = Composite::OR;
  EXPECT_TRUE(leaves.Evaluate());
  leaves.MyConditionsType = Composite::AND;
  EXPECT_FALSE(leaves.Evaluate());
  leaves.MyConditionsType = Composite::NOT;
  EXPECT_TRUE(leaves.Evaluate()) << "NOT takes the first leaf alone";

  SavedDataCondition nested;
  SavedDataCondition t;
  t.MyConditions = {yes};
  // The nested result and the leaves' result are combined by CompositeType. With no leaves their
  // side is false, so AND gives true and false, which is false, and OR gives true.
  nested.OtherConditions = {t};
  nested.CompositeType = Composite::AND;
  EXPECT_FALSE(nested.Evaluate()) << "nested true, no leaves: AND is false";
  nested.CompositeType = Composite::OR;
  EXPECT_TRUE(nested.Evaluate());
  nested.CompositeType = Composite::NOT;
  nested.MyConditions = {yes};
  EXPECT_FALSE(nested.Evaluate()) << "NOT ignores the leaves";
  // An unknown composite type makes the node false, unlike an unknown comparison in a leaf, which
  // is treated as EQ.
  nested.CompositeType = static_cast<Composite>(5);
  EXPECT_FALSE(nested.Evaluate());
}

// --- availability ---

TEST_F(CatalogueTest, APackIsAvailableOnceItsMissionIsClearedAndItsOtherPackBought) {
  PurchaseablePack p;
  p.packname = "pack";
  EXPECT_FALSE(p.IsAvailable()) << "no mission: the key \"_nplayed_OK\"";
  SavedData::SaveInt("_nplayed_OK", 1);
  EXPECT_TRUE(p.IsAvailable());
  p.MissionUnlocksIt = "mission_2";
  EXPECT_FALSE(p.IsAvailable());
  // The key is the mission's name followed by "_nplayed_OK". The other pack is looked up as its
  // name followed by "_purchased", and both must hold once both are set.
  SavedData::SaveInt("mission_2_nplayed_OK", 1);
  p.OtherPackUnlocksIt = "starter";
  EXPECT_FALSE(p.IsAvailable()) << "its other pack never bought";
  SavedData::SaveBool("starter_purchased", true);
  EXPECT_TRUE(p.IsAvailable());
  NonMissionsPack n;
  EXPECT_FALSE(n.IsAvailable()) << "an empty condition";
  // Nothing is saved under "k", so it reads as 0, and GT tests 5 >= 0, which holds.
  n.Condition.MyConditions = {Int(Cmp::GT, 5)};
  EXPECT_TRUE(n.IsAvailable()) << "the mission is not consulted";
}

// --- the payer ---

TEST_F(CatalogueTest, ASavedZeroMeansNotAPayerWithoutLookingFurther) {
  // The saved answer settles the question even when it is 0, so the 50 VIP points, which would
  // otherwise make a payer, are not looked at.
  SavedData::SaveInt(IAPManager::CONSUMER_KEY, 0);
  SavedData::SaveInt("VIP_POINTS", 50);
  EXPECT_FALSE(IAPManager::IsConsumer());
}

TEST_F(CatalogueTest, APayerFoundFromThePurchasesIsSavedAndANonPayerIsNot) {
  EXPECT_FALSE(IAPManager::IsConsumer());
  // A negative answer must not be saved. As the previous test shows, a saved 0 would end the
  // search and hide a later purchase for good.
  EXPECT_FALSE(SavedData::HasData(IAPManager::CONSUMER_KEY));
  EXPECT_EQ(IAPManager::isConsumer(), 0);
  // The answer is also remembered while the game runs, so it has to be dropped before the purchase
  // saved next can be noticed.
  IAPManager::Reset();                             // the next start
  SavedData::SaveBool("recruit_purchased", true);  // a pack of the content's PacksList
  EXPECT_TRUE(IAPManager::IsConsumer());
  EXPECT_EQ(SavedData::LoadInt(IAPManager::CONSUMER_KEY), 1);
  IAPManager::Reset();
  // Both the saved answer and the pack's flag are removed, so the single VIP point is the only
  // sign of a payment left.
  SavedData::RemoveData(IAPManager::CONSUMER_KEY);
  SavedData::RemoveData("recruit_purchased");
  SavedData::SaveInt("VIP_POINTS", 1);
  EXPECT_TRUE(IAPManager::IsConsumer());
}

// --- the catalogue ---

TEST_F(CatalogueTest, TheCatalogueListsGoldPacksOffersPassesThenSubscriptions) {
  const auto products = IAPManager::ObtainPurchaseableProducts();
  std::vector<std::string> packs;
  std::vector<int> kinds;  // the kind of each run of products, in catalogue order
  for (const auto& p : products) {
    const int kind = static_cast<int>(p->GetProductType());
    // Repeats of the same kind are folded, so gold, gold, pack, pack becomes gold, pack. A kind
    // that came back later would be added again and fail the comparison, which proves that the
    // kinds do not mix.
    if (kinds.empty() || kinds.back() != kind) kinds.push_back(kind);
    if (p->GetProductType() == ProductTypeHelper::PACK) packs.push_back(p->GetId());
  }
  // Offers report the PACK kind too, so they are part of this list and of the same run, after the
  // packs.
  EXPECT_EQ(packs,
            (std::vector<std::string>{"pack_recruit", "pack_sniper", "pack_veteran", "pack_supply",
                                      "pack_vip", "pack_piggy_250", "pack_piggy_2500",
                                      "pack_piggy_5000", "pack_featured_hero", "pack_armory",
                                      "pack_speed_crates", "scrap_character_cards",
                                      "offer_field_kit", "offer_field_kit_plus", "offer_winter",
                                      "offer_starter_pack", "offer_starter_pack_vip",
                                      "offer_revenge"}));
  using K = ProductTypeHelper;
  EXPECT_EQ(kinds, (std::vector<int>{static_cast<int>(K::GOLD), static_cast<int>(K::PACK),
                                     static_cast<int>(K::AU), static_cast<int>(K::SUBSCRIPTION)}));
}

TEST_F(CatalogueTest, AnOfferWithAThreeLinkChainIsFourEntriesAndNothingIsMerged) {
  auto list = std::make_shared<OffersPackList>();
  std::vector<std::shared_ptr<OfferPack>> chain;
  for (int i = 0; i < 4; ++i) {
    auto o = std::make_shared<OfferPack>();
    o->Id = "offer_" + std::to_string(i);
    chain.push_back(o);
  }
  // Links 0 to 1, 1 to 2 and 2 to 3, and the last offer has no next level, which is where
  // following the chain ends.
  for (int i = 0; i < 3; ++i) chain[i]->NextLevelPack = engine::AssetRef<OfferPack>(chain[i + 1]);
  list->offers.emplace_back(chain[0]);
  list->offers.emplace_back(chain[2]);  // also reached as a next level
  std::vector<std::shared_ptr<IPurchaseableProduct>> products;
  // The first entry gives offers 0, 1, 2 and 3, and the second gives 2 and 3 again, six in all.
  // Duplicates are kept, so whoever looks up a product by id has to expect more than one match.
  IAPManager::AddOffers(*list, products);
  std::vector<std::string> ids;
  for (const auto& p : products) ids.push_back(p->GetId());
  EXPECT_EQ(ids, (std::vector<std::string>{"offer_0", "offer_1", "offer_2", "offer_3", "offer_2",
                                           "offer_3"}));
}

// --- the content ---

TEST_F(CatalogueTest, TheContentsPacksUnlockByMissionsByAConditionAndByAnotherPack) {
  const auto packs = PurchaseablePackUtils::LoadPacks();
  const auto after = PurchaseablePackUtils::LoadPacksAfterGold();
  ASSERT_TRUE(packs && after);
  // Five packs, the piggy bank's three, then the featured hero's (sold by its panel alone).
  ASSERT_EQ(packs->packs.size(), 9u);
  ASSERT_EQ(after->packs.size(), 1u);
  const PurchaseablePack& recruit = *packs->packs[0];
  EXPECT_EQ(recruit.MissionUnlocksIt, "mission_2");
  EXPECT_TRUE(recruit.OnlyOnePurchase);
  // Every card line must resolve to a card. A null here means that the content names a card that
  // cannot be found.
  for (const auto& p : packs->packs)
    for (const PurchaseableCard& line : p->Cards) EXPECT_NE(line.card(), nullptr) << p->Id;
  // The packs are taken by position from here on, so reordering the content's list breaks these
  // checks even if each pack is unchanged.
  const auto* veteran = dynamic_cast<const NonMissionsPack*>(packs->packs[2].get());
  ASSERT_NE(veteran, nullptr);
  EXPECT_FALSE(veteran->IsAvailable());
  SavedData::SaveInt("mission_3_obj_0", 1);
  // This flag is set by hand while mission_2 stays uncleared. It satisfies the veteran pack's
  // condition but does not make the recruit pack itself available, which the last check relies on.
  SavedData::SaveBool("recruit_purchased", true);
  EXPECT_TRUE(veteran->IsAvailable());
  EXPECT_EQ(packs->packs[3]->Cards[0].variableQuantity, "player_CurrentMAXenergy");
  EXPECT_FALSE(packs->packs[4]->VipRewards.empty());
  EXPECT_EQ(after->packs[0]->OtherPackUnlocksIt, "sniper");
  // Unlocking every available pack.
  SavedData::SaveInt("mission_1_nplayed_OK", 1);
  // Plain pointers into the loaded list, which must stay alive while they are used.
  std::vector<const PurchaseablePack*> all;
  for (const auto& p : packs->packs) all.push_back(p.get());
  PurchaseablePackUtils::UnlockAvailablePacks(all);
  EXPECT_TRUE(PurchaseablePackUtils::IsPackUnlocked(*veteran));
  EXPECT_TRUE(PurchaseablePackUtils::IsPackUnlocked(*packs->packs[3]));
  EXPECT_FALSE(PurchaseablePackUtils::IsPackUnlocked(recruit)) << "mission_2 not cleared";
}

}  // namespace
