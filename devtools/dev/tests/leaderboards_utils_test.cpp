// The balancing dumps of the participants' samples: the header from the first participant, one
// line a participant, negated positions for the reverse form, and a path that cannot be written.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "devtools/dev/leaderboards_utils.h"
#include "meta/tournaments/simulation/tournament_leaderboard.h"
#include "tests/support/engine_fixture.h"

namespace {

// Both participants carry two samples, listed as position then score, so {1, 30} is first place
// with 30 points. stats_ holds the addresses of ana_ and bo_, so the entries must live as long as
// the statistics do.
class LeaderboardsUtilsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ana_.name = "Ana";
    // The separator inside the name makes the dumps quote it; unquoted, Bo's row would gain a
    // column.
    bo_.name = "Bo;b";
    stats_ = {{&ana_, {{1, 30}, {2, 31}}}, {&bo_, {{2, 20}, {1, 40}}}};
  }
  std::string Read(const std::string& name) {
    // Binary mode keeps line endings untranslated, so the comparisons see the exact bytes.
    std::ifstream in(dataDir() / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Path(const std::string& name) { return (dataDir() / name).string(); }

  FakeUserLeaderboardEntry ana_, bo_;
  std::vector<ParticipantStats> stats_;
};

TEST_F(LeaderboardsUtilsTest, EachDumpWritesItsHeaderAndALineAParticipant) {
  ASSERT_TRUE(LeaderboardsUtils::DumpStatistics(Path("s.csv"), stats_));
  EXPECT_EQ(Read("s.csv"),
            "name;position;score;position;score\nAna;1;30;2;31\n\"Bo;b\";2;20;1;40\n");
  ASSERT_TRUE(LeaderboardsUtils::DumpStatisticsReverseLeaderboards(Path("r.csv"), stats_));
  EXPECT_EQ(Read("r.csv"),
            "name;position;score;position;score\nAna;-1;30;-2;31\n\"Bo;b\";-2;20;-1;40\n");
  // Sample numbers count from zero: 1 picks each participant's second sample (2;31 for Ana), while
  // 5 lies past the end and leaves two empty cells.
  ASSERT_TRUE(LeaderboardsUtils::DumpResults(Path("d.csv"), stats_, {1, 5}));
  EXPECT_EQ(Read("d.csv"),
            "name;position sample 1;score;position sample 5;score\nAna;2;31;;\n\"Bo;b\";1;40;;\n");
}

TEST_F(LeaderboardsUtilsTest, ADumpReplacesTheFileAndReportsAPathItCannotWrite) {
  ASSERT_TRUE(LeaderboardsUtils::DumpStatistics(Path("s.csv"), stats_));
  // Only Ana is passed this time, so a Bo row left from the first dump would show.
  ASSERT_TRUE(LeaderboardsUtils::DumpStatistics(Path("s.csv"), {stats_[0]}));
  EXPECT_EQ(Read("s.csv"), "name;position;score;position;score\nAna;1;30;2;31\n");
  EXPECT_FALSE(LeaderboardsUtils::DumpStatistics(Path("missing/folder/s.csv"), stats_));
  EXPECT_TRUE(LogContains("cannot write"));
}

}  // namespace
