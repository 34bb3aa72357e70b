// The menu road in the test process, on the engine's set clock: two new profiles played with one
// seed save the same keys with the same values, file for file.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "devtools/main_job.h"
#include "devtools/menu_road.h"
#include "engine/core/runtime.h"
#include "engine/platform/application.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MenuRoadTest : public coverline::testing::EngineTest {
 protected:
  // A road on a new profile in `folder` of the data folder, the engine reset before it.
  MainJobResult Road(const std::string& folder) {
    engine::Runtime::Reset();
    const fs::path data = dataDir() / folder;
    fs::create_directories(data);
    engine::Application::setPersistentDataPath(data.string());
    MainJobOptions options;
    options.seed = 7;
    return PlayMenuRoad(options);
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

}  // namespace
