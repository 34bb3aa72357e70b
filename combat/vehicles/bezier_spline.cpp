/*
 * Edits and evaluates a chain of cubic curves in which neighbours share a joint, so curve i uses
 * points 3i to 3i + 3. An edit changes the points, then EnforceMode rebalances the handles around
 * the joint, and the patch copies follow, with ChainPatches carrying the end of one patch to the
 * start of the next. Calls by 0..1 parameter find their curve with CurveAt and read the points.
 * GetPoint and GetVelocity go through GetPatchFromTime and read the patches, falling back to the
 * points when there are none. Positions and velocities are worked out in local space and then
 * taken to world space.
 */
#include "combat/vehicles/bezier_spline.h"

#include <algorithm>
#include <cmath>

#include "core/bezier.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"

using engine::Vector3;

namespace {
// NONE would fall through to z, so callers test for it first.
float& Axis(Vector3& v, AxisConstraint c) {
  return c == AxisConstraint::X ? v.x : (c == AxisConstraint::Y ? v.y : v.z);
}
}  // namespace

// Point 0 is the reference and keeps its place, so it must be set before this runs. With Y
// constrained, points at heights 2, 5, 7 and 9 all end at height 2.
void BezierPatch::ApplyConstraints() {
  if (Constraint == AxisConstraint::NONE) return;
  const float value = Axis(points[0], Constraint);
  for (int i = 1; i < 4; ++i) Axis(points[i], Constraint) = value;
}

// The argument is a copy, so the caller's vector is untouched. With Y constrained, (1, 2, 3)
// becomes (1, 0, 3).
Vector3 BezierPatch::ApplyConstraints(Vector3 delta) const {
  if (Constraint != AxisConstraint::NONE) Axis(delta, Constraint) = 0;
  return delta;
}

void BezierPatch::describe(engine::TypeBuilder<BezierPatch>& t) {
  engine::enum_names<AxisConstraint>({{"NONE", 0}, {"X", 1}, {"Y", 2}, {"Z", 3}});
  t.field("Constraint", &BezierPatch::Constraint)
      .field("InternalNormals", &BezierPatch::InternalNormals)
      .field("FixedNormals", &BezierPatch::FixedNormals)
      .field("Normal", &BezierPatch::Normal)
      .field("points", &BezierPatch::points)
      .field("NumSamples", &BezierPatch::NumSamples)
      .field("Time", &BezierPatch::Time);
}
ENGINE_TYPE(BezierPatch);

void BezierPos::describe(engine::TypeBuilder<BezierPos>& t) {
  t.field("ID", &BezierPos::ID)
      .field("pos", &BezierPos::pos)
      .field("tiempoSeccionNormalizada", &BezierPos::tiempoSeccionNormalizada);
}
ENGINE_TYPE(BezierPos);

BezierSpline::BezierSpline() {
  Reset();
}

// One curve is the smallest chain: 4 points and 2 modes, matching the rule of 3k + 1 points and k
// + 1 modes that the index arithmetic relies on.
void BezierSpline::Reset() {
  points = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  modes = {BezierControlPointMode::Free, BezierControlPointMode::Free};
}

void BezierSpline::SetLoop(bool value) {
  loop = value;
  if (!value || points.empty() || modes.empty()) return;
  // The joint at the seam has two entries in modes, which have to stay equal while the chain is
  // closed.
  modes.back() = modes.front();
  // The move has zero length, so the handles are not carried anywhere; what counts is its side
  // effects, the last point landing on the first and the mode being enforced across the seam.
  SetControlPoint(0, points[0]);
}

// A bad index throws std::out_of_range; a negative one turns into a huge size_t and throws as
// well.
Vector3 BezierSpline::GetControlPoint(int index) const {
  return points.at(static_cast<size_t>(index));
}

BezierControlPointMode BezierSpline::GetControlPointMode(int index) const {
  // A joint and the handles on both sides share one entry: points 2, 3 and 4 all give 1, and
  // points 0 and 1 give 0.
  return modes.at(static_cast<size_t>((index + 1) / 3));
}

