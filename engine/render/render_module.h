#pragma once
// The camera pass (frame step 9): trails take their points, renderer visibility is computed
// for every enabled camera, then each camera's behaviours get OnRenderImage, lowest depth first.

#include <vector>

#include "engine/core/runtime.h"

namespace engine {

class Camera;
class Renderer;

class RenderModule : public RuntimeModule {
 public:
  void CameraPass() override;

  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(Renderer* r);
  void Remove(Renderer* r);
  // Enabled cameras in the order they were enabled.
  const std::vector<Camera*>& cameras() const { return cameras_; }

  static RenderModule* Get();

 private:
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  bool iterating_ = false;
};

}  // namespace engine
