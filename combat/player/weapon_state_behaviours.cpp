/*
 * Hooks the player's animation states to the weapon cycle: the engine calls the enter and exit
 * methods as states change, and they end the reload or play a sound.
 */
#include "combat/player/weapon_state_behaviours.h"

#include "combat/player/player_control.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"

void ReloadOut::OnStateExit(engine::Animator* animator, const engine::AnimatorStateInfo&, int) {
  if (!animator) return;
  // The PlayerControl must sit on the same object as the animator; without one, leaving the state
  // does nothing.
  if (PlayerControl* player = animator->GetComponent<PlayerControl>()) player->end_accion_recarga();
}

void ReloadOut::describe(engine::TypeBuilder<ReloadOut>& t) {
  t.base<engine::StateMachineBehaviour>();
}
ENGINE_TYPE(ReloadOut);

void ReloadBehavior::describe(engine::TypeBuilder<ReloadBehavior>& t) {
  t.base<engine::StateMachineBehaviour>();
}
ENGINE_TYPE(ReloadBehavior);

void WeaponShootBehaviour::OnStateEnter(engine::Animator*, const engine::AnimatorStateInfo&, int) {
  // Source and clip are checked separately for each sound, so a weapon lacking this clip can still
  // play OnEndShoot on exit.
  if (engine::AudioSource* source = Source.get(); source && OnBeforeShoot)
    source->PlayOneShot(OnBeforeShoot);
}

void WeaponShootBehaviour::OnStateExit(engine::Animator*, const engine::AnimatorStateInfo&, int) {
  if (engine::AudioSource* source = Source.get(); source && OnEndShoot)
    source->PlayOneShot(OnEndShoot);
}

void WeaponShootBehaviour::describe(engine::TypeBuilder<WeaponShootBehaviour>& t) {
  t.base<engine::StateMachineBehaviour>();
}
ENGINE_TYPE(WeaponShootBehaviour);
