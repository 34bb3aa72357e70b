// The render helpers through the engine's recorded renders and blits: the shadow-map camera's
// set-up, its one render a frame and the global values it publishes; the depth-texture helpers
// and "_Forward"; render-texture sizes at each quality level; the screenshot camera's read-back;
// broken screens sharing one flickering material; the quad and overlay fitted to the view and
// the screen; and the flare camera following its main camera.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/render_helpers.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/platform/screen.h"
#include "engine/platform/system_info.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/resources/texture.h"
#include "tests/support/engine_fixture.h"

namespace {

using coverline::testing::EngineTest;
using engine::Vector3;

// The scene's game object owns the camera, so the returned pointer is good only until that object
// is destroyed. Tests that loop over cases must switch old cameras off or reset the runtime,
// because each call adds another one.
engine::Camera* MakeCamera(const char* name, Vector3 pos = {0, 0, 0}) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->setPosition(pos);
  return go->AddComponent<engine::Camera>();
}

// Compares axis by axis, not by distance, and does not stop the test on a mismatch, so one failure
// can report all three axes.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

using RenderHelpersTest = EngineTest;

// ------------------------------------------------------------------ shadow map

TEST_F(RenderHelpersTest, TheShadowCameraRendersOnRequestIntoASquarePointFilteredTarget) {
  // Two soft-shadow keywords are switched on beforehand so that finding them off later shows the
  // component cleared them. Without this the check could pass merely because nobody had ever set
  // them.
  engine::Shader::EnableKeyword("SOFT_SHADOW_4x4");
  engine::Shader::EnableKeyword("SOFT_SHADOW_2x2");
  engine::Camera* cam = MakeCamera("ShadowCamera", {0, 20, 0});
  auto* gen = engine::GameObject::Create("Shadows")->AddComponent<GenerateDepthTexture2>();
  gen->depthCamera = cam;
  gen->shader = "Hidden/ShadowMapDepth";
  // The default size is pinned here because the 512 by 512 target expected below comes from it;
  // the test never sets a size itself.
  EXPECT_EQ(gen->TextureSize, 512);
  Step();

  // The camera is switched off so that the engine does not draw it in its normal pass as well. The
  // renders counted below must come from explicit requests.
  EXPECT_FALSE(cam->enabled());
  EXPECT_EQ(cam->clearFlags, engine::CameraClearFlags::SolidColor);
  EXPECT_EQ(cam->backgroundColor, engine::Color::white());
  engine::RenderTexture* rt = gen->depthTexture();
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(cam->target(), rt);
  EXPECT_EQ(rt->width, 512);
  EXPECT_EQ(rt->height, 512);
  EXPECT_EQ(rt->depth, 16);
  EXPECT_EQ(rt->format, engine::RenderTextureFormat::ARGB32);
  EXPECT_EQ(rt->filterMode, engine::FilterMode::Point);
  EXPECT_TRUE(rt->IsCreated());
  ASSERT_NE(cam->replacementShader(), nullptr);
  EXPECT_EQ(cam->replacementShader()->name(), "Hidden/ShadowMapDepth");
  EXPECT_TRUE(engine::Shader::IsKeywordEnabled("HARD_SHADOW"));
  for (const char* k : {"SOFT_SHADOW_2x2", "SOFT_SHADOW_4Samples", "SOFT_SHADOW_4x4"})
    EXPECT_FALSE(engine::Shader::IsKeywordEnabled(k)) << k;

  // One render a frame, of the casters only, although the camera is off.
  engine::Graphics::ClearRecords();
  Step(3);
  // The engine's record list covers every camera, so it is narrowed to this one before counting.
  // Three frames must leave exactly three entries.
  std::vector<engine::RenderRecord> renders;
  for (const engine::RenderRecord& r : engine::Graphics::renders())
    if (r.camera == cam) renders.push_back(r);
  ASSERT_EQ(renders.size(), 3u);
  for (size_t i = 0; i < renders.size(); ++i) {
    EXPECT_TRUE(renders[i].onRequest);
    EXPECT_EQ(renders[i].target, rt);
    EXPECT_EQ(renders[i].replacementShader, "Hidden/ShadowMapDepth");
    // Consecutive frame numbers rule out three renders bunched into one frame, which the count
    // alone would accept.
    if (i > 0) EXPECT_EQ(renders[i].frame, renders[i - 1].frame + 1);
  }
}

