#pragma once
// The screen effect of the mission's main camera, as the mission build sets it: the depth of
// field distance of the mission.

#include "engine/core/behaviour.h"

class Nadir_LookupFilter : public engine::Behaviour {
 public:
  float DepthProfundidad = 0;
  bool isLow = false;         // the low-graphics variant: the player leaves depth alone
  bool ForceNoDepth = false;  // the player camera renders no depth texture

  // A screen flash on real time: brightness (Fogonazo) or bloom (FogonazoBloom), rising to its
  // peak and gone after its duration. The latest flash of each kind replaces the one before.
  struct Flash {
    float duration = 0;
    float peak = 0;
    float start = 0;  // real time it started
    int count = 0;    // flashes started so far
  };
  Flash brightnessFlash;
  Flash bloomFlash;
  void Fogonazo(float duration, float peak);
  void FogonazoBloom(float duration, float peak);

  static void describe(engine::TypeBuilder<Nadir_LookupFilter>& t);
};
