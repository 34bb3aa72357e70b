#pragma once
// RectTransform: the transform of a UI element. Its rectangle is placed inside the parent's
// rectangle by two anchors (fractions of the parent), a pivot (a fraction of its own
// rectangle), the anchored position (the pivot's offset from the anchor reference point) and the
// size delta (its size beyond the anchors' spread).
//
//   size            = parentSize * (anchorMax - anchorMin) + sizeDelta
//   rect()          = (-pivot * size, size)                       in local space
//   localPosition   = parentRect.min + parentSize * lerp(anchorMin, anchorMax, pivot)
//                     + anchoredPosition                          (x and y; z is left as set)
//
// The layout fields are the truth. Code that moves the transform directly (localPosition,
// position) moves the anchored position with it, also before the rectangle's first layout (one
// built or copied under a hidden parent); re-parenting keeping the world pose computes a new
// anchored position, re-parenting keeping the local values keeps the layout. A rectangle re-
// parented before its first layout takes its layout under the new parent.
//
// The local position is a plain transform value: until a rectangle is first laid out (by its
// canvas, or by any of the members below that read or edit the layout) it reads what the object
// was made with, not the layout's place. Code that reads it from a rectangle perhaps never shown
// brings the layout up to date first (EnsureLayout).

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace engine {

namespace ui_detail {
// A point in 0..1 on both axes (anchors); data outside that range is a load error.
struct UnitPoint {
  Vector2 v;
};
// The anchored position plus what the layout last wrote into the transform (before the first
// layout: the local position the object was made with), so that outside changes of the transform
// can be told apart. Copies of an object carry the source's record.
struct LayoutPosition {
  Vector2 v;
  Vector3 syncedLocal;
  ObjectHandle syncedParent;
  bool synced = false;
};
}  // namespace ui_detail

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  RectTransform();

  // A new active UI object (its transform a RectTransform) under `parent`, or at the root of the
  // active scene.
  static RectTransform* Create(std::string_view name, Transform* parent = nullptr);
  // The transform as a RectTransform, or null (cheaper than a dynamic cast): one compare of the
  // type information for a RectTransform itself.
  static RectTransform* Cast(Transform* t) {
    if (!t) return nullptr;
    if (const TypeInfo* ti = t->typeInfo()) {
      if (ti == type_) return static_cast<RectTransform*>(t);
      if (ti == plainType_) return nullptr;
    }
    return CastOther(t);
  }

  Vector2 anchorMin() const { return anchorMin_.v; }
  void setAnchorMin(const Vector2& v);
  Vector2 anchorMax() const { return anchorMax_.v; }
  void setAnchorMax(const Vector2& v);
  Vector2 pivot() const { return pivot_; }
  void setPivot(const Vector2& v);
  Vector2 anchoredPosition();
  void setAnchoredPosition(const Vector2& v);
  Vector3 anchoredPosition3D();
  void setAnchoredPosition3D(const Vector3& v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(const Vector2& v);
  // The lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin();
  void setOffsetMin(const Vector2& v);
  Vector2 offsetMax();
  void setOffsetMax(const Vector2& v);

  // The rectangle in local space (origin at the pivot).
  Rect rect();
  // Corners in local space (z = 0) and in world space: bottom-left, top-left, top-right,
  // bottom-right.
  void GetLocalCorners(std::array<Vector3, 4>& out);
  void GetWorldCorners(std::array<Vector3, 4>& out);
  std::array<Vector3, 4> worldCorners() {
    std::array<Vector3, 4> c;
    GetWorldCorners(c);
    return c;
  }
  // The rectangle in the parent's space, when this transform neither turns nor scales nor sits
  // off the parent's plane; false otherwise. Computed from the anchors directly, so widgets that
  // abut in the layout share their edge bit for bit.
  bool RectInParent(Rect& out);
  // Sets both anchors, the pivot and the size delta, as the four setters one after another do;
  // the same values again cost one up-to-date check.
  void SetAnchorsPivotAndSize(const Vector2& anchorMin, const Vector2& anchorMax,
                              const Vector2& pivot, const Vector2& sizeDelta);
  // Sets the size on one axis, keeping the anchors (sizeDelta follows the parent's size).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one edge of the parent, `inset` from it, with the given size.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Recomputes this rectangle and every one below it now.
  void ForceUpdateRectTransforms();

  // The topmost rectangle of the run of rectangles above this one (itself under a plain
  // transform or none): a walk down from it covers every rectangle whose layout this one's
  // depends on, and every one that depends on this one's.
  RectTransform* chainTop();
  // Changes with every change of a layout input (local values, parent, layout fields) of a
  // rectangle of the chain this one tops; meaningful on a chain top.
  uint64_t chainStamp() const { return chainStamp_; }
  // Counts what changes layouts without a chain's stamp: rectangles made, records read or copied
  // into one, re-parentings anywhere. A walk from a chain top left both unchanged since it last
  // ran would change nothing.
  static uint64_t LayoutEpoch();

  // Brings this rectangle (and those above it) up to date. Cheap when nothing changed.
  void EnsureLayout();
  // For walks over a tree, parents first: brings this one up to date, its parent being so.
  void EnsureLayoutFromParent() { EnsureLayoutLocal(); }
  // The rectangle as last computed, without bringing the layout up to date (walks that did).
  const Rect& cachedRect() const { return rect_; }
  bool CachedRectInParent(Rect& out) const;

  static void describe(TypeBuilder<RectTransform>& t);

 protected:
  // A new parent: the layout is recomputed against it at once.
  void OnTransformParentChanged() override;

 private:
  // Cast for transforms whose type information is not RectTransform's own.
  static RectTransform* CastOther(Transform* t);
  // RectTransform's type information (null until its registration has run), and a plain
  // Transform's (null until CastOther first met one).
  static const TypeInfo* const type_;
  static const TypeInfo* plainType_;

  RectTransform* parentRect() const;
  // Whether EnsureLayoutUnder(p) would change nothing: the rectangle was computed under p's
  // current one from the current fields, and the transform has not been moved or re-parented
  // since.
  bool LayoutCurrentUnder(const RectTransform* p) const;
  // The same test, given the handle of the parent transform and the stamp of its rectangle
  // (0 when the parent is no RectTransform).
  bool LayoutCurrent(ObjectHandle parentHandle, uint64_t parentStamp) const;
  // Updates this one, its parent already being up to date.
  void EnsureLayoutLocal() { EnsureLayoutUnder(parentRect()); }
  // The same, `p` being parentRect() (a walk down the tree knows it without a cast).
  void EnsureLayoutUnder(RectTransform* p);
  void ApplyLayout() { ApplyLayoutUnder(parentRect()); }
  void ApplyLayoutUnder(RectTransform* p);
  // After a change of this rectangle: brings every descendant up to date.
  void RefreshDescendants();
  // Starts a change of a layout field: absorbs outside moves first.
  void BeginEdit() { EnsureLayout(); }
  void EndEdit();
  // Gives the chain top a new stamp (also told by Transform of each change of this one's own
  // local values or parent).
  void StampChain();

  ui_detail::UnitPoint anchorMin_{{0.5f, 0.5f}};
  ui_detail::UnitPoint anchorMax_{{0.5f, 0.5f}};
  Vector2 pivot_{0.5f, 0.5f};
  ui_detail::LayoutPosition position_{};
  Vector2 sizeDelta_{100.0f, 100.0f};

  // Run-time: the computed rectangle, a stamp that changes with it, and the parent's stamp the
  // layout was computed against.
  Rect rect_{};
  uint64_t stamp_ = 0;
  uint64_t parentStampSeen_ = 0;
  uint64_t chainStamp_ = 0;
  // The layout fields the rectangle was last computed from (data may write them directly).
  struct Applied {
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
  } applied_{};
};

}  // namespace engine
