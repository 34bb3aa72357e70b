// The start-up scene "intro" run through the engine's frames from a saved profile: a fresh
// install and returning players of several builds, the scene it ends in and the keys it writes
// (the save migrations, the first day stamp of the daily tasks), and the scene order that keeps
// the idle reload to the menu scenes.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_exit_manager.h"
#include "app/reload_scene_on_time.h"
#include "app/startup/bench_marking.h"
#include "app/startup/intro_script.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "engine/core/game_object.h"
#include "engine/scene/project.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "meta/economy/daily_reward_utils.h"
#include "meta/tournaments/simulation/user_generator.h"
#include "missions/definitions/m_load_mission.h"
#include "platform/analytics/analytics_client.h"
#include "services/analytics/metricas.h"
#include "tests/support/engine_fixture.h"
#include "ui/dialogs/error_ui.h"

namespace {

// Launches the start-up against profiles and damaged files and checks what is left afterwards. A
// test fills the saved data, writes it out and forgets it, so that the launch must read the file;
// RunIntro then polls the frames, closes error dialogs and gives back the scene reached.
// Forgetting the data once more before a check proves that a key is in the file and not just in
// memory. The last tests work beside that path, on the benchmark scene, the simulated users and
// the order of the scenes.
class IntroScriptTest : public coverline::testing::EngineTest {
 protected:
  // Runs "intro" until its scene change has ended, pressing the button of every error dialog
  // shown (counted in `dialogs`); the name of the scene then active.
  std::string RunIntro() {
    engine::SceneManager::LoadScene(introScript::kScene);
    // In tests that launch repeatedly the scene reached last is still active at the call. These
    // frames let "intro" take over, or the loop could return the old name at once.
    Step(2);
    for (int i = 0; i < 600; ++i) {
      RunFor(0.1);
      if (AppExitManager* manager = AppExitManager::Instance())
        if (ErrorUI* dialog = manager->Error(); dialog && dialog->gameObject()->activeSelf()) {
          ++dialogs;
          dialog->Close();
        }
      const engine::Scene* active = engine::SceneManager::GetActiveScene();
      if (active && active->name() != introScript::kScene) return active->name();
    }
    // No scene change within 600 rounds of 0.1 s. The empty name matches none of the expected
    // scenes, so the caller's check fails.
    return "";
  }
  // The files of the data folder whose name starts with `prefix`.
  std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
    // The folder is found through the path of the save file, so the search follows wherever local
    // files are kept.
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(
             std::filesystem::path(StorageUtils::BuildLocalPath(SavedData::kFileName))
                 .parent_path()))
      if (e.path().filename().string().rfind(prefix, 0) == 0)
        out.push_back(e.path().filename().string());
    return out;
  }
  static void WriteLocal(const char* file, const char* text) {
    // Inside a helper a failed ASSERT leaves only the helper. The failure is recorded, but the
    // calling test goes on.
    ASSERT_EQ(StorageUtils::WriteAllTextLocal(file, text), 0) << file;
  }
  // Adds up over all launches of a test, so a test that checks it per case has to set it back to
  // 0.
  int dialogs = 0;
  // Writes the profile to the save file and forgets it, as a new launch finds it.
  static void SaveProfile() {
    SavedData::saveAllDataLocal();
    ASSERT_TRUE(SavedData::lastSaveSucceeded()) << SavedData::lastSaveError();
    SavedData::CleanPlayersData();
  }
};

TEST_F(IntroScriptTest, AFreshInstallWritesTheNewGameAndPlaysTheFirstMission) {
  EXPECT_EQ(RunIntro(), BenchMarking::kScene);
  ASSERT_TRUE(MLoadMission::missionconfigData);
  EXPECT_EQ(Centinelas::mission_load, introScript::kFirstMission);
  EXPECT_TRUE(SavedData::HasData("install_date"));
  // The default of -1 tells a saved 0 from a missing key, which would otherwise look the same.
  EXPECT_EQ(SavedData::LoadInt("gold", -1), 0);
  EXPECT_EQ(SavedData::LoadInt("LevelGraphics"), 1);
  EXPECT_EQ(SavedData::LoadInt("Levelfps"), 30);
  EXPECT_EQ(SavedData::LoadString("countrycode"), "XX");
  EXPECT_TRUE(SavedData::HasData(DailyRewardUtils::DAILY_REWARDS_LAST_DAY_KEY));
  // With the memory emptied, the next HasData can find the key only in the saved file.
  SavedData::CleanPlayersData();
  EXPECT_TRUE(SavedData::HasData("install_date")) << "the scene change saved the start-up's keys";
}

