#pragma once
// The smaller image effects of the game's cameras. Three vision filters tint and distort what a
// drone camera (Nadir_DroneVision), a mech cockpit (Nadir_MechVision) and a flashlight view
// (Nadir_FlashLightVision) see: each takes its shader by name whenever it is enabled, writes its
// settings into its material once when created and again at every image step, then draws the
// image through every pass of the shader. The mech's filter is added to the player camera by
// the mech ride; the others are placed on cameras of the levels. CC_AnalogTV adds scan lines and
// lens distortion, at high quality only. Nothing is drawn: the engine records the blits.

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/registry/asset_ref.h"
#include "platform/postfx/post_effects_base.h"

namespace engine {
class Material;
class RenderTexture;
class Texture2D;
}  // namespace engine

class Nadir_DroneVision : public PostEffectsBase {
 public:
  static constexpr const char* kShaderName = "Hidden/nadir/dronevision";

  float noiseAmount = 0.9f;
  float lumThreshold = 0.2f;
  float brightenFactor = 2;
  engine::Color visionColor{0, 1, 0, 1};
  float speed = 2;
  float thickness = 3;
  float luminance = 0.5f;
  float darkness = 0.75f;

  void OnEnable() override;
  // Writes the settings even while the shader is missing.
  void Start() override;
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

  static void describe(engine::TypeBuilder<Nadir_DroneVision>& t);

 private:
  void WriteProperties();
};

class Nadir_MechVision : public PostEffectsBase {
 public:
  static constexpr const char* kShaderName = "Hidden/nadir/mechvision";

  float noiseAmount = 0.9f;
  float lumThreshold = 0.2f;
  float brightenFactor = 1;
  engine::Color visionColor{0.3921f, 0.8706f, 1, 1};
  float speed = 2;
  float thickness = 3;
  float luminance = 0.5f;
  float darkness = 2;
  engine::AssetRef<engine::Texture2D> Mask;

  void OnEnable() override;
  // Writes the settings only when the shader is there.
  void Start() override;
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

  static void describe(engine::TypeBuilder<Nadir_MechVision>& t);

 private:
  void WriteProperties();
};

class Nadir_FlashLightVision : public PostEffectsBase {
 public:
  static constexpr const char* kShaderName = "Hidden/nadir/flashlightvision";

  float luminance = 0.5f;
  engine::AssetRef<engine::Texture2D> Mask;
  float DepthLevel = -0.7f;
  float DepthProfundidad = 5.47f;
  float DepthFogMultiplier = 1.33f;
  engine::AssetRef<engine::Texture2D> NoiseParpadeo;  // the flicker noise

  void OnEnable() override;
  // Its camera renders a depth texture (depth only); the settings are written only when the
  // shader is there.
  void Start() override;
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

  static void describe(engine::TypeBuilder<Nadir_FlashLightVision>& t);

 private:
  void WriteProperties();
};

class CC_AnalogTV : public engine::Behaviour {
 public:
  CC_AnalogTV();
  ~CC_AnalogTV() override;

  std::string shader;  // the shader's name
  float scanlinesIntensity = 2;
  engine::AssetRef<engine::Texture2D> scanlineTexture;
  float distortion = 0.2f;
  float cubicDistortion = 0.6f;
  float scale = 0.8f;

  // Made from `shader` on first use; nullptr while the shader is missing.
  engine::Material* material();

  // Turns itself off unless the saved "LevelGraphics" is 0 (high quality; 0 when absent).
  void Start() override;
  // Pass 0; the image is copied unchanged while the shader is missing.
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

  static void describe(engine::TypeBuilder<CC_AnalogTV>& t);

 private:
  std::unique_ptr<engine::Material> _material;
};
