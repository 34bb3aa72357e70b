/*
 * Copies the effects' tunable fields into material properties and sends the camera image through
 * that material. In the vision filters the engine's callbacks set the order: OnEnable finds the
 * shader, Start makes the first write, and OnRenderImage writes again before the base class's
 * Draw, which is how a field changed during play reaches the next image. CC_AnalogTV stands apart
 * from that base: it builds and owns its material on demand and issues its own blits. The describe
 * functions list the fields by name for the engine's type registry.
 */
#include "combat/effects/vision_filters.h"

#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/resources/texture.h"

namespace {

// Uses shared_ptr's aliasing constructor: the result points at the texture but shares the
// reference count of the ref's holder. A new shared_ptr made from the raw pointer would start a
// second count and delete the texture twice.
std::shared_ptr<engine::Texture2D> Shared(const engine::AssetRef<engine::Texture2D>& ref) {
  return std::shared_ptr<engine::Texture2D>(ref.holder(), ref.get());
}

engine::Vector4 AsVector(const engine::Color& c) {
  return {c.r, c.g, c.b, c.a};
}

// The settings the drone and the mech filters share.
template <class F>
void WriteVision(engine::Material* m, const F& f) {
  // F is matched by member names alone, since the two filters declare these fields separately.
  // Renaming one of them in either class stops this template from compiling.
  m->SetFloat("_NoiseAmount", f.noiseAmount);
  m->SetFloat("_LumThreshold", f.lumThreshold);
  m->SetFloat("_BrightenFactor", f.brightenFactor);
  m->SetVector("_VisionColor", AsVector(f.visionColor));
  m->SetFloat("_Speed", f.speed);
  m->SetFloat("_Thickness", f.thickness);
  m->SetFloat("_Luminance", f.luminance);
  m->SetFloat("_Darkness", f.darkness);
}

}  // namespace

// ------------------------------------------------------------------ drone

void Nadir_DroneVision::OnEnable() {
  // The lookup overwrites the current shader, so one assigned by hand lasts only until the next
  // enable.
  shader = engine::Shader::Find(kShaderName);
}

void Nadir_DroneVision::WriteProperties() {
  WriteVision(material(), *this);
}

void Nadir_DroneVision::Start() {
  // With no shader check here, this depends on material() returning a material even while the
  // shader is null.
  WriteProperties();
}

void Nadir_DroneVision::OnRenderImage(engine::RenderTexture* source,
                                      engine::RenderTexture* destination) {
  WriteProperties();
  Draw(source, destination);
}

void Nadir_DroneVision::describe(engine::TypeBuilder<Nadir_DroneVision>& t) {
  using F = Nadir_DroneVision;
  t.base<PostEffectsBase>()
      .field("noiseAmount", &F::noiseAmount)
      .field("lumThreshold", &F::lumThreshold)
      .field("brightenFactor", &F::brightenFactor)
      .field("visionColor", &F::visionColor)
      .field("speed", &F::speed)
      .field("thickness", &F::thickness)
      .field("luminance", &F::luminance)
      .field("darkness", &F::darkness);
}
ENGINE_TYPE(Nadir_DroneVision);

// ------------------------------------------------------------------ mech

void Nadir_MechVision::OnEnable() {
  shader = engine::Shader::Find(kShaderName);
}

void Nadir_MechVision::WriteProperties() {
  engine::Material* m = material();
  WriteVision(m, *this);
  // An unset Mask is passed on as a null pointer.
  m->SetTexture("_Mask", Shared(Mask));
}

void Nadir_MechVision::Start() {
  // When the shader is missing the material stays without these properties until the first image
  // step, which writes them without this check.
  if (shader) WriteProperties();
}

void Nadir_MechVision::OnRenderImage(engine::RenderTexture* source,
                                     engine::RenderTexture* destination) {
  WriteProperties();
  Draw(source, destination);
}

void Nadir_MechVision::describe(engine::TypeBuilder<Nadir_MechVision>& t) {
  using F = Nadir_MechVision;
  t.base<PostEffectsBase>()
      .field("noiseAmount", &F::noiseAmount)
      .field("lumThreshold", &F::lumThreshold)
      .field("brightenFactor", &F::brightenFactor)
      .field("visionColor", &F::visionColor)
      .field("speed", &F::speed)
      .field("thickness", &F::thickness)
      .field("luminance", &F::luminance)
      .field("darkness", &F::darkness)
      .field("Mask", &F::Mask);
}
ENGINE_TYPE(Nadir_MechVision);

