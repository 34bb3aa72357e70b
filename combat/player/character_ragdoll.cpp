/*
 * Turns an animated character into a physics-driven one in a single call. Body and Joint build the
 * chain from the hips outwards, then the hit's push is applied, the animator is switched off and
 * the layer changed.
 */
#include "combat/player/character_ragdoll.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"

namespace {
// Reuses a body the bone already has, so asking twice for a shared parent such as Spine2 adds only
// one. A null bone gives null.
engine::Rigidbody* Body(engine::Transform* bone) {
  if (!bone) return nullptr;
  engine::Rigidbody* rb = bone->gameObject()->GetComponent<engine::Rigidbody>();
  return rb ? rb : bone->gameObject()->AddComponent<engine::Rigidbody>();
}

// Does nothing for a null bone; with a null parent the joint is still added, with no connected
// body.
void Joint(engine::Transform* bone, engine::Transform* parent) {
  if (!Body(bone)) return;
  bone->gameObject()->AddComponent<engine::CharacterJoint>()->connectedBody = Body(parent);
}
}  // namespace

void BuildCharacterRagdoll(const CharacterBones& b, engine::Transform* root,
                           engine::Animator* animator, const engine::Vector3& fuerza,
                           engine::Transform* objetoToApplyForce, const engine::Vector3& punto,
                           int deadLayer) {
  Body(b.Hips);
  Joint(b.LeftUpLeg, b.Hips);
  Joint(b.RightUpLeg, b.Hips);
  Joint(b.LeftLeg, b.LeftUpLeg);
  Joint(b.RightLeg, b.RightUpLeg);
  Joint(b.Spine2, b.Hips);
  Joint(b.Head, b.Spine2);
  Joint(b.LeftArm, b.Spine2);
  Joint(b.RightArm, b.Spine2);
  Joint(b.LeftForeArm, b.LeftArm);
  Joint(b.RightForeArm, b.RightArm);
  // This has to follow the joints, since it looks for an existing body and adds none.
  if (objetoToApplyForce)
    if (auto* rb = objetoToApplyForce->gameObject()->GetComponent<engine::Rigidbody>())
      rb->AddForceAtPosition(fuerza * 35.0f, punto, engine::ForceMode::Impulse);
  if (animator) animator->setEnabled(false);
  for (engine::Transform* child : root->children()) child->gameObject()->setLayer(deadLayer);
}
