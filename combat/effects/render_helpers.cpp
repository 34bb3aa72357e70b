/*
 * Small camera, texture and material helpers, each working on its own. The larger ones create a
 * render texture in Start, point a camera at it and take the camera off it again in OnDestroy
 * through Detach. GenerateDepthTexture2 adds a manual render per frame whose result goes to global
 * shader values, so it is not tied to one material. BrokenScreen shares one static material among
 * its copies, and others fit objects to the screen or keep camera settings in step.
 */
#include "combat/effects/render_helpers.h"

#include <algorithm>
#include <cmath>

#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/math/random.h"
#include "engine/platform/screen.h"
#include "engine/platform/system_info.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/resources/texture.h"

namespace {

using engine::Vector3;

// A camera that still renders into `rt` stops doing so.
void Detach(engine::Camera* cam, const engine::RenderTexture* rt) {
  // Cameras are given the texture as a raw pointer, so it has to be taken back before the texture
  // goes. The comparison leaves a camera alone that has since been given another target.
  if (cam && rt && cam->target() == rt) cam->setTargetTexture(nullptr);
}

// Exists for its initializer, which registers the hook at program start. The shared material is
// static, so without the hook it would be kept across a runtime reset.
const bool kBrokenScreenReset = [] {
  engine::Runtime::AddResetHook([] { BrokenScreen::brokenMaterial.reset(); });
  return true;
}();

}  // namespace

// ------------------------------------------------------------------ shadow map

GenerateDepthTexture2::GenerateDepthTexture2()
    : bias_(engine::Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) *
            engine::Matrix4x4::Scale({0.5f, 0.5f, 0.5f})) {}
GenerateDepthTexture2::~GenerateDepthTexture2() = default;

void GenerateDepthTexture2::Start() {
  engine::Shader::EnableKeyword("HARD_SHADOW");
  engine::Shader::DisableKeyword("SOFT_SHADOW_2x2");
  engine::Shader::DisableKeyword("SOFT_SHADOW_4Samples");
  engine::Shader::DisableKeyword("SOFT_SHADOW_4x4");
  engine::Camera* cam = depthCamera.get();
  if (!cam) return;
  cam->clearFlags = engine::CameraClearFlags::SolidColor;
  cam->backgroundColor = engine::Color::white();
  depthTexture_ = std::make_shared<engine::RenderTexture>(TextureSize, TextureSize, 16,
                                                          engine::RenderTextureFormat::ARGB32);
  depthTexture_->filterMode = engine::FilterMode::Point;
  depthTexture_->Create();
  cam->setTargetTexture(depthTexture_.get());
  cam->SetReplacementShader(shader.empty() ? nullptr : engine::Shader::Find(shader), "");
  // Switched off so that it draws just when LateUpdate calls Render, not a second time with the
  // scene's cameras.
  cam->setEnabled(false);
}

// The settings are reread every frame, except that the texture keeps the size it got in Start.
// Size and Far have to be set before Render and before the matrices are read, because the
// projection depends on both.
void GenerateDepthTexture2::LateUpdate() {
  engine::Camera* cam = depthCamera.get();
  if (!cam || !depthTexture_) return;
  cam->cullingMask = casterLayer;
  cam->orthographicSize = Size;
  cam->farClipPlane = Far;
  cam->Render();
  const engine::Matrix4x4 view = cam->worldToCameraMatrix();
  // Applied right to left: world to view, view to clip, then the bias, which takes -1..1 to 0..1
  // by x 0.5 + 0.5, so -1 gives 0, 0 gives 0.5 and 1 gives 1.
  engine::Shader::SetGlobalMatrix("_depthVPBias", bias_ * cam->projectionMatrix() * view);
  engine::Shader::SetGlobalMatrix("_depthV", view);
  engine::Shader::SetGlobalRenderTexture("_kkShadowMap", depthTexture_);
  engine::Shader::SetGlobalFloat("_bias", Bias);
  engine::Shader::SetGlobalFloat("_strength", 1 - Strength);
  // The size of one texel in texture coordinates: 1/1024 for a size of 1024. TextureSize and Far
  // must not be 0, since both are divided by.
  engine::Shader::SetGlobalFloat("_texmapScale", 1.0f / static_cast<float>(TextureSize));
  engine::Shader::SetGlobalFloat("_farplaneScale", 1.0f / Far);
}