// ------------------------------------------------------------------ flashlight

void Nadir_FlashLightVision::OnEnable() {
  shader = engine::Shader::Find(kShaderName);
}

void Nadir_FlashLightVision::WriteProperties() {
  engine::Material* m = material();
  m->SetFloat("_Luminance", luminance);
  m->SetTexture("_Mask", Shared(Mask));
  m->SetFloat("_DepthLevel", DepthLevel);
  m->SetFloat("_DepthProfundidad", DepthProfundidad);
  m->SetFloat("_DepthFogMultiplier", DepthFogMultiplier);
  // The one property here whose name does not follow its field, so search for both names when
  // changing it.
  m->SetTexture("_NoiseTex", Shared(NoiseParpadeo));
}

void Nadir_FlashLightVision::Start() {
  if (shader) WriteProperties();
  // Runs whether or not the shader was found. The mode is assigned, not combined, so a camera set
  // to depth and normals ends up with depth only.
  if (engine::Camera* cam = GetComponent<engine::Camera>())
    cam->depthTextureMode = engine::DepthTextureDepth;
}

void Nadir_FlashLightVision::OnRenderImage(engine::RenderTexture* source,
                                           engine::RenderTexture* destination) {
  WriteProperties();
  Draw(source, destination);
}

void Nadir_FlashLightVision::describe(engine::TypeBuilder<Nadir_FlashLightVision>& t) {
  using F = Nadir_FlashLightVision;
  t.base<PostEffectsBase>()
      .field("luminance", &F::luminance)
      .field("Mask", &F::Mask)
      .field("DepthLevel", &F::DepthLevel)
      .field("DepthProfundidad", &F::DepthProfundidad)
      .field("DepthFogMultiplier", &F::DepthFogMultiplier)
      .field("NoiseParpadeo", &F::NoiseParpadeo);
}
ENGINE_TYPE(Nadir_FlashLightVision);

// ------------------------------------------------------------------ analog TV

CC_AnalogTV::CC_AnalogTV() = default;
// Defined here, where Material is a complete type; the header only declares it, and destroying the
// unique_ptr needs the full definition.
CC_AnalogTV::~CC_AnalogTV() = default;

// A failed lookup is not remembered, so each call tries again until the shader is found. Once
// built, the material is kept, and changing `shader` afterwards has no effect.
engine::Material* CC_AnalogTV::material() {
  if (!_material) {
    std::shared_ptr<engine::Shader> s = shader.empty() ? nullptr : engine::Shader::Find(shader);
    if (!s) return nullptr;
    _material = std::make_unique<engine::Material>(std::move(s));
  }
  return _material.get();
}

void CC_AnalogTV::Start() {
  // A saved 1 or 2 switches the effect off. The level is read only here, so a change saved later
  // does not affect an effect that has already started.
  if (SavedData::LoadInt("LevelGraphics", 0) > 0) setEnabled(false);
}

void CC_AnalogTV::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
  engine::Material* m = material();
  if (!m) {
    // The image still has to be copied, or nothing here would fill the destination.
    engine::Graphics::Blit(source, destination);
    return;
  }
  m->SetFloat("_ScanlinesIntensity", scanlinesIntensity);
  m->SetTexture("_ScanlineTex", Shared(scanlineTexture));
  m->SetFloat("_Distortion", distortion);
  m->SetFloat("_CubicDistortion", cubicDistortion);
  m->SetFloat("_Scale", scale);
  // Names pass 0 explicitly, where the vision filters run every pass of their shader.
  engine::Graphics::Blit(source, destination, m, 0);
}

void CC_AnalogTV::describe(engine::TypeBuilder<CC_AnalogTV>& t) {
  t.field("shader", &CC_AnalogTV::shader)
      .field("scanlinesIntensity", &CC_AnalogTV::scanlinesIntensity)
      .field("scanlineTexture", &CC_AnalogTV::scanlineTexture)
      .field("distortion", &CC_AnalogTV::distortion)
      .field("cubicDistortion", &CC_AnalogTV::cubicDistortion)
      .field("scale", &CC_AnalogTV::scale);
}
ENGINE_TYPE(CC_AnalogTV);
