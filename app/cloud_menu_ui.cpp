/*
 * Drives the cloud-save screen by redrawing everything from the stores: Refresh reads the current
 * settings and local save, and with the cloud on starts loadRemoteSavegame to fill in the remote
 * half. The switches and buttons change a store or start a routine, and the longer flows end in
 * Refresh again, so the widgets hold no state of their own. Upload shares uploadPanelShown_ with
 * OnFileWritten and HideUploadPanelLater, and whichever of those two comes first takes the panel
 * down. Download synchronizes both files before AdoptDownload parses them and replaces the local
 * data. The FileWritten listener captures this object, so it must be removed before the object
 * goes.
 */
#include "app/cloud_menu_ui.h"

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/app_exit_manager.h"
#include "app/cloud_steps.h"
#include "app/replace_save_dialog.h"
#include "app/syncing_notification.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/check_music.h"
#include "core/coroutine_wrapper.h"
#include "core/load_language.h"
#include "core/musicmenu.h"
#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "core/text_format.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "services/analytics/metricas.h"
#include "ui/dialogs/dialog_modal.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

std::string T(std::string_view key) {
  return LoadLanguage::gettext(key);
}

// This helper and the ones below skip a link that resolves to null, so a layout without one of the
// widgets still gets the rest of its refresh.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}

// For links to components, which are shown through the object that owns them. A link to a
// GameObject matches both forms equally well, and the compiler then prefers the plain function
// above, so UnactiveImage goes there while UploadState comes here.
template <class C>
void SetShown(const engine::Ref<C>& component, bool shown) {
  if (C* c = component.get()) c->gameObject()->SetActive(shown);
}

void SetClickable(const engine::Ref<engine::Button>& button, bool on) {
  if (engine::Button* b = button.get()) b->SetInteractable(on);
}

// The local save's date: the store's "timestamp", else the save file's modification date.
std::string LocalDateText() {
  if (const std::optional<engine::DateTime> date = SavedData::GetCurrentSaveDate())
    return GameStateUI::DateText(*date);
  return SavedData::LocalSaveModificationDate();
}

// May be null, so the flows test the pointer before they touch a panel.
AppExitManager* Manager() {
  return AppExitManager::Instance();
}

// Without a manager the dialog passed on is null and the shared Ask answers false, so upload,
// download and reset all end as if the player had declined. The texts travel by value because the
// question outlives the caller's temporaries.
engine::Routine<bool> Ask(engine::Behaviour* owner, std::string title, std::string text,
                          std::string first, std::string second) {
  AppExitManager* manager = Manager();
  return cloudsteps::Ask(owner, manager ? manager->ModalDialog() : nullptr, std::move(title),
                         std::move(text), std::move(first), std::move(second));
}

// Moves the local backups aside under a dated name, so that the loaders do not fall back to
// them; they stay in the data folder.
void KeepBackupsAside() {
  // Taken once, ahead of the loop, so that both backups of one reset carry the same suffix and can
  // be recognised as a pair. It has a resolution of one second.
  const std::string stamp = engine::DeviceClock::Now().ToString("yyyyMMdd-HHmmss");
  for (const char* file : {SavedData::kBackupFileName, LoadCartas::kBackupFileName}) {
    // A missing backup is normal, for example on a young save, and is passed over without an
    // error.
    if (!StorageUtils::ExistsLocal(file)) continue;
    const std::string aside = fmt::format("{}.reset-{}", file, stamp);
    if (StorageUtils::ReplaceLocal(file, aside))
      engine::Debug::Log(fmt::format("[CloudMenuUI] the backup {} is kept as {}", file, aside));
    else
      engine::Debug::LogError(fmt::format("[CloudMenuUI] could not keep the backup {}", file));
  }
}

}  // namespace

void CloudMenuUI::Awake() {
  // The remote storage has to be set up before the next line asks for it. With "use_gpg" off this
  // step is skipped, and if there is then no storage no listener is added and the id keeps its -1.
  if (SavedData::LoadBool("use_gpg", true)) StorageUtils::InitRemoteStorage();
  if (StorageUtilsImpl* remote = StorageUtils::RemoteStorage())
    fileWrittenListener_ = remote->FileWritten.AddListener(
        [this](std::string file, bool success) { OnFileWritten(file, success); });
}

void CloudMenuUI::OnDestroy() {
  // An id of 0 or more means a listener is registered; -1 means none, either because Awake found
  // no storage or because Reset has already removed it.
  if (StorageUtilsImpl* remote = StorageUtils::RemoteStorage(); remote && fileWrittenListener_ >= 0)
    remote->FileWritten.RemoveListener(fileWrittenListener_);
  fileWrittenListener_ = -1;
}