TEST_F(IntroScriptTest, AReturningPlayerGetsTheMigrationsOfItsBuildAndTheMainMenu) {
  // An empty optional means that the key is not written at all, which is a different case from a
  // saved 0.
  struct Case {
    const char* name;
    std::optional<int> idbuild;
    std::optional<float> perk5;
    bool installDate;
    float perk1After, perk5After;
    bool iuwnps, igrg;
  };
  // Build 80 gets both perks set to 4, and build 167 has its perk 5 raised from 1 to 3. Build 168
  // keeps its 1, and so does a profile without a build number, which is not treated as an old one.
  // The last row shows that gold alone is enough to count as a returning player.
  const Case cases[] = {
      {"an old perk system", 80, std::nullopt, true, 4, 4, true, false},
      {"build 167 with a low perk 5", 167, 1, true, 0, 3, false, true},
      {"build 168", 168, 1, true, 0, 1, false, false},
      {"no build saved", std::nullopt, 1, true, 0, 1, false, false},
      {"gold without an install date", 168, 1, false, 0, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the keys written by the case before, such as the migration flags, which would
    // otherwise carry over.
    SavedData::SetData({});
    SavedData::SaveInt("gold", 50);
    if (c.installDate) SavedData::SaveLong("install_date", 1'700'000'000);
    if (c.idbuild) SavedData::SaveInt("idbuild", *c.idbuild);
    if (c.perk5) SavedData::SaveFloat("perkvalue5", *c.perk5);
    SaveProfile();
    EXPECT_EQ(RunIntro(), "main");
    EXPECT_EQ(SavedData::LoadInt("gold"), 50) << "no new-game defaults";
    EXPECT_TRUE(SavedData::HasData("install_date"));
    // An existing date must not be touched; the check above covers the last case too, where the
    // start has to write one.
    if (c.installDate) EXPECT_EQ(SavedData::LoadLong("install_date"), 1'700'000'000);
    EXPECT_FLOAT_EQ(SavedData::LoadFloat("perkvalue1"), c.perk1After);
    EXPECT_FLOAT_EQ(SavedData::LoadFloat("perkvalue5"), c.perk5After);
    EXPECT_EQ(SavedData::LoadBool("iuwnps"), c.iuwnps);
    EXPECT_EQ(SavedData::LoadBool("igrg"), c.igrg);
    EXPECT_TRUE(SavedData::HasData(DailyRewardUtils::DAILY_REWARDS_LAST_DAY_KEY));
  }
}

// A country outside the analytics list leaves analytics off; a listed one, saved by an earlier
// launch, starts the analytics client (off without its settings' key) and the game's backend.
TEST_F(IntroScriptTest, OnlyAnAllowedCountryStartsTheAnalytics) {
  SavedData::SaveInt("gold", 50);
  SavedData::SaveLong("install_date", 1'700'000'000);
  // This country runs first, while no analytics client exists yet; after the "ES" launch the check
  // for its absence could not be made.
  SavedData::SaveString("countrycode", "FR");
  SaveProfile();
  EXPECT_EQ(RunIntro(), "main");
  EXPECT_FALSE(AnalyticsClient::Exists());
  EXPECT_FALSE(Metricas::Init());

  SavedData::SaveString("countrycode", "ES");
  // The gold and the install date are still in memory from the first launch and are saved again
  // with the new country.
  SaveProfile();
  EXPECT_EQ(RunIntro(), "main");
  ASSERT_TRUE(AnalyticsClient::Exists());
  EXPECT_FALSE(AnalyticsClient::Get()->IsStarted()) << "no key in the settings";
  EXPECT_TRUE(Metricas::Init());
  EXPECT_EQ(SavedData::LoadString("countrycode"), "ES") << "a saved country is not asked again";
}

TEST_F(IntroScriptTest, AnUnreadableProgressIsKeptAsideAndANewGameStartsThatSaves) {
  WriteLocal(SavedData::kFileName, "not a store");
  WriteLocal(SavedData::kBackupFileName, "not a store either");
  // Confirms that the backup cannot stand in for the broken main file. With a readable backup this
  // would not be a test of a new game.
  ASSERT_EQ(SavedData::LoadAllData(), SavedData::kCorrupt);
  SavedData::CleanPlayersData();
  EXPECT_EQ(RunIntro(), BenchMarking::kScene) << "a first install";
  // One message covers both unreadable files.
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(FilesStartingWith("misdatos.dat.corrupt-").size(), 1u);
  EXPECT_EQ(FilesStartingWith("misdatos.dat.bk.corrupt-").size(), 1u);
  // The new game is in memory after the start; it is dropped so that LoadAllData has to judge the
  // file.
  SavedData::CleanPlayersData();
  EXPECT_EQ(SavedData::LoadAllData(), SavedData::kLoaded) << "the new game reached the file";
  EXPECT_TRUE(SavedData::HasData("install_date"));
}

TEST_F(IntroScriptTest, AnUnreadableCardCollectionIsKeptAsideAndAnEmptyOneSaves) {
  SavedData::SaveInt("gold", 50);
  SavedData::SaveLong("install_date", 1'700'000'000);
  SaveProfile();
  // Written after the profile, so that only the collection is broken. The progress stays readable
  // and the start leads to the main menu and not to a first install.
  WriteLocal(LoadCartas::kFileName, "<cartas><broken");
  EXPECT_EQ(RunIntro(), "main");
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(SavedData::LoadInt("gold"), 50) << "the progress stays";
  EXPECT_EQ(FilesStartingWith("miscartas.dat.corrupt-").size(), 1u);
  // Empties the collection in memory so that initializeCards reads the file again.
  LoadCartas::CleanPlayerCards();
  EXPECT_GE(LoadCartas::initializeCards(), 0) << "the empty collection reached the file";
}

// A higher level goes with a slower device: 15 fps gives 2 and 60 fps gives 0. The notice does not
// follow the level, as 25 and 45 fps both give level 1 but only the slower one is warned.
TEST_F(IntroScriptTest, TheBenchmarkSetsTheGraphicsLevelByTheFrameRateAndWarnsASlowDevice) {
  struct Case {
    double fps;
    int level;
    bool notice;
  };
  for (const Case c :
       {Case{15, 2, true}, Case{25, 1, true}, Case{45, 1, false}, Case{60, 0, false}}) {
    SCOPED_TRACE(c.fps);
    // The counter belongs to the fixture and would still hold the notices of earlier rates.
    dialogs = 0;
    SetFrameRate(c.fps);
    // The benchmark ends in the scene of the loaded mission, so a mission has to be loaded before
    // it starts.
    ASSERT_TRUE(MLoadMission::carga_mission(introScript::kFirstMission, 0));
    // Copied, so that the expected name does not depend on what the static mission data holds
    // after the scene change.
    const std::string missionScene = MLoadMission::missionconfigData->scene;
    engine::SceneManager::LoadScene(BenchMarking::kScene);
    // From the second rate on, the mission scene is still active here; without these frames it
    // could be taken for the result of this round.
    Step(2);
    std::string reached;
    for (int i = 0; i < 200 && reached.empty(); ++i) {
      RunFor(0.1);
      if (AppExitManager* manager = AppExitManager::Instance())
        if (ErrorUI* dialog = manager->Error(); dialog && dialog->gameObject()->activeSelf()) {
          ++dialogs;
          dialog->Close();
        }
      const engine::Scene* active = engine::SceneManager::GetActiveScene();
      if (active && active->name() != BenchMarking::kScene) reached = active->name();
    }
    EXPECT_EQ(reached, missionScene);
    // The default of -1 keeps a missing key from passing as level 0, which the 60 fps case
    // expects.
    EXPECT_EQ(SavedData::LoadInt("LevelGraphics", -1), c.level);
    EXPECT_EQ(Centinelas::Benchmark(), c.level);
    EXPECT_EQ(dialogs, c.notice ? 1 : 0);
  }
}

// The simulated users are made once: a second call leaves the file as it stands.
TEST_F(IntroScriptTest, TheSimulatedUsersFileIsMadeOnceFromTheNamesFile) {
  auto* intro = engine::GameObject::Create("Intro")->AddComponent<introScript>();
  // Disabled so that the component does not run its start; only CreateUsers is called on it.
  intro->setEnabled(false);
  intro->CreateUsers();
  ASSERT_TRUE(StorageUtils::ExistsLocal("users.json"));
  const FakeUsersList users =
      UserGenerator::ParseUsersListJson(StorageUtils::ReadAllTextLocal("users.json"));
  EXPECT_FALSE(users.users.empty());
  EXPECT_FALSE(users.hard.empty());
  // The three groups together must be as large as the whole list, so a user missing from the
  // groups or put into two of them would upset the sum.
  EXPECT_EQ(users.users.size(), users.hard.size() + users.medium.size() + users.easy.size());
  // A marker that CreateUsers would overwrite if it made the users again.
  WriteLocal("users.json", "{}");
  intro->CreateUsers();
  EXPECT_EQ(StorageUtils::ReadAllTextLocal("users.json"), "{}");
}

// The idle reload goes by build index, so moving a scene in the project's order can bring a
// mission within its reach or take a menu out of it.
TEST_F(IntroScriptTest, TheMenuScenesComeBeforeTheIdleReloadsBoundAndTheMissionScenesAfter) {
  for (const char* menu :
       {"main", "missions", "equipo", "Characters", "perks", "market", "tournament"}) {
    const int index = engine::Project::SceneBuildIndex(menu);
    // Needed beside the upper bound, which a negative index would pass as well.
    EXPECT_GE(index, 0) << menu;
    EXPECT_LE(index, ReloadSceneOnTime::kLastReloadedBuildIndex) << menu;
  }
  for (const std::string& id : MLoadMission::GetListMissionsString()) {
    ASSERT_TRUE(MLoadMission::carga_mission(id, 0)) << id;
    // Refers into the static mission data, which the next carga_mission may replace, so it is used
    // only within this round.
    const std::string& scene = MLoadMission::missionconfigData->scene;
    EXPECT_GT(engine::Project::SceneBuildIndex(scene), ReloadSceneOnTime::kLastReloadedBuildIndex)
        << id << " in " << scene;
  }
}

}  // namespace
