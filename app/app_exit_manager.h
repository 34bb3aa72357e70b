#pragma once
// AppExitManager: the application manager, one persistent object ("AppExitManager", kept across
// scenes) made on first use. It owns what every screen shares: the question dialog
// ("CentinelasPrefabs/GenericDialogUICanvas"), the replace-save dialog, the error dialog
// ("CentinelasPrefabs/ CanvasUIError"), made hidden when it wakes, the two save panels, and the
// connecting panel
// ("CentinelasPrefabs/CanvasUIConnectPopoup"), which counts its shows and hides only when every
// show has been matched, and which every scene change hides. IsNativePopupOnForeground is raised
// by the purchase and video flows while a pop-up of the platform is in front.
//
// Focus: losing it schedules the local notifications, renews the session stamp (outside
// "intro", while no resume check runs) and navigates to the background screen; regaining it
// clears the notifications, navigates back and, outside "intro" and "BenchMark", starts the
// resume check CheckCoherence. The check does its work only outside a mission and after an
// absence of 5 minutes or more: the cloud session and synchronisation checks when the save is
// shared between devices, the clock check, the timed benefits, the engagement request, the
// pending rewards and the upper bar's badges (app_exit_manager_focus.cpp).
//
// The cloud flows (app_exit_manager_cloud.cpp) are written against the storage facade's remote
// store; this edition installs none, so each of them ends at its first step.

#include <functional>

#include "core/cards/combined_data_cards.h"
#include "core/saved_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/platform/date_time.h"

namespace engine {
class GameObject;
}
class DialogModal;
class ErrorUI;
class ReplaceSaveDialog;
class SyncingNotification;
struct TimeRequestResponse;

// What the resume and clock checks call of the game around the manager. The game's own after
// every engine reset; tests put recording doubles in their place.
struct AppExitNeighbours {
  std::function<bool()> inMission;
  // The internet clock, with a time limit and without.
  std::function<engine::Routine<TimeRequestResponse>(float timeout)> internetTimeWithin;
  std::function<engine::Routine<TimeRequestResponse>()> internetTime;
  // The timed benefits, in the order the check refreshes them (refreshSubscription: the store
  // subscription's daily step and boosts).
  std::function<void()> clearAllActiveBoosts, checkVip, checkAdvancedUsers, checkDailyBonusBoost,
      refreshSubscription, checkCustomSubscription;
  std::function<engine::Routine<>()> videoViewerRequest;
  // The upper bar of the scene and the pending rewards.
  std::function<bool()> hasUpperBar, upperBarCanHandleBack, canCollectPendingRewards;
  std::function<void()> upperBarCleanUI, showPendingRewards, checkEquipoNotifications,
      checkNotifFreeCrates;
  // The player back into the tournament when the tournament screen shows it.
  std::function<void()> reenterTournament;
};

