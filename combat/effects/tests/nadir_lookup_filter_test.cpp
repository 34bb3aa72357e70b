// The mission camera's image effect, read through the engine's recorded blits and the effect's
// material: each input under its shader property, the depth-of-field scale of the mission's
// weapon, the quality start-up, the pass chosen by depth mode and depth direction, the flash
// envelopes, shock waves near, far and off screen, the front-assault ramp, the motion-blur
// switch, the sun glare with its occlusion ray, and all timers on real time.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/nadir_lookup_filter.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/platform/system_info.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/resources/texture.h"
#include "engine/scene/scene_manager.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/scene_controller.h"
#include "platform/postfx/motion_blur.h"
#include "tests/support/engine_fixture.h"

namespace {

using coverline::testing::EngineTest;
using engine::Vector3;
using engine::Vector4;

// The same constant is assigned to the effect and compared with the shader name in the recorded
// blit.
constexpr const char* kShader = "Hidden/nadir/lookupfilter";

// Each call makes a new texture object, so comparing pointers tells one input from another even
// though all of them are the same size.
engine::AssetRef<engine::Texture2D> Texture() {
  return engine::AssetRef<engine::Texture2D>(std::make_shared<engine::Texture2D>(4, 4));
}

class LookupFilterTest : public EngineTest {
 protected:
  // The mission config is static and would outlive the test. A sniper left behind by one test
  // would double the depth-of-field value in the next, so it is dropped before the engine is torn
  // down.
  void TearDown() override {
    MLoadMission::missionconfigData.reset();
    EngineTest::TearDown();
  }

  // A camera at the origin looking along +Z, carrying the effect with its shader and a lookup
  // texture; it starts on the next frame.
  Nadir_LookupFilter* Effect(bool lookup = true) {
    // Because start-up waits for the next frame, fields set between this call and the first Step()
    // are in place when it runs. A test that needs the state after start-up has to step once
    // first. Each call also repoints cam, so with several effects alive it refers to the newest
    // one's camera.
    engine::GameObject* go = engine::GameObject::Create("MainCamera");
    cam = go->AddComponent<engine::Camera>();
    Nadir_LookupFilter* f = go->AddComponent<Nadir_LookupFilter>();
    f->shader = kShader;
    if (lookup) f->lookupTexture = Texture();
    return f;
  }

  // The one draw of the next frame.
  engine::BlitRecord DrawFrame() {
    // Blits of earlier frames are dropped first, so the count below covers this frame alone.
    engine::Graphics::ClearRecords();
    Step();
    const auto& blits = engine::Graphics::blits();
    // A fatal ASSERT cannot be used in a function that returns a value. The check therefore only
    // records the failure, and the empty record returned below keeps back() from being called on
    // an empty vector.
    EXPECT_EQ(blits.size(), 1u);
    return blits.empty() ? engine::BlitRecord{} : blits.back();
  }

