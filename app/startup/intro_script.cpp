/*
 * Runs the game's start as one chain of routines, from reading the save to requesting the next
 * scene. Awake leaves the result of the read in rc, and StartUp looks at it before anything else,
 * then awaits its steps one after another. updateLoadingPercentage runs beside that chain and
 * turns loadingstep, the value the two share, into the bar and its label. A fresh install and an
 * existing save take different branches in StartUp, and both end in carga, which chooses the scene
 * to load.
 */
#include "app/startup/intro_script.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/app_exit_manager.h"
#include "app/beacon/nv_beacon.h"
#include "app/start_up_advantages.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/coroutine_wrapper.h"
#include "core/internet_reachability.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/singleton.h"
#include "core/storage_utils.h"
#include "core/timed_yield_intruction.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "meta/economy/daily_reward_utils.h"
#include "meta/store/iap_manager.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/tournament_utils.h"
#include "missions/definitions/m_load_mission.h"
#include "platform/analytics/analytics_client.h"
#include "services/analytics/ftue_metrics.h"
#include "services/platform/achievements_manager.h"
#include "services/platform/attribo_utils.h"
#include "ui/dialogs/error_ui.h"

namespace {

constexpr const char* kTournamentFile = "tournament.json";

// Moves an unreadable save file and its backup aside under a dated name, so that a new game can
// be saved without destroying them; false when one of them could not be moved (then nothing
// may be written over them).
bool KeepUnreadable(std::initializer_list<const char*> files) {
  // Taken once per call, so a save and its backup that are moved together carry the same suffix.
  const std::string stamp = engine::DeviceClock::Now().ToString("yyyyMMdd-HHmmss");
  bool kept = true;
  for (const char* file : files) {
    // A missing file is no failure: if none of them exists the result is true and the caller may
    // start afresh.
    if (!StorageUtils::ExistsLocal(file)) continue;
    const std::string aside = fmt::format("{}.corrupt-{}", file, stamp);
    if (StorageUtils::ReplaceLocal(file, aside)) {
      engine::Debug::Log(fmt::format("[introScript] the unreadable {} is kept as {}", file, aside));
    } else {
      engine::Debug::LogError(fmt::format("[introScript] could not keep the unreadable {}", file));
      // The loop goes on after a failure, so the other file is still moved aside, but the caller
      // is told not to reset.
      kept = false;
    }
  }
  return kept;
}

}  // namespace

// Both keys must be missing. A save with gold but no install date counts as an existing one, and
// StartUp fills in the date there.
bool introScript::FirstInstallKeysMissing() {
  return !SavedData::HasData("install_date") && !SavedData::HasData("gold");
}

void introScript::Awake() {
  // Read in Awake so that rc is set by the time Start launches StartUp; a negative value means the
  // load failed.
  rc = SavedData::LoadAllData();
}

void introScript::Start() {
  StartRoutine(&introScript::StartUp);
}

void introScript::ShowText(std::string_view key) {
  if (engine::Text* label = LoadingTXT.get()) label->SetText(LoadLanguage::gettext(key) + "...");
}

// Shows the dialog and waits until it is closed. The keys are views, so their text must live until
// the dialog has been asked for; the callers here pass literals.
engine::Routine<> introScript::ShowError(std::string_view title, std::string_view content) {
  AppExitManager* manager = AppExitManager::Instance();
  ErrorUI* dialog = manager ? manager->Error() : nullptr;
  // With no dialog to show, the start goes on at once instead of waiting for an answer.
  if (!dialog) co_return;
  CoroutineWrapper<bool> closed(
      dialog->ShowCoroutine(LoadLanguage::gettext(title), LoadLanguage::gettext(content),
                            LoadLanguage::gettext("OK")),
      this);
  co_await closed;
}

