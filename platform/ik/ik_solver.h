#pragma once
// Inverse-kinematics solvers the characters carry: an aim solver that turns the upper body
// towards a target, a hand solver that pins a hand to a target and a look-at solver that turns
// the head. The interface is what the game drives (enable, blend weight, target); the local
// implementation solves nothing and keeps what it was told, so that a headless run and its tests
// can read it back.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class IKSolver {
 public:
  virtual ~IKSolver() = default;
  virtual void SetSolverEnabled(bool enabled) = 0;
  virtual bool SolverEnabled() const = 0;
  // Blend weight of the solved pose over the animated one, clamped to 0..1.
  virtual void SetWeight(float weight) = 0;
  virtual float Weight() const = 0;
  virtual void SetTarget(engine::Transform* target) = 0;
  virtual engine::Transform* Target() const = 0;
};

// Records the calls: the enabled flag is the behaviour's own, the weight and target are kept.
class LocalIKSolver : public engine::Behaviour, public IKSolver {
 public:
  float weight = 1;
  engine::Ref<engine::Transform> target;
  bool isActive = false;  // the hand pin is held (set by the game with the target)

  void SetSolverEnabled(bool enabled) override;
  bool SolverEnabled() const override;
  void SetWeight(float w) override;
  float Weight() const override { return weight; }
  void SetTarget(engine::Transform* t) override;
  engine::Transform* Target() const override;
  int enableChanges() const { return enableChanges_; }

  static void describe(engine::TypeBuilder<LocalIKSolver>& t);

 private:
  int enableChanges_ = 0;
};

// The body's aim solver.
class AimIK : public LocalIKSolver {
 public:
  static void describe(engine::TypeBuilder<AimIK>& t);
};

// The hand-pinning solver: in its animator's inverse-kinematics pass, while `isActive` is set
// and it has a target, the left hand's goal is the target's position and rotation at full
// weight. Disabled, inactive or without a target it sets nothing, and the hand is free.
class HandIK : public LocalIKSolver {
 public:
  engine::Ref<engine::Animator> animator;  // the object's own, found when created

  void Awake() override;
  void OnAnimatorIK(int layerIndex) override;

  static void describe(engine::TypeBuilder<HandIK>& t);
};

// The head's look-at solver.
class LookAtIK : public LocalIKSolver {
 public:
  static void describe(engine::TypeBuilder<LookAtIK>& t);
};