class AppExitManager : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "AppExitManager";
  static constexpr const char* kConnectPanel = "CentinelasPrefabs/CanvasUIConnectPopoup";
  static constexpr const char* kModalDialog = "CentinelasPrefabs/GenericDialogUICanvas";
  static constexpr const char* kErrorDialog = "CentinelasPrefabs/CanvasUIError";
  static constexpr const char* kReplaceDialog = "CentinelasPrefabs/CanvasUIReplaceSaveDialog";
  static constexpr const char* kRemoteNotification = "CentinelasPrefabs/CanvasUISaveNotification";
  static constexpr const char* kLocalNotification =
      "CentinelasPrefabs/CanvasUISaveNotificationLocal";
  // The absence after which regaining focus checks the game again (minutes, fractions count).
  static constexpr double kResumeCheckMinutes = 5;
  static constexpr float kInternetTimeOutSeconds = 10;
  // Clock jumps: against the internet clock at start-up and on resume.
  static constexpr double kStartClockToleranceMinutes = 1;
  static constexpr double kResumeClockToleranceMinutes = 5;

  // The live manager, made when there is none.
  static AppExitManager* Instance();
  static bool IsNativePopupOnForeground();
  static void setIsNativePopupOnForeground(bool inFront);
  static AppExitNeighbours& neighbours();

  DialogModal* ModalDialog() const;
  ReplaceSaveDialog* ReplaceDialog() const;
  ErrorUI* Error() const;
  SyncingNotification* NotificationUI() const;
  SyncingNotification* NotificationUILocal() const;

  // Adds one to the count and shows the panel.
  void ShowConnectingPanel();
  // Takes one from the count; at 1 or less the count becomes 0 and the panel hides.
  void HideConnectingPanel();
  int connectingCount() const { return connectings; }
  bool isConnectingPanelShown() const;

  // The clock checks: against the internet clock (a jump above 1 minute), and against a given
  // answer of it (above 5 minutes); offline, a device clock earlier than the last save is a
  // jump. A jump counts in Centinelas::TimeTravels and shows "TIME_TRAVELLER" until closed.
  engine::Routine<> CheckTime();
  engine::Routine<> CheckTime(TimeRequestResponse internetTime);
  // The resume check; started by the focus handling only.
  engine::Routine<> CheckCoherence();
  // Renews the session stamp, then saves the active cards, the store and the collection locally.
  void Save();

  bool isCheckingCoherence() const { return checkingCoherence; }
  engine::DateTime bgTime() const { return BgTime; }

  // --- cloud flows (this edition installs no remote store) ---
  engine::Routine<> InitRemoteStorage();
  // The session lock: waits in its dialog while another device played the save in the last 30 s.
  engine::Routine<> CheckSession();
  // The local-or-cloud question, when the remote save was last stamped by another device.
  engine::Routine<> CheckCloudSynchronization();
  engine::Routine<> SynchronizeMaintainLocal();
  engine::Routine<> SynchronizeButKeepLocal();
  engine::Routine<> SynchronizeSession();
  // Yield true when the local file was replaced by a newer remote copy.
  engine::Routine<bool> SynchronizeTournamentFile();
  engine::Routine<bool> SynchronizeGeneratedUsers();
  engine::Routine<SavedDataRequest> downloadProgressSaveGame();
  engine::Routine<DataCardsLoadingResult> downloadCards();
  // The failure dialogs of a remote load: yield true when the (refreshed) record can be used.
  engine::Routine<bool> handleProgressDownloadFailure(SavedDataRequest& req);
  engine::Routine<bool> handleCardsDownloadFailure(DataCardsLoadingResult& req);
  // The same loops for another component (the cloud menu, the start-up): its waits and reloads
  // run on `owner`, and a time-out's second button is the text of `timeOutSecondButton`.
  engine::Routine<bool> handleProgressDownloadFailure(SavedDataRequest& req,
                                                      engine::Behaviour* owner,
                                                      const char* timeOutSecondButton);
  engine::Routine<bool> handleCardsDownloadFailure(DataCardsLoadingResult& req,
                                                   engine::Behaviour* owner,
                                                   const char* timeOutSecondButton);

  engine::Ref<engine::GameObject> ConnectPanel;
  engine::Ref<DialogModal> modalDialog;
  engine::Ref<ReplaceSaveDialog> replaceDialog;
  engine::Ref<ErrorUI> error;
  engine::Ref<SyncingNotification> notificationUIRemote;
  engine::Ref<SyncingNotification> notificationUILocal;

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;
  static void describe(engine::TypeBuilder<AppExitManager>& t);

 private:
  engine::Routine<> CheckTime(TimeRequestResponse internetTime, double toleranceMinutes);
  engine::Routine<> ShowTimeTraveller();
  engine::Routine<bool> SynchronizeFile(const char* file, const char* startLog,
                                        const char* successLog, const char* failureLog);
  void EnsureErrorDialog();
  void SetConnectPanelActive(bool on);

  engine::DateTime BgTime = engine::DateTime::MinValue();
  bool checkingCoherence = false;
  int connectings = 0;
  int sceneListener_ = -1;
  bool registered_ = false;
};