  engine::Camera* cam = nullptr;
};

// ------------------------------------------------------------------ shader values

TEST_F(LookupFilterTest, EveryInputReachesItsOwnShaderProperty) {
  // Pointers to members let one table drive both the writing of the fields and the later reading
  // of the properties, so a new input needs only one new row.
  struct FloatInput {
    float Nadir_LookupFilter::*field;
    const char* property;
  };
  const FloatInput floats[] = {
      {&Nadir_LookupFilter::amount, "_Amount"},
      {&Nadir_LookupFilter::Damage_amount, "_OverlayAmount"},
      {&Nadir_LookupFilter::DamageCover_amount, "_OverlayCoverAmount"},
      {&Nadir_LookupFilter::DirtinessMultiplier, "_DirtinessMultiplier"},
      {&Nadir_LookupFilter::gradientCircle, "_GradientCircle"},
      {&Nadir_LookupFilter::RadialBlur, "_RadialBlur"},
      {&Nadir_LookupFilter::FactorNearBlur, "_factorblurNear"},
      {&Nadir_LookupFilter::bubblemultiplier, "_bubblemultiplier"},
      {&Nadir_LookupFilter::DepthLevel, "_DepthLevel"},
      {&Nadir_LookupFilter::DepthProfundidad, "_DepthProfundidad"},
      {&Nadir_LookupFilter::DepthFog, "_DepthFogMultiplier"},
      {&Nadir_LookupFilter::BlurProfundidad, "_blurProfundidad"},
      {&Nadir_LookupFilter::Fx_amount, "_AmountEffect"},
  };
  struct TextureInput {
    engine::AssetRef<engine::Texture2D> Nadir_LookupFilter::*field;
    const char* property;
  };
  const TextureInput textures[] = {
      {&Nadir_LookupFilter::lookupTexture, "_LookupTex"},
      {&Nadir_LookupFilter::DamagedTexture, "_OverlayTex"},
      {&Nadir_LookupFilter::DirtinessTexture, "_DirtinessTexture"},
      {&Nadir_LookupFilter::SunTexture, "_SunTex"},
      {&Nadir_LookupFilter::FxTexture, "_EffectTex"},
  };
  Nadir_LookupFilter* f = Effect();
  float value = 0.1f;
  // The running value gives each field its own number: 0.11 for the first, 0.12 for the second, up
  // to 0.23 for the thirteenth. Two properties swapped in the effect would therefore show up as a
  // mismatch.
  for (const FloatInput& in : floats) f->*in.field = value += 0.01f;
  for (const TextureInput& in : textures) f->*in.field = Texture();
  f->redLuminance = 0.31f;
  f->greenLuminance = 0.32f;
  f->blueLuminance = 0.33f;
  f->Grey_amount = 0.34f;
  f->Bloom_threshold = 0.35f;
  f->Bloom_intensity = 0.36f;
  f->fogColor = {0.1f, 0.2f, 0.3f, 0.4f};

  const engine::BlitRecord blit = DrawFrame();
  engine::Material* m = f->material();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(blit.material, m);
  EXPECT_EQ(blit.shader, kShader);
  // The sum restarts at 0.1 and repeats the same additions in the same table order, so row n
  // expects what row n was given. DepthProfundidad arrives unscaled because no mission is loaded.
  value = 0.1f;
  for (const FloatInput& in : floats) {
    SCOPED_TRACE(in.property);
    EXPECT_FLOAT_EQ(m->GetFloat(in.property), value += 0.01f);
  }
  for (const TextureInput& in : textures) {
    SCOPED_TRACE(in.property);
    EXPECT_EQ(m->GetTexture(in.property).get(), (f->*in.field).get());
  }
  EXPECT_EQ(m->GetVector("_GreyScale"), Vector4(0.31f, 0.32f, 0.33f, 0.34f));
  // Bloom threshold and intensity share one vector, as z and w. The flash test in the mission
  // scene reads the intensity back from w.
  EXPECT_EQ(m->GetVector("_Parameter"), Vector4(0.475f, 0, 0.35f, 0.36f));
  EXPECT_EQ(m->GetColor("_fogColor"), engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
  // No sun reference: no glare. No wave: centred, flat.
  EXPECT_EQ(m->GetVector("_SunPos"), Vector4(0, 0, 0, 1));
  EXPECT_FLOAT_EQ(m->GetFloat("_CenterX"), 0.5f);
  EXPECT_FLOAT_EQ(m->GetFloat("_CenterY"), 0.5f);
  EXPECT_FLOAT_EQ(m->GetFloat("_Radius"), 0);
  EXPECT_FLOAT_EQ(m->GetFloat("_Amplitude"), 0);
  EXPECT_FLOAT_EQ(m->GetFloat("_TiltFactor"), 0);
  EXPECT_FLOAT_EQ(m->GetFloat("_Screenfactor"), 750.0f / 1334.0f);
}

// With DepthProfundidad at 3, the sniper sends 3 * 2 = 6, the bazooka 3 * 1.5 = 4.5 and the
// submachine gun the plain 3. The first row also carries the sniper mode but loads no mission, so
// it shows that the factor needs a config to be present.
TEST_F(LookupFilterTest, TheDepthOfFieldReadsFartherForTheLongWeapons) {
  using Mode = MissionConfigData::list_modes_player;
  struct {
    const char* name;
    bool mission;
    Mode mode;
    float sent;
  } const cases[] = {{"NoMission", false, Mode::sniper, 3},
                     {"Sniper", true, Mode::sniper, 6},
                     {"Bazooka", true, Mode::bazooka, 4.5f},
                     {"SubmachineGun", true, Mode::submachinegun, 3}};
  Nadir_LookupFilter* f = Effect();
  f->DepthProfundidad = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MLoadMission::missionconfigData.reset();
    if (c.mission) {
      MLoadMission::missionconfigData = std::make_shared<MissionConfigData>();
      MLoadMission::missionconfigData->mode_player = c.mode;
    }
    DrawFrame();
    EXPECT_FLOAT_EQ(f->material()->GetFloat("_DepthProfundidad"), c.sent);
    // The factor applies only to the value sent. Were it written back to the field, it would pile
    // up from frame to frame: 3, then 6, then 12 for a sniper.
    EXPECT_FLOAT_EQ(f->DepthProfundidad, 3);
  }
}

TEST_F(LookupFilterTest, WithoutALookupTextureTheImagePassesUnchangedWhileFlashesRunOn) {
  Nadir_LookupFilter* f = Effect(false);
  Step();
  // The arguments are duration in seconds, then peak. The flash has to advance and end by itself
  // although no frame is drawn with the material, otherwise it would still be active after the 1.1
  // s below.
  f->Fogonazo(1, 1);
  const engine::BlitRecord blit = DrawFrame();
  EXPECT_EQ(blit.material, nullptr);
  EXPECT_EQ(blit.pass, -1);
  EXPECT_NE(blit.source, nullptr);
  EXPECT_GT(f->Fx_amount, 0);
  RunFor(1.1);
  EXPECT_FALSE(f->fogonazoActivo);
}

// ------------------------------------------------------------------ start-up and passes

TEST_F(LookupFilterTest, QualityDecidesAtStartUpWhetherTheEffectRunsAndTheCameraRendersDepth) {
  // Level 0 is high, 1 medium and 2 low, and a level outside these counts as high. Low switches
  // the effect off unless it draws into a render texture, and then it runs with isLow set. Depth
  // is requested only at high quality and only when ForceNoDepth is off.
  struct {
    const char* name;
    int level;
    bool forceNoDepth, renderTexture;
    bool enabled, low;
    int depthMode;
  } const cases[] = {
      {"High", 0, false, false, true, false, engine::DepthTextureDepth},
      {"HighWithoutDepth", 0, true, false, true, false, engine::DepthTextureNone},
      {"Medium", 1, false, false, true, true, engine::DepthTextureNone},
      {"Low", 2, false, false, false, true, engine::DepthTextureNone},
      {"LowIntoATexture", 2, false, true, true, true, engine::DepthTextureNone},
      {"UnknownLevelIsHigh", 7, false, false, true, false, engine::DepthTextureDepth},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SavedData::SaveInt("LevelGraphics", c.level);
    Nadir_LookupFilter* f = Effect();
    // This mode is neither of the two expected results, so both a depth camera and a camera
    // without depth prove that start-up really wrote the mode.
    cam->depthTextureMode = engine::DepthTextureDepthNormals;
    f->ForceNoDepth = c.forceNoDepth;
    f->UseForRenderTexture = c.renderTexture;
    Step();
    EXPECT_EQ(f->enabled(), c.enabled);
    EXPECT_EQ(f->isLow, c.low);
    EXPECT_EQ(cam->depthTextureMode, c.depthMode);
    EXPECT_EQ(f->thiscamera.get(), cam);
    // The object goes before the next case builds its own camera and effect; two live effects
    // would mix their start-ups and draws.
    engine::Destroy(f->gameObject());
    Step();
  }
}

TEST_F(LookupFilterTest, WithoutImageEffectsOrWithoutItsShaderTheEffectTurnsItselfOff) {
  engine::SystemInfo::setSupportsImageEffects(false);
  Nadir_LookupFilter* unsupported = Effect();
  Step();
  EXPECT_FALSE(unsupported->enabled());
  EXPECT_EQ(unsupported->thiscamera.get(), nullptr);  // stopped before the rest of the start-up

  engine::SystemInfo::setSupportsImageEffects(true);
  for (const char* name : {"", "Hidden/nadir/none"}) {
    SCOPED_TRACE(name);
    // Effect() repoints cam, so the camera check below compares against this object's own camera
    // although the earlier objects still exist.
    Nadir_LookupFilter* f = Effect();
    f->shader = name;
    Step();
    EXPECT_FALSE(f->enabled());
    EXPECT_EQ(f->thiscamera.get(), cam);     // the rest of the start-up ran
    EXPECT_EQ(f->material(), nullptr);       // nothing to write properties into
    f->StartShockWave({0, 0, 10}, 1, 1, 1);  // no material: the near-player value is skipped
    EXPECT_TRUE(f->isShockWaving);
  }
}

TEST_F(LookupFilterTest, TheStartUpLogsWhetherTheDepthBufferIsReversed) {
  Effect();
  Step();
  EXPECT_TRUE(LogContains("El sistema NO usa reversed zbuffer", engine::LogLevel::Info));
  EXPECT_FALSE(LogContains("EL SISTEMA USA REVERSED ZBUFFER!!!"));
  // Clearing the log lets the second half check that the first message is absent. The first effect
  // is still alive, but its start-up has already run and does not log again.
  ClearLog();
  engine::SystemInfo::setUsesReversedZBuffer(true);
  Effect();
  Step();
  EXPECT_TRUE(LogContains("EL SISTEMA USA REVERSED ZBUFFER!!!", engine::LogLevel::Warning));
  EXPECT_FALSE(LogContains("El sistema NO usa reversed zbuffer"));
}

struct PassCase {
  const char* name;
  int depthMode;
  bool reversed;
  bool low;
  int pass;
};
class LookupFilterPassTest : public LookupFilterTest,
                             public ::testing::WithParamInterface<PassCase> {};

// Depth direction and quality are set before the effect is made because its start-up reads them.
TEST_P(LookupFilterPassTest, TheImageIsDrawnWithThePassOfItsDepthModeAndDepthDirection) {
  const PassCase& c = GetParam();
  engine::SystemInfo::setUsesReversedZBuffer(c.reversed);
  SavedData::SaveInt("LevelGraphics", c.low ? 1 : 0);
  Nadir_LookupFilter* f = Effect();
  Step();
  // Start-up writes the depth mode itself, so the mode under test is assigned after it. This works
  // because the pass is chosen from the camera's current mode when the frame is drawn.
  cam->depthTextureMode = c.depthMode;
  // A flash and a wave are running when the frame is drawn, so properties missing at low quality
  // mean they were withheld, not that there was nothing to show.
  f->Fogonazo(1, 1);
  f->StartShockWave({0, 0, 10}, 1, 1, 1);
  const engine::BlitRecord blit = DrawFrame();
  EXPECT_EQ(blit.pass, c.pass);
  EXPECT_EQ(blit.material, f->material());
  // At low quality the flash, the wave and the bloom are withheld.
  for (const char* withheld :
       {"_AmountEffect", "_EffectTex", "_Radius", "_Amplitude", "_Parameter"})
    EXPECT_EQ(f->material()->HasProperty(withheld), !c.low) << withheld;
}

// Low quality uses pass 1 whatever the depth settings are. Otherwise a mode of exactly Depth gives
// 0, or 3 when reversed, and any other mode listed gives 2, or 4 when reversed. Depth combined
// with normals counts as another mode even though it contains the depth flag.
const PassCase kPassCases[] = {
    {"DepthOnly", engine::DepthTextureDepth, false, false, 0},
    {"DepthOnlyReversed", engine::DepthTextureDepth, true, false, 3},
    {"NoDepth", engine::DepthTextureNone, false, false, 2},
    {"NoDepthReversed", engine::DepthTextureNone, true, false, 4},
    {"DepthAndNormals", engine::DepthTextureDepth | engine::DepthTextureDepthNormals, false, false,
     2},
    {"DepthAndNormalsReversed", engine::DepthTextureDepthNormals, true, false, 4},
    {"LowWithDepth", engine::DepthTextureDepth, false, true, 1},
    {"LowReversedWithoutDepth", engine::DepthTextureNone, true, true, 1},
};
// The case name becomes part of the test name, so googletest needs it to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Passes, LookupFilterPassTest, ::testing::ValuesIn(kPassCases),
                         [](const ::testing::TestParamInfo<PassCase>& i) { return i.param.name; });

