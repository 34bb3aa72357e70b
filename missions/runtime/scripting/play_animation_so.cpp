/*
 * Arrival starts the chosen clip, directly or through a delayed routine. Both ways end in Play,
 * which sets the flag that turns later arrivals away under PlayOnce.
 */
#include "missions/runtime/scripting/play_animation_so.h"

#include "engine/animation/animation.h"
#include "engine/core/routine.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"

void PlayAnimationSO::Arrive(engine::GameObject*) {
  if (PlayOnce && played_) return;
  if (delay > 0)
    StartRoutine(&PlayAnimationSO::PlayAfterDelay);
  else
    Play();
}

engine::Routine<> PlayAnimationSO::PlayAfterDelay() {
  co_await engine::WaitSeconds(delay);
  Play();
}

void PlayAnimationSO::Play() {
  // Set before the animation is checked, so with PlayOnce and no delay a missing animation is
  // logged once, not at each arrival.
  played_ = true;
  engine::Animation* anim = Anim.get();
  if (!anim) {
    engine::Debug::LogError("PlayAnimationSO '" + name() + "' has no animation");
    return;
  }
  // The chosen clip also replaces the animation's default one, and nothing here puts the old one
  // back.
  if (!Clip.empty()) anim->clip = Clip;
  anim->Play(anim->clip);
}

void PlayAnimationSO::describe(engine::TypeBuilder<PlayAnimationSO>& t) {
  using S = PlayAnimationSO;
  t.base<SmartObject>()
      .field("delay", &S::delay)
      .field("speed", &S::speed)
      .field("Anim", &S::Anim)
      .field("Clip", &S::Clip)
      .field("PlayOnce", &S::PlayOnce);
}
ENGINE_TYPE(PlayAnimationSO);