engine::Routine<> introScript::StartUp() {
  // Started but not awaited, so the percentage keeps moving while StartUp waits on dialogs, the
  // cloud or the network.
  StartRoutine(&introScript::updateLoadingPercentage);
  if (rc < 0) {
    engine::Debug::LogError(fmt::format("[introScript] the saved data did not load ({})", rc));
    co_await ShowError("DATA_LOADING_ERROR", "PROGRESS_DATACORRUPTION_ERROR");
    // The unreadable progress is kept aside and a new game starts that can be saved.
    if (KeepUnreadable({SavedData::kFileName, SavedData::kBackupFileName})) SavedData::SetData({});
  }
  // A missing reserve file is reported as a full disk; the player is told and the start continues.
  if (!StorageUtils::ExistsLocal(StorageUtils::kReserveFile))
    co_await ShowError("DISK_SPACE_ERROR", "DISK_SPACE_FULL");

  ShowText("loading");
  co_await initTallyCoroutine();

  Centinelas::Navigate(Centinelas::SCREENS::title);
  ShowText("loading1");
  loadingstep = 2;
  ShowText("loading2");
  loadingstep = 4;
  co_await initRemoteStorage();

  ShowText("loading3");
  if (FirstInstallKeysMissing()) {
    firstinstall = true;
    Centinelas::resetgamevalues();
    LoadCartas::initializeCards();
    SavedData::SaveInt("LevelGraphics", 1);
    SavedData::SaveInt("Levelfps", 30);
    // The reply serves two ends: it tells whether there is a connection, and its date sets the
    // tournament dates and the install date.
    CoroutineWrapper<WWWResponse> check(InternetReachability::CheckReachabilityInternet(true),
                                        this);
    co_await check;
    const WWWResponse* answer = check.Result();
    // No result and a result with an error are treated alike: the tournament data is cleared and
    // the install date comes from Centinelas::datetime_now.
    if (!answer || answer->error) {
      ClearTournamentData();
      SavedData::SaveLong("install_date", Centinelas::datetime_now());
    } else {
      GenerateTournamentDates(answer->date);
      SavedData::SaveLong("install_date", Centinelas::convert_seconds(answer->date));
    }
    co_await engine::WaitSeconds(1);
    loadingstep = 3;
    co_await CheckSession();
    loadingstep = 4;
    co_await AskForCloudSavegameCoroutine();
    co_await checkInternetFeaturesCoroutine();
    FTUEMetrics::AddEndLoadingStep();
    if (engine::GameObject* shortLoading = loading_short.get()) shortLoading->SetActive(true);
  } else {
    if (!SavedData::HasData("install_date"))
      SavedData::SaveLong("install_date", Centinelas::datetime_now());
    // rc is reused here for the card collection, again with a negative value for a failed load.
    rc = LoadCartas::initializeCards();
    if (rc < 0) {
      co_await ShowError("DATA_LOADING_ERROR", "CARDS_DATACORRUPTION_ERROR");
      // The same for an unreadable card collection: kept aside, an empty one that saves.
      if (KeepUnreadable({LoadCartas::kFileName, LoadCartas::kBackupFileName})) {
        LoadCartas::SetDeck({});
      }
    }
    ShowText("loading4");
    // An existing save goes through the session and cloud checks only with "multidevice" on; a
    // fresh install checks the session in any case.
    if (SavedData::LoadBool("multidevice", false)) {
      loadingstep = 3;
      co_await CheckSession();
      loadingstep = 4;
      co_await CheckCloudSynchronization();
    }
    co_await checkInternetFeaturesCoroutine();
  }
  carga();
}