TEST_F(LookupFilterTest, DisablingTheEffectDropsItsMaterialAndTheNextUseMakesANewOne) {
  Nadir_LookupFilter* f = Effect();
  DrawFrame();
  ASSERT_TRUE(f->material()->HasProperty("_Amount"));
  f->setEnabled(false);
  Step();
  // Asking for the material is itself a use and yields one even while the effect is off. The
  // missing _Amount shows that it is not the material drawn with before; the next drawn frame
  // fills it in again.
  ASSERT_NE(f->material(), nullptr);
  EXPECT_FALSE(f->material()->HasProperty("_Amount"));
  f->setEnabled(true);
  DrawFrame();
  EXPECT_TRUE(f->material()->HasProperty("_Amount"));
}

// ------------------------------------------------------------------ flashes

TEST_F(LookupFilterTest, BothFlashesRiseToTheirPeakAndFadeOverTheirDuration) {
  // A flash of 2 s with peak 2, sampled every 0.1 s of real time.
  struct {
    int frames;
    float value;  // the peak times the envelope
    // The last sample's -1 is only a filler. Once running is false, the checks expect 0 for the
    // brightness and 0.3 for the bloom instead.
    bool running = true;
  } const samples[] = {{2, 2 * 0.4f},  {4, 2 * 0.8f},   {5, 2 * 1.0f},  {10, 2 * 0.5f},
                       {18, 2 * 0.1f}, {19, 2 * 0.05f}, {21, -1, false}};
  // At 10 frames a second, frame 2 is 0.2 s into a flash of 2 s, a share of 0.1. Up to a quarter
  // of the duration the envelope is four times the share: 0.4 at frame 2, 0.8 at frame 4 and 1 at
  // frame 5. The later samples equal one minus the share, so frame 18, at 0.9, gives 0.1.
  SetFrameRate(10);
  Nadir_LookupFilter* f = Effect();
  f->Bloom_intensity = 0.3f;
  Step();
  f->Fogonazo(2, 2);
  f->FogonazoBloom(2, 2);
  int frame = 0;
  for (const auto& s : samples) {
    SCOPED_TRACE(s.frames);
    // The samples hold frame counts since the start of the flash, so only the difference from the
    // previous sample is stepped. They must stay in ascending order.
    Step(s.frames - frame);
    frame = s.frames;
    EXPECT_EQ(f->fogonazoActivo, s.running);
    EXPECT_EQ(f->fogonazoBloomActivo, s.running);
    EXPECT_NEAR(f->Fx_amount, s.running ? s.value : 0, 1e-4);
    EXPECT_NEAR(f->Bloom_intensity, s.running ? s.value : 0.3f, 1e-4);  // then given back
  }
}

