#pragma once
// The mouse's motion and wheel of the current frame, kept by Input's frame (input.h) beside the
// pointer's position and buttons.

#include "engine/math/vector.h"

namespace engine {

class Mouse {
 public:
  // The pointer's motion since the previous frame in pixels, and the same as the usual mouse
  // axes: 0.1 per pixel.
  static Vector2 delta();
  static Vector2 axes();
  // The wheel's turn this frame in notches (positive away from the user), and the same as the
  // usual wheel axis: 0.1 per notch. Turns injected between two frames add up and show in the
  // next frame.
  static float scrollDelta();
  static float scrollAxis();
  static void InjectScroll(float notches);

  static constexpr float kAxisPerPixel = 0.1f;
  static constexpr float kScrollAxisPerNotch = 0.1f;
};

}  // namespace engine