// Both arguments are ignored: a failed write ends the upload's wait just as a successful one does.
// Clearing the flag makes a pending HideUploadPanelLater return without touching the panel.
void CloudMenuUI::OnFileWritten(const std::string& /*file*/, bool /*success*/) {
  Refresh();
  uploadPanelShown_ = false;
  if (AppExitManager* manager = Manager()) manager->HideConnectingPanel();
}

void CloudMenuUI::Show() {
  // Drops the request left by a download of an earlier visit, so ReloadScene answers only for this
  // one.
  reloadScene = false;
  Metricas::AddUIInteraction("storage", Centinelas::CurrentScreenName(), "info");
  // Must come before Refresh, which reads the remote save only while the object is active in the
  // hierarchy.
  gameObject()->SetActive(true);
  Refresh();
  // Looked up on the first show and kept; if the bar is not there yet, the next show tries again.
  if (!UIUpper) UIUpper = CanvasUIUpper::instance();
  if (CanvasUIUpper* bar = UIUpper.get()) bar->show_backButton(this);
}

void CloudMenuUI::Hide() {
  gameObject()->SetActive(false);
}

// Lowers the counter that the back protocol reads and sets through BacksCounter and
// setBacksCounter. Hide alone leaves the counter as it is, so a way out that counts as a back step
// must come through here.
void CloudMenuUI::OnBack() {
  --counter;
  Hide();
}

// Leaves by way of the bar's back step when a bar is known, rather than by hiding directly, so
// that the back handling is not bypassed. Hide is the fallback when Show found no bar.
void CloudMenuUI::Close() {
  if (CanvasUIUpper* bar = UIUpper.get())
    bar->Back();
  else
    Hide();
}

void CloudMenuUI::Refresh() {
  // A placeholder until loadRemoteSavegame puts the remote date in; with the cloud off, or when
  // the remote read fails, it stays.
  SetText(LastSyncDate, T("LAST SYNCHRONIZATION: --"));
  const bool available = StorageUtils::IsCloudStorageAvailable();
  // Set without notification because this only mirrors the stored state. A notifying set could run
  // CloudToogle_Change, which synchronizes and then refreshes again.
  if (engine::Toggle* toggle = CloudToogle.get()) toggle->SetIsOnWithoutNotify(available);
  SetShown(UnactiveImage, !available);
  const bool shared = SavedData::LoadBool("multidevice", false);
  SetShown(MultideviceInfo, available);
  if (engine::Toggle* toggle = MultideviceToggle.get()) toggle->SetIsOnWithoutNotify(shared);
  SetShown(MultideviceDisableImg, !shared);
  SetText(MultideviceToggleLbl, T("SHARED_SAVEGAME"));
  // Both branches below must set these two, since the last line joins them without a test.
  const char* colour = nullptr;
  const char* state = nullptr;
  if (available) {
    if (GameStateUI* upload = UploadState.get()) {
      upload->SetProgress(SavedData::datos());
      upload->SetCards(LoadCartas::allyourcards());
    }
    SetShown(UploadState, true);
    SetClickable(UploadBt, true);
    SetText(UploadDate, LocalDateText());
    // A written file can trigger a refresh while the screen is hidden, and then the cloud is not
    // read. DownloadState and NotAvailableRoot are not touched in this branch; they keep their
    // last look until the routine decides between them.
    if (gameObject()->activeInHierarchy()) StartRoutine(loadRemoteSavegame());
    SetShown(CurrentState, false);
    colour = kOnColour;
    state = "ENABLED";
  } else {
    SetShown(UploadState, false);
    SetShown(DownloadState, false);
    SetShown(NotAvailableRoot, false);
    SetText(CurrentStateDate, LocalDateText());
    if (GameStateUI* current = CurrentState.get()) {
      current->SetProgress(SavedData::GetPlayerStatusCopy());
      current->SetCards(LoadCartas::allyourcards());
    }
    SetShown(CurrentState, true);
    colour = kOffColour;
    state = "DISABLED";
  }
  // The colour constants bring the leading space and the opening colour tag, so only the closing
  // tag is added here. With untranslated keys and the cloud on, the player reads "CLOUD STORAGE IS
  // ENABLED" with the last word coloured.
  SetText(ActiveText, T("CLOUD STORAGE IS") + colour + T(state) + "</color>");
}