TEST_F(LookupFilterTest, ABrightnessFlashRestartsButABloomFlashRunsToItsEnd) {
  SetFrameRate(10);
  Nadir_LookupFilter* f = Effect();
  Step();
  f->Fogonazo(1, 1);
  f->FogonazoBloom(1, 1);
  Step(5);  // halfway
  f->Fogonazo(1, 3);
  f->FogonazoBloom(1, 3);  // ignored: the bloom returns to its value before the first flash
  // One frame later the restarted brightness is at a share of 0.1, giving 3 * 0.4 = 1.2. The bloom
  // is still in its first flash at 0.6, giving 1 * (1 - 0.6) = 0.4; a restarted bloom would show
  // 1.2 as well.
  Step(1);
  EXPECT_NEAR(f->Fx_amount, 3 * 0.4f, 1e-4);
  EXPECT_NEAR(f->Bloom_intensity, 1 * 0.4f, 1e-4);
  // This makes 11 frames since the first call, past the bloom's second, but only 6 for the
  // restarted brightness. Stepping past the end instead of onto it keeps rounding in the summed
  // frame times from deciding the result.
  Step(5);
  EXPECT_FALSE(f->fogonazoBloomActivo);
  // The test never sets Bloom_intensity, so this is the value the effect had before the first
  // flash.
  EXPECT_FLOAT_EQ(f->Bloom_intensity, 0.42f);
  EXPECT_TRUE(f->fogonazoActivo);
  Step(5);
  EXPECT_FALSE(f->fogonazoActivo);
  EXPECT_FLOAT_EQ(f->Fx_amount, 0);
}

