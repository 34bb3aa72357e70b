#pragma once
// Playing the clip of a legacy clip animation forward or backward, as the level's doors and set
// pieces do: forward is speed 1, backward speed -1; from the start (or the end) or from where
// the clip stands. The clip is the animation's default one.

namespace engine {
class Animation;
struct AnimationState;
}  // namespace engine

namespace scripting {
// The state of the animation's default clip (its `clip`, else its first), or null.
engine::AnimationState* DefaultClip(engine::Animation& anim);
enum class ClipFrom { Start, Current };
void PlayForward(engine::Animation& anim, ClipFrom from);
// ClipFrom::Start means from the clip's end.
void PlayBackward(engine::Animation& anim, ClipFrom from);
}  // namespace scripting
