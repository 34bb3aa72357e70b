#include "engine/ui/rect_transform.h"

#include <cstring>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform_hooks.h"
#include "engine/core/world.h"
#include "engine/registry/codec.h"
#include "engine/registry/record_writes.h"
#include "engine/registry/type_builder.h"

namespace engine {

// ------------------------------------------------------------------ codecs of the layout fields

template <>
struct FieldCodec<ui_detail::UnitPoint> {
  // Of a nlohmann value or a JsonNode alike.
  template <class J>
  static void read(ui_detail::UnitPoint& v, const J& j, LoadContext& ctx) {
    Vector2 p;
    detail::ReadFloats(j, ctx, &p.x, 2, "numbers");
    if (!(p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f)) {
      std::ostringstream s;
      s << "an anchor lies in 0..1 on both axes, found [" << p.x << ", " << p.y << "]";
      ctx.Fail(s.str());
    }
    v.v = p;
  }
  static void write(const ui_detail::UnitPoint& v, ordered_json& out, SaveContext&) {
    out = detail::WriteFloats(&v.v.x, 2);
  }
  static void copy(const ui_detail::UnitPoint& s, ui_detail::UnitPoint& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<ui_detail::LayoutPosition> {
  // Of a nlohmann value or a JsonNode alike.
  template <class J>
  static void read(ui_detail::LayoutPosition& v, const J& j, LoadContext& ctx) {
    detail::ReadFloats(j, ctx, &v.v.x, 2, "numbers");
  }
  static void write(const ui_detail::LayoutPosition& v, ordered_json& out, SaveContext&) {
    out = detail::WriteFloats(&v.v.x, 2);
  }
  // The whole record: a copy compares its transform with what the source's layout wrote.
  static void copy(const ui_detail::LayoutPosition& s, ui_detail::LayoutPosition& d,
                   CloneContext&) {
    d = s;
  }
};

namespace {

// Stamps of computed rectangles; unique across all rectangles of a run.
uint64_t g_nextStamp = 0;
// Stamps of chains (never reset: a stamp seen before a reset is never handed out again) and the
// rectangles made.
uint64_t g_chainStamp = 0;
uint64_t g_rectsMade = 0;

const bool kStampReset = [] {
  Runtime::AddResetHook([] { g_nextStamp = 0; });
  return true;
}();

Vector2 Mul(const Vector2& a, const Vector2& b) { return Vector2::Scale(a, b); }

// The very same value: equal, and with the same bits (a zero of the other sign is a change).
bool Same(const Vector2& a, const Vector2& b) {
  return a == b && std::memcmp(&a, &b, sizeof(Vector2)) == 0;
}

// The anchor reference point in the parent's space.
Vector2 AnchorReference(const Rect& parentRect, const Vector2& amin, const Vector2& amax,
                        const Vector2& pivot) {
  Vector2 frac = amin + Mul(amax - amin, pivot);
  return parentRect.min() + Mul(parentRect.size(), frac);
}

}  // namespace

// ------------------------------------------------------------------ layout

RectTransform* RectTransform::Create(std::string_view name, Transform* parent) {
  World& w = World::Get();
  auto* rt = new RectTransform();
  w.SetComponentType(rt, Registry::instance().Of<RectTransform>());
  GameObject* go = w.NewObject(name, parent ? nullptr : w.activeScene(), rt);
  if (parent) w.Place(go, parent, nullptr);
  rt->EnsureLayout();
  w.RefreshActive(go);
  return rt;
}

const TypeInfo* RectTransform::plainType_ = nullptr;

RectTransform* RectTransform::CastOther(Transform* t) {
  static const TypeInfo* const kType = Registry::instance().Of<RectTransform>();
  if (const TypeInfo* ti = t->typeInfo()) {
    if (ti == kType) return static_cast<RectTransform*>(t);
    if (ti == detail::TypeOf<Transform>()) {
      plainType_ = ti;
      return nullptr;
    }
  }
  return dynamic_cast<RectTransform*>(t);
}

RectTransform::RectTransform() {
  ++g_rectsMade;
}

RectTransform* RectTransform::parentRect() const { return Cast(parent()); }

RectTransform* RectTransform::chainTop() {
  RectTransform* top = this;
  while (RectTransform* p = top->parentRect()) top = p;
  return top;
}

void RectTransform::StampChain() {
  chainTop()->chainStamp_ = ++g_chainStamp;
}

uint64_t RectTransform::LayoutEpoch() {
  // The three counts only grow: their sum moves when any does.
  return g_rectsMade + RecordWritesOf(type_) + Transform::ParentChangeCount();
}

void RectTransform::EnsureLayout() {
  if (RectTransform* p = parentRect()) p->EnsureLayout();
  EnsureLayoutLocal();
}

namespace {
// Equal floats on both axes, without branching on the first (the same answer as ==).
int Eq(const Vector2& a, const Vector2& b) { return (a.x == b.x) & (a.y == b.y); }
}  // namespace

bool RectTransform::LayoutCurrentUnder(const RectTransform* p) const {
  const Transform* pt = parent();
  return LayoutCurrent(pt ? pt->handle() : ObjectHandle{}, p ? p->stamp_ : 0);
}

inline bool RectTransform::LayoutCurrent(ObjectHandle ph, uint64_t parentStamp) const {
  const Vector3& lp = localPosition();
  const auto& s = position_;
  // Every test is evaluated: a few compares cost less than the branches between them.
  return s.synced & (stamp_ != 0) & (parentStampSeen_ == parentStamp) &
         (ph.index == s.syncedParent.index) & (ph.serial == s.syncedParent.serial) &
         (lp.x == s.syncedLocal.x) & (lp.y == s.syncedLocal.y) & (lp.z == s.syncedLocal.z) &
         Eq(applied_.anchorMin, anchorMin_.v) & Eq(applied_.anchorMax, anchorMax_.v) &
         Eq(applied_.pivot, pivot_) & Eq(applied_.position, position_.v) &
         Eq(applied_.sizeDelta, sizeDelta_);
}

void RectTransform::EnsureLayoutUnder(RectTransform* p) {
  if (LayoutCurrentUnder(p)) return;
  const Vector3 lp = localPosition();
  const ObjectHandle ph = parent() ? parent()->handle() : ObjectHandle{};
  if (!position_.synced) {
    // Never laid out: the record holds the local position the object was made or copied with.
    // A move since then (x or y; z is left as set) is kept as a move made after a layout is:
    // the anchored position becomes what puts the pivot where it was moved to.
    if (lp.x != position_.syncedLocal.x || lp.y != position_.syncedLocal.y) {
      Rect pr = p ? p->rect_ : Rect{};
      position_.v = Vector2(lp) - AnchorReference(pr, anchorMin_.v, anchorMax_.v, pivot_);
    }
    ApplyLayoutUnder(p);
    return;
  }
  if (ph != position_.syncedParent) {
    // Re-parented. Local values kept: the layout stays. World pose kept: the anchored position
    // is what puts the pivot where it now is.
    if (lp != position_.syncedLocal) {
      Rect pr = p ? p->rect_ : Rect{};
      position_.v = Vector2(lp) - AnchorReference(pr, anchorMin_.v, anchorMax_.v, pivot_);
    }
    ApplyLayoutUnder(p);
    return;
  }
  if (lp != position_.syncedLocal) {
    position_.v += Vector2(lp - position_.syncedLocal);
    ApplyLayoutUnder(p);
    return;
  }
  const uint64_t want = p ? p->stamp_ : 0;
  if (stamp_ == 0 || parentStampSeen_ != want || applied_.anchorMin != anchorMin_.v ||
      applied_.anchorMax != anchorMax_.v || applied_.pivot != pivot_ ||
      applied_.position != position_.v || applied_.sizeDelta != sizeDelta_)
    ApplyLayoutUnder(p);
}

void RectTransform::ApplyLayoutUnder(RectTransform* p) {
  const Rect pr = p ? p->rect_ : Rect{};
  const Vector2 size = Mul(pr.size(), anchorMax_.v - anchorMin_.v) + sizeDelta_;
  const Rect r(-Mul(pivot_, size), size);
  if (stamp_ == 0 || r != rect_) {
    rect_ = r;
    stamp_ = ++g_nextStamp;
  }
  const Vector2 ref = AnchorReference(pr, anchorMin_.v, anchorMax_.v, pivot_);
  const Vector3 lp = localPosition();
  const Vector3 want(ref.x + position_.v.x, ref.y + position_.v.y, lp.z);
  if (want != lp) setLocalPosition(want);
  position_.syncedLocal = want;
  position_.syncedParent = parent() ? parent()->handle() : ObjectHandle{};
  position_.synced = true;
  parentStampSeen_ = p ? p->stamp_ : 0;
  applied_ = {anchorMin_.v, anchorMax_.v, pivot_, position_.v, sizeDelta_};
}

void RectTransform::OnTransformParentChanged() {
  // Never laid out, the local values the re-parenting left (a world pose kept from a place the
  // layout never gave) are no move: the layout places the rectangle under its new parent.
  if (!position_.synced) position_.syncedLocal = localPosition();
  EnsureLayout();
}

void RectTransform::RefreshDescendants() {
  const ObjectHandle self = handle();
  for (Transform* c : children())
    if (auto* rc = Cast(c)) {
      const uint64_t before = rc->stamp_;
      if (!rc->LayoutCurrent(self, stamp_)) rc->EnsureLayoutUnder(this);
      if (rc->stamp_ != before || !rc->children().empty()) rc->RefreshDescendants();
    }
}

void RectTransform::EndEdit() {
  StampChain();
  const uint64_t before = stamp_;
  ApplyLayout();
  if (stamp_ != before) RefreshDescendants();
}

void RectTransform::ForceUpdateRectTransforms() {
  EnsureLayout();
  RefreshDescendants();
}

// ------------------------------------------------------------------ fields

void RectTransform::setAnchorMin(const Vector2& v) {
  BeginEdit();
  if (Same(v, anchorMin_.v)) return;  // up to date: the same value again changes nothing
  anchorMin_.v = v;
  EndEdit();
}
void RectTransform::setAnchorMax(const Vector2& v) {
  BeginEdit();
  if (Same(v, anchorMax_.v)) return;  // up to date: the same value again changes nothing
  anchorMax_.v = v;
  EndEdit();
}
void RectTransform::setPivot(const Vector2& v) {
  BeginEdit();
  if (Same(v, pivot_)) return;  // up to date: the same value again changes nothing
  pivot_ = v;
  EndEdit();
}
void RectTransform::SetAnchorsPivotAndSize(const Vector2& amin, const Vector2& amax,
                                           const Vector2& pivot, const Vector2& size) {
  BeginEdit();
  if (Same(amin, anchorMin_.v) && Same(amax, anchorMax_.v) && Same(pivot, pivot_) &&
      Same(size, sizeDelta_))
    return;
  // Each setter starts with an up-to-date check (a no-op after the one above) and skips a value
  // it already holds.
  setAnchorMin(amin);
  setAnchorMax(amax);
  setPivot(pivot);
  setSizeDelta(size);
}
Vector2 RectTransform::anchoredPosition() {
  EnsureLayout();
  return position_.v;
}
void RectTransform::setAnchoredPosition(const Vector2& v) {
  BeginEdit();
  if (Same(v, position_.v)) return;  // up to date: the same value again changes nothing
  position_.v = v;
  EndEdit();
}
Vector3 RectTransform::anchoredPosition3D() {
  EnsureLayout();
  return {position_.v.x, position_.v.y, localPosition().z};
}
void RectTransform::setAnchoredPosition3D(const Vector3& v) {
  BeginEdit();
  Vector3 lp = localPosition();
  lp.z = v.z;
  setLocalPosition(lp);
  position_.syncedLocal.z = v.z;
  position_.v = Vector2(v);
  EndEdit();
}
void RectTransform::setSizeDelta(const Vector2& v) {
  BeginEdit();
  if (Same(v, sizeDelta_)) return;  // up to date: the same value again changes nothing
  sizeDelta_ = v;
  EndEdit();
}
Vector2 RectTransform::offsetMin() {
  EnsureLayout();
  return position_.v - Mul(sizeDelta_, pivot_);
}
void RectTransform::setOffsetMin(const Vector2& v) {
  BeginEdit();
  const Vector2 off = v - (position_.v - Mul(sizeDelta_, pivot_));
  sizeDelta_ -= off;
  position_.v += Mul(off, Vector2::one() - pivot_);
  EndEdit();
}
Vector2 RectTransform::offsetMax() {
  EnsureLayout();
  return position_.v + Mul(sizeDelta_, Vector2::one() - pivot_);
}
void RectTransform::setOffsetMax(const Vector2& v) {
  BeginEdit();
  const Vector2 off = v - (position_.v + Mul(sizeDelta_, Vector2::one() - pivot_));
  sizeDelta_ += off;
  position_.v += Mul(off, pivot_);
  EndEdit();
}

Rect RectTransform::rect() {
  EnsureLayout();
  return rect_;
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& out) {
  const Rect r = rect();
  out[0] = {r.xMin(), r.yMin(), 0};
  out[1] = {r.xMin(), r.yMax(), 0};
  out[2] = {r.xMax(), r.yMax(), 0};
  out[3] = {r.xMax(), r.yMin(), 0};
}

bool RectTransform::RectInParent(Rect& out) {
  if (!parent()) return false;
  EnsureLayout();
  return CachedRectInParent(out);
}

bool RectTransform::CachedRectInParent(Rect& out) const {
  if (!parent() || localRotation() != Quaternion::identity() || localScale() != Vector3::one() ||
      localPosition().z != 0.0f)
    return false;
  RectTransform* p = parentRect();
  const Rect pr = p ? p->rect_ : Rect{};
  const Vector2 omin = position_.v - Mul(sizeDelta_, pivot_);
  const Vector2 omax = position_.v + Mul(sizeDelta_, Vector2::one() - pivot_);
  const Vector2 mn = pr.min() + Mul(pr.size(), anchorMin_.v) + omin;
  const Vector2 mx = pr.min() + Mul(pr.size(), anchorMax_.v) + omax;
  out = Rect::MinMaxRect(mn.x, mn.y, mx.x, mx.y);
  return true;
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& out) {
  Rect pr;
  if (RectInParent(pr)) {
    const Matrix4x4& pm = parent()->localToWorldMatrix();
    out[0] = pm.MultiplyPoint3x4({pr.xMin(), pr.yMin(), 0});
    out[1] = pm.MultiplyPoint3x4({pr.xMin(), pr.yMax(), 0});
    out[2] = pm.MultiplyPoint3x4({pr.xMax(), pr.yMax(), 0});
    out[3] = pm.MultiplyPoint3x4({pr.xMax(), pr.yMin(), 0});
    return;
  }
  GetLocalCorners(out);
  const Matrix4x4& m = localToWorldMatrix();
  for (Vector3& c : out) c = m.MultiplyPoint3x4(c);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  BeginEdit();
  const int a = static_cast<int>(axis);
  RectTransform* p = parentRect();
  const float parentSize = p ? p->rect_.size()[a] : 0.0f;
  sizeDelta_[a] = size - parentSize * (anchorMax_.v[a] - anchorMin_.v[a]);
  EndEdit();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  BeginEdit();
  const int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool far = edge == Edge::Top || edge == Edge::Right;
  anchorMin_.v[a] = far ? 1.0f : 0.0f;
  anchorMax_.v[a] = far ? 1.0f : 0.0f;
  sizeDelta_[a] = size;
  position_.v[a] = far ? -inset - size * (1.0f - pivot_[a]) : inset + size * pivot_[a];
  EndEdit();
}

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
  t.base<Transform>()
      .field("anchor_min", &RectTransform::anchorMin_)
      .field("anchor_max", &RectTransform::anchorMax_)
      .field("pivot", &RectTransform::pivot_)
      .field("pos", &RectTransform::position_)
      .field("size", &RectTransform::sizeDelta_)
      .method("ForceUpdateRectTransforms", &RectTransform::ForceUpdateRectTransforms);
}
ENGINE_TYPE(RectTransform);
// After the registration above (initialised in order within this file).
// Each rectangle's own changes stamp its chain, and the records written into rectangles count.
const TypeInfo* const RectTransform::type_ = [] {
  const TypeInfo* t = Registry::instance().Of<RectTransform>();
  SetOwnChangeHook(t, [](Transform* rt) { static_cast<RectTransform*>(rt)->StampChain(); });
  CountRecordWritesOf(t);
  return t;
}();

}  // namespace engine
