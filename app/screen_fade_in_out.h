#pragma once
// The loading and fade screen of a scene: a canvas group on its object shown fully opaque while
// a scene loads, faded out softly once the scene is ready.

#include "engine/core/behaviour.h"

class ScreenFadeInOut : public engine::Behaviour {
 public:
  static constexpr float kFadeOutSeconds = 0.5f;  // real time

  bool isshowtips = false;

  // Fully opaque and blocking input, with or without tips.
  void ShowScreen();
  void ShowScreen(bool showtips);
  // Starts fading the screen out; input passes once it is clear.
  void HideSoftlyScreen();
  bool isFading() const { return fading_.valid() && !fading_.done(); }

  static void describe(engine::TypeBuilder<ScreenFadeInOut>& t);

 private:
  engine::Routine<> FadeOut();
  engine::RoutineHandle fading_;
};
