#pragma once
// Plays a legacy clip animation when an owner arrives, at once or after a delay of game time; once
// only unless PlayOnce is cleared. The flag is set when the clip starts, so arrivals during a
// pending delay each play once more.

#include <string>

#include "engine/core/ref.h"
#include "missions/runtime/scripting/smart_object.h"

namespace engine {
class Animation;
}

class PlayAnimationSO : public SmartObject {
 public:
  float delay = 0;
  float speed = 0;                      // level; not read
  engine::Ref<engine::Animation> Anim;  // level
  std::string Clip;                     // the clip of Anim's set to play, or empty for Anim's own
  bool PlayOnce = true;

  bool Played() const { return played_; }

  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  void Leave() override {}

  static void describe(engine::TypeBuilder<PlayAnimationSO>& t);

 private:
  engine::Routine<> PlayAfterDelay();
  void Play();
  bool played_ = false;
};