TEST_F(LookupFilterTest, SlowMotionDoesNotLengthenFlashesWavesOrTheFrontAssaultRamp) {
  Nadir_LookupFilter* f = Effect();
  Step();
  // At a tenth of the speed, the 1.05 s run below would be only 0.105 s of game time, and none of
  // the four would have finished. On real time the flash of 0.35 s is over at 0.45 s, the bloom of
  // 0.5 s at 0.55 s, and the wave and ramp of 1 s at 1.05 s.
  engine::Time::setTimeScale(0.1f);
  f->Fogonazo(0.35f, 0.15f);
  f->FogonazoBloom(0.5f, 1.5f);
  f->StartShockWave({0, 0, 10}, 3.8f, 1, 0.04f);
  f->ActivateFrontAssault();
  RunFor(0.45);
  EXPECT_FALSE(f->fogonazoActivo);
  EXPECT_TRUE(f->fogonazoBloomActivo);
  RunFor(0.1);
  EXPECT_FALSE(f->fogonazoBloomActivo);
  EXPECT_TRUE(f->isShockWaving);
  RunFor(0.5);
  EXPECT_FALSE(f->isShockWaving);
  EXPECT_FLOAT_EQ(f->rampFrontAssault, 1);
}

// ------------------------------------------------------------------ shock waves

TEST_F(LookupFilterTest, AWaveReachesLessAndShakesMoreWithDistanceAndRisesFromTheBottomOffScreen) {
  // The reach shrinks by 0.3 for every 100 units of distance: at 100 units, 3.8 - 0.3 = 3.5. From
  // 50 units outwards the amplitude grows by distance / 50, so 0.04 becomes 0.08 at 100. Closer in
  // it does not shrink in proportion: at 10 units the factor is 0.8, not 0.2. The off-screen rows
  // use the straight distance, such as sqrt(100^2 + 50^2) = 111.8034, and put the centre at the
  // middle of the bottom edge whichever side the blast is on.
  struct {
    const char* name;
    Vector3 at;
    float maxRadius, amplitude;
    float wantMaxRadius, wantAmplitude;
    engine::Vector2 centre;
  } const cases[] = {
      {"Far", {0, 0, 100}, 3.8f, 0.04f, 3.5f, 0.08f, {0.5f, 0.5f}},
      {"Near", {0, 0, 10}, 3.8f, 0.04f, 3.77f, 0.032f, {0.5f, 0.5f}},
      {"AtFifty", {0, 0, 50}, 5, 0.04f, 4.85f, 0.04f, {0.5f, 0.5f}},
      {"OffToTheRight",
       {100, 0, 50},
       1.8f,
       0.04f,
       1.8f - 0.3f * 111.8034f / 100,
       0.04f * 111.8034f / 50,
       {0.5f, 0}},
      {"BelowTheScreen",
       {0, -60, 40},
       0.8f,
       0.025f,
       0.8f - 0.3f * 72.1110f / 100,
       0.025f * 72.1110f / 50,
       {0.5f, 0}},
  };
  Nadir_LookupFilter* f = Effect();
  Step();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f->StartShockWave(c.at, c.maxRadius, 5, c.amplitude, false);
    EXPECT_TRUE(f->isShockWaving);
    EXPECT_NEAR(f->maxRadiusWave, c.wantMaxRadius, 1e-4);
    EXPECT_NEAR(f->AmplitudeWave, c.wantAmplitude, 1e-5);
    EXPECT_FLOAT_EQ(f->RadiusWave, -0.2f);
    EXPECT_FLOAT_EQ(f->TimeWave_target, 5);
    EXPECT_NEAR(f->VectorCenterWave.x, c.centre.x, 1e-4);
    EXPECT_NEAR(f->VectorCenterWave.y, c.centre.y, 1e-4);
    // A wave still marked as running would make the effect drop the next case's wave, and that
    // case would then read the old values.
    f->isShockWaving = false;
  }
  // A point inside the view is the centre.
  const Vector3 at = cam->ViewportToWorldPoint({0.8f, 0.3f, 20});
  f->StartShockWave(at, 1, 1, 1);
  EXPECT_NEAR(f->VectorCenterWave.x, 0.8f, 1e-4);
  EXPECT_NEAR(f->VectorCenterWave.y, 0.3f, 1e-4);
}

TEST_F(LookupFilterTest, TheLongWaveFormSaysWhetherItIsNearThePlayerAndTheShortFormAlwaysDoes) {
  struct {
    const char* name;
    int form;  // 0: the short form; 1: near; 2: not near
    float additive;
  } const cases[] = {{"Short", 0, 2}, {"Near", 1, 2}, {"NotNear", 2, 0}};
  Nadir_LookupFilter* f = Effect();
  Step();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f->isShockWaving = false;
    if (c.form == 0)
      f->StartShockWave({0, 0, 10}, 1, 1, 1);
    else
      f->StartShockWave({0, 0, 10}, 1, 1, 1, c.form == 1);
    // No frame is drawn between the call and this check, so StartShockWave has to write the
    // property itself. That takes a material, which is why the test steps through start-up first.
    EXPECT_FLOAT_EQ(f->material()->GetFloat("_AditiveNearPlayer"), c.additive);
  }
}

