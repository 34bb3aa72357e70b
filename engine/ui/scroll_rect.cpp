/*
 * Moves a content rectangle inside a viewport in answer to left-button drags and to positions set
 * by code. Both rectangles are measured as boxes in the viewport's local space, and the
 * corrections at the ends and the normalised positions are worked out from those boxes. The
 * resulting shifts go through MoveContent, which turns them into a change of the content's
 * anchored position and sets moved_. OnBeginDrag has to record the starting points before OnDrag
 * can use them. LateUpdate pulls overshoot back when no drag runs, measures the velocity during
 * one, and raises onValueChanged.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// How far a drag pulls elastic content past its end, for `over` pixels of pointer motion.
float RubberDelta(float over, float viewSize) {
  // The result keeps the sign of `over` and approaches viewSize without passing it: 100 over a
  // view of 200 gives (1 - 1/1.275) * 200, about 43. A view without size would mean dividing by
  // zero.
  if (viewSize <= 0) return 0;
  return (1.0f - (1.0f / ((std::fabs(over) * 0.55f / viewSize) + 1.0f))) * viewSize * Mathf::Sign(over);
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return dynamic_cast<RectTransform*>(transform());
}

bool ScrollRect::Bounds(Box& view, Box& box) const {
  RectTransform* v = viewRect();
  RectTransform* c = content.get();
  // With either rectangle missing, neither box is written.
  if (!v || !c) return false;
  const Rect vr = v->rect();
  view = {vr.min(), vr.max()};
  std::array<Vector3, 4> corners;
  c->GetWorldCorners(corners);
  const Matrix4x4 toView = v->worldToLocalMatrix();
  Vector2 mn(INFINITY, INFINITY), mx(-INFINITY, -INFINITY);
  // Content may be turned against the viewport, so its extremes can lie at different corners; the
  // box is the upright one around all four.
  for (const Vector3& w : corners) {
    const Vector2 p(toView.MultiplyPoint3x4(w));
    mn = Vector2::Min(mn, p);
    mx = Vector2::Max(mx, p);
  }
  // Content smaller than the view counts as view-sized, placed by its pivot.
  const Vector2 pivot = c->pivot();
  for (int a = 0; a < 2; ++a) {
    const float excess = view.size()[a] - (mx[a] - mn[a]);
    if (excess > 0) {
      // The pivot decides which edge stays put. Content 0..100 in a view 200 wide has an excess of
      // 100: pivot 0 gives centre 100 and the box 0..200, pivot 1 gives centre 0 and the box
      // -100..100.
      const float centre = (mn[a] + mx[a]) * 0.5f - excess * (pivot[a] - 0.5f);
      mn[a] = centre - view.size()[a] * 0.5f;
      mx[a] = centre + view.size()[a] * 0.5f;
    }
  }
  box = {mn, mx};
  return true;
}

// Returns the correction to add to `delta`. With view 0..200, content -50..250 moved by 80 lies at
// 30..330 and leaves a gap of 30 on the left, so x is -30. Bounds makes the content at least
// view-sized, so a gap opens at one end only. Gaps within 0.001 count as none.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset{};
  if (movementType == MovementType::Unrestricted) return offset;
  Box view, box;
  if (!Bounds(view, box)) return offset;
  const Vector2 mn = box.min + delta;
  const Vector2 mx = box.max + delta;
  if (horizontal) {
    const float minOffset = view.min.x - mn.x;
    const float maxOffset = view.max.x - mx.x;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    const float minOffset = view.min.y - mn.y;
    const float maxOffset = view.max.y - mx.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::MoveContent(Vector2 viewDelta) {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  if (!c || !v) return;
  if (!horizontal) viewDelta.x = 0;
  if (!vertical) viewDelta.y = 0;
  if (viewDelta == Vector2::zero()) return;
  // From the viewport's space into the space of the content's parent.
  Vector3 world = v->TransformVector(Vector3(viewDelta));
  // The anchored position is measured in the space of the content's parent, which may be scaled or
  // turned differently from the viewport, so the vector goes through world space.
  Vector3 local = c->parent() ? c->parent()->InverseTransformVector(world) : world;
  c->setAnchoredPosition(c->anchoredPosition() + Vector2(local));
  moved_ = true;
}

float ScrollRect::GetNormalized(int axis) const {
  Box view, box;
  if (!Bounds(view, box)) return 0.0f;
  const float hidden = box.size()[axis] - view.size()[axis];
  // Content that fits was widened to the view's size by Bounds and hides nothing, so there is no
  // range to divide by and the answer is one of the two ends.
  if (hidden <= 0 || Mathf::Approximately(box.size()[axis], view.size()[axis]))
    return view.min[axis] > box.min[axis] ? 1.0f : 0.0f;
  // With view 0..200 and content -100..300, 200 is hidden and the result is 100 / 200 = 0.5.
  // Content pulled past an end reads below 0 or above 1.
  return (view.min[axis] - box.min[axis]) / hidden;
}

// The reverse of GetNormalized: value 1 with view 0..200 and content 400 wide puts the content's
// lower edge at -200. Moves of 0.01 or less are dropped and leave the velocity as it is.
void ScrollRect::SetNormalized(float value, int axis) {
  Box view, box;
  if (!Bounds(view, box)) return;
  if (movementType == MovementType::Clamped) value = std::clamp(value, 0.0f, 1.0f);
  const float hidden = box.size()[axis] - view.size()[axis];
  const float targetMin = view.min[axis] - value * hidden;
  Vector2 d{};
  d[axis] = targetMin - box.min[axis];
  if (std::fabs(d[axis]) <= 0.01f) return;
  const bool h = horizontal, vt = vertical;
  horizontal = axis == 0;  // moves only this axis, whatever the drag settings
  vertical = axis == 1;
  MoveContent(d);
  horizontal = h;
  vertical = vt;
  velocity_[axis] = 0;
}

Vector2 ScrollRect::normalizedPosition() { return {GetNormalized(0), GetNormalized(1)}; }
void ScrollRect::setNormalizedPosition(Vector2 v) {
  SetNormalized(v.x, 0);
  SetNormalized(v.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() { return GetNormalized(0); }
void ScrollRect::setHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
float ScrollRect::verticalNormalizedPosition() { return GetNormalized(1); }
void ScrollRect::setVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

bool ScrollRect::LocalCursor(const PointerEventData& e, Vector2& out) const {
  RectTransform* v = viewRect();
  return v && RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position, out);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
  // The drag starts where the press was: the threshold's motion is not lost.
  PointerEventData start = e;
  start.position = e.pressPosition;
  // Failing here returns before dragging_ is set, so OnDrag has no half-recorded start to work
  // from.
  if (!LocalCursor(start, pointerStartLocal_)) return;
  contentStartPosition_ = content->anchoredPosition();
  prevContentPosition_ = contentStartPosition_;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
  Vector2 local;
  if (!LocalCursor(e, local)) return;
  RectTransform* v = viewRect();
  RectTransform* c = content.get();
  // Pointer motion since the drag began and the content's motion so far, both in view space.
  const Vector2 pointerDelta = local - pointerStartLocal_;
  Vector3 movedWorld = c->parent() ? c->parent()->TransformVector(Vector3(c->anchoredPosition() - contentStartPosition_))
                                   : Vector3(c->anchoredPosition() - contentStartPosition_);
  const Vector2 moved(v->InverseTransformVector(movedWorld));
  // Only the motion still owed is applied. Measuring from the start of the drag, not from the last
  // event, keeps rounding from adding up and keeps the grabbed point under the pointer.
  Vector2 step = pointerDelta - moved;
  if (!horizontal) step.x = 0;
  if (!vertical) step.y = 0;
  const Vector2 offset = CalculateOffset(step);
  step += offset;
  // `offset` has cancelled the whole overshoot; elastic movement gives a damped part back. Pulled
  // 100 past the left end of a view 200 wide, the step loses 100 and regains about 43.
  if (movementType == MovementType::Elastic) {
    Box view, box;
    Bounds(view, box);
    if (offset.x != 0) step.x -= RubberDelta(offset.x, view.size().x);
    if (offset.y != 0) step.y -= RubberDelta(offset.y, view.size().y);
  }
  MoveContent(step);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnEnable() {
  // Forgets the last reading, so a position changed while disabled does not raise the event by
  // itself.
  haveLast_ = false;
  if (content) prevContentPosition_ = content->anchoredPosition();
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime();
  if (!dragging_) {
    // No inertia: the content rests; anything past the ends goes back.
    const Vector2 offset = CalculateOffset(Vector2::zero());
    if (offset != Vector2::zero()) MoveContent(offset);
    velocity_ = Vector2::zero();
  } else if (dt > 0) {
    const Vector2 measured = (c->anchoredPosition() - prevContentPosition_) / dt;
    // The weight grows with the frame time, so smoothing depends little on the frame rate: 0.02 s
    // gives 0.2, and 0.1 s or more takes the measured value whole.
    velocity_ = Vector2::LerpUnclamped(velocity_, measured, std::min(dt * 10.0f, 1.0f));
  }
  prevContentPosition_ = c->anchoredPosition();
  const Vector2 n = normalizedPosition();
  const bool changed = moved_ || (haveLast_ && n != lastNormalized_);
  lastNormalized_ = n;
  haveLast_ = true;
  // Cleared before the listeners run: a listener that moves the content sets it again and is told
  // in the next late update.
  moved_ = false;
  if (changed) onValueChanged.Invoke(n);
}

void ScrollRect::describe(TypeBuilder<ScrollRect>& t) {
  enum_names<MovementType>({{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});
  t.field("content", &ScrollRect::content)
      .field("viewport", &ScrollRect::viewport)
      .field("horizontal", &ScrollRect::horizontal)
      .field("vertical", &ScrollRect::vertical)
      .field("movementType", &ScrollRect::movementType)
      .field("onValueChanged", &ScrollRect::onValueChanged)
      .method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
      .method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition)
      .method("StopMovement", &ScrollRect::StopMovement);
}
ENGINE_TYPE(ScrollRect);

}  // namespace engine
