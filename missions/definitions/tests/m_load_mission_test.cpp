// The mission reader: what a load makes current, what a failed load keeps, the menu reads,
// secondary paths and the campaign's mission lists.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/log/debug.h"
#include "engine/resources/resources.h"
#include "missions/definitions/data_chapters.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_document.h"
#include "missions/definitions/missions_data.h"
#include "tests/support/engine_fixture.h"

namespace {

// The reader keeps its state in static members. Tests that expect a null configuration, such as
// the first one and the document look-up, need that state to be empty when they start.
class MLoadMissionTest : public coverline::testing::EngineTest {};

TEST_F(MLoadMissionTest, NothingIsLoadedBeforeTheFirstRead) {
  EXPECT_EQ(MLoadMission::missionconfigData, nullptr);
  EXPECT_EQ(MLoadMission::xmlDoc(), nullptr);
  EXPECT_TRUE(MLoadMission::enemiesData.empty());
}

TEST_F(MLoadMissionTest, ALoadMakesANewConfigurationCurrent) {
  ASSERT_TRUE(MLoadMission::carga_mission("mission_1", 0));
  // A shared pointer, so the first record stays alive after the second load and can be compared by
  // identity with Previous_missionconfigData.
  auto first = MLoadMission::missionconfigData;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->missionstring, "mission_1");
  // The path is "missions/" plus the id, without the .xml ending, as resource paths have none.
  EXPECT_EQ(first->mission_file_path, "missions/mission_1");
  EXPECT_EQ(first->scene, "chapter1");
  EXPECT_EQ(MLoadMission::enemiesData.size(), 3u);
  EXPECT_EQ(MLoadMission::civilesData.size(), 1u);
  EXPECT_NE(MLoadMission::xmlDoc(), nullptr);
  EXPECT_TRUE(MLoadMission::LastError().empty());

  // The mode does not change the path.
  ASSERT_TRUE(MLoadMission::carga_mission("mission_2", 1));
  // A successful load moves the record that was current into Previous_missionconfigData before the
  // new one takes its place.
  EXPECT_EQ(MLoadMission::Previous_missionconfigData, first);
  EXPECT_EQ(MLoadMission::missionconfigData->missionstring, "mission_2");
  // The lists are replaced, not extended: 8 enemies and not 3 + 8 = 11, and the one civilian of
  // mission_1 is gone.
  EXPECT_EQ(MLoadMission::enemiesData.size(), 8u);
  EXPECT_EQ(MLoadMission::civilesData.size(), 0u);
  EXPECT_EQ(MLoadMission::EnemySpawnersData.size(), 1u);
}

// One id that must not load. The name becomes the suffix of the test case, so it may hold letters,
// digits and underscores but no spaces.
struct FailedLoad {
  const char* name;
  const char* id;
  std::vector<std::string> expected;  // parts of the error text
};

class FailedLoadTest : public MLoadMissionTest, public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(FailedLoadTest, KeepsTheLoadedMissionAndNamesTheId) {
  // A good load comes first, so that there is a configuration, a document and record lists which
  // the failing load could disturb.
  ASSERT_TRUE(MLoadMission::carga_mission("mission_1", 0));
  auto loaded = MLoadMission::missionconfigData;
  auto previous = MLoadMission::Previous_missionconfigData;
  auto* doc = MLoadMission::xmlDoc();
  // Clearing the log after the good load ties the error line checked at the end to the failing
  // load.
  ClearLog();