TEST_F(LookupFilterTest, AWaveGrowsThenEndsAfterItsTimeAndASecondBlastMeanwhileMakesNone) {
  SetFrameRate(10);
  Nadir_LookupFilter* f = Effect();
  Step();
  f->StartShockWave({0, 0, 10}, 3.8f, 1, 0.04f, true);
  // Neither the longer time nor the "not near" flag of this call may replace those of the running
  // wave; the two checks below look at one each.
  f->StartShockWave({0, 0, 100}, 1, 3, 1, false);  // dropped
  EXPECT_FLOAT_EQ(f->TimeWave_target, 1);
  EXPECT_FLOAT_EQ(f->material()->GetFloat("_AditiveNearPlayer"), 2);
  const float start = f->AmplitudeWave;

  // The radius climbs from -0.2 towards 3.77; the amplitude holds while it is below 0.
  Step();
  // Each frame closes part of the gap to the maximum, and the part is the frame time multiplied by
  // the time elapsed. The first frame covers 3.97 * 0.1 * 0.1 = 0.0397 and reaches -0.1603; the
  // second uses 0.1 * 0.2 and reaches about -0.0817. The growth therefore speeds up from a slow
  // start.
  EXPECT_NEAR(f->RadiusWave, -0.2f + 3.97f * 0.1f * 0.1f, 1e-5);
  Step();
  EXPECT_NEAR(f->RadiusWave, -0.1603f + (3.77f + 0.1603f) * 0.1f * 0.2f, 1e-5);
  EXPECT_FLOAT_EQ(f->AmplitudeWave, start);
  float radius = f->RadiusWave, amplitude = f->AmplitudeWave;
  // Frames 3 to 9 stay inside the wave's second. By the same rule the radius passes 0 at frame 3,
  // at about 0.034, and from there on the amplitude has to fall with every frame.
  for (int frame = 3; frame < 10; ++frame) {
    SCOPED_TRACE(frame);
    Step();
    ASSERT_TRUE(f->isShockWaving);
    EXPECT_GT(f->RadiusWave, radius);
    EXPECT_LT(f->RadiusWave, f->maxRadiusWave);
    if (f->RadiusWave > 0) EXPECT_LT(f->AmplitudeWave, amplitude);
    EXPECT_FLOAT_EQ(f->material()->GetFloat("_Radius"), f->RadiusWave);
    EXPECT_FLOAT_EQ(f->material()->GetFloat("_Amplitude"), f->AmplitudeWave);
    radius = f->RadiusWave;
    amplitude = f->AmplitudeWave;
  }
  Step(2);  // past its second
  EXPECT_FALSE(f->isShockWaving);
  // Ending the wave puts the target time back to 2, which is neither the 1 of the finished wave
  // nor the 3 of the dropped one.
  EXPECT_FLOAT_EQ(f->TimeWave_target, 2);
  Step();
  EXPECT_FLOAT_EQ(f->material()->GetFloat("_Radius"), 0);
  EXPECT_FLOAT_EQ(f->material()->GetFloat("_Amplitude"), 0);
  f->StartShockWave({0, 0, 10}, 1, 1, 1);
  EXPECT_TRUE(f->isShockWaving);
}

TEST_F(LookupFilterTest, AWaveStartedBeforeTheStartUpFindsTheCameraOfItsObject) {
  Nadir_LookupFilter* f = Effect();
  // No Step() has run, so the call has to look up the camera itself. The point lies off screen,
  // and the centre's y of 0 instead of the resting 0.5 shows that the camera was really used to
  // place it.
  f->StartShockWave({100, 0, 50}, 1, 1, 1);
  EXPECT_EQ(f->thiscamera.get(), cam);
  EXPECT_FLOAT_EQ(f->VectorCenterWave.y, 0);
}

// ------------------------------------------------------------------ tilt: motion blur, assault

TEST_F(LookupFilterTest, SlowMotionSwitchesTheMotionBlurAndTiltsTheImage) {
  Nadir_LookupFilter* f = Effect();
  MotionBlur* blur = f->gameObject()->AddComponent<MotionBlur>();
  // The blur starts switched off, so finding it on after the frame can only be the effect's doing.
  blur->setEnabled(false);
  f->motionblureffect = blur;
  Step();
  f->isMotionBlur = true;
  DrawFrame();
  EXPECT_TRUE(blur->enabled());
  EXPECT_FLOAT_EQ(f->material()->GetFloat("_TiltFactor"), 0.25f);
  f->isMotionBlur = false;
  DrawFrame();
  EXPECT_FALSE(blur->enabled());
  EXPECT_FLOAT_EQ(f->material()->GetFloat("_TiltFactor"), 0);
  // At low quality the blur is left as it is.
  f->isLow = true;
  f->isMotionBlur = true;
  DrawFrame();
  EXPECT_FALSE(blur->enabled());
  EXPECT_FLOAT_EQ(f->material()->GetFloat("_TiltFactor"), 0.25f);
}

