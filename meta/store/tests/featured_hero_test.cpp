// The featured hero panel of the main menu: the pair drawn among the flagged characters and a
// weapon of the hero's kind, saved with the next rotation; a rotation that fell due while away
// made before anything shows; the fallback draw that keeps the pair when its range is empty; a
// purchase granting the hero's and weapon's unlock cards and rotating at the next step; the
// main menu's own panel showing the hero's name artwork and its entry animation.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_exit_manager.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/rewards_helper.h"
#include "meta/store/featured_hero.h"
#include "meta/store/purchase_error_ui.h"
#include "meta/store/purchaseable_pack.h"
#include "meta/store/purchaser.h"
#include "platform/store/store_client.h"
#include "tests/support/engine_fixture.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/widgets/canvas_animation.h"

namespace {

using P = canvasuimenupersonaje;

class FeaturedHeroPanelTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    LoadCartas::initializeCards();
    SavedData::SaveInt("tutorialMenuActivated", 999);
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
    ASSERT_TRUE(tmpl);
    engine::Instantiate(tmpl->root());
    Step(2);
    panel = engine::GameObject::Create("Featured")->AddComponent<P>();
    panel->weaponName = engine::GameObject::Create("Weapon")->AddComponent<engine::Text>();
  }
  static DataCharacters& Characters() {
    return const_cast<DataCharacters&>(*LoadCartas::mycharacters());
  }
  // A store that answers as the test tells it (`store`), for the purchaser of the fixture's bar.
  void InstallStore() {
    store = new LocalStoreClient();
    StoreClient::Install(std::unique_ptr<StoreClient>(store));
    store->Attach(Purchaser::Instance());
  }
  // The panel selling the featured pack through the fixture's bar, a new pair drawn and shown.
  void PutPackOnSale() {
    panel->ManualPack = engine::AssetRef<PurchaseablePack>(
        engine::Resources::Load<PurchaseablePack>("Data/products/packs/FeaturedHeroPack"));
    panel->UIUpper = CanvasUIUpper::instance();
    panel->NewPair();
    panel->Activate();
  }
  // The reward screen shows the unlock cards of the pair: the hero's first, and the weapon's
  // (when one is named) second.
  static void ExpectScreenGrants(int hero, int weapon = -1) {
    auto* screen = engine::FindObjectOfType<CanvasUIRecompensa>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->RandomSortedCards.size(), 2u);
    const DataCharacter& c = Characters().characterslist.at(static_cast<size_t>(hero));
    EXPECT_EQ(screen->RandomSortedCards[0].card_info, c.CardLinkedToUnlock);
    EXPECT_EQ(screen->RandomSortedCards[0].num_cards, c.numCardsToUnlock);
    if (weapon < 0) return;
    const DataWeapon& w = LoadCartas::myweapons()->weaponslist.at(static_cast<size_t>(weapon));
    EXPECT_EQ(screen->RandomSortedCards[1].card_info, w.CardLinkedToUnlock);
  }
  P* panel = nullptr;
  LocalStoreClient* store = nullptr;  // owned by the store client's slot
};

TEST_F(FeaturedHeroPanelTest, APairIsAFlaggedHeroWithAWeaponOfItsKindSavedWithTheNextRotation) {
  for (int i = 0; i < 20; ++i) {
    panel->NewPair();
    const DataCharacter& hero = Characters().characterslist.at(static_cast<size_t>(panel->idhero));
    EXPECT_TRUE(hero.availableOnFeatured);
    const DataWeapon& weapon =
        LoadCartas::myweapons()->weaponslist.at(static_cast<size_t>(panel->idweapon));
    EXPECT_TRUE(weapon.availableOnFeatured);
    EXPECT_EQ(weapon.modeplayer_(), hero.tipoPlayer);
  }
  EXPECT_EQ(SavedData::LoadInt(P::kHeroKey), panel->idhero);
  EXPECT_EQ(SavedData::LoadInt(P::kWeaponKey), panel->idweapon);
  EXPECT_EQ(SavedData::LoadLong(P::kNextKey), ConvertTime::convert_seconds_timenow() + 10800);
}

