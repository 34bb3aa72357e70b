// The vision filters and the analog-TV effect, read through the engine's recorded blits and the
// filters' materials: every setting under its shader property, the shader taken by name each
// time a filter is enabled, the first write when created (the drone's even without a shader,
// the mech's and the flashlight's only with one), the flashlight's depth texture, and the
// analog TV's quality start-up, values and pass.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/vision_filters.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/resources/texture.h"
#include "tests/support/engine_fixture.h"

namespace {

using coverline::testing::EngineTest;

// Each call makes a texture of its own, so comparing addresses later shows that a property holds
// the very texture assigned to that field and not merely an equal one.
engine::AssetRef<engine::Texture2D> Texture() {
  return engine::AssetRef<engine::Texture2D>(std::make_shared<engine::Texture2D>(4, 4));
}

class VisionFiltersTest : public EngineTest {
 protected:
  // A camera carrying filter F; it starts on the next frame.
  template <class F>
  F* Filter() {
    // The camera is added before the filter, so a Start that looks for a camera on its own object
    // finds one. Every call makes a new object and points cam at the newest camera; earlier
    // cameras stay active until a test switches them off.
    engine::GameObject* go = engine::GameObject::Create("VisionCamera");
    cam = go->AddComponent<engine::Camera>();
    return go->AddComponent<F>();
  }

  // The draws of the next frame.
  std::vector<engine::BlitRecord> DrawFrame() {
    // Clearing first limits the result to this frame. For a new filter the same step also runs
    // Start, so by the time the blits are returned both Start and the image step have written
    // their settings.
    engine::Graphics::ClearRecords();
    Step();
    return engine::Graphics::blits();
  }