void BezierSpline::SetControlPointMode(int index, BezierControlPointMode mode) {
  const size_t m = static_cast<size_t>((index + 1) / 3);
  modes.at(m) = mode;
  // On a closed chain the first and last entries describe the same joint, so a change to one is
  // copied to the other.
  if (loop) {
    if (m == 0)
      modes.back() = mode;
    else if (m == modes.size() - 1)
      modes.front() = mode;
  }
  EnforceMode(index);
}

// Keeps the handle on the side of `index` and moves the opposite one. With index 4 the joint is 3,
// handle 4 stays and handle 2 is rewritten. Passing the joint itself counts as the side before it,
// so handle 2 stays and 4 is rewritten.
void BezierSpline::EnforceMode(int index) {
  const int count = ControlPointCount();
  const int m = (index + 1) / 3;
  if (m < 0 || m >= static_cast<int>(modes.size()) || count < 4) return;
  const BezierControlPointMode mode = modes[static_cast<size_t>(m)];
  // The end joints of an open chain have a single handle, so there is nothing to balance there.
  if (mode == BezierControlPointMode::Free ||
      (!loop && (m == 0 || m == static_cast<int>(modes.size()) - 1)))
    return;
  const int middle = m * 3;
  int fixed, enforced;
  if (index <= middle) {
    fixed = middle - 1;
    enforced = middle + 1;
  } else {
    fixed = middle + 1;
    enforced = middle - 1;
  }
  // Round the closed chain's seam.
  if (fixed < 0) fixed = count - 2;
  // Points 0 and count - 1 coincide on a closed chain. With 7 points, the handle before joint 0 is
  // point 5 and the handle after joint 6 is point 1.
  if (fixed >= count) fixed = 1;
  if (enforced < 0) enforced = count - 2;
  if (enforced >= count) enforced = 1;
  const Vector3 joint = points[static_cast<size_t>(middle)];
  // With the joint at x = 3 and the fixed handle at x = 2, the tangent is 1 along x. Mirrored puts
  // the other handle at x = 4; Aligned keeps that handle's own distance, so one that was 2 away
  // goes to x = 5.
  Vector3 tangent = joint - points[static_cast<size_t>(fixed)];
  if (mode == BezierControlPointMode::Aligned)
    tangent =
        tangent.normalized() * Vector3::Distance(joint, points[static_cast<size_t>(enforced)]);
  points[static_cast<size_t>(enforced)] = joint + tangent;
}

void BezierSpline::SetControlPoint(int index, const Vector3& point) {
  const int count = ControlPointCount();
  if (index < 0 || index >= count) return;
  auto at = [this](int i) -> Vector3& { return points[static_cast<size_t>(i)]; };
  if (index % 3 == 0) {
    // The offset has to be taken before the joint is overwritten, since the handles move by the
    // same amount to keep the curve's shape around it.
    const Vector3 delta = point - at(index);
    if (loop) {
      // Either end of a closed chain moves both copies of the seam joint and the two handles
      // beside it, points 1 and count - 2.
      if (index == 0) {
        at(1) += delta;
        at(count - 2) += delta;
        at(count - 1) = point;
      } else if (index == count - 1) {
        at(0) = point;
        at(1) += delta;
        at(index - 1) += delta;
      } else {
        at(index - 1) += delta;
        at(index + 1) += delta;
      }
    } else {
      if (index > 0) at(index - 1) += delta;
      if (index + 1 < count) at(index + 1) += delta;
    }
  }
  at(index) = point;
  // Runs after the point is stored, because it measures the tangent from the new positions.
  EnforceMode(index);
  SetControlPointOnPatch(index, point);
}

// The links run in ascending order because flattening a patch can shift its point 3, which the
// next link then reads. Patch `from` itself is the source and is not changed by the first pass.
void BezierSpline::ChainPatches(int from) {
  const int n = PatchesCount();
  if (n < 2) return;
  auto link = [this](int i, int prev) {
    patches[static_cast<size_t>(i)].points[0] = patches[static_cast<size_t>(prev)].points[3];
    patches[static_cast<size_t>(i)].ApplyConstraints();
  };
  for (int i = std::max(from, 0) + 1; i < n; ++i) link(i, i - 1);
  if (!loop) return;
  // Closing the chain can move patch 0, including its end, so the following pass takes that change
  // through the other patches.
  link(0, n - 1);
  for (int i = 1; i < n; ++i) link(i, i - 1);
}

