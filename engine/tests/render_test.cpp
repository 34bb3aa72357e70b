// Render stand-ins: visibility callbacks, baked lighting settings, culling, materials and
// shaders, image effects, trails.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/platform/screen.h"
#include "engine/registry/load_context.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_module.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/resources/texture.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

class VisibilityProbe : public Behaviour {
 public:
  int visible = 0;
  int invisible = 0;
  void OnBecameVisible() override { ++visible; }
  void OnBecameInvisible() override { ++invisible; }
  static void describe(TypeBuilder<VisibilityProbe>&) {}
};
ENGINE_TYPE(VisibilityProbe);

// Draws the camera image through a material, once per call.
class ImageEffect : public Behaviour {
 public:
  int calls = 0;
  int width = 0;
  std::shared_ptr<Material> material;
  void OnRenderImage(RenderTexture* src, RenderTexture* dst) override {
    ++calls;
    width = src ? src->width : 0;
    Graphics::Blit(src, dst, material.get(), 1);
  }
  static void describe(TypeBuilder<ImageEffect>&) {}
};
ENGINE_TYPE(ImageEffect);

// Turns the given camera round when its object is about to be drawn.
class TurnsCameraOnDraw : public Behaviour {
 public:
  Camera* camera = nullptr;
  Quaternion turnTo = Quaternion::Euler(0, 180, 0);
  int calls = 0;
  void OnWillRenderObject() override {
    ++calls;
    if (camera) camera->transform()->setRotation(turnTo);
  }
  static void describe(TypeBuilder<TurnsCameraOnDraw>&) {}
};
ENGINE_TYPE(TurnsCameraOnDraw);

// Switches a camera off when its object is about to be drawn.
class DisablesCameraOnDraw : public Behaviour {
 public:
  Camera* camera = nullptr;
  void OnWillRenderObject() override {
    if (camera) camera->setEnabled(false);
  }
  static void describe(TypeBuilder<DisablesCameraOnDraw>&) {}
};
ENGINE_TYPE(DisablesCameraOnDraw);

// Switches another renderer off when its own object comes into view.
class HidesOtherWhenSeen : public Behaviour {
 public:
  Renderer* other = nullptr;
  void OnBecameVisible() override {
    if (other) other->setEnabled(false);
  }
  static void describe(TypeBuilder<HidesOtherWhenSeen>&) {}
};
ENGINE_TYPE(HidesOtherWhenSeen);

// Writes its number into a shared log when its object is about to be drawn.
class DrawLog : public Behaviour {
 public:
  std::vector<int>* log = nullptr;
  int id = 0;
  void OnWillRenderObject() override {
    if (log) log->push_back(id);
  }
  static void describe(TypeBuilder<DrawLog>&) {}
};
ENGINE_TYPE(DrawLog);

// Puts a camera somewhere else each time its object is about to be drawn.
class MovesCameraOnDraw : public Behaviour {
 public:
  Camera* camera = nullptr;
  RandomSource* random = nullptr;
  void OnWillRenderObject() override {
    if (!camera || !random) return;
    camera->transform()->SetPositionAndRotation(
        {random->Range(-30.0f, 30.0f), random->Range(-5.0f, 5.0f), random->Range(-30.0f, 30.0f)},
        Quaternion::Euler(random->Range(-30.0f, 30.0f), random->Range(0.0f, 360.0f), 0));
  }
  static void describe(TypeBuilder<MovesCameraOnDraw>&) {}
};
ENGINE_TYPE(MovesCameraOnDraw);

class RenderTest : public coverline::testing::EngineTest {
 protected:
  static Camera* MakeCamera() { return GameObject::Create("Cam")->AddComponent<Camera>(); }
  static MeshRenderer* MakeBox(Vector3 pos, int layer = 0) {
    GameObject* go = GameObject::Create("Box");
    go->setLayer(layer);
    go->transform()->setPosition(pos);
    go->AddComponent<VisibilityProbe>();
    return go->AddComponent<MeshRenderer>();
  }
};

TEST_F(RenderTest, BecomesVisibleAndInvisibleOnceEachWhenMovedBehindAndBack) {
  MakeCamera();
  MeshRenderer* r = MakeBox({0, 0, -10});
  auto* probe = r->GetComponent<VisibilityProbe>();
  Step(2);
  EXPECT_FALSE(r->isVisible());
  r->transform()->setPosition({0, 0, 10});
  Step(3);
  EXPECT_TRUE(r->isVisible());
  r->transform()->setPosition({0, 0, -10});
  Step(3);
  EXPECT_FALSE(r->isVisible());
  EXPECT_EQ(probe->visible, 1);
  EXPECT_EQ(probe->invisible, 1);
  // Disabling a seen renderer makes it invisible.
  r->transform()->setPosition({0, 0, 10});
  Step();
  r->setEnabled(false);
  EXPECT_EQ(probe->invisible, 2);
}

