// The developers' scene tools: the frame-rate read-out, the free camera's moves, zoom and pitch
// limits, the orbit camera with and without a target, and the developer scene that carries them.

#include <gtest/gtest.h>

#include "devtools/dev/debug_cameras.h"
#include "devtools/dev/editor_markers.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/input/mouse.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/overlay.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::Mouse;
using engine::Vector2;
using engine::Vector3;

// Adds relative mouse moves to the engine fixture. Input takes an absolute pointer position, so
// the fixture remembers the last one and adds each move to it.
class DebugCamerasTest : public coverline::testing::EngineTest {
 protected:
  // Moves the pointer by (dx, dy) pixels, seen in the next frame.
  void MoveMouse(float dx, float dy) {
    mouse_ = mouse_ + Vector2(dx, dy);
    Input::InjectMousePosition(mouse_);
    // The move counts as seen only once a frame has run, so a caller can check the result straight
    // away.
    Step();
  }

 private:
  Vector2 mouse_{0, 0};
};

TEST_F(DebugCamerasTest, TheFrameRateReadOutCountsFramesOverItsIntervalAndShowsTheVersion) {
  auto* fps = GameObject::Create("FPS")->AddComponent<FPSDisplay>();
  Step();
  // One frame is too short for a measurement, so the read-out still stands at 0.
  EXPECT_FLOAT_EQ(fps->fps(), 0);
  // Long enough for the counting interval to close once; the fixture's frames then come out at
  // about 60 a second.
  RunFor(0.6);
  EXPECT_NEAR(fps->fps(), 60, 0.5);
  ASSERT_EQ(engine::Overlay::items().size(), 1u);
  EXPECT_EQ(engine::Overlay::items()[0].text, fps->Text());
  // rfind with position 0 can match only at the start, so this is a prefix test. It fixes the
  // version and the first digit and leaves the remaining digits open.
  EXPECT_EQ(fps->Text().rfind("v1.0.0 fps 6", 0), 0u) << fps->Text();
  EXPECT_FLOAT_EQ(engine::Overlay::items()[0].rect.width, 200);
}

TEST_F(DebugCamerasTest, TheFreeCameraMovesAtItsSpeedAndNarrowsTheViewWhileZIsHeld) {
  GameObject* go = GameObject::Create("Cam");
  auto* camera = go->AddComponent<engine::Camera>();
  camera->fieldOfView = 60;
  go->AddComponent<CameraFPS>();
  Step();
  PressKey(engine::KeyCode::W);
  PressKey(engine::KeyCode::Z);
  RunFor(1.0);
  // One second with W held moves the camera about 4 units along z; the tolerance allows for the
  // movement being made in frames.
  EXPECT_NEAR(go->transform()->position().z, 4, 0.1);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 12);
  ReleaseKey(engine::KeyCode::Z);
  Step(2);
  // The view returns to the 60 set on the camera, not to a value of the component's own.
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
}

// Positive pitch looks down, while a positive dy moves the pointer up, so the two have opposite
// signs in the first two cases.
struct PitchCase {
  const char* name;
  float startX;
  float dy;  // pixels a frame, for 20 frames
  float pitch;
};

TEST_F(DebugCamerasTest, TheFreeCamerasPitchStaysWithinItsLimits) {
  // Euler angles of 350 and -10 are the same direction; the last case requires the signed form,
  // 350 - 360 = -10. The still cases show that the starting pitch is taken over and does not jump.
  const PitchCase cases[] = {
      {"mouse far down", 0, -5000, 89},
      {"mouse far up", 0, 5000, -89},
      {"looking down at the start, still", 10, 0, 10},
      {"looking up at the start, still", 350, 0, -10},
  };
  for (const PitchCase& c : cases) {
    GameObject* go = GameObject::Create(c.name);
    go->transform()->setEulerAngles({c.startX, 30, 0});
    auto* cam = go->AddComponent<CameraFPS>();
    // Lets the component take up the starting rotation before the mouse moves.
    Step();
    for (int i = 0; i < 20; ++i) MoveMouse(0, c.dy);
    EXPECT_NEAR(cam->pitch(), c.pitch, 0.01) << c.name;
    // Removed at once, so the next case runs without this camera reading the same mouse.
    engine::DestroyImmediate(go);
  }
}

