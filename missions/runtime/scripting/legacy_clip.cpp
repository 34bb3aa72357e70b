/*
 * Finds an animation's default clip and sets the state's speed and time before playing it.
 */
#include "missions/runtime/scripting/legacy_clip.h"

#include "engine/animation/animation.h"

namespace scripting {

engine::AnimationState* DefaultClip(engine::Animation& anim) {
  engine::AnimationState* named = anim[anim.clip];  // binds the clip set
  if (!anim.clip.empty() || anim.states().empty()) return named;
  return anim[anim.states().front().name];
}

namespace {

void PlayAt(engine::Animation& anim, float speed, ClipFrom from) {
  engine::AnimationState* s = DefaultClip(anim);
  if (!s) return;
  s->speed = speed;
  // Backward play begins at the end: a 2 s clip at speed -1 starts from time 2.
  if (from == ClipFrom::Start) s->time = speed < 0 ? s->length() : 0;
  // A state that is already enabled is not played again; the new speed alone redirects it.
  if (!s->enabled) anim.Play(s->name);
}

}  // namespace

void PlayForward(engine::Animation& anim, ClipFrom from) {
  PlayAt(anim, 1, from);
}
void PlayBackward(engine::Animation& anim, ClipFrom from) {
  PlayAt(anim, -1, from);
}

}  // namespace scripting