void GenerateDepthTexture2::OnDestroy() {
  if (!depthTexture_) return;
  // Detached first, so the camera does not point at a released texture; the empty pointer then
  // makes LateUpdate return early.
  Detach(depthCamera.get(), depthTexture_.get());
  depthTexture_->Release();
  depthTexture_.reset();
}

void GenerateDepthTexture2::describe(engine::TypeBuilder<GenerateDepthTexture2>& t) {
  using G = GenerateDepthTexture2;
  t.field("depthCamera", &G::depthCamera)
      .field("casterLayer", &G::casterLayer)
      .field("shader", &G::shader)
      .field("Far", &G::Far)
      .field("Size", &G::Size)
      .field("TextureSize", &G::TextureSize)
      .field("Bias", &G::Bias)
      .field("Strength", &G::Strength);
}
ENGINE_TYPE(GenerateDepthTexture2);

// ------------------------------------------------------------------ depth textures

void CameraDepthMode::Apply(bool on) {
  engine::Camera* cam = GetComponent<engine::Camera>();
  if (!cam) return;
  cam->depthTextureMode = on ? engine::DepthTextureDepth : engine::DepthTextureNone;
  engine::Shader::SetGlobalFloat(
      "_Forward", cam->actualRenderingPath() == engine::RenderingPath::Forward ? 1.0f : 0.0f);
}
void CameraDepthMode::Start() {
  Apply(true);
}
// OnDisable turned the depth texture off, so every enabling has to ask for it again.
void CameraDepthMode::OnEnable() {
  Apply(true);
}
void CameraDepthMode::OnDisable() {
  Apply(false);
}
void CameraDepthMode::describe(engine::TypeBuilder<CameraDepthMode>&) {}
ENGINE_TYPE(CameraDepthMode);

CameraDepthTex::CameraDepthTex() = default;
CameraDepthTex::~CameraDepthTex() = default;

// Built on first use and kept. A shader that is not found is not remembered, so the next call
// looks again.
engine::Material* CameraDepthTex::material() {
  if (!material_) {
    std::shared_ptr<engine::Shader> s = shader.empty() ? nullptr : engine::Shader::Find(shader);
    if (!s) return nullptr;
    material_ = std::make_unique<engine::Material>(std::move(s));
  }
  return material_.get();
}

void CameraDepthTex::Start() {
  if (!engine::SystemInfo::supportsImageEffects()) {
    setEnabled(false);
    return;
  }
  std::shared_ptr<engine::Shader> s = shader.empty() ? nullptr : engine::Shader::Find(shader);
  if (!s || !s->isSupported()) setEnabled(false);
  // Reached even when the shader check has just disabled this component, so the depth camera still
  // gets its depth texture.
  if (engine::Camera* cam = depthcam.get()) cam->depthTextureMode = engine::DepthTextureDepth;
}

void CameraDepthTex::OnRenderImage(engine::RenderTexture* source,
                                   engine::RenderTexture* destination) {
  engine::Material* m = material();
  if (!m) {
    // Without a material the image is copied unchanged, since the destination would otherwise stay
    // unwritten.
    engine::Graphics::Blit(source, destination);
    return;
  }
  engine::Graphics::Blit(source, destination, m, 0);
}

void CameraDepthTex::describe(engine::TypeBuilder<CameraDepthTex>& t) {
  t.field("depthcam", &CameraDepthTex::depthcam).field("shader", &CameraDepthTex::shader);
}
ENGINE_TYPE(CameraDepthTex);

void CameraRenderWithShader::OnRenderImage(engine::RenderTexture* source,
                                           engine::RenderTexture* destination) {
  engine::Graphics::Blit(source, destination);
}
void CameraRenderWithShader::describe(engine::TypeBuilder<CameraRenderWithShader>&) {}
ENGINE_TYPE(CameraRenderWithShader);

