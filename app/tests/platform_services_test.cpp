// The mission's end reaches the achievements through its hook, installed after every reset: a
// signed-in player's met achievements of the game's list are unlocked there.

#include <gtest/gtest.h>

#include "core/coroutine_wrapper.h"
#include "core/saved_data.h"
#include "core/singleton.h"
#include "missions/runtime/mission_hooks.h"
#include "platform/game_services/game_services.h"
#include "services/platform/achievements_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

class PlatformServicesTest : public coverline::testing::EngineTest {};

TEST_F(PlatformServicesTest, TheMissionsEndChecksTheAchievementsOfTheGamesList) {
  const auto& check = IMission::hooks().checkAchievements;
  ASSERT_TRUE(check) << "installed after the reset";
  SavedData::SaveInt("stats_MW", 1);
  check();
  EXPECT_FALSE(SavedData::LoadBool("ACH_ach_first_victory_unlocked", false)) << "not signed in";

  AchievementsManager* manager = Singleton<AchievementsManager>::Instance();
  CoroutineWrapper<bool> auth(manager->AuthCoroutine(), manager);
  for (int i = 0; i < 300 && !auth.Done(); ++i) Step();
  ASSERT_TRUE(auth.Result() && *auth.Result()) << "the content's stand-in signs in";
  check();
  EXPECT_TRUE(SavedData::LoadBool("ACH_ach_first_victory_unlocked", false));
  EXPECT_FALSE(SavedData::LoadBool("ACH_ach_hundred_down_unlocked", false));
}

}  // namespace