engine::Routine<> introScript::updateLoadingPercentage() {
  int p = 0;
  // Loops without an end of its own. The first pass adds nothing, so the display begins at the
  // lower bound of the current step.
  for (bool first = true;; first = false) {
    if (!first) ++p;
    const int step = std::clamp(loadingstep, 0, 5);
    const int low = MAX_PERCENTAGE[static_cast<size_t>(step)];
    const int high = step < 5 ? MAX_PERCENTAGE[static_cast<size_t>(step) + 1] : 100;
    // Time alone cannot carry p past the bound of the next step, and a jump in loadingstep pulls
    // it up to the new lower bound. When the step goes back from 4 to 3, p drops to the bound
    // those two share.
    p = std::clamp(p, low, high);
    if (engine::Text* label = PercentageLbl.get()) label->SetText(fmt::format("{}%", p));
    if (engine::Image* bar = barra_loading.get()) bar->setFillAmount(static_cast<float>(p) / 100);
    // The random pause makes the count advance unevenly; it follows the clock, not measured work.
    co_await engine::WaitSeconds(engine::Random::Range(0.5f, 3.0f));
  }
}

engine::Routine<> introScript::initRemoteStorage() {
  float timeout = kRemoteStorageSeconds;
  StorageUtils::InitRemoteStorage();
  // Counts down in frame time, so the limit is in seconds whatever the frame rate. What is left in
  // `timeout` is tested again below to tell whether storage came up in time.
  while (!StorageUtils::IsRemoteStorageReady() && timeout > 0) {
    timeout -= engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  co_await engine::WaitSeconds(kSettleSeconds);
  if (timeout <= 0) {
    StorageUtils::EnableCloudStorage(false);
    co_await ShowError("CLOUD_ERROR", "CLOUD_SERVICE_TIMEOUT");
  }
  // A save without this key counts as using the cloud, so sign-in is tried by default.
  const bool usingCloud = SavedData::LoadBool("CLOUD_STORAGE", true);
  AchievementsManager* achievements = Singleton<AchievementsManager>::Instance();
  if (usingCloud && timeout > 0 && achievements && !achievements->IsUserAuthed()) {
    CoroutineWrapper<bool> signIn(achievements->AuthCoroutine(kSignInSeconds), this);
    co_await signIn;
  }
  if (SavedData::LoadBool("multidevice", false)) {
    int attempts = Tries;
    int timedout = 0;
    if (StorageUtils::IsCloudStorageAvailable()) {
      // Asks for the remote save up to Tries times, and stops early once one exists.
      while (!SavedData::ExistRemoteSaveGame() && attempts > 0) {
        CoroutineWrapper<SynchronizationState> sync(
            StorageUtils::GetRemoteDataSynchronizationCoroutine()(), this);
        TimedYieldIntruction wait(sync, kSynchronizationSeconds);
        co_await wait;
        if (wait.Timeout()) {
          // Marks a timeout and ends the loop at once. Using up the attempts without one leaves
          // `timedout` at 0 and shows no error.
          timedout = Tries;
          break;
        }
        --attempts;
      }
    }
    if (timedout == Tries) {
      StorageUtils::EnableCloudStorage(false);
      co_await ShowError("CLOUD_ERROR", "CLOUD_SERVICE_TIMEOUT");
    }
  }
  // Checked again after the sign-in and the synchronization have had their chance: a player who is
  // still not signed in has "use_gpg" turned off.
  if (usingCloud && timeout > 0 && achievements && !achievements->IsUserAuthed())
    SavedData::SaveBool("use_gpg", false);
  // A saved choice decides; without one the cloud is used if it is available.
  StorageUtils::EnableCloudStorage(
      SavedData::LoadBool("CLOUD_STORAGE", StorageUtils::IsCloudStorageAvailable()));
}

engine::Routine<> introScript::checkInternetFeaturesCoroutine() {
  ShowText("loading5");
  ShowText("loading6");
  if (AppExitManager* manager = AppExitManager::Instance()) co_await manager->CheckTime();
  if (engine::GameObject* shortLoading = loading_short.get()) shortLoading->SetActive(true);
  // The timed boosts cleared, the subscriptions' daily steps, the local subscription's boosts.
  StartUpAdvantages::Run();
  ShowText("loading7");
  // Stays empty unless the beacon is switched on and analytics has started; AttriboUtils::Starting
  // is called either way.
  std::string id;
  const AnalyticsClient* analytics = AnalyticsClient::Get();
  if (Centinelas::tw_beacon() && analytics && analytics->IsStarted()) {
    id = analytics->UserID();
    using NorvikGames::Beacon::NVBeacon;
    if (NVBeacon* beacon = NorvikGames::Utils::PersistentSingleton<NVBeacon>::Instance())
      beacon->Initialize(NorvikGames::Beacon::AnalyticsPlatform::Metrion, id, nullptr);
  }
  AttriboUtils::Starting(id);
  co_await engine::EndOfFrame();
}

void introScript::InitDailyRewardsDate() {
  // Written only when missing, so later starts leave the stored day alone.
  if (!SavedData::HasData(DailyRewardUtils::DAILY_REWARDS_LAST_DAY_KEY))
    DailyRewardUtils::SaveDay();
}

void introScript::GenerateTournamentDates(engine::DateTime now) {
  if (const auto list = DataTournaments::Load())
    TournamentUtils::GenerateNextDates(list->list_tournaments, now);
}

void introScript::ClearTournamentData() {
  // The player's tournament data and the file are removed only if the tournament list loads;
  // otherwise everything stays as it is.
  if (const auto list = DataTournaments::Load()) {
    TournamentUtils::ClearDates(list->list_tournaments);
    PlayerDataHelper::ResetTournamentData();
    StorageUtils::DeleteLocal(kTournamentFile);
  }
}

void introScript::carga() {
  loadingstep = 5;
  finished = true;
  InitDailyRewardsDate();
  IAPManager::CheckConsumer();
  // A fresh install selects its mission before the scene change, because the benchmark reads the
  // selection when it ends. It returns before the perk adjustments, which concern existing saves.
  if (firstinstall) {
    Centinelas::mission_load = kFirstMission;
    MLoadMission::carga_mission(kFirstMission, 0);
    LoadCartas::forzarEmpezarSinCartas = true;
    // The benchmark leads on to the selected mission's scene.
    Centinelas::LoadSceneAsync(kBenchmarkScene, false);
    return;
  }
  const int build = Centinelas::InstallBuild();
  // The "iuwnps" flag makes this a one-time grant, so later changes to the three values are not
  // overwritten.
  if (Centinelas::isUserWithOldPerkSystem() && !SavedData::LoadBool("iuwnps", false)) {
    for (const char* key : {"perkvalue1", "perkvalue4", "perkvalue5"})
      SavedData::SaveFloat(key, 4.0f);
    SavedData::SaveBool("iuwnps", true);
  }
  // Lifts "perkvalue5" to 3 when it is lower or missing. A save that just went through the block
  // above holds 4 there and is passed over. The flag is set only when the value is really raised,
  // so other saves are tested again on the next start.
  if (build <= 167 && !SavedData::LoadBool("igrg", false) &&
      SavedData::LoadFloat("perkvalue5", 0) < 3) {
    SavedData::SaveFloat("perkvalue5", 3.0f);
    SavedData::SaveBool("igrg", true);
  }
  Centinelas::Navigate(Centinelas::SCREENS::menu);
  Centinelas::LoadSceneAsync("main", false);
}

void introScript::describe(engine::TypeBuilder<introScript>& t) {
  // loadingstep, rc, firstinstall and finished are not registered; they are the state of a single
  // run.
  t.field("loading_short", &introScript::loading_short)
      .field("LoadingTXT", &introScript::LoadingTXT)
      .field("Tries", &introScript::Tries)
      .field("PercentageLbl", &introScript::PercentageLbl)
      .field("barra_loading", &introScript::barra_loading)
      .field("UsersHardPerc", &introScript::UsersHardPerc)
      .field("UsersMidPerc", &introScript::UsersMidPerc);
}
ENGINE_TYPE(introScript);