void CameraPreRenderTexture::describe(engine::TypeBuilder<CameraPreRenderTexture>&) {}
ENGINE_TYPE(CameraPreRenderTexture);

// ------------------------------------------------------------------ render into a texture

CreateRenderTexture::CreateRenderTexture() = default;
CreateRenderTexture::~CreateRenderTexture() = default;

void CreateRenderTexture::Start() {
  // A setting of 1, also the default, halves both sides: 1920 x 1080 becomes 960 x 540. The lower
  // bound kMinSide covers very small screens.
  const int divisor = SavedData::LoadInt("LevelGraphics", 1) == 1 ? 2 : 1;
  const int w = std::max(kMinSide, engine::Screen::width() / divisor);
  const int h = std::max(kMinSide, engine::Screen::height() / divisor);
  depthrendertexture = std::make_shared<engine::RenderTexture>(w, h, 16);
  depthrendertexture->Create();
  if (engine::Camera* cam = CamaraRender.get()) cam->setTargetTexture(depthrendertexture.get());
  if (engine::Material* m = MaterialRender.get())
    m->SetRenderTexture("_MainTex", depthrendertexture);
}

void CreateRenderTexture::OnDestroy() {
  Detach(CamaraRender.get(), depthrendertexture.get());
}

void CreateRenderTexture::describe(engine::TypeBuilder<CreateRenderTexture>& t) {
  t.field("CamaraRender", &CreateRenderTexture::CamaraRender)
      .field("MaterialRender", &CreateRenderTexture::MaterialRender);
}
ENGINE_TYPE(CreateRenderTexture);

ScreenshotCamera::ScreenshotCamera() = default;
ScreenshotCamera::~ScreenshotCamera() = default;

void ScreenshotCamera::Start() {
  // Replaces a configured camera with the one on the same object.
  AttachedCamera = GetComponent<engine::Camera>();
  material_ = std::make_unique<engine::Material>(
      engine::Shader::Find(PPShader.empty() ? std::string(kDefaultShader) : PPShader));
  const int w = engine::Screen::width(), h = engine::Screen::height();
  target_ = std::make_shared<engine::RenderTexture>(w, h, 16, engine::RenderTextureFormat::ARGB32);
  target_->Create();
  if (engine::Camera* cam = AttachedCamera.get()) cam->setTargetTexture(target_.get());
  screenshot = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGBA32, false);
}

void ScreenshotCamera::OnPostRender() {
  if (!target_ || !screenshot) return;
  // The effect is drawn first, then read back; Apply comes last, as pixels read into the texture
  // take effect with it.
  engine::Graphics::Blit(target_.get(), engine::RenderTexture::active(), material_.get());
  screenshot->ReadPixels(
      engine::Rect(0, 0, static_cast<float>(target_->width), static_cast<float>(target_->height)),
      0, 0);
  screenshot->Apply();
}

void ScreenshotCamera::OnDestroy() {
  Detach(AttachedCamera.get(), target_.get());
}

void ScreenshotCamera::describe(engine::TypeBuilder<ScreenshotCamera>& t) {
  t.field("AttachedCamera", &ScreenshotCamera::AttachedCamera)
      .field("PPShader", &ScreenshotCamera::PPShader);
}
ENGINE_TYPE(ScreenshotCamera);

// ------------------------------------------------------------------ broken screens

std::shared_ptr<engine::Material> BrokenScreen::brokenMaterial;

void BrokenScreen::Start() {
  engine::Renderer* r = GetComponent<engine::Renderer>();
  if (!r) return;
  // The first screen to start supplies the material, and later ones take it over in place of their
  // own.
  if (!brokenMaterial && !r->sharedMaterialRefs.empty()) {
    const auto& ref = r->sharedMaterialRefs.front();
    brokenMaterial = std::shared_ptr<engine::Material>(ref.holder(), ref.get());
  }
  if (brokenMaterial) r->setSharedMaterial(brokenMaterial);
}