  const FailedLoad& c = GetParam();
  EXPECT_FALSE(MLoadMission::carga_mission(c.id, 0));
  EXPECT_EQ(MLoadMission::missionconfigData, loaded);
  EXPECT_EQ(MLoadMission::Previous_missionconfigData, previous);
  // Compared by address: the same document object must still be held, not an equal copy read
  // again.
  EXPECT_EQ(MLoadMission::xmlDoc(), doc);
  // Still the three enemies of mission_1. In the BadNumber case the error comes at the second
  // enemy record, when reading is well under way, so records may become current only after the
  // whole document has been read.
  EXPECT_EQ(MLoadMission::enemiesData.size(), 3u);
  const std::string& error = MLoadMission::LastError();
  for (const auto& part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << error;
  // LastError and the log carry the same text, and the line must have the level Error.
  EXPECT_TRUE(LogContains(error, engine::LogLevel::Error));
}

// The cases follow the stages of a load: the id itself, finding the document, parsing it, checking
// its root, then single values and elements. "../project" must be refused as an unusable id, which
// is a different error from a document that does not exist. "1,5" fails because decimals are
// written with a point, and the place counts from one, so EnemyData[2] is the second soldier.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedLoadTest,
    ::testing::Values(FailedLoad{"EmptyId", "", {"no mission id"}},
                      FailedLoad{"Missing", "mission_99", {"'mission_99'", "no mission document"}},
                      FailedLoad{"UnsafeId", "../project", {"'../project'", "unusable"}},
                      FailedLoad{"NotXml", "not_xml", {"'not_xml'", "missions/not_xml", "not XML"}},
                      FailedLoad{"WrongRoot", "wrong_root", {"'wrong_root'", "not <mission>"}},
                      FailedLoad{"BadNumber",
                                 "bad_number",
                                 {"'bad_number'", "EnemyData[2]/Damage_Objetive", "'1,5'"}},
                      FailedLoad{"UnknownCheckerId", "unknown_checker", {"unknown CheckerId 28"}},
                      FailedLoad{"UnknownElement", "unknown_element", {"mission/setup/Fov"}}),
    [](const ::testing::TestParamInfo<FailedLoad>& p) { return std::string(p.param.name); });

TEST_F(MLoadMissionTest, FullPathFormsNameTheMissionAfterTheFile) {
  // "chapter1" is the first mission scene, so the folder is Chapter1. The result is a full
  // resource path, ready for the one-argument load below.
  std::string path = MLoadMission::build_secondary_missions_path("secondary_1", "chapter1");
  EXPECT_EQ(path, "missions/Secondaries/Chapter1/secondary_1");
  ASSERT_TRUE(MLoadMission::carga_mission(path));
  // With a full path the mission is named after its last part, so the folders do not show up in
  // missionstring.
  EXPECT_EQ(MLoadMission::missionconfigData->missionstring, "secondary_1");
  EXPECT_TRUE(MLoadMission::missionconfigData->IsSecondaryMission);
  EXPECT_EQ(MLoadMission::missionconfigData->id_weapon_forced, 4);

  // This form fills a record that the caller made and makes that same object current, hence the
  // comparison of pointers. The caller sets mission_file_path and the load derives missionstring
  // from it.
  auto config = std::make_shared<MissionConfigData>();
  config->mission_file_path = "missions/mission_3";
  ASSERT_TRUE(MLoadMission::carga_mission(config));
  EXPECT_EQ(MLoadMission::missionconfigData, config);
  EXPECT_EQ(config->missionstring, "mission_3");
  EXPECT_EQ(MLoadMission::MechsData.size(), 1u);

  // When the load fails, the record passed in does not become current, and the one loaded before
  // stays in place.
  auto missing = std::make_shared<MissionConfigData>();
  missing->mission_file_path = "missions/none";
  EXPECT_FALSE(MLoadMission::carga_mission(missing));
  EXPECT_EQ(MLoadMission::missionconfigData, config);
}

// A scene that is not in the list of mission scenes, or an empty one, gives no chapter. The
// mission name then comes back unchanged, without a folder in front.
TEST_F(MLoadMissionTest, SecondaryPathsUseTheSceneChapter) {
  struct Case {
    const char* mission;
    const char* scene;
    const char* expected;
  } cases[] = {{"sec_a", "chapter1", "missions/Secondaries/Chapter1/sec_a"},
               {"sec_b", "chapter2", "missions/Secondaries/Chapter2/sec_b"},
               {"sec_c", "menu", "sec_c"},
               {"sec_d", "", "sec_d"}};
  for (const auto& c : cases)
    EXPECT_EQ(MLoadMission::build_secondary_missions_path(c.mission, c.scene), c.expected)
        << c.scene;
  // The chapter number is the scene's position in the list, counted from one: "c" has index 2 and
  // gives Chapter3.
  std::vector<std::string> scenes{"a", "b", "c"};
  EXPECT_EQ(MLoadMission::build_secondary_missions_path("m", "c", scenes),
            "missions/Secondaries/Chapter3/m");
  // Replaces the list that the two-argument form uses, so "x", now the first scene, gives
  // Chapter1.
  MLoadMission::SetMissionScenes({"x"});
  EXPECT_EQ(MLoadMission::build_secondary_missions_path("m", "x"),
            "missions/Secondaries/Chapter1/m");
}

