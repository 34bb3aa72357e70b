/*
 * Sends the animator a fresh match request every frame, from this object's own position and
 * Target's current rotation, so a turning Target is followed.
 */
#include "combat/effects/match_targeting.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"

void MatchTargeting::Awake() {
  anim = GetComponent<engine::Animator>();
}

void MatchTargeting::Update() {
  engine::Animator* a = anim.get();
  engine::Transform* target = Target.get();
  // Until both exist, no request is made.
  if (!a || !target) return;
  a->MatchTarget(transform()->position(), target->rotation(), engine::MatchTargetWeightMask{},
                 kStart, kEnd);
}

void MatchTargeting::describe(engine::TypeBuilder<MatchTargeting>& t) {
  t.field("Target", &MatchTargeting::Target);
}
ENGINE_TYPE(MatchTargeting);
