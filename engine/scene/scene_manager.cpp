/*
 * Loads scenes by name or build index, either blocking or spread over repeated Pump calls. Both
 * ways read the file, build its objects into a staging scene through a SceneBuilder, and swap that
 * scene in through Activate only once building has finished, so a LoadError leaves the active
 * scene in place. A plain load request is merely recorded and carried out at the end of the frame.
 * The pending request, last error and load event live in one state object shared by all paths.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/world.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "engine/registry/load_context.h"
#include "engine/resources/resources.h"
#include "engine/scene/project.h"
#include "engine/scene/scene_loader.h"

namespace engine {

namespace {
struct ManagerState {
  std::string pending;
  bool hasPending = false;
  std::string lastError;
  Event<Scene*> sceneLoaded;
};
// The function-local static is constructed on first use, so callers don't depend on the
// initialization order of globals.
ManagerState& M() {
  static ManagerState s;
  return s;
}

// Reads the scene file; false with the error set when it is missing.
bool ReadScene(std::string_view name, std::string& file, std::string& text, std::string& error) {
  // Checked before any path lookup, so a withheld scene reports this error whether or not its file
  // exists.
  if (Project::SceneWithheld(name)) {
    error =
        "Scene '" + std::string(name) + "' couldn't be loaded: scene not available in this build";
    return false;
  }
  std::string path = SceneManager::ScenePath(name);
  auto found = Resources::Resolve(path, {".scene.json"});
  if (!found) {
    error = "Scene '" + std::string(name) + "' couldn't be loaded: no file " + path + ".scene.json";
    return false;
  }
  file = found->string();
  if (!Resources::ReadFile(*found, text)) {
    error = "Scene '" + std::string(name) + "' couldn't be loaded: cannot read " + file;
    return false;
  }
  return true;
}

// Takes ownership of a fully built scene. The raw pointer is read before the move because the
// event still needs it afterwards. lastError is cleared before the event, so handlers see a
// successful load.
void Activate(std::unique_ptr<Scene> staging, SceneBuilder& builder) {
  World& w = World::Get();
  Scene* s = staging.get();
  std::vector<GameObject*> keep = builder.persistentRoots();
  w.ActivateScene(std::move(staging));
  for (GameObject* go : keep) DontDestroyOnLoad(go);
  Resources::UnloadUnusedAssets();
  M().lastError.clear();
  M().sceneLoaded.Invoke(s);
}

// Objects built per frame by an asynchronous load: a few slices, so progress visibly rises; the
// application's background loading priority sets how many.
size_t SliceSize(size_t total) {
  constexpr size_t kSlices[] = {16, 8, 4, 1};  // low, below normal, normal, high
  const size_t slices = kSlices[static_cast<size_t>(Application::backgroundLoadingPriority())];
  return std::max<size_t>(1, (total + slices - 1) / slices);
}

class SceneModule : public RuntimeModule {
 public:
  void EndOfFrame() override { SceneManager::ProcessPending(); }
};
// The constant exists for its initializer, which registers the module during static
// initialization.
const bool kRegistered = Runtime::RegisterModule(
    std::type_index(typeid(SceneModule)), 1000, [] { return std::make_unique<SceneModule>(); });
}  // namespace

// ------------------------------------------------------------------ operation

SceneLoadOperation::SceneLoadOperation(std::string name, int buildIndex)
    : name_(std::move(name)), buildIndex_(buildIndex) {}

SceneLoadOperation::~SceneLoadOperation() {
  DiscardBuilt();
}

// Does nothing once builder_ is reset by Fail or moved out on activation, so the destructor
// neither frees objects twice nor touches those of a live scene.
void SceneLoadOperation::DiscardBuilt() {
  // A load held across an engine reset was built in the world the reset freed.
  if (builder_ && World::Exists() && World::generation() == world_) builder_->Discard();
}

// Objects are discarded while the builder still exists, and the builder goes before the staging
// scene it points to. A failed load also ends with progress 1 and marked done, so error_ tells it
// from a success.
void SceneLoadOperation::Fail(std::string message) {
  error_ = std::move(message);
  M().lastError = error_;
  Debug::LogError(error_);
  DiscardBuilt();
  builder_.reset();
  staging_.reset();
  progress_ = 1;
  MarkDone();
}

// Stage 0 reads and parses, 1 creates objects, 2 waits for permission to activate, 3 is finished.
// Stage 0 returns early, but the call that creates the last object also runs Finish and, if
// allowed, activates.
void SceneLoadOperation::Pump() {
  try {
    if (stage_ == 0) {
      std::string file, text, error;
      if (!ReadScene(name_, file, text, error)) return Fail(error);
      staging_ = World::Get().NewStagingScene(name_, SceneManager::ScenePath(name_), buildIndex_);
      world_ = World::generation();
      // If the constructor throws, builder_ stays null and Fail has only the staging scene to
      // drop.
      builder_ = std::make_unique<SceneBuilder>(file, text, staging_.get(), false, true);
      progress_ = 0.1f;
      stage_ = 1;
      return;
    }
    if (stage_ == 1) {
      bool all = builder_->CreateSome(SliceSize(builder_->total()));
      // At least 1, to avoid dividing by zero for an empty scene. Creation covers 0.1 to 0.8: 50
      // of 100 objects gives 0.45.
      size_t total = std::max<size_t>(1, builder_->total());
      progress_ = 0.1f + 0.7f * static_cast<float>(builder_->created()) / static_cast<float>(total);
      if (!all) return;
      builder_->Finish();
      progress_ = 0.9f;
      stage_ = 2;
    }
    if (stage_ == 2 && allowActivation_) {
      // Moved to a local so that builder_ is null from here on and the activated objects can't be
      // discarded later.
      std::unique_ptr<SceneBuilder> b = std::move(builder_);
      Activate(std::move(staging_), *b);
      progress_ = 1;
      stage_ = 3;
      MarkDone();
    }
  } catch (const LoadError& e) {
    Fail("Scene '" + name_ + "' couldn't be loaded: " + e.what());
  }
}

// ------------------------------------------------------------------ manager

std::string SceneManager::ScenePath(std::string_view name) { return "scenes/" + std::string(name); }

// Only the latest request before the end of the frame is kept; an earlier one is overwritten.
void SceneManager::LoadScene(std::string_view name) {
  M().pending = std::string(name);
  M().hasPending = true;
}

void SceneManager::LoadScene(int buildIndex) {
  std::string name = GetSceneNameByBuildIndex(buildIndex);
  if (name.empty()) {
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                    " couldn't be loaded: it is not in the project's scene list.");
    return;
  }
  LoadScene(name);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<SceneLoadOperation>(std::string(name), GetBuildIndexByName(name));
  StartAsync(op);
  return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  std::string name = GetSceneNameByBuildIndex(buildIndex);
  auto op = std::make_shared<SceneLoadOperation>(name, buildIndex);
  if (name.empty()) {
    // The caller gets an operation that has already failed, not null.
    op->Fail("Scene with build index " + std::to_string(buildIndex) +
             " couldn't be loaded: it is not in the project's scene list.");
    return op;
  }
  StartAsync(op);
  return op;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
  std::string file, text, error;
  if (!ReadScene(name, file, text, error)) {
    M().lastError = error;
    Debug::LogError(error);
    return false;
  }
  World& w = World::Get();
  auto staging = w.NewStagingScene(std::string(name), ScenePath(name), GetBuildIndexByName(name));
  // Declared outside the try so the handler can discard a partial build; it is null there if the
  // constructor threw.
  std::unique_ptr<SceneBuilder> builder;
  try {
    builder = std::make_unique<SceneBuilder>(file, text, staging.get(), false, true);
    builder->Finish();
  } catch (const LoadError& e) {
    if (builder) builder->Discard();
    M().lastError = "Scene '" + std::string(name) + "' couldn't be loaded: " + e.what();
    Debug::LogError(M().lastError);
    return false;
  }
  Activate(std::move(staging), *builder);
  return true;
}

void SceneManager::ProcessPending() {
  if (!M().hasPending) return;
  // The request is taken and its flag cleared before loading, so a LoadScene call from a
  // sceneLoaded handler is kept for the next ProcessPending instead of being wiped.
  std::string name = std::move(M().pending);
  M().hasPending = false;
  LoadSceneNow(name);
}

Scene* SceneManager::GetActiveScene() { return World::Get().activeScene(); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Project::scenes().size()); }
// An index out of range, negative ones included, yields an empty string, which the index overloads
// treat as not in the list.
std::string SceneManager::GetSceneNameByBuildIndex(int i) {
  const auto& s = Project::scenes();
  return i >= 0 && i < static_cast<int>(s.size()) ? s[static_cast<size_t>(i)] : std::string();
}
int SceneManager::GetBuildIndexByName(std::string_view name) { return Project::SceneBuildIndex(name); }
const std::string& SceneManager::lastError() { return M().lastError; }
Event<Scene*>& SceneManager::sceneLoaded() { return M().sceneLoaded; }

// Drops the pending request and last error, and replaces the sceneLoaded event with a fresh one.
void SceneManager::Reset() { M() = ManagerState{}; }

}  // namespace engine
