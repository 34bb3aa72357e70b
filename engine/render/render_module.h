#pragma once
// The camera pass (frame step 9): trails take their points, renderer visibility is computed
// for every enabled camera (objects seen get OnWillRenderObject once per camera that sees them),
// then each camera renders, lowest depth first: its object's behaviours get OnPostRender with its
// target active, then OnRenderImage.

#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/camera.h"

namespace engine {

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
  std::vector<Renderer*> trails_;  // the trail renderers among them, in the same order
  bool iterating_ = false;
  // Scratch kept between frames: the pass's cameras by depth and their planes, and the
  // behaviours of the camera being rendered at each depth of nested renders.
  std::vector<Camera*> passCameras_;
  std::vector<const Camera::Frustum*> passFrusta_;
  std::vector<std::vector<Behaviour*>> behaviourScratch_;
  size_t renderDepth_ = 0;
};

}  // namespace engine
