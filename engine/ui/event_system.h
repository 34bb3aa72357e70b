#pragma once
// EventSystem: pointers (touches and mouse buttons) hit the UI and events go to the hit widget.
//
// Hit test: root canvases top first (overlay canvases above camera and world ones, then higher
// sorting order, then the canvas enabled later); inside a canvas, reverse drawing order (a later
// sibling and its sub-tree are above an earlier one, children above their parent). A graphic is
// hit when it is a raycast target, active and enabled, the point lies in its rectangle (lower
// and left edges inside, upper and right edges outside, so abutting widgets share an edge
// without overlap), inside every Mask or RectMask2D above it, and no canvas group above it has
// blocksRaycasts off. The topmost hit is the target; if a canvas group above it is not
// interactable the pointer is over the UI but no event fires.
//
// Events go to the target or, bubbling up, to the first object that handles the event (every
// handling component of that object gets it). A press sends pointer down and arms click and
// drag; moving beyond the drag threshold begins a drag (the first drag event carries the whole
// motion since the press, so drag deltas sum to the motion), after which the pressed object no
// longer clicks unless it is also the dragged one. Release sends pointer up, then click (when
// released over the object that took the press), drop and end drag.
//
// The navigation axes (Input::GetAxisRaw) send move events to the selected object, not bubbling:
// at once when a direction is pressed or changes, then, while it is held, again after
// `repeatDelay` seconds and from then on `inputActionsPerSecond` times a second (unscaled time).
//
// With no UI graphic under a pointer, the first collider seen through the cameras (the camera
// drawn last first, within its culling mask) is the target instead; it is not "over the UI".
//
// The engine drives it from Input once a frame (frame step 1: touches, or the mouse when no
// finger is down). Tests and the bot call the static helpers, which dispatch at once.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/event_data.h"

namespace engine {

class Camera;
class RectTransform;

// Screen points against UI rectangles, through the mapping of the rectangle's canvas.
struct RectTransformUtility {
  // The point where the pointer ray meets the rectangle's plane, in its local space; false when
  // the ray runs along the plane.
  static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screen, Vector2& local);
  static bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screen);
  // Through the camera; without one (overlays) x and y are the pixels already.
  static Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& world);
};

class EventSystem : public Behaviour {
 public:
  // Distance in pixels a pointer moves before a drag begins.
  int pixelDragThreshold = 10;
  // Repeats of a held navigation direction.
  float inputActionsPerSecond = 10.0f;
  float repeatDelay = 0.5f;
  Ref<GameObject> firstSelectedGameObject;

  // The first enabled event system, or null. There should be one per scene.
  static EventSystem* current();

  static GameObject* currentSelectedGameObject();
  // Sends deselect to the old selection and select to the new one.
  static void SetSelectedGameObject(GameObject* go);

  // --- hit tests ---
  // Every graphic hit at a screen point, topmost first.
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPos);
  // The topmost graphic at a screen point (invalid when none).
  static RaycastResult Raycast(Vector2 screenPos);
  // Whether the pointer's last position is over a UI graphic (-1: the mouse).
  static bool IsPointerOverUI(int pointerId = -1);
  // The state of a pointer that has been seen, or null.
  static const PointerEventData* pointer(int pointerId);
  // Screen point of a UI object's rectangle centre.
  static std::optional<Vector2> ScreenPositionOf(const GameObject* go);

  // --- driving ---
  static void PointerDown(int pointerId, Vector2 screenPos,
                          PointerButton button = PointerButton::Left);
  static void PointerMove(int pointerId, Vector2 screenPos);
  static void PointerUp(int pointerId, Vector2 screenPos);
  // Sends a move of the navigation axes to the selected object at once; true when a move handler
  // received it (axes within the dead zone send nothing).
  static bool Move(Vector2 axes);
  // Press and release at a point; true when a click handler received the click.
  static bool ClickAt(Vector2 screenPos);
  // Clicks the centre of the object at `objectPath` ("Canvas/Menu/Play"). True when the object
  // (or something inside it) received the click; a covered or hidden object logs a warning and
  // the press goes to whatever is on top there.
  static bool Click(std::string_view objectPath);
  // Press, `steps` moves adding up to `delta`, release. True when a drag took place.
  static bool Drag(std::string_view objectPath, Vector2 delta, int steps = 10);
  static bool Drag(Vector2 from, Vector2 delta, int steps = 10);

  void OnEnable() override;
  void OnDisable() override;

  static void describe(TypeBuilder<EventSystem>& t);
};

}  // namespace engine