void BezierSpline::SetControlPointOnPatch(int index, const Vector3& point) {
  const int n = PatchesCount();
  if (n == 0) return;
  // A joint belongs to the patch that starts there, but no patch starts at the last point. With 7
  // points and two patches, index 3 is point 0 of patch 1, and index 6 is point 3 of patch 1.
  const bool lastPoint = index == ControlPointCount() - 1;
  const int p = lastPoint ? n - 1 : index / 3;
  const int k = lastPoint ? 3 : index % 3;
  if (p < 0 || p >= n) return;
  BezierPatch& patch = patches[static_cast<size_t>(p)];
  Vector3 delta = point - patch.points[static_cast<size_t>(k)];
  if (k == 3) {
    patch.points[3] += delta;
    if (loop) {
      patches[0].points[0] = patch.points[3];
      patches[0].ApplyConstraints();
      ChainPatches(0);
    }
  } else if (k != 0) {
    // A handle moves only within the patch's plane; the constrained part of the move is dropped.
    patch.points[static_cast<size_t>(k)] += patch.ApplyConstraints(delta);
  } else if (n < 2) {
    // A lone patch has no neighbour to follow, so its other points are just put on the plane of
    // the new start.
    patch.points[0] += delta;
    patch.ApplyConstraints();
  } else {
    // On an open chain the previous patch ends at this joint. Its constraint trims the move first,
    // and the trimmed move is used on both sides, so that patch stays in its plane.
    if (!loop && p > 0) {
      BezierPatch& before = patches[static_cast<size_t>(p - 1)];
      delta = before.ApplyConstraints(delta);
      before.points[3] += delta;
    }
    patch.points[0] += delta;
    patch.ApplyConstraints();
    ChainPatches(p);
  }
}

// Builds every patch anew from the points, so constraints and normal settings return to their
// defaults. With 7 points there are two patches, the second taking points 3 to 6, each with a Time
// of 0.5 so that the chain lasts 1.
void BezierSpline::ForceCreatePatches() {
  patches.clear();
  const int curves = CurveCount();
  for (int i = 0; i < curves; ++i) {
    BezierPatch patch;
    for (int k = 0; k < 4; ++k)
      patch.points[static_cast<size_t>(k)] = points[static_cast<size_t>(3 * i + k)];
    patch.Time = 1.0f / static_cast<float>(curves);
    patches.push_back(patch);
  }
}

// Patches that already cover the curves are kept with their settings. If even one is lacking, all
// of them are rebuilt.
void BezierSpline::CreatePatches() {
  if (PatchesCount() < CurveCount()) ForceCreatePatches();
}

// The pointer goes into the patches vector, so it must not be held across a call that adds,
// removes or rebuilds patches.
BezierPatch* BezierSpline::GetPatch(int index) {
  return index >= 0 && index < PatchesCount() ? &patches[static_cast<size_t>(index)] : nullptr;
}

void BezierSpline::UpdateConstraints(int patchIdx, AxisConstraint constraint) {
  BezierPatch* patch = GetPatch(patchIdx);
  if (!patch || 3 * patchIdx + 3 >= ControlPointCount()) return;
  // The curve is copied from the points again before flattening, so a new constraint works on the
  // full shape and not on what an earlier constraint left.
  for (int k = 0; k < 4; ++k)
    patch->points[static_cast<size_t>(k)] = points[static_cast<size_t>(3 * patchIdx + k)];
  patch->Constraint = constraint;
  patch->ApplyConstraints();
  ChainPatches(patchIdx);
}

float BezierSpline::CalculateTotalTime() const {
  float total = 0;
  for (const BezierPatch& p : patches) total += p.Time;
  return total;
}

