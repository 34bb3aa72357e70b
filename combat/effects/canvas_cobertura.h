#pragma once
// The integrity badge of a cover: a world-space canvas above it. So far it holds whether the cover
// was reported destroyed; showing the share left and its animations come with the destruction
// work.

#include "engine/core/behaviour.h"

class CanvasCobertura : public engine::Behaviour {
 public:
  bool isDamaged = false;  // the cover has been reported destroyed

  static void describe(engine::TypeBuilder<CanvasCobertura>& t);
};
