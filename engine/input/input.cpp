/*
 * Collects injected events in a queue and turns them once per frame into the fixed picture that
 * the getters read. BeginFrame clears the last frame's edges, drops lifted fingers, offers each
 * queued event to Apply, lets the first finger drive the mouse, and finally copies the fingers
 * into the public touch list. Two lock sets that live for one BeginFrame hold a key or finger to a
 * single edge; events Apply refuses stay queued in order. Settings skip the queue and are written
 * straight to the shared state.
 */
#include "engine/input/input.h"
#include "engine/input/mouse.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/log/debug.h"

namespace engine {
namespace {

// Sizes the per-key arrays. None has a slot too, but ValidKey keeps it from being injected or
// read.
constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);
constexpr float kDefaultMaxPressure = 6.6666665f;
constexpr double kMultiTapSeconds = 0.5;
constexpr float kMultiTapPixels = 40.0f;

enum class EventType { KeyDown, KeyUp, MousePosition, TouchBegin, TouchMove, TouchEnd, TouchCancel };

struct Event {
  EventType type;
  int id;  // key code or finger id
  Vector2 position;
  float pressure;
};

// A finger as tracked between frames, with its unfiltered pressure.
struct Finger {
  // The public view of the finger; its pressure and deltaTime are filled in only at the end of
  // BeginFrame.
  Touch touch;
  Vector2 framePosition;  // position at the start of the frame
  float rawPressure = 1.0f;
};

struct State {
  // Lasts across frames, while down and up mark edges and are cleared at the start of each frame.
  std::array<bool, kKeyCount> held{};
  std::array<bool, kKeyCount> down{};
  std::array<bool, kKeyCount> up{};
  Vector2 mouse{0.0f, 0.0f};
  Vector2 mouseDelta{0.0f, 0.0f};
  float scroll = 0.0f;
  // Notches gathered since the last BeginFrame, which moves them into scroll and starts again from
  // zero.
  float pendingScroll = 0.0f;
  // The working list that events change. Callers see touches instead, a copy rebuilt once per
  // frame.
  std::vector<Finger> fingers;
  std::vector<Touch> touches;
  std::deque<Event> queue;
  std::deque<Event> waiting;  // scratch of BeginFrame, kept so a frame allocates nothing
  // Sum of the deltas passed to BeginFrame, used to time taps. Events applied in one frame
  // therefore share one time.
  double time = 0.0;
  bool lastTapValid = false;
  double lastTapTime = 0.0;
  Vector2 lastTapPosition{0.0f, 0.0f};
  int lastTapCount = 0;
  bool pressureSupported = false;
  float maxPressure = kDefaultMaxPressure;
  bool multiTouch = true;
  bool simulateMouse = true;
};

State& S() {
  static State state;
  return state;
}

bool ValidKey(KeyCode key) {
  return key != KeyCode::None && static_cast<size_t>(key) < kKeyCount;
}

size_t Index(KeyCode key) { return static_cast<size_t>(key); }

// Relies on Mouse0, Mouse1 and Mouse2 being adjacent in KeyCode, and on the caller having checked
// the button.
KeyCode MouseKey(int button) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

bool ValidButton(int button) { return button >= 0 && button <= 2; }

// The pointer goes into the fingers vector, so it must not be kept past a push_back or erase.
Finger* FindFinger(int id) {
  for (Finger& f : S().fingers) {
    if (f.touch.fingerId == id) return &f;
  }
  return nullptr;
}

bool Live(const Finger& f) {
  return f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Canceled;
}

void Queue(EventType type, int id, Vector2 position = {0.0f, 0.0f}, float pressure = 1.0f) {
  S().queue.push_back({type, id, position, pressure});
}

// Applies one event. Returns false when it has to wait for the next frame.
bool Apply(const Event& e, std::set<int>& lockedKeys, std::set<int>& lockedFingers) {
  State& s = S();
  switch (e.type) {
    case EventType::MousePosition:
      s.mouse = e.position;
      return true;
    case EventType::KeyDown:
    case EventType::KeyUp: {
      // The lock is checked before the current state so that order survives. For down, up, down in
      // one frame the first press applies and the release waits; without this order the second
      // press would look redundant and be consumed, losing it.
      if (lockedKeys.count(e.id) != 0) return false;
      const auto k = static_cast<size_t>(e.id);
      const bool press = e.type == EventType::KeyDown;
      // A redundant event is consumed without an edge and without a lock, so a real change may
      // still follow in the same frame.
      if (s.held[k] == press) return true;  // already in that state
      s.held[k] = press;
      (press ? s.down : s.up)[k] = true;
      lockedKeys.insert(e.id);
      return true;
    }
    case EventType::TouchBegin: {
      // A finger that ended this frame is still in the list, so a new touch with its id waits here
      // instead of being taken for a duplicate below.
      if (lockedFingers.count(e.id) != 0) return false;
      if (FindFinger(e.id) != nullptr) {
        Debug::LogWarning("Input: touch " + std::to_string(e.id) +
                          " began while it is already down; ignored");
        return true;
      }
      if (!s.multiTouch && !s.fingers.empty()) return true;  // only one finger is tracked
      Finger f;
      f.touch.fingerId = e.id;
      f.touch.position = e.position;
      f.touch.phase = TouchPhase::Began;
      f.framePosition = e.position;
      f.rawPressure = e.pressure;
      const float dx = e.position.x - s.lastTapPosition.x;
      const float dy = e.position.y - s.lastTapPosition.y;
      // With a tap ended at 2.0 s at (100, 100), a touch at 2.4 s at (130, 100) is 0.4 s and 30
      // pixels away, so its count is one higher. Outside either limit the count restarts at 1.
      const bool again = s.lastTapValid && s.time - s.lastTapTime <= kMultiTapSeconds &&
                         std::sqrt(dx * dx + dy * dy) <= kMultiTapPixels;
      f.touch.tapCount = again ? s.lastTapCount + 1 : 1;
      s.fingers.push_back(f);
      lockedFingers.insert(e.id);
      return true;
    }
    case EventType::TouchMove: {
      // A move in the frame the finger began must wait, or its phase would overwrite Began before
      // a caller saw it.
      if (lockedFingers.count(e.id) != 0) return false;
      Finger* f = FindFinger(e.id);
      if (f == nullptr) {
        Debug::LogWarning("Input: touch " + std::to_string(e.id) + " moved but is not down; ignored");
        return true;
      }
      f->touch.position = e.position;
      // Measured from the start of the frame, not from the previous move: from x 10, moves to 14
      // and then 19 give 9.
      f->touch.deltaPosition = e.position - f->framePosition;
      f->rawPressure = e.pressure;
      // Moves that bring the finger back to where the frame started count as Stationary.
      const bool moved = f->touch.deltaPosition.x != 0.0f || f->touch.deltaPosition.y != 0.0f;
      f->touch.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
      return true;
    }
    case EventType::TouchEnd:
    case EventType::TouchCancel: {
      if (lockedFingers.count(e.id) != 0) return false;
      Finger* f = FindFinger(e.id);
      if (f == nullptr) {
        Debug::LogWarning("Input: touch " + std::to_string(e.id) + " released but is not down; " +
                          "ignored");
        return true;
      }
      const bool ended = e.type == EventType::TouchEnd;
      // Only the phase changes; position and deltaPosition keep what an earlier move in this frame
      // set. The finger stays listed until the next BeginFrame removes it.
      f->touch.phase = ended ? TouchPhase::Ended : TouchPhase::Canceled;
      // A canceled touch leaves the previous tap record as it was, so it neither counts as a tap
      // nor breaks a series.
      if (ended) {
        s.lastTapValid = true;
        s.lastTapTime = s.time;
        s.lastTapPosition = f->touch.position;
        s.lastTapCount = f->touch.tapCount;
      }
      lockedFingers.insert(e.id);
      return true;
    }
  }
  return true;
}

// The first touch stands in for the left mouse button and the pointer.
void SimulateMouse(std::set<int>& lockedKeys) {
  State& s = S();
  if (!s.simulateMouse || s.fingers.empty()) return;
  // The front is the oldest finger still tracked. When it is removed, the next one takes over the
  // pointer, but as its Began frame has passed it does not press the button.
  const Touch& t = s.fingers.front().touch;
  // Written before the lock check, so the pointer follows the finger even when the button may not
  // change, and overrides a mouse position injected for this frame.
  s.mouse = t.position;
  const int key = static_cast<int>(KeyCode::Mouse0);
  // Mouse0 already had its edge from an injected event this frame; another could show it both
  // pressed and released.
  if (lockedKeys.count(key) != 0) return;
  const auto k = static_cast<size_t>(key);
  if (t.phase == TouchPhase::Began && !s.held[k]) {
    s.held[k] = true;
    s.down[k] = true;
  } else if ((t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) && s.held[k]) {
    s.held[k] = false;
    s.up[k] = true;
  }
}

}  // namespace