// Subtracts patch times until the rest turns negative. With two patches of 0.5, time 0.7 leaves
// 0.2 and then -0.3, so the answer is patch 1 at 0.5 - 0.3 = 0.2. A time of exactly 0.5 already
// belongs to patch 1. Without patches the result is -1, which callers must test.
int BezierSpline::GetPatchFromTime(float time, float& timeInPatch) const {
  if (patches.empty()) {
    timeInPatch = 0;
    return -1;
  }
  float remainder = time;
  for (size_t i = 0; i < patches.size(); ++i) {
    remainder -= patches[i].Time;
    if (remainder < 0) {
      timeInPatch = patches[i].Time + remainder;
      return static_cast<int>(i);
    }
  }
  timeInPatch = patches.back().Time;
  return PatchesCount() - 1;
}

// Rewrites t from chain to curve parameter. With two curves, 0.75 becomes 1.5: curve 1, local 0.5,
// first point 3. The end is handled apart because multiplying 1 by the curve count would name a
// curve past the last.
int BezierSpline::CurveAt(float& t) const {
  if (t >= 1) {
    t = 1;
    return ControlPointCount() - 4;
  }
  t = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(CurveCount());
  const int i = static_cast<int>(t);
  t -= static_cast<float>(i);
  return i * 3;
}

Vector3 BezierSpline::ToWorld(const Vector3& local) const {
  return transform()->TransformPoint(local);
}

// A derivative is a direction, but ToWorld also adds the object's position; subtracting that
// leaves just the rotation and scale.
Vector3 BezierSpline::VelocityOf(const Vector3* p, float t) const {
  return ToWorld(BezierUtils::GetFirstDerivative(p[0], p[1], p[2], p[3], t)) -
         transform()->position();
}

// The cross product of two directions a small step apart stands at right angles to the plane in
// which the curve bends. On a straight stretch the directions are parallel and the product is
// zero.
Vector3 BezierSpline::NormalOf(const Vector3* p, float t, bool inner) const {
  const Vector3 n =
      Vector3::Cross(VelocityOf(p, t + 0.001f).normalized(), VelocityOf(p, t).normalized())
          .normalized();
  return inner ? n * -1.0f : n;
}

Vector3 BezierSpline::GetPoint01(float t) const {
  if (ControlPointCount() < 4) return transform()->position();
  const int i = CurveAt(t);
  const Vector3* p = &points[static_cast<size_t>(i)];
  return ToWorld(BezierUtils::GetPoint(p[0], p[1], p[2], p[3], t));
}

Vector3 BezierSpline::GetVelocity01(float t) const {
  if (ControlPointCount() < 4) return Vector3::zero();
  const int i = CurveAt(t);
  return VelocityOf(&points[static_cast<size_t>(i)], t);
}

Vector3 BezierSpline::GetDirection01(float t) const {
  return GetVelocity01(t).normalized();
}

// The step is taken on the chain parameter here, so the two samples can fall on neighbouring
// curves, and the spline's own flag decides the side instead of a patch's.
Vector3 BezierSpline::GetNormal01(float t) const {
  const Vector3 n =
      Vector3::Cross(GetVelocity01(t + 0.001f).normalized(), GetVelocity01(t).normalized())
          .normalized();
  return internalNormals ? n * -1.0f : n;
}

Vector3 BezierSpline::GetPoint01(const BezierPatch& patch, float t) const {
  const Vector3* p = patch.points.data();
  return ToWorld(BezierUtils::GetPoint(p[0], p[1], p[2], p[3], t));
}

Vector3 BezierSpline::GetVelocity01(const BezierPatch& patch, float t) const {
  return VelocityOf(patch.points.data(), t);
}

Vector3 BezierSpline::GetDirection01(const BezierPatch& patch, float t) const {
  return GetVelocity01(patch, t).normalized();
}

Vector3 BezierSpline::GetNormal01(const BezierPatch& patch, float t) const {
  // A fixed normal is returned as stored, without the object's rotation.
  if (patch.FixedNormals) return patch.Normal;
  return NormalOf(patch.points.data(), t, patch.InternalNormals);
}

