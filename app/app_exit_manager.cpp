#include "app/app_exit_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "ui/dialogs/dialog_modal.h"
#include "ui/dialogs/error_ui.h"

namespace {

engine::Ref<AppExitManager> g_instance;
bool g_nativePopup = false;

const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] {
    g_instance = nullptr;
    g_nativePopup = false;
  });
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
  if (AppExitManager* m = g_instance.get(); m && !m->isDestroying()) return m;
  return engine::GameObject::Create(kObjectName)->AddComponent<AppExitManager>();
}

DialogModal* AppExitManager::ModalDialog() const {
  return modalDialog.get();
}
ErrorUI* AppExitManager::Error() const {
  return error.get();
}

bool AppExitManager::IsNativePopupOnForeground() {
  return g_nativePopup;
}
void AppExitManager::setIsNativePopupOnForeground(bool inFront) {
  g_nativePopup = inFront;
}

void AppExitManager::Awake() {
  engine::Debug::Log("AppExitManager: Awake");
  if (AppExitManager* live = g_instance.get(); live && live != this && !live->isDestroying()) {
    engine::Destroy(gameObject());
    return;
  }
  g_instance = this;
  registered_ = true;
  sceneListener_ = engine::SceneManager::sceneLoaded().AddListener([this](engine::Scene*) {
    // A scene change always removes the panel.
    if (connectings > 0) {
      connectings = 1;
      HideConnectingPanel();
    }
  });
  if (!ConnectPanel)
    if (engine::GameObject* panel = MakeChild(kConnectPanel, gameObject())) {
      panel->SetActive(false);
      ConnectPanel = panel;
    }
  if (!modalDialog)
    if (engine::GameObject* go = MakeChild(kModalDialog, gameObject()))
      if ((modalDialog = go->GetComponent<DialogModal>())) modalDialog->Close();
  if (!error)
    if (engine::GameObject* go = MakeChild(kErrorDialog, gameObject()))
      if ((error = go->GetComponent<ErrorUI>())) error->Close();
  engine::DontDestroyOnLoad(gameObject());
}

void AppExitManager::OnDestroy() {
  if (!registered_) return;
  registered_ = false;
  engine::SceneManager::sceneLoaded().RemoveListener(sceneListener_);
  if (g_instance.get() == this) g_instance = nullptr;
}

void AppExitManager::ShowConnectingPanel() {
  ++connectings;
  if (engine::GameObject* panel = ConnectPanel.get()) panel->SetActive(true);
}

void AppExitManager::HideConnectingPanel() {
  if (--connectings > 0) return;
  connectings = 0;
  if (engine::GameObject* panel = ConnectPanel.get()) panel->SetActive(false);
}

bool AppExitManager::isConnectingPanelShown() const {
  const engine::GameObject* panel = ConnectPanel.get();
  return panel && panel->activeSelf();
}

engine::Routine<> AppExitManager::InitRemoteStorage() {
  co_return;
}

void AppExitManager::describe(engine::TypeBuilder<AppExitManager>& t) {
  t.field("ConnectPanel", &AppExitManager::ConnectPanel)
      .field("modalDialog", &AppExitManager::modalDialog)
      .field("error", &AppExitManager::error);
}
ENGINE_TYPE(AppExitManager);