TEST_F(MLoadMissionTest, AMissionIsFoundOnTheCampaignPathFirstThenInItsChaptersFolder) {
  // Returns the path at which the document was found, not the id, so the result can be passed on
  // to a load by path.
  EXPECT_EQ(MLoadMission::FindMissionDocument("mission_1"), "missions/mission_1");
  EXPECT_EQ(MLoadMission::FindMissionDocument("secondary_3_heli"),
            "missions/Secondaries/Chapter3/secondary_3_heli");
  EXPECT_EQ(MLoadMission::FindMissionDocument("runtime_secondary"),
            "missions/Secondaries/Chapter1/runtime_secondary");
  // An empty id, an unknown one and one that climbs out of the folder all give an empty string.
  // Callers have to check for it, as no error is raised.
  for (const char* none : {"", "mission_99", "../missions/mission_1"})
    EXPECT_EQ(MLoadMission::FindMissionDocument(none), "") << none;
  EXPECT_TRUE(MLoadMission::HasMissionDocument("missions/Secondaries/Chapter1/secondary_1"));
  // This check takes the path literally and does not try the chapter folders: secondary_1 exists
  // under Chapter1, yet the shorter path is false.
  EXPECT_FALSE(MLoadMission::HasMissionDocument("missions/secondary_1"));
  // Looking loads nothing and logs nothing.
  EXPECT_EQ(MLoadMission::missionconfigData, nullptr);
  EXPECT_TRUE(engine::Debug::CapturedLines().empty());
}

TEST_F(MLoadMissionTest, MenuReadGivesANewRecordAndKeepsTheLoadedOne) {
  ASSERT_TRUE(MLoadMission::carga_mission("mission_1", 0));
  auto loaded = MLoadMission::missionconfigData;
  // The menu read returns its own record and leaves the static state alone, so a mission can be
  // previewed while another is loaded. Both the pointer and the enemy count of mission_1 are
  // checked for this.
  auto menu = MLoadMission::carga_mission_formenu("missions/mission_2_HARD");
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(menu, loaded);
  EXPECT_EQ(MLoadMission::missionconfigData, loaded);
  EXPECT_EQ(MLoadMission::enemiesData.size(), 3u);
  EXPECT_EQ(menu->missionstring, "mission_2_HARD");
  // The normal and the hard reward lists are separate fields and both are filled, even though the
  // document read is the HARD one.
  EXPECT_EQ(menu->cards_potencialrewards, (std::vector<int>{2, 3, 5}));
  EXPECT_EQ(menu->cards_potencialrewards_hard, (std::vector<int>{6, 301}));
  EXPECT_EQ(menu->energyneeded, 2);
  EXPECT_EQ(menu->objetives.size(), 3u);
  EXPECT_TRUE(menu->SpawnPlayer.empty());  // in-mission fields are not read for the menu

  auto missing = MLoadMission::carga_mission_formenu("missions/none");
  // A document that cannot be read gives a default record, not null. A caller that only tests the
  // pointer would take it for a mission.
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(*missing == MissionConfigData{});
}

