#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

// How much of a background scene load the engine builds per frame: the lower, the more frames the
// load spreads over (and the less each frame is held up).
enum class ThreadPriority { Low, BelowNormal, Normal, High };

// The running application: its folders, identity, lifecycle state and the requests it made that
// only an operating system would carry out (recorded here).
class Application {
 public:
  // The persistent data folder: set explicitly, else the environment variable COVERLINE_DATA_DIR,
  // else "./data". Created on first use.
  static const std::string& persistentDataPath();
  static void setPersistentDataPath(std::string path);
  // <data>/cache, created on first use.
  static std::string temporaryCachePath();
  static const std::string& streamingAssetsPath();
  static void setStreamingAssetsPath(std::string path);

  static const std::string& platform();  // "Linux" by default
  static void setPlatform(std::string name);
  static const std::string& version();  // "1.0.0" by default
  static void setVersion(std::string v);
  static const std::string& systemLanguage();  // "English" by default
  static void setSystemLanguage(std::string language);
  static const std::string& deviceUniqueIdentifier();
  static void setDeviceUniqueIdentifier(std::string id);
  static bool isEditor() { return false; }

  static NetworkReachability internetReachability();
  static void setInternetReachability(NetworkReachability r);

  // -1: the platform's default rate. A paced runner honours it.
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);

  // Normal by default (a load's objects built over four frames); Low spreads them over sixteen,
  // BelowNormal over eight, High builds them in one. Taken up by loads under way at their next
  // frame.
  static ThreadPriority backgroundLoadingPriority();
  static void setBackgroundLoadingPriority(ThreadPriority priority);

  // Recorded in order; nothing is opened.
  static void OpenURL(std::string url);
  static const std::vector<std::string>& openedUrls();

  // Lifecycle. Quit() sets isQuitting and calls the quit listeners once.
  static bool isQuitting();
  static void Quit();
  static bool isFocused();  // true at start-up
  static bool isPaused();   // false at start-up

  // Listeners run in the order they were added. The returned id removes any of them.
  static int AddFocusListener(std::function<void(bool hasFocus)> listener);
  static int AddPauseListener(std::function<void(bool paused)> listener);
  static int AddQuitListener(std::function<void()> listener);
  static void RemoveListener(int id);

  // Set the state and call the listeners (also when the state does not change).
  static void InjectFocus(bool hasFocus);
  static void InjectPause(bool paused);

  static void Reset();
};

}  // namespace engine
