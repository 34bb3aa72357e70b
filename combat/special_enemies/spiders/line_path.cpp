/*
 * Keeps a route as control points plus one patch per joined pair of points, and answers where a
 * position along it lies. Start builds the distance table that GetPatchFromDistance searches; the
 * uniform queries go through UniformIndex and need no table. The editing methods change points and
 * patches together, and those that add or remove points finish with SyncEnds, which rewrites the
 * patch ends from the points. They do not rebuild the table, so ComputeDistances has to run again
 * before distance lookups reflect an edit.
 */
#include "combat/special_enemies/spiders/line_path.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"

using engine::Vector3;

LinePatch LinePatch::Copy() const {
  LinePatch c;
  c.Normal = Normal;
  c.Speed = Speed;
  c.Time = Time;
  c.points = points;
  return c;
}

// Four points give 3 patches on an open path and 4 on a loop; an empty path gives -1.
int LinePath::PathCount() const {
  return static_cast<int>(points.size()) - 1 + (loop ? 1 : 0);
}

void LinePath::Start() {
  ComputeDistances();
}

// Entry i is the summed length of the patches before i: lengths 2, 3 and 5 give the table 0, 2, 5
// and a total of 10.
void LinePath::ComputeDistances() {
  accDistances.assign(patches.size(), 0.0f);
  totalDistance_ = 0;
  if (patches.empty()) return;
  for (size_t i = 0; i + 1 < patches.size(); ++i) {
    totalDistance_ += patches[i].Length();
    accDistances[i + 1] = totalDistance_;
  }
  // The last patch has no following entry to fill, so its length goes into the total alone.
  totalDistance_ += patches.back().Length();
}

Vector3 LinePath::GetPoint01(const LinePatch& p, float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  return transform()->TransformPoint(Vector3::Lerp(p.points[0], p.points[1], t));
}

Vector3 LinePath::GetDirection(const LinePatch& p) const {
  return transform()->TransformDirection((p.points[1] - p.points[0]).normalized());
}

Vector3 LinePath::GetNormal(const LinePatch& p) const {
  return transform()->TransformDirection(p.Normal.normalized());
}

// The product removes from n its part along d: d = (1, 0, 0) and n = (0.6, 0.8, 0) give (0, 0.8,
// 0).
Vector3 LinePath::GetRealNormal(const LinePatch& p) const {
  Vector3 d = GetDirection(p);
  Vector3 n = GetNormal(p);
  return Vector3::Cross(d, Vector3::Cross(n, d));
}

// With 4 patches, t = 0.625 scales to 2.5: patch 2, u = 0.5. The end is handled first because t =
// 1 would scale to 4, one past the last patch.
int LinePath::UniformIndex(float t, float* u) const {
  if (t >= 1) {
    if (u) *u = 1;
    return PatchesCount() - 1;
  }
  float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(PathCount());
  int i = static_cast<int>(x);
  if (u) *u = x - static_cast<float>(i);
  return i;
}

Vector3 LinePath::GetPointUniform01(float t) const {
  float u = 0;
  int i = UniformIndex(t, &u);
  return GetPoint01(GetPatch(i), u);
}

Vector3 LinePath::GetDirectionUniform01(float t) const {
  return GetDirection(GetPatch(UniformIndex(t, nullptr)));
}

Vector3 LinePath::GetNormalUniform01(float t) const {
  int i = t >= 1 ? PathCount() - 1 : UniformIndex(t, nullptr);
  return GetPatch(i).Normal;
}

