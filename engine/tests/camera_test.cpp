// Camera projection: viewport and screen conversions, rays, split viewports, the main camera.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/platform/screen.h"
#include "engine/registry/json_io.h"
#include "engine/render/camera.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// Checks the camera's conversions between world, viewport and screen, the rays back into the
// world, the choice of the main camera and the reading of its fields from data. Expected values
// are worked out from the field of view, the aspect and a 1334 x 750 screen, or by converting a
// point there and back. Viewport x and y run from 0 to 1 across the camera's own rectangle, screen
// points are in pixels of the whole screen, and z is the depth in front of the camera in world
// units.
class CameraTest : public coverline::testing::EngineTest {
 protected:
  static Camera* MakeCamera(const char* name = "Cam", Vector3 pos = {}, Vector3 euler = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(pos);
    go->transform()->setEulerAngles(euler);
    return go->AddComponent<Camera>();
  }
  // Compares axis by axis with an absolute tolerance, so callers that check pixels pass a wider
  // one than the default.
  static void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
  }
};

TEST_F(CameraTest, ProjectionTable) {
  Camera* cam = MakeCamera();
  // The pixel numbers in these tests hold for this screen size only, so a different default should
  // stop the test here.
  ASSERT_EQ(Screen::width(), 1334);
  ASSERT_EQ(Screen::height(), 750);
  // Tangent of half the default 60 degree vertical field of view. At depth 10 the view reaches
  // 5.77 up and, times the aspect of 1.779, 10.27 to the side; half of that to the left gives
  // viewport x = 0.25.
  const float t = std::tan(30 * Mathf::Deg2Rad);
  const float aspect = 1334.0f / 750.0f;
  EXPECT_FLOAT_EQ(cam->aspect(), aspect);
  struct Case {
    const char* name;
    Vector3 world;
    Vector3 viewport;
  };
  const std::vector<Case> cases = {
      {"centre", {0, 0, 10}, {0.5f, 0.5f, 10}},
      {"top of the field of view", {0, t * 10, 10}, {0.5f, 1, 10}},
      {"bottom edge", {0, -t * 4, 4}, {0.5f, 0, 4}},
      {"right edge", {t * aspect * 10, 0, 10}, {1, 0.5f, 10}},
      {"quarter left", {-t * aspect * 5, 0, 10}, {0.25f, 0.5f, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport);
  }
  // Behind: negative depth, x and y mirrored.
  Vector3 behind = cam->WorldToViewportPoint({1, 1, -10});
  EXPECT_FLOAT_EQ(behind.z, -10);
  EXPECT_LT(behind.x, 0.5f);
  EXPECT_LT(behind.y, 0.5f);
}

// The camera keeps its view and projection matrices between conversions while they hold: each
// change of pose or projection is seen at the next one, as exactly as the matrices made afresh.
TEST_F(CameraTest, ConversionsFollowEveryChangeOfTheCamera) {
  struct Case {
    const char* name;
    void (*change)(Camera& cam);
  };
  const std::vector<Case> cases = {
      {"moved", [](Camera& c) { c.transform()->setPosition({1, 2, 3}); }},
      {"turned", [](Camera& c) { c.transform()->setRotation(Quaternion::Euler(10, 40, 0)); }},
      {"its parent moved", [](Camera& c) { c.transform()->parent()->setPosition({0, 0, -4}); }},
      {"its parent turned",
       [](Camera& c) { c.transform()->parent()->setRotation(Quaternion::Euler(0, 90, 0)); }},
      {"a narrow field of view", [](Camera& c) { c.fieldOfView = 20; }},
      {"orthographic", [](Camera& c) {
         c.orthographic = true;
         c.orthographicSize = 3;
       }},
      {"a tall narrow screen", [](Camera&) { Screen::setSize(100, 1000); }},
      {"an aspect set in code", [](Camera& c) { c.setAspect(0.5f); }},
  };
  // Off the axis in x and y: a point on it would stay at (0.5, 0.5) when only the field of view or
  // aspect changes, and the row would show nothing.
  const Vector3 p(1.5f, -0.5f, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the row that resizes the screen, so the order of the rows does not matter.
    Screen::setSize(1334, 750);
    GameObject* rig = GameObject::Create("Rig");
    Camera* cam = MakeCamera();
    // The parent gives the two rows that move or turn it something to act on.
    cam->transform()->SetParent(rig->transform(), false);
    // Also makes the camera build its matrices before the change; without this call there would be
    // nothing outdated for the next conversion to reuse wrongly.
    const Vector3 before = cam->WorldToViewportPoint(p);
    c.change(*cam);
    const Vector3 got = cam->WorldToViewportPoint(p);
    const Vector3 v = cam->worldToCameraMatrix().MultiplyPoint3x4(p);
    const Vector4 clip = cam->projectionMatrix() * Vector4(v, 1.0f);
    EXPECT_NE(got, before);
    // Dividing by w gives -1 to 1, which is mapped to 0 to 1. Depth is the view-space z, not the
    // projected one, as the camera looks along +z.
    EXPECT_EQ(got, Vector3(clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, v.z));
    DestroyImmediate(rig);
  }
}

TEST_F(CameraTest, ScreenPointsAndTheRayBack) {
  Camera* cam = MakeCamera("Cam", {3, 2, -5}, {10, 30, 0});
  cam->fieldOfView = 45;
  // All lie in front of the turned camera, as the check that they are ahead along the ray needs.
  const std::vector<Vector3> points = {{3, 2, 10}, {8, -1, 7}, {-2, 4, 20}, {5, 2.5f, -1}};
  for (const Vector3& p : points) {
    Vector3 s = cam->WorldToScreenPoint(p);
    // Round trips.
    ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
    ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 2e-3f);
    // The ray through the screen point passes through the world point.
    Ray r = cam->ScreenPointToRay(s);
    Vector3 toP = p - r.origin;
    // Distance of the point along the ray, given a direction of unit length. What is left after
    // taking it away is the point's distance from the ray, which should be nil.
    float along = Vector3::Dot(toP, r.direction);
    EXPECT_GT(along, 0);
    EXPECT_NEAR((toP - r.direction * along).magnitude(), 0.0f, 2e-3f);
  }
  // The centre ray is the forward axis from the near plane.
  Ray centre = cam->ViewportPointToRay({0.5f, 0.5f, 0});
  ExpectNear(centre.direction, cam->transform()->forward());
  // Rays start on the near plane, not at the camera's position.
  ExpectNear(centre.origin, cam->transform()->position() + cam->transform()->forward() * cam->nearClipPlane);
}

