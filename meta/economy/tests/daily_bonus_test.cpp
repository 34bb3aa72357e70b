// The daily bonus's ladders: the claim of a day and of the final prize through the reward screen,
// the ladder that follows a final prize, the final prize's draw, the day's boost over the local
// calendar, and the popup's cells.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/daily_bonus_collection.h"
#include "meta/economy/daily_bonus_ui.h"
#include "meta/economy/daily_bonus_ui_item.h"
#include "meta/economy/temporal_boosts_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DeviceClock;

// Wraps the cards, given as id and quantity, into a prize whose AssociatedBoost stays at its
// default. Ladder uses it for the days and for the final candidates, and the boost tests fill in
// the boost themselves.
DailyBonusItem Prize(std::vector<DailyBonusCard> cards) {
  DailyBonusItem item;
  item.cards = std::move(cards);
  return item;
}

// Day d pays 100 * (d + 1) of card 991, so the amount on the reward screen tells which day was
// granted. The shared pointer lets a test keep the ladder and recognise it later by address.
std::shared_ptr<DailyBonusList> Ladder(bool repeatable, int days = 2) {
  auto ladder = std::make_shared<DailyBonusList>();
  for (int d = 0; d < days; ++d) ladder->Prizes.push_back(Prize({{991, 100 * (d + 1)}}));
  ladder->FinalPrizeCandidates = Prize({{101, 1}, {102, 1}, {103, 1}});
  ladder->CanBeRepeated = repeatable;
  return ladder;
}

// Progress on a ladder is held in saved keys: dbd is the index of the day, counted from 0, dbg
// whether that day was claimed, and dbate when. The tests write these keys directly to place the
// player on a day, then call the collection and read the keys and the reward screen back.
class DailyBonusLadderTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    LoadCartas::initializeCards();
    SavedData::SaveInt("tutorialMenuActivated", 999);
    DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 12, 0, 0, DateTimeKind::Utc));
  }
  // Replaces the default and the current collection together, so the test's ladders are found
  // whichever one is consulted. Tests that skip this call, such as those of the popup, work on the
  // game's own ladder.
  static void Use(std::vector<std::shared_ptr<DailyBonusList>> ladders) {
    auto collection = std::make_shared<DailyBonusCollection>();
    for (auto& l : ladders) collection->DailyBonus.emplace_back(l);
    DailyBonusCollection::defaultDailyBonusCollection = collection;
    DailyBonusCollection::currentDailyBonusCollection = collection;
  }
  // Packs a card and its quantity into one number: 200 of card 991 is 9910200. This stays
  // unambiguous while quantities are below 10000. The result is empty both when no screen is open
  // and when an open screen holds no cards.
  static std::vector<int> Shown() {
    std::vector<int> ids;
    if (auto* s = engine::FindObjectOfType<CanvasUIRecompensa>())
      for (const SortedCards& e : s->RandomSortedCards)
        ids.push_back(e.card_info->id * 10000 + e.num_cards);
    return ids;
  }
  // Destroys at once and does not wait for the end of the frame, because a screen that still
  // exists makes the next GrantPrize do nothing.
  static void CloseScreens() {
    if (auto* s = engine::FindObjectOfType<CanvasUIRecompensa>())
      engine::DestroyImmediate(s->gameObject());
  }
};

// Index 1 is the second day, hence 200 of card 991. The claim flag, the claim time and the pending
// reward are all checked before the player touches the screen, since a game closed at this point
// must still owe the prize.
TEST_F(DailyBonusLadderTest, ClaimingADayShowsItsPrizeOnTheRewardScreenAndMarksItClaimedNow) {
  Use({Ladder(true)});
  SavedData::SaveInt("dbd", 1);
  SavedData::SaveBool("dbg", false);
  SavedData::SaveLong("dbate", 0);
  DailyBonusCollection::GrantPrize(1, *DailyBonusCollection::LoadCurrentDailyBonus());
  EXPECT_EQ(Shown(), (std::vector<int>{991 * 10000 + 200}));
  EXPECT_TRUE(DailyBonusCollection::IsDailyBonusPrizeGranted());
  EXPECT_EQ(SavedData::LoadLong("dbate", 0), DeviceClock::UtcNow().ToFileTimeUtc());
  // Kept pending and saved before the player takes it.
  EXPECT_EQ(SavedData::LoadInt("NUM_PENDING_REWARDS", 0), 1);
  EXPECT_TRUE(SavedData::lastSaveSucceeded());
}

