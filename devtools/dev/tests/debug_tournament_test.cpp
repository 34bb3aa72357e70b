// The debug tournament in its scene, through frames: a new tournament's length, the rows bound
// to the participants and re-sorted at each simulated day, the files kept in the "debug/" folder,
// a restore that continues from the saved clock, and the row's hour cells and markers.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devtools/dev/debug_tournament.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/device_clock.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "meta/tournaments/simulation/simulation.h"
#include "meta/tournaments/simulation/user_generator.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// Runs the developers' tournament scene from a fixed device time, so a run does not depend on when
// the test is started.
class DebugTournamentTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::DeviceClock::SetUtcNow(
        engine::DateTime(2026, 3, 2, 10, 0, 0, engine::DateTimeKind::Utc));
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value; callers
  // therefore check the pointer themselves. The single step lets the scene's components start.
  DebugTournamentSimulation* LoadScene() {
    EXPECT_TRUE(engine::SceneManager::LoadSceneNow("dev/debug_tournament"));
    Step();
    auto* d = engine::FindObjectOfType<DebugTournamentSimulation>();
    EXPECT_NE(d, nullptr);
    return d;
  }
  // Frames until the tournament ends and its file is written.
  void PlayToTheEnd(DebugTournamentSimulation& d) {
    // The bound stops a tournament that never ends. Two days and 59 minutes are 2939 minutes,
    // about 294 frames at ten minutes each, far below 2000.
    for (int i = 0; i < 2000 && !d.saved(); ++i) Step();
    ASSERT_TRUE(d.saved());
  }
};

// Minutes are padded to two digits and hours are not. The function needs no scene, hence the plain
// TEST.
TEST(FakeUserUIDataTest, HourCellsShowTheHourAndTheMinuteOffset) {
  struct Case {
    int hour, offset;
    const char* text;
  } cases[] = {{5, 7, "5:07"}, {5, 42, "5:42"}, {0, 0, "0:00"}, {23, 10, "23:10"}};
  for (const Case& c : cases) EXPECT_EQ(FakeUserUIData::HourLabel(c.hour, c.offset), c.text);
}

TEST_F(DebugTournamentTest, ANewTournamentRunsInItsRowsAndReSortsThemEachDay) {
  DebugTournamentSimulation* d = LoadScene();
  ASSERT_NE(d, nullptr);
  const auto& t = d->tournament();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->EndTime - t->StartTime,
            engine::TimeSpan::FromDays(2) + engine::TimeSpan::FromMinutes(59))
      << "Days 3: two days and 59 minutes";
  ASSERT_EQ(t->entries.size(), 4u) << "everybody takes part";
  ASSERT_EQ(d->rows().size(), 4u);
  // The heights are noted before any sorting; they are the fixed places that the sorted rows must
  // fill later.
  std::vector<float> heights;
  for (const FakeUserUIData* row : d->rows()) heights.push_back(row->transform()->position().y);

  EXPECT_TRUE(fs::exists(dataDir() / "debug" / "users.json"));
  EXPECT_FALSE(fs::exists(dataDir() / "users.json")) << "the game's own file stays untouched";

  // Ten minutes a frame: a day in 144 frames.
  int days = 0;
  t->SimulationDayEvent.AddListener([&days] { ++days; });
  // Six frames more than a day needs. Stopping at the first event lets the checks below see the
  // rows right after that day's sort.
  for (int i = 0; i < 150 && days == 0; ++i) Step();
  ASSERT_EQ(days, 1);
  const std::vector<FakeUserUIData*>& rows = d->rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    // Rows have changed places, so the entry is found by user name and not by index.
    for (const FakeUserEntry& e : t->entries)
      if (e.User() && e.User()->Name() == rows[i]->LabelName->text)
        EXPECT_EQ(rows[i]->Score, e.Wins()) << "row " << i;
    // Equal scores are allowed, in either order.
    if (i) EXPECT_GE(rows[i - 1]->Score, rows[i]->Score) << "highest first";
    EXPECT_EQ(rows[i]->transform()->position().y, heights[i]) << "row " << i << " at its place";
  }
  EXPECT_GT(d->dayFraction(), 0);

  PlayToTheEnd(*d);
  EXPECT_TRUE(fs::exists(dataDir() / "debug" / "tournament.json"));
  EXPECT_FALSE(fs::exists(dataDir() / "tournament.json"));
}

TEST_F(DebugTournamentTest, ARestoreContinuesTheSavedTournamentFromItsClock) {
  DebugTournamentSimulation* first = LoadScene();
  ASSERT_NE(first, nullptr);
  PlayToTheEnd(*first);
  // Clock and names are copied out, because loading the scene again destroys the first tournament.
  const engine::DateTime clock = first->tournament()->Clock();
  std::vector<std::string> names;
  for (const FakeUserEntry& e : first->tournament()->entries) names.push_back(e.Username());

  // The scene loaded again: the first run and its tournament are gone.
  ClearLog();
  // The first load found no files and logged "nothing to restore" itself; without the cleared log
  // the next check would meet that old line.
  DebugTournamentSimulation* second = LoadScene();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(LogContains("nothing to restore")) << "read from the debug folder's files";
  // Equal even though LoadScene has already run a frame.
  EXPECT_EQ(second->tournament()->Clock(), clock);
  ASSERT_EQ(second->tournament()->entries.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(second->tournament()->entries[i].Username(), names[i]);
}

TEST_F(DebugTournamentTest, WithoutSavedFilesARestoreStartsANewTournament) {
  DebugTournamentSimulation* d = LoadScene();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->tournament(), nullptr);
  // The log line shows that a restore was tried first and the new tournament is the fallback.
  EXPECT_TRUE(LogContains("nothing to restore"));
  EXPECT_EQ(d->tournament()->entries.size(), 4u);
}

TEST_F(DebugTournamentTest, TheRowColoursThePlayableHoursAndMarksTheLastPlayed) {
  DebugTournamentSimulation* d = LoadScene();
  ASSERT_NE(d, nullptr);
  FakeUserUIData* row = d->rows().front();
  const FakeUserEntry* entry = nullptr;
  for (const FakeUserEntry& e : d->tournament()->entries)
    if (e.User() && e.User()->Name() == row->LabelName->text) entry = &e;
  ASSERT_NE(entry, nullptr);
  // Read before further frames run, so the entry pointer is not used after the tournament has
  // moved on.
  const int zone = entry->User()->TimeZone();
  for (int i = 0; i < 24; ++i) {
    // Cell i stands for hour (i + zone) % 24 of the user, and 16 to 23 are playable. Zone 3
    // colours cells 13 to 20; zone 20 wraps round and colours 20 to 23 and 0 to 3.
    const bool playable = (i + zone) % 24 >= 16;
    EXPECT_EQ(row->HourImgs[static_cast<size_t>(i)]->color,
              playable ? row->AvailableHourColor : row->NotAvailableHourColor)
        << "hour " << i;
  }
  // The hour it last played is marked red, the one before back to black.
  for (int i = 0; i < 300 && row->lastHourShown() < 0; ++i) Step();
  // Negative until the user has played. The 300 frames above cover the whole tournament of about
  // 294.
  const int hour = row->lastHourShown();
  ASSERT_GE(hour, 0);
  // The red mark belongs to a child named "border", so the cell's own colour still tells whether
  // the hour is playable.
  engine::Transform* border = row->HourImgs[static_cast<size_t>(hour)]->transform()->Find("border");
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(border->gameObject()->GetComponent<engine::Image>()->color, engine::Color::red());
}

}  // namespace
