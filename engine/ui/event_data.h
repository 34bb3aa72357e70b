#pragma once
// Pointer and move events of the UI: what a handler receives, and the interfaces that widgets and
// game components implement to receive them. A component gets an event when it implements the
// interface and is active and enabled.

#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {

class GameObject;

// One hit of a pointer on a UI graphic.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Vector2 screenPosition{};
  Vector3 worldPosition{};
  float distance = 0.0f;
  int depth = 0;         // drawing index within its canvas (higher is on top)
  int sortingOrder = 0;  // of its canvas
  bool isUI = true;      // a UI graphic; false for a collider seen through a camera
  bool isValid() const { return static_cast<bool>(gameObject); }
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// Pointer ids: touches use their finger id (0 and up); the mouse buttons are -1 (left),
// -2 (right) and -3 (middle).
struct PointerEventData {
  int pointerId = -1;
  PointerButton button = PointerButton::Left;
  Vector2 position{};       // screen pixels from the bottom-left corner
  Vector2 delta{};          // since the previous event of this pointer
  Vector2 pressPosition{};  // where the press began
  Vector2 scrollDelta{};
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0.0f;  // unscaled time of the last press
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;     // the object the pointer is over
  Ref<GameObject> pointerPress;     // the object that took the press
  Ref<GameObject> rawPointerPress;  // the object hit by the press
  Ref<GameObject> pointerDrag;      // the object being dragged
  Ref<GameObject> lastPress;        // the object of the last click (for click counts)
  bool used = false;

  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
  // Defined with the event system, so that this header needs no complete GameObject.
  GameObject* enterObject() const;
  GameObject* pressObject() const;
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& e) = 0;
};
// A move of the navigation axes, sent to the selected object. `moveVector` holds the horizontal
// (x) and vertical (y) axes; `moveDir` is the stronger of the two (vertical on a tie), or None
// when both lie within the dead zone.
enum class MoveDirection { Left, Up, Right, Down, None };

struct AxisEventData {
  static constexpr float kDeadZone = 0.6f;
  Vector2 moveVector{};
  MoveDirection moveDir = MoveDirection::None;
  bool used = false;

  void Use() { used = true; }
  static MoveDirection DirectionOf(Vector2 axes);
};

class IMoveHandler {
 public:
  virtual ~IMoveHandler() = default;
  virtual void OnMove(AxisEventData& e) = 0;
};

// Selection changes made by the event system (a press selects what it pressed).
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

}  // namespace engine
