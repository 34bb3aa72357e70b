// The developer menu: its operations as saved keys before and after, the chapter unlocks and
// the skill cards they deal, the game's reset, the cut-off that hides it, and the panel on the
// main menu, driven through its buttons.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "devtools/dev/developer_menu.h"
#include "devtools/developer_build.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/prefs.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/m_load_mission.h"
#include "tests/support/engine_fixture.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

// Gives each test a fixed device time and loaded save data, since the menu's operations are
// checked mainly through the saved keys they leave behind.
class DeveloperMenuTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::DeviceClock::SetUtcNow(
        engine::DateTime(2026, 3, 2, 10, 0, 0, engine::DateTimeKind::Utc));
    // Loaded after the clock is set, so anything that reads the time while loading sees the fixed
    // one.
    SavedData::LoadAllData();
  }
  // The step lets the component start before a test calls its operations.
  developermenu* Menu() {
    auto* m = engine::GameObject::Create("Developer")->AddComponent<developermenu>();
    Step();
    return m;
  }
  // Returns "-" for a missing key, which LoadInt alone could not tell from a stored 0.
  static std::string Int(const char* key) {
    return SavedData::HasData(key) ? std::to_string(SavedData::LoadInt(key)) : "-";
  }
};

TEST_F(DeveloperMenuTest, TheTestSettingsStepThroughTheirValues) {
  // Each case presses one operation repeatedly and reads its key after each press, so every step
  // starts from the value the last one left. The first three lists end where they began, which
  // shows the wrap. The resolution is cut to three characters: std::to_string rounds to six
  // decimals, so small float errors from repeated steps vanish and 0.9 reads "0.9".
  struct Case {
    const char* name;
    void (developermenu::*press)();
    std::function<std::string()> read;
    std::vector<std::string> after;  // after each press
  } cases[] = {
      {"abtest", &developermenu::ChangeAbtest, [] { return Int("abtest"); }, {"1", "2", "0"}},
      {"abcdtest",
       &developermenu::ChangeAbcdtest,
       [] { return Int("abcdtest"); },
       {"1", "2", "3", "0"}},
      {"screen resolution",
       &developermenu::changeScreenResolution,
       [] { return std::to_string(SavedData::LoadFloat("screen_resolution", 1)).substr(0, 3); },
       {"0.9", "0.8", "0.7", "0.6", "1.0"}},
      // A fresh save stands at ("XX", 169).
      {"country and build",
       &developermenu::ChangeCountryAndBuild,
       [] { return SavedData::LoadString("countrycode", "XX") + " " + Int("idbuild"); },
       {"XX 168", "US 169", "XX 168"}},
  };
  // One menu serves all cases; they do not disturb each other because they read different keys.
  developermenu* menu = Menu();
  for (const Case& c : cases)
    for (size_t i = 0; i < c.after.size(); ++i) {
      (menu->*c.press)();
      EXPECT_EQ(c.read(), c.after[i]) << c.name << ", press " << i + 1;
    }
}

TEST_F(DeveloperMenuTest, TheTestLabelsShowTheSavedSettings) {
  // Stored before the menu starts, since the labels are checked after a single step. The build
  // number is left unsaved and shows its default of 169.
  SavedData::SaveInt("abtest", 2);
  SavedData::SaveString("countrycode", "ES");
  // Built by hand instead of with Menu(), which would run a frame before the labels could be
  // attached.
  auto* go = engine::GameObject::Create("Developer");
  auto* menu = go->AddComponent<developermenu>();
  auto label = [&](const char* name) {
    return engine::GameObject::Create(name)->AddComponent<engine::Text>();
  };
  menu->abtest_txt = label("abtest");
  menu->countrycodetxt = label("country");
  menu->num_datos_text = label("entries");
  menu->statisticstxt = label("statistics");
  Step();
  EXPECT_EQ(menu->abtest_txt->text, "ABTEST: 2");
  EXPECT_EQ(menu->countrycodetxt->text, "BUILD: 169  COUNTRY:ES");
  // Compared with the live number of entries, so the test does not depend on how many keys a fresh
  // save holds.
  EXPECT_EQ(menu->num_datos_text->text, "num datos:" + std::to_string(SavedData::datos().size()));
  const std::string& stats = menu->statisticstxt->text;
  // A prefix test; the two searches below include the leading line break, so they match only at
  // the start of a line.
  EXPECT_EQ(stats.rfind("INDICE GAMER: 100\n", 0), 0u) << stats;
  EXPECT_NE(stats.find("\nPRECISSION: 0.00%\n"), std::string::npos) << stats;
  EXPECT_NE(stats.find("\nPLAYING TIME: "), std::string::npos) << stats;
  // The text must not end in an empty line.
  EXPECT_NE(stats.back(), '\n');
}

