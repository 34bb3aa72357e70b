// The active perk card list: loaded compactly from slots 0 to 9, saved densely from slot 0 with
// every other slot's keys removed (so that neither a removed card nor slot 9's comes back),
// written into the store before the game's save and an upgrade's, and left alone by a save while
// it was never loaded.

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "meta/cards/active_card_list.h"
#include "tests/support/engine_fixture.h"

namespace {

using Slots = std::vector<std::pair<int, int>>;  // (slot, card id)
// What a slot holds after a save: the card id and the seconds left; id 0 for a slot without keys.
using Saved = std::vector<std::pair<int, float>>;

// The helpers go straight to SavedData for the slots, so a test can set up and read back the store
// without the list's own load or save taking part.
class ActiveCardListTest : public coverline::testing::EngineTest {
 protected:
  // Slot s is stored with 100 + s seconds left.
  static void Store(const Slots& slots) {
    // The seconds give away the slot a record came from: 109 can only have started in slot 9,
    // wherever it lies after a save.
    for (const auto& [slot, id] : slots) {
      SavedData::SaveInt(ActiveCardList::IdKey(slot), id);
      SavedData::SaveFloat(ActiveCardList::TimeLeftKey(slot), 100.0f + slot);
    }
  }
  // Slots 0 to 9 as the store holds them; a slot with either key but not both fails.
  static Saved StoredSlots() {
    // The result has ten entries, one for each slot, so a slot's index is its place in the vector
    // and a gap shows as {0, 0.0f}.
    Saved out;
    for (int slot = 0; slot < ActiveCardList::kSlotsRead; ++slot) {
      const bool id = SavedData::HasData(ActiveCardList::IdKey(slot));
      const bool time = SavedData::HasData(ActiveCardList::TimeLeftKey(slot));
      // This expectation is not fatal: a half-removed slot marks the test as failed, yet the loop
      // goes on and the caller still gets ten entries to compare.
      EXPECT_EQ(id, time) << "slot " << slot << " keeps one key of two";
      out.emplace_back(id ? SavedData::LoadInt(ActiveCardList::IdKey(slot)) : 0,
                       time ? SavedData::LoadFloat(ActiveCardList::TimeLeftKey(slot)) : 0.0f);
    }
    return out;
  }
  static std::vector<int> ListIds() {
    std::vector<int> ids;
    // Reading the list is also what loads it the first time, so a call to ListIds changes
    // IsLoaded. Tests of the unloaded state must not call it before their checks.
    for (const DataCard* card : ActiveCardList::activePerkDatacardlist()) ids.push_back(card->id);
    return ids;
  }
  std::string SaveFileText() const {
    // A file that is not there gives an empty string and no error, so a check that some text is
    // absent proves something only next to one that finds text.
    std::ifstream in(dataDir() / SavedData::kFileName, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

// Ten slots of which the first `used` hold these (id, seconds); the rest are empty.
Saved Dense(Saved used) {
  // The padding goes at the end only: {301, 100} and {302, 102} become slots 0 and 1, followed by
  // eight {0, 0.0f} pairs. The expected slots therefore have no gap before the last card.
  used.resize(ActiveCardList::kSlotsRead, {0, 0.0f});
  return used;
}

struct SlotCase {
  const char* name;
  Slots stored;
  // A plain function pointer takes only lambdas without captures; null means that the list is
  // saved just as it was loaded.
  void (*change)();
  std::vector<int> loaded;  // the list's ids right after loading
  Saved saved;              // the ten slots after the save
};

class ActiveCardSlotTest : public ActiveCardListTest,
                           public ::testing::WithParamInterface<SlotCase> {};

// Each case goes from the store to the list, through an optional change, back to the store and
// once more into the list.
TEST_P(ActiveCardSlotTest, LoadsCompactlyAndSavesDensely) {
  const SlotCase& c = GetParam();
  // The slots have to be in the store before anything reads the list, since the first read loads
  // it and later writes to the keys would go unseen.
  Store(c.stored);
  EXPECT_FALSE(ActiveCardList::IsLoaded());
  EXPECT_EQ(ListIds(), c.loaded);
  // The change runs after ListIds has loaded the list. On a list not yet loaded, CleanList and
  // RemoveTimeToPerk do nothing, and the case would save the slots unchanged.
  if (c.change) c.change();
  ActiveCardList::SaveInfoToDisk();
  EXPECT_EQ(StoredSlots(), c.saved);

  // An explicit load is needed here because the list is already in memory and ListIds alone would
  // return that copy. It also shows that loading replaces the records instead of adding to them.
  ActiveCardList::LoadInfoFromDisk();
  std::vector<int> expected;
  for (const auto& [id, seconds] : c.saved)
    if (id) expected.push_back(id);
  EXPECT_EQ(ListIds(), expected) << "the next load finds what was saved, no more";
}

INSTANTIATE_TEST_SUITE_P(
    Slots, ActiveCardSlotTest,
    ::testing::Values(SlotCase{"AGapClosesUp",
                               {{0, 301}, {2, 302}},
                               nullptr,
                               {301, 302},
                               Dense({{301, 100.0f}, {302, 102.0f}})},
                      SlotCase{"ThreeRecordsOverFiveSlotsRemoveTheLastTwo",
                               {{0, 301}, {1, 302}, {2, 303}, {3, 304}, {4, 305}},
                               [] {
                                 // Record 4 has 104 seconds and record 3 has 103, so taking 105
                                 // and 200 uses both up and removes them. The higher index goes
                                 // first: removing record 3 before it would shift 305 down to
                                 // index 3 and leave nothing at 4.
                                 ActiveCardList::RemoveTimeToPerk(4, 105);
                                 ActiveCardList::RemoveTimeToPerk(3, 200);
                               },
                               {301, 302, 303, 304, 305},
                               Dense({{301, 100.0f}, {302, 101.0f}, {303, 102.0f}})},
                      SlotCase{"SlotNineMovesToSlotZeroAndDoesNotDoubleUp",
                               {{9, 305}},
                               nullptr,
                               {305},
                               Dense({{305, 109.0f}})},
                      SlotCase{"AnEmptiedListRemovesEverySlot",
                               {{0, 301}, {1, 302}},
                               [] { ActiveCardList::CleanList(); },
                               {301, 302},
                               Dense({})},
                      SlotCase{"AnIdNoCardHasIsDropped",
                               {{0, 301}, {1, 777}, {2, 303}},
                               nullptr,
                               {301, 303},
                               Dense({{301, 100.0f}, {303, 102.0f}})},
                      SlotCase{"OnlyNineSlotsAreWritten",
                               {{0, 301},
                                {1, 301},
                                {2, 301},
                                {3, 301},
                                {4, 301},
                                {5, 301},
                                {6, 301},
                                {7, 301},
                                {8, 301},
                                {9, 302}},
                               nullptr,
                               {301, 301, 301, 301, 301, 301, 301, 301, 301, 302},
                               Dense({{301, 100.0f},
                                      {301, 101.0f},
                                      {301, 102.0f},
                                      {301, 103.0f},
                                      {301, 104.0f},
                                      {301, 105.0f},
                                      {301, 106.0f},
                                      {301, 107.0f},
                                      {301, 108.0f}})},
                      SlotCase{"AddedCardsLastTheirFullDuration",
                               {},
                               [] { ActiveCardList::AddPerkCard(LoadCartas::GetCardById(302), 3); },
                               {},
                               Dense({{302, 3600.0f}, {302, 3600.0f}, {302, 3600.0f}})},
                      SlotCase{"AReorderIsSavedInItsOrder",
                               {{0, 301}, {1, 302}, {2, 303}},
                               [] {
                                 // Each number is the old index of the record that goes to that
                                 // place: 2, 0, 1 turns 301, 302, 303 into 303, 301, 302, and the
                                 // seconds move along with their cards.
                                 ActiveCardList::ReOrderBy({2, 0, 1});
                               },
                               {301, 302, 303},
                               Dense({{303, 102.0f}, {301, 100.0f}, {302, 101.0f}})}),
    [](const ::testing::TestParamInfo<SlotCase>& info) { return info.param.name; });

TEST_F(ActiveCardListTest, AListNeverLoadedLeavesTheStoreAlone) {
  // The gap between slots 0 and 9 makes an unwanted save visible: a loaded list would write 305
  // back to slot 1 and clear slot 9.
  Store({{0, 301}, {9, 305}});
  const Saved before = StoredSlots();
  ActiveCardList::CleanList();
  ActiveCardList::RemoveTimeToPerk(0, 1000);
  // This record equals what slot 0 holds, in id and seconds, so it would be removed if the call
  // loaded the list first.
  ActiveCardList::RemovePerk({LoadCartas::GetCardById(301), 100.0f});
  Centinelas::savegame(false);
  EXPECT_FALSE(ActiveCardList::IsLoaded()) << "none of these loads the list";
  EXPECT_EQ(StoredSlots(), before);
}

TEST_F(ActiveCardListTest, ReorderLogsEachCardAndRefusesAnIndexOutsideTheList) {
  Store({{0, 301}, {1, 302}, {2, 303}});
  // Nothing has read the list yet, so the reorder has to load the three stored records itself
  // before it can check the indices.
  ActiveCardList::ReOrderBy({2, 0, 1});
  EXPECT_EQ(ListIds(), (std::vector<int>{303, 301, 302}));
  EXPECT_EQ(CountLog("_myactivePerkCards:"), 3);
  EXPECT_TRUE(LogContains("_myactivePerkCards:CARD_PERK_3"));
  // Index 0 is valid and only 3 lies outside the three records. The order must still stay as it
  // was, so one bad index refuses the whole call and not just its own place.
  ActiveCardList::ReOrderBy({0, 3, 1});
  EXPECT_EQ(ListIds(), (std::vector<int>{303, 301, 302})) << "unchanged";
  EXPECT_TRUE(LogContains("ReOrderBy: no record at index 3 of 3", engine::LogLevel::Error));
}

TEST_F(ActiveCardListTest, TimeIsTakenFromOneRecordAndARemovedRecordIsTheFirstEqualOne) {
  Store({{0, 301}, {1, 302}, {2, 301}});
  // The reference stays bound to the list itself, so the checks below see each removal without
  // fetching it again.
  auto& list = ActiveCardList::myactivePerkCards();
  ActiveCardList::RemoveTimeToPerk(1, 1.5f);
  EXPECT_FLOAT_EQ(list[1].activeseconds_left, 99.5f);
  ActiveCardList::RemoveTimeToPerk(7, 1.0f);  // no such record
  EXPECT_EQ(list.size(), 3u);
  // A copy is taken because RemovePerk changes the list this element lives in; a reference to
  // list[2] would not survive the removal.
  const ActiveCardList::ActivePerkCardInfo third = list[2];
  // Records 0 and 2 share id 301 but have 100 and 102 seconds. Comparing ids alone would remove
  // record 0 and leave 302, 301.
  ActiveCardList::RemovePerk(third);
  EXPECT_EQ(ListIds(), (std::vector<int>{301, 302}));
  EXPECT_FLOAT_EQ(list[0].activeseconds_left, 100.0f) << "the first 301 had other seconds";
}

struct SaveEventCase {
  const char* name;
  void (*save)();
};

class ActiveCardSaveEventTest : public ActiveCardListTest,
                                public ::testing::WithParamInterface<SaveEventCase> {};

// One list is prepared the same way for every kind of save, which is then checked twice: in the
// store's keys and in the text of the saved file.
TEST_P(ActiveCardSaveEventTest, WritesTheListBeforeTheStoreReachesItsFile) {
  Store({{0, 301}, {1, 302}});
  // Adding a card loads the stored slots first and then appends, giving 301, 302, 304. It has to
  // come before the next call, which would do nothing to an unloaded list.
  ActiveCardList::AddPerkCard(LoadCartas::GetCardById(304));
  ActiveCardList::RemoveTimeToPerk(0, 500);  // 301 is spent
  GetParam().save();
  EXPECT_EQ(StoredSlots(), Dense({{302, 101.0f}, {304, 3600.0f}}));
  const std::string file = SaveFileText();
  // Finding 304 under slot 1 in the file shows the order of the two steps: had the store been
  // written out first, the file would still have 302 there.
  EXPECT_NE(file.find("id=\"ActiveCard_1_id\" type=\"int\">304<"), std::string::npos) << file;
  EXPECT_EQ(file.find("ActiveCard_2_id"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, ActiveCardSaveEventTest,
    ::testing::Values(SaveEventCase{"TheGamesSave", [] { Centinelas::savegame(false); }},
                      SaveEventCase{"AnUpgradesStart",
                                    [] {
                                      LoadCartas::SetInitialUpgrade(LoadCartas::GetCardById(1), 100,
                                                                    500);
                                    }},
                      SaveEventCase{"AnUpgradesEnd",
                                    [] {
                                      const DataCard* card = LoadCartas::GetCardById(1);
                                      // The copies come first so that the upgrade works on a card
                                      // the collection holds.
                                      LoadCartas::AddSpecificCard(card, 2);
                                      LoadCartas::MejoraNivelCartaNow(card, true, 1, 10);
                                    }}),
    [](const ::testing::TestParamInfo<SaveEventCase>& info) { return info.param.name; });

}  // namespace
