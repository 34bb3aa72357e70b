// Animator: target matching of the character root and the inverse-kinematics goals.

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_info.h"

namespace engine {

namespace {
// Clamping keeps a goal cast from an out-of-range number inside slots 0 to 3: -1 reads slot 0 and
// 7 reads slot 3.
int GoalIndex(AvatarIKGoal goal) {
  return std::clamp(static_cast<int>(goal), 0, 3);
}
}  // namespace

void Animator::MatchTarget(const Vector3& matchPosition, const Quaternion& matchRotation,
                           const MatchTargetWeightMask& weightMask, float startNormalizedTime,
                           float targetNormalizedTime) {
  if (layers_.empty()) {
    match_.active = false;
    return;
  }
  const LayerRun& r = layers_[0];
  // The whole part of the layer time counts finished passes of the state, so the window is placed
  // in the running pass. At time 2.3, a start of 0.1 and a target of 0.6 give a window from 2.1 to
  // 2.6.
  const float pass = std::floor(r.time);
  const float end = pass + std::max(targetNormalizedTime, startNormalizedTime);
  // A window that has already gone by is not carried over to the next pass; the call also drops a
  // match still running from before.
  if (r.time >= end) {
    match_.active = false;
    return;
  }
  match_.active = true;
  match_.state = r.current;
  match_.start = pass + startNormalizedTime;
  match_.end = end;
  match_.position = matchPosition;
  match_.rotation = matchRotation;
  match_.mask = weightMask;
}

void Animator::InterruptMatchTarget(bool completeMatch) {
  if (!match_.active) return;
  if (completeMatch) MoveToward(1);
  match_.active = false;
}

// Needs at least one layer. Leaving the state the match began in abandons it where the root
// stands, without a final jump.
void Animator::StepTargetMatching() {
  const LayerRun& r = layers_[0];
  if (r.current != match_.state) {
    match_.active = false;
    return;
  }
  if (r.time <= match_.start) return;
  // The share is taken of the gap still left, not of the whole one. In a window from 2.1 to 2.6,
  // the step to 2.2 closes 0.1/0.5 = 20%, and the step to 2.3 closes 0.1/0.4 = 25% of the
  // remaining 80%, again 20% of the whole, so at full weight the motion is even.
  const float from = std::max(r.prevTime, match_.start);
  if (r.time >= match_.end || match_.end <= from) {
    MoveToward(1);
    match_.active = false;
    return;
  }
  MoveToward((r.time - from) / (match_.end - from));
}

void Animator::MoveToward(float share) {
  Transform* t = transform();
  const Vector3 p = t->position();
  // A weight of 0 leaves that axis to the animation; only weight 1 with share 1 reaches the
  // target.
  const Vector3& w = match_.mask.positionXYZWeight;
  const Vector3 d = match_.position - p;
  t->setPosition(
      Vector3(p.x + d.x * share * w.x, p.y + d.y * share * w.y, p.z + d.z * share * w.z));
  t->setRotation(
      Quaternion::Slerp(t->rotation(), match_.rotation, share * match_.mask.rotationWeight));
}

void Animator::ResetIKWeights() {
  for (IKGoalState& g : ik_) g.positionWeight = g.rotationWeight = 0;
}

void Animator::RunIKPass(int layer) {
  // By index: a callback may add components, which moves the list.
  // Only types that override OnAnimatorIK are asked (a type without type information is cast).
  const auto& components = gameObject()->components();
  // The size is read again on each turn, so a component appended by a callback is asked in this
  // same pass.
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    const TypeInfo* t = c->typeInfo();
    if (t && (t->hooks & kHookAnimatorIK) == 0) continue;
    if (!detail::IsKindOf<Behaviour>(c)) continue;
    auto* b = static_cast<Behaviour*>(c);
    if (!b->isDestroying() && b->isActiveAndEnabled()) b->OnAnimatorIK(layer);
  }
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
  ik_[GoalIndex(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
  ik_[GoalIndex(goal)].rotation = rotation;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  ik_[GoalIndex(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  ik_[GoalIndex(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
  return ik_[GoalIndex(goal)].position;
}
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
  return ik_[GoalIndex(goal)].rotation;
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
  return ik_[GoalIndex(goal)].positionWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
  return ik_[GoalIndex(goal)].rotationWeight;
}

}  // namespace engine