TEST_F(DebugCamerasTest, TheOrbitCameraWithoutATargetTurnsAndZoomsButStaysPut) {
  GameObject* go = GameObject::Create("Orbit");
  go->transform()->setPosition({1, 2, 3});
  auto* orbit = go->AddComponent<CamControl2>();
  orbit->distanceMin = 2;
  orbit->distanceMax = 6;
  Step();
  // With no target the distance starts at its lower limit.
  EXPECT_FLOAT_EQ(orbit->distance(), 2);
  Input::InjectMouseButton(1, true);
  MoveMouse(10, 20);
  EXPECT_FLOAT_EQ(orbit->yAngle(), 5);    // 10 px × 0.1 × xSpeed 5
  EXPECT_FLOAT_EQ(orbit->xAngle(), -10);  // 20 px × 0.1 × ySpeed 5
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
  EXPECT_FALSE(engine::Cursor::visible());
  // Scroll is subtracted from the distance: 2 + 3 = 5, still below the limit of 6.
  Mouse::InjectScroll(-3);  // toward the user: farther
  Input::InjectMouseButton(1, false);
  Step();
  EXPECT_FLOAT_EQ(orbit->distance(), 5);
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
  EXPECT_TRUE(engine::Cursor::visible());
  // Would lead to 5 + 10 = 15, so the upper limit of 6 must hold it.
  Mouse::InjectScroll(-10);
  Step();
  EXPECT_FLOAT_EQ(orbit->distance(), 6);
  EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
}

TEST_F(DebugCamerasTest, TheOrbitCameraStandsAboveItsTargetBackAlongItsRotation) {
  GameObject* target = GameObject::Create("Target");
  target->transform()->setPosition({0, 0, 10});
  GameObject* go = GameObject::Create("Orbit");
  auto* orbit = go->AddComponent<CamControl2>();
  orbit->target = engine::Ref<engine::Transform>(target->transform());
  orbit->height = 1.5f;
  orbit->distanceMin = 2;
  orbit->distanceMax = 20;
  Step(2);
  // The camera is unrotated and ends 10 from the target, within the limits of 2 and 20: z is 10 -
  // 10 = 0 and y is the height of 1.5.
  const Vector3 p = go->transform()->position();
  EXPECT_NEAR(p.x, 0, 1e-4);
  EXPECT_NEAR(p.y, 1.5, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-3);  // 10 back along +z from the target
}

TEST_F(DebugCamerasTest, TheDeveloperSceneLoadsWithItsToolsAndMarkers) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("dev/debug_cameras"));
  Step(2);
  GameObject* markers = GameObject::Find("EditorMarkers");
  ASSERT_NE(markers, nullptr);
  auto* probes = markers->GetComponent<LightProbeGenerator>();
  ASSERT_NE(probes, nullptr);
  // The scene's reference must resolve to the object that carries the component.
  EXPECT_EQ(probes->LightProbes.get(), markers);
  ASSERT_EQ(probes->areas.size(), 1u);
  EXPECT_EQ(probes->areas[0].RandomCount, 4);
  auto* freeCamera = GameObject::Find("FreeCamera")->GetComponent<CameraFPS>();
  ASSERT_EQ(freeCamera->objstohide.size(), 1u);
  EXPECT_EQ(freeCamera->objstohide[0]->name(), "PlayerHud");
  // The free camera has switched the listed HUD object off; being in the list alone would not show
  // this.
  EXPECT_FALSE(freeCamera->objstohide[0]->activeSelf());
  EXPECT_NEAR(freeCamera->pitch(), 10, 0.01);
  Input::InjectMousePosition({200, 300});
  Step();
  // The screen pointer takes the pixel position unchanged, with z at 0, whereas the marker checked
  // next keeps a depth of 10.
  EXPECT_EQ(GameObject::Find("ScreenPointer")->transform()->position(), Vector3(200, 300, 0));
  EXPECT_FLOAT_EQ(GameObject::Find("MouseMarker")->transform()->position().z, 10);
  EXPECT_GT(GameObject::Find("Barrier")->GetComponent<borrar>()->angle(), 0);
  ASSERT_FALSE(engine::Overlay::items().empty());
  EXPECT_EQ(engine::Overlay::items()[0].text.rfind("v1.0.0 fps ", 0), 0u);
}

}  // namespace