// Reads the progress first and the cards second, and shows either the download panel or the "not
// available" one. A failed progress read does not stop the cards from being read, but their
// success does not bring the download panel back; a failed cards read hides the panel even after
// good progress.
engine::Routine<> CloudMenuUI::loadRemoteSavegame() {
  AppExitManager* manager = Manager();
  if (manager) manager->ShowConnectingPanel();
  // Each way out of this routine has to call this, or the connecting panel shown above would stay
  // up.
  auto done = [manager] {
    if (manager) manager->HideConnectingPanel();
  };
  if (!SavedData::ExistRemoteSaveGame()) {
    engine::Debug::Log("No remote save");
    SetShown(NotAvailableRoot, true);
    SetShown(DownloadState, false);
    done();
    co_return;
  }
  // Resets the time of the last query so that the read is a fresh one; the cards get the same
  // treatment before their load.
  SavedData::setLastTimeQuery(-1);
  CoroutineWrapper<SavedDataRequest> progress(SavedData::LoadRemoteData(this), this);
  co_await progress;
  // Null when the load ended without a result, which the tests below treat as a failure.
  const SavedDataRequest* req = progress.Result();
  if (GameStateUI* download = DownloadState.get(); download && req)
    download->SetProgress(req->state);
  // Progress is accepted with any rc from 0 up, whereas the cards further down need exactly 0: an
  // rc of 1 passes here and would fail there.
  if (req && req->rc >= 0) {
    std::string date;
    if (const std::optional<engine::DateTime> d = SavedData::GetSaveGameDate(req->state))
      date = GameStateUI::DateText(*d);
    else
      date = SavedData::RemoteSaveModificationDate();
    SetText(LastSyncDate, TextFormat::Format(T("LAST SYNCHRONIZATION: {0}"), date));
    SetText(DownloadDate, date);
    SetClickable(DownloadBt, true);
    SetShown(DownloadState, true);
    SetShown(NotAvailableRoot, false);
  } else {
    engine::Debug::Log("Reading from remote failed");
    SetShown(NotAvailableRoot, true);
    SetShown(DownloadState, false);
  }
  // A cloud with progress but no collection is no failure: the panel shown above stays, without
  // new card figures.
  if (!LoadCartas::ExistRemoteSaveGame()) {
    done();
    co_return;
  }
  LoadCartas::setLastTimeQuery(-1);
  CoroutineWrapper<DataCardsLoadingResult> cards(LoadCartas::LoadRemoteData(this), this);
  co_await cards;
  if (const DataCardsLoadingResult* r = cards.Result(); r && r->rc == 0) {
    if (GameStateUI* download = DownloadState.get()) download->SetCards(r->state);
  } else {
    engine::Debug::Log("Reading from remote failed");
    SetShown(NotAvailableRoot, true);
    SetShown(DownloadState, false);
  }
  done();
}

void CloudMenuUI::CloudToogle_Change(bool isOn) {
  // The storage is switched before the routine starts, so the synchronization and the refresh
  // after it both see the new state. The saved "CLOUD_STORAGE" value keeps the choice.
  StorageUtils::EnableCloudStorage(isOn);
  SavedData::SaveBool("CLOUD_STORAGE", isOn);
  StartRoutine(RefreshAfterSynchronization());
  Metricas::AddOptionsChange("CLOUD_STORAGE", isOn ? "True" : "False");
}

// Waits for the synchronization before redrawing, so that the dates and states are not taken
// halfway through it. Without a manager it goes straight to the refresh.
engine::Routine<> CloudMenuUI::RefreshAfterSynchronization() {
  if (AppExitManager* manager = Manager()) {
    CoroutineWrapper<void> sync(manager->SynchronizeMaintainLocal(), this);
    co_await sync;
  }
  Refresh();
}

void CloudMenuUI::Multidevice_Change(bool isOn) {
  SavedData::SaveBool("multidevice", isOn);
  Metricas::AddOptionsChange("SHARED_SAVEGAME", isOn ? "True" : "False");
  Refresh();
}

void CloudMenuUI::UploadCloudSave() {
  StartRoutine(Upload());
}

