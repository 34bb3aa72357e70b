/*
 * Subscribes to scene loads while enabled and appends each one to two parallel lists, from which
 * the previous scene's name is read. Start decides which logger is the live one and opens the
 * recording, so SceneLoaded ignores whatever is reported earlier.
 */
#include "ui/upper_bar/scene_name_logger.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/registry/type_builder.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace {
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { SceneNameLogger::_instance = nullptr; });
  return true;
}();
}  // namespace

// With "menu", "map", "shop" logged, size is 3 and index 1 answers "map".
std::string SceneNameLogger::getlastscene() const {
  if (LastScenesName.size() < 2) return "main";
  return LastScenesName[LastScenesName.size() - 2];
}

void SceneNameLogger::OnEnable() {
  if (listener_ >= 0) return;
  listener_ = engine::SceneManager::sceneLoaded().AddListener(
      [this](engine::Scene* scene) { SceneLoaded(scene ? scene->buildIndex() : -1); });
}

void SceneNameLogger::OnDisable() {
  if (listener_ < 0) return;
  engine::SceneManager::sceneLoaded().RemoveListener(listener_);
  listener_ = -1;
}

void SceneNameLogger::Start() {
  // The duplicate returns before started_ is set, so it records nothing while its destruction is
  // pending.
  if (_instance && _instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  _instance = this;
  LastScenes.clear();
  LastScenesName.clear();
  started_ = true;
  engine::DontDestroyOnLoad(gameObject());
}

void SceneNameLogger::SceneLoaded(int buildIndex) {
  if (!started_) return;
  const engine::Scene* active = engine::SceneManager::GetActiveScene();
  LastScenes.push_back(buildIndex);
  LastScenesName.push_back(active ? active->name() : std::string());
  // Both lists drop their oldest entry together, so one index means the same load in each.
  if (LastScenes.size() > countermaxlog) {
    LastScenes.erase(LastScenes.begin());
    LastScenesName.erase(LastScenesName.begin());
  }
}

ENGINE_TYPE_PLAIN(SceneNameLogger);