bool Input::GetKey(KeyCode key) { return ValidKey(key) && S().held[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && S().down[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && S().up[Index(key)]; }

float Input::GetAxisRaw(InputAxis axis) {
  // GetKey of each of the axis's keys (all of them valid), the state looked up once.
  const State& s = S();
  const auto held = [&s](KeyCode key) { return s.held[Index(key)]; };
  const bool horizontal = axis == InputAxis::Horizontal;
  const bool plus = horizontal ? held(KeyCode::RightArrow) || held(KeyCode::D)
                               : held(KeyCode::UpArrow) || held(KeyCode::W);
  const bool minus = horizontal ? held(KeyCode::LeftArrow) || held(KeyCode::A)
                                : held(KeyCode::DownArrow) || held(KeyCode::S);
  // Each side counts once however many of its keys are held: D with the right arrow gives 1, D
  // with A gives 0.
  return static_cast<float>(static_cast<int>(plus) - static_cast<int>(minus));
}

// Mouse buttons are covered because they share the key array.
bool Input::anyKey() {
  return std::any_of(S().held.begin(), S().held.end(), [](bool b) { return b; });
}

bool Input::anyKeyDown() {
  return std::any_of(S().down.begin(), S().down.end(), [](bool b) { return b; });
}

bool Input::GetMouseButton(int button) { return ValidButton(button) && GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) {
  return ValidButton(button) && GetKeyDown(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) {
  return ValidButton(button) && GetKeyUp(MouseKey(button));
}
bool Input::MouseButtonsIdle() {
  const State& s = S();
  for (int button = 0; button <= 2; ++button) {
    const auto i = Index(MouseKey(button));
    if (s.held[i] || s.down[i] || s.up[i]) return false;
  }
  return true;
}

Vector3 Input::mousePosition() { return Vector3(S().mouse.x, S().mouse.y, 0.0f); }
Vector2 Mouse::delta() { return S().mouseDelta; }
Vector2 Mouse::axes() { return S().mouseDelta * kAxisPerPixel; }
float Mouse::scrollDelta() { return S().scroll; }
float Mouse::scrollAxis() { return S().scroll * kScrollAxisPerNotch; }
// Bypasses the event queue; several calls before a frame add up, and opposite ones cancel.
void Mouse::InjectScroll(float notches) { S().pendingScroll += notches; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

// The reference points into the list that BeginFrame rebuilds, so copy the Touch to keep it beyond
// the frame.
const Touch& Input::GetTouch(int index) {
  if (index < 0 || index >= touchCount()) {
    throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " with " +
                            std::to_string(touchCount()) + " touches");
  }
  return S().touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return S().touches; }

bool Input::touchPressureSupported() { return S().pressureSupported; }
void Input::setTouchPressureSupported(bool on) { S().pressureSupported = on; }
float Input::maximumPossiblePressure() { return S().maxPressure; }
void Input::setMaximumPossiblePressure(float value) { S().maxPressure = value; }
bool Input::multiTouchEnabled() { return S().multiTouch; }
// Checked only when a touch begins; fingers already tracked stay tracked after switching it off.
void Input::setMultiTouchEnabled(bool on) { S().multiTouch = on; }
bool Input::simulateMouseWithTouches() { return S().simulateMouse; }
void Input::setSimulateMouseWithTouches(bool on) { S().simulateMouse = on; }

// Rejecting bad codes here is what lets Apply index the key arrays without a check.
void Input::InjectKeyDown(KeyCode key) {
  if (!ValidKey(key)) {
    Debug::LogWarning("Input: key code " + std::to_string(static_cast<int>(key)) +
                      " is not a key; ignored");
    return;
  }
  Queue(EventType::KeyDown, static_cast<int>(key));
}

void Input::InjectKeyUp(KeyCode key) {
  if (!ValidKey(key)) {
    Debug::LogWarning("Input: key code " + std::to_string(static_cast<int>(key)) +
                      " is not a key; ignored");
    return;
  }
  Queue(EventType::KeyUp, static_cast<int>(key));
}

void Input::InjectTouchBegin(int fingerId, Vector2 position, float pressure) {
  Queue(EventType::TouchBegin, fingerId, position, pressure);
}

void Input::InjectTouchMove(int fingerId, Vector2 position, float pressure) {
  Queue(EventType::TouchMove, fingerId, position, pressure);
}

// Carries no position: Apply leaves the finger at its last known one.
void Input::InjectTouchEnd(int fingerId) { Queue(EventType::TouchEnd, fingerId); }
void Input::InjectTouchCancel(int fingerId) { Queue(EventType::TouchCancel, fingerId); }

void Input::InjectMouseButton(int button, bool down) {
  if (!ValidButton(button)) {
    Debug::LogWarning("Input: mouse button " + std::to_string(button) + " does not exist; ignored");
    return;
  }
  // Queued as an ordinary key event, so buttons follow the same one-edge rule and are visible
  // through GetKey as well.
  Queue(down ? EventType::KeyDown : EventType::KeyUp, static_cast<int>(MouseKey(button)));
}

void Input::InjectMousePosition(Vector2 position) { Queue(EventType::MousePosition, 0, position); }

void Input::BeginFrame(float unscaledDt) {
  State& s = S();
  // Advanced before any event is applied, so taps are timed with this frame included.
  s.time += static_cast<double>(unscaledDt);
  // Taken before events and touch simulation, so mouseDelta covers motion from both.
  const Vector2 mouseBefore = s.mouse;
  s.scroll = s.pendingScroll;
  s.pendingScroll = 0.0f;
  s.down.fill(false);
  s.up.fill(false);

  // Fingers released last frame are gone; the others start the frame still.
  s.fingers.erase(std::remove_if(s.fingers.begin(), s.fingers.end(),
                                 [](const Finger& f) { return !Live(f); }),
                  s.fingers.end());
  for (Finger& f : s.fingers) {
    f.framePosition = f.touch.position;
    f.touch.deltaPosition = {0.0f, 0.0f};
    f.touch.phase = TouchPhase::Stationary;
  }

  std::set<int> lockedKeys;
  std::set<int> lockedFingers;
  s.waiting.clear();
  for (const Event& e : s.queue) {
    if (!Apply(e, lockedKeys, lockedFingers)) s.waiting.push_back(e);
  }
  // Refused events become the new queue in their old order, ahead of anything injected later. The
  // swap keeps both buffers for reuse.
  s.queue.swap(s.waiting);

  // Runs after the queue so that the locks already show whether an injected event used Mouse0.
  SimulateMouse(lockedKeys);
  s.mouseDelta = s.mouse - mouseBefore;

  // Copied last, when phases and positions are final for the frame.
  s.touches.clear();
  s.touches.reserve(s.fingers.size());
  for (Finger& f : s.fingers) {
    f.touch.deltaTime = unscaledDt;
    f.touch.pressure = s.pressureSupported ? f.rawPressure : 1.0f;
    f.touch.maximumPossiblePressure = s.pressureSupported ? s.maxPressure : 1.0f;
    s.touches.push_back(f.touch);
  }
}

// Drops queued events, held keys, fingers and tap history, and returns the settings to their
// defaults.
void Input::Reset() { S() = State{}; }

}  // namespace engine