TEST_F(LookupFilterTest, TheFrontAssaultRampTiltsTheImageInOverASecondAndOutOverAnother) {
  SetFrameRate(10);
  Nadir_LookupFilter* f = Effect();
  Step();
  f->DeActivateFrontAssault();  // off already: nothing
  EXPECT_FALSE(f->modeFrontAssault);
  f->ActivateFrontAssault();
  Step(5);
  EXPECT_NEAR(f->material()->GetFloat("_TiltFactor"), 0.5f, 1e-4);
  f->ActivateFrontAssault();  // on already: the ramp goes on
  // Five frames gave 0.5 and ten more would add up to 1.5, but the ramp stops at 1.
  Step(10);
  EXPECT_FLOAT_EQ(f->material()->GetFloat("_TiltFactor"), 1);
  f->DeActivateFrontAssault();
  Step(3);
  EXPECT_NEAR(f->material()->GetFloat("_TiltFactor"), 0.7f, 1e-4);
  // Slow motion meanwhile keeps at least its own tilt.
  f->isMotionBlur = true;
  // Nine frames into the way out, the ramp itself is down to 0.1. The tilt sent is the larger of
  // the ramp and the 0.25 of slow motion, so 0.25 wins.
  Step(6);
  EXPECT_NEAR(f->material()->GetFloat("_TiltFactor"), 0.25f, 1e-4);
  EXPECT_TRUE(f->modeFrontAssault);
  f->isMotionBlur = false;
  // The mode flag stays set during the whole way out and clears only when the ramp has run down,
  // here 11 frames after the deactivation.
  Step(2);
  EXPECT_FALSE(f->modeFrontAssault);
  EXPECT_FLOAT_EQ(f->material()->GetFloat("_TiltFactor"), 0);
}

// ------------------------------------------------------------------ sun glare

TEST_F(LookupFilterTest, TheSunGlareFadesAtTheEdgesDimsOffCentreAndHidesBehindWalls) {
  // Visibility falls by 2 for each viewport unit beyond an edge and stops at 0. At the left and
  // bottom it falls from the edge itself: -0.3 gives 1 - 0.6 = 0.4. At the right and top it starts
  // 0.2 further out: 1.3 gives 1 - 2 * 0.1 = 0.8, and 1.1 is still 1.
  struct {
    const char* name;
    Vector3 viewport;  // where the sun stands; z < 0 behind the camera
    bool wall;
    // The centre factor is 1 - 1.25 * (offset from the middle - 0.2), kept between 0.25 and 1. At
    // x = 1.1 the offset is 0.6, giving 1 - 1.25 * 0.4 = 0.5. In the two lower-corner rows the
    // vertical offset counts even where the horizontal one is larger: (0.9, 0.2) uses 0.3, not
    // 0.4.
    float visibility, centre;
  } const cases[] = {
      {"Centre", {0.5f, 0.5f, 30}, false, 1, 1},
      {"JustOutsideTheRightEdge", {1.1f, 0.5f, 30}, false, 1, 1 - 1.25f * 0.4f},
      {"FadingRight", {1.3f, 0.5f, 30}, false, 0.8f, 0.25f},
      {"FadingLeft", {-0.3f, 0.5f, 30}, false, 0.4f, 0.25f},
      {"FadingTop", {0.5f, 1.35f, 30}, false, 0.7f, 0.25f},
      {"FadingBottom", {0.5f, -0.25f, 30}, false, 0.5f, 1 - 1.25f * 0.55f},
      {"FarOutRight", {1.8f, 0.5f, 30}, false, 0, 0.25f},
      {"LowerCornerVerticalRuleLower", {0.8f, 0.05f, 30}, false, 1, 1 - 1.25f * 0.25f},
      {"LowerCornerVerticalRuleHigher", {0.9f, 0.2f, 30}, false, 1, 1 - 1.25f * 0.1f},
      {"BehindTheCamera", {0.5f, 0.5f, -30}, false, 0, 1},
      {"BehindAWall", {0.5f, 0.5f, 30}, true, 0, 1},
      {"BehindAWallJustOutsideTheRightEdge", {1.1f, 0.5f, 30}, true, 0, 1 - 1.25f * 0.4f},
      {"BehindAWallFadingRight", {1.3f, 0.5f, 30}, true, 0, 0.25f},
  };
  Nadir_LookupFilter* f = Effect();
  engine::GameObject* sun = engine::GameObject::Create("refSun");
  f->positionRefSun = sun;
  f->sunMask = engine::LayerMask::FromLayers({9});
  engine::GameObject* wall = engine::GameObject::Create("wall");
  // The wall is wide enough to cut the line to the sun for the off-screen positions as well. It
  // never moves; each case puts it on the masked layer 9 or takes it off.
  wall->AddComponent<engine::BoxCollider>()->setSize({400, 400, 1});
  wall->transform()->setPosition({0, 0, 10});
  // A collider of another layer never hides the sun.
  engine::GameObject* glass = engine::GameObject::Create("glass");
  glass->AddComponent<engine::BoxCollider>()->setSize({400, 400, 1});
  glass->transform()->setPosition({0, 0, 5});
  Step();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The point is always worked out in front of the camera and then mirrored in z for the case
    // behind it. This relies on the camera standing at the origin and looking along +Z.
    Vector3 at = cam->ViewportToWorldPoint({c.viewport.x, c.viewport.y, std::abs(c.viewport.z)});
    if (c.viewport.z < 0) at.z = -at.z;
    sun->transform()->setPosition(at);
    wall->setLayer(c.wall ? 9 : 0);
    DrawFrame();
    const Vector4 sent = f->material()->GetVector("_SunPos");
    EXPECT_EQ(sent, f->positionSun);
    if (c.viewport.z > 0) {
      EXPECT_NEAR(sent.x, c.viewport.x, 1e-4);
      EXPECT_NEAR(sent.y, c.viewport.y, 1e-4);
    }
    EXPECT_NEAR(sent.z, c.visibility, 1e-4);
    EXPECT_NEAR(sent.w, c.centre, 1e-4);
  }
}

