#pragma once
// The loading and fade screen of a scene: a canvas group on its object shown fully opaque while
// a scene loads, faded out softly once the scene is ready. The scene's one is `_instance` (set
// when it wakes, cleared when it goes).

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class ScreenFadeInOut : public engine::Behaviour {
 public:
  static constexpr float kFadeOutSeconds = 0.5f;  // real time

  // The loading screen of the current scene, or null.
  static inline engine::Ref<ScreenFadeInOut> _instance;

  bool isshowtips = false;

  // Fully opaque and blocking input, with tips (ShowScreen()) or as asked.
  void ShowScreen();
  void ShowScreen(bool showtips);
  // Starts fading the screen out; input passes once it is clear.
  void HideSoftlyScreen();
  bool isFading() const { return fading_.valid() && !fading_.done(); }

  void Awake() override;
  void OnDestroy() override;

  static void describe(engine::TypeBuilder<ScreenFadeInOut>& t);

 private:
  engine::Routine<> FadeOut();
  engine::RoutineHandle fading_;
};
