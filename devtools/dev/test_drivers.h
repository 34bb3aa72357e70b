#pragma once
// Drivers that run one piece of the spider robot (leg solver, leg animator, turret aim, walking
// coordinator) or the curve utility in a scene of its own, so that the developers can watch it
// work.

#include <vector>

#include "combat/special_enemies/spiders/leg_ik.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class SpiderAim;
class SpiderLegAnimator;
class SpiderLocomotion;

// Every frame a bare leg is posed by the analytic solver alone: the bones back to the rest
// rotations taken at the start, hip and pelvis solved toward the target with the knee held at
// `minKneeAngle` degrees or wider, the knee turned to the solver's ankle, and the result copied
// onto the display bones. A mirrored leg is solved with this object's X scale flipped and
// flipped back. `maxHipAngle` and `updateSolutionInterval` are kept for the scenes that set
// them; nothing reads them.
class TestAnalyticIK : public engine::Behaviour {
 public:
  float minKneeAngle = 0;
  float maxHipAngle = 180;
  float updateSolutionInterval = 0.5f;
  engine::Ref<engine::Transform> spine, hip, pelvis, knee, ankle;
  engine::Ref<engine::Transform> modelHip, modelPelvis, modelKnee, modelAnkle;
  engine::Ref<engine::Transform> target;
  bool isMirrored = false;

  void Start() override;
  void Update() override;

  const IK1SpiderAnalytic& solver() const { return ik_; }

  static void describe(engine::TypeBuilder<TestAnalyticIK>& t);

 private:
  void Solve(const engine::Vector3& goal);

  IK1SpiderAnalytic ik_;
  engine::Quaternion restHip_, restPelvis_, restKnee_;
};

// Every frame the leg reaches for the target's position.
class SpiderIKTest : public engine::Behaviour {
 public:
  engine::Ref<SpiderLegAnimator> leg;
  engine::Ref<engine::Transform> target;

  void Update() override;

  static void describe(engine::TypeBuilder<SpiderIKTest>& t);
};

// Two loops side by side: aim at the target 5 s then back to neutral 2 s; spin the cannons 2 s
// then stop them 1 s. `AimFrequency` is kept for the scenes that set it; nothing reads it.
class SpiderAimTest : public engine::Behaviour {
 public:
  float AimFrequency = 1.0f;
  engine::Ref<engine::Transform> target;
  engine::Ref<SpiderAim> Aim;

  void Start() override;

  static void describe(engine::TypeBuilder<SpiderAimTest>& t);

 private:
  engine::Routine<> AimLoop();
  engine::Routine<> CanonsLoop();
};

// After a random wait of up to 1 s, plays the scoop, the half step and the step toward the
// target's forward direction in turn, `WaitBetweenAnims` apart, waiting out the running
// transitions of the scoop and the step.
class SpiderLegAnimatorTest : public engine::Behaviour {
 public:
  engine::Ref<SpiderLegAnimator> AnimatorToTest;
  engine::Ref<engine::Transform> Target;
  float WaitBetweenAnims = 1.0f;

  void Start() override;

  static void describe(engine::TypeBuilder<SpiderLegAnimatorTest>& t);

 private:
  engine::Routine<> Loop();
  engine::Vector3 Direction() const;
  bool Transitioning() const;
};

// Every frame: with `Move` the coordinator walks toward the origin, else it is asked to stop.
class SpiderLocomotionTest : public engine::Behaviour {
 public:
  engine::Ref<SpiderLocomotion> locomotion;
  bool Move = true;

  void Update() override;

  static void describe(engine::TypeBuilder<SpiderLocomotionTest>& t);
};

// Moves `obj`, made a child of `objpadre`, round a closed curve through the waypoints at `Speed`
// units a second, easing toward the curve point by 3 × the frame time, and starts over each lap.
class TestBezier : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> camino;
  engine::Ref<engine::Transform> obj;
  engine::Ref<engine::Transform> objpadre;
  float Speed = 2.0f;
  float totaltime = 1.0f;

  void Start() override;
  void Update() override;

  const std::vector<engine::Vector3>& curve() const { return curve_; }
  float length() const { return length_; }
  float elapsed() const { return elapsed_; }
  engine::Vector3 targetPoint() const { return target_; }

  static void describe(engine::TypeBuilder<TestBezier>& t);

 private:
  std::vector<engine::Vector3> curve_;
  std::vector<float> times_;
  float length_ = 0.0f;
  float elapsed_ = 0.0f;
  engine::Vector3 parentStart_;
  engine::Vector3 followed_;
  engine::Vector3 target_;
};