TEST_F(MLoadMissionTest, ChapterMissionLists) {
  // The ids are the chapter's prefix plus a number from 1 up, chapter after chapter: 10 + 3 + 3 +
  // 2 + 7 = 25. The first chapter's prefix is "mission_" and the second's is "mission2_".
  EXPECT_EQ(MLoadMission::GetListMissionsString(),
            (std::vector<std::string>{
                "mission_1",  "mission_2",  "mission_3",  "mission_4",  "mission_5",
                "mission_6",  "mission_7",  "mission_8",  "mission_9",  "mission_10",
                "mission2_1", "mission2_2", "mission2_3", "mission3_1", "mission3_2",
                "mission3_3", "mission4_1", "mission4_2", "mission5_1", "mission5_2",
                "mission5_3", "mission5_4", "mission5_5", "mission5_6", "mission5_7"}));
  EXPECT_EQ(MLoadMission::GetListMissionsFromChapterString(2),
            (std::vector<std::string>{"mission2_1", "mission2_2", "mission2_3"}));
  // Chapters count from one and there are five, so 0 and -1 lie before the first and 6 after the
  // last. They give an empty list, not an error.
  for (int outside : {0, -1, 6})
    EXPECT_TRUE(MLoadMission::GetListMissionsFromChapterString(outside).empty()) << outside;

  // Every campaign mission has a document and a catalogue entry.
  auto catalogue = engine::Resources::Load<MissionsData>(MissionsData::kResourcePath);
  ASSERT_NE(catalogue, nullptr);
  for (const auto& id : MLoadMission::GetListMissionsString()) {
    EXPECT_TRUE(MLoadMission::carga_mission(id, 0)) << id;
    const MissionData* entry = catalogue->Find(id);
    // An assert, because the next two checks dereference the entry.
    ASSERT_NE(entry, nullptr) << id;
    // Chapter and mission number are stored twice, in the catalogue and in the mission document.
    // Changing one without the other fails here.
    EXPECT_EQ(entry->Chapter, MLoadMission::missionconfigData->capitulo_id) << id;
    EXPECT_EQ(entry->ID, MLoadMission::missionconfigData->mission_id) << id;
  }
}

// Winning a mission goes on to the chapter's next one; the last goes to the map or opens the
// next chapter.
TEST_F(MLoadMissionTest, EachChapterMissionLeadsToTheNextOne) {
  auto chapters = engine::Resources::Load<DataChapters>(DataChapters::kResourcePath);
  ASSERT_NE(chapters, nullptr);
  const auto& list = chapters->chapterslist;
  for (size_t c = 0; c < list.size(); ++c) {
    const std::vector<std::string> ids = MLoadMission::GetListMissionsFromChapterString(list[c].id);
    // The lists must match before the walk, since the position in ids decides which mission counts
    // as the chapter's last.
    ASSERT_EQ(ids.size(), static_cast<size_t>(list[c].num_missions)) << list[c].id;
    for (size_t n = 0; n < ids.size(); ++n) {
      ASSERT_TRUE(MLoadMission::carga_mission(ids[n], 0)) << ids[n];
      const std::string& next = MLoadMission::missionconfigData->next_mission;
      // Inside a chapter the next mission has to be the following id. "menu" is accepted only for
      // the last one, where it stands for returning to the map.
      if (n + 1 < ids.size()) {
        EXPECT_EQ(next, ids[n + 1]) << ids[n];
      } else if (next != "menu") {
        // The last chapter has nothing after it, so its final mission must lead to "menu". The
        // assert also keeps list[c + 1] in range for the check below.
        ASSERT_LT(c + 1, list.size()) << ids[n] << " leads to " << next;
        // The next chapter's first mission is its prefix plus "1": a last mission of chapter 1
        // that does not go to the menu has to name "mission2_1".
        EXPECT_EQ(next, list[c + 1].preIndicesMission + "1") << ids[n];
      }
    }
  }
}