TEST_F(LookupFilterTest, AnInactiveCameraSeesNoSun) {
  Nadir_LookupFilter* f = Effect();
  engine::GameObject* sun = engine::GameObject::Create("refSun");
  sun->transform()->setPosition({0, 0, 30});
  f->positionRefSun = sun;
  Step();
  cam->setEnabled(false);
  // A disabled camera draws nothing in a frame, so the callback is called directly. The sun stands
  // straight ahead and would otherwise be fully visible at the centre. Instead the position stays
  // at (0, 0), whose offset of 0.5 from the middle gives the factor 1 - 1.25 * (0.5 - 0.2) =
  // 0.625.
  f->OnRenderImage(nullptr, nullptr);  // as a camera drawing into a texture would ask
  EXPECT_EQ(f->positionSun, Vector4(0, 0, 0, 1 - 1.25f * 0.3f));
}

// ------------------------------------------------------------------ in the chapter-1 level

TEST_F(LookupFilterTest, InTheFirstMissionThePlayerCameraDrawsThroughTheEffectAndAKillFlashesIt) {
  Centinelas::mission_load = "mission_1";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  RunFor(0.1);
  SceneController* c = SceneController::_instance;
  ASSERT_NE(c, nullptr);
  Nadir_LookupFilter* f = c->mymegafilter.get();
  ASSERT_NE(f, nullptr);
  engine::Camera* playerCam = CameraPlayerLinks::_instance->CamaraPlayerLocal_cam.get();
  ASSERT_EQ(f->thiscamera.get(), playerCam);
  ASSERT_TRUE(f->enabled());

  const engine::BlitRecord blit = DrawFrame();
  ASSERT_NE(f->material(), nullptr);
  EXPECT_EQ(blit.material, f->material());
  // This is the pass rule for full quality with a depth buffer that is not reversed: 0 for exactly
  // Depth, 2 for any other mode.
  EXPECT_EQ(blit.pass, playerCam->depthTextureMode == engine::DepthTextureDepth ? 0 : 2);
  EXPECT_NE(f->material()->GetTexture("_LookupTex"), nullptr);
  EXPECT_NE(f->material()->GetTexture("_SunTex"), nullptr);

  // A soldier's death flashes the screen.
  ASSERT_FALSE(c->map_enemies.empty());
  c->poolEnemies->SetActive(true);
  EnemyController* e = c->map_enemies.front().get();
  e->isActivo = true;
  engine::Transform* chest = e->Spine2.get();
  e->ApplyDamage(e->damage_objetive * 2, 1, Vector3::forward(), chest, chest->position(),
                 EnemyBodyParameter::pecho, true);
  // If the soldier survived the hit, the flash checks below would say nothing about kills, so the
  // test stops here.
  ASSERT_TRUE(e->isDead);
  EXPECT_TRUE(f->fogonazoActivo);
  EXPECT_TRUE(f->fogonazoBloomActivo);
  // A flash starts from zero, so a few frames have to pass before its value shows in the material.
  Step(3);
  EXPECT_GT(f->material()->GetFloat("_AmountEffect"), 0);
  // 0.42 is the resting bloom intensity seen in the restart test above; a larger w means the bloom
  // flash has reached the shader.
  EXPECT_GT(f->material()->GetVector("_Parameter").w, 0.42f);
}

TEST_F(LookupFilterTest, TheDroneOverTheChapterOneYardHovers) {
  Centinelas::mission_load = "mission_1";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  engine::GameObject* drone = engine::GameObject::Find("HoverDroneProp");
  ASSERT_NE(drone, nullptr);
  const Vector3 start = drone->transform()->position();
  RunFor(0.4);
  EXPECT_EQ(drone->transform()->position(), start);  // not yet activated
  // Both extremes start at the resting height, so they cover it even if the drone only ever moves
  // one way. The checks allow no sinking below the start and a rise of at most 0.8, while the
  // minimum spread of 0.05 rules out a drone that never moves.
  float low = start.y, high = start.y;
  for (int i = 0; i < 600; ++i) {
    Step();
    low = std::min(low, drone->transform()->position().y);
    high = std::max(high, drone->transform()->position().y);
  }
  EXPECT_GE(low, start.y - 1e-3f);
  EXPECT_LE(high, start.y + 0.8f);
  EXPECT_GT(high - low, 0.05f);
}

}  // namespace
