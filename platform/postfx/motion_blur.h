#pragma once
// The camera post-effects pack's motion blur: a camera component the game only switches on and
// off (slow motion turns it on). The local implementation keeps its settings and draws nothing,
// so a headless run and its tests read back whether the blur is on.

#include "engine/core/behaviour.h"

class MotionBlur : public engine::Behaviour {
 public:
  float blurAmount = 0.8f;  // how much of the previous frames stays, 0..0.92
  bool extraBlur = false;   // blur the accumulated image once more

  static void describe(engine::TypeBuilder<MotionBlur>& t);
};
