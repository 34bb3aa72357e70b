#pragma once

#include <vector>

#include "engine/math/vector.h"

namespace engine {

// Escape is the phone's back key.
enum class KeyCode {
  None,
  Escape,
  Space,
  Return,
  Backspace,
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift,
  LeftControl,
  Mouse0,
  Mouse1,
  Mouse2,
  Count  // number of key codes, not a key
};

// The navigation axes: horizontal (right arrow or D positive, left arrow or A negative) and
// vertical (up arrow or W positive, down arrow or S negative).
enum class InputAxis { Horizontal, Vertical };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger as seen in the current frame. Positions in pixels from the bottom-left corner.
struct Touch {
  int fingerId = 0;
  Vector2 position{0.0f, 0.0f};
  Vector2 deltaPosition{0.0f, 0.0f};  // motion since the previous frame
  float deltaTime = 0.0f;             // the frame's unscaled delta
  TouchPhase phase = TouchPhase::Began;
  float pressure = 1.0f;
  float maximumPossiblePressure = 1.0f;
  int tapCount = 1;
};

// Keys, mouse and touches, one consistent picture per frame.
//
// Injected events are queued and take effect at the next BeginFrame, in the order injected. A key,
// button or finger shows at most one edge per frame: once it went down (or a touch began) in a
// frame, its further events wait for the next frame. So a key pressed and released between two
// frames is Down in the first and Up in the second; a touch that begins and ends between two
// frames is Began in the first and Ended (at its last position) in the second. Moves coalesce: a
// touch's position is its last one and deltaPosition the motion since the previous frame; a move
// and an end in one frame give Ended carrying that motion. A held touch without motion is
// Stationary. Ended and Canceled touches are gone the frame after.
//
// Without pressure support (the default) pressure and maximumPossiblePressure read 1. A touch
// beginning within 0.5 s of the previous one ending and within 40 px of it counts one more tap.
// With simulateMouseWithTouches (on by default) the first touch also drives mouse button 0 and
// the mouse position. With multi-touch off only one finger is tracked at a time.
class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();      // any key or mouse button held
  static bool anyKeyDown();  // any key or mouse button pressed this frame

  // -1, 0 or 1 from the keys held this frame (opposite keys cancel out).
  static float GetAxisRaw(InputAxis axis);

  static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // No mouse button held, pressed or released this frame (each of the three calls above false
  // for every button).
  static bool MouseButtonsIdle();
  static Vector3 mousePosition();  // z is 0

  static int touchCount();
  // Throws std::out_of_range for an index outside 0..touchCount()-1.
  static const Touch& GetTouch(int index);
  static const std::vector<Touch>& touches();  // in the order the fingers began
  static bool touchPressureSupported();
  static void setTouchPressureSupported(bool on);
  static float maximumPossiblePressure();  // when supported; 6.6666665 by default
  static void setMaximumPossiblePressure(float value);
  static bool multiTouchEnabled();
  static void setMultiTouchEnabled(bool on);
  static bool simulateMouseWithTouches();
  static void setSimulateMouseWithTouches(bool on);

  static void InjectKeyDown(KeyCode key);
  static void InjectKeyUp(KeyCode key);
  static void InjectTouchBegin(int fingerId, Vector2 position, float pressure = 1.0f);
  static void InjectTouchMove(int fingerId, Vector2 position, float pressure = 1.0f);
  static void InjectTouchEnd(int fingerId);
  static void InjectTouchCancel(int fingerId);
  static void InjectMouseButton(int button, bool down);
  static void InjectMousePosition(Vector2 position);

  // The Runtime calls this first thing in each frame with the frame's unscaled delta.
  static void BeginFrame(float unscaledDt);

  static void Reset();
};

}  // namespace engine