TEST_F(DeveloperMenuTest, ThePresetButtonsWriteAndRemoveTheirKeys) {
  struct Case {
    const char* name;
    void (developermenu::*press)();
    std::vector<std::pair<std::string, std::string>> after;  // "-": removed
  } cases[] = {
      {"videos", &developermenu::ResetVideos, {{"vpd", "10"}, {"cvpdl", "3"}, {"cardsvpdl", "5"}}},
      {"revenge pack",
       &developermenu::unlock_revenge_pack,
       {{"mission_trendesierto_12_nplayed_NOK", "0"},
        {"mission_trendesierto_12_obj_2", "0"},
        {"p_level", "-1"},
        {"abtest", "2"}}},
      {"desert missions",
       &developermenu::ResetMissionDesert,
       {{"mission_trendesierto_3_isplayed", "-"},
        {"mission_trendesierto_4_obj_2", "-"},
        {"mission_trendesierto_4_actionunlock", "-"},
        {"mission_trendesierto_12_obj_2", "0"}}},
  };
  // Stored first so that the later "-" proves a removal; a key that never existed would read the
  // same.
  SavedData::SaveInt("mission_trendesierto_3_isplayed", 1);
  SavedData::SaveInt("mission_trendesierto_4_obj_2", 1);
  SavedData::SaveInt("mission_trendesierto_4_actionunlock", 1);
  SavedData::SaveBool("LoserPack_Chapter2_purchased", true);
  developermenu* menu = Menu();
  // The order matters for reading the results: the revenge pack writes 0 to mission 12's
  // objective, and after the desert reset that key must still read 0 while those of missions 3 and
  // 4 are gone.
  for (const Case& c : cases) {
    (menu->*c.press)();
    for (const auto& [key, value] : c.after)
      EXPECT_EQ(Int(key.c_str()), value) << c.name << ": " << key;
  }
  // The default is true, so a merely removed key would fail here: false has to be stored.
  EXPECT_FALSE(SavedData::LoadBool("LoserPack_Chapter2_purchased", true));
  // The opposite default for the same reason: only a stored true passes.
  EXPECT_TRUE(SavedData::LoadBool("mission_trendesierto_3_available", false));
}

TEST_F(DeveloperMenuTest, UnlockingAChapterWinsItsMissionsAndClearsOnlyThePreviousChaptersTimer) {
  const std::vector<std::string> first = MLoadMission::GetListMissionsFromChapterString(1);
  const std::vector<std::string> second = MLoadMission::GetListMissionsFromChapterString(2);
  const std::vector<std::string> third = MLoadMission::GetListMissionsFromChapterString(3);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  ASSERT_FALSE(third.empty());
  // A timer planted in a chapter that is never unlocked here, to show that neither call clears it.
  SavedData::SaveLong(third.back() + "_time", 5);
  developermenu* menu = Menu();

  menu->unlockChapter(1);
  // A won mission has to look played in several keys at once: the flag, the first objective, one
  // successful play and a timer.
  for (const std::string& m : first) {
    EXPECT_TRUE(SavedData::LoadBool(m + "_isplayed", false)) << m;
    EXPECT_EQ(SavedData::LoadInt(m + "_obj_0"), 1) << m;
    EXPECT_EQ(SavedData::LoadInt(m + "_nplayed_OK"), 1) << m;
    EXPECT_TRUE(SavedData::HasData(m + "_time")) << m;
  }
  EXPECT_TRUE(SavedData::HasData(third.back() + "_time")) << "no other chapter's timer goes";
  EXPECT_EQ(SavedData::LoadInt("tutorialMenuActivated"), 999);
  EXPECT_EQ(SavedData::LoadInt("tutorialActivated"), 999);

  menu->unlockChapter(2);
  // Unlocking chapter 2 removes one timer, that of chapter 1's last mission. The check after it
  // needs chapter 1 to have more than one mission, as first and last would otherwise be the same
  // key.
  EXPECT_FALSE(SavedData::HasData(first.back() + "_time")) << "the previous chapter's last";
  EXPECT_TRUE(SavedData::HasData(first.front() + "_time"));
  EXPECT_TRUE(SavedData::HasData(second.back() + "_time"));
  EXPECT_TRUE(SavedData::HasData(third.back() + "_time"));
  // The scene change asked for by unlockChapter takes effect with the next frame.
  Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "main") << "back to the menu";
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::menu);
}