TEST_F(DailyBonusLadderTest, AClaimWhileARewardScreenIsOpenDoesNothing) {
  Use({Ladder(true)});
  SavedData::SaveInt("dbd", 0);
  SavedData::SaveBool("dbg", false);
  auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIRecompensa::kTemplate);
  // An empty reward screen is enough to block the claim. Shown() staying empty proves that the
  // prize was not added to that screen either.
  engine::Instantiate(tmpl->root());
  DailyBonusCollection::GrantPrize(0, *DailyBonusCollection::LoadCurrentDailyBonus());
  EXPECT_FALSE(DailyBonusCollection::IsDailyBonusPrizeGranted());
  EXPECT_TRUE(Shown().empty());
}

// The position in repeatable is the ladder's index, and ladders lists the indices expected after
// each final prize, starting from ladder 0.
struct LadderCase {
  const char* name;
  std::vector<bool> repeatable;
  std::vector<int> ladders;  // the ladder in play after each final prize
};
std::ostream& operator<<(std::ostream& os, const LadderCase& c) {
  return os << c.name;
}
class DailyBonusLadderOrderTest : public DailyBonusLadderTest,
                                  public ::testing::WithParamInterface<LadderCase> {};

// Ladders are first played in order, and after the last one only the repeatable ones come round.
// With {false, true, true} play goes 0, 1, 2 and then back to 1, skipping 0. When none is
// repeatable, all of them come round again in order.
TEST_P(DailyBonusLadderOrderTest, AfterEveryLadderTheRepeatableOnesFollowEachOther) {
  const LadderCase& c = GetParam();
  std::vector<std::shared_ptr<DailyBonusList>> ladders;
  for (bool r : c.repeatable) ladders.push_back(Ladder(r));
  Use(ladders);
  std::vector<int> seen;
  for (size_t n = 0; n < c.ladders.size(); ++n) {
    const DailyBonusList* current = DailyBonusCollection::LoadCurrentDailyBonus();
    // An index one past the last day stands for the final prize.
    DailyBonusCollection::GrantPrize(static_cast<int>(current->Prizes.size()), *current);
    // After a final prize the day is -1 and counts as claimed. The fallbacks 5 and false differ
    // from the expected values, so a key that was not written fails the check.
    EXPECT_EQ(std::make_pair(SavedData::LoadInt("dbd", 5), SavedData::LoadBool("dbg", false)),
              std::make_pair(-1, true));
    // Without this the next round's GrantPrize would find the screen open and grant nothing.
    CloseScreens();
    // Loading with the finished state is what moves play on to the next ladder. Ladders of equal
    // content are told apart by address in the loop below.
    const DailyBonusList* next = DailyBonusCollection::LoadCurrentDailyBonus();
    for (size_t k = 0; k < ladders.size(); ++k)
      if (ladders[k].get() == next) seen.push_back(static_cast<int>(k));
  }
  EXPECT_EQ(seen, c.ladders);
}

