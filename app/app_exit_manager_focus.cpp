// The application manager's focus handling, resume check, clock checks and save.

#include <string>

#include "app/app_exit_manager.h"
#include "app/game_session.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/coroutine_wrapper.h"
#include "core/internet_reachability.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "meta/cards/active_card_list.h"
#include "services/platform/notifications_utils.h"
#include "ui/dialogs/error_ui.h"

namespace {

// Gives an empty name when no scene is active. Empty differs from "intro", so OnApplicationFocus
// then behaves as in an ordinary scene.
std::string ActiveSceneName() {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}

// The hooks in AppExitNeighbours are optional: one that is not set is skipped.
template <class F, class... A>
void Call(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}

// An unset hook counts as "no". Without inMission, for instance, CheckCoherence goes on as if no
// mission were running.
template <class F>
bool Ask(const F& f) {
  return f && f();
}

}  // namespace

// Losing focus stamps BgTime, from which CheckCoherence later measures the absence. While a check
// is running, checkingCoherence blocks both a second check and the session renewal.
void AppExitManager::OnApplicationFocus(bool hasFocus) {
  const std::string scene = ActiveSceneName();
  if (hasFocus) {
    NotificationsUtils::ClearNotifications();
    Centinelas::Navigate(Centinelas::PreviousScreen());
    if (scene != "intro" && scene != "BenchMark" && !checkingCoherence)
      StartRoutine(CheckCoherence());
    return;
  }
  BgTime = engine::DeviceClock::Now();
  NotificationsUtils::CreateNotifications();
  if (scene != "intro" && !checkingCoherence) GameSessionUtils::RenewSession();
  Centinelas::Navigate(Centinelas::SCREENS::background);
}

// The flag is raised before the first wait, so focus changes during the waits see it. Each exit
// must lower it again, or later resumes would skip the check.
engine::Routine<> AppExitManager::CheckCoherence() {
  const engine::DateTime now = engine::DeviceClock::Now();
  const double elapsedMinutes = (now - BgTime).TotalMinutes();
  engine::Debug::Log("[AppExitManager:CheckCoherence] Before:" + BgTime.ToString());
  engine::Debug::Log("[AppExitManager:CheckCoherence] Now:" + now.ToString());
  engine::Debug::Log("[AppExitManager:CheckCoherence] Elapsed minutes: " +
                     std::to_string(elapsedMinutes));
  checkingCoherence = true;
  const AppExitNeighbours& n = neighbours();
  if (Ask(n.inMission) || elapsedMinutes < kResumeCheckMinutes) {
    checkingCoherence = false;
    co_return;
  }
  if (!ConnectPanel) engine::Debug::Log("[AppExitManager:CheckCoherence]NO CONNECT POPUP");
  ShowConnectingPanel();
  // With a native popup in front, the cloud, clock, boost and reward steps are skipped, but the
  // notification hooks and the tournament re-entry below still run.
  if (!IsNativePopupOnForeground()) {
    if (SavedData::LoadBool("multidevice", false)) {
      co_await InitRemoteStorage();
      co_await CheckSession();
      co_await CheckCloudSynchronization();
    }
    engine::Debug::Log("[AppExitManager] getting the internet time");
    // Starts as "no internet", so a missing hook or a request without a result makes CheckTime
    // fall back to the save date.
    TimeRequestResponse answer{false, engine::DeviceClock::UtcNow()};
    if (n.internetTimeWithin) {
      CoroutineWrapper<TimeRequestResponse> time(n.internetTimeWithin(kInternetTimeOutSeconds),
                                                 this);
      co_await time;
      if (const TimeRequestResponse* r = time.Result()) answer = *r;
    }
    // Waits until a time traveller dialog, if shown, is closed; only then do the boost, VIP and
    // subscription hooks run.
    co_await CheckTime(answer);
    Call(n.clearAllActiveBoosts);
    Call(n.checkVip);
    Call(n.checkAdvancedUsers);
    Call(n.checkDailyBonusBoost);
    Call(n.refreshSubscription);
    Call(n.checkCustomSubscription);
    if (answer.internet && n.videoViewerRequest) co_await n.videoViewerRequest();
    // The scene is read again because it may have changed during the waits above.
    if (ActiveSceneName() == "main" && Ask(n.hasUpperBar) && Ask(n.upperBarCanHandleBack) &&
        Ask(n.canCollectPendingRewards)) {
      engine::Debug::Log("PendingRewards showed, let's clean the ui");
      Call(n.upperBarCleanUI);
      Call(n.showPendingRewards);
    }
  }
  if (Ask(n.hasUpperBar)) {
    Call(n.checkEquipoNotifications);
    Call(n.checkNotifFreeCrates);
  }
  HideConnectingPanel();
  Call(n.reenterTournament);
  checkingCoherence = false;
}

