#pragma once
// The camera pass (frame step 9): trails take their points, renderer visibility is computed
// for every enabled camera (objects seen get OnWillRenderObject once per camera that sees them),
// then each camera renders, lowest depth first: its object's behaviours get OnPostRender with its
// target active, then OnRenderImage.

#include <deque>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/camera.h"

namespace engine {

class GameObject;
class Renderer;

class RenderModule : public RuntimeModule {
 public:
  RenderModule();
  ~RenderModule() override;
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

  // The runtime's module: the one made last while it lives (the runtime makes one a life).
  static RenderModule* Get();

 private:
  // Drops the slots of cameras and renderers that left while a pass read the lists.
  void Compact();
  // Camera::OutsidePlanes(f, b), answered from the renderer's last test against the same planes,
  // else from its group's box when that lies wholly inside or outside them; `slot` is the
  // camera's place in the pass. KeepPlaneTestsFor(r, b) first, once a pass, drops the answers
  // kept for another box and takes a moved renderer out of its group.
  void KeepPlaneTestsFor(Renderer& r, const Bounds& b);
  static bool MayHear(const Renderer& r);
  bool OutsidePlanesKept(Renderer& r, const Camera::Frustum& f, const Bounds& b, size_t slot);

  // Renderers whose boxes stayed put for a while are kept in small groups of neighbours, each
  // with the box holding its members' boxes as they were when grouped: a camera's planes are
  // tested against a group's box once, and while that lies wholly inside or outside them the
  // members that have not moved since take its answer instead of a test of their own (the same
  // answer, see Camera::PlanesBelow). A member that moves leaves its group; the groups are made
  // again from the still renderers when enough have come to rest outside them.
  enum Side : uint8_t { kSomeInside, kAllOutside, kAllInside };
  static constexpr size_t kGroupViews = 6;  // the pass's first cameras, as a renderer keeps
  static constexpr uint32_t kNoGroup = ~0u;
  struct Group {
    Vector3 lo, hi;  // the least and greatest corners of its members' boxes
    uint64_t planes[kGroupViews] = {};  // the planes each side is for (0 none)
    uint8_t side[kGroupViews] = {};     // a Side
    uint8_t across = 0;   // the tests in a row, up to kAcross, that found it across the planes
    uint8_t skipped = 0;  // counts the new planes it meets while it is not tested
  };
  static constexpr uint8_t kAcross = 4;
  static constexpr size_t kGroupSize = 8;      // the most renderers a group holds
  static constexpr uint16_t kStillPasses = 8;  // passes with the same box before one is grouped
  static constexpr size_t kRegroupEvery = 32;  // the fewest passes between two groupings
  Side GroupSide(Group& g, const Camera::Frustum& f, size_t slot);
  void LeaveGroup(Renderer& r);
  // Groups the still renderers of the list, nearest together by halving the longest side of their
  // centres' spread until a part holds kGroupSize or fewer.
  void Regroup();
  void Split(Renderer** first, Renderer** last);

  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<Renderer*> trails_;  // the trail renderers among them, in the same order
  bool iterating_ = false;
  bool emptySlots_ = false;  // a list holds a slot emptied while a pass read it
  // Scratch kept between frames: the pass's cameras by depth, their planes and states, and the
  // behaviours gathered at each depth of nesting.
  std::vector<Camera*> passCameras_;
  struct PassView {
    const Camera::Frustum* frustum = nullptr;
    uint32_t mask = 0;  // the culling mask, none while the camera is not active and enabled
  };
  std::vector<PassView> passViews_;  // parallel to passCameras_
  // Each pass camera's planes, mask and state, taken again into `views`.
  void ReadViews(PassView* views, size_t count);
  std::deque<std::vector<Behaviour*>> behaviourScratch_;  // a deeper list never moves these
  size_t gatherDepth_ = 0;
  // The behaviours of each camera's object as a render outside any other gathering last found
  // them, kept while the object's components version holds; dropped with the camera (after the
  // render that reads it, when the camera leaves during its own render).
  struct CameraBehaviours {
    const Camera* camera = nullptr;
    uint64_t version = 0;
    std::vector<Behaviour*> list;
  };
  std::vector<std::unique_ptr<CameraBehaviours>> cameraBehaviours_;
  CameraBehaviours* reading_ = nullptr;  // the one a render is reading
  bool dropRead_ = false;                // its camera left meanwhile
  CameraBehaviours& KeptBehaviours(const Camera& c);
  void DropBehaviours(const Camera* c);
  std::vector<Group> groups_;
  std::vector<Renderer*> grouping_;  // scratch of Regroup
  size_t grouped_ = 0;               // renderers in a group
  size_t cameToRest_ = 0;            // renderers that became still since the groups were made
  size_t sinceRegroup_ = 0;          // passes since then
};

}  // namespace engine