engine::Routine<> CloudMenuUI::Upload() {
  AppExitManager* manager = Manager();
  if (manager) manager->ShowConnectingPanel();
  const bool yes = co_await Ask(
      this, T("SAVE THE PROGRESS"),
      T("Are you sure you want to upload the current progress and replace the one in the cloud?"),
      T("YES"), T("CANCEL"));
  // The panel went up before the question, so a refusal has to take it down as well.
  if (!yes) {
    if (manager) manager->HideConnectingPanel();
    co_return;
  }
  SavedData::setLastTimeQuery(-1);
  LoadCartas::setLastTimeQuery(-1);
  if (SyncingNotification* panel = manager ? manager->NotificationUI() : nullptr)
    panel->ShowSyncing("Saving");
  // Raised before the saves, because a write reported while they run calls OnFileWritten at once.
  // That clears the flag, and the test after the saves then starts no timer.
  uploadPanelShown_ = true;
  SavedData::saveAllDataRemote();
  LoadCartas::Save_TusCartas();
  // The cloud's written files hide the panel; a cloud that reports none leaves it 10 s at most.
  if (uploadPanelShown_) StartRoutine(HideUploadPanelLater());
}

engine::Routine<> CloudMenuUI::HideUploadPanelLater() {
  co_await engine::WaitSeconds(kUploadPanelSeconds);
  // A written file has already taken the panel down, so hiding it again could close one that
  // another step has opened since.
  if (!uploadPanelShown_) co_return;
  uploadPanelShown_ = false;
  if (AppExitManager* manager = Manager()) manager->HideConnectingPanel();
}

void CloudMenuUI::DownloadCloudSave() {
  StartRoutine(Download());
}

// Parses both texts into local variables before changing anything, so that a bad collection cannot
// leave the cloud's progress paired with the local cards.
bool CloudMenuUI::AdoptDownload() {
  const std::optional<std::string> progressText =
      StorageUtils::ReadAllTextRemote(SavedData::kFileName);
  const std::optional<std::string> cardsText =
      StorageUtils::ReadAllTextRemote(LoadCartas::kFileName);
  std::vector<SavedDataTuple> progress;
  std::vector<CombinedDataCards> cards;
  std::optional<engine::DateTime> cardsDate;
  std::string error;
  // The order of the test matters: the text is dereferenced only when it exists. For a missing
  // file the logged reason is therefore empty.
  if (!progressText ||
      SavedData::ParseWholeCopy(*progressText, progress, &error) != SavedData::kLoaded) {
    engine::Debug::LogError("[CloudMenuUI] the cloud's progress is not a saved game: " + error);
    return false;
  }
  if (!cardsText ||
      LoadCartas::ParseCollection(*cardsText, cards, cardsDate, &error) != LoadCartas::kLoaded) {
    engine::Debug::LogError("[CloudMenuUI] the cloud's collection is not a card collection: " +
                            error);
    return false;
  }
  // The local save is copied to its backups before the cloud's replaces it.
  SavedData::CreateBackup();
  LoadCartas::CreateBackup();
  // From here on memory holds the cloud's data, and the local saves below write it out. A failed
  // write is logged but does not change the result, which tells whether the data was adopted.
  SavedData::SetData(std::move(progress));
  LoadCartas::SetDeck(std::move(cards), cardsDate);
  SavedData::saveAllDataLocal();
  const bool saved = SavedData::lastSaveSucceeded();
  const bool cardsSaved = LoadCartas::Save_TusCartas_local();
  if (!saved || !cardsSaved)
    engine::Debug::LogError("[CloudMenuUI] the downloaded save could not be written: " +
                            SavedData::lastSaveError());
  return true;
}

engine::Routine<> CloudMenuUI::Download() {
  const bool yes = co_await Ask(
      this, T("LOAD THE PROGRESS"),
      T("Are you sure you want to download the current progress and replace your current "
        "progress?"),
      T("YES"), T("CANCEL"));
  if (!yes) {
    Refresh();
    co_return;
  }
  AppExitManager* manager = Manager();
  if (manager) manager->ShowConnectingPanel();
  bool ok = true;
  // Progress and cards are adopted together or not at all, so the first file that does not reach
  // SUCCESS ends the loop; no result counts as a failure too.
  for (const char* file : {SavedData::kFileName, LoadCartas::kFileName}) {
    CoroutineWrapper<SynchronizationState> sync(StorageUtils::SynchronizeFileCoroutine(file), this);
    co_await sync;
    if (!sync.Result() || *sync.Result() != SynchronizationState::SUCCESS) {
      ok = false;
      break;
    }
  }
  // Adoption is tried only after both files are synchronized. The bar is updated at once because
  // it shows values of the replaced save, and reloadScene passes the need for a reload on through
  // ReloadScene.
  if (ok && AdoptDownload()) {
    if (CanvasUIUpper* bar = CanvasUIUpper::instance()) bar->UpdateValues();
    reloadScene = true;
    if (manager) manager->HideConnectingPanel();
    Refresh();
    co_return;
  }
  // Reached both when a synchronization failed and when the texts did not parse; the local data is
  // unchanged in either case.
  const bool retry = co_await Ask(this, T("DATA_LOADING_ERROR"), "", T("RETRY"), T("OK"));
  if (retry) {
    co_await engine::WaitSeconds(kRetrySeconds);
    // The retry is a new run from the top, so the player is asked to confirm again. This run does
    // not wait for it and goes on to its own clean-up.
    StartRoutine(Download());
  }
  if (manager) manager->HideConnectingPanel();
  Refresh();
}

