// The campaign map built from its template over hand-made chapters, catalogue and save stores:
// which chapters are locked and how, which entries are available and new, what is preselected
// and selected, the mode buttons, the chapter moves and the scroll.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "missions/definitions/data_chapters.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/missions_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "tests/support/engine_fixture.h"
#include "ui/campaign/canvas_ui_missions.h"
#include "ui/campaign/countdown_timer_label.h"
#include "ui/campaign/episodio_ui.h"
#include "ui/campaign/mission_ui.h"
#include "ui/campaign/secondary_mission_entry.h"
#include "ui/canvas_ui_inicio.h"
#include "ui/widgets/button_mode.h"

namespace {

using coverline::testing::EngineTest;

// Gives a moment in the past as the 64-bit file time that the tests save under "<id>_time". It
// reads the engine's device clock, not the host's, so elapsed times match what the map computes:
// MinutesAgo(10) is 600 s of waiting already done.
int64_t MinutesAgo(double minutes) {
  return engine::DeviceClock::Now().AddMinutes(-minutes).ToFileTime();
}

// Two chapters of three missions: a_1..a_3, then b_1..b_3 after a 3,600 s wait for 10 gold.
class CampaignMapTest : public EngineTest {
 protected:
  // Hard mode is a static flag that outlives the map, and SelectHard sets it. Without this reset a
  // test that ends in hard mode would hand it to the next one in the same process.
  void TearDown() override {
    MissionTempData::isModeHard = false;
    EngineTest::TearDown();
  }
  // Returns a fresh list on each call, so a test can change a wait, a star requirement or a
  // mission count and pass the list to Build without touching other tests. Ids start at 1 while
  // the cards are indexed from 0: chapter B has id 2 and is Card(1).
  std::shared_ptr<DataChapters> Chapters() const {
    auto list = std::make_shared<DataChapters>();
    for (int c = 0; c < 2; ++c) {
      DataChapter chapter;
      chapter.id = c + 1;
      chapter.preIndicesMission = c == 0 ? "a_" : "b_";
      chapter.num_missions = 3;
      list->chapterslist.push_back(chapter);
    }
    return list;
  }
  // Holds just these six records, whatever chapter list a test passes to Build. Mission strings
  // must be the chapter's prefix plus the number, since the entries and the save keys are looked
  // up by them.
  std::shared_ptr<MissionsData> Catalogue() const {
    auto catalogue = std::make_shared<MissionsData>();
    for (int c = 1; c <= 2; ++c)
      for (int n = 1; n <= 3; ++n) {
        MissionData m;
        m.MissionString = std::string(c == 1 ? "a_" : "b_") + std::to_string(n);
        m.Chapter = c;
        m.ID = n;
        m.Replayable = true;
        m.Scene = "chapter1";
        m.ObjetivesTexts = {"obj_kill_all"};
        catalogue->MissionsList.push_back(m);
      }
    return catalogue;
  }
  // Builds the map from its template as a scene would, with the lists given.
  CanvasUIMissions* Build(std::shared_ptr<DataChapters> chapters = nullptr) {
    // ASSERT_* needs a function returning void, so a template that fails to load is reported with
    // ADD_FAILURE, together with the captured log, and a null return.
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIMissions::kTemplate);
    if (!tmpl || !tmpl->root()) {
      ADD_FAILURE() << ::testing::PrintToString(LogLines());
      return nullptr;
    }
    // The copy is created under an inactive holder so that the map does not wake before it has its
    // lists. Activating the holder then builds the cards and entries at once: tests read them
    // right after Build, with no frame run. Save stores must therefore be written before Build.
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    holder->SetActive(false);
    engine::GameObject* obj = engine::Instantiate(tmpl->root(), holder->transform());
    map = obj->GetComponent<CanvasUIMissions>();
    map->mychapterlist = chapters ? chapters : Chapters();
    map->MissionsCatalogue = Catalogue();
    holder->SetActive(true);
    return map;
  }
  // Writes the saves of a finished chapter A: each mission played with one star (objective 0),
  // three stars in all. The win time goes on the last mission alone, because the next chapter's
  // wait is counted from a_3_time. Nothing is written for the hard campaign.
  void WinChapterA(int64_t wonAt) {
    for (const char* id : {"a_1", "a_2", "a_3"}) {
      SavedData::SaveBool(std::string(id) + "_isplayed", true);
      SavedData::SaveInt(std::string(id) + "_obj_0", 1);
    }
    SavedData::SaveLong("a_3_time", wonAt);
  }
  // Searches the built entries by mission string and gives null when there is none. The pointer is
  // borrowed from the map, so it is usable only after Build and while the map lives.
  MissionUI* Entry(const std::string& id) const {
    for (const auto& e : map->MissionUIs)
      if (e && e->missionstring == id) return e.get();
    return nullptr;
  }
  // The index is zero-based; at() throws on a card that was not built instead of reading past the
  // end.
  EpisodioUI* Card(int i) const { return map->episodes.at(static_cast<size_t>(i)).get(); }

