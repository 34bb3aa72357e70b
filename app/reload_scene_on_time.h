#pragma once
// ReloadSceneOnTime: one instance kept across scenes that takes the player back to the main
// menu, through the loading screen, after 30 minutes of real time in one of the first scenes of
// the build (build index 7 or lower). Entering another scene restarts the clock; entering the
// same one again does not. Real time, so time in the background counts.
//
// obberror: fills the error screen shown when the expansion file of the game's data is
// missing, in the system's language, with the device model and system in a smaller size.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

class ReloadSceneOnTime : public engine::Behaviour {
 public:
  static constexpr int kLastReloadedBuildIndex = 7;

  static ReloadSceneOnTime* _instance();

  int lastsceneindex = 0;
  float TimeMaxSeconds = 1800;
  float TimeSinceLoad = 0;  // real time the current scene was entered or last reloaded

  void ReloadScene();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;
  static void describe(engine::TypeBuilder<ReloadSceneOnTime>& t);

 private:
  int sceneListener_ = -1;
};

class obberror : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> obbtext;

  // The message for a system language ("French", "Spanish", ...), then the device line.
  static std::string Message(const std::string& systemLanguage, const std::string& deviceModel,
                             const std::string& operatingSystem);

  void Awake() override;
  static void describe(engine::TypeBuilder<obberror>& t);
};
