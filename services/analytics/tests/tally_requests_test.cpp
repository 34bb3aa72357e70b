/*
 * Checks how answers from the analytics client become saved groups and switches, and how the A/B
 * groups then change the game's values. The request tests install a recording client, queue its
 * replies, run a routine frame by frame and compare what ended up in Centinelas or SavedData.
 * Replies have to be queued before the routine starts. The A/B tests need no client: they save or
 * pass a group, apply it and read the same two stores. Both stores outlive a single loop round, so
 * the loops set, remove or rebuild the state they depend on.
 */
#include "services/analytics/tally_requests_utils.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/runtime.h"
#include "missions/definitions/data_chapters.h"
#include "platform/analytics/tests/recording_analytics_client.h"
#include "services/analytics/ab_testing_utils.h"
#include "tests/support/engine_fixture.h"

namespace {

using Reply = RecordingAnalyticsClient::Reply;

// An answer that arrived normally: the first flag marks a failed request and the second an answer
// that is an error, and both are off.
Reply Answer(const char* json) {
  return Reply{false, false, nlohmann::json::parse(json)};
}

class TallyRequestsTest : public coverline::testing::EngineTest {
 protected:
  // Runs the routine to its end; answers how many frames it took.
  int Run(engine::Routine<> routine) {
    // The routine advances only when the engine steps, so the loop drives the frames itself. The
    // limit of 100 turns a routine that never ends into a failed expectation instead of a test
    // that hangs.
    auto handle = engine::Runtime::StartGlobalRoutine(std::move(routine));
    int frames = 0;
    while (!handle.done() && frames < 100) {
      Step();
      ++frames;
    }
    EXPECT_TRUE(handle.done());
    return frames;
  }
};

// Covers both ways of having no usable client: none installed, then one installed but not started.
// The switch is turned off before each run, so finding it on proves that the routine set it.
TEST_F(TallyRequestsTest, WithoutAStartedClientVideosAreSwitchedOnWithoutARequest) {
  Centinelas::setShowVideos(false);
  Run(TallyRequestsUtils::VideoViewerRequest());
  EXPECT_TRUE(Centinelas::ShowVideos()) << "no client at all";
  auto& client = RecordingAnalyticsClient::InstallNew();
  client.started = false;
  Centinelas::setShowVideos(false);
  Run(TallyRequestsUtils::VideoViewerRequest());
  EXPECT_TRUE(Centinelas::ShowVideos());
  EXPECT_TRUE(client.decisionPoints.empty());
}

TEST_F(TallyRequestsTest, TheVideoAnswerSetsTheSwitchAndItsAbsenceLeavesIt) {
  // One reply with the switch before and after it. A null line means that the log is not checked
  // for that case.
  struct Case {
    const char* name;
    Reply reply;
    bool before, after;
    const char* line;
  };
  // "False" and "TRUE" show that the option is read without regard to case, while the log keeps
  // the spelling received. The error case carries a readable "False" on purpose: the switch stays
  // on only if the content of an error answer is ignored.
  const std::vector<Case> cases = {
      {"false", Answer(R"({"parameters":{"optionName":"False"}})"), true, false,
       "[TallyRequestsUtils:VideoViewerRequest] optionNameFalse"},
      {"true", Answer(R"({"parameters":{"optionName":"TRUE"}})"), false, true,
       "[TallyRequestsUtils:VideoViewerRequest] optionNameTRUE"},
      {"missing", Answer(R"({"parameters":{}})"), false, false,
       "[TallyRequestsUtils:VideoViewerRequest] No optionName"},
      {"error",
       Reply{false, true, nlohmann::json::parse(R"({"parameters":{"optionName":"False"}})")}, true,
       true, nullptr},
      {"failure", Reply{true}, true, true, "[TallyRequestsUtils:VideoViewerRequest] failed"},
  };
  for (const Case& c : cases) {
    // Without this, a line logged by an earlier case could satisfy the check of a later one.
    ClearLog();
    auto& client = RecordingAnalyticsClient::InstallNew();
    client.replies.push_back(c.reply);
    Centinelas::setShowVideos(c.before);
    Run(TallyRequestsUtils::VideoViewerRequest());
    EXPECT_EQ(client.decisionPoints, std::vector<std::string>{"VideoViewer"}) << c.name;
    EXPECT_EQ(Centinelas::ShowVideos(), c.after) << c.name;
    if (c.line) EXPECT_TRUE(LogContains(c.line)) << c.name;
  }
}

// The content of the answer does not matter here: a group number, an empty parameter set and a
// failed request all end with the bonus off.
TEST_F(TallyRequestsTest, EveryDailyBonusAnswerSwitchesTheBonusOff) {
  for (const Reply& r : {Answer(R"({"parameters":{"actionABTest":1}})"),
                         Answer(R"({"parameters":{}})"), Reply{true}}) {
    ClearLog();
    SavedData::SaveBool("db_active", true);
    auto& client = RecordingAnalyticsClient::InstallNew();
    client.replies.push_back(r);
    Run(TallyRequestsUtils::DailyBonusRequest());
    EXPECT_EQ(client.decisionPoints, std::vector<std::string>{"Start_Game"});
    // The default is true, so a missing value would fail the check; only a saved false passes.
    EXPECT_FALSE(SavedData::LoadBool("db_active", true));
  }
  // The log is cleared in each round, so at this point it holds just the last one, the failed
  // request.
  EXPECT_TRUE(LogContains("[TallyRequestsUtils:DailyBonusRequest] failed"));
}

TEST_F(TallyRequestsTest, TheABGroupIsSavedFromTheAnswer) {
  // The saved group before and after one request. An empty "before" means that nothing is saved
  // yet; "after" is filled in every row, which the unconditional read below relies on.
  struct Case {
    const char* name;
    std::optional<Reply> reply;  // none: the client is not started
    std::optional<int> before;
    std::optional<int> after;
  };
  // A number or numeric text is saved as the group. A missing or failed answer, or one too large
  // for an int such as 1e30, replaces the earlier 2 with 0. An error answer or a client that is
  // not started keeps the 2, and 0 is written only where nothing was saved.
  const std::vector<Case> cases = {
      {"number", Answer(R"({"parameters":{"actionABTest":2}})"), std::nullopt, 2},
      {"text", Answer(R"({"parameters":{"actionABTest":"1"}})"), 2, 1},
      {"missing", Answer(R"({"parameters":{"other":1}})"), 2, 0},
      {"beyond an int", Answer(R"({"parameters":{"actionABTest":1e30}})"), 2, 0},
      {"failure", Reply{true}, 2, 0},
      {"error", Reply{false, true, std::nullopt}, 2, 2},
      {"not started, saved", std::nullopt, 2, 2},
      {"not started, none", std::nullopt, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    // All cases share one store, so the group left by the previous case has to go first.
    SavedData::RemoveData("abtest");
    if (c.before) SavedData::SaveInt("abtest", *c.before);
    auto& client = RecordingAnalyticsClient::InstallNew();
    client.started = c.reply.has_value();
    if (c.reply) client.replies.push_back(*c.reply);
    Run(TallyRequestsUtils::ActionABTestRequest());
    // Checked apart from the value because a group is saved in every case, even when no request
    // could be made.
    ASSERT_TRUE(SavedData::HasData("abtest")) << c.name;
    EXPECT_EQ(SavedData::LoadInt("abtest", -1), *c.after) << c.name;
  }
  EXPECT_TRUE(LogContains("[TallyRequestsUtils:ActionABTestRequest] 1 1"));
}

// With group 1 already saved, no decision point is requested. The cases after it start without a
// group and differ in what they leave behind.
TEST_F(TallyRequestsTest, TheABCDGroupIsAskedOnlyWhileNoneIsSaved) {
  auto& client = RecordingAnalyticsClient::InstallNew();
  SavedData::SaveInt("abcdtest", 1);
  Run(TallyRequestsUtils::ActionABCDTestRequest());
  EXPECT_TRUE(client.decisionPoints.empty());
  struct Case {
    Reply reply;
    std::optional<int> saved;
  };
  // A missing parameter and a failed request both save group 0, which ends the asking. An error
  // answer saves nothing, so a later call still finds no group and can ask again.
  for (const Case& c : {Case{Answer(R"({"parameters":{"actionABTest":3}})"), 3},
                        Case{Answer(R"({"parameters":{}})"), 0}, Case{Reply{true}, 0},
                        Case{Reply{false, true, std::nullopt}, std::nullopt}}) {
    SavedData::RemoveData("abcdtest");
    auto& fresh = RecordingAnalyticsClient::InstallNew();
    fresh.replies.push_back(c.reply);
    Run(TallyRequestsUtils::ActionABCDTestRequest());
    EXPECT_EQ(fresh.decisionPoints, std::vector<std::string>{"ABCD_TEST"});
    // Tells a saved 0 from no group at all, which a load with a default of 0 could not do.
    EXPECT_EQ(SavedData::HasData("abcdtest"), c.saved.has_value());
    if (c.saved) EXPECT_EQ(SavedData::LoadInt("abcdtest", -1), *c.saved);
  }
}

TEST_F(TallyRequestsTest, TwoRequestsRunSideBySideWithTheirOwnFlags) {
  auto& client = RecordingAnalyticsClient::InstallNew();
  // The replies are queued in the order in which the routines start below, so each routine gets
  // the answer that holds its own parameter.
  client.replies.push_back(Answer(R"({"parameters":{"optionName":"false"}})"));
  client.replies.push_back(Answer(R"({"parameters":{"actionABTest":2}})"));
  Centinelas::setShowVideos(true);
  auto a = engine::Runtime::StartGlobalRoutine(TallyRequestsUtils::VideoViewerRequest());
  auto b = engine::Runtime::StartGlobalRoutine(TallyRequestsUtils::ActionABTestRequest());
  // Both routines have to finish within the same three frames, which shows that neither waits on
  // state belonging to the other.
  Step(3);
  EXPECT_TRUE(a.done());
  EXPECT_TRUE(b.done());
  EXPECT_FALSE(Centinelas::ShowVideos());
  EXPECT_EQ(SavedData::LoadInt("abtest", 0), 2);
}

// --- A/B testing ----------------------------------------------------------------------------

class ABTestingTest : public coverline::testing::EngineTest {};

TEST_F(ABTestingTest, OnlyGroupTwoGetsTheChangedValuesAndEveryGroupLogs) {
  for (int group : {0, 1, 2}) {
    // Each group needs untouched state, so the fixture is taken down and set up again inside the
    // test. The first round undoes the framework's own set-up, and the framework's final tear-down
    // matches the last one here.
    EngineTest::TearDown();
    SetUp();
    SavedData::SaveInt("abtest", group);
    // A value other than the 15 in the log line below, so an overwrite would show.
    SavedData::SaveInt("drebg", 20);
    ABTestingUtils::ApplyABTest_111_CombatLevel();
    ABTestingUtils::ApplyABTest_110_prizescrates();
    ABTestingUtils::ApplyABTest_116_DoubleCratesSpeed();
    ABTestingUtils::ApplyABTest_124();
    const bool changed = group == 2;
    EXPECT_EQ(Centinelas::aditionalCombatLevelRequired(), changed ? 10 : 0) << group;
    EXPECT_EQ(Centinelas::aditionalCombatLevelRequiredPartTwo(), changed ? 5 : 0);
    // The defaults passed here stand for the unchanged game: groups 0 and 1 read 100 and 1 when
    // nothing was saved, while group 2 has 200 and 3.
    EXPECT_EQ(SavedData::LoadInt("cceg", 100), changed ? 200 : 100);
    EXPECT_EQ(SavedData::LoadInt("mct", 1), changed ? 3 : 1);
    EXPECT_EQ(SavedData::HasData("docbg"), changed);
    EXPECT_EQ(SavedData::LoadInt("drebg", 0), 20) << "written only when absent";
    EXPECT_TRUE(LogContains("[test]: aclr = " + std::to_string(changed ? 10 : 0)));
    // This line and the two after it are expected with the same text in every group; only the one
    // for aclr follows the group.
    EXPECT_TRUE(LogContains("[test]: mct = 2"));
    EXPECT_TRUE(LogContains("[test]: docbg = 1"));
    EXPECT_TRUE(LogContains("[test]: drebg = 15"));
  }
}

TEST_F(ABTestingTest, TicketsShrinkOnlyForEarlyRanksWithTheirFirstCaps) {
  struct Case {
    int group, rank, cap, expectedCap;
  };
  // Only group 2 with 400 rank points and a cap of 5 shrinks to 3. Each other row changes one
  // condition: 600 points, a cap of 7, or group 1.
  for (const Case& c :
       {Case{2, 600, 5, 5}, Case{2, 400, 5, 3}, Case{2, 400, 7, 7}, Case{1, 400, 5, 5}}) {
    EngineTest::TearDown();
    SetUp();
    SavedData::SaveInt("rankpoints", c.rank);
    SavedData::SaveInt("player_MAXtickets", c.cap);
    ABTestingUtils::apply_abtestfortickets(c.group);
    EXPECT_EQ(SavedData::LoadInt("player_MAXtickets", 5), c.expectedCap) << c.rank << " " << c.cap;
    // When the cap shrinks, the current tickets, the current cap and the event cap have to follow
    // it to 3.
    if (c.expectedCap == 3) {
      EXPECT_EQ(SavedData::LoadInt("player_tickets", 0), 3);
      EXPECT_EQ(SavedData::LoadInt("player_CurrentMAXtickets", 0), 3);
      EXPECT_EQ(SavedData::LoadInt("player_MAXeventtickets", 0), 3);
    }
  }
}

TEST_F(ABTestingTest, TheABCDGroupsSetChaptersLowTierAndVideos) {
  struct Case {
    int group;
    DataChaptersUtils::UnlockType unlock;
    bool lowTier;
    // The video switch after the call, having been turned off before it.
    bool videosAfterOff;
  };
  using U = DataChaptersUtils::UnlockType;
  // Groups 2 and 3 unlock with gold, while groups 1 and 3 keep the low tier and turn videos on.
  // Group 3 thus combines both changes and group 0 has neither.
  for (const Case& c : {Case{0, U::NONE, false, false}, Case{1, U::NONE, true, true},
                        Case{2, U::GOLD, false, false}, Case{3, U::GOLD, true, true}}) {
    EngineTest::TearDown();
    SetUp();
    // No group expects this type, so a call that left the saved one alone would fail in every row.
    SavedData::SaveInt("ch_ut", static_cast<int>(U::IAP));
    Centinelas::setShowVideos(false);
    Centinelas::setLowTierCountry(true);
    ABTestingUtils::ApplyABCDTestResult(c.group);
    EXPECT_EQ(SavedData::LoadInt("abcdtest", -1), c.group);
    EXPECT_EQ(DataChaptersUtils::UnlockingType(), c.unlock) << "a saved type is overwritten";
    EXPECT_EQ(Centinelas::LowTierCountry(), c.lowTier) << c.group;
    EXPECT_EQ(Centinelas::ShowVideos(), c.videosAfterOff) << c.group;
  }
  EngineTest::TearDown();
  SetUp();
  // The overload without an argument takes its group from this saved value. No unlock type is
  // saved, so the gold read at the end comes from the group.
  SavedData::SaveInt("abcdtest", 2);
  ABTestingUtils::ApplyABCDTestResult();
  EXPECT_FALSE(DataChaptersUtils::HasUnlockingType()) << "without a saved type nothing is saved";
  EXPECT_EQ(DataChaptersUtils::UnlockingType(), U::GOLD);
}

}  // namespace
