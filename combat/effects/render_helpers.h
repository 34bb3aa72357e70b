#pragma once
// Render helpers of the levels and menus. GenerateDepthTexture2 renders the shadow-map camera
// (a depth view of the shadow casters) once a frame for the game's own shadow shaders and
// publishes its matrices and texture as global shader values. The others ask cameras for depth
// textures (CameraDepthMode, CameraDepthTex), render a camera into a texture a material shows
// (CreateRenderTexture, smaller at medium quality), keep a copy of a camera's image
// (ScreenshotCamera), make every broken screen flicker together (BrokenScreen), fit a quad to the
// view or an overlay to the screen (AdjustScreen, AdjustCamDamage) and keep a flare camera in
// step with its main camera (FlareOverCam). Nothing is drawn: the engine records renders and
// blits.

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/layer_mask.h"
#include "engine/math/matrix4x4.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class Camera;
class Material;
class Renderer;
class RenderTexture;
class Texture2D;
}  // namespace engine

class GenerateDepthTexture2 : public engine::Behaviour {
 public:
  GenerateDepthTexture2();
  ~GenerateDepthTexture2() override;

  engine::Ref<engine::Camera> depthCamera;
  engine::LayerMask casterLayer;
  std::string shader;  // the replacement shader's name
  float Far = 100;
  float Size = 10;  // orthographic size of the depth view
  int TextureSize = 512;
  float Bias = 0;
  float Strength = 0;

  // The camera clears to white and renders, only on request, into a square depth target with
  // the replacement shader; hard shadows are switched on.
  void Start() override;
  // Renders the casters and publishes the shadow values.
  void LateUpdate() override;
  void OnDestroy() override;

  // Maps clip space (-1..1) to texture space (0..1).
  const engine::Matrix4x4& biasMatrix() const { return bias_; }
  engine::RenderTexture* depthTexture() const { return depthTexture_.get(); }

  static void describe(engine::TypeBuilder<GenerateDepthTexture2>& t);

 private:
  engine::Matrix4x4 bias_;
  std::shared_ptr<engine::RenderTexture> depthTexture_;
};

// Its camera renders a depth texture while it is on; "_Forward" tells the shaders whether the
// camera renders on the forward path.
class CameraDepthMode : public engine::Behaviour {
 public:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  static void describe(engine::TypeBuilder<CameraDepthMode>& t);

 private:
  void Apply(bool on);
};

// Draws its camera's image through its shader (pass 0) and makes `depthcam` render depth.
class CameraDepthTex : public engine::Behaviour {
 public:
  CameraDepthTex();
  ~CameraDepthTex() override;

  engine::Ref<engine::Camera> depthcam;
  std::string shader;  // the shader's name

  engine::Material* material();  // nullptr while the shader is missing
  void Start() override;
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;
  static void describe(engine::TypeBuilder<CameraDepthTex>& t);

 private:
  std::unique_ptr<engine::Material> material_;
};

// Copies its camera's image unchanged.
class CameraRenderWithShader : public engine::Behaviour {
 public:
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;
  static void describe(engine::TypeBuilder<CameraRenderWithShader>& t);
};

// A marker the levels carry on cameras that render into textures; it does nothing.
class CameraPreRenderTexture : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<CameraPreRenderTexture>& t);
};

class CreateRenderTexture : public engine::Behaviour {
 public:
  CreateRenderTexture();
  ~CreateRenderTexture() override;

  static constexpr int kMinSide = 256;

  engine::Ref<engine::Camera> CamaraRender;
  engine::AssetRef<engine::Material> MaterialRender;  // shows the texture as "_MainTex"
  std::shared_ptr<engine::RenderTexture> depthrendertexture;

  // A screen-sized target (half size at medium quality; "LevelGraphics" 1 when absent), never
  // below kMinSide a side, with a 16-bit depth buffer.
  void Start() override;
  // The camera stops rendering into the texture that goes with this object.
  void OnDestroy() override;
  static void describe(engine::TypeBuilder<CreateRenderTexture>& t);
};

class ScreenshotCamera : public engine::Behaviour {
 public:
  static constexpr const char* kDefaultShader = "Hidden/Clear Alpha 2";

  ScreenshotCamera();
  ~ScreenshotCamera() override;

  engine::Ref<engine::Camera> AttachedCamera;
  std::string PPShader;  // the shader's name; kDefaultShader when empty
  std::shared_ptr<engine::Texture2D> screenshot;

  engine::Material* material() const { return material_.get(); }
  engine::RenderTexture* renderTarget() const { return target_.get(); }

  // The camera of this object renders into a screen-sized target.
  void Start() override;
  // Draws the target through the material into the current target and reads it all back into
  // `screenshot`.
  void OnPostRender() override;
  void OnDestroy() override;
  static void describe(engine::TypeBuilder<ScreenshotCamera>& t);

 private:
  std::unique_ptr<engine::Material> material_;
  std::shared_ptr<engine::RenderTexture> target_;
};

// Every broken screen shows one material, made from the first one's and kept for the run; each
// time a broken screen is about to be drawn, the material's main texture slides right by 1 to 2.
class BrokenScreen : public engine::Behaviour {
 public:
  static std::shared_ptr<engine::Material> brokenMaterial;

  void Start() override;
  void OnWillRenderObject() override;
  static void describe(engine::TypeBuilder<BrokenScreen>& t);
};

// Puts its quad at the centre of a UI camera's view, at the distance it stands from the camera,
// scaled to cover the view with 5 % to spare.
class AdjustScreen : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> CameraUI;
  std::string CameraUIString;             // the camera's object, when CameraUI is unset
  std::string AlternativeCameraUIString;  // ... when CameraUIString is empty as well
  float distancefromCam = 0;

  void Start() override;
  static void describe(engine::TypeBuilder<AdjustScreen>& t);
};

// Scales its object to the screen size times the multipliers.
class AdjustCamDamage : public engine::Behaviour {
 public:
  float multiplier_width = 1;
  float multiplier_height = 1;

  void Start() override;
  static void describe(engine::TypeBuilder<AdjustCamDamage>& t);
};

// The camera of its object (the one the lens flares draw on) follows CameraToSync's enabled
// state, field of view and viewport after every frame's updates.
class FlareOverCam : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> CameraToSync;
  engine::Ref<engine::Camera> mycam;

  void Start() override;
  void LateUpdate() override;
  static void describe(engine::TypeBuilder<FlareOverCam>& t);
};
