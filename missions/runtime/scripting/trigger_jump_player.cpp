/*
 * Fires the jump animation of a player whose collider enters the volume.
 */
#include "missions/runtime/scripting/trigger_jump_player.h"

#include "combat/player/player_control.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/registry/type_builder.h"

void TriggerJumpPlayer::OnTriggerEnter(engine::Collider* other) {
  // A null collider and an object without a PlayerControl both end up as null, so other things
  // crossing the volume set nothing.
  PlayerControl* player = other ? other->gameObject()->GetComponent<PlayerControl>() : nullptr;
  if (!player) return;
  if (engine::Animator* anim = player->anim.get()) anim->SetTrigger("jumping");
}

void TriggerJumpPlayer::describe(engine::TypeBuilder<TriggerJumpPlayer>& t) {
  (void)t;
}
ENGINE_TYPE(TriggerJumpPlayer);
