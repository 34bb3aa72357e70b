// The game state's screens, scene loading and saving, options, gates and palette.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using coverline::testing::EngineTest;
using SCREENS = Centinelas::SCREENS;

// Drives the static game state through its public calls and checks the values returned, the
// entries left in the saved-data store and the text of the save file on disk. A scene test changes
// a balance, asks for a load, checks the file at once and then steps frames until the scene is
// there. Option, gate and price tests write store entries first and then call the getters that
// read them. State and hooks are static and shared, so the tests count on beginning from the start
// values, such as the intro screen and zero balances.
class CentinelasStateTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Resources::AddRoot(fixturesDir() / "centinelas");
  }
  // Reads the file from disk and not the store in memory, so a match proves that a save took
  // place. If the file can't be opened the result is an empty string, and the searches below then
  // find nothing.
  std::string SaveFileText() const {
    std::ifstream in(dataDir() / SavedData::kFileName, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The closing quote is part of the search text, so "gold" does not match a longer id that merely
  // begins with gold.
  bool SaveFileHolds(const std::string& key) const {
    return SaveFileText().find("id=\"" + key + "\"") != std::string::npos;
  }
};

// --- navigation ---

TEST_F(CentinelasStateTest, NavigateRecordsCurrentAndPreviousAndReportsChangesOnly) {
  // The first expected pair below starts from intro, so the test depends on this start value.
  EXPECT_EQ(Centinelas::CurrentScreen(), SCREENS::intro);
  std::vector<std::pair<std::string, std::string>> reported;
  Centinelas::OnScreenChange().AddListener([&](SCREENS from, SCREENS to) {
    reported.emplace_back(Centinelas::ScreenName(from), Centinelas::ScreenName(to));
  });

  Centinelas::Navigate(SCREENS::menu);
  EXPECT_EQ(Centinelas::CurrentScreen(), SCREENS::menu);
  EXPECT_EQ(Centinelas::PreviousScreen(), SCREENS::intro);
  Centinelas::Navigate(SCREENS::battleMap);
  Centinelas::Navigate(SCREENS::battleMap);  // same screen: recorded, not reported
  EXPECT_EQ(Centinelas::CurrentScreen(), SCREENS::battleMap);
  // The repeated call moved battleMap into the previous slot as well, overwriting menu. Code that
  // goes back to the previous screen would stay where it is after such a repeat.
  EXPECT_EQ(Centinelas::PreviousScreen(), SCREENS::battleMap);
  Centinelas::Navigate(SCREENS::customizeTeam);

  // Four calls give three pairs. The last one still starts from battleMap, because the unreported
  // repeat left the current screen unchanged.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"intro", "menu"}, {"menu", "battleMap"}, {"battleMap", "customizeTeam"}};
  EXPECT_EQ(reported, expected);
  EXPECT_EQ(Centinelas::ScreenName(SCREENS::title), "title");
  EXPECT_EQ(Centinelas::ScreenName(SCREENS::battleCampaign), "battleCampaign");
  // A value with no name in the enum comes back as its number in text, not as an empty string or
  // an error.
  EXPECT_EQ(Centinelas::ScreenName(static_cast<SCREENS>(40)), "40");
}

// --- saving and scene loading ---

TEST_F(CentinelasStateTest, LoadSceneAsyncSavesBeforeTheNewSceneRuns) {
  Centinelas::addgold(7);
  bool savedWhenLoaded = false;
  bool loaded = false;
  // The check runs inside the callback, so it sees the file as it stands when the scene has
  // loaded. Reading it after the loop could not tell a save before the load from a later one.
  engine::SceneManager::sceneLoaded().AddListener([&](engine::Scene* scene) {
    loaded = scene->name() == "centinelas_next";
    // The angle brackets make this a match on an entry's whole value: a balance of 17 or 70 would
    // not pass.
    savedWhenLoaded = SaveFileHolds("gold") && SaveFileText().find(">7<") != std::string::npos;
  });
  std::vector<std::string> order;
  Centinelas::OnBeforeSave().AddListener([&](bool cloud) {
    order.push_back(cloud ? "before-save cloud" : "before-save");
    SavedData::SaveString("sessionstamp", "s1");  // a listener's entry reaches the same save
  });
  // The hook writes to the same list as the event listener, so the list shows their order relative
  // to each other.
  Centinelas::hooks().saveCards = [&](bool) { order.push_back("cards"); };
  std::shared_ptr<engine::SceneLoadOperation> shown;
  Centinelas::OnLoadSceneAsync().AddListener(
      [&](std::shared_ptr<engine::SceneLoadOperation> op) { shown = op; });

  Centinelas::LoadSceneAsync("centinelas_next", false);

  // Saved at once, before a single frame has run.
  EXPECT_TRUE(SaveFileHolds("gold"));
  EXPECT_TRUE(SaveFileHolds("sessionstamp"));
  // One entry from each proves that both ran once, the event first. The plain "before-save" also
  // shows that the false given to LoadSceneAsync arrived as the cloud flag.
  EXPECT_EQ(order, (std::vector<std::string>{"before-save", "cards"}));
  // Must be an ASSERT: isDone is called through this pointer further down, and a null one would
  // crash the test run.
  ASSERT_TRUE(Centinelas::LoadSceneOperationData());
  EXPECT_EQ(shown, Centinelas::LoadSceneOperationData());
  EXPECT_TRUE(LogContains("Loading scene: centinelas_next"));

  // Loading takes an unstated number of frames. The limit of 20 turns a load that never finishes
  // into a failed ASSERT instead of an endless loop.
  for (int i = 0; i < 20 && !loaded; ++i) Step();
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(savedWhenLoaded);
  EXPECT_TRUE(Centinelas::LoadSceneOperationData()->isDone());
  EXPECT_TRUE(engine::GameObject::Find("NextSceneRoot"));
}

// The save happens inside the call, but the scene is swapped in by the next Step. Until then the
// objects of the old scene remain, which is why NextSceneRoot is looked for both before and after
// the step.
TEST_F(CentinelasStateTest, LoadSceneSavesThenLoadsAtTheEndOfTheFrame) {
  Centinelas::addcoins(40);
  // Starts as false so that the true passed to LoadScene can be seen to reach the card hook.
  bool cloudAsked = false;
  Centinelas::hooks().saveCards = [&](bool cloud) { cloudAsked = cloud; };
  Centinelas::LoadScene("centinelas_next", true);
  EXPECT_TRUE(SaveFileHolds("monedas"));
  EXPECT_TRUE(cloudAsked);
  EXPECT_FALSE(engine::GameObject::Find("NextSceneRoot"));
  Step();
  EXPECT_TRUE(engine::GameObject::Find("NextSceneRoot"));

  // A reload saves again and loads the same scene by name.
  Centinelas::addcoins(2);
  Centinelas::ReloadScene();
  Step();
  // 40 coins and then 2 more make 42. The first save held 40, so this value can be in the file
  // only if the reload saved again.
  EXPECT_NE(SaveFileText().find(">42<"), std::string::npos);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "centinelas_next");
  EXPECT_EQ(CountLog("Loading scene: centinelas_next"), 2u);
}