TEST_F(RenderHelpersTest, TheShadowCameraPublishesItsMatricesTextureAndScales) {
  engine::Camera* cam = MakeCamera("ShadowCamera", {3, 30, -2});
  // The rotation and the off-centre position keep the view matrix away from identity, so a global
  // that was never filled in could not match it by accident.
  cam->transform()->setRotation(engine::Quaternion::Euler(90, 0, 0));
  cam->orthographic = true;
  auto* gen = engine::GameObject::Create("Shadows")->AddComponent<GenerateDepthTexture2>();
  gen->depthCamera = cam;
  gen->casterLayer = engine::LayerMask::FromLayers({8, 11});
  gen->Far = 50;
  gen->Size = 12;
  gen->TextureSize = 256;
  gen->Bias = 0.004f;
  gen->Strength = 0.3f;
  Step(2);

  // The mask holds one bit a layer: layers 8 and 11 give 256 + 2048 = 2304.
  EXPECT_EQ(cam->cullingMask.value, engine::LayerMask::FromLayers({8, 11}).value);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 12);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 50);
  const engine::Matrix4x4 view = cam->worldToCameraMatrix();
  EXPECT_EQ(engine::Shader::GetGlobalMatrix("_depthV"), view);
  // The product applies from right to left: world to camera, camera to clip space, then clip space
  // to texture space. Changing the order would give shaders wrong shadow-map coordinates.
  EXPECT_EQ(engine::Shader::GetGlobalMatrix("_depthVPBias"),
            gen->biasMatrix() * cam->projectionMatrix() * view);
  EXPECT_EQ(engine::Shader::GetGlobalRenderTexture("_kkShadowMap").get(), gen->depthTexture());
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_bias"), 0.004f);
  // The published value is one minus the field, so a Strength of 0.3 arrives as 0.7. The two
  // scales after it are reciprocals: 1/256 is the width of one texel in texture coordinates, and
  // 1/50 turns a distance into a fraction of the far plane.
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_strength"), 0.7f);
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_texmapScale"), 1.0f / 256);
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_farplaneScale"), 1.0f / 50);

  // A caster moved later is seen in the next frame's matrices.
  cam->transform()->setPosition({0, 25, 0});
  Step();
  // The expected matrix is read from the camera after its move, so a component that published its
  // matrices once at the start would fail here.
  EXPECT_EQ(engine::Shader::GetGlobalMatrix("_depthV"), cam->worldToCameraMatrix());
}

TEST_F(RenderHelpersTest, TheBiasMatrixMapsClipSpaceOntoTextureSpace) {
  // The component stands alone, with no game object and no frame run, so biasMatrix() must work
  // without any start-up step.
  GenerateDepthTexture2 gen;
  struct Case {
    Vector3 clip, texture;
  };
  // Each axis goes through 0.5 * v + 0.5, taking -1..1 to 0..1. The last case mixes the axes: (1,
  // -1, 0) becomes (1, 0, 0.5), which would expose swapped rows.
  const Case cases[] = {{{-1, -1, -1}, {0, 0, 0}},
                        {{1, 1, 1}, {1, 1, 1}},
                        {{0, 0, 0}, {0.5f, 0.5f, 0.5f}},
                        {{1, -1, 0}, {1, 0, 0.5f}}};
  for (const Case& c : cases) {
    const engine::Vector4 p = gen.biasMatrix() * engine::Vector4(c.clip, 1);
    ExpectNear({p.x, p.y, p.z}, c.texture, 1e-6f);
    // With w still 1 the result can be compared directly, with no division by w.
    EXPECT_FLOAT_EQ(p.w, 1);
  }
}