TEST_F(CameraTest, SplitViewportUsesItsOwnAspectAndPixels) {
  Camera* right = MakeCamera();
  // The right half of the screen: 1334 x 0.5 = 667 pixels wide at full height, so the aspect is
  // 667 / 750.
  right->rect = Rect(0.5f, 0, 0.5f, 1);
  EXPECT_FLOAT_EQ(right->aspect(), 667.0f / 750.0f);
  EXPECT_EQ(right->pixelWidth(), 667);
  ExpectNear(right->WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10});
  // Screen x counts from the left of the whole screen: 667 + 667 / 2 = 1000.5. The viewport point
  // above stays at 0.5, being relative to this half.
  ExpectNear(right->WorldToScreenPoint({0, 0, 10}), {1000.5f, 375, 10}, 1e-2f);
  // The left edge of this half.
  float t = std::tan(30 * Mathf::Deg2Rad);
  ExpectNear(right->WorldToScreenPoint({-t * right->aspect() * 10, 0, 10}), {667, 375, 10}, 1e-2f);
  Ray r = right->ScreenPointToRay({1000.5f, 375, 0});
  ExpectNear(r.direction, {0, 0, 1});
}

TEST_F(CameraTest, OrthographicProjection) {
  Camera* cam = MakeCamera();
  cam->orthographic = true;
  // Half the height of the view, so y = 4 is the top edge at any depth and the side edge is at 4 x
  // aspect, about 7.11.
  cam->orthographicSize = 4;
  float a = cam->aspect();
  ExpectNear(cam->WorldToViewportPoint({4 * a, 4, 5}), {1, 1, 5});
  ExpectNear(cam->ViewportToWorldPoint({0, 0.5f, 7}), {-4 * a, 0, 7});
  // Orthographic rays are parallel, so one away from the centre still points straight ahead.
  ExpectNear(cam->ViewportPointToRay({0.25f, 0.5f, 0}).direction, {0, 0, 1});
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirst) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = MakeCamera("A");
  Camera* b = MakeCamera("B");
  EXPECT_EQ(Camera::main(), a);
  b->gameObject()->setTag("MainCamera");
  EXPECT_EQ(Camera::main(), b);
  // A disabled camera loses the role despite its tag and is not counted either.
  b->setEnabled(false);
  EXPECT_EQ(Camera::main(), a);
  EXPECT_EQ(Camera::allCamerasCount(), 1);
}

TEST_F(CameraTest, AuthoredFieldsReadFromData) {
  Camera* cam = MakeCamera();
  std::string err;
  ASSERT_TRUE(FromJsonString(R"({"fieldOfView": 40, "rect": [0, 0, 0.5, 1], "cullingMask": [0, 8],
                               "layerCullDistances": [100, 0, 0, 0, 0, 0, 0, 0, 0, 250, 0, 0, 0, 0, 0, 0,
                                                      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})",
                             *cam, &err))
      << err;
  EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
  EXPECT_FLOAT_EQ(cam->rect.width, 0.5f);
  // The mask is written as a list of layer numbers, here 0 and 8, not as bits.
  EXPECT_TRUE(cam->cullingMask.Contains(8));
  EXPECT_FALSE(cam->cullingMask.Contains(9));
  // Distances are indexed by layer, 32 in all; the 250 stands tenth, so it belongs to layer 9.
  EXPECT_FLOAT_EQ(cam->layerCullDistances[9], 250);
}

}  // namespace
}  // namespace engine