// The stars a chapter asks for: a player who has won every mission of the chapters before it
// and met half of their other objectives has them. A mission's stars are its objectives met,
// three at most.
TEST_F(MLoadMissionTest, EveryChapterOpensForAPlayerWhoWonTheChaptersBefore) {
  auto chapters = engine::Resources::Load<DataChapters>(DataChapters::kResourcePath);
  ASSERT_NE(chapters, nullptr);
  // Running totals over the chapters already passed: missions won, objectives beyond the first of
  // each mission, and the stars the previous chapter asked for.
  int won = 0, others = 0, required = 0;
  for (const DataChapter& chapter : chapters->chapterslist) {
    // The requirement may stay level but never fall from one chapter to the next.
    EXPECT_GE(chapter.stars_required, required) << "chapter " << chapter.id;
    // Checked before this chapter's own missions are added. For the first chapter both totals are
    // 0, so it must ask for exactly 0 stars. After ten missions with three objectives each, the
    // limit is 10 + 20 / 2 = 20. The division drops a remainder, so 5 others count as 2.
    EXPECT_LE(chapter.stars_required, won + others / 2) << "chapter " << chapter.id;
    required = chapter.stars_required;
    for (const std::string& id : MLoadMission::GetListMissionsFromChapterString(chapter.id)) {
      ASSERT_TRUE(MLoadMission::carga_mission(id, 0)) << id;
      const int objectives =
          std::min(3, static_cast<int>(MLoadMission::missionconfigData->objetives.size()));
      // A mission without objectives would add -1 to the others and lower the limit for later
      // chapters.
      ASSERT_GE(objectives, 1) << id;
      ++won;
      // One objective stands for the win and the rest are optional. A mission with four objectives
      // is capped at three, giving 1 won and 2 others.
      others += objectives - 1;
    }
  }
}

// What the map, the briefing and the mission show of the campaign is in the text table: the
// chapters' titles and descriptions, the catalogue's, and each mission document's title,
// description, objectives and tip.
TEST_F(MLoadMissionTest, EveryTextTheCampaignShowsIsInTheTextTable) {
  // The table has to be loaded before the look-ups at the end, and 0 is the result that means
  // success.
  ASSERT_EQ(LoadLanguage::LoadTable(), 0);
  // A set, because chapters, catalogue and mission documents may share keys. Each key is then
  // looked up once.
  std::set<std::string> keys;
  auto chapters = engine::Resources::Load<DataChapters>(DataChapters::kResourcePath);
  ASSERT_NE(chapters, nullptr);
  for (const DataChapter& c : chapters->chapterslist) keys.insert({c.Title, c.Description});
  auto catalogue = engine::Resources::Load<MissionsData>(MissionsData::kResourcePath);
  ASSERT_NE(catalogue, nullptr);
  for (const MissionData& m : catalogue->MissionsList) keys.insert({m.Title, m.Description});
  for (const std::string& id : MLoadMission::GetListMissionsString()) {
    ASSERT_TRUE(MLoadMission::carga_mission(id, 0)) << id;
    const MissionConfigData& config = *MLoadMission::missionconfigData;
    keys.insert({config.mission_title, config.mission_description});
    if (!config.tip.empty()) keys.insert(config.tip);
    for (const auto& objective : config.objetives)
      if (objective) keys.insert(objective->Name());
  }
  // Optional texts left empty were collected as an empty key, which has no entry to look up.
  keys.erase("");
  // A missing entry shows itself by gettext giving back the key. A text that is the same as its
  // own key would therefore fail too.
  for (const std::string& key : keys) EXPECT_NE(LoadLanguage::gettext(key), key) << key;
}

TEST_F(MLoadMissionTest, ForceLockedChaptersAreLeftOutOfTheCampaignList) {
  // A list built by hand and passed to the overloads that take one, so the result does not depend
  // on the shipped chapters.
  DataChapters chapters;
  DataChapter a;
  a.preIndicesMission = "a_";
  a.num_missions = 2;
  DataChapter locked;
  locked.preIndicesMission = "l_";
  locked.num_missions = 1;
  locked.ForceLocked = true;
  DataChapter b;
  b.preIndicesMission = "b_";
  b.num_missions = 1;
  chapters.chapterslist = {a, locked, b};
  // Numbering starts again at 1 in each chapter, and the locked one in the middle leaves no gap or
  // placeholder.
  EXPECT_EQ(MLoadMission::GetListMissionsString(chapters),
            (std::vector<std::string>{"a_1", "a_2", "b_1"}));
  // The chapter form still answers a locked chapter.
  EXPECT_EQ(MLoadMission::GetListMissionsFromChapterString(chapters, 2),
            std::vector<std::string>{"l_1"});
}

