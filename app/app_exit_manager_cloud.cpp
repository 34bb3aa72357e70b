// The application manager's cloud flows: the storage set-up, the session lock, the local-or-cloud
// question, the synchronisations and the failure dialogs of a remote load. They are written
// against the storage facade's remote store; without one (this edition) each ends at its first
// step.

#include <optional>
#include <string>
#include <vector>

#include "app/app_exit_manager.h"
#include "app/cloud_steps.h"
#include "app/game_session.h"
#include "app/replace_save_dialog.h"
#include "app/syncing_notification.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/coroutine_wrapper.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "core/text_format.h"
#include "core/timed_yield_intruction.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "services/analytics/metricas.h"
#include "ui/dialogs/dialog_modal.h"
#include "ui/dialogs/error_ui.h"

namespace {

// Used both before a failed load is tried again and before the local-or-cloud question is asked
// again after a "No".
constexpr float kRetryDelaySeconds = 2;
// Waited after the readiness loop on both its outcomes, ready or given up.
constexpr float kStorageSettleSeconds = 2;
constexpr float kStorageReadySeconds = 10;
constexpr float kWaitSyncSeconds = 10;
constexpr const char* kTournamentFile = "tournament.json";
constexpr const char* kUsersFile = "users.json";

std::string T(std::string_view key) {
  return LoadLanguage::gettext(key);
}

// Shows one message and resumes the caller when it closes; with no dialog it returns at once. The
// texts are taken by value because the coroutine may still need them after the caller's
// temporaries are gone.
engine::Routine<> Tell(engine::Behaviour* owner, ErrorUI* dialog, std::string title,
                       std::string content, std::string button) {
  if (!dialog) co_return;
  CoroutineWrapper<bool> closed(
      dialog->ShowCoroutine(std::move(title), std::move(content), std::move(button)), owner);
  co_await closed;
}

// What differs between the failure loops of the progress file and of the card collection.
struct FailureKind {
  // Turns the load's result code into the sentence that opens the dialog's text.
  std::string (*loadingError)(int rc);
  const char* readErrorButton;
  const char* notification;  // the failed file's name on the save panel
};

}  // namespace

// --- storage set-up ---

