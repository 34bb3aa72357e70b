#pragma once
// The animation step of the frame (step 7): animators, then clip animation, in the order they
// were enabled.

#include <vector>

#include "engine/core/runtime.h"

namespace engine {

class Animator;
class Animation;

class AnimationModule : public RuntimeModule {
 public:
  void Animate(float dt) override;

  void Add(Animator* a);
  void Remove(Animator* a);
  void Add(Animation* a);
  void Remove(Animation* a);
  size_t animatorCount() const { return animators_.size(); }

  // The module of the running engine, nullptr outside one.
  static AnimationModule* Get();

 private:
  std::vector<Animator*> animators_;
  std::vector<Animation*> animations_;
  bool iterating_ = false;
  bool dirty_ = false;  // removals during the step left holes
};

}  // namespace engine
