/*
 * Keeps the application's settings and lifecycle flags in one process-wide State, which the static
 * methods read and write. Platform events enter through InjectFocus, InjectPause and Quit, which
 * store the new flag first and then call the matching listeners, so a listener that queries the
 * flag sees the new value. The data folder is chosen and created only when first asked for.
 * Nothing here takes a lock, so calls from several threads need outside ordering.
 */
#include "engine/platform/application.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/log/debug.h"

namespace engine {
namespace {

constexpr const char* kDefaultDeviceId = "00000000-0000-0000-0000-00000000c0fe";

template <typename Fn>
struct Listener {
  int id;
  Fn fn;
};

// Reset assigns a fresh State, so the initial values here are also the values after a reset.
struct State {
  std::string dataPath;  // empty: not chosen yet
  // Belongs to the current dataPath and must be cleared whenever that path changes, or the new
  // folder would not be created.
  bool dataPathCreated = false;
  std::string streamingAssetsPath = "./content";
  std::string platform = "Linux";
  std::string version = "1.0.0";
  std::string language = "English";
  std::string deviceId = kDefaultDeviceId;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  int targetFrameRate = -1;
  ThreadPriority loadingPriority = ThreadPriority::Normal;
  std::vector<std::string> openedUrls;
  bool quitting = false;
  bool focused = true;
  bool paused = false;
  std::vector<Listener<std::function<void(bool)>>> focusListeners;
  std::vector<Listener<std::function<void(bool)>>> pauseListeners;
  std::vector<Listener<std::function<void()>>> quitListeners;
};

int g_nextListenerId = 1;  // never reset, so a stale id cannot remove a newer listener

State& S() {
  static State state;
  return state;
}

// A folder that already exists is no error. Failure is logged rather than thrown, so callers still
// receive the path.
void EnsureFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) Debug::LogError("Application: cannot create the folder " + path + ": " + ec.message());
}

template <typename Vec>
void Erase(Vec& v, int id) {
  // The listeners that remain keep their order, which is also their calling order. An unknown id
  // removes nothing.
  v.erase(std::remove_if(v.begin(), v.end(), [id](const auto& l) { return l.id == id; }), v.end());
}

}  // namespace

const std::string& Application::persistentDataPath() {
  State& s = S();
  // The choice is stored, so a later change of the environment variable has no effect until the
  // path is emptied or Reset runs. A variable set to an empty string counts as unset.
  if (s.dataPath.empty()) {
    const char* env = std::getenv("COVERLINE_DATA_DIR");
    s.dataPath = (env != nullptr && *env != '\0') ? env : "./data";
    s.dataPathCreated = false;
  }
  if (!s.dataPathCreated) {
    EnsureFolder(s.dataPath);
    // Set even when creation failed, so a bad path is tried and logged once, not on every call.
    s.dataPathCreated = true;
  }
  return s.dataPath;
}

void Application::setPersistentDataPath(std::string path) {
  // Touches no disk; the folder is made at the next read. An empty path brings back the
  // environment or default choice.
  S().dataPath = std::move(path);
  S().dataPathCreated = false;
}

std::string Application::temporaryCachePath() {
  std::string cache = persistentDataPath() + "/cache";
  // Runs on every call, so a cache folder deleted meanwhile is made again.
  EnsureFolder(cache);
  return cache;
}

const std::string& Application::streamingAssetsPath() { return S().streamingAssetsPath; }
void Application::setStreamingAssetsPath(std::string path) {
  S().streamingAssetsPath = std::move(path);
}

const std::string& Application::platform() { return S().platform; }
void Application::setPlatform(std::string name) { S().platform = std::move(name); }
const std::string& Application::version() { return S().version; }
void Application::setVersion(std::string v) { S().version = std::move(v); }
const std::string& Application::systemLanguage() { return S().language; }
void Application::setSystemLanguage(std::string language) { S().language = std::move(language); }
const std::string& Application::deviceUniqueIdentifier() { return S().deviceId; }
void Application::setDeviceUniqueIdentifier(std::string id) { S().deviceId = std::move(id); }

NetworkReachability Application::internetReachability() { return S().reachability; }
void Application::setInternetReachability(NetworkReachability r) { S().reachability = r; }

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { S().targetFrameRate = fps; }

void Application::OpenURL(std::string url) { S().openedUrls.push_back(std::move(url)); }
const std::vector<std::string>& Application::openedUrls() { return S().openedUrls; }

bool Application::isQuitting() { return S().quitting; }

void Application::Quit() {
  if (S().quitting) return;
  // Set before the listeners run, so a listener that calls Quit again returns at once instead of
  // recursing.
  S().quitting = true;
  const auto listeners = S().quitListeners;  // a listener may add or remove listeners
  for (const auto& l : listeners) {
    // Calling an empty std::function would throw, so empty ones are passed over.
    if (l.fn) l.fn();
  }
}

bool Application::isFocused() { return S().focused; }
bool Application::isPaused() { return S().paused; }

int Application::AddFocusListener(std::function<void(bool)> listener) {
  const int id = g_nextListenerId++;
  S().focusListeners.push_back({id, std::move(listener)});
  return id;
}

int Application::AddPauseListener(std::function<void(bool)> listener) {
  const int id = g_nextListenerId++;
  S().pauseListeners.push_back({id, std::move(listener)});
  return id;
}

int Application::AddQuitListener(std::function<void()> listener) {
  const int id = g_nextListenerId++;
  S().quitListeners.push_back({id, std::move(listener)});
  return id;
}

void Application::RemoveListener(int id) {
  // Ids come from one counter shared by the three lists, so an id matches in at most one of them.
  Erase(S().focusListeners, id);
  Erase(S().pauseListeners, id);
  Erase(S().quitListeners, id);
}

void Application::InjectFocus(bool hasFocus) {
  S().focused = hasFocus;
  // Iterates over a copy, because a listener may change the list. One removed during the round is
  // still called in it, and one added waits for the next.
  const auto listeners = S().focusListeners;
  for (const auto& l : listeners) {
    if (l.fn) l.fn(hasFocus);
  }
}

void Application::InjectPause(bool paused) {
  S().paused = paused;
  const auto listeners = S().pauseListeners;
  for (const auto& l : listeners) {
    if (l.fn) l.fn(paused);
  }
}

ThreadPriority Application::backgroundLoadingPriority() {
  return S().loadingPriority;
}
void Application::setBackgroundLoadingPriority(ThreadPriority priority) {
  S().loadingPriority = priority;
}

// Drops the listeners without calling them and clears the quitting flag, so Quit can run again.
void Application::Reset() { S() = State{}; }

}  // namespace engine
