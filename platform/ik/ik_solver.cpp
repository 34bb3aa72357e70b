/*
 * Stores what the game asks of a solver; only HandIK acts on it. The setters keep the weight and
 * target, while the enabled flag lives in the behaviour itself. HandIK's Awake finds the animator
 * whose left hand OnAnimatorIK later pins to the target.
 */
#include "platform/ik/ik_solver.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"

// Compared before the flag is set, so repeated calls with the same value are not counted.
void LocalIKSolver::SetSolverEnabled(bool enabled) {
  if (enabled != this->enabled()) ++enableChanges_;
  setEnabled(enabled);
}

bool LocalIKSolver::SolverEnabled() const {
  return enabled();
}

void LocalIKSolver::SetWeight(float w) {
  weight = std::clamp(w, 0.0f, 1.0f);
}

void LocalIKSolver::SetTarget(engine::Transform* t) {
  target = t;
}

engine::Transform* LocalIKSolver::Target() const {
  return target.get();
}

void LocalIKSolver::describe(engine::TypeBuilder<LocalIKSolver>& t) {
  t.field("weight", &LocalIKSolver::weight)
      .field("target", &LocalIKSolver::target)
      .field("isActive", &LocalIKSolver::isActive);
}

void AimIK::describe(engine::TypeBuilder<AimIK>& t) {
  t.base<LocalIKSolver>();
}
void HandIK::Awake() {
  animator = GetComponent<engine::Animator>();
}

// The stored `weight` plays no part: both goal weights are 1 while the pin is held. The target's
// pose is read on each pass, so the hand follows it.
void HandIK::OnAnimatorIK(int /*layerIndex*/) {
  engine::Animator* a = animator.get();
  engine::Transform* t = target.get();
  if (!a || !isActive || !t) return;
  a->SetIKPositionWeight(engine::AvatarIKGoal::LeftHand, 1);
  a->SetIKRotationWeight(engine::AvatarIKGoal::LeftHand, 1);
  a->SetIKPosition(engine::AvatarIKGoal::LeftHand, t->position());
  a->SetIKRotation(engine::AvatarIKGoal::LeftHand, t->rotation());
}

void HandIK::describe(engine::TypeBuilder<HandIK>& t) {
  t.base<LocalIKSolver>();
}
void LookAtIK::describe(engine::TypeBuilder<LookAtIK>& t) {
  t.base<LocalIKSolver>();
}

ENGINE_TYPE(LocalIKSolver);
ENGINE_TYPE(AimIK);
ENGINE_TYPE(HandIK);
ENGINE_TYPE(LookAtIK);