TEST_F(DeveloperMenuTest, AChaptersCombatLevelDealsItsUpgradesToTheFirstSkillCards) {
  ASSERT_GE(LoadCartas::initializeCards(), 0);
  // Pointers into the card catalogue, kept in its order, because the upgrades go to the first
  // skills in that order.
  std::vector<const DataCard*> skills;
  for (const DataCard& c : LoadCartas::allcards()->cards)
    if (c.categoria == DataCard::_categoria::carta_habilidad) skills.push_back(&c);
  ASSERT_GE(skills.size(), 4u);
  // Seven copies of the fourth skill, which gets no upgrade. It must end with count 0 like the
  // rest, so the deal replaces what was owned and does not add to it.
  LoadCartas::AddSpecificCard(skills[3], 7);

  // Chapter 1: combat level 515, n = 3, so two upgrades.
  developermenu::UpdateSkillsToLevelCombat(1);
  for (size_t i = 0; i < skills.size(); ++i) {
    // Every skill needs a record, including those that stay at level 0.
    const auto record = LoadCartas::GetCombinedDataCard(skills[i]);
    ASSERT_TRUE(record) << skills[i]->id;
    EXPECT_EQ(record->level, i < 2 ? 1 : 0) << "skill " << i;
    // An upgraded skill is left with as many cards as its first upgrade asks for, or none when it
    // has no upgrade steps.
    const int paid =
        skills[i]->nivelesMejora.empty() ? 0 : skills[i]->nivelesMejora[0].NumCartasNecesarias;
    EXPECT_EQ(record->count, i < 2 ? paid : 0) << "skill " << i;
  }
  EXPECT_TRUE(LoadCartas::Save_TusCartas_local());

  // Chapter 0: n = 0, no upgrade.
  developermenu::UpdateSkillsToLevelCombat(0);
  // The first skill stood at level 1 after the call for chapter 1, so 0 shows that a deal can also
  // lower a level.
  EXPECT_EQ(LoadCartas::LevelCard(skills[0]), 0);
}

TEST_F(DeveloperMenuTest, ResettingTheGameDeletesTheSavesAndPreferencesAndStartsTheIntro) {
  // One item goes into each store that the reset has to empty: the save data, the owned cards and
  // the engine's preferences. The first two are also written out, so there are files to delete.
  SavedData::SaveInt("gold", 40);
  SavedData::saveAllDataLocal();
  ASSERT_GE(LoadCartas::initializeCards(), 0);
  LoadCartas::AddSpecificCard(&LoadCartas::allcards()->cards.front(), 3);
  ASSERT_TRUE(LoadCartas::Save_TusCartas_local());
  engine::Prefs::SetInt("music", 1);
  developermenu* menu = Menu();
  menu->resetGame();
  // The scene change saves again: the files then hold a fresh profile.
  Step();
  EXPECT_FALSE(engine::Prefs::HasKey("music"));
  EXPECT_FALSE(SavedData::HasData("gold"));
  // The cards are initialised again before the owned list is checked, so the result does not rest
  // on the list left from before the reset.
  ASSERT_GE(LoadCartas::initializeCards(), 0);
  EXPECT_TRUE(LoadCartas::allyourcards().empty());
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::intro);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "intro");
}

