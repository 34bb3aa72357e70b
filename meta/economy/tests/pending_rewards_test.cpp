// The pending rewards of the saved store: the order of adds across a restart, the removal of one
// pair, empty and damaged slots, and their collection from the main menu five at a time.

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/rewards_helper.h"
#include "tests/support/engine_fixture.h"

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Each test puts rewards in the store as pairs of card id and quantity, through RewardsHelper or
// straight into the saved keys, and then checks what is left. The state has two sides that can
// disagree: the saved slots with their count and flag, which Saved reads, and the record in
// memory, which PendingRewards returns. Opening the reward screen takes nothing from the store for
// the cards it shows; ConsumePending removes them pair by pair, which TakeAll does for a whole
// screen. The card catalogue has to be loaded first, because Entry finds its cards by id.
class PendingRewardsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(LoadCartas::LoadAllCards());
  }
  static SortedCards Entry(int id, int count) { return {LoadCartas::GetCardById(id), count}; }
  // The saved slots below the saved count.
  static Pairs Saved() {
    Pairs pairs;
    const int n = SavedData::LoadInt("NUM_PENDING_REWARDS", 0);
    // A slot below the count whose keys are absent comes back as {-1, -1}, so a count that is too
    // high fails the comparison instead of passing unnoticed.
    for (int i = 0; i < n; ++i)
      pairs.emplace_back(
          SavedData::LoadInt("PENDING_REWARDS_" + std::to_string(i), -1),
          SavedData::LoadInt("PENDING_REWARDS_" + std::to_string(i) + "_QUANTITY", -1));
    return pairs;
  }
  // The count and the flag are passed apart from the pairs so that a test can save a state that
  // disagrees with itself, such as two slots under a count of two billion. Only the saved keys are
  // written; the record in memory follows when RewardsHelper loads them.
  static void SaveSlots(const Pairs& pairs, int count, bool flag) {
    for (size_t n = 0; n < pairs.size(); ++n) {
      SavedData::SaveInt("PENDING_REWARDS_" + std::to_string(n), pairs[n].first);
      SavedData::SaveInt("PENDING_REWARDS_" + std::to_string(n) + "_QUANTITY", pairs[n].second);
    }
    SavedData::SaveInt("NUM_PENDING_REWARDS", count);
    SavedData::SaveBool("PENDING_REWARDS", flag);
  }
  static CanvasUIRecompensa* OpenScreen() { return engine::FindObjectOfType<CanvasUIRecompensa>(); }
  // Takes every entry the open screen shows, in order, as the reveal does.
  static void TakeAll(CanvasUIRecompensa& screen) {
    for (const SortedCards& e : screen.RandomSortedCards) RewardsHelper::ConsumePending(e);
  }
};

TEST_F(PendingRewardsTest, AddsAppendTheirPairsAndWriteEverySlotTheFlagAndTheCount) {
  RewardsHelper::AddPendingRewards({Entry(991, 500), Entry(1, 3)});
  RewardsHelper::AddPendingRewards(Pairs{{992, 10}});
  EXPECT_EQ(Saved(), (Pairs{{991, 500}, {1, 3}, {992, 10}}));
  EXPECT_TRUE(RewardsHelper::ExistsPendingRewards());
  EXPECT_EQ(RewardsHelper::PendingRewards().pendingcards, Saved());
}

TEST_F(PendingRewardsTest, TakingOneOfTwoEqualPairsRemovesOnlyTheFirst) {
  RewardsHelper::AddPendingRewards(Pairs{{1, 3}, {991, 100}, {1, 3}});
  RewardsHelper::ConsumePending(Entry(1, 3));
  // The match in slot 0 goes and the others move down one: {991, 100} from slot 1 to 0, and the
  // second {1, 3} from slot 2 to 1.
  EXPECT_EQ(Saved(), (Pairs{{991, 100}, {1, 3}}));
}

