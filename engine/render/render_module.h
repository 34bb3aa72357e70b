#pragma once
// The camera pass (frame step 9): trails take their points, renderer visibility is computed
// for every enabled camera (objects seen get OnWillRenderObject once per camera that sees them),
// then each camera renders, lowest depth first: its object's behaviours get OnPostRender with its
// target active, then OnRenderImage.

#include <deque>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/camera.h"

namespace engine {

class GameObject;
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

  // The live behaviours of an object, in component order, gathered into a list of the current
  // depth of nesting (a callback may gather again) that is kept between frames.
  class Behaviours {
   public:
    Behaviours(RenderModule& m, const GameObject& go);
    ~Behaviours() { --m_.gatherDepth_; }
    Behaviours(const Behaviours&) = delete;
    Behaviours& operator=(const Behaviours&) = delete;
    const std::vector<Behaviour*>& list() const { return m_.behaviourScratch_[depth_]; }

   private:
    RenderModule& m_;
    size_t depth_;
  };

  // Enabled cameras in the order they were enabled.
  const std::vector<Camera*>& cameras() const { return cameras_; }

  static RenderModule* Get();

 private:
  // Drops the slots of cameras and renderers that left while a pass read the lists.
  void Compact();
  // Camera::OutsidePlanes(f, b), answered from the renderer's last test against the same planes;
  // `slot` is the camera's place in the pass. KeepPlaneTestsFor(r, b) first, once a pass, drops
  // the answers kept for another box.
  static void KeepPlaneTestsFor(Renderer& r, const Bounds& b);
  static bool OutsidePlanesKept(Renderer& r, const Camera::Frustum& f, const Bounds& b, size_t slot);

  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<Renderer*> trails_;  // the trail renderers among them, in the same order
  bool iterating_ = false;
  // Scratch kept between frames: the pass's cameras by depth, their planes and states, and the
  // behaviours gathered at each depth of nesting.
  std::vector<Camera*> passCameras_;
  struct PassView {
    const Camera::Frustum* frustum = nullptr;
    uint32_t mask = 0;  // the culling mask, none while the camera is not active and enabled
  };
  std::vector<PassView> passViews_;  // parallel to passCameras_
  std::deque<std::vector<Behaviour*>> behaviourScratch_;  // a deeper list never moves these
  size_t gatherDepth_ = 0;
};

}  // namespace engine