  CanvasUIMissions* map = nullptr;
};

// With empty stores, a_1 is the one open entry. The gap between the cards is measured twice: right
// after Build it is the plain spacing, as the preselection has not run yet, and 1.5 s later it has
// grown by the first chapter's detail offset. Preselecting opens the chapter but selects no
// mission, so there is still no current mission at the end.
TEST_F(CampaignMapTest, ANewPlayerGetsTheFirstMissionNewlyUnlockedAndPreselected) {
  Build();
  ASSERT_EQ(map->episodes.size(), 2u);
  ASSERT_EQ(map->MissionUIs.size(), 6u);
  EXPECT_TRUE(Entry("a_1")->isActivePlay);
  EXPECT_TRUE(Entry("a_1")->isnewunlocked);
  EXPECT_FALSE(Entry("a_2")->isActivePlay);
  EXPECT_EQ(map->mission_newunlocked.get(), Entry("a_1"));
  EXPECT_FALSE(Card(0)->Locked());
  EXPECT_TRUE(Card(1)->Locked());
  EXPECT_FALSE(Card(1)->LockedByTime());
  EXPECT_FALSE(Entry("b_1")->isActivePlay);
  EXPECT_EQ(CanvasUIMissions::PendingChapter.Ch, -1);
  // The mode buttons are hidden.
  EXPECT_FLOAT_EQ(map->btn_modeNormal_canvas->canvas->alpha, 0);
  // Preselected: its chapter opens and moves the next card out of the way.
  auto gap = [&] {
    return Card(1)->transform()->position().x - Card(0)->transform()->position().x;
  };
  EXPECT_FLOAT_EQ(gap(), map->offset_between_capitulos);
  RunFor(1.5);
  EXPECT_EQ(map->currentDetailedChapter, 0);
  EXPECT_TRUE(Card(0)->detailed_view);
  EXPECT_FLOAT_EQ(gap(), map->offset_between_capitulos + map->offsetsDetails[0]);
  EXPECT_FALSE(map->currentMissionData);
}

struct TimeLockCase {
  const char* name;
  // Runs after WinChapterA and before Build, so a case can overwrite the win time as well as add
  // keys.
  std::function<void()> store;
  bool lockedByTime;
};

class ChapterTimeLockTest : public CampaignMapTest,
                            public ::testing::WithParamInterface<TimeLockCase> {};