TEST_F(PendingRewardsTest, APairWhoseQuantityDiffersIsNotRemovedAndTheCountIsWrittenAgain) {
  RewardsHelper::AddPendingRewards(Pairs{{1, 3}, {2, 1}});
  SavedData::SaveInt("NUM_PENDING_REWARDS", 7);  // the record in memory still holds two
  // Quantity 4 matches no pair, yet the call still writes the store, which turns the 7 back into
  // 2.
  RewardsHelper::ConsumePending(Entry(1, 4));
  EXPECT_EQ(SavedData::LoadInt("NUM_PENDING_REWARDS", 0), 2);
  EXPECT_EQ(Saved(), (Pairs{{1, 3}, {2, 1}}));
}

TEST_F(PendingRewardsTest, TakingTheLastPairEmptiesTheStoreButLeavesItsSlotKeys) {
  RewardsHelper::AddPendingRewards(Pairs{{1, 3}});
  RewardsHelper::ConsumePending(Entry(1, 3));
  EXPECT_FALSE(RewardsHelper::ExistsPendingRewards());
  // The default of -1 tells a count written as 0 from a count that was never saved.
  EXPECT_EQ(SavedData::LoadInt("NUM_PENDING_REWARDS", -1), 0);
  EXPECT_TRUE(SavedData::HasData("PENDING_REWARDS_0"));
  EXPECT_TRUE(RewardsHelper::PendingRewards().IsEmpty());
}

TEST_F(PendingRewardsTest, SlotsWithIdOrQuantityZeroAreSkippedAndTheCountKeptUntilTheNextWrite) {
  // Slot 1 has id 0 and slot 2 has quantity 0, so two of the four pairs reach memory.
  SaveSlots({{1, 3}, {0, 5}, {2, 0}, {3, 1}}, 4, true);
  RewardsHelper::LoadPendingRewards();
  EXPECT_EQ(RewardsHelper::PendingRewards().pendingcards, (Pairs{{1, 3}, {3, 1}}));
  EXPECT_EQ(SavedData::LoadInt("NUM_PENDING_REWARDS", 0), 4);
  RewardsHelper::ConsumePending(Entry(3, 1));
  EXPECT_EQ(Saved(), (Pairs{{1, 3}}));
}

// A damaged count of two billion over two saved slots: the two are read and the count is named,
// where the start of the main menu read slot after slot for minutes.
TEST_F(PendingRewardsTest, ACountPastTheSavedSlotsReadsTheSlotsThereAre) {
  SaveSlots({{1, 3}, {2, 1}}, 2000000000, true);
  RewardsHelper::LoadPendingRewards();
  EXPECT_EQ(RewardsHelper::PendingRewards().pendingcards, (Pairs{{1, 3}, {2, 1}}));
  EXPECT_TRUE(LogContains("\"NUM_PENDING_REWARDS\" 2000000000", engine::LogLevel::Warning));
  // Two pairs were read and one is taken, so the damaged count becomes 1.
  RewardsHelper::ConsumePending(Entry(1, 3));
  EXPECT_EQ(SavedData::LoadInt("NUM_PENDING_REWARDS", 0), 1) << "written again from the list";
}

TEST_F(PendingRewardsTest, AFlagWithoutPairsAnswersTrueUntilTheShowFindsNothingAndClearsIt) {
  SaveSlots({}, 0, true);
  EXPECT_TRUE(RewardsHelper::ExistsPendingRewards());
  // The failed show is what clears the flag, so the first check has to come before it.
  EXPECT_FALSE(RewardsHelper::ShowPendingRewards());
  EXPECT_FALSE(RewardsHelper::ExistsPendingRewards());
  EXPECT_EQ(OpenScreen(), nullptr);
}

