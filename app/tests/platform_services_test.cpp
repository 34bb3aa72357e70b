// The mission's end reaches the achievements through its hook, installed after every reset: a
// signed-in player's met achievements of the game's list are unlocked there. A chapter's mission
// records its play through the scene's recorder when the player asked for it. The local
// notifications' planners read the game's crate wait, tournament record and pending chapter.

#include <gtest/gtest.h>

#include "core/coroutine_wrapper.h"
#include "core/saved_data.h"
#include "core/singleton.h"
#include "devtools/main_job.h"
#include "engine/core/game_object.h"
#include "engine/platform/device_clock.h"
#include "meta/economy/crates_stack.h"
#include "meta/tournaments/player_data.h"
#include "missions/runtime/mission_hooks.h"
#include "missions/runtime/mission_temp_data.h"
#include "platform/game_services/game_services.h"
#include "platform/recorder/screen_recorder.h"
#include "services/platform/achievements_manager.h"
#include "services/platform/notifications_utils.h"
#include "services/platform/tw_share_play.h"
#include "tests/support/engine_fixture.h"
#include "ui/campaign/canvas_ui_missions.h"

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

TEST_F(PlatformServicesTest, AMissionRecordsItsPlayOnlyWhenThePlayerAskedForIt) {
  for (const bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "asked" : "not asked");
    RestartEngine();
    auto* recorder = static_cast<LocalScreenRecorder*>(&ScreenRecorder::Get());
    MissionTempData::RecordGame = asked;
    MainJobOptions options;
    options.seed = 7;
    options.frames = 660;  // 11 s: the bot started the mission at 8 s; it is not over yet
    const MainJobResult r = PlayMainJob(options);
    ASSERT_TRUE(r.loaded);
    const TW_SharePlay* share = engine::FindObjectOfType<TW_SharePlay>();
    ASSERT_TRUE(share) << "the chapter scene carries its recorder";
    EXPECT_GE(recorder->discards, 1) << "the start drops any recording";
    EXPECT_EQ(recorder->starts, asked ? 1 : 0);
    EXPECT_EQ(share->IsRecording(), asked);
  }
  MissionTempData::RecordGame = false;
}

TEST_F(PlatformServicesTest, TheNotificationPlannersReadTheGamesCrateTournamentAndChapter) {
  SavedData::LoadAllData();
  const NotificationReaders& r = NotificationsUtils::readers();
  ASSERT_TRUE(r.crateSeconds && r.tournamentEntered && r.pendingChapter) << "installed";
  EXPECT_EQ(r.crateSeconds(), CratesStack::CurrentCrateTime());
  EXPECT_EQ(r.crateStartDate(), CratesStack::CurrentCrateStartDate());
  PlayerDataHelper::SetPlayerEntry(3, engine::DeviceClock::UtcNow());
  PlayerDataHelper::SetPendingRewards(true);
  EXPECT_EQ(r.tournamentEntered(), 3);
  EXPECT_TRUE(r.tournamentRewardsPending());
  const engine::DateTime unlock = engine::DeviceClock::Now().AddHours(3);
  CanvasUIMissions::PendingChapter = {2, unlock};
  const std::vector<PlannedNotification> chapter = NotificationsUtils::PlanChapter();
  ASSERT_EQ(chapter.size(), 1u);
  EXPECT_EQ(chapter[0].text, "Chapter 2 is open: play it now!");
  EXPECT_EQ(chapter[0].time, unlock);
  CanvasUIMissions::PendingChapter = {};
}

}  // namespace