// The wait is 3,600 s and chapter A was won 600 s ago, so a locked case must show 3,000 s left. No
// stars are required and chapter A is finished, so time is the one thing that can lock the card,
// and Locked must agree with LockedByTime.
TEST_P(ChapterTimeLockTest, TheNextChapterWaitsForItsTimeOnlyWhenItsTypeAsksForIt) {
  auto chapters = Chapters();
  chapters->chapterslist[1].TimeToUnlockSeconds = 3600;
  WinChapterA(MinutesAgo(10));
  GetParam().store();
  Build(chapters);
  EXPECT_EQ(Card(1)->LockedByTime(), GetParam().lockedByTime);
  EXPECT_EQ(Card(1)->Locked(), GetParam().lockedByTime);
  EXPECT_EQ(Entry("b_1")->isActivePlay, !GetParam().lockedByTime);
  if (GetParam().lockedByTime) {
    EXPECT_EQ(Card(1)->TimePanel->TimeLeft(), 3000);
    // Ten gold buys the whole wait; 3,000 of 3,600 s remain, which makes 8.33, rounded up to 9.
    EXPECT_EQ(Card(1)->GoldLabel->text, "9");
    // The trip bar of the card before: the helicopter a sixth of its way, the next price.
    EpisodioUI* before = Card(0);
    EXPECT_TRUE(before->TimeTripControl->gameObject()->activeSelf());
    EXPECT_EQ(before->NextChapterGoldLabel->text, "9");
    EXPECT_EQ(before->NextChapterTimeLeft->TimeLeft(), 3000);
    const engine::Vector3 start = before->TripBarStart->position();
    const engine::Vector3 end = before->TripBarEnd->position();
    // If both ends of the bar were at the same x, the next check would hold for a helicopter that
    // never moves. The sixth is 600 s elapsed out of 3,600.
    ASSERT_NE(start.x, end.x);
    EXPECT_NEAR(before->TimeTripHelicopter->position().x, start.x + (end.x - start.x) / 6, 1e-3f);
    EXPECT_EQ(CanvasUIMissions::PendingChapter.Ch, 1);
    EXPECT_EQ(CanvasUIMissions::PendingChapter.UnlockTime,
              engine::DateTime::FromFileTime(SavedData::LoadLong("a_3_time")).AddSeconds(3600));
  } else {
    EXPECT_EQ(CanvasUIMissions::PendingChapter.Ch, -1);
  }
}