TEST_F(FeaturedHeroPanelTest, WithoutCandidatesTheDrawStartsAtFourAndKeepsThePairWhenItCannot) {
  auto& list = Characters().characterslist;
  for (DataCharacter& c : list) c.availableOnFeatured = false;
  for (int i = 0; i < 20; ++i) {
    panel->NewPair();
    EXPECT_GE(panel->idhero, 4) << "the first four never appear";
  }
  list.resize(4);
  panel->idhero = 2;
  panel->NewPair();
  EXPECT_EQ(panel->idhero, 2) << "an empty range keeps the hero";
}

TEST_F(FeaturedHeroPanelTest, ARotationDueWhileAwayIsMadeBeforeTheHeroShows) {
  SavedData::SaveInt(P::kHeroKey, 0);
  SavedData::SaveInt(P::kWeaponKey, 0);
  SavedData::SaveLong(P::kNextKey, ConvertTime::convert_seconds_timenow() - 60);
  panel->Activate();
  EXPECT_TRUE(
      Characters().characterslist.at(static_cast<size_t>(panel->idhero)).availableOnFeatured);
  EXPECT_GT(panel->TimeDown, ConvertTime::convert_seconds_timenow());
}

TEST_F(FeaturedHeroPanelTest, TheWeaponLineIsEmptyForTheFirstFourWeapons) {
  SavedData::SaveInt(P::kHeroKey, 5);
  SavedData::SaveInt(P::kWeaponKey, 3);
  SavedData::SaveLong(P::kNextKey, ConvertTime::convert_seconds_timenow() + 600);
  panel->refPosCharacter = engine::GameObject::Create("Anchor")->transform();
  panel->Activate();
  EXPECT_EQ(panel->weaponName->text, "");
  SavedData::SaveInt(P::kWeaponKey, 5);
  panel->Activate();
  EXPECT_EQ(panel->weaponName->text.rfind("+ ", 0), 0u);
}

TEST_F(FeaturedHeroPanelTest, APurchaseGrantsTheUnlockCardsAndRotatesAtTheNextStep) {
  SavedData::SaveLong(P::kNextKey, ConvertTime::convert_seconds_timenow() + 600);
  panel->ManualPack = engine::AssetRef<PurchaseablePack>(
      engine::Resources::Load<PurchaseablePack>("Data/products/packs/FeaturedHeroPack"));
  panel->UIUpper = CanvasUIUpper::instance();
  panel->NewPair();
  SavedData::SaveLong(P::kNextKey, ConvertTime::convert_seconds_timenow() + 600);
  panel->Activate();
  const int hero = panel->idhero;
  panel->Purchase_Click();
  Step();
  ASSERT_NO_FATAL_FAILURE(ExpectScreenGrants(hero));
  RunFor(2.5);
  EXPECT_GT(SavedData::LoadLong(P::kNextKey), ConvertTime::convert_seconds_timenow() + 10000)
      << "rotated within about two seconds";
}

// The store defers the hero's purchase until its payment: the connecting panel goes and the
// game is in front again, where both stayed up waiting for an answer that never came. When the
// payment comes, the hero and weapon that were bought (not the ones on sale by then) come to
// the pending rewards.
TEST_F(FeaturedHeroPanelTest, APurchaseTheStoreDefersTakesThePanelAwayAndGrantsThePairPaidLater) {
  InstallStore();
  PutPackOnSale();
  store->answers.push_back({LocalStoreClient::PurchaseAnswer::Kind::Defer});
  panel->Purchase_Click();
  Step();
  EXPECT_EQ(AppExitManager::Instance()->connectingCount(), 0);
  EXPECT_FALSE(AppExitManager::IsNativePopupOnForeground());
  EXPECT_EQ(engine::FindObjectOfType<CanvasUIRecompensa>(), nullptr);

  const DataCharacter& hero = Characters().characterslist.at(static_cast<size_t>(panel->idhero));
  ASSERT_NE(hero.CardLinkedToUnlock, nullptr);
  panel->NewPair();  // the rotation goes on while the payment waits
  store->CompleteDeferred();
  Step();
  const auto& pending = RewardsHelper::PendingRewards().pendingcards;
  ASSERT_FALSE(pending.empty());
  EXPECT_EQ(pending[0], std::make_pair(hero.CardLinkedToUnlock->id, hero.numCardsToUnlock));
  EXPECT_FALSE(SavedData::HasData(P::kBuyingHeroKey)) << "granted once";
}