// The chapter is the position in SCENES counted from 1. That leaves 0 free to mean a scene that is
// not in the list, such as "menu".
TEST_F(CentinelasStateTest, ChapterOfAMissionScene) {
  ASSERT_GE(Centinelas::SCENES.size(), 2u);
  EXPECT_EQ(Centinelas::ChapterOfScene(Centinelas::SCENES[0]), 1);
  EXPECT_EQ(Centinelas::ChapterOfScene(Centinelas::SCENES[1]), 2);
  EXPECT_EQ(Centinelas::ChapterOfScene("menu"), 0);
}

// --- options ---

TEST_F(CentinelasStateTest, ForceTouchNeedsPressureAndHapticsStayOff) {
  // The getter combines the saved choice with what the device supports. The choice is saved as
  // true here yet reads false, and once pressure is supported it reads true without being set
  // again.
  engine::Input::setTouchPressureSupported(false);
  Centinelas::setForceTouchActivated(true);
  EXPECT_FALSE(Centinelas::ForceTouchActivated());
  engine::Input::setTouchPressureSupported(true);
  EXPECT_TRUE(Centinelas::ForceTouchActivated());
  Centinelas::setForceTouchActivated(false);
  EXPECT_FALSE(Centinelas::ForceTouchActivated());
  SavedData::RemoveData("force3dtouch");
  EXPECT_TRUE(Centinelas::ForceTouchActivated());  // default on where pressure is reported

  // The setter has no effect: the getter stays false and no entry is written to the store.
  Centinelas::setHapticFeedback(true);
  EXPECT_FALSE(Centinelas::HapticFeedback());
  EXPECT_FALSE(SavedData::HasData("haptic"));
}