// Needs at least one patch and a table built for the current patches. With the table 0, 2, 5 and a
// last patch of length 5, distance 6 moves lo to 1, then 2, and yields index 2 with t = (6 - 5) /
// 5 = 0.2.
LinePatch& LinePath::GetPatchFromDistance(float distance, float& t, int& index) {
  const int n = PatchesCount();
  int lo = 0, hi = n, mid = n / 2;
  // mid stays halfway between lo and hi, rounded down, so once they are one apart mid equals lo,
  // the patch that holds the distance.
  while (hi - lo >= 2) {
    float acc = accDistances[static_cast<size_t>(mid)];
    if (acc > distance) {
      hi = mid;
      mid = lo + (mid - lo) / 2;
    } else if (acc < distance) {
      lo = mid;
      mid = mid + (hi - mid) / 2;
    } else {  // equal, or the distance is not a number
      t = 0;
      index = mid;
      return GetPatch(mid);
    }
  }
  const size_t m = static_cast<size_t>(mid);
  float length = mid + 1 < n ? accDistances[m + 1] - accDistances[m] : patches[m].Length();
  t = (distance - accDistances[m]) / length;
  index = mid;
  return GetPatch(mid);
}

float LinePath::CalculateTotalTime() const {
  float total = 0;
  for (const LinePatch& p : patches) total += p.Time;
  return total;
}

LinePatch& LinePath::PatchFromPointIndex(int i) {
  int n = PatchesCount();
  // No patch starts at the last point of an open path, so it takes the patch that ends there. With
  // 4 points and 3 patches, the remainder below would send point 3 to patch 0.
  if (i == ControlPointCount() - 1) return GetPatch(n - 1);
  return GetPatch(n > 0 ? i % n : i);
}

// --- editing ---

namespace {
// Every patch's end points from the points it joins.
void SyncEnds(std::vector<LinePatch>& patches, const std::vector<Vector3>& points) {
  const size_t n = points.size();
  for (size_t k = 0; k < patches.size(); ++k) {
    // The remainder matters for the closing patch: with 3 points on a loop, patch 2 runs from
    // point 2 to (2 + 1) % 3 = 0.
    patches[k].points[0] = points[k % n];
    patches[k].points[1] = points[(k + 1) % n];
  }
}
}  // namespace

void LinePath::setLoop(bool value) {
  // The equality test keeps a repeated call from appending a second closing patch or removing an
  // ordinary one.
  if (points.size() < 3 || value == loop) return;
  loop = value;
  if (value) {
    LinePatch closing;
    closing.Normal = patches.empty() ? closing.Normal : patches.back().Normal;
    closing.points = {points.back(), points.front()};
    patches.push_back(closing);
  } else if (!patches.empty()) {
    patches.pop_back();
  }
}

void LinePath::Reset() {
  points = {Vector3(0, 0, 0), Vector3(1, 0, 0)};
  patches.assign(1, LinePatch{});
  loop = false;
  SyncEnds(patches, points);
}

void LinePath::SetPoint(int i, const Vector3& point) {
  const int n = ControlPointCount();
  if (i < 0 || i >= n) return;
  points[static_cast<size_t>(i)] = point;
  const int count = PatchesCount();
  // Point i is the start of patch i and the end of patch i - 1. The last point of an open path
  // starts no patch, hence the bound.
  if (i < count) patches[static_cast<size_t>(i)].points[0] = point;
  if (i > 0 && i - 1 < count) patches[static_cast<size_t>(i - 1)].points[1] = point;
  if (i == 0 && loop && count > 0) patches.back().points[1] = point;
}

void LinePath::AddPointAtEnd() {
  if (points.empty()) {
    Reset();
    return;
  }
  LinePatch added;
  if (!patches.empty()) added.Normal = patches.back().Normal;
  if (!loop) {
    Vector3 last = points.back();
    Vector3 dir =
        points.size() >= 2 ? (last - points[points.size() - 2]).normalized() : Vector3(1, 0, 0);
    points.push_back(last + dir);
    patches.push_back(added);
  } else {
    // On a loop the new point splits the closing stretch, so it goes midway to point 0 instead of
    // one unit beyond the last point.
    points.push_back(Vector3::Lerp(points.back(), points.front(), 0.5f));
    // The closing patch keeps its place at the end, now from the new point.
    patches.insert(patches.end() - 1, added);
  }
  SyncEnds(patches, points);
}