// The rotation falls due while the store is still answering for the hero on sale: the reward
// screen gives the hero and weapon that were paid for, where it gave the pair put on show since.
TEST_F(FeaturedHeroPanelTest, APurchaseAnsweredAfterTheRotationGrantsThePairPaidFor) {
  InstallStore();
  PutPackOnSale();
  const int hero = panel->idhero, weapon = panel->idweapon;
  store->answers.push_back({LocalStoreClient::PurchaseAnswer::Kind::Hold});
  panel->Purchase_Click();
  Step();
  do panel->NewPair();  // the rotation goes on while the store answers
  while (panel->idhero == hero);
  store->CompleteHeld();
  Step();
  ASSERT_NO_FATAL_FAILURE(ExpectScreenGrants(hero, weapon));
  EXPECT_FALSE(SavedData::HasData(P::kBuyingHeroKey));
}

// The hero's payment fails and the error panel's retry buys it: the retry grants the pack, whose
// cards are the pair being bought, so the pair must still be kept after the failure, where the
// paid retry gave nothing.
TEST_F(FeaturedHeroPanelTest, APurchaseThatFailedAndIsBoughtByTheRetryGrantsThePair) {
  InstallStore();
  PutPackOnSale();
  const int hero = panel->idhero;
  store->answers.push_back(
      {LocalStoreClient::PurchaseAnswer::Kind::Fail, StorePurchaseFailure::PaymentDeclined});
  panel->Purchase_Click();
  Step();
  EXPECT_EQ(engine::FindObjectOfType<CanvasUIRecompensa>(), nullptr);
  auto* error = dynamic_cast<PurchaseErrorUI*>(CanvasUIUpper::instance()->PErrorUI.get());
  ASSERT_NE(error, nullptr);
  ASSERT_TRUE(error->gameObject()->activeSelf());
  error->OnRetry();
  Step();
  ASSERT_NO_FATAL_FAILURE(ExpectScreenGrants(hero));
  EXPECT_FALSE(SavedData::HasData(P::kBuyingHeroKey)) << "granted once";
}

class FeaturedHeroMainMenuTest : public coverline::testing::EngineTest {};

TEST_F(FeaturedHeroMainMenuTest, TheMainMenusPanelShowsTheHerosNameArtworkAndItsEntryAnimation) {
  ASSERT_TRUE(LoadCartas::LoadAllCards());
  LoadCartas::initializeCards();
  SavedData::SaveInt("tutorialMenuActivated", 999);
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("main"));
  auto* panel = engine::FindObjectOfType<P>();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->name_image.get(), nullptr);
  ASSERT_NE(panel->myanimation_characterui.get(), nullptr);
  ASSERT_NE(panel->myanimation_packui.get(), nullptr);
  SavedData::SaveInt(P::kHeroKey, 0);
  SavedData::SaveInt(P::kWeaponKey, 0);
  SavedData::SaveLong(P::kNextKey, ConvertTime::convert_seconds_timenow() + 600);
  panel->Activate();
  EXPECT_TRUE(panel->name_image->gameObject()->activeSelf());
  EXPECT_TRUE(panel->name_image->sprite) << "the first hero has its name artwork";
  EXPECT_TRUE(panel->myanimation_characterui->isActive);
}

}  // namespace
