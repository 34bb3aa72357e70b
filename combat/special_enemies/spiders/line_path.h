#pragma once
// A spider's route: a polyline of straight patches placed in the level as a scene object. Each
// patch carries the movement attributes read when a spider enters it (may it shoot, how it
// aligns, whether it snaps to the ground, where its turret looks).
//
// Points are local to the path's object; world answers go through its position, rotation and
// scale, while distances (the distance table, TotalDistance and the distances given to
// GetPatchFromDistance) stay in local units.

#include <array>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/vector.h"

struct LinePatch {
  enum class LookType {
    LOOK_AT_MOVEMENT_DIRECTION = 0,
    LOOK_AT_PLAYER = 1,
    LOOK_AT_RANDOM = 2,
    NONE = 3
  };

  engine::Vector3 Normal{0, 1, 0};          // up of the patch, path-local; need not be square to it
  std::array<engine::Vector3, 2> points{};  // start and end, path-local
  float JumpRadius = 0;
  float Time = 0;   // summed by CalculateTotalTime; the patrol does not read it
  float Speed = 0;  // stored only
  bool CanShoot = false;
  bool Jump = false;
  float Height = 0;  // stored only
  bool ForceToAlign = false;
  bool SnapToGround = true;
  LookType Look = LookType::LOOK_AT_MOVEMENT_DIRECTION;

  // Normal, Speed, Time and both end points; every other attribute as a new patch has it.
  LinePatch Copy() const;
  float Length() const { return (points[1] - points[0]).magnitude(); }

  static void describe(engine::TypeBuilder<LinePatch>& t);
};

class LinePath;

// A cursor on a path.
struct LinePatchNavigationData {
  float t = 0;
  LinePatch* p = nullptr;
  int index = -1;
  LinePath* path = nullptr;
};

class LinePath : public engine::Behaviour {
 public:
  std::vector<LinePatch> patches;       // patch i joins point i to i + 1 (last to 0 on a loop)
  std::vector<engine::Vector3> points;  // path-local control points
  std::vector<float> accDistances;      // distance from the start to each patch's start
  bool loop = false;

  bool Loop() const { return loop; }
  // Ignored below 3 points or when the value is the current one; true appends a closing patch
  // from the last point to point 0, false removes it.
  void setLoop(bool value);
  int ControlPointCount() const { return static_cast<int>(points.size()); }
  int PatchesCount() const { return static_cast<int>(patches.size()); }
  int PathCount() const;  // points - 1, plus 1 on a loop
  float TotalDistance() const { return totalDistance_; }

  // --- queries (world space unless said otherwise) ---
  const engine::Vector3& GetPoint(int i) const { return points[static_cast<size_t>(i)]; }
  LinePatch& GetPatch(int i) { return patches[static_cast<size_t>(i)]; }
  const LinePatch& GetPatch(int i) const { return patches[static_cast<size_t>(i)]; }
  // Start to end of `p` by t clamped to 0..1.
  engine::Vector3 GetPoint01(const LinePatch& p, float t) const;
  engine::Vector3 GetDirection(const LinePatch& p) const;  // unit, rotated (no scale)
  engine::Vector3 GetNormal(const LinePatch& p) const;     // Normal normalised, rotated
  // d x (n x d): the normal made square to the direction, not normalised again (zero when the
  // normal runs along the patch).
  engine::Vector3 GetRealNormal(const LinePatch& p) const;
  // A whole-path parameter: every patch takes the same share of t whatever its length.
  engine::Vector3 GetPointUniform01(float t) const;
  engine::Vector3 GetDirectionUniform01(float t) const;
  engine::Vector3 GetNormalUniform01(float t) const;  // the patch's stored Normal, local
  // The patch at a travelled local distance by binary search over the distance table; t is not
  // clamped (below 0 before the start, above 1 past the end).
  LinePatch& GetPatchFromDistance(float distance, float& t, int& index);
  float CalculateTotalTime() const;
  LinePatch& PatchFromPointIndex(int i);

  // Rebuilds the distance table and the total (done once when the path starts).
  void ComputeDistances();

  // --- editing (the level tool's operations; each keeps every patch's end points equal to the
  // points it joins) ---
  void Reset();
  void SetPoint(int i, const engine::Vector3& point);
  void AddPointAtEnd();
  void AddPointAt(int i);
  void RemovePointAt(int i);
  void RemoveLastPoint();

  void Start() override;
  static void describe(engine::TypeBuilder<LinePath>& t);

 private:
  int UniformIndex(float t, float* u) const;
  float totalDistance_ = 0;
};

// Inert markers of the level tool.
class Line : public engine::Behaviour {
 public:
  engine::Vector3 p0;
  engine::Vector3 p1;
  static void describe(engine::TypeBuilder<Line>& t);
};

class LinePathWalker : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<LinePathWalker>& t);
};
