#pragma once
// Transform: the pose of a game object in its hierarchy. World values are cached and
// recomputed lazily after a local change anywhere above; so is the inverse (world-to-local)
// matrix, taken once after each change of the world pose and kept until the next.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  // --- local pose ---
  const Vector3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vector3& p);
  const Quaternion& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quaternion& q);
  const Vector3& localScale() const { return localScale_; }
  void setLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(const Vector3& e) { setLocalRotation(Quaternion::Euler(e)); }
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

  // --- world pose ---
  Vector3 position() const {
    UpdateWorld();
    return Vector3(localToWorld_.m[12], localToWorld_.m[13], localToWorld_.m[14]);
  }
  void setPosition(const Vector3& p);
  Quaternion rotation() const {
    UpdateWorld();
    return worldRotation_;
  }
  void setRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(const Vector3& e) { setRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  // The local rotation that setRotation(q) stores: q turned back by the parent's world rotation
  // (q itself under none), normalised.
  Quaternion LocalRotationFor(const Quaternion& q) const;
  Vector3 lossyScale() const {
    UpdateWorld();
    if (scaleStale_) UpdateScale();
    return lossyScale_;
  }
  const Matrix4x4& localToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
  }
  // The inverse of localToWorldMatrix, kept until the world pose changes.
  const Matrix4x4& worldToLocalMatrix() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void setForward(const Vector3& f) { setRotation(Quaternion::LookRotation(f)); }
  void setUp(const Vector3& u) { setRotation(Quaternion::FromToRotation(Vector3::up(), u)); }
  void setRight(const Vector3& r) { setRotation(Quaternion::FromToRotation(Vector3::right(), r)); }

  // --- conversions ---
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;  // rotation only
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;  // rotation and scale
  Vector3 InverseTransformVector(const Vector3& v) const;

  // --- motion ---
  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up());

  // --- hierarchy ---
  Transform* parent() const { return parent_; }
  // Re-parents (nullptr: to the scene root). With keepWorldPose the world position and
  // rotation stay and the scale is approximated; otherwise the local values stay.
  bool SetParent(Transform* newParent, bool keepWorldPose = true);
  void setParent(Transform* newParent) { SetParent(newParent, true); }
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Finds a descendant by a "A/B/C" path of child names (direct children first).
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;  // self counts
  void DetachChildren();
  // "A/B/C" from the root down to this transform.
  std::string path() const;

  bool hasChanged() const { return hasChanged_; }
  void setHasChanged(bool v) { hasChanged_ = v; }
  // Counts pose changes of every transform (setters, motion and re-parenting): unchanged since
  // a caller last looked means no world pose anywhere has moved.
  static uint64_t ChangeCount() { return changeCount_; }
  // Counts the re-parentings of existing transforms (SetParent to another parent): unchanged
  // since a caller last looked means every transform that existed then has the same ancestors.
  static uint64_t ParentChangeCount();
  // Counts the changes of what Find can answer, anywhere: a child list changed (a re-parenting,
  // an object made under a parent, a sibling order change, a child freed), a transform destroyed,
  // an object renamed. Unchanged since a caller found a transform by a path means the same path
  // from the same transform finds the same one (or none again), and that one still exists.
  static uint64_t HierarchyChangeCount() { return hierarchyChanges_; }
  // The count at this transform's latest change, its own or one above it. A value taken together
  // with a read of the world pose differs from it as soon as that world pose has changed.
  uint64_t changeStamp() const { return changeStamp_; }
  // Counts the changes of the world values (matrix and rotation) as they are computed: two
  // reads of the world pose at the same version give the same bits, scale included. A change
  // that leaves the world values as they were (a pose set to what it was, a parent moved back)
  // keeps the version, and the cached scale and inverse with it.
  uint64_t worldVersion() const {
    UpdateWorld();
    return worldVersion_;
  }
  // A followed transform joins the list of changed transforms at each change of its world pose
  // (its own or one above it), once until the list is taken: the physics world, the list's one
  // taker, reads only the transforms of its colliders and bodies that moved. The taker must read
  // the pose of every listed transform whose stamp it has not seen, as a later move above a
  // transform that stayed dirty lists it no more. Follows are counted; a transform leaves the
  // list when its last follower lets go or when it is destroyed.
  void Follow() { ++followers_; }
  void Unfollow();
  // The taker may keep one pointer of its own on each transform it follows (its record of what
  // it follows there), to find it again without a look-up. Null until set.
  void setFollowTag(void* tag) { followTag_ = tag; }
  void* followTag() const { return followTag_; }
  // Moves the changed transforms, in no particular order, into `out` (its old content is dropped)
  // and empties the list.
  static void TakeChanged(std::vector<Transform*>& out);
  // Whether some followed transform is listed as changed (TakeChanged would take one).
  static bool AnyChanged() { return changedCount_ != 0; }
  // TakeChanged for a taker that reads the list where it lies: `visit(t)` for each listed
  // transform, taken off the list first, in no particular order; the list is empty after. `visit`
  // must not change, follow, unfollow or destroy any transform.
  template <class Visit>
  static void TakeEachChanged(Visit&& visit) {
    Transform* const* listed = changedList_;
    const size_t n = changedCount_;
    changedCount_ = 0;
    for (size_t i = 0; i < n; ++i) {
      Transform* t = listed[i];
      t->changedAt_ = -1;
      visit(t);
    }
  }
  // The transforms re-parented (SetParent to another parent) since the list was last taken, each
  // once, in no particular order; a destroyed transform leaves the list. The
  // list is kept only while someone tracks it (TrackReparents(true)): the physics world, which
  // re-reads what is attached to what below each of them.
  static void TrackReparents(bool on);
  static void TakeReparented(std::vector<Transform*>& out);
  // Whether TakeReparented would take any.
  static bool AnyReparented() { return !reparented_.empty(); }

  // Asks the memory system ahead of time for what a read of the world pose touches: a loop over
  // transforms scattered on the heap calls it a few items ahead so that their cache misses overlap.
  void PrefetchPose() const {
    __builtin_prefetch(&localPosition_);
    __builtin_prefetch(&localToWorld_.m[0]);
    __builtin_prefetch(&localToWorld_.m[15]);
    __builtin_prefetch(&worldRotation_);
    __builtin_prefetch(&changeStamp_);
  }

  static void describe(TypeBuilder<Transform>& t);

 protected:
  void MarkDirty();
  // After SetParent changed the parent (local values already set for the new parent).
  virtual void OnTransformParentChanged() {}

 private:
  friend class World;
  friend class GameObject;
  static inline uint64_t hierarchyChanges_ = 0;
  static inline uint64_t changeCount_ = 0;
  // The followed transforms whose world pose changed since the list was last taken: the first
  // changedCount_ of the changedRoom_ places at changedList_, so that a transform is listed with
  // a look at the room only (the list grows out of line, in GrowChanged).
  static inline Transform** changedList_ = nullptr;
  static inline size_t changedCount_ = 0, changedRoom_ = 0;
  static void GrowChanged();
  // The transforms re-parented since the list was last taken, while tracked.
  static inline std::vector<Transform*> reparented_;
  void UpdateWorld() const {
    if (dirty_) ComputeWorld();
  }
  void ComputeWorld() const;
  void UpdateScale() const;
  // Takes the local values of `src` (a copy being made), to be marked by the caller.
  void CopyLocalValues(const Transform& src) {
    localPosition_ = src.localPosition_;
    localRotation_ = src.localRotation_;
    localScale_ = src.localScale_;
    localAxesStale_ = true;
  }
  void Unlist();
  void UnlistReparented();

  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  // The first three columns of the local matrix (Matrix4x4::TRS's turned and scaled axes, the
  // fourth part of each 0), made of the local rotation and scale when the world pose is worked out
  // after a change of either (localAxesStale_) and kept while they hold: most transforms whose
  // world pose is worked out again moved with a parent and kept their own values.
  mutable float localAxes_[12] = {};
  mutable Matrix4x4 localToWorld_ = Matrix4x4::identity();
  mutable Matrix4x4 worldToLocal_ = Matrix4x4::identity();
  mutable Quaternion worldRotation_{};
  mutable Vector3 lossyScale_{1, 1, 1};  // valid while !scaleStale_
  mutable uint64_t worldVersion_ = 0;
  // What marking a subtree changed reads and writes, side by side.
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable bool dirty_ = true;
  mutable bool inverseStale_ = true;  // worldToLocal_ is not the inverse of localToWorld_
  mutable bool scaleStale_ = true;    // lossyScale_ is not that of localToWorld_
  mutable bool localAxesStale_ = true;  // localAxes_ is not made of the local rotation and scale
  // With localAxes_: the local rotation is the identity and the scale 1, 1, 1 (to the bit), so
  // the local axes are the unit axes.
  mutable bool localPlain_ = false;
  bool hasChanged_ = true;
  uint64_t changeStamp_ = 0;
  uint32_t followers_ = 0;
  void* followTag_ = nullptr;
  int32_t changedAt_ = -1;     // place in the changed list, -1 while off it
  int32_t reparentedAt_ = -1;  // place in the re-parented list, -1 while off it
};

}  // namespace engine