  engine::Camera* cam = nullptr;
};

// ------------------------------------------------------------------ settings

template <class F>
struct FloatSetting {
  // A pointer to member rather than a value, so that one table can both set the field on the
  // filter and name the property to read back from the material.
  float F::*field;
  const char* property;
  float defaultValue;
};

// Checks the defaults, then gives every setting a value of its own.
template <class F>
void FillSettings(F* f, const std::vector<FloatSetting<F>>& floats) {
  // The values climb in table order: the first setting gets 0.11, the second 0.12, the seventh
  // 0.17. They differ from one another and from the defaults in the tables, so a setting written
  // under another's property, or not written at all, fails the check.
  float value = 0.1f;
  for (const FloatSetting<F>& s : floats) {
    SCOPED_TRACE(s.property);
    // The default has to be read before the next line overwrites it, so this needs a filter whose
    // settings are still untouched.
    EXPECT_FLOAT_EQ(f->*s.field, s.defaultValue);
    f->*s.field = value += 0.01f;
  }
}

template <class F>
void ExpectSettingsIn(const engine::Material* m, const std::vector<FloatSetting<F>>& floats) {
  // Start value, step and table order must match FillSettings exactly, because the expected
  // numbers are recomputed here and not stored.
  float value = 0.1f;
  for (const FloatSetting<F>& s : floats) {
    SCOPED_TRACE(s.property);
    EXPECT_FLOAT_EQ(m->GetFloat(s.property), value += 0.01f);
  }
}

TEST_F(VisionFiltersTest, TheDronesSettingsReachTheirShaderProperties) {
  using F = Nadir_DroneVision;
  const std::vector<FloatSetting<F>> floats = {
      {&F::noiseAmount, "_NoiseAmount", 0.9f},    {&F::lumThreshold, "_LumThreshold", 0.2f},
      {&F::brightenFactor, "_BrightenFactor", 2}, {&F::speed, "_Speed", 2},
      {&F::thickness, "_Thickness", 3},           {&F::luminance, "_Luminance", 0.5f},
      {&F::darkness, "_Darkness", 0.75f},
  };
  F* f = Filter<F>();
  EXPECT_EQ(f->visionColor, engine::Color(0, 1, 0, 1));
  FillSettings(f, floats);
  // Four different channel values, so that a swapped or dropped channel would show.
  f->visionColor = {0.1f, 0.2f, 0.3f, 0.4f};

  const std::vector<engine::BlitRecord> blits = DrawFrame();
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_EQ(blits[0].material, f->material());
  EXPECT_EQ(blits[0].shader, F::kShaderName);
  EXPECT_EQ(blits[0].pass, -1);  // every pass of the shader
  engine::Material* m = f->material();
  ExpectSettingsIn(m, floats);
  EXPECT_EQ(m->GetVector("_VisionColor"), engine::Vector4(0.1f, 0.2f, 0.3f, 0.4f));

  // Settings changed later reach the next image.
  f->darkness = 3;
  // The check after this frame reads through the material pointer taken before it, so it also
  // relies on the filter keeping one material from frame to frame.
  DrawFrame();
  EXPECT_FLOAT_EQ(m->GetFloat("_Darkness"), 3);
}

TEST_F(VisionFiltersTest, TheMechsSettingsReachTheirShaderProperties) {
  using F = Nadir_MechVision;
  const std::vector<FloatSetting<F>> floats = {
      {&F::noiseAmount, "_NoiseAmount", 0.9f},
      {&F::lumThreshold, "_LumThreshold", 0.2f},
      {&F::brightenFactor, "_BrightenFactor", 1},
      {&F::speed, "_Speed", 2},
      {&F::thickness, "_Thickness", 3},
      {&F::luminance, "_Luminance", 0.5f},
      {&F::darkness, "_Darkness", 2},
  };
  F* f = Filter<F>();
  const engine::Color c = f->visionColor;
  // The two fractional channels are compared with a tolerance, the others exactly.
  EXPECT_NEAR(c.r, 0.3921f, 1e-4f);
  EXPECT_NEAR(c.g, 0.8706f, 1e-4f);
  EXPECT_EQ(c.b, 1);
  EXPECT_EQ(c.a, 1);
  FillSettings(f, floats);
  f->Mask = Texture();

  const std::vector<engine::BlitRecord> blits = DrawFrame();
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_EQ(blits[0].shader, F::kShaderName);
  EXPECT_EQ(blits[0].pass, -1);
  engine::Material* m = f->material();
  ExpectSettingsIn(m, floats);
  EXPECT_EQ(m->GetTexture("_Mask").get(), f->Mask.get());
}

TEST_F(VisionFiltersTest,
       TheFlashlightsSettingsReachTheirShaderPropertiesAndItsCameraRendersDepth) {
  using F = Nadir_FlashLightVision;
  const std::vector<FloatSetting<F>> floats = {
      {&F::luminance, "_Luminance", 0.5f},
      {&F::DepthLevel, "_DepthLevel", -0.7f},
      {&F::DepthProfundidad, "_DepthProfundidad", 5.47f},
      {&F::DepthFogMultiplier, "_DepthFogMultiplier", 1.33f},
  };
  F* f = Filter<F>();
  FillSettings(f, floats);
  f->Mask = Texture();
  f->NoiseParpadeo = Texture();
  // Set to a different mode beforehand, so that the later check proves Start replaced it. It must
  // happen before DrawFrame, which is when Start runs.
  cam->depthTextureMode = engine::DepthTextureDepthNormals;

  const std::vector<engine::BlitRecord> blits = DrawFrame();
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_EQ(blits[0].shader, F::kShaderName);
  EXPECT_EQ(blits[0].pass, -1);
  EXPECT_EQ(cam->depthTextureMode, engine::DepthTextureDepth);
  engine::Material* m = f->material();
  ExpectSettingsIn(m, floats);
  EXPECT_EQ(m->GetTexture("_Mask").get(), f->Mask.get());
  EXPECT_EQ(m->GetTexture("_NoiseTex").get(), f->NoiseParpadeo.get());
  // The flashlight writes a property list of its own instead of the one shared by the drone and
  // the mech, so a noise amount must not turn up in its material.
  EXPECT_FALSE(m->HasProperty("_NoiseAmount"));
}

// ------------------------------------------------------------------ shaders

// The same checks on each filter type.
struct FilterCase {
  const char* name;
  // A plain function pointer that adds the filter and returns it as its base type, which lets
  // filters of different classes share one table.
  PostEffectsBase* (*add)(engine::GameObject*);
  const char* shader;
  // What Start is expected to do with a null shader: true if it writes the settings anyway.
  bool writesWithoutShader;
};

template <class F>
PostEffectsBase* Add(engine::GameObject* go) {
  return go->AddComponent<F>();
}

const FilterCase kFilters[] = {
    {"drone", &Add<Nadir_DroneVision>, "Hidden/nadir/dronevision", true},
    {"mech", &Add<Nadir_MechVision>, "Hidden/nadir/mechvision", false},
    {"flashlight", &Add<Nadir_FlashLightVision>, "Hidden/nadir/flashlightvision", false},
};

TEST_F(VisionFiltersTest, EachFilterTakesItsShaderByNameWheneverItIsEnabled) {
  for (const FilterCase& c : kFilters) {
    SCOPED_TRACE(c.name);
    engine::GameObject* go = engine::GameObject::Create(c.name);
    go->AddComponent<engine::Camera>();
    PostEffectsBase* f = c.add(go);
    // No frame has run yet, so the shader can only have come from OnEnable while the component was
    // being added.
    ASSERT_NE(f->shader, nullptr);
    EXPECT_EQ(f->shader->name(), c.shader);
    // Emptied so that the second check cannot pass on the shader found the first time; only a new
    // lookup during the off and on switch can fill it again.
    f->shader = nullptr;
    f->setEnabled(false);
    f->setEnabled(true);
    ASSERT_NE(f->shader, nullptr);
    EXPECT_EQ(f->shader->name(), c.shader);
  }
}

TEST_F(VisionFiltersTest, OnlyTheDroneWritesItsSettingsWhenCreatedWithoutAShader) {
  for (const FilterCase& c : kFilters) {
    for (bool withShader : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (withShader ? " with its shader" : " without a shader"));
      engine::GameObject* go = engine::GameObject::Create(c.name);  // no camera: no image step
      PostEffectsBase* f = c.add(go);
      // Adding the component has already found the shader, while Start waits for the next frame.
      // Clearing it between the two is what lets Start see a missing shader.
      if (!withShader) f->shader = nullptr;  // as when the shader is not in the build
      Step();
      // For the mech without a shader this is false || false, so "_Luminance" must be absent; for
      // the drone it is false || true, so the default 0.5 must be there.
      const bool written = withShader || c.writesWithoutShader;
      EXPECT_EQ(f->material()->HasProperty("_Luminance"), written);
      if (written) EXPECT_FLOAT_EQ(f->material()->GetFloat("_Luminance"), 0.5f);
    }
  }
}