INSTANTIATE_TEST_SUITE_P(
    Ladders, DailyBonusLadderOrderTest,
    ::testing::Values(
        LadderCase{"TwoRepeatableAlternate", {true, true}, {1, 0, 1, 0}},
        LadderCase{"AFirstOneNotRepeatedIsSkipped", {false, true, true}, {1, 2, 1, 2, 1}},
        LadderCase{"ASingleLadderRepeatsItself", {true}, {0, 0, 0}},
        LadderCase{"NoneRepeatableKeepTheirOrder", {false, false, false}, {1, 2, 0, 1, 2}},
        LadderCase{"ARepeatableOneAfterTwoThatAreNot", {false, false, true}, {1, 2, 2, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// Card 101 is owned, so the first pick is 102, the next in list order. A pick only chooses: it
// does not add the card, which is why clearing dbr and picking again still gives 102.
TEST_F(DailyBonusLadderTest, TheFirstFinalPrizeIsTheFirstCandidateNotOwnedThenAnyCandidate) {
  LoadCartas::AddSpecificCard(LoadCartas::GetCardById(101), 1);
  const DailyBonusItem candidates = Prize({{101, 1}, {102, 1}, {103, 1}});
  ASSERT_EQ(DailyBonusCollection::PickACard(candidates).size(), 1u);
  EXPECT_TRUE(SavedData::LoadBool("dbr", false));
  // The first pick set the flag, so it is cleared to see the first-time rule once more. The pick
  // on the next line sets it again for the draws that follow.
  SavedData::SaveBool("dbr", false);
  EXPECT_EQ(DailyBonusCollection::PickACard(candidates).front().card_info->id, 102);
  // Later ones are plain draws over every candidate.
  std::vector<int> drawn(3, 0);
  // Each candidate is expected about 100 times in 300 draws, the owned 101 included, so a floor of
  // 50 leaves wide room for chance.
  for (int n = 0; n < 300; ++n)
    ++drawn[static_cast<size_t>(DailyBonusCollection::PickACard(candidates).front().card_info->id -
                                101)];
  for (int count : drawn) EXPECT_GT(count, 50);
}

// With no unowned candidate the pick falls back to a draw instead of returning nothing, and still
// uses up the first-time rule. The last check shows that the candidate's quantity is carried into
// the result.
TEST_F(DailyBonusLadderTest, EveryCandidateOwnedTheFirstFinalPrizeIsADraw) {
  for (int id : {101, 102}) LoadCartas::AddSpecificCard(LoadCartas::GetCardById(id), 1);
  const auto picked = DailyBonusCollection::PickACard(Prize({{101, 1}, {102, 1}}));
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_TRUE(picked.front().card_info->id == 101 || picked.front().card_info->id == 102);
  EXPECT_TRUE(SavedData::LoadBool("dbr", false));
  EXPECT_EQ(DailyBonusCollection::PickACard(Prize({{103, 2}})).front().num_cards, 2);
}

// --- the day's boost ---

TEST_F(DailyBonusLadderTest, ADaysBoostLastsUntilTheEndOfTheLocalDayOfItsClaim) {
  // The ladder's boost refers to this local by pointer, so it has to outlive each use of the
  // ladder in the test.
  VIPRewardData kind;
  kind.RewardType = VipRewardType::INFINITE_ENERGY;
  auto ladder = Ladder(true, 3);
  ladder->Prizes[1].AssociatedBoost.Reward = engine::AssetRef<VIPRewardData>("", nullptr, &kind);
  ladder->Prizes[1].AssociatedBoost.Quantity = 1;
  Use({ladder});
  // At five hours behind UTC, local midnight falls at 05:00 UTC. The three times used are then
  // 23:00 and 23:50 of one local day and 00:10 of the next, although all share one UTC date.
  DeviceClock::SetUtcOffset(engine::TimeSpan(-5, 0, 0));
  DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 4, 0, 0, DateTimeKind::Utc));  // 23:00 local
  SavedData::SaveInt("dbd", 1);
  SavedData::SaveBool("dbg", false);
  DailyBonusCollection::GrantPrize(1, *ladder);
  EXPECT_TRUE(TemporalBoostsManager::IsBoostActive(VipRewardType::INFINITE_ENERGY));
  // Leaves the saved claim in place with no boost running, as at a new start of the game.
  TemporalBoostsManager::ClearAllActiveBoosts();
  // A start later the same local day switches it on again.
  DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 4, 50, 0, DateTimeKind::Utc));
  DailyBonusCollection::CheckDailyBonusBoost();
  EXPECT_TRUE(TemporalBoostsManager::IsBoostActive(VipRewardType::INFINITE_ENERGY));
  // Past local midnight it goes, and the open day without a boost leaves boosts alone.
  DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 5, 10, 0, DateTimeKind::Utc));
  DailyBonusCollection::CheckDailyBonusBoost();
  EXPECT_FALSE(TemporalBoostsManager::IsBoostActive(VipRewardType::INFINITE_ENERGY));
  // The claimed day 1 is over, so the update opens index 2, whose prize has no boost.
  DailyBonusCollection::UpdateDailyBonus();
  EXPECT_EQ(SavedData::LoadInt("dbd", 0), 2);
  // Switched on by hand to show that the check looks at the last claimed day, not at the open one:
  // that day's boost has run out, so it is switched off even though the open day has none.
  TemporalBoostsManager::ActivateBoost(&ladder->Prizes[1].AssociatedBoost);
  DailyBonusCollection::CheckDailyBonusBoost();  // day 2's boost is the last claimed: off
  EXPECT_FALSE(TemporalBoostsManager::IsBoostActive(VipRewardType::INFINITE_ENERGY));
}