// The variant with its own request and the start tolerance; CheckCoherence passes in an answer it
// already has and gets the resume tolerance.
engine::Routine<> AppExitManager::CheckTime() {
  engine::Debug::Log(
      "[AppExitManager:CheckTime] Checking if the player is playing with the local clock");
  TimeRequestResponse answer{false, engine::DeviceClock::UtcNow()};
  if (const AppExitNeighbours& n = neighbours(); n.internetTime) {
    CoroutineWrapper<TimeRequestResponse> time(n.internetTime(), this);
    co_await time;
    if (const TimeRequestResponse* r = time.Result()) answer = *r;
  }
  co_await CheckTime(answer, kStartClockToleranceMinutes);
}

engine::Routine<> AppExitManager::CheckTime(TimeRequestResponse internetTime) {
  return CheckTime(internetTime, kResumeClockToleranceMinutes);
}

// Online, a difference in either direction counts. Offline, only a device clock earlier than the
// last save does; with no save date either, nothing is flagged.
engine::Routine<> AppExitManager::CheckTime(TimeRequestResponse internetTime,
                                            double toleranceMinutes) {
  const engine::DateTime utcNow = engine::DeviceClock::UtcNow();
  bool jump = false;
  if (internetTime.internet) {
    engine::Debug::Log("internet time: " + internetTime.time.ToString());
    engine::Debug::Log("UTC Now: " + utcNow.ToString());
    const double minutes = (utcNow - internetTime.time).TotalMinutes();
    // Takes the absolute value: with a tolerance of 5, a device 7 minutes behind gives -7, so 7 >
    // 5 is a jump. Exactly 5 passes.
    jump = (minutes < 0 ? -minutes : minutes) > toleranceMinutes;
  } else if (const std::optional<engine::DateTime> saved = SavedData::GetCurrentSaveDate()) {
    engine::Debug::Log("Savegame time: " + saved->ToString());
    engine::Debug::Log("UTC Now: " + utcNow.ToString());
    jump = utcNow < *saved;
  }
  if (jump) {
    // Counted before the dialog, so the jump is recorded even when ShowTimeTraveller finds no
    // dialog to show.
    Centinelas::setTimeTravels(Centinelas::TimeTravels() + 1);
    co_await ShowTimeTraveller();
  }
  engine::Debug::Log("[AppExitManager:CheckTime] done!");
}

// Ends only when the player closes the dialog, which holds up the awaiting CheckTime and its
// caller.
engine::Routine<> AppExitManager::ShowTimeTraveller() {
  ErrorUI* dialog = Error();
  if (!dialog) co_return;
  CoroutineWrapper<bool> closed(dialog->ShowCoroutine(LoadLanguage::gettext("TIME_TRAVELLER_TITLE"),
                                                      LoadLanguage::gettext("TIME_TRAVELLER_TEXT"),
                                                      LoadLanguage::gettext("OK")),
                                this);
  co_await closed;
}

void AppExitManager::Save() {
  GameSessionUtils::RenewSession();
  ActiveCardList::SaveInfoToDisk();
  SavedData::saveAllDataLocal();
  LoadCartas::Save_TusCartas_local();
}
