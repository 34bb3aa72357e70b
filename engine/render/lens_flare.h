#pragma once
// LensFlare: the lens flares of a scene's bright lights, drawn for one camera at a time. A scene
// switches them to another camera when its view changes (a cinematic camera hands over to the
// player's, for example). Without a camera nothing is drawn.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {

class Camera;

class LensFlare : public Behaviour {
 public:
  Ref<Camera> targetCamera;

  // Draws the flares for `camera` from now on; null stops drawing them.
  void SetCamera(Camera* camera);
  Camera* camera() const;
  // Drawn this frame: enabled, on an active object, with a live, enabled camera.
  bool IsDrawing() const;

  static void describe(TypeBuilder<LensFlare>& t);
};

}  // namespace engine
