#pragma once
// Gesture recogniser: reads Input once a frame (right after the frame's input is applied) and
// turns touches into finger events, drags, pinches, twists and swipes for listeners.
//
// Positions and steps are pixels from the bottom-left corner. A step is the motion since the
// previous event of the same kind for that finger or gesture, so the steps of one gesture sum to
// its whole motion.
//
//   Gestures::Get()->fingerMotion.AddListener([](const FingerMotion& m) { aim += m.step; });
//
// Per finger: fingerDown when it touches, fingerMotion Started once it has moved farther than
// motionThreshold from where it went down (the step is that whole motion), Updated in every later
// frame it moves, Ended when it lifts after having moved (the step is the last frame's motion,
// possibly zero); fingerUp when it lifts, moved or not.
//
// Drag: one finger alone on the screen moving farther than dragThreshold. A second finger ends it.
// Pinch and twist: exactly two fingers. Pinch starts once their distance changed by more than
// pinchThreshold pixels, twist once their angle turned by more than twistThreshold degrees; each
// update carries the ratio of the distances (scaleDelta) or the turn in degrees, counter-clockwise
// positive (angleDelta), since the previous event; the product of the ratios is the whole scale.
// Lifting either finger ends them. Swipe: one finger (no other down during its touch) that lifts
// having moved at least swipeMinDistance at an average speed of at least swipeMinSpeed.

#include <memory>

#include "engine/core/event.h"
#include "engine/core/runtime.h"
#include "engine/math/vector.h"

namespace engine {

enum class GesturePhase { Started, Updated, Ended };
enum class SwipeDirection { Left, Right, Up, Down };

struct FingerMotion {
  int fingerId = 0;
  GesturePhase phase = GesturePhase::Started;
  Vector2 position{0.0f, 0.0f};
  Vector2 step{0.0f, 0.0f};  // since this finger's previous event
  float pressure = 1.0f;     // Input's pressure for the finger this frame
};

struct DragGesture {
  int fingerId = 0;
  GesturePhase phase = GesturePhase::Started;
  Vector2 startPosition{0.0f, 0.0f};
  Vector2 position{0.0f, 0.0f};
  Vector2 step{0.0f, 0.0f};  // since the previous drag event
};

struct PinchGesture {
  GesturePhase phase = GesturePhase::Started;
  Vector2 center{0.0f, 0.0f};
  float distance = 0;    // between the two fingers now
  float scaleDelta = 1;  // distance / distance at the previous pinch event
  float scale = 1;       // distance / distance when the second finger went down
};

struct TwistGesture {
  GesturePhase phase = GesturePhase::Started;
  Vector2 center{0.0f, 0.0f};
  float angleDelta = 0;  // degrees since the previous twist event, counter-clockwise positive
  float angle = 0;       // degrees since the second finger went down
};

struct SwipeGesture {
  int fingerId = 0;
  SwipeDirection direction = SwipeDirection::Right;
  Vector2 startPosition{0.0f, 0.0f};
  Vector2 endPosition{0.0f, 0.0f};
  Vector2 move{0.0f, 0.0f};
  float speed = 0;  // pixels per second, averaged over the touch
};

const char* GesturePhaseName(GesturePhase p);
const char* SwipeDirectionName(SwipeDirection d);

class Gestures : public RuntimeModule {
 public:
  Gestures();
  ~Gestures() override;
  Gestures(const Gestures&) = delete;
  Gestures& operator=(const Gestures&) = delete;

  // The recogniser of the running engine (null before the first Runtime::Reset()).
  static Gestures* Get();

  Event<const FingerMotion&> fingerDown;    // phase Started, step zero
  Event<const FingerMotion&> fingerMotion;  // Started, Updated, Ended
  Event<const FingerMotion&> fingerUp;      // phase Ended, step: motion of the last frame
  Event<const DragGesture&> drag;
  Event<const PinchGesture&> pinch;
  Event<const TwistGesture&> twist;
  Event<const SwipeGesture&> swipe;

  float motionThreshold = 0;    // pixels
  float dragThreshold = 5;      // pixels
  float pinchThreshold = 5;     // pixels of change in the fingers' distance
  float twistThreshold = 2;     // degrees
  float swipeMinDistance = 50;  // pixels
  float swipeMinSpeed = 400;    // pixels per second
  // Switched off, the recogniser reads no input and reports nothing; the fingers it followed
  // are forgotten, so a gesture starts afresh once it is switched on again.
  bool enabled = true;
  // The recogniser of the running engine when it is switched on; null otherwise.
  static Gestures* Running();

  void PumpAsync(float unscaledDt) override;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace engine