TEST_F(DeveloperMenuTest, TheMenuHidesForGoodOnceTheCutOffHasPassed) {
  // Creates a new toggle for each check, as the decision is made when the component starts. Its
  // activeSelf after one frame is the answer.
  auto start = [this] {
    auto* go = engine::GameObject::Create("Toggle");
    go->AddComponent<developer_timelimit>();
    Step();
    return go->activeSelf();
  };
  // All times are set relative to the configured cut-off, so the test holds when that date is
  // changed. They are converted because the device clock is set in UTC.
  const engine::DateTime cutoff = DeveloperBuild::menuCutoff();
  engine::DeviceClock::SetUtcNow(cutoff.AddDays(-2).ToUniversalTime());
  EXPECT_TRUE(start()) << "before the cut-off";
  // A start before the cut-off must not store the flag; otherwise the menu would be hidden too
  // early.
  EXPECT_FALSE(SavedData::LoadBool("test_dev", false));
  engine::DeviceClock::SetUtcNow(cutoff.AddDays(1).ToUniversalTime());
  EXPECT_FALSE(start()) << "after it";
  EXPECT_TRUE(SavedData::LoadBool("test_dev", false));
  // The three starts share one save and depend on their order: the clock now stands 30 days before
  // the cut-off, and only the stored flag can still hide the menu.
  engine::DeviceClock::SetUtcNow(cutoff.AddDays(-30).ToUniversalTime());
  EXPECT_FALSE(start()) << "the clock set back";
}

using DeveloperMenuDeathTest = DeveloperMenuTest;

// The alias reuses the fixture under a name ending in DeathTest, which GoogleTest runs ahead of
// other suites.
TEST_F(DeveloperMenuDeathTest, AForcedCrashAborts) {
  developermenu* menu = Menu();
  // The block runs in a child process, so the abort does not end the test run. Echo is switched on
  // inside it because the message is matched against the child's error output, and the setting of
  // this process stays as it was.
  EXPECT_DEATH(
      {
        engine::Debug::SetEcho(true);
        menu->ForceCrashOther();
      },
      "a crash on purpose");
}

TEST_F(DeveloperMenuTest, OnTheMainMenuItsButtonsChangeTheSavedKeysAndTheUpperBar) {
  engine::SceneManager::LoadScene("main");
  Step(2);
  ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "main");
  CanvasUIUpper* bar = CanvasUIUpper::instance();
  ASSERT_NE(bar, nullptr);
  engine::GameObject* panel = engine::GameObject::Find("DeveloperMenu/Panel");
  ASSERT_NE(panel, nullptr) << "the developer build places the panel";
  const auto* group = panel->GetComponent<engine::CanvasGroup>();
  // Hidden means transparent and also not blocking raycasts; an invisible panel that still blocked
  // them would swallow clicks meant for the menu beneath.
  EXPECT_EQ(group->alpha, 0) << "hidden at first";
  EXPECT_FALSE(group->blocksRaycasts);

  ASSERT_TRUE(engine::EventSystem::Click("DeveloperMenu/Toggle"));
  EXPECT_EQ(group->alpha, 1);
  // Read beforehand, so the check is on the gain of 100 and not on the cups a fresh save starts
  // with.
  const int cups = Centinelas::cups();
  ASSERT_TRUE(engine::EventSystem::Click("DeveloperMenu/Panel/MoreCups"));
  EXPECT_EQ(Centinelas::cups(), cups + 100);
  // The bar counts up to the new value over time, so its text is read only after the animation has
  // had three seconds.
  RunFor(3);
  EXPECT_EQ(bar->cups_text->text, std::to_string(cups + 100)) << "the bar counted up";

  ASSERT_TRUE(engine::EventSystem::Click("DeveloperMenu/Panel/UnlockChapter2"));
  const std::vector<std::string> second = MLoadMission::GetListMissionsFromChapterString(2);
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(SavedData::LoadInt(second.front() + "_obj_0"), 1);
  // Unlocking a chapter loads the main scene again, so the panel, group and bar pointers found
  // earlier are not used from here on.
  Step(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "main");
  // Looked up by path once more, because the panel has to be placed anew in the reloaded scene.
  EXPECT_NE(engine::GameObject::Find("DeveloperMenu/Panel"), nullptr) << "placed again";
}

}  // namespace
