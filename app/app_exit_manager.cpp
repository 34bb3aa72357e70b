/*
 * Keeps one live manager and builds the dialogs and panels that the screens share. Instance
 * returns the registered object or creates one; Awake registers it, listens for scene loads and
 * makes the children from their templates, and OnDestroy undoes the registration. Shows and hides
 * of the connecting panel meet in one counter, which a scene load brings to zero. The instance
 * reference, the pop-up flag and the neighbour table live outside the object, so reset hooks clear
 * the first two and then refill the table, whose functions look up the game's systems when called.
 */
#include "app/app_exit_manager.h"

#include "app/replace_save_dialog.h"
#include "app/syncing_notification.h"
#include "core/internet_reachability.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "meta/economy/advanced_user.h"
#include "meta/economy/daily_bonus_collection.h"
#include "meta/economy/rewards_helper.h"
#include "meta/economy/subscriptions_manager.h"
#include "meta/economy/temporal_boosts_manager.h"
#include "meta/economy/vip_utils.h"
#include "meta/tournaments/ui_tournament_controller.h"
#include "missions/runtime/mission.h"
#include "services/analytics/tally_requests_utils.h"
#include "services/platform/notifications_utils.h"
#include "ui/dialogs/dialog_modal.h"
#include "ui/dialogs/error_ui.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

engine::Ref<AppExitManager> g_instance;
bool g_nativePopup = false;
// Empty until the after-reset hook below fills it; its members can be replaced one by one through
// neighbours().
AppExitNeighbours g_neighbours;

// The game's own neighbours. The advanced pass's boosts and the subscriptions' daily rewards are
// installed here by their owners when they come (empty until then).
AppExitNeighbours GameNeighbours() {
  AppExitNeighbours n;
  n.inMission = [] { return IMission::Find() != nullptr; };
  n.internetTimeWithin = [](float timeout) {
    return InternetReachability::GetUTCTimeCoroutine(timeout);
  };
  n.internetTime = [] { return InternetReachability::GetUTCTimeCoroutine(); };
  n.clearAllActiveBoosts = [] { TemporalBoostsManager::ClearAllActiveBoosts(); };
  n.checkVip = [] { VIPUtils::CheckVip(); };
  n.checkAdvancedUsers = [] { AdvancedUserUtils::CheckAdvancedUsers(); };
  n.checkDailyBonusBoost = [] { DailyBonusCollection::CheckDailyBonusBoost(); };
  // The manager is looked up on each call instead of being captured, so the entry stays valid when
  // the object is replaced, and does nothing when there is none.
  n.refreshSubscription = [] {
    if (SubscriptionsManager* m = SubscriptionsManager::Instance())
      m->RefreshSubscription(engine::DeviceClock::UtcNow());
  };
  n.checkCustomSubscription = [] {
    if (SubscriptionsManager* m = SubscriptionsManager::Instance()) m->CheckCustomSubscription();
  };
  n.videoViewerRequest = [] { return TallyRequestsUtils::VideoViewerRequest(); };
  n.hasUpperBar = [] { return CanvasUIUpper::instance() != nullptr; };
  // Without an upper bar the answer is false, the same as for a bar that cannot handle back;
  // hasUpperBar tells the two apart.
  n.upperBarCanHandleBack = [] {
    CanvasUIUpper* bar = CanvasUIUpper::instance();
    return bar && bar->CanHandleBack();
  };
  n.canCollectPendingRewards = [] { return RewardsHelper::CanCollectPendingRewards(); };
  n.upperBarCleanUI = [] {
    if (CanvasUIUpper* bar = CanvasUIUpper::instance()) bar->CleanUI();
  };
  n.showPendingRewards = [] { RewardsHelper::ShowPendingRewards(); };
  n.checkEquipoNotifications = [] {
    if (CanvasUIUpper* bar = CanvasUIUpper::instance()) bar->checkEquipoNotifications();
  };
  n.checkNotifFreeCrates = [] {
    if (CanvasUIUpper* bar = CanvasUIUpper::instance()) bar->CheckNotifFreeCrates();
  };
  // Searches the scene on each call, and enters again only when the screen exists and reports that
  // it is in a tournament.
  n.reenterTournament = [] {
    UITournamentController* screen = engine::FindObjectOfType<UITournamentController>();
    if (screen && screen->InTournament()) screen->EnterTournament();
  };
  return n;
}

// The first hook drops state that belonged to the old run; the second installs the game's own
// functions afterwards, so replacements put in by a test do not outlast a reset.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] {
    g_instance = nullptr;
    g_nativePopup = false;
  });
  engine::Runtime::AddAfterResetHook([] { g_neighbours = GameNeighbours(); });
  return true;
}();

// A copy of the template as a child of `parent`; null when it does not load.
engine::GameObject* MakeChild(const char* path, engine::GameObject* parent) {
  auto tmpl = engine::Resources::Load<engine::Template>(path);
  if (!tmpl || !tmpl->root()) return nullptr;
  engine::GameObject* go = engine::Instantiate(tmpl->root());
  go->transform()->SetParent(parent->transform(), false);
  return go;
}

}  // namespace

AppExitManager* AppExitManager::Instance() {
  // An object already marked for destruction can still be reachable through the reference, so it
  // is passed over and a new manager is made.
  if (AppExitManager* m = g_instance.get(); m && !m->isDestroying()) return m;
  return engine::GameObject::Create(kObjectName)->AddComponent<AppExitManager>();
}

