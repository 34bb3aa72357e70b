#pragma once
// The screen effect of the mission's main camera, as the mission build sets it: the depth of
// field distance of the mission.

#include "engine/core/behaviour.h"

class Nadir_LookupFilter : public engine::Behaviour {
 public:
  float DepthProfundidad = 0;
  bool isLow = false;         // the low-graphics variant: the player leaves depth alone
  bool ForceNoDepth = false;  // the player camera renders no depth texture

  static void describe(engine::TypeBuilder<Nadir_LookupFilter>& t);
};
