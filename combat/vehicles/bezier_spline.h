#pragma once
// An editable chain of cubic Bezier curves in its object's local space, for laying out curves in
// the levels: control points (joint, handle, handle, joint, ...), a continuity mode per joint, an
// optional closed loop, and one patch per curve holding its own copy of the curve's four points
// with an axis constraint, a normal rule and a share of the chain's time. It answers points,
// velocities, directions and normals by a 0..1 parameter over the chain or by time over the
// patches.

#include <array>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/vector.h"

enum class BezierControlPointMode : int { Free = 0, Aligned = 1, Mirrored = 2 };
enum class AxisConstraint : int { NONE = 0, X = 1, Y = 2, Z = 3 };

// One curve of a spline with its own copy of the four points.
struct BezierPatch {
  AxisConstraint Constraint = AxisConstraint::NONE;
  bool InternalNormals = false;
  bool FixedNormals = false;
  engine::Vector3 Normal = engine::Vector3::up();
  std::array<engine::Vector3, 4> points{};
  int NumSamples = 10;
  float Time = 0;  // the patch's share of the chain's time

  // Puts points 1..3 on the plane of the constrained axis through point 0.
  void ApplyConstraints();
  // `delta` without its constrained coordinate.
  engine::Vector3 ApplyConstraints(engine::Vector3 delta) const;

  static void describe(engine::TypeBuilder<BezierPatch>& t);
};

// A point record of a curve for the level designer; nothing reads it at run time.
class BezierPos : public engine::Behaviour {
 public:
  int ID = 0;
  engine::Vector3 pos;
  float tiempoSeccionNormalizada = 0;
  static void describe(engine::TypeBuilder<BezierPos>& t);
};

class BezierSpline : public engine::Behaviour {
 public:
  std::vector<BezierPatch> patches;
  std::vector<engine::Vector3> points;        // 3k + 1 for k curves
  std::vector<BezierControlPointMode> modes;  // one per joint
  bool loop = false;
  bool internalNormals = false;

  BezierSpline();

  bool Loop() const { return loop; }
  // Closing the chain gives the last joint the first joint's mode and moves point 0 onto itself,
  // which makes the last point the first.
  void SetLoop(bool value);
  bool InternalNormals() const { return internalNormals; }
  void SetInternalNormals(bool value) { internalNormals = value; }
  int ControlPointCount() const { return static_cast<int>(points.size()); }
  int CurveCount() const { return (static_cast<int>(points.size()) - 1) / 3; }
  int PatchesCount() const { return static_cast<int>(patches.size()); }

  engine::Vector3 GetControlPoint(int index) const;
  // Moves a point; a joint carries its handles (on a closed chain the first and last joints are
  // one), the joint's mode is enforced and the move mirrored into the patches.
  void SetControlPoint(int index, const engine::Vector3& point);
  BezierControlPointMode GetControlPointMode(int index) const;
  void SetControlPointMode(int index, BezierControlPointMode mode);
  // Adjusts the handle opposite `index` at its joint to the joint's mode.
  void EnforceMode(int index);

  void CreatePatches();
  void ForceCreatePatches();
  BezierPatch* GetPatch(int index);
  int GetBelongingPatchPoint(int pointIndex) const { return pointIndex / 3; }
  void SetControlPointOnPatch(int index, const engine::Vector3& point);
  void UpdateConstraints(int patchIdx, AxisConstraint constraint);
  float CalculateTotalTime() const;
  // The patch at `time` and the time since it began; past the end, the last patch and its Time.
  int GetPatchFromTime(float time, float& timeInPatch) const;

  // By parameter over the whole chain (world space).
  engine::Vector3 GetPoint01(float t) const;
  engine::Vector3 GetVelocity01(float t) const;
  engine::Vector3 GetDirection01(float t) const;
  engine::Vector3 GetNormal01(float t) const;
  // By parameter on one patch.
  engine::Vector3 GetPoint01(const BezierPatch& patch, float t) const;
  engine::Vector3 GetVelocity01(const BezierPatch& patch, float t) const;
  engine::Vector3 GetDirection01(const BezierPatch& patch, float t) const;
  engine::Vector3 GetNormal01(const BezierPatch& patch, float t) const;
  // By time over the patches.
  engine::Vector3 GetPoint(float t) const;
  engine::Vector3 GetVelocity(float t) const;
  engine::Vector3 GetDirection(float t) const;
  engine::Vector3 GetNormal(float t) const;

  void AddCurve();
  void RemoveLast();
  void Reset();

  static void describe(engine::TypeBuilder<BezierSpline>& t);

 private:
  // The first point index of the curve at chain parameter t, and the local parameter.
  int CurveAt(float& t) const;
  engine::Vector3 ToWorld(const engine::Vector3& local) const;
  engine::Vector3 VelocityOf(const engine::Vector3* p, float t) const;
  engine::Vector3 NormalOf(const engine::Vector3* p, float t, bool inner) const;
  // Each patch's point 0 takes the previous patch's point 3 from patch `from` on (wrapping round
  // once more on a closed chain).
  void ChainPatches(int from);
};