DialogModal* AppExitManager::ModalDialog() const {
  return modalDialog.get();
}
ReplaceSaveDialog* AppExitManager::ReplaceDialog() const {
  return replaceDialog.get();
}
ErrorUI* AppExitManager::Error() const {
  return error.get();
}
SyncingNotification* AppExitManager::NotificationUI() const {
  return notificationUIRemote.get();
}
SyncingNotification* AppExitManager::NotificationUILocal() const {
  return notificationUILocal.get();
}
AppExitNeighbours& AppExitManager::neighbours() {
  return g_neighbours;
}

bool AppExitManager::IsNativePopupOnForeground() {
  return g_nativePopup;
}
// A plain flag, not a count: a single false clears it however many flows had raised it.
void AppExitManager::setIsNativePopupOnForeground(bool inFront) {
  g_nativePopup = inFront;
}

void AppExitManager::Awake() {
  engine::Debug::Log("AppExitManager: Awake");
  // A second manager removes its whole game object and leaves before registered_ is set, so its
  // OnDestroy touches neither the live manager's reference nor its listener.
  if (AppExitManager* live = g_instance.get(); live && live != this && !live->isDestroying()) {
    engine::Destroy(gameObject());
    return;
  }
  g_instance = this;
  registered_ = true;
  // The listener captures this, so it must be removed before the object goes; OnDestroy does that
  // with the stored handle.
  sceneListener_ = engine::SceneManager::sceneLoaded().AddListener([this](engine::Scene*) {
    // A scene change always removes the panel.
    if (connectings > 0) {
      // Setting the count to 1 lets a single hide finish the job whatever was open: with 3 shows
      // pending, 3 becomes 1, the hide takes it to 0 and the panel goes off.
      connectings = 1;
      HideConnectingPanel();
    }
  });
  // A reference that is already set is kept; only the missing ones are built from templates.
  if (!ConnectPanel)
    if (engine::GameObject* panel = MakeChild(kConnectPanel, gameObject())) {
      panel->SetActive(false);
      ConnectPanel = panel;
    }
  if (!modalDialog)
    if (engine::GameObject* go = MakeChild(kModalDialog, gameObject()))
      if ((modalDialog = go->GetComponent<DialogModal>())) modalDialog->Close();
  if (!replaceDialog)
    if (engine::GameObject* go = MakeChild(kReplaceDialog, gameObject()))
      if ((replaceDialog = go->GetComponent<ReplaceSaveDialog>())) replaceDialog->Close();
  if (!error)
    if (engine::GameObject* go = MakeChild(kErrorDialog, gameObject()))
      if ((error = go->GetComponent<ErrorUI>())) error->Close();
  if (!notificationUIRemote)
    if (engine::GameObject* go = MakeChild(kRemoteNotification, gameObject()))
      notificationUIRemote = go->GetComponent<SyncingNotification>();
  if (!notificationUILocal)
    if (engine::GameObject* go = MakeChild(kLocalNotification, gameObject()))
      notificationUILocal = go->GetComponent<SyncingNotification>();
  NotificationsUtils::Init();
  engine::DontDestroyOnLoad(gameObject());
}

void AppExitManager::OnDestroy() {
  // Skips an object that never completed its registration, and makes a second call harmless.
  if (!registered_) return;
  registered_ = false;
  engine::SceneManager::sceneLoaded().RemoveListener(sceneListener_);
  // Clears the reference only when it still points here, since a newer manager may have registered
  // while this one was being destroyed.
  if (g_instance.get() == this) g_instance = nullptr;
}

void AppExitManager::ShowConnectingPanel() {
  // Counts even when the panel is missing, so the matching hides still balance.
  ++connectings;
  if (engine::GameObject* panel = ConnectPanel.get()) panel->SetActive(true);
}

void AppExitManager::HideConnectingPanel() {
  // With two shows open the first hide leaves 1 and returns; the second reaches 0 and hides. A
  // surplus hide gives -1, which the next line brings back to 0 so that a later show is not
  // swallowed.
  if (--connectings > 0) return;
  connectings = 0;
  if (engine::GameObject* panel = ConnectPanel.get()) panel->SetActive(false);
}

// Switches the panel directly and leaves the count alone, so it must not be paired with
// ShowConnectingPanel or HideConnectingPanel.
void AppExitManager::SetConnectPanelActive(bool on) {
  if (engine::GameObject* panel = ConnectPanel.get())
    panel->SetActive(on);
  else
    engine::Debug::Log("[AppExitManager:CheckCoherence]NO CONNECT POPUP");
}

// Tries again when Awake could not make the dialog. CheckSession calls it before telling the
// player about another device's session.
void AppExitManager::EnsureErrorDialog() {
  if (error) return;
  if (engine::GameObject* go = MakeChild(kErrorDialog, gameObject()))
    if ((error = go->GetComponent<ErrorUI>())) error->Close();
}

// Reports the panel's own active flag, not the count, so a panel switched on by
// SetConnectPanelActive counts as shown with a count of 0.
bool AppExitManager::isConnectingPanelShown() const {
  const engine::GameObject* panel = ConnectPanel.get();
  return panel && panel->activeSelf();
}

void AppExitManager::describe(engine::TypeBuilder<AppExitManager>& t) {
  t.field("ConnectPanel", &AppExitManager::ConnectPanel)
      .field("modalDialog", &AppExitManager::modalDialog)
      .field("replaceDialog", &AppExitManager::replaceDialog)
      .field("error", &AppExitManager::error)
      .field("notificationUIRemote", &AppExitManager::notificationUIRemote)
      .field("notificationUILocal", &AppExitManager::notificationUILocal);
}
ENGINE_TYPE(AppExitManager);
