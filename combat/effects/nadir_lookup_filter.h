#pragma once
// The screen effect of the mission's main camera, as the mission build sets it: the depth of
// field distance of the mission, the damage tints and the front-assault overlay.

#include "engine/core/behaviour.h"

class Nadir_LookupFilter : public engine::Behaviour {
 public:
  float DepthProfundidad = 0;
  bool isLow = false;         // the low-graphics variant: the player leaves depth alone
  bool ForceNoDepth = false;  // the player camera renders no depth texture
  // Red damage tints the player writes every frame: exposed, and behind cover.
  float Damage_amount = 0;
  float DamageCover_amount = 0;
  // The front-assault overlay: the mode is on from its start until its ramp has gone down again;
  // `frontAssaultOn` says whether it ramps up or down.
  bool modeFrontAssault = false;
  bool frontAssaultOn = false;
  float frontAssaultCounter = 0;

  // Starts the overlay (nothing while its mode is already on).
  void ActivateFrontAssault();
  // Starts taking the overlay down (nothing unless its mode is on).
  void DeActivateFrontAssault();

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
