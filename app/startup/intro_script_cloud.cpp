// The start-up's own cloud checks: the session lock, the choice a first install is offered when
// a save already waits in the cloud, and the comparison a returning player who shares the save
// between devices gets; with the failure dialogs of a remote load and the routines nothing in
// the start-up calls. Each check ends at once while no remote store is available. The dialogs
// are the application manager's.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_exit_manager.h"
#include "app/cloud_steps.h"
#include "app/game_session.h"
#include "app/replace_save_dialog.h"
#include "app/startup/intro_script.h"
#include "app/syncing_notification.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/coroutine_wrapper.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "core/text_format.h"
#include "core/timed_yield_intruction.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "services/analytics/metricas.h"
#include "ui/dialogs/dialog_modal.h"
#include "ui/dialogs/error_ui.h"

namespace {

// Pause after a refused confirmation before the questions come back, and after RETRY in
// handleSyncFailure.
constexpr float kAskAgainSeconds = 2;
constexpr float kWaitSyncSeconds = 10;
constexpr const char* kReplaceSaveDialog = "ReplaceSaveDialog";

std::string T(std::string_view key) {
  return LoadLanguage::gettext(key);
}

// Null while there is no application manager; the two helpers below then do nothing, so the cloud
// steps go on without a panel.
SyncingNotification* Notifications() {
  AppExitManager* manager = AppExitManager::Instance();
  return manager ? manager->NotificationUI() : nullptr;
}

void Enqueue(const char* file, bool success) {
  if (SyncingNotification* panel = Notifications()) panel->EnqueueNotification(file, success);
}

void ShowSyncing(const char* text) {
  if (SyncingNotification* panel = Notifications()) panel->ShowSyncing(text);
}

}  // namespace

// --- the failure dialogs of a remote load ---

engine::Routine<bool> introScript::handleProgressDownloadFailure(SavedDataRequest& req) {
  // Without the manager there is no dialog to ask with, so the result code alone decides: rc 0
  // lets the caller use the record, rc -1 makes it give up. The record is held by reference across
  // the wait, so the caller has to keep it alive, as the checks below do with their locals.
  AppExitManager* manager = AppExitManager::Instance();
  if (!manager) co_return req.rc >= 0;
  co_return co_await manager->handleProgressDownloadFailure(req, this, "CONTINUE");
}

engine::Routine<bool> introScript::handleCardsDownloadFailure(DataCardsLoadingResult& req) {
  AppExitManager* manager = AppExitManager::Instance();
  if (!manager) co_return req.rc >= 0;
  co_return co_await manager->handleCardsDownloadFailure(req, this, "CONTINUE");
}

// Not a coroutine itself: it hands back the routine made by cloudsteps, and the caller awaits that
// one.
engine::Routine<SavedDataRequest> introScript::downloadProgressSaveGame() {
  return cloudsteps::DownloadProgress(this);
}

engine::Routine<DataCardsLoadingResult> introScript::downloadCards() {
  return cloudsteps::DownloadCards(this);
}

// --- session lock ---

engine::Routine<> introScript::CheckSession() {
  AppExitManager* manager = AppExitManager::Instance();
  for (;;) {
    // Asked again on every round, so a store that became unavailable while the dialog was open
    // ends the lock instead of holding the player in it.
    if (!StorageUtils::IsCloudStorageAvailable() || !SavedData::ExistRemoteSaveGame()) co_return;
    // A new download per round is what gives RETRY its meaning: the stamp judged below is the one
    // the cloud holds now, not the one read before the dialog.
    SavedDataRequest req = co_await downloadProgressSaveGame();
    if (!co_await handleProgressDownloadFailure(req)) co_return;
    const std::optional<GameSession> gs = GameSessionUtils::GetSessionFromData(req.state);
    // A save without a stamp names no device to wait for, so it cannot lock the start.
    if (!gs) co_return;
    if (GameSessionUtils::IsCurrentDeviceForLock(*gs)) co_return;
    if (!GameSessionUtils::IsLive(*gs, engine::DeviceClock::UtcNow())) {
      engine::Debug::Log("[introScript:CheckSession] the other device's session has expired");
      co_return;
    }
    ErrorUI* panel = manager ? manager->Error() : nullptr;
    // Without a panel the player could not be told why the start waits, so the lock is skipped.
    if (!panel) co_return;
    // The wrapper runs the dialog's routine on this component and lets the loop wait for it. Once
    // the dialog is closed the whole check starts over; a live stamp of another device is the one
    // case that stays in the loop.
    CoroutineWrapper<bool> closed(
        panel->ShowCoroutine(T("SESSION INITIATED"),
                             TextFormat::Format(T("There's a session openend in {0}.Close the "
                                                  "game in the other device and try again later"),
                                                gs->DeviceName()),
                             T("RETRY")),
        this);
    co_await closed;
  }
}

// --- first install: a save waiting in the cloud ---