// A VIP record of the same reward asset with a greater quantity takes the day's entry; when the
// VIP level's boosts end, the day's boost is listed again.
TEST_F(DailyBonusLadderTest, ADaysBoostComesBackWhenALargerBoostOfItsAssetEnds) {
  VIPRewardData kind;
  kind.RewardType = VipRewardType::INFINITE_ENERGY;
  auto ladder = Ladder(true, 3);
  ladder->Prizes[0].AssociatedBoost.Reward = engine::AssetRef<VIPRewardData>("", nullptr, &kind);
  ladder->Prizes[0].AssociatedBoost.Quantity = 1;
  Use({ladder});
  // Puts the day in its claimed state directly, without GrantPrize, so no reward screen is
  // involved and CheckDailyBonusBoost alone lists the boost.
  SavedData::SaveInt("dbd", 0);
  SavedData::SaveBool("dbg", true);
  SavedData::SaveLong(DailyBonusCollection::DB_LAST_DAY_DATE,
                      DeviceClock::UtcNow().ToFileTimeUtc());
  DailyBonusCollection::CheckDailyBonusBoost();
  ASSERT_EQ(TemporalBoostsManager::activeBoosts().size(), 1u);
  // The active list holds pointers to these records, as the address check below shows. The vector
  // therefore must not grow or go away while its entry is listed.
  std::vector<VipReward> level(1);  // a VIP level's rewards, listed as they are held
  level[0].Reward = engine::AssetRef<VIPRewardData>("", nullptr, &kind);
  level[0].Quantity = 2;
  // One reward asset has one entry: quantity 2 replaces the day's quantity 1 instead of standing
  // beside it.
  TemporalBoostsManager::ActivateBoost(&level[0]);
  ASSERT_EQ(TemporalBoostsManager::activeBoosts().front(), &level[0]);
  // Ending the level's boosts must not simply drop the entry, because the day's boost is still
  // running. It comes back with its own quantity of 1.
  TemporalBoostsManager::DeactivateAndUpdateBoosts(level);
  ASSERT_EQ(TemporalBoostsManager::activeBoosts().size(), 1u);
  const VipReward* listed = TemporalBoostsManager::activeBoosts().front();
  EXPECT_EQ(listed->Reward.get(), &kind);
  EXPECT_EQ(listed->Quantity, 1) << "the day's own record";
  EXPECT_TRUE(TemporalBoostsManager::IsBoostActive(VipRewardType::INFINITE_ENERGY));
}

// --- the popup ---

TEST_F(DailyBonusLadderTest, ThePopupShowsClaimedDaysTheOpenDayTomorrowAndCoversTheRest) {
  auto tmpl = engine::Resources::Load<engine::Template>(DailyBonusUI::kTemplate);
  ASSERT_NE(tmpl, nullptr);
  auto* popup = engine::Instantiate(tmpl->root())->GetComponent<DailyBonusUI>();
  ASSERT_NE(popup, nullptr);
  const DailyBonusList* ladder = DailyBonusCollection::LoadCurrentDailyBonus();
  ASSERT_NE(ladder, nullptr) << "the game's ladder";
  // The popup has one cell per day plus a last one for the final prize, so a change in the
  // ladder's length has to be matched in the template.
  ASSERT_EQ(popup->items.size(), ladder->Prizes.size() + 1);
  SavedData::SaveInt("dbd", 2);
  SavedData::SaveBool("dbg", false);
  // Shown after the keys are saved, since the cells are filled from them.
  popup->Show();
  auto shown = [](const engine::Ref<engine::GameObject>& go) { return go.get()->activeSelf(); };
  // With index 2 open, cells 0 and 1 are claimed, cell 2 has the claim button and cell 3 is marked
  // as tomorrow. Cell 3 is also covered, like all cells after the open one.
  for (int i = 0; i < static_cast<int>(popup->items.size()); ++i) {
    SCOPED_TRACE(i);
    DailyBonusUIItem* cell = popup->items[static_cast<size_t>(i)].get();
    EXPECT_EQ(shown(cell->ClaimedSign), i < 2);
    EXPECT_EQ(cell->ClaimBt.get()->gameObject()->activeSelf(), i == 2);
    EXPECT_EQ(shown(cell->NextDayPanel), i == 3);
    EXPECT_EQ(shown(cell->HideContentObj), i > 2);
  }
  EXPECT_EQ(popup->items[0].get()->DayLabel.get()->text, "DAY 1");
  EXPECT_EQ(popup->items[0].get()->QuantityLabel.get()->text, "500");
  DailyBonusUIItem* last = popup->items.back().get();
  EXPECT_EQ(last->QuantityLabel.get()->text, "FINAL PRIZE");
  // The final cell cycles through one picture per candidate, because the card is not chosen until
  // the prize is granted.
  EXPECT_EQ(last->CarouselPictures.size(), ladder->FinalPrizeCandidates.cards.size());
  EXPECT_TRUE(last->Carousel.get()->enabled());
  // The claim button grants the day and closes the popup.
  ASSERT_TRUE(engine::EventSystem::Click("CanvasUIDailyBonus(Clone)/Panel/Days/Day3/Claim"));
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  EXPECT_TRUE(DailyBonusCollection::IsDailyBonusPrizeGranted());
  // This day of the game's ladder pays two cards together: 1000 of card 991 and 3 of card 1.
  EXPECT_EQ(Shown(), (std::vector<int>{991 * 10000 + 1000, 1 * 10000 + 3}));
}

