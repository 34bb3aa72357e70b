// Achievements: each comparison against the saved counter, the check unlocking and granting
// each met achievement once and only while signed in, the game's own list, the sign-in with its
// time limit through the game-services stand-in, and the reconciliation with the services' list.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/coroutine_wrapper.h"
#include "core/saved_data.h"
#include "core/singleton.h"
#include "engine/core/game_object.h"
#include "platform/game_services/game_services.h"
#include "services/platform/achievement_utils.h"
#include "services/platform/achievements_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

using C = ComparisonTypeEnum;

// Only these four fields are filled. The id goes into ID_Android, and the saved flag's name is
// built from it: "wins" gives ACH_wins_unlocked.
AchievementData Ach(const std::string& id, const std::string& counter, int quantity, C c) {
  AchievementData a;
  a.ID_Android = id;
  a.VariableToCheck = counter;
  a.Quantity = quantity;
  a.Comparison = c;
  return a;
}

class AchievementsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto local = std::make_unique<LocalGameServices>();
    // Set before the install, so that a settings file can't replace the answer and the half-second
    // delay the tests count on.
    local->readConfiguration = false;
    local->delaySeconds = 0.5f;
    // The raw pointer is taken before the move, because afterwards local is null and the installed
    // services own the object. The tests change the answer and read the counters through it.
    services = local.get();
    GameServices::Install(std::move(local));
    manager = Singleton<AchievementsManager>::Instance();
  }
  // Signs in through the manager and waits for the answer.
  bool SignIn() {
    CoroutineWrapper<bool> auth(manager->AuthCoroutine(), manager);
    // The bound of 600 steps makes a sign-in that never ends fail the test instead of hanging it.
    for (int i = 0; i < 600 && !auth.Done(); ++i) Step();
    // No result yet counts as a failed sign-in, so the result is tested before it is dereferenced.
    return auth.Result() && *auth.Result();
  }
  LocalGameServices* services = nullptr;
  AchievementsManager* manager = nullptr;
};

TEST_F(AchievementsTest, EachComparisonReadsTheSavedCounterAsASignedInteger) {
  // A counter never saved reads as 0, so it is below 1 and not at least 1. The row with -1 below 0
  // holds only for signed numbers, since read as unsigned -1 would be the largest value. The last
  // row uses a value outside the comparisons: it is not met, although 0 equals 0.
  const struct {
    C comparison;
    int quantity;
    std::optional<int> saved;  // none: the counter was never saved
    bool met;
  } cases[] = {
      {C::GE, 10, 10, true},
      {C::GT, 10, 10, false},
      {C::EQ, 10, 10, true},
      {C::LE, 10, 10, true},
      {C::LT, 10, 10, false},
      {C::LT, 1, std::nullopt, true},
      {C::GE, 1, std::nullopt, false},
      {C::GT, -5, -3, true},
      {C::LT, 0, -1, true},
      {static_cast<C>(7), 0, 0, false},
  };
  for (const auto& c : cases) {
    // Without this the value saved by the row before would still be there for the rows that need
    // an unsaved counter.
    SavedData::RemoveData("stats_X");
    if (c.saved) SavedData::SaveInt("stats_X", *c.saved);
    EXPECT_EQ(AchievementUtils::CheckCompletion(Ach("a", "stats_X", c.quantity, c.comparison)),
              c.met)
        << static_cast<int>(c.comparison) << " " << c.quantity;
  }
}

TEST_F(AchievementsTest, TheCheckUnlocksAndGrantsEachMetAchievementOnceWhileSignedIn) {
  auto list = std::make_shared<AchievementList>();
  // "wins" needs at least 1 and gets it below. "kills" needs more than 99 and its counter is never
  // saved, so it stays locked.
  list->Achs = {Ach("wins", "stats_MW", 1, C::GE), Ach("kills", "stats_ED", 99, C::GT)};
  manager->achs = list;
  SavedData::SaveInt("stats_MW", 1);
  // The counter already meets "wins" here, so the missing sign-in alone holds the unlock back.
  manager->CheckAchievements();
  EXPECT_FALSE(AchievementUtils::IsUnlocked(list->Achs[0])) << "not signed in: nothing";

  ASSERT_TRUE(SignIn());
  manager->CheckAchievements();
  // The second check finds the flag already set, so the log must still hold a single grant.
  manager->CheckAchievements();
  EXPECT_TRUE(SavedData::LoadBool("ACH_wins_unlocked", false));
  EXPECT_FALSE(SavedData::LoadBool("ACH_kills_unlocked", false));
  EXPECT_EQ(CountLog("Granting achievement: wins"), 1u);

  manager->ResetAchievements();
  EXPECT_FALSE(AchievementUtils::IsUnlocked(list->Achs[0]));
}