void CloudMenuUI::ResetGame() {
  StartRoutine(Reset());
}

engine::Routine<> CloudMenuUI::Reset() {
  Metricas::AddUIInteraction("reset_game", Centinelas::CurrentScreenName(), "show");
  const bool yes =
      co_await Ask(this, T("START A NEW GAME"),
                   T("Are you sure you want to start a new game and lose the current progress?"),
                   T("YES"), T("CANCEL"));
  if (!yes) co_return;
  // Removed before the files are deleted, so that a late write report does not refresh the screen
  // from stores being emptied. The -1 below keeps OnDestroy from removing it a second time.
  if (StorageUtilsImpl* remote = StorageUtils::RemoteStorage(); remote && fileWrittenListener_ >= 0)
    remote->FileWritten.RemoveListener(fileWrittenListener_);
  fileWrittenListener_ = -1;
  LoadCartas::CleanPlayerCards();
  LoadCartas::RemoveCartasFile(false);
  SavedData::RemoveFileData(false);
  // Has to happen before "intro" loads, since loaders that find no save would otherwise turn to
  // these backups.
  KeepBackupsAside();
  Metricas::FlushEvents();
  if (checkMusic* music = engine::FindObjectOfType<checkMusic>()) music->CheckAudio();
  if (musicmenu* menuMusic = engine::FindObjectOfType<musicmenu>())
    engine::Destroy(menuMusic->gameObject());
  Centinelas::Navigate(Centinelas::SCREENS::intro);
  Centinelas::LoadScene("intro", false);
}

engine::Routine<bool> CloudMenuUI::handleCardsDownloadFailure(DataCardsLoadingResult& req) {
  return AppExitManager::Instance()->handleCardsDownloadFailure(req, this, "CONTINUE");
}

// Registers the links and the control handlers under their names. UIUpper, reloadScene and counter
// are left out because they get their values at run time.
void CloudMenuUI::describe(engine::TypeBuilder<CloudMenuUI>& t) {
  t.field("DownloadState", &CloudMenuUI::DownloadState)
      .field("UploadState", &CloudMenuUI::UploadState)
      .field("CurrentState", &CloudMenuUI::CurrentState)
      .field("CloudToogle", &CloudMenuUI::CloudToogle)
      .field("NotAvailableRoot", &CloudMenuUI::NotAvailableRoot)
      .field("LastSyncDate", &CloudMenuUI::LastSyncDate)
      .field("UploadDate", &CloudMenuUI::UploadDate)
      .field("DownloadDate", &CloudMenuUI::DownloadDate)
      .field("CurrentStateDate", &CloudMenuUI::CurrentStateDate)
      .field("ActiveText", &CloudMenuUI::ActiveText)
      .field("UnactiveImage", &CloudMenuUI::UnactiveImage)
      .field("UploadBt", &CloudMenuUI::UploadBt)
      .field("DownloadBt", &CloudMenuUI::DownloadBt)
      .field("MultideviceInfo", &CloudMenuUI::MultideviceInfo)
      .field("MultideviceToggle", &CloudMenuUI::MultideviceToggle)
      .field("MultideviceToggleLbl", &CloudMenuUI::MultideviceToggleLbl)
      .field("MultideviceDisableImg", &CloudMenuUI::MultideviceDisableImg)
      .method("Show", &CloudMenuUI::Show)
      .method("Hide", &CloudMenuUI::Hide)
      .method("Close", &CloudMenuUI::Close)
      .method("CloudToogle_Change", &CloudMenuUI::CloudToogle_Change)
      .method("Multidevice_Change", &CloudMenuUI::Multidevice_Change)
      .method("UploadCloudSave", &CloudMenuUI::UploadCloudSave)
      .method("DownloadCloudSave", &CloudMenuUI::DownloadCloudSave)
      .method("ResetGame", &CloudMenuUI::ResetGame);
}
ENGINE_TYPE(CloudMenuUI);
