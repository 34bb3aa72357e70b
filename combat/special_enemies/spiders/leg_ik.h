#pragma once
// Closed-form inverse kinematics of a spider leg (hip, pelvis, knee, ankle) by the law of cosines:
// one call gives an exact pose, no iteration and no allocation.
//
// A bone's rest pointing direction is its local -X axis; turning a bone toward a local direction
// takes the shortest rotation carrying -X onto it, in degrees, in the bone's own frame.

#include <array>
#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class Transform;
struct Matrix4x4;
}  // namespace engine

// A leg's chain as plain values for one solve. The first transform above the chain that the
// solve leaves alone (the anchor) is read once through its kept matrices; below it, each frame
// down to the knee is its local position, rotation and scale. Points are carried between the
// frames, the root and world space without building or inverting a matrix; solving turns the
// local rotations in here, and the caller writes them back to the bones once.
class LegPose {
 public:
  struct Frame {
    engine::Transform* transform = nullptr;
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 scale{1, 1, 1};
  };
  enum class Read { Done, Unsupported, MovesTheRoot };

  // Reads hip, pelvis and knee (the pelvis a child of the hip, the knee of the pelvis:
  // Unsupported otherwise) with the ankle's offset, below the root when it stands a few frames
  // above the hip. With `mirror` the solve sees that object's X scale negated: when it is the
  // hip's parent or stands between the root and the hip it joins the chain with its scale
  // flipped here.
  // MovesTheRoot: the root (or the anchor) hangs where the flip or the hip would move it, and the
  // caller must put the transforms in the solve's start pose before reading without a mirror.
  Read ReadChain(engine::Transform* root, engine::Transform* hip, engine::Transform* pelvis,
                 engine::Transform* knee, engine::Transform* ankle, engine::Transform* mirror,
                 bool rootMayMove = false);

  int hipLevel() const { return count_ - 3; }
  int pelvisLevel() const { return count_ - 2; }
  int kneeLevel() const { return count_ - 1; }
  Frame& frame(int level) { return frames_[level]; }
  const Frame& frame(int level) const { return frames_[level]; }
  int count() const { return count_; }
  const engine::Vector3& ankle() const { return ankle_; }
  bool hasRoot() const { return rootLevel_ != kNoRoot; }
  const engine::Transform* anchor() const { return anchor_; }

  // Between a frame's local space (level -1: the anchor's) and world space, and the root's.
  engine::Vector3 ToWorld(int level, engine::Vector3 p) const;
  engine::Vector3 FromWorld(int level, const engine::Vector3& w) const;
  engine::Vector3 ToRoot(int level, const engine::Vector3& p) const;
  engine::Vector3 FromRoot(int level, const engine::Vector3& p) const;
  // A point from the space of a frame's parent into the frame's.
  engine::Vector3 Into(int level, const engine::Vector3& p) const;
  // The root is the anchor or a frame above the hip.
  bool rootAboveHip() const { return rootLevel_ >= -1 && rootLevel_ < hipLevel(); }
  engine::Vector3 RootToWorld(const engine::Vector3& p) const;
  engine::Vector3 WorldToRoot(const engine::Vector3& w) const;
  // World rotation of a frame, composed as the transforms compose theirs.
  engine::Quaternion WorldRotation(int level) const;

  static constexpr int kMaxFrames = 6;

 private:
  static constexpr int kNoRoot = -3, kRootOutside = -2;
  Frame frames_[kMaxFrames];
  int count_ = 0;
  const engine::Transform* anchor_ = nullptr;
  const engine::Matrix4x4* anchorToWorld_ = nullptr;  // nullptr: the scene root
  const engine::Matrix4x4* worldToAnchor_ = nullptr;
  const engine::Transform* root_ = nullptr;
  int rootLevel_ = kNoRoot;  // the root's frame, -1 the anchor, or outside the chain
  engine::Vector3 ankle_;
};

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
  // The smallest angle between thigh and shin at the knee, in radians (pi: a straight leg). A
  // target nearer than that fold allows is moved out along its line until the knee opens to it.
  // 0 lets the leg fold as far as its reach limits do. Every solve applies it.
  float KneeMinAngleConstraint = 0;

  // The leg solve: turns hip and pelvis so that, with the knee turned after, the ankle reaches
  // the world target. Leaves the knee alone. A target at the hip or the pelvis leaves the pose
  // unchanged and finalEffectorSol at the target. The pelvis must be a child of the hip and the
  // knee of the pelvis; another chain is left alone.
  void Solve(engine::Transform* root, engine::Transform* hip, engine::Transform* pelvis,
             engine::Transform* knee, engine::Transform* ankle, const engine::Vector3& target);
  // The same on a read pose: turns its hip and pelvis frames.
  void Solve(LegPose& pose, const engine::Vector3& target);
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
  // Hip H, pelvis P (pass H for none), ankle target A, thigh T, shin S, knee direction K, and
  // the knee's smallest angle (radians, 0: none).
  static KneeSolution findKnee(const engine::Vector3& H, const engine::Vector3& P,
                               const engine::Vector3& A, float T, float S, const engine::Vector3& K,
                               float kneeMinAngle = 0);

  // The turn carrying the bone's local -X onto `localDir`, capped at `maxDegrees` (< 0: none).
  static void TurnToward(engine::Transform* bone, const engine::Vector3& localDir,
                         float maxDegrees = -1);
  // The shortest rotation from one direction to another, its angle capped at `maxDegrees` (< 0:
  // none).
  static engine::Quaternion ShortestTurn(const engine::Vector3& from, const engine::Vector3& to,
                                         float maxDegrees = -1);
  // A local rotation so turned (not normalised).
  static engine::Quaternion Turned(const engine::Quaternion& local, const engine::Vector3& localDir,
                                   float maxDegrees = -1);

 private:
  std::array<engine::Transform*, 3> _bonesCache{};
};
