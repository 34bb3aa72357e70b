/*
 * Turns the touches of each pump into finger, drag, pinch, twist and swipe events. PumpAsync takes
 * one snapshot of the touches, updates a track per finger, then advances the one-finger drag and
 * the two-finger pair from that same snapshot; swipes go out last. What must outlive a pump sits
 * in State, so every Started can be followed by Updated and Ended with matching totals.
 */
#include "engine/input/gestures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/time.h"
#include "engine/input/input.h"

namespace engine {

const char* GesturePhaseName(GesturePhase p) {
  switch (p) {
    case GesturePhase::Started:
      return "Started";
    case GesturePhase::Updated:
      return "Updated";
    case GesturePhase::Ended:
      return "Ended";
  }
  // Reached only by a value cast from outside the enumerators.
  return "?";
}

const char* SwipeDirectionName(SwipeDirection d) {
  switch (d) {
    case SwipeDirection::Left:
      return "Left";
    case SwipeDirection::Right:
      return "Right";
    case SwipeDirection::Up:
      return "Up";
    case SwipeDirection::Down:
      return "Down";
  }
  return "?";
}

namespace {

constexpr float kRadToDeg = 57.29577951308232f;

// One finger's history from touch-down, kept between pumps and matched by finger id.
struct Track {
  int id = 0;
  Vector2 downPosition{0.0f, 0.0f};
  Vector2 lastEvent{0.0f, 0.0f};   // position of the finger's last motion event
  Vector2 dragAnchor{0.0f, 0.0f};  // where a drag of this finger would start from
  double downTime = 0;
  bool moving = false;
  bool alone = true;  // no other finger was down during this touch
};

bool Lifting(const Touch& t) {
  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

float Distance(Vector2 a, Vector2 b) {
  float dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

float AngleOf(Vector2 a, Vector2 b) {
  return std::atan2(b.y - a.y, b.x - a.x) * kRadToDeg;
}

// The turn from `from` to `to` in degrees, within (-180, 180].
float Turn(float from, float to) {
  // fmod keeps the sign of the difference, hence a correction on both sides: from 170 to -170
  // gives -340, which becomes a turn of 20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace

struct Gestures::State {
  std::vector<Track> tracks;
  // Fingers down and not lifting at the previous pump.
  size_t lastLiveCount = 0;

  bool dragging = false;
  int dragFinger = 0;
  Vector2 dragStart{0.0f, 0.0f};
  Vector2 dragLast{0.0f, 0.0f};

  bool pair = false;
  // The order stays fixed while the pair lasts: swapping the two would turn the measured angle by
  // 180 degrees.
  int pairA = 0, pairB = 0;
  float startDistance = 0, lastPinchDistance = 0;
  // Degrees; the sums are signed and not wrapped, so they can pass 180.
  float lastFrameAngle = 0, angleSinceStart = 0, angleAtLastTwist = 0;
  bool pinching = false, twisting = false;

  Track* Find(int id) {
    for (Track& t : tracks)
      if (t.id == id) return &t;
    return nullptr;
  }
};

Gestures::Gestures() : s_(std::make_unique<State>()) {}
// Defined here because deleting State needs its full definition.
Gestures::~Gestures() = default;

Gestures* Gestures::Get() {
  return Runtime::GetModule<Gestures>();
}

Gestures* Gestures::Running() {
  Gestures* g = Get();
  // A missing module and a disabled one both give null, so callers need a single test.
  return g && g->enabled ? g : nullptr;
}

void Gestures::PumpAsync(float /*unscaledDt*/) {
  State& s = *s_;
  if (!enabled) {
    // Without tracks, a finger still held when gestures are enabled again counts as newly down,
    // with a new start position and time.
    s.tracks.clear();
    return;
  }
  const std::vector<Touch> touches = Input::touches();
  const double now = Time::realtimeSinceStartupAsDouble();

  // Fingers the input no longer reports (a reset, multi-touch switched off) are dropped quietly.
  std::erase_if(s.tracks, [&](const Track& tr) {
    return std::none_of(touches.begin(), touches.end(),
                        [&](const Touch& t) { return t.fingerId == tr.id; });
  });

  // Lifting fingers stay in `touches` for this pump but not in `live`; the conditions below use
  // both counts.
  size_t live = 0;
  for (const Touch& t : touches)
    if (!Lifting(t)) ++live;
  // A change in the number of fingers restarts where a later drag would count from.
  bool countChanged = live != s.lastLiveCount;
  s.lastLiveCount = live;
  if (touches.size() > 1)
    for (Track& tr : s.tracks) tr.alone = false;

  // Held back until the end, so swipe handlers run after the drag and pair events of the same
  // pump.
  std::vector<SwipeGesture> swipes;
  for (const Touch& t : touches) {
    // Looked up afresh for each touch, since emplace_back may move the tracks.
    Track* tr = s.Find(t.fingerId);
    // A reused finger id restarts its old track. A finger first seen after its Began phase also
    // gets fingerDown, then goes on below, so it can still lift in this pump.
    if (t.phase == TouchPhase::Began || !tr) {
      if (tr)
        *tr = Track{};
      else
        tr = &s.tracks.emplace_back();
      tr->id = t.fingerId;
      tr->downPosition = tr->lastEvent = tr->dragAnchor = t.position;
      tr->downTime = now;
      tr->alone = touches.size() == 1;
      fingerDown.Invoke(FingerMotion{t.fingerId, GesturePhase::Started, t.position,
                                     Vector2(0.0f, 0.0f), t.pressure});
      if (t.phase == TouchPhase::Began) continue;
    }
    if (countChanged) tr->dragAnchor = t.position;

    // Counted from the last reported position, so movement below the threshold is not lost: with a
    // threshold of 10, moves of 6 and 6 along x start the motion on the second with a step of 12.
    Vector2 step = t.position - tr->lastEvent;
    if (!tr->moving) {
      if (Distance(tr->downPosition, t.position) > motionThreshold &&
          t.position != tr->downPosition) {
        tr->moving = true;
        tr->lastEvent = t.position;
        fingerMotion.Invoke(
            FingerMotion{t.fingerId, GesturePhase::Started, t.position, step, t.pressure});
        // Already reported by Started; a lift in this same pump must not report it again in Ended.
        step = Vector2(0.0f, 0.0f);
      }
    } else if (!Lifting(t) && step != Vector2(0.0f, 0.0f)) {
      tr->lastEvent = t.position;
      fingerMotion.Invoke(
          FingerMotion{t.fingerId, GesturePhase::Updated, t.position, step, t.pressure});
    }
    // A lifted finger's last step was left out of Updated above and goes with Ended instead.
    if (!Lifting(t)) continue;

    if (tr->moving)
      fingerMotion.Invoke(
          FingerMotion{t.fingerId, GesturePhase::Ended, t.position, step, t.pressure});
    fingerUp.Invoke(
        FingerMotion{t.fingerId, GesturePhase::Ended, t.position, t.deltaPosition, t.pressure});

    Vector2 move = t.position - tr->downPosition;
    float length = Distance(tr->downPosition, t.position);
    // Avoids dividing by zero when a finger is first seen and lifts in one pump.
    double seconds = std::max(now - tr->downTime, 1e-6);
    float speed = static_cast<float>(length / seconds);
    // Canceled touches never swipe. The speed is the average over the whole touch, so a rest
    // before the flick lowers it: 200 units in 0.25 s give 800.
    if (t.phase == TouchPhase::Ended && tr->alone && length >= swipeMinDistance &&
        speed >= swipeMinSpeed) {
      // A tie counts as horizontal: a move of (-30, 30) is Left.
      SwipeDirection dir = std::abs(move.x) >= std::abs(move.y)
                               ? (move.x < 0 ? SwipeDirection::Left : SwipeDirection::Right)
                               : (move.y < 0 ? SwipeDirection::Down : SwipeDirection::Up);
      swipes.push_back(SwipeGesture{t.fingerId, dir, tr->downPosition, t.position, move, speed});
    }
  }

  // Drag: one finger alone.
  auto touchOf = [&](int id) -> const Touch* {
    for (const Touch& t : touches)
      if (t.fingerId == id) return &t;
    return nullptr;
  };
  if (s.dragging) {
    const Touch* t = touchOf(s.dragFinger);
    // The finger vanished without a lift, so the drag ends at its last known position with no
    // step.
    if (!t) {
      s.dragging = false;
      drag.Invoke(DragGesture{s.dragFinger, GesturePhase::Ended, s.dragStart, s.dragLast,
                              Vector2(0.0f, 0.0f)});
    } else {
      Vector2 step = t->position - s.dragLast;
      // A second finger ends the drag, and Ended is sent even when the position has not changed.
      bool ends = Lifting(*t) || live > 1;
      if (ends || step != Vector2(0.0f, 0.0f)) {
        s.dragLast = t->position;
        if (ends) s.dragging = false;
        drag.Invoke(DragGesture{s.dragFinger, ends ? GesturePhase::Ended : GesturePhase::Updated,
                                s.dragStart, t->position, step});
      }
    }
  } else if (touches.size() == 1 && touches[0].phase != TouchPhase::Began &&
             touches[0].phase != TouchPhase::Canceled) {
    const Touch& t = touches[0];
    Track* tr = s.Find(t.fingerId);
    if (tr && Distance(tr->dragAnchor, t.position) > dragThreshold) {
      s.dragging = true;
      s.dragFinger = t.fingerId;
      // The drag starts at the anchor, not where the threshold was crossed, so the first step
      // covers the whole distance so far.
      s.dragStart = tr->dragAnchor;
      s.dragLast = t.position;
      drag.Invoke(DragGesture{t.fingerId, GesturePhase::Started, s.dragStart, t.position,
                              t.position - s.dragStart});
      if (Lifting(t)) {
        s.dragging = false;
        drag.Invoke(DragGesture{t.fingerId, GesturePhase::Ended, s.dragStart, t.position,
                                Vector2(0.0f, 0.0f)});
      }
    }
  }

  // Pinch and twist: two fingers.
  if (s.pair) {
    const Touch* a = touchOf(s.pairA);
    const Touch* b = touchOf(s.pairB);
    // A third finger also ends the pair; once two remain, a new pair starts with fresh baselines.
    bool ends = !a || !b || Lifting(*a) || Lifting(*b) || touches.size() != 2;
    if (a && b) {
      Vector2 center = (a->position + b->position) * 0.5f;
      float d = Distance(a->position, b->position);
      float angle = AngleOf(a->position, b->position);
      // Summing small turns lets a twist grow past 180 degrees, but a turn of more than half a
      // circle between pumps is read as the shorter way round.
      s.angleSinceStart += Turn(s.lastFrameAngle, angle);
      s.lastFrameAngle = angle;
      // Fingers that began on the same spot give no usable ratio, so the baseline waits until they
      // are apart.
      if (s.startDistance < 1e-3f) s.startDistance = s.lastPinchDistance = d;

      // Started carries the full ratio, and later deltas multiply up to the total: from 100, a
      // distance of 150 gives 1.5 and 1.5, then 180 gives 1.2 and 1.8.
      if (!s.pinching && !ends && std::abs(d - s.startDistance) > pinchThreshold) {
        s.pinching = true;
        pinch.Invoke(PinchGesture{GesturePhase::Started, center, d, d / s.startDistance,
                                  d / s.startDistance});
        s.lastPinchDistance = d;
      } else if (s.pinching && (ends || d != s.lastPinchDistance)) {
        float delta = s.lastPinchDistance > 1e-3f ? d / s.lastPinchDistance : 1.0f;
        pinch.Invoke(PinchGesture{ends ? GesturePhase::Ended : GesturePhase::Updated, center, d,
                                  delta, d / s.startDistance});
        s.lastPinchDistance = d;
      }

      // Independent of the pinch, so both can run at once. The first delta includes the turn below
      // the threshold, so the deltas add up to the total.
      if (!s.twisting && !ends && std::abs(s.angleSinceStart) > twistThreshold) {
        s.twisting = true;
        twist.Invoke(
            TwistGesture{GesturePhase::Started, center, s.angleSinceStart, s.angleSinceStart});
        s.angleAtLastTwist = s.angleSinceStart;
      } else if (s.twisting && (ends || s.angleSinceStart != s.angleAtLastTwist)) {
        twist.Invoke(TwistGesture{ends ? GesturePhase::Ended : GesturePhase::Updated, center,
                                  s.angleSinceStart - s.angleAtLastTwist, s.angleSinceStart});
        s.angleAtLastTwist = s.angleSinceStart;
      }
    } else {
      // With a finger gone there is no centre or new distance: the last known totals are sent with
      // a neutral delta.
      if (s.pinching)
        pinch.Invoke(PinchGesture{GesturePhase::Ended,
                                  {},
                                  s.lastPinchDistance,
                                  1.0f,
                                  s.lastPinchDistance / std::max(s.startDistance, 1e-3f)});
      if (s.twisting) twist.Invoke(TwistGesture{GesturePhase::Ended, {}, 0.0f, s.angleSinceStart});
    }
    if (ends) s.pair = s.pinching = s.twisting = false;
  }
  // Tested after the old pair is cleared, so a replacement pair can start in the same pump.
  if (!s.pair && touches.size() == 2 && live == 2) {
    s.pair = true;
    s.pairA = touches[0].fingerId;
    s.pairB = touches[1].fingerId;
    s.startDistance = s.lastPinchDistance = Distance(touches[0].position, touches[1].position);
    s.lastFrameAngle = AngleOf(touches[0].position, touches[1].position);
    s.angleSinceStart = s.angleAtLastTwist = 0;
  }

  for (const SwipeGesture& g : swipes) swipe.Invoke(g);
}

namespace {
// Initialised for its side effect, which gives the runtime the factory for this module.
const bool kGesturesRegistered =
    Runtime::RegisterModule(typeid(Gestures), 20, [] { return std::make_unique<Gestures>(); });
}  // namespace

}  // namespace engine
