#pragma once
// The integrity badge of a cover: a world-space canvas above it. So far it holds whether the cover
// was reported destroyed; showing the share left and its animations come with the destruction
// work.

#include "engine/core/behaviour.h"

class CanvasCobertura : public engine::Behaviour {
 public:
  bool isDamaged = false;  // the cover has been reported destroyed
  float lostShare = 0;     // the share of the cover lost, as last shown

  // Shows the share lost; at 0.99 or more the cover turns destroyed. Once destroyed it changes
  // nothing.
  void updateText(float damage);

  static void describe(engine::TypeBuilder<CanvasCobertura>& t);
};