namespace {
// Time 0.2 in a patch lasting 0.5 gives 0.4. A patch with no time counts as being at its end,
// which avoids dividing by zero.
float PatchParameter(const BezierPatch& patch, float timeInPatch) {
  return patch.Time != 0 ? timeInPatch / patch.Time : 1;
}
}  // namespace

Vector3 BezierSpline::GetPoint(float t) const {
  float in = 0;
  const int i = GetPatchFromTime(t, in);
  // Without patches, t is read as the 0..1 parameter of the whole chain.
  if (i < 0) return GetPoint01(t);
  const BezierPatch& patch = patches[static_cast<size_t>(i)];
  return GetPoint01(patch, PatchParameter(patch, in));
}

Vector3 BezierSpline::GetVelocity(float t) const {
  float in = 0;
  const int i = GetPatchFromTime(t, in);
  if (i < 0) return GetVelocity01(t);
  const BezierPatch& patch = patches[static_cast<size_t>(i)];
  return GetVelocity01(patch, PatchParameter(patch, in));
}

Vector3 BezierSpline::GetDirection(float t) const {
  return GetVelocity(t).normalized();
}

Vector3 BezierSpline::GetNormal(float t) const {
  if (patches.empty()) return GetNormal01(t);
  // The patch is picked by equal shares of 0..1, whatever the patch times: with two curves, 0.6
  // gives 1.2 and so patch 1. The clamp below covers a chain with fewer patches than curves.
  int i = t >= 1 ? PatchesCount() - 1
                 : static_cast<int>(std::clamp(t, 0.0f, 1.0f) * static_cast<float>(CurveCount()));
  i = std::clamp(i, 0, PatchesCount() - 1);
  const BezierPatch& patch = patches[static_cast<size_t>(i)];
  return patch.FixedNormals ? patch.Normal : GetNormal01(t);
}

void BezierSpline::AddCurve() {
  const Vector3 last = points.back();
  BezierPatch patch;
  patch.points = {last, last + Vector3(1, 0, 0), last + Vector3(2, 0, 0), last + Vector3(3, 0, 0)};
  patches.push_back(patch);
  // The new curve's first point is the joint already at the end of the list, so only three points
  // are added.
  points.insert(points.end(), patch.points.begin() + 1, patch.points.end());
  modes.push_back(modes.back());
  // The former last joint now has a handle on each side, so its mode applies for the first time.
  // Going from 4 points to 7, that is index 3.
  EnforceMode(ControlPointCount() - 4);
  if (loop) {
    points.back() = points.front();
    modes.back() = modes.front();
    EnforceMode(0);
    // The patch was filled before the seam was closed, so it is copied again from the adjusted
    // points.
    UpdateConstraints(PatchesCount() - 1, AxisConstraint::NONE);
  }
}

void BezierSpline::RemoveLast() {
  if (CurveCount() <= 1) return;  // a spline keeps one curve
  if (!patches.empty()) patches.pop_back();
  points.resize(points.size() - 3);
  modes.pop_back();
  // The joint that is now last takes the mode of the one before it. With one curve always kept, at
  // least two modes remain, so the index is valid.
  modes.back() = modes[modes.size() - 2];
  EnforceMode(ControlPointCount() - 4);
  if (loop) {
    points.back() = points.front();
    modes.back() = modes.front();
    EnforceMode(0);
    // Closing the seam moved the end point, so the last patch is refilled with its own constraint
    // kept.
    if (!patches.empty()) UpdateConstraints(PatchesCount() - 1, patches.back().Constraint);
  }
}

void BezierSpline::describe(engine::TypeBuilder<BezierSpline>& t) {
  engine::enum_names<BezierControlPointMode>({{"Free", 0}, {"Aligned", 1}, {"Mirrored", 2}});
  t.field("patches", &BezierSpline::patches)
      .field("points", &BezierSpline::points)
      .field("modes", &BezierSpline::modes)
      .field("loop", &BezierSpline::loop)
      .field("internalNormals", &BezierSpline::internalNormals);
}
ENGINE_TYPE(BezierSpline);