TEST_F(RenderHelpersTest, DestroyingTheShadowMapReleasesItsTarget) {
  engine::Camera* cam = MakeCamera("ShadowCamera");
  engine::GameObject* go = engine::GameObject::Create("Shadows");
  auto* gen = go->AddComponent<GenerateDepthTexture2>();
  gen->depthCamera = cam;
  Step(2);
  // This shared pointer keeps the texture object alive after its component has gone, so the test
  // can still ask it whether its contents were released.
  std::shared_ptr<engine::RenderTexture> published =
      engine::Shader::GetGlobalRenderTexture("_kkShadowMap");
  ASSERT_NE(published, nullptr);
  engine::Destroy(go);
  Step();
  EXPECT_FALSE(published->IsCreated());
  // The camera sits on another object and survives, so its target has to be cleared as part of the
  // teardown; otherwise it would go on pointing at a released texture.
  EXPECT_EQ(cam->target(), nullptr);
  // The camera stays off and is no longer rendered.
  engine::Graphics::ClearRecords();
  Step();
  // This is the scene's one camera, so an empty list shows both that requests have stopped and
  // that the teardown did not switch the camera back on.
  EXPECT_TRUE(engine::Graphics::renders().empty());
}

// ------------------------------------------------------------------ depth textures

TEST_F(RenderHelpersTest, CameraDepthModeTellsTheShadersTheRenderingPath) {
  struct Case {
    const char* name;
    engine::RenderingPath path;
    float forward;
  };
  const Case cases[] = {
      {"project default", engine::RenderingPath::UsePlayerSettings, 1},
      {"forward", engine::RenderingPath::Forward, 1},
      {"deferred", engine::RenderingPath::DeferredShading, 0},
      {"vertex lit", engine::RenderingPath::VertexLit, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // None of the cases expects -1, so reading 0 or 1 afterwards proves a fresh write. No frame
    // runs before the check, which means the value is published as soon as the component is added.
    engine::Shader::SetGlobalFloat("_Forward", -1);
    engine::Camera* cam = MakeCamera(c.name);
    cam->renderingPath = c.path;
    auto* mode = cam->gameObject()->AddComponent<CameraDepthMode>();
    EXPECT_EQ(cam->depthTextureMode, engine::DepthTextureDepth);
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_Forward"), c.forward);
    Step();
    // The marker is put back to show that disabling publishes the value again. Cameras of earlier
    // cases are still in the scene, but no frame runs between here and the check, so they do not
    // get an update in which to supply it.
    engine::Shader::SetGlobalFloat("_Forward", -1);
    mode->setEnabled(false);
    EXPECT_EQ(cam->depthTextureMode, engine::DepthTextureNone);
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_Forward"), c.forward);
    mode->setEnabled(true);
    EXPECT_EQ(cam->depthTextureMode, engine::DepthTextureDepth);
  }
}

TEST_F(RenderHelpersTest, CameraDepthTexNeedsImageEffectsAndItsShader) {
  // The last two columns differ on purpose. Lacking image effects stops the component before it
  // touches the depth camera, while a shader that cannot be found stops it after the depth mode
  // has been set.
  struct Case {
    const char* name;
    bool imageEffects;
    const char* shader;
    bool on;
    bool depth;  // the depth camera renders depth
  };
  const Case cases[] = {
      {"ready", true, "Hidden/CameraDepthTexture", true, true},
      {"no image effects", false, "Hidden/CameraDepthTexture", false, false},
      {"no shader", true, "", false, true},
      {"shader not in the build", true, "Hidden/NotInTheBuild", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This setting outlives a case, so each case writes it before the step in which the component
    // checks it.
    engine::SystemInfo::setSupportsImageEffects(c.imageEffects);
    engine::Camera* cam = MakeCamera(c.name);
    engine::Camera* depth = MakeCamera("DepthSource", {0, 0, -50});
    auto* tex = cam->gameObject()->AddComponent<CameraDepthTex>();
    tex->depthcam = depth;
    tex->shader = c.shader;
    engine::Graphics::ClearRecords();
    Step();
    EXPECT_EQ(tex->enabled(), c.on);
    EXPECT_EQ(depth->depthTextureMode,
              c.depth ? engine::DepthTextureDepth : engine::DepthTextureNone);
    // The first step covers start-up, where the component may switch itself off. Clearing again
    // means that the count covers one settled frame.
    engine::Graphics::ClearRecords();
    Step();
    int drawn = 0;
    for (const engine::BlitRecord& b : engine::Graphics::blits())
      if (b.shader == "Hidden/CameraDepthTexture" && b.pass == 0) ++drawn;
    EXPECT_EQ(drawn, c.on ? 1 : 0);
    // Both cameras are retired before the next case. If the "ready" camera stayed active, its blit
    // would be counted in the cases that expect none.
    cam->gameObject()->SetActive(false);
    depth->gameObject()->SetActive(false);
  }
}

TEST_F(RenderHelpersTest, CameraRenderWithShaderCopiesTheImage) {
  engine::Camera* cam = MakeCamera("Copy");
  cam->gameObject()->AddComponent<CameraRenderWithShader>();
  cam->gameObject()->AddComponent<CameraPreRenderTexture>();
  engine::Graphics::ClearRecords();
  Step();
  // Two components share the camera, yet the total must be one, so the second adds no blit of its
  // own. The count is asserted first because the next lines index the list.
  ASSERT_EQ(engine::Graphics::blits().size(), 1u);
  // A null material marks a plain copy, with no shader chosen by the component.
  EXPECT_EQ(engine::Graphics::blits()[0].material, nullptr);
  EXPECT_NE(engine::Graphics::blits()[0].source, nullptr);
}

// ------------------------------------------------------------------ render into a texture

TEST_F(RenderHelpersTest, RenderTextureSizeFollowsQualityAndNeverGoesBelow256) {
  // Medium quality, which also applies when nothing is saved, halves each side in whole numbers
  // and then raises it to at least 256. So 1335 x 751 gives 667 x 375, and 600 x 300 gives 300 x
  // 150, then 300 x 256. Each side is raised separately, so the proportions may change. Settings 0
  // and 2 keep the full screen size.
  struct Case {
    const char* name;
    int screenW, screenH;
    int saved;  // -1: never saved
    int w, h;
  };
  const Case cases[] = {
      {"absent: medium", 1334, 750, -1, 667, 375},
      {"high", 1334, 750, 0, 1334, 750},
      {"medium", 1334, 750, 1, 667, 375},
      {"low", 1334, 750, 2, 1334, 750},
      {"small screen, medium", 400, 300, 1, 256, 256},
      {"small screen, high", 400, 300, 0, 400, 300},
      {"wide screen, medium", 600, 300, 1, 300, 256},
      {"odd width, medium", 1335, 751, 1, 667, 375},
  };
  // One material serves all the cases. Each new component overwrites its "_MainTex", so the check
  // in the loop also shows that the previous case's texture was replaced.
  auto material = std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Screen::setSize(c.screenW, c.screenH);
    // The key is removed first so that no case inherits the quality saved by the one before it.
    // The -1 is a marker for the test alone and is never written.
    SavedData::RemoveData("LevelGraphics");
    if (c.saved >= 0) SavedData::SaveInt("LevelGraphics", c.saved);
    engine::Camera* cam = MakeCamera(c.name);
    auto* create = cam->gameObject()->AddComponent<CreateRenderTexture>();
    create->CamaraRender = cam;
    create->MaterialRender = engine::AssetRef<engine::Material>(material);
    Step();
    ASSERT_NE(create->depthrendertexture, nullptr);
    EXPECT_EQ(create->depthrendertexture->width, c.w);
    EXPECT_EQ(create->depthrendertexture->height, c.h);
    EXPECT_EQ(create->depthrendertexture->depth, 16);
    EXPECT_TRUE(create->depthrendertexture->IsCreated());
    EXPECT_EQ(cam->target(), create->depthrendertexture.get());
    EXPECT_EQ(material->GetRenderTexture("_MainTex"), create->depthrendertexture);
    cam->gameObject()->SetActive(false);
  }
}

TEST_F(RenderHelpersTest, ACameraOutlivingItsRenderTextureStopsRenderingIntoIt) {
  engine::Camera* cam = MakeCamera("Feed");
  engine::GameObject* holder = engine::GameObject::Create("Monitor");
  // The component lives on a different object from the camera, so destroying it leaves the camera
  // alive. No material is assigned either, and the target must still be set up.
  auto* create = holder->AddComponent<CreateRenderTexture>();
  create->CamaraRender = cam;
  Step();
  ASSERT_NE(cam->target(), nullptr);
  engine::Destroy(holder);
  Step(2);
  EXPECT_EQ(cam->target(), nullptr);
}

TEST_F(RenderHelpersTest, TheScreenshotCameraReadsItsWholeImageBackEveryRender) {
  struct Case {
    const char* name;
    const char* ppShader;
    const char* expected;
  };
  const Case cases[] = {
      {"default shader", "", "Hidden/Clear Alpha 2"},
      {"own shader", "Hidden/CameraDepthTexture", "Hidden/CameraDepthTexture"},
  };
  // The size is fixed before any component starts, because both the render target and the
  // read-back texture take it from the screen.
  engine::Screen::setSize(640, 360);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Camera* cam = MakeCamera(c.name);
    auto* shot = cam->gameObject()->AddComponent<ScreenshotCamera>();
    shot->PPShader = c.ppShader;
    Step();
    EXPECT_EQ(shot->AttachedCamera.get(), cam);
    ASSERT_NE(shot->material(), nullptr);
    EXPECT_EQ(shot->material()->shaderName(), c.expected);
    engine::RenderTexture* rt = shot->renderTarget();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(cam->target(), rt);
    EXPECT_EQ(rt->width, 640);
    EXPECT_EQ(rt->height, 360);
    EXPECT_EQ(rt->depth, 16);
    EXPECT_EQ(rt->format, engine::RenderTextureFormat::ARGB32);
    ASSERT_NE(shot->screenshot, nullptr);
    EXPECT_EQ(shot->screenshot->width(), 640);
    EXPECT_EQ(shot->screenshot->height(), 360);
    EXPECT_EQ(shot->screenshot->format(), engine::TextureFormat::RGBA32);
    EXPECT_EQ(shot->screenshot->mipmapCount(), 1);

    // The start-up step may already have read the image back, so the test counts from here instead
    // of from zero. Two more frames must add exactly two reads.
    const int reads = shot->screenshot->readCount();
    engine::Graphics::ClearRecords();
    Step(2);
    EXPECT_EQ(shot->screenshot->readCount(), reads + 2);
    // Equal counts mean that each read was followed by an apply; a read without one would leave
    // the new pixels out of the texture on the graphics side.
    EXPECT_EQ(shot->screenshot->applyCount(), shot->screenshot->readCount());
    EXPECT_EQ(shot->screenshot->lastReadSource(), rt);
    EXPECT_EQ(shot->screenshot->lastReadRect(), engine::Rect(0, 0, 640, 360));
    int drawn = 0;
    // The blit that counts uses the component's own material and has the same texture as source
    // and destination, so the effect is applied in place. One is expected for each of the two
    // frames.
    for (const engine::BlitRecord& b : engine::Graphics::blits())
      if (b.material == shot->material() && b.source == rt && b.destination == rt) ++drawn;
    EXPECT_EQ(drawn, 2);
    cam->gameObject()->SetActive(false);
  }
}

