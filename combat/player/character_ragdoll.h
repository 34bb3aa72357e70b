#pragma once
// The death ragdoll of a character rig (the player's soldier and the support ally share one
// bone set): a body on every bone, each but the hips joined to its parent bone; the push of the
// killing hit (x 35, an impulse at its point) on the body it names; the animator off; and the
// rig's direct children moved to the dead layer.

namespace engine {
class Animator;
class Transform;
struct Vector3;
}  // namespace engine

struct CharacterBones {
  engine::Transform *Hips, *Spine2, *Head, *LeftArm, *RightArm, *LeftForeArm, *RightForeArm,
      *LeftUpLeg, *RightUpLeg, *LeftLeg, *RightLeg;
};

void BuildCharacterRagdoll(const CharacterBones& bones, engine::Transform* root,
                           engine::Animator* animator, const engine::Vector3& fuerza,
                           engine::Transform* objetoToApplyForce, const engine::Vector3& punto,
                           int deadLayer);
