/*
 * Sends a player who stays too long in an early scene back to "main", and fills the label of the
 * expansion file error. The scene listener records when a new scene was entered, Update compares
 * that moment with the real-time clock, and ReloadScene restarts the count before it loads. The
 * one registered instance lives in a file-level reference that Awake sets and OnDestroy clears.
 */
#include "app/reload_scene_on_time.h"

#include <string>

#include "app/screen_fade_in_out.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/system_info.h"
#include "engine/registry/type_builder.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"

namespace {
engine::Ref<ReloadSceneOnTime> g_instance;
// The reference outlives an engine reset, so the hook empties it before a new instance registers.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { g_instance = nullptr; });
  return true;
}();
}  // namespace

ReloadSceneOnTime* ReloadSceneOnTime::_instance() {
  return g_instance.get();
}

void ReloadSceneOnTime::Awake() {
  // A second copy removes itself and leaves the first registered. An instance already being
  // destroyed does not count, so the newcomer takes its place.
  if (ReloadSceneOnTime* live = g_instance.get(); live && live != this && !live->isDestroying()) {
    engine::Destroy(gameObject());
    return;
  }
  g_instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void ReloadSceneOnTime::OnDestroy() {
  // Only the registered instance clears the reference; the end of a surplus copy must not
  // unregister the live one.
  if (g_instance.get() == this) g_instance = nullptr;
}

void ReloadSceneOnTime::OnEnable() {
  sceneListener_ = engine::SceneManager::sceneLoaded().AddListener([this](engine::Scene* scene) {
    // The index starts at 0, so a first load of scene 0 changes nothing and its time counts from
    // startup.
    if (!scene || scene->buildIndex() == lastsceneindex) return;
    lastsceneindex = scene->buildIndex();
    TimeSinceLoad = engine::Time::realtimeSinceStartup();
  });
}

void ReloadSceneOnTime::OnDisable() {
  if (sceneListener_ >= 0) engine::SceneManager::sceneLoaded().RemoveListener(sceneListener_);
  sceneListener_ = -1;
}

void ReloadSceneOnTime::Update() {
  if (g_instance.get() != this) return;
  // With the default 1800 seconds, a scene entered at 100 s is left at 1900 s if its index is 7,
  // and never if it is 8.
  if (engine::Time::realtimeSinceStartup() - TimeSinceLoad >= TimeMaxSeconds &&
      lastsceneindex <= kLastReloadedBuildIndex)
    ReloadScene();
}

void ReloadSceneOnTime::ReloadScene() {
  // Restarted before the load, or Update would ask for another reload on each frame until it
  // finished. The listener alone would not do, as it ignores a scene with the same index.
  TimeSinceLoad = engine::Time::realtimeSinceStartup();
  if (ScreenFadeInOut* fade = ScreenFadeInOut::_instance.get()) fade->ShowScreen();
  Centinelas::LoadSceneAsync("main", false);
}

void ReloadSceneOnTime::describe(engine::TypeBuilder<ReloadSceneOnTime>& t) {
  t.field("TimeMaxSeconds", &ReloadSceneOnTime::TimeMaxSeconds);
}
ENGINE_TYPE(ReloadSceneOnTime);

// A language without a branch of its own gets the English text, so the message is never empty.
std::string obberror::Message(const std::string& systemLanguage, const std::string& deviceModel,
                              const std::string& operatingSystem) {
  std::string message;
  if (systemLanguage == "French")
    message =
        "le fichier d’extension Obb n’est pas téléchargé correctement. Connectez un réseau wi-fi "
        "et téléchargez à nouveau";
  else if (systemLanguage == "German")
    message = "Schließen Sie ein WLAN-Netzwerk an und laden Sie es erneut herunter";
  else if (systemLanguage == "Japanese")
    message =
        "拡張ファイルが検出されませんでした。 "
        "Wi-Fiネットワークに接続してもう一度ダウンロードしてください";
  else if (systemLanguage == "Korean")
    message = "확장 파일이 검색되지 않습니다. Wi-Fi 네트워크에 연결하고 다시 다운로드하십시오.";
  else if (systemLanguage == "Russian")
    message = "Файл расширения не обнаружен. Подключите сеть Wi-Fi и снова загрузите";
  else if (systemLanguage == "Spanish")
    message = "El Archivo de expansión no existe. Conectate a una red wi-fi y vuelva a descargar";
  else
    message = "Expansion File not found. Connect a wi-fi network and download again";
  return message + "<size=16> \n(" + deviceModel + " - " + operatingSystem + ") </size>";
}

void obberror::Awake() {
  if (engine::Text* label = obbtext.get())
    label->SetText(Message(engine::Application::systemLanguage(), engine::SystemInfo::deviceModel(),
                           engine::SystemInfo::operatingSystem()));
}

void obberror::describe(engine::TypeBuilder<obberror>& t) {
  t.field("obbtext", &obberror::obbtext);
}
ENGINE_TYPE(obberror);