// ------------------------------------------------------------------ broken screens

class BrokenScreenTest : public EngineTest {
 protected:
  // A screen in front of the camera at the origin, showing `material`.
  static engine::MeshRenderer* Screen(Vector3 pos, std::shared_ptr<engine::Material> material) {
    engine::GameObject* go = engine::GameObject::Create("BrokenScreen");
    go->transform()->setPosition(pos);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->setSharedMaterial(std::move(material));
    // The script goes on last, after the renderer has its material, so whichever moment it looks
    // for them it finds both in place.
    go->AddComponent<BrokenScreen>();
    return r;
  }
  // Valid only once a screen has started: brokenMaterial is null before that, as the check after
  // the runtime reset shows.
  static float OffsetX() { return BrokenScreen::brokenMaterial->GetTextureOffset("_MainTex").x; }
  static std::shared_ptr<engine::Material> Material() {
    return std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
  }
};

TEST_F(BrokenScreenTest, AllBrokenScreensShareTheFirstOnesMaterial) {
  auto first = Material();
  engine::MeshRenderer* a = Screen({0, 0, 5}, first);
  // The second screen gets a material of its own, so finding the first one's on it proves a
  // replacement and not a coincidence.
  engine::MeshRenderer* b = Screen({1, 0, 5}, Material());
  Step();
  ASSERT_EQ(BrokenScreen::brokenMaterial, first);
  EXPECT_EQ(a->sharedMaterial(), first.get());
  EXPECT_EQ(b->sharedMaterial(), first.get());
  // A screen made later takes the kept material as well.
  engine::MeshRenderer* c = Screen({-1, 0, 5}, Material());
  Step();
  EXPECT_EQ(c->sharedMaterial(), first.get());
}

