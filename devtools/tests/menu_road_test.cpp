// The menu road in the test process, on the engine's set clock: two new profiles played with one
// seed save the same keys with the same values, file for file; a profile past the fourth mission
// goes through the menu tutorial's lessons on its way back to the map.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "devtools/main_job.h"
#include "devtools/menu_road.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// A seed whose reward picks, on the set clock, hold a skill card.
constexpr int kLessonSeed = 3;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MenuRoadTest : public coverline::testing::EngineTest {
 protected:
  // A road on the profile in `folder` of the data folder (new when it holds none), the engine
  // reset before it.
  MainJobResult Road(const std::string& folder, int seed = 7) {
    engine::Runtime::Reset();
    engine::Debug::SetCapture(true);  // the reset stopped the fixture's capture
    const fs::path data = dataDir() / folder;
    fs::create_directories(data);
    engine::Application::setPersistentDataPath(data.string());
    MainJobOptions options;
    options.seed = seed;
    return PlayMenuRoad(options);
  }
  // A returning profile in `folder`: installed a day before the set clock, chapter 1's first four
  // missions won, the menu tutorial at its card lesson, and two copies of each skill card (enough
  // for their first upgrade).
  void WriteLessonProfile(const std::string& folder) const {
    const fs::path data = dataDir() / folder;
    fs::create_directories(data);
    const int64_t installed =
        (engine::DeviceClock::DefaultMoment().ticks - engine::DateTime::UnixEpochTicks) /
            engine::TimeSpan::TicksPerSecond -
        86400;
    std::ofstream store(data / "misdatos.dat");
    store << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<datas>\n";
    const auto entry = [&](const std::string& key, const char* type, const std::string& value) {
      store << "  <data id=\"" << key << "\" type=\"" << type << "\">" << value << "</data>\n";
    };
    entry("install_date", "long", std::to_string(installed));
    for (int i = 1; i <= 4; ++i) {
      const std::string m = "mission_" + std::to_string(i);
      entry(m + "_obj_0", "int", "1");
      entry(m + "_isplayed", "bool", "True");
      entry(m + "_nplayed", "int", "1");
      entry(m + "_nplayed_OK", "int", "1");
    }
    entry("mission_1_forceMainFirstTime", "bool", "True");
    entry("mission_5_available", "bool", "True");
    entry("mission_5_actionunlock", "bool", "True");
    entry("tutorialMenuActivated", "int", "1");
    store << "</datas>\n";
    std::ofstream cards(data / "miscartas.dat");
    cards << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cartas>\n";
    for (int id = 1; id <= 6; ++id)
      cards << "  <carta id=\"" << id << "\" count=\"2\" level=\"0\" />\n";
    cards << "</cartas>\n";
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(MenuRoadTest, TwoRunsWithOneSeedAndTheSetClockSaveTheSameKeys) {
  const MainJobResult first = Road("first");
  ASSERT_TRUE(first.backOnMap) << first.Line();
  ASSERT_TRUE(first.saved) << first.saveError;
  const MainJobResult second = Road("second");
  ASSERT_TRUE(second.backOnMap) << second.Line();
  EXPECT_EQ(first.Json(), second.Json());
  for (const char* file : {"misdatos.dat", "miscartas.dat"}) {
    const std::string a = Read(dataDir() / "first" / file);
    EXPECT_FALSE(a.empty()) << file;
    EXPECT_EQ(a, Read(dataDir() / "second" / file)) << file;
  }
}

// A reward card that can be upgraded sends the bot by the team tab to the skills screen; it
// upgrades the card the lesson chose, reads the combat level, goes back by the main menu's lesson
// and the campaign to the map, whose lesson shows before the road ends.
TEST_F(MenuRoadTest, AProfilePastTheFourthMissionFollowsTheMenuLessonsBackToTheMap) {
  WriteLessonProfile("lessons");
  const MainJobResult r = Road("lessons", kLessonSeed);
  ASSERT_TRUE(r.backOnMap) << r.Line();
  EXPECT_TRUE(r.saved) << r.saveError;
  for (const char* step :
       {"the lesson sends the player to the skills screen", "the lesson's skill upgraded",
        "the lesson's combat level read", "back from the skills screen", "back on the map"})
    EXPECT_EQ(CountLog(std::string("menu road: ") + step), 1u) << step;
  for (const char* landmark :
       {"CardShowTypesStep", "CardSelectStep", "CardBuyStep", "CardCombatLevelStep",
        "CardCombatLevelOkStep", "CardShowMainMenu", "CardShowMap"})
    EXPECT_EQ(CountLog(std::string("[FTUEMetrics:AddTutorial") + landmark + "]"), 1u) << landmark;
  const std::string store = Read(dataDir() / "lessons" / "misdatos.dat");
  EXPECT_NE(store.find(R"(<data id="tutorialMenuActivated" type="int">10</data>)"),
            std::string::npos);
  EXPECT_NE(store.find(R"(<data id="ismontut" type="bool">True</data>)"), std::string::npos);
  EXPECT_EQ(Count(Read(dataDir() / "lessons" / "miscartas.dat"), R"(level="1")"), 1u);
}

}  // namespace