TEST_F(CentinelasStateTest, TouchSensitivityStartsFromTheSavedValueWithinLimits) {
  // Written before the getter is first called, because that call takes its start value from the
  // store. The limits are 0.1 and 2, so 5 reads as 2.
  SavedData::SaveFloat("sensitivity", 5.0f);
  EXPECT_FLOAT_EQ(Centinelas::factor_sensibilidad_touch(), 2.0f);
  Centinelas::setfactor_sensibilidad_touch(0.01f);
  EXPECT_FLOAT_EQ(Centinelas::factor_sensibilidad_touch(), 0.1f);
  // The setter stores the limited value, so 0.01 is saved as 0.1 and not as it was given.
  EXPECT_FLOAT_EQ(SavedData::LoadFloat("sensitivity", 0), 0.1f);

  Centinelas::Reset();  // a new game session reads the store again
  // Saved after Reset and still picked up, so the store is read on the next getter call and not
  // during Reset itself.
  SavedData::SaveFloat("sensitivity", 1.5f);
  EXPECT_FLOAT_EQ(Centinelas::factor_sensibilidad_touch(), 1.5f);
}

TEST_F(CentinelasStateTest, TimeScaleFollowsTheGraphicsLevelAndTheFirstScreenSizeIsKept) {
  struct Case {
    int level;
    float scale;
  };
  // Levels 1 and 2 slow the game to 0.9 and 0.8. A level outside the known ones, 7 here, falls
  // back to full speed.
  const Case cases[] = {{0, 1.0f}, {1, 0.9f}, {2, 0.8f}, {7, 1.0f}};
  for (const Case& c : cases) {
    SavedData::SaveInt("LevelGraphics", c.level);
    Centinelas::UpdateScreenResolution();
    EXPECT_FLOAT_EQ(Centinelas::TIMESCALE_GLOBAL, c.scale) << c.level;
  }
  EXPECT_EQ(SavedData::LoadInt("screen_width", 0), engine::Screen::width());
  // Must be taken before setSize, since it is the value the store is expected to keep. Later
  // updates find the entry present and leave it alone.
  const int firstWidth = engine::Screen::width();
  engine::Screen::setSize(800, 600);
  Centinelas::UpdateScreenResolution();
  EXPECT_EQ(SavedData::LoadInt("screen_width", 0), firstWidth);
}

TEST_F(CentinelasStateTest, OptionDefaults) {
  EXPECT_TRUE(Centinelas::MusicOn());
  EXPECT_TRUE(Centinelas::SoundFxOn());
  EXPECT_FALSE(Centinelas::InvertControls());
  EXPECT_FALSE(Centinelas::InvertYAxis());
  EXPECT_TRUE(Centinelas::show_bloodfx);
  EXPECT_FLOAT_EQ(Centinelas::curver_smooth_factor, 10.0f);
  EXPECT_EQ(Centinelas::ejes, 1);
  EXPECT_FLOAT_EQ(Centinelas::factor_desptouchsinzoom, 7.0f);
  EXPECT_TRUE(Centinelas::ShowVideos());
  Centinelas::setShowVideos(false);
  // The fallback passed in is true, so a false result can only come from an entry that
  // setShowVideos wrote.
  EXPECT_FALSE(SavedData::LoadBool("v_v", true));
}