engine::Routine<> introScript::AskForCloudSavegameCoroutine() {
  if (!StorageUtils::IsCloudStorageAvailable() || !SavedData::ExistRemoteSaveGame()) co_return;
  SavedDataRequest req = co_await downloadProgressSaveGame();
  if (!co_await handleProgressDownloadFailure(req)) co_return;
  // Progress and cards are both fetched before the first question, so a load given up here ends
  // the check before this routine has replaced anything, and either answer finds both halves at
  // hand.
  DataCardsLoadingResult cards = co_await downloadCards();
  if (!co_await handleCardsDownloadFailure(cards)) co_return;
  AppExitManager* manager = AppExitManager::Instance();
  DialogModal* confirmation = manager ? manager->ModalDialog() : nullptr;
  ReplaceSaveDialog* replace = manager ? manager->ReplaceDialog() : nullptr;
  if (!replace) co_return;

  const std::optional<GameSession> remote = GameSessionUtils::GetSessionFromData(req.state);
  // Used for the dialog's text alone; the test for a shared save below looks at `remote` itself.
  const std::string device = remote ? remote->DeviceName() : std::string("UNKNOWN");
  // Two answers end the loop: taking the cloud's save, or confirming the new game. "Start New
  // Game" followed by "No" waits 2 s and asks the first question again.
  for (;;) {
    replace->SetSaveProgress(SavedData::datos(), req.state);
    replace->SetSaveCards(LoadCartas::allyourcards(), cards.state);
    replace->SetTextDesciptions("Local", "Cloud");
    const bool takeCloud = co_await cloudsteps::Ask(
        this, replace, T("CLOUD SAVEGAME"), TextFormat::Format(T("NEWGAME_SAVEGAME"), device),
        T("Yes, synchronize it"), T("Start New Game"));
    if (takeCloud) {
      // Shown before the first report is queued: EnqueueNotification opens a hidden panel with the
      // text it last had, and ShowSyncing is ignored once the panel is open.
      ShowSyncing("Syncing");
      Enqueue("Progress", true);
      // Comes before the comparison below, which takes this device's id from GetLastSession.
      GameSessionUtils::InitSession();
      // A cloud save without a stamp came from a device this one cannot name: it counts as
      // shared, so that later starts compare the two.
      const bool shared =
          !remote || remote->DeviceId() != GameSessionUtils::GetLastSession().DeviceId();
      // The flag is set after the cloud's entries are put in the store and before the save, so
      // that the saved copy carries it even when the downloaded one did not.
      SavedData::SetData(req.state);
      if (shared) SavedData::SaveBool("multidevice", true);
      SavedData::saveAllDataRemote();
      Enqueue("Cards", true);
      LoadCartas::SetDeck(cards.state);
      LoadCartas::Save_TusCartas();
      Metricas::AddUIInteraction(kReplaceSaveDialog, Centinelas::CurrentScreenName(), "ok");
      Metricas::AddLoadGame();
      firstinstall = false;
      co_return;
    }
    const bool sure = co_await cloudsteps::Ask(
        this, confirmation, T("ARE YOU SURE?"),
        T("The same game in the cloud will be overwritten. Are you sure?"), T("Yes"), T("No"));
    if (sure) {
      // The cloud's save and collection are kept in the backup files before the new game
      // replaces them in the cloud.
      SavedData::CreateBackup(req.state);
      LoadCartas::CreateBackup(cards.state);
      ShowSyncing("Saving");
      // Saves the new game's store over the cloud's copy, so it has to stay behind the two
      // backups.
      SavedData::saveAllDataRemote();
      LoadCartas::Save_TusCartas();
      Metricas::AddUIInteraction(kReplaceSaveDialog, Centinelas::CurrentScreenName(), "cancel");
      co_return;
    }
    co_await engine::WaitSeconds(kAskAgainSeconds);
  }
}

// --- returning player sharing the save: local or cloud ---

