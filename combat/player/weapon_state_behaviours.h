#pragma once
// The components on states of the player's animator controller that take part in the weapon
// cycle: the reload's way out ends the reload, the reload state itself only marks it, and a
// firing state plays its weapon's before- and after-shot sounds.

#include <memory>

#include "engine/animation/animator.h"
#include "engine/core/ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// Leaving its state ends the reload of the animated player (a second end after the timed one sets
// the same state).
class ReloadOut : public engine::StateMachineBehaviour {
 public:
  void OnStateExit(engine::Animator* animator, const engine::AnimatorStateInfo& info,
                   int layer) override;
  static void describe(engine::TypeBuilder<ReloadOut>& t);
};

// Marks the reload state; it does nothing.
class ReloadBehavior : public engine::StateMachineBehaviour {
 public:
  static void describe(engine::TypeBuilder<ReloadBehavior>& t);
};

// Entering its state plays OnBeforeShoot once on Source, leaving it plays OnEndShoot; nothing
// without a Source. The weapon sounds fill all three.
class WeaponShootBehaviour : public engine::StateMachineBehaviour {
 public:
  std::shared_ptr<engine::AudioClip> OnBeforeShoot;
  std::shared_ptr<engine::AudioClip> OnEndShoot;
  engine::Ref<engine::AudioSource> Source;

  void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& info,
                    int layer) override;
  void OnStateExit(engine::Animator* animator, const engine::AnimatorStateInfo& info,
                   int layer) override;
  static void describe(engine::TypeBuilder<WeaponShootBehaviour>& t);
};
