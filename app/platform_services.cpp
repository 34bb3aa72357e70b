// Installs, after every engine reset, the platform services' steps of the mission's end
// (missions/runtime/mission_hooks.h): the achievements, evaluated once the result screen shows;
// and what the local notifications' planners read of the game: the free crate's wait, the
// player's tournament record and the campaign map's chapter waiting to unlock.

#include "core/singleton.h"
#include "engine/core/runtime.h"
#include "meta/economy/crates_stack.h"
#include "meta/tournaments/player_data.h"
#include "missions/runtime/mission_hooks.h"
#include "services/platform/achievements_manager.h"
#include "services/platform/notifications_utils.h"
#include "ui/campaign/canvas_ui_missions.h"

namespace {

void InstallMissionHooks() {
  IMission::hooks().checkAchievements = [] {
    if (AchievementsManager* achievements = Singleton<AchievementsManager>::Instance())
      achievements->CheckAchievements();
  };
}

void InstallNotificationReaders() {
  NotificationReaders& r = NotificationsUtils::readers();
  r.crateSeconds = [] { return CratesStack::CurrentCrateTime(); };
  r.crateStartDate = [] { return CratesStack::CurrentCrateStartDate(); };
  r.tournamentRewardsPending = [] { return PlayerDataHelper::HasTournamentPendingRewards(); };
  r.tournamentEntered = [] { return PlayerDataHelper::LastTournamentPlayed(); };
  r.pendingChapter = [] { return CanvasUIMissions::PendingChapter.Ch; };
  r.pendingChapterUnlock = [] { return CanvasUIMissions::PendingChapter.UnlockTime; };
}

const bool kInstalled = [] {
  engine::Runtime::AddAfterResetHook(&InstallMissionHooks);
  engine::Runtime::AddAfterResetHook(&InstallNotificationReaders);
  return true;
}();

}  // namespace
