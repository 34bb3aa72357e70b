#pragma once
// SceneManager: loads scenes by name or build index (the order of project.json "scenes").
// A single-mode load destroys every object of the active scene except those kept with
// DontDestroyOnLoad, then activates the new scene: Awake and OnEnable of its objects,
// then sceneLoaded, then Start in the next frame's Start phase.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/async_operation.h"
#include "engine/core/event.h"

namespace engine {

class Scene;
class SceneBuilder;

class SceneLoadOperation : public AsyncOperation {
 public:
  SceneLoadOperation(std::string name, int buildIndex);
  ~SceneLoadOperation() override;
  float progress() const override { return progress_; }
  // While false the load holds at 0.9 and the old scene stays.
  bool allowSceneActivation() const { return allowActivation_; }
  void setAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  const std::string& sceneName() const { return name_; }
  // Set when the scene could not be loaded; the old scene then stays.
  const std::string& error() const { return error_; }
  void Pump() override;

 private:
  friend class SceneManager;
  void Fail(std::string message);
  // Frees what the load built, when that is still in the current world (a reset freed it).
  void DiscardBuilt();
  std::string name_;
  int buildIndex_;
  float progress_ = 0;
  bool allowActivation_ = true;
  int stage_ = 0;
  std::string error_;
  std::unique_ptr<Scene> staging_;
  std::unique_ptr<SceneBuilder> builder_;
  uint64_t world_ = 0;  // the world generation the staged objects were built in
};

class SceneManager {
 public:
  // Done at the end of the frame. Unknown scenes log an error and change nothing.
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
  // Loads at once (program start-up and tests); false with a logged error on failure.
  static bool LoadSceneNow(std::string_view name);

  static Scene* GetActiveScene();
  static int sceneCountInBuildSettings();
  static std::string GetSceneNameByBuildIndex(int buildIndex);  // "" when out of range
  static int GetBuildIndexByName(std::string_view name);         // -1 when not listed
  // The resource path of a scene by name: "scenes/<name>".
  static std::string ScenePath(std::string_view name);
  // The message of the last failed load ("" after a success).
  static const std::string& lastError();

  // Fires after the new scene's Awake and OnEnable, before its Start.
  static Event<Scene*>& sceneLoaded();

  // Engine-internal: runs a pending synchronous load (end of frame).
  static void ProcessPending();
  static void Reset();
};

}  // namespace engine
