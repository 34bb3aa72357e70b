#pragma once
// The camera pass (frame step 9): trails take their points, renderer visibility is computed
// for every enabled camera (objects seen get OnWillRenderObject once per camera that sees them),
// then each camera renders, lowest depth first: its object's behaviours get OnPostRender with its
// target active, then OnRenderImage.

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
  // One render of `c`: the renders record, OnPostRender and OnRenderImage of its object's
  // behaviours; on request also OnWillRenderObject on the objects it sees.
  void RenderCamera(Camera* c, bool onRequest);

  // Enabled cameras in the order they were enabled.
  const std::vector<Camera*>& cameras() const { return cameras_; }

  static RenderModule* Get();

 private:
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  bool iterating_ = false;
};

}  // namespace engine
