#pragma once
// AnimTextPoints: a label that ends in one, two, three dots and none in turn ("Loading.",
// "Loading..", ...), one change every PointsTime seconds after a first wait of PointsTime. Its
// text is the translation of the label's text as the component found it when it started. The
// dots start each time the component is enabled (AnimOnEnable) and on PlayAnim; they stop with
// the object's deactivation.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Text;
}

class AnimTextPoints : public engine::Behaviour {
 public:
  float PointsTime = 1;
  engine::Ref<engine::Text> TextToAnim;
  bool AnimOnEnable = true;

  // Stops the running dots and starts them again.
  void PlayAnim();

  void Start() override;
  void OnEnable() override;

  static void describe(engine::TypeBuilder<AnimTextPoints>& t);

 private:
  engine::Routine<> Dots();
  std::string baseText;
  engine::RoutineHandle dots_;
};