TEST_F(DailyBonusLadderTest, AClaimThatCannotShowItsScreenStillClosesAndTheDayStaysOpen) {
  auto tmpl = engine::Resources::Load<engine::Template>(DailyBonusUI::kTemplate);
  auto* popup = engine::Instantiate(tmpl->root())->GetComponent<DailyBonusUI>();
  SavedData::SaveInt("dbd", 0);
  SavedData::SaveBool("dbg", false);
  popup->Show();
  // An open reward screen makes the grant do nothing. Collect must close the popup even so, or the
  // player would be stuck on it, and dbg stays false so that the day can be claimed later.
  engine::Instantiate(
      engine::Resources::Load<engine::Template>(CanvasUIRecompensa::kTemplate)->root());
  popup->Collect();
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  EXPECT_FALSE(DailyBonusCollection::IsDailyBonusPrizeGranted());
}

// The gallery is filled by hand with three groups, so the test can follow the cross-fade through
// their alpha values.
TEST_F(DailyBonusLadderTest, AClaimedCellKeepsItsOwnGalleryPictureAndStopsCycling) {
  auto tmpl = engine::Resources::Load<engine::Template>(DailyBonusUI::kTemplate);
  auto* popup = engine::Instantiate(tmpl->root())->GetComponent<DailyBonusUI>();
  DailyBonusUIItem* cell = popup->items[1].get();
  std::vector<engine::CanvasGroup*> groups;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Picture" + std::to_string(i));
    groups.push_back(go->AddComponent<engine::CanvasGroup>());
    cell->Gallery.emplace_back(groups.back());
  }
  // One picture holds for 0.5 s and blends for 0.5 s, so the first change ends 1.0 s after the
  // start; 1.1 s is just past it and before the next blend.
  cell->ChangeTime = 0.5f;
  cell->BlendTime = 0.5f;
  cell->Delay = 0;
  cell->StartCarousel();
  EXPECT_EQ(groups[0]->alpha, 1.0f);
  EXPECT_EQ(groups[1]->alpha, 0.0f);
  RunFor(1.1);  // the first blend has ended
  EXPECT_EQ(cell->currentIdx, 1);
  EXPECT_FLOAT_EQ(groups[1]->alpha, 1.0f);
  EXPECT_FLOAT_EQ(groups[0]->alpha, 0.0f);
  // Filling and claiming the cell has to leave the gallery on picture 1, the one in view, and not
  // return it to the first.
  cell->ShowDailyBonus(DailyBonusCollection::LoadCurrentDailyBonus()->Prizes[1], 2);
  cell->SetClaimed(true);
  // Two more seconds are time enough for two further changes. If the cycle still ran, picture 1
  // would have faded out by now.
  RunFor(2);
  EXPECT_EQ(groups[1]->alpha, 1.0f);
  EXPECT_EQ(groups[0]->alpha, 0.0f);
  EXPECT_EQ(groups[2]->alpha, 0.0f);
}

}  // namespace