// The camera keeps its view volume between tests while it holds; each change of pose or
// projection is seen at the next frame.
TEST_F(RenderTest, VisibilityFollowsEveryChangeOfTheCamera) {
  struct Case {
    const char* name;
    void (*change)(Camera& cam);
  };
  const std::vector<Case> cases = {
      {"turned round", [](Camera& c) { c.transform()->setRotation(Quaternion::Euler(0, 180, 0)); }},
      {"its parent moved past the box",
       [](Camera& c) { c.transform()->parent()->setPosition({0, 0, 20}); }},
      {"a narrow field of view", [](Camera& c) { c.fieldOfView = 5; }},
      {"moved a little and narrowed at once", [](Camera& c) {
         c.transform()->setPosition({0, 0, -1});
         c.fieldOfView = 5;
       }},
      {"the far plane drawn in", [](Camera& c) { c.farClipPlane = 5; }},
      {"orthographic and small", [](Camera& c) {
         c.orthographic = true;
         c.orthographicSize = 1;
       }},
      {"a tall narrow screen", [](Camera&) { Screen::setSize(100, 1000); }},
      {"a wide aspect set in code", [](Camera& c) { c.setAspect(0.1f); }},
      {"a narrow viewport", [](Camera& c) { c.rect = Rect(0.4f, 0, 0.05f, 1); }},
      {"drawn into a tall texture", [](Camera& c) {
         static RenderTexture tall(100, 1000, 24);
         c.setTargetTexture(&tall);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen::setSize(1280, 720);
    GameObject* rig = GameObject::Create("Rig");
    Camera* cam = MakeCamera();
    cam->transform()->SetParent(rig->transform(), false);
    MeshRenderer* r = MakeBox({3, 0, 10});
    Step();
    EXPECT_TRUE(r->isVisible());
    c.change(*cam);
    Step();
    EXPECT_FALSE(r->isVisible());
    DestroyImmediate(rig);
    DestroyImmediate(r->gameObject());
  }
}

// The pass answers a box that stayed put under planes that stayed put from its last test: what
// else decides whether it is seen (mask, layer, cull distance, which cameras there are and in
// what order) is asked for again each frame. The box starts seen by the last camera only.
TEST_F(RenderTest, AnUnmovedBoxUnderUnmovedCamerasIsSeenAgainOnlyWhileItStillWouldBe) {
  struct Case {
    const char* name;
    void (*change)(std::vector<Camera*>& cams, MeshRenderer& box);
  };
  const std::vector<Case> cases = {
      {"the culling mask leaves its layer out",
       [](std::vector<Camera*>& c, MeshRenderer&) { c.back()->cullingMask = LayerMask::FromLayers({4}); }},
      {"its layer left out of the mask",
       [](std::vector<Camera*>& c, MeshRenderer& b) {
         c.back()->cullingMask = LayerMask::FromLayers({0});
         b.gameObject()->setLayer(3);
       }},
      {"its layer given a short cull distance",
       [](std::vector<Camera*>& c, MeshRenderer&) { c.back()->layerCullDistances[0] = 5; }},
      {"the camera replaced by one looking away",
       [](std::vector<Camera*>& c, MeshRenderer&) {
         DestroyImmediate(c.back()->gameObject());
         c.back() = MakeCamera();
         c.back()->transform()->setRotation(Quaternion::Euler(0, 180, 0));
       }},
      {"the camera seeing it turned away",
       [](std::vector<Camera*>& c, MeshRenderer&) {
         c.back()->transform()->setRotation(Quaternion::Euler(0, 180, 0));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Camera*> cams;
    for (int i = 0; i < 2; ++i) {
      cams.push_back(MakeCamera());
      cams.back()->transform()->setRotation(Quaternion::Euler(0, 180, 0));
    }
    cams.push_back(MakeCamera());
    MeshRenderer* box = MakeBox({0, 0, 10});
    Step(2);
    EXPECT_TRUE(box->isVisible());
    c.change(cams, *box);
    Step(2);
    EXPECT_FALSE(box->isVisible());
    // A box moved into the view of one of the cameras turned away.
    box->transform()->setPosition({0, 0, -10});
    Step();
    EXPECT_TRUE(box->isVisible());
    for (Camera* cam : cams) DestroyImmediate(cam->gameObject());
    DestroyImmediate(box->gameObject());
  }
}

// A box made again outside the pass (its bounds read by game code between two frames) is still
// a new box to the pass: tested anew, not answered from its tests of the box before.
TEST_F(RenderTest, ABoxChangedAndReadBetweenFramesIsTestedAnew) {
  struct Case {
    const char* name;
    void (*change)(MeshRenderer& box, Mesh& mesh);
  };
  const std::vector<Case> cases = {
      {"moved behind the camera",
       [](MeshRenderer& b, Mesh&) { b.transform()->setPosition({0, 0, -10}); }},
      {"its parent moved behind the camera",
       [](MeshRenderer& b, Mesh&) { b.transform()->parent()->setPosition({0, 0, -20}); }},
      {"its mesh's box put behind the camera",
       [](MeshRenderer&, Mesh& m) { m.setBounds(Bounds({0, 0, -20}, {1, 1, 1})); }},
      {"its mesh replaced by one behind the camera",
       [](MeshRenderer& b, Mesh&) {
         auto behind = std::make_shared<Mesh>();
         behind->setBounds(Bounds({0, 0, -20}, {1, 1, 1}));
         b.GetComponent<MeshFilter>()->sharedMesh = AssetRef<Mesh>(behind, "");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera* cam = MakeCamera();
    auto mesh = std::make_shared<Mesh>();
    mesh->setBounds(Bounds({0, 0, 0}, {1, 1, 1}));
    GameObject* parent = GameObject::Create("Parent");
    MeshRenderer* box = MakeBox({0, 0, 10});
    box->transform()->SetParent(parent->transform(), true);
    box->gameObject()->AddComponent<MeshFilter>()->sharedMesh = AssetRef<Mesh>(mesh, "");
    Step(2);
    EXPECT_TRUE(box->isVisible());
    c.change(*box, *mesh);
    EXPECT_FALSE(cam->Sees(box->bounds(), 0));
    Step();
    EXPECT_FALSE(box->isVisible());
    DestroyImmediate(cam->gameObject());
    DestroyImmediate(parent);
  }
}

// Whatever the pass keeps between frames, what it finds is what each camera's own test of each
// box finds (Camera::Sees), and the objects hear OnWillRenderObject in the order of a plain pass
// (renderers in the order they were enabled, cameras by depth). Scenes of boxes of every size,
// most of them still, under cameras moved at random, turned, reshaped and switched, while boxes
// move, change layer and are switched.
TEST_F(RenderTest, ThePassSeesWhatEachCameraSees) {
  struct Scene {
    const char* name;
    int boxes;
    float spread;  // the boxes' centres lie within this distance of the origin on each axis
    int movers;    // every movers-th box jumps now and then (0: none)
    bool layers;   // boxes on several layers, masks and cull distances
    int cameras;   // 3 or 5 (more than the pass keeps answers for)
    bool callbackMovesCamera;  // a first object moves the first camera whenever it is drawn
    int switchEvery;           // frames between a box's renderer switched off or on (0: never)
  };
  const std::vector<Scene> scenes = {
      {"a still town", 240, 60, 0, false, 3, false, 0},
      {"a town where some boxes jump and come to rest", 240, 60, 7, false, 3, false, 0},
      {"packed boxes across the planes", 160, 12, 11, false, 3, false, 0},
      {"layers, masks and cull distances", 200, 80, 9, true, 3, false, 13},
      {"five cameras", 160, 50, 13, true, 5, false, 0},
      {"a callback moves a camera mid-pass", 200, 50, 0, false, 3, true, 0},
      {"renderers switched off and on", 200, 60, 5, false, 3, false, 3},
  };
  for (size_t s = 0; s < scenes.size(); ++s) {
    const Scene& sc = scenes[s];
    SCOPED_TRACE(sc.name);
    RandomSource random(static_cast<uint32_t>(100 + s));
    std::vector<int> log;
    GameObject* mover = nullptr;
    if (sc.callbackMovesCamera) {
      // First enabled, so first in the pass; big enough for the still cameras to see it.
      mover = GameObject::Create("Mover");
      mover->transform()->setLocalScale({400, 400, 400});
      mover->AddComponent<MeshRenderer>();
    }
    std::vector<Camera*> cams;
    for (int c = 0; c < sc.cameras; ++c) {
      cams.push_back(MakeCamera());
      cams.back()->depth = static_cast<float>(c);
    }
    cams[1]->transform()->SetPositionAndRotation({10, 2, -40}, Quaternion::Euler(0, 20, 0));
    cams[2]->orthographic = true;
    cams[2]->orthographicSize = 8;
    cams[2]->transform()->setPosition({20, 0, -100});
    if (sc.layers) {
      cams[0]->cullingMask = LayerMask::FromLayers({0, 1, 3, 4});
      cams[0]->layerCullDistances[3] = 40;
      cams[1]->layerCullDistances[4] = 30;
      cams[1]->layerCullSpherical = true;
    }
    if (mover) {
      auto* m = mover->AddComponent<MovesCameraOnDraw>();
      m->camera = cams[0];
      m->random = &random;
    }
    // The boxes in the order their renderers were last enabled.
    std::vector<MeshRenderer*> boxes, order;
    for (int i = 0; i < sc.boxes; ++i) {
      MeshRenderer* r = MakeBox({random.Range(-sc.spread, sc.spread), random.Range(-sc.spread / 4, sc.spread / 4),
                                 random.Range(-sc.spread, sc.spread)},
                                sc.layers ? random.Range(0, 6) : 0);
      Transform* t = r->transform();
      t->setRotation(random.rotation());
      // Bare points, slabs, a few large boxes.
      const float size = i % 9 == 0 ? 0.0f : i % 23 == 0 ? 80.0f : random.Range(0.2f, 6.0f);
      t->setLocalScale({size, i % 5 == 0 ? 0.0f : size * random.Range(0.2f, 2.0f), size});
      if (i % 3 == 0) {
        auto* d = r->gameObject()->AddComponent<DrawLog>();
        d->log = &log;
        d->id = i;
      }
      boxes.push_back(r);
      order.push_back(r);
    }
    int seenTotal = 0, checked = 0;
    for (int frame = 0; frame < 160; ++frame) {
      // The first camera walks and turns every frame, now and then jumping; the second is
      // reshaped or turned now and then; the fourth switched.
      Transform* walker = cams[0]->transform();
      if (frame % 40 == 39)
        walker->setPosition({random.Range(-40.0f, 40.0f), 0, random.Range(-40.0f, 40.0f)});
      if (frame % 11 != 10) {
        walker->setPosition(walker->position() + Vector3(random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f)));
        walker->setRotation(walker->rotation() * Quaternion::Euler(random.Range(-4.0f, 4.0f), random.Range(-9.0f, 9.0f), 0));
      }
      if (frame % 25 == 24) {
        cams[1]->fieldOfView = random.Range(20.0f, 90.0f);
        cams[1]->transform()->setRotation(Quaternion::Euler(0, random.Range(0.0f, 360.0f), 0));
      }
      if (sc.cameras > 3 && frame % 17 == 16) cams[3]->setEnabled(!cams[3]->enabled());
      if (sc.cameras > 4) cams[4]->transform()->setRotation(random.rotation());
      if (sc.movers > 0)
        for (size_t i = 0; i < boxes.size(); i += static_cast<size_t>(sc.movers))
          if (random.Range(0, 20) == 0)
            boxes[i]->transform()->setPosition({random.Range(-sc.spread, sc.spread), 0, random.Range(-sc.spread, sc.spread)});
      if (sc.layers && frame % 7 == 6) boxes[static_cast<size_t>(random.Range(0, sc.boxes))]->gameObject()->setLayer(random.Range(0, 6));
      if (sc.switchEvery > 0 && frame % sc.switchEvery == 0) {
        MeshRenderer* r = boxes[static_cast<size_t>(random.Range(0, sc.boxes))];
        r->setEnabled(!r->enabled());
        std::erase(order, r);
        if (r->enabled()) order.push_back(r);
      }
      log.clear();
      Step();

      std::vector<int> heard;
      for (MeshRenderer* r : boxes) {
        bool seen = false;
        for (Camera* c : cams) seen = seen || (r->enabled() && c->Sees(r->bounds(), r->gameObject()->layer()));
        ASSERT_EQ(r->isVisible(), seen) << "frame " << frame << ", box at " << r->bounds();
        seenTotal += seen;
        ++checked;
      }
      for (MeshRenderer* r : order)
        if (auto* d = r->GetComponent<DrawLog>())
          for (Camera* c : cams)
            if (c->Sees(r->bounds(), r->gameObject()->layer())) heard.push_back(d->id);
      ASSERT_EQ(log, heard) << "frame " << frame;
    }
    // Both answers are met often.
    EXPECT_GT(seenTotal, checked / 10);
    EXPECT_LT(seenTotal, checked - checked / 10);
    for (Camera* c : cams) DestroyImmediate(c->gameObject());
    for (MeshRenderer* r : boxes) DestroyImmediate(r->gameObject());
    if (mover) DestroyImmediate(mover);
  }
}

// A callback during the pass may move a camera: the objects after it are tested against the
// camera's new view, not the one the pass began with.
TEST_F(RenderTest, ACameraTurnedByACallbackMidPassCullsTheObjectsAfterIt) {
  Camera* cam = MakeCamera();
  MeshRenderer* first = MakeBox({0, 0, 10});
  auto* turner = first->gameObject()->AddComponent<TurnsCameraOnDraw>();
  MeshRenderer* ahead = MakeBox({0, 0, 12});
  MeshRenderer* behind = MakeBox({0, 0, -12});
  Step();
  EXPECT_TRUE(ahead->isVisible());
  EXPECT_FALSE(behind->isVisible());
  // Only the callback changes anything in this frame's pass.
  turner->camera = cam;
  Step();
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(ahead->isVisible());
  EXPECT_TRUE(behind->isVisible());
}

// A callback during the pass may switch a camera off: the objects after it are not seen by it.
TEST_F(RenderTest, ACameraSwitchedOffByACallbackMidPassSeesNoObjectAfterIt) {
  Camera* cam = MakeCamera();
  MeshRenderer* first = MakeBox({0, 0, 10});
  auto* switcher = first->gameObject()->AddComponent<DisablesCameraOnDraw>();
  MeshRenderer* after = MakeBox({0, 0, 12});
  Step();
  EXPECT_TRUE(after->isVisible());
  switcher->camera = cam;
  Step();
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(after->isVisible());
  // The slot it left in the module's list of enabled cameras is gone after the pass.
  EXPECT_TRUE(RenderModule::Get()->cameras().empty());
}

// After a reset the module asked for is the new life's: the cameras and renderers enabled then
// are listed in it, and its pass sees them.
TEST_F(RenderTest, TheModuleOfANewLifeListsWhatIsEnabledInIt) {
  MakeCamera();
  MeshRenderer* before = MakeBox({0, 0, 10});
  Step();
  ASSERT_TRUE(before->isVisible());
  Runtime::Reset();
  ASSERT_NE(RenderModule::Get(), nullptr);
  EXPECT_EQ(RenderModule::Get(), Runtime::GetModule<RenderModule>());
  Camera* cam = MakeCamera();
  MeshRenderer* box = MakeBox({0, 0, 10});
  EXPECT_EQ(RenderModule::Get()->cameras(), std::vector<Camera*>{cam});
  Step();
  EXPECT_TRUE(box->isVisible());
}

// A callback heard for one camera turns the next camera of the pass toward the object: that
// camera is tested as it now stands, and the object is about to be drawn for it too.
TEST_F(RenderTest, ACameraTurnedByACallbackForAnEarlierCameraSeesTheObjectInTheSamePass) {
  MakeCamera();
  Camera* later = MakeCamera();
  later->depth = 1;
  later->transform()->setRotation(Quaternion::Euler(0, 180, 0));
  MeshRenderer* box = MakeBox({0, 0, 10});
  auto* turner = box->gameObject()->AddComponent<TurnsCameraOnDraw>();
  Step();
  ASSERT_EQ(turner->calls, 1);  // the first camera alone sees it
  turner->camera = later;
  turner->turnTo = Quaternion::identity();
  Step();
  EXPECT_EQ(turner->calls, 3);
}

// A visibility callback that changes another renderer's visibility: both objects' behaviours
// hear their own change once, the first one's after the nested one's.
TEST_F(RenderTest, AVisibilityCallbackMayChangeAnotherRenderersVisibility) {
  MakeCamera();
  MeshRenderer* other = MakeBox({0, 0, 10});
  GameObject* go = GameObject::Create("Switch");
  go->transform()->setPosition({0, 0, -10});
  go->AddComponent<HidesOtherWhenSeen>()->other = other;
  auto* probe = go->AddComponent<VisibilityProbe>();
  MeshRenderer* r = go->AddComponent<MeshRenderer>();
  Step();
  ASSERT_TRUE(other->isVisible());
  go->transform()->setPosition({0, 0, 12});
  Step();
  EXPECT_TRUE(r->isVisible());
  EXPECT_EQ(probe->visible, 1);
  EXPECT_FALSE(other->isVisible());
  EXPECT_EQ(other->GetComponent<VisibilityProbe>()->invisible, 1);
}

// A mesh renderer keeps its world box and its object's mesh filter between frames: every change
// that moves the box is seen at the next look.
TEST_F(RenderTest, MeshRendererBoundsFollowEveryChange) {
  auto small = std::make_shared<Mesh>();
  small->setBounds(Bounds({0, 0, 0}, {2, 2, 2}));
  auto big = std::make_shared<Mesh>();
  big->setBounds(Bounds({0, 1, 0}, {4, 4, 4}));
  struct Case {
    const char* name;
    // Changes the scene; returns the box the renderer now has.
    Bounds (*change)(MeshRenderer& r, GameObject& parent, const std::shared_ptr<Mesh>& small,
                     const std::shared_ptr<Mesh>& big);
  };
  const std::vector<Case> cases = {
      {"own move",
       [](MeshRenderer& r, GameObject&, const std::shared_ptr<Mesh>&, const std::shared_ptr<Mesh>&) {
         r.transform()->setLocalPosition({3, 0, 0});
         return Bounds({3, 0, 0}, {2, 2, 2});
       }},
      {"parent move",
       [](MeshRenderer&, GameObject& p, const std::shared_ptr<Mesh>&, const std::shared_ptr<Mesh>&) {
         p.transform()->setPosition({0, 5, 0});
         return Bounds({0, 5, 0}, {2, 2, 2});
       }},
      {"parent scale",
       [](MeshRenderer&, GameObject& p, const std::shared_ptr<Mesh>&, const std::shared_ptr<Mesh>&) {
         p.transform()->setLocalScale({2, 2, 2});
         return Bounds({0, 0, 0}, {4, 4, 4});
       }},
      {"mesh bounds set",
       [](MeshRenderer&, GameObject&, const std::shared_ptr<Mesh>& s, const std::shared_ptr<Mesh>&) {
         s->setBounds(Bounds({1, 0, 0}, {2, 2, 2}));
         return Bounds({1, 0, 0}, {2, 2, 2});
       }},
      // The local box is compared whole: a change of its last value or of the first size alone.
      {"mesh bounds deeper only",
       [](MeshRenderer&, GameObject&, const std::shared_ptr<Mesh>& s, const std::shared_ptr<Mesh>&) {
         s->setBounds(Bounds({0, 0, 0}, {2, 2, 3}));
         return Bounds({0, 0, 0}, {2, 2, 3});
       }},
      {"mesh bounds wider only",
       [](MeshRenderer&, GameObject&, const std::shared_ptr<Mesh>& s, const std::shared_ptr<Mesh>&) {
         s->setBounds(Bounds({0, 0, 0}, {3, 2, 2}));
         return Bounds({0, 0, 0}, {3, 2, 2});
       }},
      {"other mesh",
       [](MeshRenderer& r, GameObject&, const std::shared_ptr<Mesh>&, const std::shared_ptr<Mesh>& b) {
         r.GetComponent<MeshFilter>()->sharedMesh = AssetRef<Mesh>(b, "");
         return Bounds({0, 1, 0}, {4, 4, 4});
       }},
      {"filter marked for destruction",
       [](MeshRenderer& r, GameObject&, const std::shared_ptr<Mesh>&, const std::shared_ptr<Mesh>&) {
         Destroy(r.GetComponent<MeshFilter>());
         return r.localBounds;
       }},
      {"filter removed, another added",
       [](MeshRenderer& r, GameObject&, const std::shared_ptr<Mesh>&, const std::shared_ptr<Mesh>& b) {
         DestroyImmediate(r.GetComponent<MeshFilter>());
         r.gameObject()->AddComponent<MeshFilter>()->sharedMesh = AssetRef<Mesh>(b, "");
         return Bounds({0, 1, 0}, {4, 4, 4});
       }},
      {"local bounds without a filter",
       [](MeshRenderer& r, GameObject&, const std::shared_ptr<Mesh>&, const std::shared_ptr<Mesh>&) {
         DestroyImmediate(r.GetComponent<MeshFilter>());
         r.bounds();
         r.localBounds = Bounds({0, 0, 7}, {1, 1, 1});
         return r.localBounds;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    small->setBounds(Bounds({0, 0, 0}, {2, 2, 2}));
    GameObject* parent = GameObject::Create("Parent");
    GameObject* go = GameObject::Create("Box");
    go->transform()->SetParent(parent->transform(), false);
    go->AddComponent<MeshFilter>()->sharedMesh = AssetRef<Mesh>(small, "");
    auto* r = go->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->bounds(), Bounds({0, 0, 0}, {2, 2, 2}));
    const Bounds want = c.change(*r, *parent, small, big);
    EXPECT_EQ(r->bounds(), want);
    DestroyImmediate(parent);
  }
}

// The world box of a turned and stretched mesh is the least box around its eight corners.
TEST_F(RenderTest, AMeshRenderersWorldBoxHoldsItsTurnedCorners) {
  auto mesh = std::make_shared<Mesh>();
  mesh->setBounds(Bounds({1, 2, 3}, {2, 4, 6}));
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPositionAndRotation({5, -1, 2}, Quaternion::Euler(30, 60, 10));
  parent->transform()->setLocalScale({1, 2, 0.5f});
  GameObject* go = GameObject::Create("Box");
  go->transform()->SetParent(parent->transform(), false);
  go->transform()->setLocalPosition({0.5f, 0, 0});
  go->transform()->setLocalRotation(Quaternion::Euler(0, 0, 45));
  go->AddComponent<MeshFilter>()->sharedMesh = AssetRef<Mesh>(mesh, "");
  auto* r = go->AddComponent<MeshRenderer>();
  Vector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 local(corner & 1 ? 2 : 0, corner & 2 ? 4 : 0, corner & 4 ? 6 : 0);
    const Vector3 p = go->transform()->TransformPoint(local);
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  const Bounds b = r->bounds();
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(b.min()[a], lo[a], 1e-4f) << a;
    EXPECT_NEAR(b.max()[a], hi[a], 1e-4f) << a;
  }
}

// A sprite renderer's box, its sprite's rectangle around the pivot, follows its object and its
// sprite from one look to the next.
TEST_F(RenderTest, SpriteRendererBoundsFollowTheObjectAndTheSprite) {
  auto texture = std::make_shared<Texture2D>(256, 128);
  auto* r = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
  EXPECT_EQ(r->bounds(), Bounds({0, 0, 0}, {0, 0, 0}));
  r->setSprite(Sprite::Create(texture, Rect(0, 0, 200, 100)));
  EXPECT_EQ(r->bounds(), Bounds({0, 0, 0}, {2, 1, 0}));
  r->transform()->setPosition({3, 0, 0});
  EXPECT_EQ(r->bounds(), Bounds({3, 0, 0}, {2, 1, 0}));
  r->setSprite(Sprite::Create(texture, Rect(0, 0, 100, 100), {0, 0}, 50));
  EXPECT_EQ(r->bounds(), Bounds({4, 1, 0}, {2, 2, 0}));
  r->setSprite(nullptr);
  EXPECT_EQ(r->bounds(), Bounds({3, 0, 0}, {0, 0, 0}));
}

TEST_F(RenderTest, BakedLightingSettingsCopyWithTheRenderer) {
  MeshRenderer* r = MakeBox({0, 0, 0});
  GameObject* anchor = GameObject::Create("Anchor");
  r->lightmapIndex = 2;
  r->lightmapScaleOffset = {0.25f, 0.5f, 0.75f, 0};
  r->probeAnchor = anchor->transform();
  r->lightProbeUsage = LightProbeUsage::Off;
  r->reflectionProbeUsage = ReflectionProbeUsage::Simple;
  auto* copy = Instantiate(r->gameObject())->GetComponent<MeshRenderer>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->lightmapIndex, 2);
  EXPECT_EQ(copy->lightmapScaleOffset.z, 0.75f);
  EXPECT_EQ(copy->probeAnchor.get(), anchor->transform());
  EXPECT_EQ(copy->lightProbeUsage, LightProbeUsage::Off);
  EXPECT_EQ(copy->reflectionProbeUsage, ReflectionProbeUsage::Simple);
  EXPECT_EQ(MakeBox({0, 0, 0})->lightmapIndex, -1);
}

TEST_F(RenderTest, CullingMaskAndLayerCullDistances) {
  Camera* cam = MakeCamera();
  cam->cullingMask = LayerMask::FromLayers({0, 9, 13});
  cam->layerCullDistances[9] = 50;
  cam->layerCullDistances[13] = 50;
  cam->layerCullSpherical = true;
  struct Case {
    const char* name;
    Vector3 pos;
    int layer;
    bool visible;
  };
  const std::vector<Case> cases = {
      {"default layer, far", {0, 0, 500}, 0, true},
      {"beyond the far plane", {0, 0, 1200}, 0, false},
      {"outside the mask", {0, 0, 10}, 8, false},
      {"within the layer's distance", {0, 0, 40}, 9, true},
      {"beyond the layer's distance", {0, 0, 60}, 9, false},
      {"spherical: off to the side", {40, 0, 35}, 13, false},
      {"outside the frustum", {50, 0, 5}, 0, false},
  };
  std::vector<MeshRenderer*> rs;
  for (const Case& c : cases) rs.push_back(MakeBox(c.pos, c.layer));
  Step();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(rs[i]->isVisible(), cases[i].visible);
  }
}

// The frustum test takes the planes several at a time: for cameras turned every way and boxes
// in, across and out of their views (bare points among them, and boxes with an infinite side),
// its answer is that of each plane tested in turn against the box corner furthest along its
// normal.
TEST_F(RenderTest, TheFrustumTestAgreesWithEachPlaneTakenInTurn) {
  Camera* cam = MakeCamera();
  RandomSource r(11);
  int seen = 0, tested = 0;
  for (int view = 0; view < 40; ++view) {
    cam->transform()->SetPositionAndRotation(
        {r.Range(-20.0f, 20.0f), r.Range(-5.0f, 5.0f), r.Range(-20.0f, 20.0f)},
        Quaternion::Euler(r.Range(-80.0f, 80.0f), r.Range(0.0f, 360.0f), r.Range(-30.0f, 30.0f)));
    cam->fieldOfView = r.Range(20.0f, 100.0f);
    const Camera::Frustum& f = cam->frustum();
    for (int box = 0; box < 200; ++box) {
      Bounds b;
      b.center = cam->transform()->position() +
                 Vector3(r.Range(-60.0f, 60.0f), r.Range(-60.0f, 60.0f), r.Range(-60.0f, 60.0f));
      b.extents = box % 4 == 0
                      ? Vector3(0, 0, 0)
                      : Vector3(r.Range(0.0f, 8.0f), r.Range(0.0f, 8.0f), r.Range(0.0f, 8.0f));
      // Every tenth box reaches past the float range along one axis: one side infinite, the
      // other at the world's origin.
      if (box % 10 == 3) {
        const int axis = (box / 10) % 3;
        b.center[axis] = (box / 30) % 2 == 0 ? 3e38f : -3e38f;
        b.extents[axis] = 3e38f;
      }
      bool outside = false;
      for (size_t i = 0; i < 8; ++i) {
        const Vector3 far(f.lanes.x[i] >= 0 ? b.max().x : b.min().x,
                          f.lanes.y[i] >= 0 ? b.max().y : b.min().y,
                          f.lanes.z[i] >= 0 ? b.max().z : b.min().z);
        outside =
            outside ||
            f.lanes.x[i] * far.x + f.lanes.y[i] * far.y + f.lanes.z[i] * far.z + f.lanes.w[i] < 0;
      }
      ASSERT_EQ(cam->InView(f, b, 0), !outside) << "view " << view << ", box " << box;
      seen += !outside;
      ++tested;
    }
  }
  EXPECT_GT(seen, tested / 20);  // both answers are met
  EXPECT_LT(seen, tested - tested / 20);
}

TEST_F(RenderTest, MaterialAssetsAndInstances) {
  auto shared = Resources::Load<Material>("render/outline");
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->shaderName(), "Custom/Outline");
  EXPECT_TRUE(shared->shader()->isSupported());
  EXPECT_FLOAT_EQ(shared->GetFloat("_Glow"), 0.5f);
  EXPECT_EQ(shared->GetColor("_OutlineColor"), Color(1, 0, 0, 1));
  EXPECT_EQ(shared->GetVector("_Tiling"), Vector4(2, 3, 0, 1));
  EXPECT_TRUE(shared->IsKeywordEnabled("OUTLINE_ON"));

  MeshRenderer* r = MakeBox({0, 0, 5});
  r->setSharedMaterial(shared);
  Material* inst = r->material();
  ASSERT_NE(inst, shared.get());
  EXPECT_EQ(r->material(), inst);  // made once
  inst->SetFloat("_Glow", 2);
  inst->SetColor("_OutlineColor", Color::green());
  inst->DisableKeyword("OUTLINE_ON");
  inst->SetFloat("_OnlyOnTheInstance", 1);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Glow"), 0.5f);
  EXPECT_FALSE(shared->HasProperty("_OnlyOnTheInstance"));
  EXPECT_EQ(shared->GetColor("_OutlineColor"), Color(1, 0, 0, 1));
  EXPECT_TRUE(shared->IsKeywordEnabled("OUTLINE_ON"));
  EXPECT_EQ(r->sharedMaterial(), shared.get());
  EXPECT_EQ(r->activeMaterial(), inst);
}

// Properties are found by their name's hash: names of equal hash stay apart, in the material,
// in a copy and after copying properties over.
TEST_F(RenderTest, MaterialPropertiesWithEqualHashesStayApart) {
  ASSERT_EQ(Shader::PropertyToID("costarring"), Shader::PropertyToID("liquid"));
  Material m;
  m.SetFloat("costarring", 1);
  EXPECT_FALSE(m.HasProperty("liquid"));
  EXPECT_FLOAT_EQ(m.GetFloat("liquid"), 0);
  m.SetFloat("liquid", 2);
  m.SetVector("liquid", {1, 2, 3, 4});
  EXPECT_FLOAT_EQ(m.GetFloat("costarring"), 1);
  EXPECT_FLOAT_EQ(m.GetFloat("liquid"), 2);
  EXPECT_EQ(m.GetVector("costarring"), Vector4());
  EXPECT_EQ(m.floats().size(), 2u);

  Material copy(m);
  copy.SetFloat("costarring", 5);
  EXPECT_FLOAT_EQ(m.GetFloat("costarring"), 1);
  EXPECT_FLOAT_EQ(copy.GetFloat("liquid"), 2);
  Material other;
  other.SetTextureScale("liquid", {2, 2});
  other.CopyPropertiesFromMaterial(copy);
  copy.SetFloat("liquid", 7);
  EXPECT_FLOAT_EQ(other.GetFloat("costarring"), 5);
  EXPECT_FLOAT_EQ(other.GetFloat("liquid"), 2);
  EXPECT_EQ(other.GetTextureScale("liquid"), Vector2(1, 1));  // replaced with the copy's
}

// A handle finds its property once per material and tables: a write through it lands on that
// property whatever happened to the material since, and never on another one.
TEST_F(RenderTest, MaterialPropertyHandlesFollowTheirMaterial) {
  Material::FloatProperty glow("_Glow");
  Material::FloatProperty liquid("liquid");  // the same hash as "costarring"
  Material::VectorProperty tint("_Tint");
  Material m;
  m.SetFloat("costarring", 9);
  m.SetFloat(glow, 1);
  m.SetFloat(liquid, 2);
  m.SetColor(tint, Color(1, 0, 0, 1));
  m.SetFloat(glow, 3);
  EXPECT_FLOAT_EQ(m.GetFloat("_Glow"), 3);
  EXPECT_FLOAT_EQ(m.GetFloat("costarring"), 9);
  EXPECT_FLOAT_EQ(m.GetFloat("liquid"), 2);
  EXPECT_EQ(m.GetColor("_Tint"), Color(1, 0, 0, 1));
  EXPECT_EQ(m.floats().size(), 3u);
  m.SetFloat("_Glow", 4);  // by name, the same property
  m.SetFloat(glow, 5);
  EXPECT_FLOAT_EQ(m.GetFloat("_Glow"), 5);

  struct Step {
    const char* name;
    void (*change)(Material& m, Material& other, Material::FloatProperty& glow);
  };
  const Step steps[] = {
      {"properties copied over",
       [](Material& m, Material& o, Material::FloatProperty&) { m.CopyPropertiesFromMaterial(o); }},
      {"assigned", [](Material& m, Material& o, Material::FloatProperty&) { m = o; }},
      {"assigned itself", [](Material& m, Material&, Material::FloatProperty&) { m = *&m; }},
      {"the handle used with another material",
       [](Material&, Material& o, Material::FloatProperty& glow) { o.SetFloat(glow, -1); }},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.name);
    // Other properties than the handles', in the tree nodes a copy may reuse.
    Material other;
    for (const char* n : {"_A", "_B", "_C", "_Glow", "_Z"}) other.SetFloat(n, 7);
    st.change(m, other, glow);
    m.SetFloat(glow, 11);
    m.SetFloat(liquid, 12);
    m.SetVector(tint, {1, 2, 3, 4});
    EXPECT_FLOAT_EQ(m.GetFloat("_Glow"), 11);
    EXPECT_FLOAT_EQ(m.GetFloat("liquid"), 12);
    EXPECT_EQ(m.GetVector("_Tint"), Vector4(1, 2, 3, 4));
    for (const auto& [name, v] : m.floats())
      if (name != "_Glow" && name != "liquid") EXPECT_NE(v, 11) << name;
    EXPECT_NE(other.GetFloat("_Glow"), 11);
  }

  // A copy has properties of its own; one handle serves both, each on its own.
  Material copy(m);
  copy.SetFloat(glow, 20);
  m.SetFloat(glow, 21);
  copy.SetFloat(glow, 22);
  EXPECT_FLOAT_EQ(copy.GetFloat("_Glow"), 22);
  EXPECT_FLOAT_EQ(m.GetFloat("_Glow"), 21);

  // A material made where a destroyed one was is a new one to the handle.
  auto first = std::make_unique<Material>();
  first->SetFloat(glow, 30);
  first.reset();
  auto second = std::make_unique<Material>();
  second->SetFloat(glow, 31);
  EXPECT_FLOAT_EQ(second->GetFloat("_Glow"), 31);
}

// A texture through a handle shares its owner, as an asset reference does. The same texture of
// the same owner keeps the reference it has; anything else replaces it, and a render texture
// there gives way.
TEST_F(RenderTest, MaterialTextureHandlesKeepAnUnchangedTexture) {
  auto owner = std::make_shared<Texture2D>(4, 4);
  auto otherOwner = std::make_shared<Texture2D>(4, 4);
  Material::TextureProperty lookup("_LookupTex");
  Material m;
  m.SetTexture(lookup, owner, owner.get());
  EXPECT_EQ(m.GetTexture("_LookupTex").get(), owner.get());
  EXPECT_EQ(owner.use_count(), 2);
  m.SetTexture(lookup, owner, owner.get());
  EXPECT_EQ(owner.use_count(), 2);
  m.SetTextureOffset(lookup, {0.25f, 0.5f});  // the offset alone, the texture kept
  EXPECT_EQ(m.GetTextureOffset("_LookupTex"), Vector2(0.25f, 0.5f));
  EXPECT_EQ(m.GetTexture("_LookupTex").get(), owner.get());

  m.SetTexture(lookup, otherOwner, owner.get());  // the same texture kept by someone else
  EXPECT_EQ(owner.use_count(), 1);
  EXPECT_EQ(otherOwner.use_count(), 2);
  EXPECT_EQ(m.GetTexture("_LookupTex").get(), owner.get());

  m.SetRenderTexture("_LookupTex", std::make_shared<RenderTexture>(4, 4, 0));
  m.SetTexture(lookup, otherOwner, owner.get());
  EXPECT_EQ(m.GetRenderTexture("_LookupTex"), nullptr);
  EXPECT_EQ(m.GetTexture("_LookupTex").get(), owner.get());

  m.SetTexture(lookup, nullptr, nullptr);
  EXPECT_EQ(m.GetTexture("_LookupTex"), nullptr);
  EXPECT_EQ(otherOwner.use_count(), 1);
  EXPECT_TRUE(m.HasProperty("_LookupTex"));
}

TEST_F(RenderTest, BadMaterialsNameFileAndPlace) {
  struct Bad {
    const char* text;
    const char* place;
  };
  const std::vector<Bad> cases = {
      {"[1, 2", "not a JSON object"},
      {R"({"format": "material/1", "shader": "Nope/Shader"})", "shader: unknown shader"},
      {R"({"format": "material/1", "shader": "Standard", "props": {"_C": [1]}})",
       "props._C: a colour"},
      {R"({"format": "material/1", "shader": "Standard", "props": {"_T": {"tex": "no/such"}}})",
       "props._T.tex: no texture"},
      {R"({"format": "material/1", "shader": "Standard", "colour": 1})", "colour: unknown key"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Material::FromText("Mat/x.mat.json", c.text);
      ADD_FAILURE() << "no error";
    } catch (const LoadError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find("Mat/x.mat.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.place), std::string::npos) << msg;
    }
  }
}

TEST_F(RenderTest, ShadersAndGlobals) {
  EXPECT_NE(Shader::Find("Standard"), nullptr);
  EXPECT_EQ(Shader::Find("Standard"), Shader::Find("Standard"));
  EXPECT_EQ(Shader::Find("Hidden/Unlisted"), nullptr);
  Shader::SetGlobalFloat("_WindStrength", 0.7f);
  Shader::EnableKeyword("FOG_ON");
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_WindStrength"), 0.7f);
  EXPECT_TRUE(Shader::IsKeywordEnabled("FOG_ON"));
  Runtime::Reset();
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_WindStrength"), 0.0f);
  EXPECT_FALSE(Shader::IsKeywordEnabled("FOG_ON"));
}

TEST_F(RenderTest, ImageEffectRunsOncePerFrameWithScreenSizedTextures) {
  Camera* cam = MakeCamera();
  auto* fx = cam->gameObject()->AddComponent<ImageEffect>();
  fx->material = std::make_shared<Material>(Shader::Find("Custom/Outline"));
  Step(3);
  EXPECT_EQ(fx->calls, 3);
  EXPECT_EQ(fx->width, Screen::width());
  ASSERT_EQ(Graphics::blits().size(), 3u);
  EXPECT_EQ(Graphics::blits().back().shader, "Custom/Outline");
  EXPECT_EQ(Graphics::blits().back().pass, 1);
  // The pool is reused, and nothing stays checked out.
  EXPECT_EQ(RenderTexture::temporaryInUse(), 0);
  EXPECT_EQ(RenderTexture::temporaryPoolSize(), 2);
  fx->setEnabled(false);
  Step();
  EXPECT_EQ(fx->calls, 3);
  // A camera drawing into a texture gets that texture as the destination.
  fx->setEnabled(true);
  RenderTexture target(256, 128, 16);
  cam->setTargetTexture(&target);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  Step();
  EXPECT_EQ(fx->width, 256);
  EXPECT_EQ(Graphics::blits().back().destination, &target);
}

// Switches its camera off after each render of it.
class SwitchesCameraOffAfterRender : public Behaviour {
 public:
  int renders = 0;
  void OnPostRender() override {
    ++renders;
    if (Camera* c = GetComponent<Camera>()) c->setEnabled(false);
  }
  static void describe(TypeBuilder<SwitchesCameraOffAfterRender>&) {}
};
ENGINE_TYPE(SwitchesCameraOffAfterRender);

// The camera's object is read for its effects at each render: one added or removed between
// frames is met at the next, and a camera that switches itself off in its own render is drawn
// again once switched on.
TEST_F(RenderTest, ACamerasEffectsFollowItsComponentsFromFrameToFrame) {
  Camera* cam = MakeCamera();
  auto* first = cam->gameObject()->AddComponent<ImageEffect>();
  Step(2);
  EXPECT_EQ(first->calls, 2);
  auto* second = cam->gameObject()->AddComponent<ImageEffect>();
  Step();
  EXPECT_EQ(first->calls, 3);
  EXPECT_EQ(second->calls, 1);
  DestroyImmediate(first);
  Step();
  EXPECT_EQ(second->calls, 2);

  auto* off = cam->gameObject()->AddComponent<SwitchesCameraOffAfterRender>();
  Step();
  EXPECT_EQ(off->renders, 1);
  EXPECT_EQ(second->calls, 3);
  EXPECT_FALSE(cam->enabled());
  Step();
  EXPECT_EQ(second->calls, 3);
  cam->setEnabled(true);
  Step();
  EXPECT_EQ(off->renders, 2);
  EXPECT_EQ(second->calls, 4);
}

TEST_F(RenderTest, AnEffectDrawingEveryFrameKeepsTheLatestBlitsAndRendersOnly) {
  Camera* cam = MakeCamera();
  auto* fx = cam->gameObject()->AddComponent<ImageEffect>();
  fx->material = std::make_shared<Material>(Shader::Find("Custom/Outline"));
  const int frames = static_cast<int>(Graphics::kMaxBlitRecords) + 10;
  Step(frames);
  EXPECT_EQ(fx->calls, frames);
  const auto& blits = Graphics::blits();
  EXPECT_LE(blits.size(), Graphics::kMaxBlitRecords);
  EXPECT_GE(blits.size(), Graphics::kMaxBlitRecords / 2);
  EXPECT_EQ(blits.back().frame, Time::frameCount());
  for (size_t i = 1; i < blits.size(); ++i) ASSERT_EQ(blits[i].frame, blits[i - 1].frame + 1);
  // The camera's renders, one a frame, likewise.
  const auto& renders = Graphics::renders();
  EXPECT_LE(renders.size(), Graphics::kMaxBlitRecords);
  EXPECT_GE(renders.size(), Graphics::kMaxBlitRecords / 2);
  EXPECT_EQ(renders.back().frame, Time::frameCount());
  for (size_t i = 1; i < renders.size(); ++i) {
    ASSERT_EQ(renders[i].frame, renders[i - 1].frame + 1);
    ASSERT_EQ(renders[i].camera, cam);
    ASSERT_FALSE(renders[i].onRequest);
  }
}

TEST_F(RenderTest, TemporaryPoolCountsCheckouts) {
  RenderTexture* a = RenderTexture::GetTemporary(64, 64, 0);
  RenderTexture* b = RenderTexture::GetTemporary(64, 64, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(RenderTexture::temporaryInUse(), 2);
  RenderTexture::ReleaseTemporary(a);
  EXPECT_EQ(RenderTexture::GetTemporary(64, 64, 0), a);
  EXPECT_EQ(RenderTexture::temporaryPoolSize(), 2);
}

TEST_F(RenderTest, LineAndTrailRenderers) {
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->startWidth = line->endWidth = 0.2f;
  line->SetPositions({{0, 0, 0}, {4, 2, 0}});
  Bounds b = line->bounds();
  EXPECT_NEAR(b.min().x, -0.1f, 1e-5f);
  EXPECT_NEAR(b.max().y, 2.1f, 1e-5f);

  auto* trail = GameObject::Create("Trail")->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  for (int i = 0; i < 10; ++i) {
    trail->transform()->setPosition({static_cast<float>(i), 0, 0});
    Step();
  }
  EXPECT_EQ(trail->positionCount(), 10);
  RunFor(0.6);  // standing still: old points expire, no new ones
  EXPECT_EQ(trail->positionCount(), 0);
  trail->transform()->setPosition({20, 0, 0});
  Step();
  EXPECT_EQ(trail->positionCount(), 1);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);

  // A disabled trail takes no points until enabled again; a destroyed one is left alone.
  trail->setEnabled(false);
  trail->transform()->setPosition({21, 0, 0});
  Step();
  EXPECT_EQ(trail->positionCount(), 0);
  trail->setEnabled(true);
  Step();
  EXPECT_EQ(trail->positionCount(), 1);
  auto* other = GameObject::Create("Other")->AddComponent<TrailRenderer>();
  Destroy(trail->gameObject());
  Step(2);
  other->transform()->setPosition({1, 0, 0});
  Step();
  EXPECT_EQ(other->positionCount(), 2);
}

// A line's and a trail's box is the one Bounds::Encapsulate builds point by point, to the bit:
// the box goes back to its corners from its centre and extents at every point, which rounds
// otherwise than keeping the least and greatest corner.
TEST_F(RenderTest, LineAndTrailBoxesGrowAsEncapsulateGrowsThem) {
  const std::vector<std::vector<Vector3>> paths = {
      {{0.1f, 0.7f, -0.3f}, {0.7f, 0.1f, 1e-3f}, {-3.3f, 12345.678f, 0.2f}, {1e-7f, -0.9f, 7.7f}},
      {{1.0f / 3, 2.0f / 3, 0.1f}, {-1.0f / 7, 5.0f / 3, -2.2f}, {0.3f, 0.3f, 0.3f}},
      {{5, 5, 5}},
  };
  const auto same = [](const Bounds& a, const Bounds& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  };
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(i);
    const std::vector<Vector3>& path = paths[i];
    Bounds want(path[0], Vector3());
    for (const Vector3& p : path) want.Encapsulate(p);
    Bounds wantLine = want;
    wantLine.Expand(0.3f * 1.5f);

    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->startWidth = 0.3f;
    line->endWidth = 0.1f;
    line->widthMultiplier = 1.5f;
    line->SetPositions(path);
    EXPECT_TRUE(same(line->bounds(), wantLine)) << line->bounds() << " against " << wantLine;

    // A trail starts from where its object stands and takes a point at each step it moves.
    auto* trail = GameObject::Create("Trail")->AddComponent<TrailRenderer>();
    trail->startWidth = 0.25f;
    trail->minVertexDistance = 0;
    Bounds wantTrail(path.back(), Vector3());
    for (const Vector3& p : path) {
      trail->transform()->setPosition(p);
      Step();
      wantTrail.Encapsulate(p);
    }
    ASSERT_EQ(trail->positionCount(), static_cast<int>(path.size()));
    wantTrail.Expand(0.25f);
    EXPECT_TRUE(same(trail->bounds(), wantTrail)) << trail->bounds() << " against " << wantTrail;
    DestroyImmediate(line->gameObject());
    DestroyImmediate(trail->gameObject());
  }
  // A point with a NaN: the least and greatest of a NaN pair are the second, the point's, as
  // Encapsulate takes them.
  const std::vector<Vector3> odd = {{1, 2, 3}, {std::nanf(""), 0, 0}, {4, 5, -6}};
  Bounds want(odd[0], Vector3());
  for (const Vector3& p : odd) want.Encapsulate(p);
  want.Expand(1);
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetPositions(odd);
  EXPECT_TRUE(same(line->bounds(), want)) << line->bounds() << " against " << want;
}

TEST_F(RenderTest, ScreenshotIsAScreenSizedPng) {
  ASSERT_TRUE(ScreenCapture::CaptureScreenshot("shots/one.png"));
  std::ifstream in(dataDir() / "shots/one.png", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  auto size = Texture2D::ReadImageSize(ss.str());
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->first, Screen::width());
  EXPECT_EQ(size->second, Screen::height());
}

}  // namespace
}  // namespace engine