TEST_F(PendingRewardsTest, SevenPairsShowFiveThenTheTwoLeftMoveToTheFirstSlots) {
  const Pairs seven = {{991, 100}, {992, 2}, {1, 3}, {2, 1}, {3, 1}, {4, 2}, {6, 5}};
  RewardsHelper::AddPendingRewards(seven);
  ASSERT_TRUE(RewardsHelper::ShowPendingRewards());
  CanvasUIRecompensa* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->RandomSortedCards.size(), 5u);
  EXPECT_EQ(screen->totalstars, 5);
  // Shown, not taken: the store still holds all seven, and no second screen opens.
  EXPECT_EQ(Saved(), seven);
  EXPECT_FALSE(RewardsHelper::ShowPendingRewards());
  EXPECT_FALSE(RewardsHelper::CanCollectPendingRewards());
  TakeAll(*screen);
  // The five shown pairs are gone, and {4, 2} and {6, 5} move from slots 5 and 6 to slots 0 and 1.
  EXPECT_EQ(Saved(), (Pairs{{4, 2}, {6, 5}}));
  // The screen has to be gone at once: no frame runs before the next check, and an open screen
  // blocks collecting.
  engine::DestroyImmediate(screen->gameObject());
  EXPECT_TRUE(RewardsHelper::CanCollectPendingRewards());
  ASSERT_TRUE(RewardsHelper::ShowPendingRewards());
  EXPECT_EQ(OpenScreen()->RandomSortedCards.size(), 2u);
}

TEST_F(PendingRewardsTest, APairWhoseCardTheCatalogueLacksLeavesTheStoreWithALogLine) {
  RewardsHelper::AddPendingRewards(Pairs{{4242, 7}, {1, 3}});
  ASSERT_TRUE(RewardsHelper::ShowPendingRewards());
  EXPECT_TRUE(LogContains("no card 4242"));
  // The unknown card is dropped by the show itself, while {1, 3} is on the screen and stays saved
  // until it is taken.
  EXPECT_EQ(Saved(), (Pairs{{1, 3}}));
  ASSERT_EQ(OpenScreen()->RandomSortedCards.size(), 1u);
  EXPECT_EQ(OpenScreen()->RandomSortedCards[0].card_info->id, 1);
}

TEST_F(PendingRewardsTest, AnAddAfterARestartKeepsTheHandWrittenFilesPairsInFront) {
  {
    // The enclosing block closes the stream, so the whole text is on disk before the store reads
    // it.
    std::ofstream file(dataDir() / SavedData::kFileName);
    file << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<datas>\n"
            "  <data id=\"PENDING_REWARDS\" type=\"bool\">True</data>\n"
            "  <data id=\"NUM_PENDING_REWARDS\" type=\"int\">2</data>\n"
            "  <data id=\"PENDING_REWARDS_0\" type=\"int\">991</data>\n"
            "  <data id=\"PENDING_REWARDS_0_QUANTITY\" type=\"int\">250</data>\n"
            "  <data id=\"PENDING_REWARDS_1\" type=\"int\">5</data>\n"
            "  <data id=\"PENDING_REWARDS_1_QUANTITY\" type=\"int\">2</data>\n"
            "</datas>\n";
  }
  SavedData::CleanPlayersData();
  ASSERT_TRUE(RewardsHelper::PendingRewards().IsEmpty());
  // Memory holds no pairs here, so the add has to bring in the two saved ones first; otherwise 992
  // would land in slot 0 over 991.
  RewardsHelper::AddPendingRewards({Entry(992, 4)});
  EXPECT_EQ(Saved(), (Pairs{{991, 250}, {5, 2}, {992, 4}}));
}

TEST_F(PendingRewardsTest, ReplacingSetsTheFlagTheCountAndTheNewPairsOnly) {
  RewardsHelper::AddPendingRewards(Pairs{{1, 3}, {2, 1}, {3, 1}});
  RewardsHelper::SetPendingRewards({Entry(6, 2)});
  // The count falls from 3 to 1, so the old pairs of slots 1 and 2 are no longer read.
  EXPECT_EQ(Saved(), (Pairs{{6, 2}}));
  EXPECT_EQ(RewardsHelper::PendingRewards().pendingcards, (Pairs{{6, 2}}));
  EXPECT_TRUE(RewardsHelper::ExistsPendingRewards());
}

}  // namespace
