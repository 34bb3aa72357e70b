#pragma once
// The screen effect of the mission's main camera, as the mission build sets it: the depth of
// field distance of the mission, the damage tints and the front-assault overlay.

#include "engine/core/behaviour.h"
#include "engine/math/color.h"

namespace engine {
struct Vector3;
}

class Nadir_LookupFilter : public engine::Behaviour {
 public:
  float DepthProfundidad = 0;
  bool isLow = false;         // the low-graphics variant: the player leaves depth alone
  bool ForceNoDepth = false;  // the player camera renders no depth texture
  // Red damage tints the player writes every frame: exposed, and behind cover.
  float Damage_amount = 0;
  float DamageCover_amount = 0;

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

  // A screen shock wave centred on a world point, growing to MaxRadius over toTimeWave seconds of
  // real time; ignored while a wave runs. isNearPlayer strengthens it near the camera (the short
  // form always does).
  void StartShockWave(const engine::Vector3& WorldPosition, float MaxRadius, float toTimeWave,
                      float Amplitude, bool isNearPlayer);
  void StartShockWave(const engine::Vector3& WorldPosition, float MaxRadius, float toTimeWave,
                      float Amplitude);
  bool isShockWaving = false;
  int shockWaveCount = 0;  // waves started so far

  // Written by the player every frame: the sniper lens, the low-life grey, and the blends toward
  // the current cover point's settings.
  float bubblemultiplier = 0;
  float Grey_amount = 0;
  float FactorNearBlur = 0;
  float BlurProfundidad = 0;
  float RadialBlur = 0;
  float DirtinessMultiplier = 1;
  engine::Color fogColor;
  float DepthFog = 0;
  float DepthLevel = 0;

  // The front-assault overlay: turned on with its counter reset (fading in); turning it off
  // starts its fade out when it is on.
  bool frontAssault = false;
  bool frontAssaultFadingOut = false;
  float frontAssaultCounter = 0;
  void ActivateFrontAssault();
  void DeActivateFrontAssault();

  static void describe(engine::TypeBuilder<Nadir_LookupFilter>& t);
};