// ch_ut picks the kind of lock: with 1 or 2 the wait applies, with 0 it does not. The last three
// cases keep type 1 and open the chapter for another reason.
INSTANTIATE_TEST_SUITE_P(
    Stores, ChapterTimeLockTest,
    ::testing::Values(TimeLockCase{"Gold", [] { SavedData::SaveInt("ch_ut", 1); }, true},
                      TimeLockCase{"Product", [] { SavedData::SaveInt("ch_ut", 2); }, true},
                      TimeLockCase{"None", [] { SavedData::SaveInt("ch_ut", 0); }, false},
                      TimeLockCase{"PaidFor",
                                   [] {
                                     SavedData::SaveInt("ch_ut", 1);
                                     // The key carries the chapter's id, 2, not its index. It is
                                     // the same key that UnlockTimeByPayment saves.
                                     SavedData::SaveBool("ch_2_p", true);
                                   },
                                   false},
                      TimeLockCase{"WaitOver",
                                   [] {
                                     SavedData::SaveInt("ch_ut", 1);
                                     // Replaces the win time WinChapterA saved: 61 minutes are
                                     // 3,660 s, just past the 3,600 s wait.
                                     SavedData::SaveLong("a_3_time", MinutesAgo(61));
                                   },
                                   false},
                      TimeLockCase{"TimeNotADate",
                                   [] {
                                     SavedData::SaveInt("ch_ut", 1);
                                     // A negative value is no valid file time; the chapter must
                                     // then open rather than stay locked on a wait that cannot be
                                     // computed.
                                     SavedData::SaveLong("a_3_time", -5);
                                   },
                                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CampaignMapTest, TheCountdownsEndUnlocksTheChapterByReloadingTheScene) {
  auto chapters = Chapters();
  // 602 s of wait less the 600 s already passed leaves 2 s, so the countdown ends within the 2.5 s
  // run below.
  chapters->chapterslist[1].TimeToUnlockSeconds = 602;
  SavedData::SaveInt("ch_ut", 1);
  WinChapterA(MinutesAgo(10));
  Build(chapters);
  ASSERT_TRUE(Card(1)->LockedByTime());
  RunFor(2.5);
  EXPECT_FALSE(Card(1)->Locked());
  EXPECT_TRUE(LogContains("Loading scene: Untitled"));
}

class UnlockNowTest : public CampaignMapTest {
 protected:
  // Both tests start from a chapter locked by time at a price of 9. The price is asserted here
  // because their gold amounts are chosen around it: 12 is enough and leaves 3, 8 is one short.
  void SetUp() override {
    CampaignMapTest::SetUp();
    auto chapters = Chapters();
    chapters->chapterslist[1].TimeToUnlockSeconds = 3600;
    SavedData::SaveInt("ch_ut", 1);
    WinChapterA(MinutesAgo(10));
    Build(chapters);
    ASSERT_TRUE(Card(1)->LockedByTime());
    ASSERT_EQ(Card(1)->GoldLabel->text, "9");
  }
  // Sets an exact balance by taking away all the gold there is and then adding n, so the profile's
  // starting gold does not matter.
  static void SetGold(int n) {
    Centinelas::quitagold(Centinelas::gold());
    Centinelas::addgold(n);
  }
};

// The payment must be in the store before the scene reloads, since the rebuilt map opens the
// chapter by reading ch_2_p. The reload itself comes on a later frame, hence the short run before
// the log is checked.
TEST_F(UnlockNowTest, SpendsTheShownPriceSavesThePaymentAndReloadsTheScene) {
  SetGold(12);
  Card(1)->UnlockTimeByPayment();
  EXPECT_EQ(Centinelas::gold(), 3);
  EXPECT_TRUE(SavedData::LoadBool("ch_2_p", false));
  EXPECT_FALSE(Card(1)->Locked());
  EXPECT_FALSE(Card(1)->TimePanel->gameObject()->activeSelf());
  RunFor(0.1);
  EXPECT_TRUE(LogContains("Loading scene: Untitled"));
  // The card is open now: a second press spends nothing.
  Card(1)->UnlockTimeByPayment();
  EXPECT_EQ(Centinelas::gold(), 3);
}

TEST_F(UnlockNowTest, ShortOfGoldTheGoldProductsOpenAndNothingChangesNorAfterAFailedPurchase) {
  SetGold(8);
  Card(1)->UnlockTimeByPayment();
  EXPECT_EQ(Centinelas::gold(), 8);
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::store) << "the gold products";
  // A non-empty message means the purchase failed. The chapter has to stay as it was, and HasData
  // checks that no payment key was written at all, not even as false.
  Card(1)->onpurchase_cb("the purchase was cancelled");
  EXPECT_TRUE(Card(1)->Locked());
  EXPECT_TRUE(Card(1)->TimePanel->gameObject()->activeSelf());
  EXPECT_FALSE(SavedData::HasData("ch_2_p"));
  // The same 0.1 s in which a successful payment reloads the scene, so a missing log line here
  // means that no reload was asked for.
  RunFor(0.1);
  EXPECT_FALSE(LogContains("Loading scene: Untitled"));
}

struct LastSelectionCase {
  const char* name;
  int replaysLeft;  // -1: the key is absent (all replays left)
  bool selected;
};

class LastSelectionTest : public CampaignMapTest,
                          public ::testing::WithParamInterface<LastSelectionCase> {};

// Coming back from a mission always preselects it and opens its chapter; the briefing opens as
// well only if a replay was used. Three left is the full count and behaves like an absent key,
// while two left means one was spent.
TEST_P(LastSelectionTest, BackFromAReplayPreselectsTheLastMissionAndOpensItOnlyWithReplaysUsed) {
  // The win lies 6,000 s back, so an hour's wait on chapter B would be over.
  WinChapterA(MinutesAgo(100));
  SavedData::SaveString("last_mission_selected", "a_2");
  SavedData::SaveBool("show_last_mission_selected", true);
  if (GetParam().replaysLeft >= 0)
    SavedData::SaveInt("a_2_numreplaysdisponibles", GetParam().replaysLeft);
  // Chapter B's first mission played too, so that nothing is newly unlocked.
  SavedData::SaveBool("b_1_isplayed", true);
  Build();
  EXPECT_EQ(map->mission_lastPlayed.get(), Entry("a_2"));
  RunFor(1.5);
  // The default is true, so this passes only if the map saved false: the request is used up and
  // does not repeat on the next visit.
  EXPECT_FALSE(SavedData::LoadBool("show_last_mission_selected", true));
  EXPECT_EQ(map->currentDetailedChapter, 0);
  EXPECT_EQ(static_cast<bool>(map->currentMissionData), GetParam().selected);
  EXPECT_EQ(map->uiinicial->showingcanvas, GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(Replays, LastSelectionTest,
                         ::testing::Values(LastSelectionCase{"AllLeft", -1, false},
                                           LastSelectionCase{"AllLeftSaved", 3, false},
                                           LastSelectionCase{"OneUsed", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The request is a one-time key, removed while the map is being built, before the selection shows.
// The selection follows within the 1.5 s run and, unlike a plain preselection, opens the briefing
// too.
TEST_F(CampaignMapTest, AMissionAnotherScreenAskedForOpensWithItsBriefingAndTheKeyIsGone) {
  WinChapterA(MinutesAgo(100));
  SavedData::SaveBool("a_3_forceselect", true);
  SavedData::SaveBool("b_1_isplayed", true);
  Build();
  EXPECT_FALSE(SavedData::HasData("a_3_forceselect"));
  EXPECT_EQ(map->mission_forceSelect.get(), Entry("a_3"));
  RunFor(1.5);
  ASSERT_TRUE(map->currentMissionData);
  EXPECT_EQ(map->currentMissionData->MissionString, "a_3");
  EXPECT_TRUE(map->uiinicial->showingcanvas);
  // Chapter and mission number, then a space; the hand-made records set no name to follow it.
  EXPECT_EQ(map->uiinicial->title_text->text, "1-3 ");
}

struct ModeButtonsCase {
  int build;
  bool shown;
};

class ModeButtonsTest : public CampaignMapTest,
                        public ::testing::WithParamInterface<ModeButtonsCase> {};

// Two conditions are read from the stores: the saved build number and a star on the gate mission,
// which need not be in the catalogue. The cases sit on the boundary: 163 shows the buttons, 164
// hides them. When shown, the normal button is at full alpha and the hard one dimmed, as the map
// starts in normal mode.
TEST_P(ModeButtonsTest, ShowOnlyForOlderInstallsPastTheGateMission) {
  SavedData::SaveInt("idbuild", GetParam().build);
  SavedData::SaveInt("mission_trendesierto_8_obj_0", 1);
  Build();
  EXPECT_FLOAT_EQ(map->btn_modeNormal_canvas->canvas->alpha, GetParam().shown ? 1.0f : 0.0f);
  EXPECT_FLOAT_EQ(map->btn_modePro_canvas->canvas->alpha,
                  GetParam().shown ? buttonMode::kDisabledAlpha : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Builds, ModeButtonsTest,
                         ::testing::Values(ModeButtonsCase{163, true}, ModeButtonsCase{164, false}),
                         [](const auto& info) { return std::to_string(info.param.build); });

// WinChapterA saves normal stars only ("_obj_0"), while hard ones have keys of their own
// ("_obj_pro_0"). So chapter B is open in the normal campaign and locked in the hard one. Both
// states are computed by Build; SelectHard and SelectEasy switch which of them the padlock shows.
TEST_F(CampaignMapTest, TheHardCampaignLocksChaptersByItsOwnProgress) {
  SavedData::SaveInt("idbuild", 100);
  SavedData::SaveInt("mission_trendesierto_8_obj_0", 1);
  WinChapterA(MinutesAgo(100));
  Build();
  EXPECT_FALSE(Card(1)->Locked());
  EXPECT_TRUE(Card(1)->Locked_Pro());
  EXPECT_TRUE(Entry("a_1")->isActivePlay_Pro);
  EXPECT_FALSE(Entry("b_1")->isActivePlay_Pro);
  map->SelectHard();
  EXPECT_TRUE(MissionTempData::isModeHard);
  EXPECT_TRUE(Card(1)->levellocked->activeSelf());
  map->SelectEasy();
  EXPECT_FALSE(Card(1)->levellocked->activeSelf());
}

TEST_F(CampaignMapTest, TheStarTotalCountsEveryMissionOfEveryChapterUpToTheLast) {
  auto chapters = Chapters();
  // The catalogue stops at a_3, so a_20 is counted only if the total walks the chapter's
  // num_missions. Expected: two stars from a_20 and one from b_1, 3 in all.
  chapters->chapterslist[0].num_missions = 20;
  SavedData::SaveInt("a_20_obj_0", 1);
  SavedData::SaveInt("a_20_obj_2", 1);
  SavedData::SaveInt("b_1_obj_1", 1);
  SavedData::SaveInt("a_0_obj_0", 1);      // no mission 0
  SavedData::SaveInt("a_1_obj_pro_0", 1);  // the hard campaign does not count
  Build(chapters);
  EXPECT_EQ(map->totalstars(), 3);
}

// The first requirement is the stars, the second the chapter before. Chapter A is won, so the
// second is met, but it brought 3 stars of the 5 required: the card stays locked and reports 5 - 3
// = 2 left.
TEST_F(CampaignMapTest, AStarShortfallLocksTheChapterWithBothRequirementsShown) {
  auto chapters = Chapters();
  chapters->chapterslist[1].stars_required = 5;
  WinChapterA(MinutesAgo(100));
  Build(chapters);
  EXPECT_TRUE(Card(1)->Locked());
  EXPECT_TRUE(Card(1)->nok_req1->activeSelf());
  EXPECT_TRUE(Card(1)->ok_req2->activeSelf());
  EXPECT_FALSE(Entry("b_1")->isActivePlay);
  EXPECT_EQ(Card(1)->text_req1->text, "2 STARS LEFT");
}

TEST_F(CampaignMapTest, OffsetsPastTheirEndTakeTheLastOneWithOneWarningNamingTheChapter) {
  auto chapters = Chapters();
  // Adds chapters with ids 3 to 9, which makes index 8 valid for the map but past the end of the
  // detail offsets. The 22 missions set below do the same for the entries' vertical offsets with
  // index 21.
  for (int c = 2; c < 9; ++c) {
    DataChapter chapter;
    chapter.id = c + 1;
    chapter.preIndicesMission = "x" + std::to_string(c) + "_";
    chapter.num_missions = 1;
    chapters->chapterslist.push_back(chapter);
  }
  chapters->chapterslist[0].num_missions = 22;
  Build(chapters);
  // Gives the last offset a value of its own, so the result shows that the last one was taken. The
  // lookup is made twice to prove that the warning is logged once; it names the chapter by number,
  // 9 for index 8.
  map->offsetsDetails.back() = 280;
  EXPECT_FLOAT_EQ(map->OffsetDetails(8), 280);
  EXPECT_FLOAT_EQ(map->OffsetDetails(8), 280);
  EXPECT_EQ(CountLog("offsetsDetails holds no value for chapter 9"), 1u);
  EXPECT_FLOAT_EQ(map->OffsetY(0, 21), 0);
  EXPECT_EQ(CountLog("offsetsYBtns holds no value for mission"), 1u);
}

// A secondary mission's entry as the secondary missions' widget offers it to the map, offering the
// content's first secondary mission.
class SecondaryEntry : public engine::Behaviour, public ISecondaryMissionEntry {
 public:
  SecondaryEntry() {
    record.MissionString = "secondary_1";
    record.Chapter = 1;
    record.SecondaryMission = true;
    record.Scene = "chapter1";
    config = std::make_shared<MissionConfigData>();
    // The path marks this configuration, so a test can tell that it is the one the map handed to
    // MLoadMission.
    config->mission_file_path = "missions/Secondaries/Chapter1/secondary_1";
  }
  const MissionData& secondaryMissionData() const override { return record; }
  std::shared_ptr<MissionConfigData> secondaryMissionConfig() const override { return config; }
  const std::string& secondaryMissionString() const override { return record.MissionString; }
  // Deselecting calls back into the map, which may itself be the caller while it moves the
  // selection to another entry; the map must cope with that re-entry. Selecting only sets the
  // flag, so tests call the map's SelectMission themselves.
  void SelectThis(bool selectTo) override {
    selected = selectTo;
    if (!selectTo && map) map->DeSelectMission(this);
  }

  MissionData record;
  std::shared_ptr<MissionConfigData> config;
  // Borrowed, and null until Secondary() sets it; until then a deselection stays inside the entry.
  CanvasUIMissions* map = nullptr;
  bool selected = false;
};

class MapSelectionTest : public CampaignMapTest {
 protected:
  // Chapter A won and b_1 played leave nothing newly unlocked, so the map settles with all
  // chapters closed. The run lasts as long as a preselection would need, so that none can start
  // later and disturb a test.
  void SetUp() override {
    CampaignMapTest::SetUp();
    WinChapterA(MinutesAgo(100));
    SavedData::SaveBool("b_1_isplayed", true);
    Build();
    RunFor(1.5);
    // Nothing new to show: no chapter opened by itself.
    EXPECT_EQ(map->currentDetailedChapter, -1);
  }
  // Opening chapter A pushes the following card away and widens this distance; opening chapter B
  // does not, since it is the last one.
  float Gap() const {
    return Card(1)->transform()->position().x - Card(0)->transform()->position().x;
  }
  SecondaryEntry* Secondary() {
    auto* entry = engine::GameObject::Create("Secondary")->AddComponent<SecondaryEntry>();
    entry->map = map;
    return entry;
  }
};

// The map keeps one selection: choosing a_3 deselects a_2 without the test asking. DeSelectMission
// without an argument clears whatever is current, and the entry, the map and the briefing must all
// agree afterwards.
TEST_F(MapSelectionTest, SelectingAnEntryShowsItsBriefingAndRemembersIt) {
  Entry("a_2")->SelectThis(true);
  ASSERT_TRUE(map->currentMissionData);
  EXPECT_EQ(map->currentMissionData->MissionString, "a_2");
  EXPECT_EQ(SavedData::LoadString("last_mission_selected"), "a_2");
  CanvasUIInicio* briefing = map->uiinicial.get();
  EXPECT_TRUE(briefing->showingcanvas);
  EXPECT_EQ(briefing->title_text->text, "1-2 ");
  // Another entry: the first deselects itself.
  Entry("a_3")->SelectThis(true);
  EXPECT_FALSE(Entry("a_2")->isselected);
  EXPECT_EQ(map->currentMissionData->MissionString, "a_3");
  map->DeSelectMission();
  EXPECT_FALSE(map->currentMissionData);
  EXPECT_FALSE(Entry("a_3")->isselected);
  EXPECT_FALSE(briefing->showingcanvas);
}

// The lock is set at once, the briefing comes about a second later, hence the 1.1 s run. From then
// on neither another entry nor a deselection may replace a_1.
TEST_F(MapSelectionTest, AForcedSelectionIgnoresThePlayersSelectionsAfterwards) {
  Entry("a_1")->ForceSelectThis();
  EXPECT_FALSE(map->AllowSelectMissions);
  RunFor(1.1);
  EXPECT_TRUE(map->uiinicial->showingcanvas);
  Entry("a_2")->SelectThis(true);
  EXPECT_EQ(map->currentMissionData->MissionString, "a_1");
  map->DeSelectMission();
  EXPECT_TRUE(map->currentMissionData);
}

// Covers two guards. While the scroll runs, the request for chapter B is ignored and A stays open.
// While A is closing, the request is dropped rather than queued: a second later no chapter is
// open.
TEST_F(MapSelectionTest, OpeningAChapterWhileAScrollRunsIsIgnoredAndDuringAMoveDropped) {
  Card(0)->ShowDetails();
  RunFor(1);
  map->MoveScrollTo(0.5f);
  map->ShowChapterDetails(1);
  RunFor(1);
  EXPECT_EQ(map->currentDetailedChapter, 0);
  map->HideChapterDetails(0, true);  // a chapter move starts
  EXPECT_TRUE(map->isTranslatingChapters);
  map->ShowChapterDetails(1);
  RunFor(1);
  EXPECT_EQ(map->currentDetailedChapter, -1);
  EXPECT_FALSE(map->isshowdetails);
}

// The two runs bracket the easing: still moving at 0.3 s, finished by 0.8 s. The flag must clear,
// because opening a chapter is ignored while a scroll runs.
TEST_F(MapSelectionTest, TheEasedScrollSnapsToItsTargetOnceTheCurveReachesIt) {
  map->MoveScrollTo(0.8f);
  RunFor(0.3);
  EXPECT_TRUE(map->isTargetingToScroll);
  RunFor(0.5);
  EXPECT_FALSE(map->isTargetingToScroll);
}

TEST_F(MapSelectionTest, OpeningAnotherChapterClosesTheOpenOneFirst) {
  Card(0)->ShowDetails();
  RunFor(1);
  EXPECT_FLOAT_EQ(Gap(), map->offset_between_capitulos + map->offsetsDetails[0]);
  Card(1)->ShowDetails();
  // Longer than the 1 s a single opening gets, as A has to close before B opens. The gap back at
  // its plain spacing shows that A's offset was taken away again.
  RunFor(1.5);
  EXPECT_EQ(map->currentDetailedChapter, 1);
  EXPECT_FALSE(Card(0)->detailed_view);
  EXPECT_FALSE(Card(0)->DetailedView->activeSelf());
  EXPECT_FLOAT_EQ(Gap(), map->offset_between_capitulos);
}

TEST_F(MapSelectionTest, ASecondaryMissionIsSelectedWithItsConfigurationAndLeavesNoSelectionKey) {
  Entry("a_2")->SelectThis(true);
  SecondaryEntry* secondary = Secondary();
  // Set by hand because SelectMission is called directly; the later check that the map cleared it
  // would otherwise prove nothing.
  secondary->selected = true;
  map->SelectMission(secondary);
  EXPECT_FALSE(Entry("a_2")->isselected);
  ASSERT_TRUE(map->currentMissionData);
  EXPECT_EQ(map->currentMissionData->MissionString, "secondary_1");
  ASSERT_TRUE(MLoadMission::missionconfigData);
  EXPECT_EQ(MLoadMission::missionconfigData->mission_file_path,
            "missions/Secondaries/Chapter1/secondary_1");
  // Still a_2: a secondary mission is not saved as the last selection, so a later visit cannot try
  // to preselect it among the chapters' entries.
  EXPECT_EQ(SavedData::LoadString("last_mission_selected"), "a_2");
  EXPECT_TRUE(map->uiinicial->showingcanvas);

  // Another entry takes the selection off it; deselecting it then changes nothing.
  Entry("a_3")->SelectThis(true);
  EXPECT_FALSE(secondary->selected);
  EXPECT_EQ(map->currentMissionData->MissionString, "a_3");
  // A late deselection from an entry that is no longer current must not clear a_3; the map acts on
  // it only when the caller holds the selection, as in the pair of calls below.
  map->DeSelectMission(secondary);
  EXPECT_TRUE(map->currentMissionData);

  map->SelectMission(secondary);
  map->DeSelectMission(secondary);
  EXPECT_FALSE(map->currentMissionData);
  EXPECT_FALSE(map->uiinicial->showingcanvas);
}

// The same hold as for a chapter's entry, reached through the secondary interface. Even the forced
// entry's own deselection is refused, so secondary_1 stays current after both attempts.
TEST_F(MapSelectionTest, AForcedSecondaryMissionShowsAfterASecondAndHoldsTheSelection) {
  SecondaryEntry* secondary = Secondary();
  map->ForceSelectActualMission(secondary);
  EXPECT_FALSE(map->AllowSelectMissions);
  EXPECT_EQ(CountLog("mission FORCE SELECTED:secondary_1"), 1u);
  RunFor(1.1);
  EXPECT_TRUE(map->uiinicial->showingcanvas);
  Entry("a_2")->SelectThis(true);
  map->DeSelectMission(secondary);
  EXPECT_EQ(map->currentMissionData->MissionString, "secondary_1");
}

}  // namespace