engine::Routine<> introScript::CheckCloudSynchronization() {
  if (!StorageUtils::IsCloudStorageAvailable()) co_return;
  // An empty optional means that the cloud has no progress save, which is not the same as a save
  // that loaded without entries.
  std::optional<std::vector<SavedDataTuple>> progress;
  if (SavedData::ExistRemoteSaveGame()) {
    SavedDataRequest req = co_await downloadProgressSaveGame();
    if (!co_await handleProgressDownloadFailure(req)) co_return;
    progress = std::move(req.state);
  }
  std::vector<CombinedDataCards> deck;
  if (LoadCartas::ExistRemoteSaveGame()) {
    DataCardsLoadingResult cards = co_await downloadCards();
    if (!co_await handleCardsDownloadFailure(cards)) co_return;
    deck = std::move(cards.state);
  }
  // Cards alone cannot start the comparison: the stamp that names the other device is in the
  // progress data.
  if (!progress) co_return;
  const std::optional<GameSession> gs = GameSessionUtils::GetSessionFromData(*progress);
  // IsLive is not asked here, unlike in CheckSession: this check is about whose stamp is last, not
  // about whether that device is still playing.
  if (!gs || GameSessionUtils::IsCurrentDeviceForSync(*gs)) co_return;
  AppExitManager* manager = AppExitManager::Instance();
  DialogModal* confirmation = manager ? manager->ModalDialog() : nullptr;
  ReplaceSaveDialog* replace = manager ? manager->ReplaceDialog() : nullptr;
  if (!replace) co_return;

  for (;;) {
    replace->SetSaveProgress(SavedData::datos(), *progress);
    replace->SetSaveCards(LoadCartas::allyourcards(), deck);
    replace->SetTextDesciptions("Local", "Cloud");
    const bool takeCloud =
        co_await cloudsteps::Ask(this, replace, T("CLOUD SAVEGAME"),
                                 TextFormat::Format(T("SYNC_QUESTION"), gs->DeviceName()),
                                 T("Yes, synchronize it"), T("KEEP_MINE"));
    // Both choices are confirmed, each with its own text: keeping the local save gives takeCloud
    // false and "SYNC_KEEP", taking the cloud's gives "RESP_SYNC". A "No" to either brings the
    // first question back after 2 s.
    const bool sure =
        co_await cloudsteps::Ask(this, confirmation, T("ARE YOU SURE?"),
                                 T(takeCloud ? "RESP_SYNC" : "SYNC_KEEP"), T("Yes"), T("No"));
    if (!sure) {
      co_await engine::WaitSeconds(kAskAgainSeconds);
      continue;
    }
    if (!takeCloud) co_return;  // the local save stays as it is
    // The backups keep the local progress and cards that the cloud's replace.
    SavedData::CreateBackup();
    // Both backups must come before SetData and SetDeck, which put the cloud's data in place of
    // what they keep.
    LoadCartas::CreateBackup();
    ShowSyncing("Syncing");
    SavedData::SetData(*progress);
    SavedData::saveAllDataRemote();
    LoadCartas::SetDeck(deck);
    LoadCartas::Save_TusCartas();
    Metricas::AddUIInteraction(kReplaceSaveDialog, Centinelas::CurrentScreenName(), "ok");
    Metricas::AddLoadGame();
    co_return;
  }
}

// --- routines the start-up does not call ---

engine::Routine<> introScript::SynchronizeSession() {
  if (AppExitManager* manager = AppExitManager::Instance()) co_await manager->SynchronizeSession();
}

engine::Routine<> introScript::synchronizeTournamentsData() {
  AppExitManager* manager = AppExitManager::Instance();
  if (!manager || !StorageUtils::IsCloudStorageAvailable()) co_return;
  // Each file is taken from the cloud only when the cloud's copy is the newer.
  co_await manager->SynchronizeTournamentFile();
  co_await manager->SynchronizeGeneratedUsers();
}

engine::Routine<> introScript::AskForCloudStorageCoroutine() {
  AppExitManager* manager = AppExitManager::Instance();
  DialogModal* question = manager ? manager->ModalDialog() : nullptr;
  // No dialog means no answer, so the setting is left as it was.
  if (!question) co_return;
  const bool use =
      co_await cloudsteps::Ask(this, question, "CLOUD USAGE",
                               "This game uses the cloud for sharing the savegame between "
                               "devices. Do you want to use it?",
                               "Yes", "No");
  // The answer goes to two places: the switch in StorageUtils, and the store, which keeps it with
  // the saved data.
  StorageUtils::EnableCloudStorage(use);
  SavedData::SaveBool("CLOUD_STORAGE", use);
}

// `sync` is a reference used across several waits, so the wrapper must outlive this routine. A
// TIME_OUT answered with WAIT is the one case that goes round the loop again.
engine::Routine<> introScript::handleSyncFailure(CoroutineWrapper<SynchronizationState>& sync) {
  AppExitManager* manager = AppExitManager::Instance();
  DialogModal* question = manager ? manager->ModalDialog() : nullptr;
  for (;;) {
    // Read afresh each round, since the synchronization may have moved on during the wait:
    // TIME_OUT at first, then FAILED after WAIT, leads to the second dialog. Without a result the
    // routine ends and asks nothing.
    const SynchronizationState* state = sync.Result();
    if (!state) co_return;
    if (*state == SynchronizationState::TIME_OUT) {
      const bool wait = co_await cloudsteps::Ask(
          this, question, T("CLOUD_ERROR"), T("CLOUD_SERVICE_TOO_LONG"), T("WAIT"), T("CONTINUE"));
      if (!wait) co_return;
      // Waits on the same synchronization again, with 10 s as the limit, instead of starting
      // another one.
      TimedYieldIntruction waiting(sync, kWaitSyncSeconds);
      co_await waiting;
      continue;
    }
    if (*state == SynchronizationState::FAILED) {
      const bool retry = co_await cloudsteps::Ask(
          this, question, "SYNCHRONIZATION ERROR",
          "Can't synchronize your account. Check your network settings and try again", T("RETRY"),
          T("CONTINUE"));
      if (retry) {
        co_await engine::WaitSeconds(kAskAgainSeconds);
      } else {
        StorageUtils::EnableCloudStorage(false);
        SavedData::SaveBool("CLOUD_STORAGE", false);
      }
    }
    co_return;
  }
}