void BrokenScreen::OnWillRenderObject() {
  if (!brokenMaterial) return;
  engine::Vector2 offset = brokenMaterial->GetTextureOffset("_MainTex");
  // Each call shifts the one shared material, so all screens using it jump together: three calls
  // add between 3 and 6 in total.
  offset.x += engine::Random::Range(1.0f, 2.0f);
  brokenMaterial->SetTextureOffset("_MainTex", offset);
}

void BrokenScreen::describe(engine::TypeBuilder<BrokenScreen>&) {}
ENGINE_TYPE(BrokenScreen);

// ------------------------------------------------------------------ screen fitting

void AdjustScreen::Start() {
  if (!CameraUI) {
    // The alternative name counts when the first is empty, not when the first finds nothing.
    const std::string& name = CameraUIString.empty() ? AlternativeCameraUIString : CameraUIString;
    engine::GameObject* go = name.empty() ? nullptr : engine::GameObject::Find(name);
    if (go) CameraUI = go->GetComponent<engine::Camera>();
  }
  engine::Camera* cam = CameraUI.get();
  if (!cam) return;
  engine::Transform* t = transform();
  // Taken along world z, so it equals the viewing depth for a camera that looks along +z: an
  // object at 15 and a camera at -10 give 25.
  distancefromCam = t->position().z - cam->transform()->position().z;
  t->setPosition(cam->ViewportToWorldPoint({0.5f, 0.5f, distancefromCam}));
  engine::Bounds box;
  box.SetMinMax(Vector3::Min(cam->ViewportToWorldPoint({0, 0, distancefromCam}),
                             cam->ViewportToWorldPoint({1, 1, distancefromCam})),
                Vector3::Max(cam->ViewportToWorldPoint({0, 0, distancefromCam}),
                             cam->ViewportToWorldPoint({1, 1, distancefromCam})));
  // A margin of 5 percent: a view of 16 x 9 gives 16.8 x 9.45. It fills the view for a mesh one
  // unit wide and high under an unscaled parent.
  t->setLocalScale(box.size() * 1.05f);
  if (engine::MeshFilter* filter = GetComponent<engine::MeshFilter>())
    if (engine::Mesh* mesh = filter->mesh()) mesh->RecalculateBounds();
}

void AdjustScreen::describe(engine::TypeBuilder<AdjustScreen>& t) {
  t.field("CameraUI", &AdjustScreen::CameraUI)
      .field("CameraUIString", &AdjustScreen::CameraUIString)
      .field("AlternativeCameraUIString", &AdjustScreen::AlternativeCameraUIString);
}
ENGINE_TYPE(AdjustScreen);

// Measured once: at 1920 pixels a multiplier of 0.01 gives a width scale of 19.2.
void AdjustCamDamage::Start() {
  transform()->setLocalScale({static_cast<float>(engine::Screen::width()) * multiplier_width,
                              static_cast<float>(engine::Screen::height()) * multiplier_height, 1});
}

void AdjustCamDamage::describe(engine::TypeBuilder<AdjustCamDamage>& t) {
  t.field("multiplier_width", &AdjustCamDamage::multiplier_width)
      .field("multiplier_height", &AdjustCamDamage::multiplier_height);
}
ENGINE_TYPE(AdjustCamDamage);

// ------------------------------------------------------------------ flare camera

void FlareOverCam::Start() {
  mycam = GetComponent<engine::Camera>();
}

// Runs late, after cameras changed in Update. Just the camera component is switched, not this one,
// so the copying goes on while the main camera is off and turns the own camera back on later.
void FlareOverCam::LateUpdate() {
  engine::Camera* main = CameraToSync.get();
  engine::Camera* own = mycam.get();
  if (!main || !own) return;
  own->setEnabled(main->enabled());
  own->fieldOfView = main->fieldOfView;
  own->rect = main->rect;
}

void FlareOverCam::describe(engine::TypeBuilder<FlareOverCam>& t) {
  t.field("CameraToSync", &FlareOverCam::CameraToSync).field("mycam", &FlareOverCam::mycam);
}
ENGINE_TYPE(FlareOverCam);