TEST_F(MLoadMissionTest, ChapterListDefaults) {
  auto chapters = engine::Resources::Load<DataChapters>(DataChapters::kResourcePath);
  ASSERT_NE(chapters, nullptr);
  // Exactly five, since the entries are indexed below and other tests rely on 6 being outside the
  // list.
  ASSERT_EQ(chapters->chapterslist.size(), 5u);
  EXPECT_EQ(chapters->chapterslist[0].TimeToUnlockSeconds, 3600);
  EXPECT_EQ(chapters->chapterslist[0].GoldToUnlock, 10);
  EXPECT_TRUE(chapters->chapterslist[0].IAP.empty());
  EXPECT_EQ(chapters->chapterslist[1].GoldToUnlock, 25);
}

TEST_F(MLoadMissionTest, FullNameAndWeaponSubtype) {
  std::string name = MLoadMission::Get_Full_Name_Mission("mission2_3");
  // rfind with position 0 tests for a prefix. The chapter and mission numbers come from the id,
  // mission2_3 giving EP.2 M.3, and the title after them is left unchecked.
  EXPECT_EQ(name.rfind("<size=70%>EP.2 M.3</size> ", 0), 0u) << name;
  // An id without a catalogue entry comes back as it is, so the caller still has something to
  // show.
  EXPECT_EQ(MLoadMission::Get_Full_Name_Mission("mission_99"), "mission_99");
  using M = MissionConfigData::list_modes_player;
  struct {
    M mode;
    int subtype;
  } cases[] = {{M::sniper, 1}, {M::bazooka, 2},          {M::submachinegun, 0}, {M::drone, 0},
               {M::turret, 0}, {M::turretHelicopter, 0}, {M::boss, 0},          {M::jeep, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(MLoadMission::cartaArma_subtipo(c.mode), c.subtype) << static_cast<int>(c.mode);
}

TEST_F(MLoadMissionTest, DebugTournamentValuesAreOptional) {
  auto doc = MissionDocument::Parse(
      "<mission><debug><DebugPositionTournament>3</DebugPositionTournament>"
      "<DebugTournamentId>spring</DebugTournamentId></debug></mission>",
      "debug");
  MissionConfigData config;
  // Fills an existing record from the debug block. Elements that are missing leave their fields as
  // they were, so DebugLevelCombat keeps 0, and a document without the block changes nothing.
  MLoadMission::fill_debug_tournamentdata(*doc, config);
  EXPECT_EQ(config.DebugPositionTournament, 3);
  EXPECT_EQ(config.DebugTournamentId, "spring");
  EXPECT_EQ(config.DebugLevelCombat, 0);
  MissionConfigData none;
  MLoadMission::fill_debug_tournamentdata(*MissionDocument::Parse("<mission/>", "none"), none);
  EXPECT_TRUE(none == MissionConfigData{});
}

TEST_F(MLoadMissionTest, UnlockingTypeFollowsTheSavedGroup) {
  // Nothing has been saved yet, and the type reads as NONE instead of falling back to the default.
  EXPECT_FALSE(DataChaptersUtils::HasUnlockingType());
  EXPECT_EQ(DataChaptersUtils::UnlockingType(), DataChaptersUtils::UnlockType::NONE);
  SavedData::SaveInt("abcdtest", 2);
  // Default works out the type from the saved group without storing it. SaveDefault is the step
  // that fixes the choice.
  EXPECT_EQ(DataChaptersUtils::Default(), DataChaptersUtils::UnlockType::GOLD);
  DataChaptersUtils::SaveDefault();
  // The group changes after the choice was stored, and the type must still be GOLD: from then on
  // the stored value counts, not the group.
  SavedData::SaveInt("abcdtest", 1);
  EXPECT_TRUE(DataChaptersUtils::HasUnlockingType());
  EXPECT_EQ(DataChaptersUtils::UnlockingType(), DataChaptersUtils::UnlockType::GOLD);
  EXPECT_FALSE(DataChaptersUtils::UnlockedByPayment(2));
  DataChaptersUtils::UnlockByPayment(2);
  EXPECT_TRUE(DataChaptersUtils::UnlockedByPayment(2));
  // A payment is kept as a flag under a key holding the chapter number. The key is part of
  // existing saves, so changing its form would lock paid chapters again.
  EXPECT_TRUE(SavedData::LoadBool("ch_2_p"));
}

}  // namespace
