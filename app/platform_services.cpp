// Installs, after every engine reset, the platform services' steps of the mission's start and end
// (missions/runtime/mission_hooks.h): the recording of play by the mission scene's TW_SharePlay
// (dropped and started at the start, handed to the result screens), and the achievements,
// evaluated once the result screen shows; and what the local notifications' planners read of the
// game: the free crate's wait, the player's tournament record, the campaign map's chapter
// waiting to unlock and the timed events' notification lists.

#include "core/singleton.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "meta/economy/crates_stack.h"
#include "meta/tournaments/data_events_list.h"
#include "meta/tournaments/player_data.h"
#include "missions/runtime/mission_hooks.h"
#include "services/platform/achievements_manager.h"
#include "services/platform/notifications_utils.h"
#include "services/platform/tw_share_play.h"
#include "ui/campaign/canvas_ui_missions.h"
#include "ui/canvas_ui_final.h"

namespace {

TW_SharePlay* SceneRecorder() {
  return engine::FindObjectOfType<TW_SharePlay>();
}

void InstallMissionHooks() {
  IMission::Hooks& h = IMission::hooks();
  h.hasRecorder = [] { return SceneRecorder() != nullptr; };
  h.discardRecording = [] {
    if (TW_SharePlay* recorder = SceneRecorder()) recorder->DiscardRecording();
  };
  h.startRecording = [] {
    if (TW_SharePlay* recorder = SceneRecorder()) recorder->StartRecording();
  };
  h.giveRecorderTo = [](CanvasUIFinal& screen) {
    if (!screen.SharePlay) screen.SharePlay = SceneRecorder();
  };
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
  const auto source = [](const DataEvent& e) {
    return EventNotificationSource{e.Title, e.SecondsToOpenFromInstall, e.duracionChapter,
                                   static_cast<int>(e.list_chapters.size())};
  };
  r.eventOpened = [source]() -> std::optional<EventNotificationSource> {
    if (!EventLocalNotificationUtils::CurrentOpened) return std::nullopt;
    return source(*EventLocalNotificationUtils::CurrentOpened);
  };
  r.eventsPending = [source] {
    std::vector<EventNotificationSource> pending;
    for (const DataEvent& e : EventLocalNotificationUtils::Pending) pending.push_back(source(e));
    return pending;
  };
}

const bool kInstalled = [] {
  engine::Runtime::AddAfterResetHook(&InstallMissionHooks);
  engine::Runtime::AddAfterResetHook(&InstallNotificationReaders);
  return true;
}();

}  // namespace
