#pragma once
// Closed-form inverse kinematics of a spider leg (hip, pelvis, knee, ankle) by the law of cosines:
// one call gives an exact pose, no iteration and no allocation.
//
// A bone's rest pointing direction is its local -X axis; turning a bone toward a local direction
// takes the shortest rotation carrying -X onto it, in degrees, in the bone's own frame.

#include <array>

#include "engine/math/vector.h"

namespace engine {
class Transform;
}

class IKSolver {
 public:
  virtual ~IKSolver() = default;
  virtual void Solve(engine::Transform* const* bones, const engine::Vector3& target,
                     bool firstIsSpine) = 0;
};

class IK1SpiderAnalytic : public IKSolver {
 public:
  engine::Vector3 finalEffectorSol;  // the ankle of the last solution, world space
  // World directions of the joint limits (see the leg animator): the Min direction applies to
  // points on the positive side (hip: local z > 0; pelvis and knee: local y > 0).
  engine::Vector3 HipMaxRotY, HipMinRotY;
  engine::Vector3 PelvisMaxRotZ, PelvisMinRotZ;
  engine::Vector3 KneeMaxRotZ, KneeMinRotZ;
  bool ApplyConstraints = false;

  // The leg solve: turns hip and pelvis so that, with the knee turned after, the ankle reaches
  // the world target. Leaves the knee alone. A target at the hip or the pelvis leaves the pose
  // unchanged and finalEffectorSol at the target.
  void Solve(engine::Transform* root, engine::Transform* hip, engine::Transform* pelvis,
             engine::Transform* knee, engine::Transform* ankle, const engine::Vector3& target);
  // Three bones (hip, knee, ankle), or four with a root first when firstIsSpine; turns the hip
  // only, no limits.
  void Solve(engine::Transform* const* bones, const engine::Vector3& target,
             bool firstIsSpine) override;
  void SolveLocal(engine::Transform* root, engine::Transform* const* bones,
                  const engine::Vector3& localTarget);

  struct KneeSolution {
    engine::Vector3 knee;
    engine::Vector3 ankle;  // the target moved into reach
    bool valid = false;     // false when the target sits at the hip (or pelvis)
  };
  // Hip H, pelvis P (pass H for none), ankle target A, thigh T, shin S, knee direction K.
  static KneeSolution findKnee(const engine::Vector3& H, const engine::Vector3& P,
                               const engine::Vector3& A, float T, float S,
                               const engine::Vector3& K);

  // The turn carrying the bone's local -X onto `localDir`, capped at `maxDegrees` (< 0: none).
  static void TurnToward(engine::Transform* bone, const engine::Vector3& localDir,
                         float maxDegrees = -1);

 private:
  std::array<engine::Transform*, 3> _bonesCache{};
};