TEST_F(BrokenScreenTest, TheMaterialSlidesByEveryDrawnScreensStep) {
  struct Case {
    const char* name;
    int seen;    // screens in front of the camera
    int hidden;  // screens behind it
  };
  const Case cases[] = {{"one screen", 1, 0},
                        {"two screens", 2, 0},
                        {"one seen, one behind", 1, 1},
                        {"none seen", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The kept material is static and would carry over into the next case with its offset. The
    // reset clears it, and the assertion below stops the test if it did not.
    engine::Runtime::Reset();
    ASSERT_EQ(BrokenScreen::brokenMaterial, nullptr);
    MakeCamera("Camera");
    for (int i = 0; i < c.seen; ++i) Screen({static_cast<float>(i), 0, 5}, Material());
    // These stand at z = -5, behind a camera at the origin looking along +Z, so they exist and run
    // but are not drawn.
    for (int i = 0; i < c.hidden; ++i) Screen({static_cast<float>(i), 0, -5}, Material());
    Step();  // starts, and draws once
    for (int frame = 0; frame < 5; ++frame) {
      const float before = OffsetX();
      const float y = BrokenScreen::brokenMaterial->GetTextureOffset("_MainTex").y;
      Step();
      const float step = OffsetX() - before;
      // Each drawn screen adds between 1 and 2 to the shared offset, and the steps add up: two
      // screens move it by 2 to 4 a frame. With none in view both bounds are 0, so the offset must
      // not move at all.
      EXPECT_GE(step, 1.0f * c.seen);
      EXPECT_LE(step, 2.0f * c.seen);
      EXPECT_FLOAT_EQ(BrokenScreen::brokenMaterial->GetTextureOffset("_MainTex").y, y);
    }
  }
}

// ------------------------------------------------------------------ fitting to the view

TEST_F(RenderHelpersTest, AdjustScreenCoversTheViewOfTheCameraItFinds) {
  // In the missing-camera row the alternative names a camera that does exist, and still nothing is
  // found. A failed search by the first name therefore does not fall back on the second.
  struct Case {
    const char* name;
    bool direct;
    const char* uiName;
    const char* alternative;
    bool found;
  };
  const Case cases[] = {
      {"set directly", true, "", "", true},
      {"by name", false, "UICamera", "Other", true},
      {"by the other name", false, "", "UICamera", true},
      {"named camera missing", false, "Missing", "UICamera", false},
      {"no name at all", false, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the reset the UICamera of earlier cases would still be in the scene, and a search by
    // name could return the wrong one.
    engine::Runtime::Reset();
    engine::Camera* ui = MakeCamera("UICamera", {0, 0, -2});
    engine::GameObject* quad = engine::GameObject::Create("Quad");
    quad->transform()->setPosition({3, 4, 8});
    auto* adjust = quad->AddComponent<AdjustScreen>();
    if (c.direct) adjust->CameraUI = ui;
    adjust->CameraUIString = c.uiName;
    adjust->AlternativeCameraUIString = c.alternative;
    Step();
    if (!c.found) {
      // With no camera the quad keeps both its place and its scale; a half-applied fit would be
      // worse than none.
      ExpectNear(quad->transform()->position(), {3, 4, 8});
      ExpectNear(quad->transform()->localScale(), {1, 1, 1});
      continue;
    }
    EXPECT_EQ(adjust->CameraUI.get(), ui);
    EXPECT_FLOAT_EQ(adjust->distancefromCam, 10);
    // The quad keeps its depth but moves onto the camera's axis, losing its x and y of 3 and 4.
    // The distance is 8 - (-2) = 10.
    ExpectNear(quad->transform()->position(), {0, 0, 8});
    // The view height at that distance is 2 * 10 * tan(30°), about 11.55, where 30 is half of a
    // 60-degree field of view. The factor of 1.05 then makes it about 12.12, a margin past the
    // edges.
    const float h = 2 * 10 * std::tan(30 * engine::Mathf::Deg2Rad);
    ExpectNear(quad->transform()->localScale(), Vector3(h * ui->aspect(), h, 0) * 1.05f);
  }
}

TEST_F(RenderHelpersTest, AdjustCamDamageScalesToTheScreen) {
  engine::Screen::setSize(800, 480);
  engine::GameObject* go = engine::GameObject::Create("DamageOverlay");
  auto* adjust = go->AddComponent<AdjustCamDamage>();
  adjust->multiplier_width = 0.5f;
  adjust->multiplier_height = 0.25f;
  Step();
  // Each side is the screen size times its multiplier: 800 * 0.5 = 400 and 480 * 0.25 = 120. Depth
  // stays at 1.
  ExpectNear(go->transform()->localScale(), {400, 120, 1});
}

TEST_F(RenderHelpersTest, TheFlareCameraFollowsItsMainCamera) {
  engine::Camera* main = MakeCamera("Main");
  engine::Camera* flare = MakeCamera("Flare");
  auto* sync = flare->gameObject()->AddComponent<FlareOverCam>();
  sync->CameraToSync = main;
  main->fieldOfView = 35;
  main->rect = {0.1f, 0.2f, 0.5f, 0.6f};
  Step();
  // The test never assigns mycam; the component finds the camera on its own object.
  EXPECT_EQ(sync->mycam.get(), flare);
  EXPECT_FLOAT_EQ(flare->fieldOfView, 35);
  EXPECT_EQ(flare->rect, main->rect);
  main->setEnabled(false);
  main->fieldOfView = 20;
  Step();
  EXPECT_FALSE(flare->enabled());
  // The new field of view arrives even though both cameras are off, so the component must keep
  // running while the camera beside it is disabled. That is also what lets it switch the camera on
  // again.
  EXPECT_FLOAT_EQ(flare->fieldOfView, 20);
  main->setEnabled(true);
  Step();
  EXPECT_TRUE(flare->enabled());

  // Without its main camera it leaves its own alone.
  engine::Destroy(main->gameObject());
  // This step lets the destruction take effect before 50 is written. The next one then shows that
  // nothing overwrites the value once the main camera is gone.
  Step();
  flare->fieldOfView = 50;
  Step();
  EXPECT_FLOAT_EQ(flare->fieldOfView, 50);
  EXPECT_TRUE(flare->enabled());
}

}  // namespace