void LinePath::AddPointAt(int i) {
  if (points.empty()) {
    Reset();
    return;
  }
  if (i < 0 || i >= ControlPointCount()) return;
  // On an open path there is no patch after the last point to split; on a loop the closing patch
  // is split like the others.
  if (!loop && i == ControlPointCount() - 1) {
    AddPointAtEnd();
    return;
  }
  const size_t k = static_cast<size_t>(i);
  Vector3 mid = Vector3::Lerp(patches[k].points[0], patches[k].points[1], 0.5f);
  points.insert(points.begin() + static_cast<std::ptrdiff_t>(k + 1), mid);
  // The patches from the split one on move up by one, as copies.
  patches.push_back(LinePatch{});
  // Runs from the back so that each patch is read before it is overwritten. Splitting patch 1 of
  // A, B, C gives A, B, B, C, and SyncEnds then gives the two halves their own ends.
  for (size_t j = patches.size() - 1; j > k; --j) patches[j] = patches[j - 1].Copy();
  SyncEnds(patches, points);
}

void LinePath::RemovePointAt(int i) {
  if (points.size() < 3 || i < 0 || i >= ControlPointCount()) return;
  const size_t k = static_cast<size_t>(i);
  points.erase(points.begin() + static_cast<std::ptrdiff_t>(k));
  // The last point of an open path has no patch of its own, so the one leading to it goes: with 4
  // points, removing point 3 drops patch 2.
  size_t removed = std::min(k, patches.size() - 1);
  for (size_t j = removed; j + 1 < patches.size(); ++j) patches[j] = patches[j + 1].Copy();
  patches.pop_back();
  // Two points cannot form a loop, and a former triangle still has two patches here, so one is
  // dropped and the path opens.
  if (points.size() == 2) {
    patches.resize(1);
    loop = false;
  }
  SyncEnds(patches, points);
}

void LinePath::RemoveLastPoint() {
  if (points.size() < 3) return;
  points.pop_back();
  // On a loop this drops the closing patch; SyncEnds then bends the one before it back to point 0,
  // making it the new closing patch.
  patches.pop_back();
  if (points.size() == 2) {
    patches.resize(1);
    loop = false;
  }
  SyncEnds(patches, points);
}

// --- data ---

void LinePatch::describe(engine::TypeBuilder<LinePatch>& t) {
  using P = LinePatch;
  engine::enum_names<LinePatch::LookType>({{"LOOK_AT_MOVEMENT_DIRECTION", 0},
                                           {"LOOK_AT_PLAYER", 1},
                                           {"LOOK_AT_RANDOM", 2},
                                           {"NONE", 3}});
  t.field("Normal", &P::Normal)
      .field("points", &P::points)
      .field("JumpRadius", &P::JumpRadius)
      .field("Time", &P::Time)
      .field("Speed", &P::Speed)
      .field("CanShoot", &P::CanShoot)
      .field("Jump", &P::Jump)
      .field("Height", &P::Height)
      .field("ForceToAlign", &P::ForceToAlign)
      .field("SnapToGround", &P::SnapToGround)
      .field("Look", &P::Look);
}
ENGINE_TYPE(LinePatch);

void LinePath::describe(engine::TypeBuilder<LinePath>& t) {
  // The distance table and total are not registered, since Start derives them from the patches.
  t.field("patches", &LinePath::patches)
      .field("points", &LinePath::points)
      .field("loop", &LinePath::loop);
}
ENGINE_TYPE(LinePath);

void Line::describe(engine::TypeBuilder<Line>& t) {
  t.field("p0", &Line::p0).field("p1", &Line::p1);
}
ENGINE_TYPE(Line);

void LinePathWalker::describe(engine::TypeBuilder<LinePathWalker>&) {}
ENGINE_TYPE(LinePathWalker);