// --- gates ---

TEST_F(CentinelasStateTest, BuildAndTestGates) {
  struct Case {
    int build;
    int group;
    const char* country;
    bool build89, build90, featured, tripleSpeed, subscriptions, oldPerks;
  };
  // Neighbouring rows differ in one input where possible. At build 89 the group alone decides the
  // first gate, 2 passing and 0 not. At build 114 the country alone decides the featured hero, ES
  // passing and FR not. Build 156 opens subscriptions even with group 0 and an unlisted country.
  const Case cases[] = {
      {89, 2, "US", true, false, false, false, false, false},
      {89, 0, "US", false, false, false, false, false, false},
      {90, 2, "ES", false, true, false, false, false, false},
      {114, 2, "ES", false, true, true, false, false, false},
      {114, 2, "FR", false, true, false, false, false, false},
      {120, 2, "GB", false, true, false, true, false, false},
      {156, 0, "XX", false, true, false, false, true, false},
      {83, 0, "XX", false, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    // All three entries are overwritten for every row, so nothing carries over from the row
    // before.
    SavedData::SaveInt("idbuild", c.build);
    SavedData::SaveInt("abtest", c.group);
    SavedData::SaveString("countrycode", c.country);
    SCOPED_TRACE(c.build);
    EXPECT_EQ(Centinelas::isUserWithABTest_build89(), c.build89);
    EXPECT_EQ(Centinelas::isUser_build90orgreater(), c.build90);
    EXPECT_EQ(Centinelas::isUserWithABTest_FeaturedHero(), c.featured);
    EXPECT_EQ(Centinelas::isUserWithABTest_TripeSpeedCrates(), c.tripleSpeed);
    EXPECT_EQ(Centinelas::isUserWithbuild156_Subscriptions(), c.subscriptions);
    EXPECT_EQ(Centinelas::isUserWithOldPerkSystem(), c.oldPerks);
  }
  // With no saved install build, the current control version stands in for it.
  SavedData::RemoveData("idbuild");
  EXPECT_EQ(Centinelas::InstallBuild(), Centinelas::CONTROL_VERSION);
}

TEST_F(CentinelasStateTest, PricesFollowThePremiumSubscription) {
  EXPECT_EQ(Centinelas::coste_5_cofre_epic_gold(), 100);
  EXPECT_EQ(Centinelas::coste_5_cofre_rare_gold(), 75);
  EXPECT_EQ(Centinelas::coste_5_cofre_classic_money(), 30000);
  // The saved entry replaces the default of 100. With the subscription active the price is a fixed
  // 90, not a tenth off the saved 120, which would be 108.
  SavedData::SaveInt("cceg", 120);
  EXPECT_EQ(Centinelas::coste_5_cofre_epic_gold(), 120);
  Centinelas::hooks().isPremiumSubscriptionActive = [] { return true; };
  EXPECT_EQ(Centinelas::coste_5_cofre_epic_gold(), 90);
  EXPECT_EQ(Centinelas::coste_5_cofre_rare_gold(), 65);
  EXPECT_EQ(Centinelas::coste_5_cofre_classic_money(), 27000);
}

TEST_F(CentinelasStateTest, VipPointsGoThroughTheirHooks) {
  // With no hooks set the points are kept by the state itself and add up: 30 + 12 = 42.
  Centinelas::addVIPPoints(30);
  Centinelas::addVIPPoints(12);
  EXPECT_EQ(Centinelas::player_VIPPoints(), 42);
  // The level is limited when read, so a stored 9 comes back as 5.
  SavedData::SaveInt("VIP_LEVEL", 9);
  EXPECT_EQ(Centinelas::player_VIPLevel(), 5);

  int handed = -1;
  // Once this hook is set its 100 is the starting total and the 42 from above is ignored. The
  // update hook receives the new total, 105, and not the 5 that were added.
  Centinelas::hooks().getVIPPoints = [] { return 100; };
  Centinelas::hooks().updateVIPPoints = [&](int total) { handed = total; };
  Centinelas::addVIPPoints(5);
  EXPECT_EQ(handed, 105);
}

// --- palette, currencies, time ---

TEST_F(CentinelasStateTest, PaletteColours) {
  using C = Centinelas::enumcolores;
  EXPECT_EQ(Centinelas::_color(C::naranja), engine::Color32(250, 106, 20, 255));
  EXPECT_EQ(Centinelas::_color(C::azul_oscuro, 128), engine::Color32(58, 79, 122, 128));
  EXPECT_EQ(Centinelas::_color(C::gris_azulado), engine::Color32(94, 103, 124, 255));
  EXPECT_EQ(Centinelas::_color(23, 255), engine::Color32(255, 255, 255, 255));
  // An index outside the palette gives white, while the alpha asked for is kept.
  EXPECT_EQ(Centinelas::_color(-1, 10), engine::Color32(255, 255, 255, 10));
  // Alpha is limited to 0 to 255 before it is narrowed to a byte. Without that, 400 would wrap
  // round to 144.
  EXPECT_EQ(Centinelas::_color(C::negro, 400).a, 255);
  EXPECT_EQ(Centinelas::_color(C::negro, -4).a, 0);
}

TEST_F(CentinelasStateTest, CurrencySymbols) {
  // No currency in means no symbol out, which differs from an unknown code: CNY below has no
  // symbol and is handed back unchanged.
  EXPECT_FALSE(Centinelas::convertCurrencyToSymbol(std::nullopt));
  EXPECT_EQ(Centinelas::convertCurrencyToSymbol("EUR"), "€");
  EXPECT_EQ(Centinelas::convertCurrencyToSymbol("CLP"), "$");
  EXPECT_EQ(Centinelas::convertCurrencyToSymbol("GBP"), "£");
  EXPECT_EQ(Centinelas::convertCurrencyToSymbol("JPY"), "¥");
  EXPECT_EQ(Centinelas::convertCurrencyToSymbol("CNY"), "CNY");
}

TEST_F(CentinelasStateTest, SecondsSince1970RoundTrip) {
  const engine::DateTime d(2031, 3, 4, 5, 6, 7, engine::DateTimeKind::Local);
  const int64_t s = Centinelas::convert_seconds(d);
  EXPECT_EQ(Centinelas::from_seconds(s), d);
  // Times before 1970 count downwards, so one second before the start is -1 and is not cut to
  // zero.
  EXPECT_EQ(Centinelas::convert_seconds(engine::DateTime(1969, 12, 31, 23, 59, 59)), -1);
  EXPECT_EQ(Centinelas::IsMissionCleared("mission_2"), false);
  // The key is the mission's scene name with "_nplayed_OK" added, so renaming a scene would lose
  // its cleared state.
  SavedData::SaveInt("mission_2_nplayed_OK", 1);
  EXPECT_TRUE(Centinelas::IsMissionCleared("mission_2"));
}

// Every value is first moved away from its start value, otherwise the checks after Reset would
// pass even if it did nothing. Hooks are cleared too, which is why the premium check turns false
// again.
TEST_F(CentinelasStateTest, ResetRestoresTheStartValues) {
  Centinelas::mission_load = "mission_3";
  Centinelas::MODE_DIOS = true;
  Centinelas::TIMESCALE_GLOBAL = 0.1f;
  Centinelas::Navigate(SCREENS::store);
  Centinelas::setXPMultiplier(2);
  Centinelas::hooks().isPremiumSubscriptionActive = [] { return true; };
  Centinelas::Reset();
  EXPECT_EQ(Centinelas::mission_load, "");
  EXPECT_FALSE(Centinelas::MODE_DIOS);
  EXPECT_FLOAT_EQ(Centinelas::TIMESCALE_GLOBAL, 1.0f);
  EXPECT_EQ(Centinelas::CurrentScreen(), SCREENS::intro);
  EXPECT_FLOAT_EQ(Centinelas::XPMultiplier(), 1.0f);
  EXPECT_FALSE(Centinelas::IsPremiumSubscriptionActive());
}

}  // namespace