TEST_F(VisionFiltersTest, WithoutAShaderEveryFilterCopiesTheImageUnchanged) {
  for (const FilterCase& c : kFilters) {
    SCOPED_TRACE(c.name);
    engine::GameObject* go = engine::GameObject::Create(c.name);
    go->AddComponent<engine::Camera>();
    c.add(go)->shader = nullptr;
    const std::vector<engine::BlitRecord> blits = DrawFrame();
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].material, nullptr);
    // Left active, this camera would add its own blit to the next filter's frame and break the
    // count of one.
    go->SetActive(false);
  }
}

// ------------------------------------------------------------------ analog TV

TEST_F(VisionFiltersTest, TheAnalogTVRunsOnlyAtHighQuality) {
  struct Case {
    const char* name;
    int saved;  // -1: never saved
    bool on;
  };
  const Case cases[] = {
      {"absent", -1, true}, {"high", 0, true}, {"medium", 1, false}, {"low", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the previous case saved. The "absent" case depends on it, as its -1 skips the
    // save below.
    SavedData::RemoveData("LevelGraphics");
    if (c.saved >= 0) SavedData::SaveInt("LevelGraphics", c.saved);
    // The level is saved before the effect is made and stepped, because Start reads it only once.
    CC_AnalogTV* tv = Filter<CC_AnalogTV>();
    tv->shader = "Hidden/AnalogTV";
    const std::vector<engine::BlitRecord> blits = DrawFrame();
    EXPECT_EQ(tv->enabled(), c.on);
    int drawn = 0;
    // Counted by shader name, so a blit without this effect's shader does not count as the effect
    // being drawn.
    for (const engine::BlitRecord& b : blits) drawn += b.shader == "Hidden/AnalogTV" ? 1 : 0;
    EXPECT_EQ(drawn, c.on ? 1 : 0);
    tv->gameObject()->SetActive(false);
  }
}

TEST_F(VisionFiltersTest, TheAnalogTVHandsItsValuesToPassZero) {
  CC_AnalogTV* tv = Filter<CC_AnalogTV>();
  tv->shader = "Hidden/AnalogTV";
  EXPECT_FLOAT_EQ(tv->scanlinesIntensity, 2);
  EXPECT_FLOAT_EQ(tv->distortion, 0.2f);
  EXPECT_FLOAT_EQ(tv->cubicDistortion, 0.6f);
  EXPECT_FLOAT_EQ(tv->scale, 0.8f);
  tv->scanlinesIntensity = 1.5f;
  tv->distortion = 0.3f;
  tv->cubicDistortion = 0.4f;
  tv->scale = 0.9f;
  tv->scanlineTexture = Texture();
  const std::vector<engine::BlitRecord> blits = DrawFrame();
  // One blit also shows that the effect draws in a single step, with all its values set on the one
  // material checked below.
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_EQ(blits[0].pass, 0);
  EXPECT_EQ(blits[0].material, tv->material());
  engine::Material* m = tv->material();
  EXPECT_FLOAT_EQ(m->GetFloat("_ScanlinesIntensity"), 1.5f);
  EXPECT_FLOAT_EQ(m->GetFloat("_Distortion"), 0.3f);
  EXPECT_FLOAT_EQ(m->GetFloat("_CubicDistortion"), 0.4f);
  EXPECT_FLOAT_EQ(m->GetFloat("_Scale"), 0.9f);
  EXPECT_EQ(m->GetTexture("_ScanlineTex").get(), tv->scanlineTexture.get());

  // A shader missing from the build leaves the image as it is.
  CC_AnalogTV* bare = Filter<CC_AnalogTV>();
  bare->shader = "Hidden/NotInTheBuild";
  const std::vector<engine::BlitRecord> copy = DrawFrame();
  // The first effect's camera is still active, so this frame holds two blits; the second belongs
  // to the camera added last.
  ASSERT_EQ(copy.size(), 2u);
  EXPECT_EQ(bare->material(), nullptr);
  EXPECT_EQ(copy[1].material, nullptr);
}

}  // namespace