engine::Routine<> AppExitManager::InitRemoteStorage() {
  StorageUtils::InitRemoteStorage();
  // A remote store that never gets ready would hold the caller for good: give up after 10 s, as
  // the start-up does, with the cloud off for this run.
  float left = kStorageReadySeconds;
  // Polls once per frame and subtracts the frame's duration, so the limit is measured in game
  // time: at 0.02 s a frame, the 10 s last about 500 frames.
  while (!StorageUtils::IsRemoteStorageReady()) {
    if (left <= 0) {
      engine::Debug::LogWarning("[AppExitManager:InitRemoteStorage] remote storage not ready");
      co_await engine::WaitSeconds(kStorageSettleSeconds);
      // Only the running state changes here; the stored "CLOUD_STORAGE" choice is not written, so
      // the next start can try again.
      StorageUtils::EnableCloudStorage(false);
      co_await Tell(this, Error(), T("CLOUD_ERROR"), T("CLOUD_SERVICE_TIMEOUT"), T("OK"));
      co_return;
    }
    left -= engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  co_await engine::WaitSeconds(kStorageSettleSeconds);
  // The general synchronisation runs before the player's stored choice is applied below, and its
  // result is not examined.
  if (StorageUtils::IsCloudStorageAvailable()) {
    CoroutineWrapper<SynchronizationState> sync(
        StorageUtils::GetRemoteDataSynchronizationCoroutine()(), this);
    co_await sync;
  }
  // The stored choice wins; when none is stored, the present availability serves as the default.
  StorageUtils::EnableCloudStorage(
      SavedData::LoadBool("CLOUD_STORAGE", StorageUtils::IsCloudStorageAvailable()));
}

// --- session lock ---

engine::Routine<> AppExitManager::CheckSession() {
  // Each pass tests the storage and downloads the save again, so RETRY judges the other device's
  // latest stamp and not the one read before the dialog.
  for (;;) {
    if (!StorageUtils::IsCloudStorageAvailable()) {
      engine::Debug::Log("Remote storage not available");
      co_return;
    }
    engine::Debug::Log("Synchronizing data...");
    engine::Debug::Log("Synchronization complete!");
    if (!SavedData::ExistRemoteSaveGame()) {
      engine::Debug::Log("No remote data");
      co_return;
    }
    SavedDataRequest req = co_await downloadProgressSaveGame();
    // The failure loop works on req by reference and may replace its content. The record lives in
    // this coroutine's frame, which lasts through the wait, so req holds the refreshed data
    // afterwards.
    CoroutineWrapper<bool> usable(handleProgressDownloadFailure(req), this);
    co_await usable;
    // Two cases end the flow: the wrapper finished without a result, or the result is false
    // because the load was given up.
    if (!usable.Result() || !*usable.Result()) co_return;

    const std::optional<GameSession> gs = GameSessionUtils::GetSessionFromData(req.state);
    // A remote save without a session stamp is held by nobody, so this device starts a session.
    if (!gs) {
      engine::Debug::Log("No session");
      GameSessionUtils::InitSession();
      co_return;
    }
    // The lock has its own device test, separate from the one CheckCloudSynchronization uses; the
    // two should not be swapped.
    if (GameSessionUtils::IsCurrentDeviceForLock(*gs)) {
      engine::Debug::Log("i'm the current session");
      GameSessionUtils::RenewSession();
      co_return;
    }
    // Has to come before Tell, which returns at once without a dialog, so the player would see no
    // message and the loop would not pause for an answer.
    EnsureErrorDialog();
    if (!GameSessionUtils::IsLive(*gs, engine::DeviceClock::UtcNow())) {
      engine::Debug::Log("Session expired!");
      co_return;
    }
    // The button only closes the message; the retry itself is the next pass of the loop.
    co_await Tell(this, Error(), T("SESSION INITIATED"),
                  TextFormat::Format(T("There's a session openend in {0}.Close the game in the "
                                       "other device and try again later"),
                                     gs->DeviceName()),
                  T("RETRY"));
  }
}

// --- local or cloud copy ---

engine::Routine<> AppExitManager::CheckCloudSynchronization() {
  if (!StorageUtils::IsCloudStorageAvailable()) {
    engine::Debug::Log("Remote storage not available");
    co_return;
  }
  engine::Debug::Log("Synchronizing data...");
  engine::Debug::Log("Synchronization complete!");
  // Both downloads finish before anything local changes, so a failed or abandoned load leaves the
  // progress and the cards as they were.
  std::optional<std::vector<SavedDataTuple>> progress;
  if (SavedData::ExistRemoteSaveGame()) {
    SavedDataRequest req = co_await downloadProgressSaveGame();
    CoroutineWrapper<bool> usable(handleProgressDownloadFailure(req), this);
    co_await usable;
    if (!usable.Result() || !*usable.Result()) co_return;
    engine::Debug::Log("[AppExitManager:CheckCloudSynchronization] progress downloaded!");
    progress = std::move(req.state);
  }
  std::optional<std::vector<CombinedDataCards>> deck;  // none: no remote collection
  if (LoadCartas::ExistRemoteSaveGame()) {
    DataCardsLoadingResult res = co_await downloadCards();
    CoroutineWrapper<bool> usable(handleCardsDownloadFailure(res), this);
    co_await usable;
    // Giving up on the cards ends the whole flow, even though the progress has already arrived:
    // the cloud progress is not taken on its own after a failed card load.
    if (!usable.Result() || !*usable.Result()) co_return;
    engine::Debug::Log("[AppExitManager:CheckCloudSynchronization] cards downloaded!");
    deck = std::move(res.state);
  }
  // An absent save and an empty one are treated alike: there is nothing to offer the player.
  if (!progress || progress->empty()) {
    engine::Debug::Log("[AppExitManager:CheckCloudSynchronization] no progress found!");
    co_return;
  }
  engine::Debug::Log("[AppExitManager:CheckCloudSynchronization] syncing savegame");
  const std::optional<GameSession> gs = GameSessionUtils::GetSessionFromData(*progress);
  if (!gs) {
    engine::Debug::Log("[AppExitManager:CheckCloudSynchronization] no session found!");
    co_return;
  }
  engine::Debug::Log("[AppExitManager:CheckCloudSynchronization] remote device: " +
                     gs->DeviceName());
  engine::Debug::Log("[AppExitManager:CheckCloudSynchronization] current device: " +
                     GameSessionUtils::GetCurrentDeviceName());
  // The remote save was last stamped by this device, so there is no foreign copy to choose and no
  // question is asked.
  if (GameSessionUtils::IsCurrentDeviceForSync(*gs)) co_return;

  // Stands in for a missing remote collection, so the dialog compares the local cards with an
  // empty list. It is a named object so that the choice below yields a reference and copies no
  // deck.
  const std::vector<CombinedDataCards> noCards;
  // Repeats both questions until the second is confirmed. A "No" there waits 2 s and starts over
  // with the first question, discarding the earlier choice.
  for (;;) {
    // The dialog is filled again on each pass, from the current local data and the copies
    // downloaded above.
    if (ReplaceSaveDialog* dialog = ReplaceDialog()) {
      dialog->SetSaveProgress(SavedData::datos(), *progress);
      dialog->SetSaveCards(LoadCartas::allyourcards(), deck ? *deck : noCards);
      dialog->SetTextDesciptions("Local", "Cloud");
    }
    const bool takeCloud =
        co_await cloudsteps::Ask(this, ReplaceDialog(), T("CLOUD SAVEGAME"),
                                 TextFormat::Format(T("SYNC_QUESTION"), gs->DeviceName()),
                                 T("Yes, synchronize it"), T("KEEP_MINE"));
    // The confirmation names the consequence of the choice just made: "RESP_SYNC" after taking the
    // cloud copy, "SYNC_KEEP" after keeping the local one.
    const bool sure =
        co_await cloudsteps::Ask(this, ModalDialog(), T("ARE YOU SURE?"),
                                 T(takeCloud ? "RESP_SYNC" : "SYNC_KEEP"), T("Yes"), T("No"));
    if (!sure) {
      co_await engine::WaitSeconds(kRetryDelaySeconds);
      continue;
    }
    // Keeping the local copy changes no data on either side; only the interaction is recorded.
    if (!takeCloud) {
      Metricas::AddUIInteraction("ReplaceSaveDialog", Centinelas::CurrentScreenName(), "cancel");
      co_return;
    }
    engine::Debug::Log("Synchronizing with cloud. Making a backup just in case..");
    // The backups keep the local progress and cards that the cloud copy replaces.
    SavedData::CreateBackup();
    LoadCartas::CreateBackup();
    if (SyncingNotification* panel = NotificationUI()) panel->ShowSyncing("Syncing");
    // Must follow the backups, which would otherwise hold the cloud copy, and precede the remote
    // save, which would otherwise send the progress the player chose to replace.
    SavedData::SetData(*progress);
    SavedData::saveAllDataRemote();
    // Without a remote collection the local one stays.
    if (deck) LoadCartas::SetDeck(*deck);
    LoadCartas::Save_TusCartas();
    Metricas::AddUIInteraction("ReplaceSaveDialog", Centinelas::CurrentScreenName(), "ok");
    Metricas::AddLoadGame();
    co_return;
  }
}

// --- synchronisations ---

engine::Routine<> AppExitManager::SynchronizeMaintainLocal() {
  // Shown directly, outside the count, and hidden the same way at the end, so shows that other
  // code has pending keep their count but lose the panel.
  SetConnectPanelActive(true);
  // The flag is shared through isCheckingCoherence and keeps two runs from overlapping. When it is
  // already raised, the work is skipped and the panel goes off after one frame.
  if (!checkingCoherence) {
    checkingCoherence = true;
    co_await InitRemoteStorage();
    co_await SynchronizeButKeepLocal();
    checkingCoherence = false;
  }
  co_await engine::NextFrame();
  if (engine::GameObject* panel = ConnectPanel.get()) panel->SetActive(false);
}

// Synchronises the progress and card files through the storage layer, without calling SetData or
// SetDeck, so the data in use is not replaced here. The results are not examined: a failed
// progress file does not keep the cards from being tried.
engine::Routine<> AppExitManager::SynchronizeButKeepLocal() {
  engine::Debug::Log("Synchronizing session...");
  if (!StorageUtils::IsCloudStorageAvailable()) {
    engine::Debug::Log("No cloud storage");
    co_return;
  }
  engine::Debug::Log("Synchronizing savegame");
  if (SavedData::ExistRemoteSaveGame()) {
    CoroutineWrapper<SynchronizationState> sync(
        StorageUtils::SynchronizeFileCoroutine(SavedData::kFileName), this);
    co_await sync;
  }
  engine::Debug::Log("Synchronizing cards");
  if (StorageUtils::ExistsRemote(LoadCartas::kFileName)) {
    CoroutineWrapper<SynchronizationState> sync(
        StorageUtils::SynchronizeFileCoroutine(LoadCartas::kFileName), this);
    co_await sync;
  }
}

// Takes over whichever remote parts are newer, without asking the player. Progress comes first,
// and giving up on it ends the flow before the cards are tried.
engine::Routine<> AppExitManager::SynchronizeSession() {
  engine::Debug::Log("Synchronizing session...");
  if (!StorageUtils::IsCloudStorageAvailable()) {
    engine::Debug::Log("No cloud storage");
    co_return;
  }
  engine::Debug::Log("Synchronizing savegame");
  SyncingNotification* panel = NotificationUI();
  if (panel) panel->ShowSyncing("Syncing");
  // Looks the panel up on each call, because the flow is suspended between its uses and the panel
  // may be gone by then.
  auto enqueue = [this](const char* name, bool ok) {
    if (SyncingNotification* p = NotificationUI()) p->EnqueueNotification(name, ok);
  };
  // Leaves the panel up while results are queued: with "Progress" just queued and no remote cards,
  // the panel stays so that the result can be seen.
  auto hideUnlessPending = [this] {
    if (SyncingNotification* p = NotificationUI(); p && !p->HasPendingNotifications()) p->Hide();
  };
  if (SavedData::ExistRemoteSaveGame()) {
    SavedDataRequest req = co_await downloadProgressSaveGame();
    CoroutineWrapper<bool> usable(handleProgressDownloadFailure(req), this);
    co_await usable;
    if (!usable.Result() || !*usable.Result()) {
      enqueue("Progress", false);
      co_return;
    }
    // An older remote save is ignored, and the step still reports success below, because the local
    // progress is then already the one to keep.
    if (SavedData::IsNewerThanCurrentSaveGame(req.state)) {
      SavedData::CreateBackup();
      // Moves the downloaded state out, so req.state must not be read after this line. The backup
      // comes first, while the local progress is still in place.
      SavedData::SetData(std::move(req.state));
    }
    enqueue("Progress", true);
  }
  engine::Debug::Log("Synchronizing cards");
  if (!LoadCartas::ExistRemoteSaveGame()) {
    hideUnlessPending();
    co_return;
  }
  DataCardsLoadingResult res = co_await downloadCards();
  CoroutineWrapper<bool> usable(handleCardsDownloadFailure(res), this);
  co_await usable;
  if (!usable.Result() || !*usable.Result()) {
    enqueue("Cards", false);
    co_return;
  }
  const std::optional<engine::DateTime> local = LoadCartas::LastModificationDate();
  auto text = [](const std::optional<engine::DateTime>& d) {
    return d ? d->ToString() : std::string("none");
  };
  engine::Debug::Log(std::string("[AppExitManager:SynchronizeSession] File: ") +
                     LoadCartas::kFileName + " Cloud Time: " + text(res.date) +
                     " Local Time: " + text(local));
  // The remote deck wins only with a date that is strictly later, or when the local one has no
  // date. Local 10:00 against remote 10:05 is replaced; equal dates, or a remote deck without a
  // date, keep the local cards.
  if (res.date && (!local || *local < *res.date)) {
    LoadCartas::CreateBackup();
    // The remote date is handed over with the deck, so the two stay together.
    LoadCartas::SetDeck(std::move(res.state), res.date);
  }
  enqueue("Cards", true);
  hideUnlessPending();
}

// Yields true only when the local file was overwritten. No cloud, no remote file, a failed
// synchronisation and an up-to-date local file all give false, so false does not mean an error.
engine::Routine<bool> AppExitManager::SynchronizeFile(const char* file, const char* startLog,
                                                      const char* successLog,
                                                      const char* failureLog) {
  engine::Debug::Log("Synchronizing session...");
  if (!StorageUtils::IsCloudStorageAvailable()) {
    engine::Debug::Log("No cloud storage");
    co_return false;
  }
  engine::Debug::Log(startLog);
  // Compares the text, not the pointers. The flag affects only which log lines are written.
  const bool tournament = std::string_view(file) == kTournamentFile;
  if (!StorageUtils::ExistsRemote(file)) {
    if (tournament) engine::Debug::Log("No remote tournaments");
    co_return false;
  }
  if (tournament) engine::Debug::Log("remote tournament exists");
  CoroutineWrapper<SynchronizationState> sync(StorageUtils::SynchronizeFileCoroutine(file), this);
  co_await sync;
  // A missing result is treated as a failure too, so the dates are compared only after a confirmed
  // success.
  if (!sync.Result() || *sync.Result() != SynchronizationState::SUCCESS) {
    engine::Debug::Log(failureLog);
    co_return false;
  }
  engine::Debug::Log(successLog);
  const std::optional<engine::DateTime> local = StorageUtils::GetLocalFileDate(file);
  // A missing local file is filled from the remote one; otherwise the remote date must be strictly
  // later, and equal dates change nothing. The answer is what the overwrite itself reports.
  if (!local || StorageUtils::GetRemoteFileDate(file) > *local)
    co_return StorageUtils::OverwriteLocalFile(file);
  co_return false;
}

engine::Routine<bool> AppExitManager::SynchronizeTournamentFile() {
  // Hands back the routine without awaiting it. The names and log texts are constants that last
  // for the whole program, so the pointers stay valid however late it runs.
  return SynchronizeFile(kTournamentFile, "Synchronizing tournaments",
                         "Synchronizing tournament with the cloud",
                         "Couldn't Synchronizing player tournament with the cloud");
}

engine::Routine<bool> AppExitManager::SynchronizeGeneratedUsers() {
  return SynchronizeFile(kUsersFile, "Synchronizing users", "Synchronizing users with the cloud",
                         "Couldn't Synchronizing users with the cloud");
}

engine::Routine<SavedDataRequest> AppExitManager::downloadProgressSaveGame() {
  return cloudsteps::DownloadProgress(this);
}

engine::Routine<DataCardsLoadingResult> AppExitManager::downloadCards() {
  return cloudsteps::DownloadCards(this);
}

// --- failure dialogs of a remote load ---

namespace {

// The shared loop: -1 tells and switches the cloud off for good, -2 offers RETRY (a new load
// after 2 s) or CONTINUE, -3 offers WAIT (up to 10 s more of the running synchronisation) or
// giving up with the cloud off for this run; 0 is usable. The dialogs are the manager's; the
// waits and the new loads (`download`, one of the shared cloud steps) run on `owner`.
template <class Record, class Fill>
engine::Routine<bool> HandleFailure(AppExitManager* m, engine::Behaviour* owner, Record& req,
                                    const FailureKind& kind, const char* timeOutSecondButton,
                                    engine::Routine<Record> (*download)(engine::Behaviour*),
                                    Fill fill) {
  // Every way round the loop judges req.rc again, so one kind of failure can turn into another: a
  // retry after -2 may come back as -3 and bring up the other dialog.
  for (;;) {
    switch (req.rc) {
      case -1: {
        // The save panel is told before the dialog opens, so the failure is queued without waiting
        // for the player to close the message.
        if (SyncingNotification* panel = m->NotificationUI())
          panel->EnqueueNotification(kind.notification, false);
        co_await Tell(
            owner, m->Error(), T("DATA_LOADING_ERROR"),
            TextFormat::Format("{0}. {1}", kind.loadingError(req.rc), T("CLOUD_ERROR_ACTION1")),
            T(kind.readErrorButton));
        StorageUtils::EnableCloudStorage(false);
        // Storing the choice makes this outcome last: InitRemoteStorage reads the same key at a
        // later start. The time-out case below leaves the key alone.
        SavedData::SaveBool("CLOUD_STORAGE", false);
        co_return false;
      }
      case -2: {
        const bool retry = co_await cloudsteps::Ask(
            owner, m->ModalDialog(), T("DATA_LOADING_ERROR"),
            TextFormat::Format("{0}. {1}", kind.loadingError(req.rc), T("CLOUD_ERROR_ACTION2")),
            T("RETRY"), T("CONTINUE"));
        // CONTINUE gives up this load only; cloud storage stays enabled, unlike in the other two
        // cases.
        if (!retry) co_return false;
        co_await engine::WaitSeconds(kRetryDelaySeconds);
        // Replaces the caller's record as a whole, so neither the old code nor the old state is
        // left behind.
        req = co_await download(owner);
        break;
      }
      case -3: {
        const bool wait = co_await cloudsteps::Ask(owner, m->ModalDialog(), T("CLOUD_ERROR"),
                                                   T("CLOUD_SERVICE_TOO_LONG"), T("WAIT"),
                                                   T(timeOutSecondButton));
        if (!wait) {
          StorageUtils::EnableCloudStorage(false);
          co_return false;
        }
        // Waits on the synchronisation that the record already carries and starts no new load.
        TimedYieldIntruction waitSync(req.sync, kWaitSyncSeconds);
        co_await waitSync;
        // Finished in time, the record is filled from the outcome and judged again. After a
        // time-out it is left untouched, so the code is still -3 and the same question returns:
        // each WAIT grants another 10 s.
        if (!waitSync.Timeout()) fill(req);
        break;
      }
      // Any other code, not just 0, counts as usable.
      default:
        co_return true;
    }
  }
}

}  // namespace

engine::Routine<bool> AppExitManager::handleProgressDownloadFailure(SavedDataRequest& req) {
  // The manager's own flows run the waits on the manager itself; callers with another owner use
  // the longer form.
  return handleProgressDownloadFailure(req, this, "CONTINUE_CLOUD_DISABLED");
}

engine::Routine<bool> AppExitManager::handleProgressDownloadFailure(
    SavedDataRequest& req, engine::Behaviour* owner, const char* timeOutSecondButton) {
  // Static because HandleFailure keeps a reference to it and goes on running after this function
  // has returned its routine; a local value would be gone by then.
  static const FailureKind kind{&SavedData::GetLocalizedLoadingError, "OK", "Progress"};
  // The download and the fill step must belong to the same record type as req; the template ties
  // the download to it.
  return HandleFailure(this, owner, req, kind, timeOutSecondButton, &cloudsteps::DownloadProgress,
                       &SavedData::FillRemoteDataRequest);
}

engine::Routine<bool> AppExitManager::handleCardsDownloadFailure(DataCardsLoadingResult& req) {
  return handleCardsDownloadFailure(req, this, "CONTINUE_CLOUD_DISABLED");
}

engine::Routine<bool> AppExitManager::handleCardsDownloadFailure(DataCardsLoadingResult& req,
                                                                 engine::Behaviour* owner,
                                                                 const char* timeOutSecondButton) {
  // Static for the same reason as the progress kind. The cards differ in the error texts, in the
  // read error's button, "CONTINUE" instead of "OK", and in the name queued on the panel.
  static const FailureKind kind{&LoadCartas::GetLocalizedLoadingError, "CONTINUE", "Cards"};
  return HandleFailure(this, owner, req, kind, timeOutSecondButton, &cloudsteps::DownloadCards,
                       &LoadCartas::FillRemoteDataRequest);
}
