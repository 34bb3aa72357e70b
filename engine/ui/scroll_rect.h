#pragma once
// ScrollRect: drags move a content rectangle inside a viewport. Positions are normalised over
// the part of the content that does not fit: 0 shows the left (bottom) end, 1 the right (top)
// end. There is no inertia: the content stops when the drag ends. Elastic movement lets a drag
// pull the content past its ends with growing resistance and puts it back at the end of the drag.

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/ui/event_data.h"

namespace engine {

class RectTransform;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  // The visible area; the scroll rect's own rectangle when not set.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  // Raised in the frame's late update when the normalised position changed.
  Event<Vector2> onValueChanged;

  Vector2 normalizedPosition();
  void setNormalizedPosition(Vector2 v);
  float horizontalNormalizedPosition();
  void setHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition();
  void setVerticalNormalizedPosition(float v);
  void SetHorizontalNormalizedPosition(float v) { setHorizontalNormalizedPosition(v); }
  void SetVerticalNormalizedPosition(float v) { setVerticalNormalizedPosition(v); }

  // Content movement per second while dragging; zero otherwise.
  Vector2 velocity() const { return velocity_; }
  void setVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vector2::zero(); }
  bool dragging() const { return dragging_; }
  RectTransform* viewRect() const;

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnEnable() override;
  void LateUpdate() override;

  static void describe(TypeBuilder<ScrollRect>& t);

 private:
  struct Box {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  // Viewport and content bounds in the viewport's local space.
  bool Bounds(Box& view, Box& contentBox) const;
  // How far the content (moved by `delta` in the viewport's space) lies past its allowed range.
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetNormalized(float v, int axis);
  float GetNormalized(int axis) const;
  // Moves the content by a vector given in the viewport's local space (enabled axes only).
  void MoveContent(Vector2 viewDelta);
  bool LocalCursor(const PointerEventData& e, Vector2& out) const;

  bool dragging_ = false;
  Vector2 velocity_{};
  Vector2 pointerStartLocal_{};
  Vector2 contentStartPosition_{};
  Vector2 prevContentPosition_{};
  Vector2 lastNormalized_{};
  bool haveLast_ = false;
  bool moved_ = false;  // moved by this scroll rect since the last late update
};

}  // namespace engine