TEST_F(AchievementsTest, TheGamesListHoldsEachComparisonOnceAndIsTheManagersOwn) {
  std::shared_ptr<AchievementList> list = AchievementUtils::LoadAchievements();
  ASSERT_TRUE(list);
  // Compares the two pointers, not the contents: loading hands out the very list the manager
  // holds.
  EXPECT_EQ(manager->achs, list);
  std::vector<int> comparisons;
  std::vector<std::string> ids;
  for (const AchievementData& a : list->Achs) {
    comparisons.push_back(static_cast<int>(a.Comparison));
    // Counted before the id is added, so an id never matches itself and a duplicate shows at its
    // second appearance.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), a.ID()), 0) << a.ID();
    ids.push_back(a.ID());
    EXPECT_FALSE(a.VariableToCheck.empty()) << a.ID();
  }
  std::sort(comparisons.begin(), comparisons.end());
  // After sorting, the values must be exactly 0 to 4. This also fixes the size of the list: a
  // sixth achievement fails here whatever its comparison is.
  EXPECT_EQ(comparisons, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(AchievementsTest, ASignInAnswersWithinItsTimeAndARepeatedOneIsRefused) {
  EXPECT_EQ(manager->UserID(), "");
  CoroutineWrapper<bool> first(manager->AuthCoroutine(), manager);
  // Started while the first is still waiting for its answer. It must finish with false at once,
  // before any frame is stepped.
  CoroutineWrapper<bool> second(manager->AuthCoroutine(), manager);
  EXPECT_TRUE(second.Finished());
  EXPECT_FALSE(*second.Result());
  EXPECT_TRUE(LogContains("Ignoring repeated call to Authenticate().", engine::LogLevel::Warning));
  for (int i = 0; i < 120 && !first.Done(); ++i) Step();
  ASSERT_TRUE(first.Finished());
  EXPECT_TRUE(*first.Result());
  // The refused call never reached the services.
  EXPECT_EQ(services->signIns, 1);
  EXPECT_TRUE(LogContains("AuthCoroutine Result: True"));
  EXPECT_EQ(manager->UserID(), "Player");
  EXPECT_EQ(manager->UserUID(), "local-player");
}

TEST_F(AchievementsTest, ASignInWithoutAnswerEndsFalseAtItsLimitAndMayBeTriedAgain) {
  services->answer = LocalGameServices::Answer::Never;
  CoroutineWrapper<bool> auth(manager->AuthCoroutine(1.0f), manager);
  // With a limit of one second, the sign-in must still be waiting after 30 steps and must have
  // ended after 70 in all.
  Step(30);
  EXPECT_FALSE(auth.Done());
  Step(40);
  ASSERT_TRUE(auth.Finished());
  EXPECT_FALSE(*auth.Result());
  // Were this flag left set, the next sign-in would be refused as a repeated one and the second
  // half of the test could not run.
  EXPECT_FALSE(manager->mAuthenticating);
  EXPECT_TRUE(LogContains("AuthCoroutine Result: False"));

  services->answer = LocalGameServices::Answer::Failed;
  EXPECT_FALSE(SignIn());
  // One is the sign-in that got no answer, the other the one that failed.
  EXPECT_EQ(services->signIns, 2) << "the running flag was cleared";
  EXPECT_TRUE(LogContains("Failed to authenticate"));
}

TEST_F(AchievementsTest, TheServicesListIsReconciledWithTheLocalFlags) {
  auto list = std::make_shared<AchievementList>();
  list->Achs = {Ach("local_only", "x", 0, C::GE), Ach("remote_only", "x", 0, C::GE)};
  manager->achs = list;
  ASSERT_TRUE(SignIn());
  AchievementUtils::Unlock(list->Achs[0]);
  // The two sides disagree in opposite directions: local_only is unlocked here but not on the
  // services, remote_only is complete on the services but was not unlocked by the test.
  manager->ProcessLoadedAchievements({{"local_only", false}, {"remote_only", true}});
  EXPECT_TRUE(AchievementUtils::IsUnlocked(list->Achs[1])) << "completed on the services";
  // An assertion, because the lines below index into the reports.
  ASSERT_GE(services->reported.size(), 3u);
  EXPECT_EQ(services->reported[0].id, "local_only");
  EXPECT_EQ(services->reported[0].progress, 100);
  EXPECT_TRUE(LogContains("Got 2 achievements!"));
  EXPECT_TRUE(LogContains("Achievement granted!"));
}

TEST_F(AchievementsTest, TheStandInsSettingsComeFromItsFile) {
  // An instance of its own, apart from the installed one, so these settings don't touch the other
  // services object.
  LocalGameServices local;
  local.ApplyConfiguration(R"({"answer": "failed", "delaySeconds": 3, "playerName": "Ana"})",
                           "test.json");
  EXPECT_EQ(local.answer, LocalGameServices::Answer::Failed);
  EXPECT_EQ(local.delaySeconds, 3.0f);
  EXPECT_EQ(local.playerName, "Ana");
  // An unknown answer, a negative delay, a delay far above what a float can hold and a delay given
  // as text. In the last three the answer itself is valid, so its staying Failed shows that a file
  // is taken whole or not at all.
  for (const char* bad : {R"({"answer": "maybe"})", R"({"answer": "never", "delaySeconds": -1})",
                          R"({"answer": "never", "delaySeconds": 1e300})",
                          R"({"answer": "never", "delaySeconds": "2"})"}) {
    SCOPED_TRACE(bad);
    // Each bad file has to log its own error; one left from the file before would satisfy the
    // check.
    ClearLog();
    local.ApplyConfiguration(bad, "bad.json");
    EXPECT_EQ(local.answer, LocalGameServices::Answer::Failed) << "a bad file changes nothing";
    EXPECT_EQ(local.delaySeconds, 3.0f);
    EXPECT_TRUE(LogContains("bad.json", engine::LogLevel::Error));
  }
}

}  // namespace
