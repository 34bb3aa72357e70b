#pragma once
// An inset camera panel of the mission HUD: shown and hidden with its object; its camera (this
// object's transform) is moved and pointed by the third-person camera.

#include "engine/core/behaviour.h"
#include "engine/math/vector.h"

class SplitCamController : public engine::Behaviour {
 public:
  void Activar();
  void Desactivar();
  void UpdateCam(engine::Vector3 position);
  void UpdateLookCam(engine::Vector3 position);

  static void describe(engine::TypeBuilder<SplitCamController>& t);
};
