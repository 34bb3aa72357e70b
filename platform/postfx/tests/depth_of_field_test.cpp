// The separable depth-of-field filter through the engine's recorded blits: the plain copy on
// devices that cannot run it, the six passes with their image sizes and formats, the values of
// each lens model, the planes kept in order, and the depth it asks of its camera.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/platform/screen.h"
#include "engine/platform/system_info.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "platform/postfx/depth_of_field.h"
#include "tests/support/engine_fixture.h"

namespace {

constexpr const char* kShader = "Hidden/DepthOfField";

// Puts a filter on a camera of its own and collects the blits of a single frame.
class DepthOfFieldTest : public coverline::testing::EngineTest {
 protected:
  // The camera comes first because the filter looks for it when enabled. The shader name can
  // follow later, as it is only looked up when the material is first needed.
  DepthOfField* Filter(const char* shader = kShader) {
    engine::GameObject* go = engine::GameObject::Create("Camera");
    cam = go->AddComponent<engine::Camera>();
    DepthOfField* f = go->AddComponent<DepthOfField>();
    f->shader = shader;
    return f;
  }
  // Clearing first limits the records to this one Step().
  std::vector<engine::BlitRecord> DrawFrame() {
    engine::Graphics::ClearRecords();
    Step();
    return engine::Graphics::blits();
  }
  // The camera of the latest Filter() call.
  engine::Camera* cam = nullptr;
};

TEST_F(DepthOfFieldTest, CopiesTheImageWhereTheDeviceCannotBlur) {
  struct Case {
    const char* name;
    bool imageEffects, renderTextures, halfFloat;
    const char* shader;
  };
  // Each row breaks a single condition of CanBlur(). The last two tell an empty name from one the
  // lookup does not find.
  const Case cases[] = {
      {"no image effects", false, true, true, kShader},
      {"no render targets", true, false, true, kShader},
      {"no half-float targets", true, true, false, kShader},
      {"no shader", true, true, true, ""},
      {"shader not in the build", true, true, true, "Hidden/NotInTheBuild"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SystemInfo::setSupportsImageEffects(c.imageEffects);
    engine::SystemInfo::setSupportsRenderTextures(c.renderTextures);
    engine::RenderTexture::SetFormatSupported(engine::RenderTextureFormat::ARGBHalf, c.halfFloat);
    DepthOfField* f = Filter(c.shader);
    const std::vector<engine::BlitRecord> blits = DrawFrame();
    ASSERT_EQ(blits.size(), 1u);
    // A null material marks the plain copy.
    EXPECT_EQ(blits[0].material, nullptr);
    EXPECT_NE(blits[0].source, nullptr);
    // The object stays in the scene after its row; left active, its camera would add blits to the
    // next row's count.
    f->gameObject()->SetActive(false);
    engine::SystemInfo::Reset();
    // Format support is set on RenderTexture, apart from SystemInfo, so it is restored by its own
    // call.
    engine::RenderTexture::SetFormatSupported(engine::RenderTextureFormat::ARGBHalf, true);
  }
}

TEST_F(DepthOfFieldTest, BlursNearAndFarFieldsOnDownsampledImagesThenComposites) {
  struct Case {
    int downsample;
    int w, h;  // of the blurred fields
  };
  engine::Screen::setSize(1334, 750);
  // The sizes come from integer division: 1334 / 4 is 333 and 750 / 4 is 187. A factor of 0 is
  // treated as 1 and keeps the full size.
  const Case cases[] = {{4, 333, 187}, {2, 667, 375}, {1, 1334, 750}, {0, 1334, 750}};
  for (const Case& c : cases) {
    SCOPED_TRACE("downsample " + std::to_string(c.downsample));
    DepthOfField* f = Filter();
    f->m_downsample = c.downsample;
    const std::vector<engine::BlitRecord> blits = DrawFrame();
    ASSERT_EQ(blits.size(), 6u);
    // The filter issues its passes in index order, so a record's position is also its pass number.
    for (int pass = 0; pass < 6; ++pass) {
      EXPECT_EQ(blits[pass].pass, pass);
      EXPECT_EQ(blits[pass].shader, kShader);
    }
    const engine::RenderTexture* packed = blits[0].destination;
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(packed->width, 1334);
    EXPECT_EQ(packed->format, engine::RenderTextureFormat::ARGBHalf);
    for (int pass = 1; pass <= 4; ++pass) {
      const engine::RenderTexture* field = blits[pass].destination;
      ASSERT_NE(field, nullptr);
      EXPECT_EQ(field->width, c.w);
      EXPECT_EQ(field->height, c.h);
      EXPECT_EQ(field->format, engine::RenderTextureFormat::ARGBHalf);
    }
    // The horizontal blurs read the packed image, the vertical ones their own field.
    EXPECT_EQ(blits[1].source, packed);
    EXPECT_EQ(blits[2].source, packed);
    // Pass 3 continues from pass 1 and pass 4 from pass 2; a mix-up would blur one field twice and
    // lose the other.
    EXPECT_EQ(blits[3].source, blits[1].destination);
    EXPECT_EQ(blits[4].source, blits[2].destination);
    EXPECT_EQ(blits[5].source, packed);
    EXPECT_NE(blits[5].destination, packed);
    // The default limit of 6 pixels shrinks with the images: 1.5 at factor 4, 3 at factor 2, and 6
    // at both 1 and 0.
    EXPECT_FLOAT_EQ(f->material()->GetFloat("_BlurRadiusPixels"), 6.0f / std::max(1, c.downsample));
    // Checked after the frame: the composite's inputs are unbound and the five pooled images are
    // back.
    EXPECT_EQ(f->material()->GetRenderTexture("_NearTex"), nullptr);
    EXPECT_EQ(engine::RenderTexture::temporaryInUse(), 0);
    f->gameObject()->SetActive(false);
  }
}

TEST_F(DepthOfFieldTest, EachLensModelHandsItsOwnValues) {
  engine::Screen::setSize(1000, 600);
  DepthOfField* f = Filter();
  // Set after the filter was added, which works because the field of view is read while drawing.
  cam->fieldOfView = 60;
  DrawFrame();
  // The pointer stays valid for the second half, since the filter keeps its material when the
  // model changes.
  engine::Material* m = f->material();
  EXPECT_TRUE(m->IsKeywordEnabled("MODEL_PHYSICAL"));
  EXPECT_FALSE(m->IsKeywordEnabled("MODEL_ARTIST"));
  EXPECT_FLOAT_EQ(m->GetFloat("_FocusPlaneZ"), -10);
  EXPECT_FLOAT_EQ(m->GetFloat("_LensRadius"), 0.01f);
  // 600 / (2 * tan 30°) is about 519.6; the tolerance allows for float rounding at that size.
  EXPECT_NEAR(m->GetFloat("_ImagePlanePixelsPerMeter"),
              600 / (2 * std::tan(30 * engine::Mathf::Deg2Rad)), 1e-2f);
  EXPECT_FLOAT_EQ(m->GetFloat("_MaxCoCRadiusPixels"), 6);
  EXPECT_FLOAT_EQ(m->GetFloat("_BoostCoverage"), 0.1f);

  // The same filter goes on, so this also shows that the physical keyword is switched off again.
  f->model = DepthOfField::Model::Artistic;
  // 8 lies between the two unclamped radii, 9 and 3, so one is cut and the other passes through.
  f->m_maxCoCRadiusPixels = 8;
  DrawFrame();
  EXPECT_TRUE(m->IsKeywordEnabled("MODEL_ARTIST"));
  EXPECT_FALSE(m->IsKeywordEnabled("MODEL_PHYSICAL"));
  EXPECT_FLOAT_EQ(m->GetFloat("_NearBlurryPlaneZ"), -0.25f);
  EXPECT_FLOAT_EQ(m->GetFloat("_NearSharpPlaneZ"), -1);
  EXPECT_FLOAT_EQ(m->GetFloat("_FarSharpPlaneZ"), -40);
  EXPECT_FLOAT_EQ(m->GetFloat("_FarBlurryPlaneZ"), -100);
  // 1.5 % and 0.5 % of 600 pixels, the near one held at the largest blur.
  EXPECT_FLOAT_EQ(m->GetFloat("_NearRadiusPixels"), 8);
  EXPECT_FLOAT_EQ(m->GetFloat("_FarRadiusPixels"), 3);
}

TEST_F(DepthOfFieldTest, PlanesKeepTheirOrderAndTheirGap) {
  struct Case {
    const char* name;
    // A pointer to the setter under test, so that one loop serves the four planes.
    void (DepthOfField::*set)(float);
    float value;
    // The planes expected afterwards; those the row does not set must still have their defaults.
    float near_blurry, near_sharp, far_sharp, far_blurry;
  };
  constexpr float g = DepthOfField::kMinPlaneGap;
  const Case cases[] = {
      {"near blurry in range", &DepthOfField::setNearBlurryPlaneZ, -0.5f, -0.5f, -1, -40, -100},
      {"near blurry behind the camera", &DepthOfField::setNearBlurryPlaneZ, 2, -g, -1, -40, -100},
      {"near blurry past near sharp", &DepthOfField::setNearBlurryPlaneZ, -3, -1 + g, -1, -40,
       -100},
      {"near sharp past near blurry", &DepthOfField::setNearSharpPlaneZ, 0, -0.25f, -0.25f - g, -40,
       -100},
      {"near sharp past far sharp", &DepthOfField::setNearSharpPlaneZ, -50, -0.25f, -40 + g, -40,
       -100},
      {"far sharp past near sharp", &DepthOfField::setFarSharpPlaneZ, -0.5f, -0.25f, -1, -1 - g,
       -100},
      {"far sharp past far blurry", &DepthOfField::setFarSharpPlaneZ, -200, -0.25f, -1, -100 + g,
       -100},
      {"far blurry past far sharp", &DepthOfField::setFarBlurryPlaneZ, -10, -0.25f, -1, -40,
       -40 - g},
      {"far blurry in range", &DepthOfField::setFarBlurryPlaneZ, -300, -0.25f, -1, -40, -300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh filter per row starts from -0.25, -1, -40 and -100. It needs no game object, as the
    // setters touch only its own fields.
    DepthOfField f;
    (f.*c.set)(c.value);
    EXPECT_FLOAT_EQ(f.m_nearBlurryPlaneZ, c.near_blurry);
    EXPECT_FLOAT_EQ(f.m_nearSharpPlaneZ, c.near_sharp);
    EXPECT_FLOAT_EQ(f.m_farSharpPlaneZ, c.far_sharp);
    EXPECT_FLOAT_EQ(f.m_farBlurryPlaneZ, c.far_blurry);
  }

  DepthOfField f;
  // Both are refused, 0 being the edge of the accepted range, so the default -10 is still there.
  f.setFocusPlaneZ(3);
  f.setFocusPlaneZ(0);
  EXPECT_FLOAT_EQ(f.focusPlaneZ(), -10);
  f.setFocusPlaneZ(-4);
  EXPECT_FLOAT_EQ(f.focusPlaneZ(), -4);
}

TEST_F(DepthOfFieldTest, PlanesReadOutOfOrderAreOrderedBeforeTheyAreUsed) {
  DepthOfField* f = Filter();
  f->model = DepthOfField::Model::Artistic;
  // Written straight to the fields, past the setters. One plane is behind the camera, near sharp
  // lies beyond far sharp, and the two far planes coincide.
  f->m_nearBlurryPlaneZ = 1;
  f->m_nearSharpPlaneZ = -50;
  f->m_farSharpPlaneZ = -20;
  f->m_farBlurryPlaneZ = -20;
  DrawFrame();
  engine::Material* m = f->material();
  const float planes[] = {m->GetFloat("_NearBlurryPlaneZ"), m->GetFloat("_NearSharpPlaneZ"),
                          m->GetFloat("_FarSharpPlaneZ"), m->GetFloat("_FarBlurryPlaneZ")};
  EXPECT_LT(planes[0], 0);
  // The factor 0.999 leaves room for rounding: around 50, neighbouring floats are about 0.000004
  // apart, so a gap of 0.001 is not stored exactly.
  for (int i = 1; i < 4; ++i)
    EXPECT_LE(planes[i], planes[i - 1] - DepthOfField::kMinPlaneGap * 0.999f) << i;
}

TEST_F(DepthOfFieldTest, EnablingAddsDepthToTheCamerasModes) {
  engine::GameObject* go = engine::GameObject::Create("Camera");
  engine::Camera* c = go->AddComponent<engine::Camera>();
  // Starting from another mode tells adding a flag from overwriting the modes. No Step() is
  // needed, as adding the component already enables it.
  c->depthTextureMode = engine::DepthTextureDepthNormals;
  DepthOfField* f = go->AddComponent<DepthOfField>();
  EXPECT_EQ(c->depthTextureMode, engine::DepthTextureDepthNormals | engine::DepthTextureDepth);
  f->setEnabled(false);
  // Cleared while the filter is off, so the depth flag seen at the end can only come from enabling
  // it again.
  c->depthTextureMode = engine::DepthTextureNone;
  f->setEnabled(true);
  EXPECT_EQ(c->depthTextureMode, engine::DepthTextureDepth);
}

}  // namespace
