/*
 * Blurs a camera's image by depth, or copies it when the device or the shader cannot do that.
 * OnRenderImage() drives each frame: CanBlur() decides, OrderPlanes() repairs the plane fields,
 * the chosen lens model's values go to the material, and six blits pack, blur and composite. The
 * material is made lazily and then kept between frames, so whatever one frame sets on it is still
 * there in the next.
 */
#include "platform/postfx/depth_of_field.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/platform/system_info.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace {

using engine::RenderTexture;

// Held between two bounds; the upper one wins should they cross.
float Between(float z, float lowest, float highest) {
  // std::clamp is undefined for crossed bounds; this order is not: Between(0, 5, 3) takes the
  // maximum 5, then the minimum 3.
  return std::min(std::max(z, lowest), highest);
}
using engine::RenderTextureFormat;

// The values are handed to Blit as pass indices, so their order must match the passes of the
// shader.
enum Pass { kPack = 0, kNearHorizontal, kFarHorizontal, kNearVertical, kFarVertical, kComposite };

// A pooled image, bound to a material only while the composite reads it.
std::shared_ptr<RenderTexture> Borrowed(RenderTexture* rt) {
  // The aliasing constructor with an empty owner gives a non-null pointer that owns nothing:
  // dropping it deletes nothing, and holding it does not keep the image alive.
  return std::shared_ptr<RenderTexture>(std::shared_ptr<void>(), rt);
}

}  // namespace

// Defined here because destroying the unique_ptr needs the complete Material, which the header
// only declares.
DepthOfField::DepthOfField() = default;
DepthOfField::~DepthOfField() = default;

void DepthOfField::setFocusPlaneZ(float z) {
  // Zero, positive values and NaN leave the former plane in place.
  if (z < 0) m_focusPlaneZ = z;
}

void DepthOfField::setNearBlurryPlaneZ(float z) {
  // Farther means smaller here, so the lower bound comes from the plane behind. With near sharp at
  // -1, a request for -3 gives -0.999 and one for 2 gives -0.001.
  m_nearBlurryPlaneZ = Between(z, m_nearSharpPlaneZ + kMinPlaneGap, -kMinPlaneGap);
}
void DepthOfField::setNearSharpPlaneZ(float z) {
  m_nearSharpPlaneZ =
      Between(z, m_farSharpPlaneZ + kMinPlaneGap, m_nearBlurryPlaneZ - kMinPlaneGap);
}
void DepthOfField::setFarSharpPlaneZ(float z) {
  // Neighbours are never pushed along, so the order of calls matters: to move -40 and -100 to -150
  // and -200, set far blurry first, or far sharp stops at -99.999.
  m_farSharpPlaneZ = Between(z, m_farBlurryPlaneZ + kMinPlaneGap, m_nearSharpPlaneZ - kMinPlaneGap);
}
void DepthOfField::setFarBlurryPlaneZ(float z) {
  m_farBlurryPlaneZ = std::min(z, m_farSharpPlaneZ - kMinPlaneGap);
}

void DepthOfField::OrderPlanes() {
  // Each line relies on the plane corrected just before it, and planes only move farther away. For
  // example 1, -50, -20, -20 becomes -0.001, -50, -50.001, -50.002.
  m_nearBlurryPlaneZ = std::min(m_nearBlurryPlaneZ, -kMinPlaneGap);
  m_nearSharpPlaneZ = std::min(m_nearSharpPlaneZ, m_nearBlurryPlaneZ - kMinPlaneGap);
  m_farSharpPlaneZ = std::min(m_farSharpPlaneZ, m_nearSharpPlaneZ - kMinPlaneGap);
  m_farBlurryPlaneZ = std::min(m_farBlurryPlaneZ, m_farSharpPlaneZ - kMinPlaneGap);
}

engine::Material* DepthOfField::material() {
  // A failed lookup is not remembered, so the next call tries again; once made, the material no
  // longer looks at `shader`.
  if (!material_) {
    std::shared_ptr<engine::Shader> s = shader.empty() ? nullptr : engine::Shader::Find(shader);
    if (!s) return nullptr;
    material_ = std::make_unique<engine::Material>(std::move(s));
  }
  return material_.get();
}

bool DepthOfField::CanBlur() {
  // The device is asked first, so no material is made where it could not be used.
  if (!engine::SystemInfo::supportsImageEffects() ||
      !engine::SystemInfo::supportsRenderTextures() ||
      !RenderTexture::SupportsFormat(RenderTextureFormat::ARGBHalf))
    return false;
  engine::Material* m = material();
  return m && m->shader()->isSupported();
}

void DepthOfField::OnEnable() {
  // Or-ed in, so modes already set on the camera stay.
  if (engine::Camera* cam = GetComponent<engine::Camera>())
    cam->depthTextureMode |= engine::DepthTextureDepth;
}

float DepthOfField::ImagePlanePixelsPerMeter(const engine::Camera* cam, int imageHeight) const {
  const float h = static_cast<float>(imageHeight);
  if (!cam) return h;
  // Both branches divide the image height by the metres it spans: twice the orthographic size, or
  // 2 * tan(fov / 2) at one metre. 600 pixels at 60 degrees give about 519.6.
  if (cam->orthographic) return h / (2 * cam->orthographicSize);
  return h / (2 * std::tan(cam->fieldOfView * 0.5f * engine::Mathf::Deg2Rad));
}

void DepthOfField::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
  if (!CanBlur()) {
    engine::Graphics::Blit(source, destination);
    return;
  }
  OrderPlanes();
  engine::Material* m = material();
  const int w = source ? source->width : 1;
  const int h = source ? source->height : 1;
  // A factor of 0 or less counts as 1, and a tiny image still gets one pixel: 3 / 4 would
  // otherwise be 0.
  const int down = std::max(1, m_downsample);
  const int sw = std::max(1, w / down), sh = std::max(1, h / down);
  const float maxRadius = static_cast<float>(std::max(0, m_maxCoCRadiusPixels));

  // Both keywords are written each time, since the kept material would otherwise have both on
  // after a change of model.
  if (model == Model::Physical) {
    m->EnableKeyword("MODEL_PHYSICAL");
    m->DisableKeyword("MODEL_ARTIST");
    m->SetFloat("_FocusPlaneZ", m_focusPlaneZ);
    m->SetFloat("_LensRadius", m_lensRadius);
    m->SetFloat("_ImagePlanePixelsPerMeter",
                ImagePlanePixelsPerMeter(GetComponent<engine::Camera>(), h));
  } else {
    m->EnableKeyword("MODEL_ARTIST");
    m->DisableKeyword("MODEL_PHYSICAL");
    m->SetFloat("_NearBlurryPlaneZ", m_nearBlurryPlaneZ);
    m->SetFloat("_NearSharpPlaneZ", m_nearSharpPlaneZ);
    m->SetFloat("_FarSharpPlaneZ", m_farSharpPlaneZ);
    m->SetFloat("_FarBlurryPlaneZ", m_farBlurryPlaneZ);
    // Radii in pixels of the full image, never above the largest blur.
    m->SetFloat("_NearRadiusPixels",
                std::min(maxRadius, m_nearRadiusFraction * static_cast<float>(h)));
    // At 600 pixels the default fractions give 9 near and 3 far; with the default limit of 6 the
    // near one is cut to 6.
    m->SetFloat("_FarRadiusPixels",
                std::min(maxRadius, m_farRadiusFraction * static_cast<float>(h)));
  }
  m->SetFloat("_MaxCoCRadiusPixels", maxRadius);
  // The blur runs on the downsampled images: its reach shrinks with them.
  m->SetFloat("_BlurRadiusPixels", maxRadius / static_cast<float>(down));
  m->SetFloat("_BoostCoverage", m_boostCoverage);

  // Kept at full size because the composite takes the sharp image from it; half floats can hold
  // the radius's sign.
  RenderTexture* packed = RenderTexture::GetTemporary(w, h, 0, RenderTextureFormat::ARGBHalf);
  RenderTexture* nearH = RenderTexture::GetTemporary(sw, sh, 0, RenderTextureFormat::ARGBHalf);
  RenderTexture* farH = RenderTexture::GetTemporary(sw, sh, 0, RenderTextureFormat::ARGBHalf);
  RenderTexture* nearField = RenderTexture::GetTemporary(sw, sh, 0, RenderTextureFormat::ARGBHalf);
  RenderTexture* farField = RenderTexture::GetTemporary(sw, sh, 0, RenderTextureFormat::ARGBHalf);
  engine::Graphics::Blit(source, packed, m, kPack);
  engine::Graphics::Blit(packed, nearH, m, kNearHorizontal);
  engine::Graphics::Blit(packed, farH, m, kFarHorizontal);
  engine::Graphics::Blit(nearH, nearField, m, kNearVertical);
  engine::Graphics::Blit(farH, farField, m, kFarVertical);
  m->SetRenderTexture("_NearTex", Borrowed(nearField));
  m->SetRenderTexture("_FarTex", Borrowed(farField));
  engine::Graphics::Blit(packed, destination, m, kComposite);
  // Unbound before the release below: the material outlives this frame and would keep pointing at
  // images given back to the pool.
  m->SetRenderTexture("_NearTex", nullptr);
  m->SetRenderTexture("_FarTex", nullptr);
  for (RenderTexture* rt : {packed, nearH, farH, nearField, farField})
    RenderTexture::ReleaseTemporary(rt);
}

// The planes are registered as plain members, so values set this way bypass the setters' limits.
void DepthOfField::describe(engine::TypeBuilder<DepthOfField>& t) {
  engine::enum_names<Model>({{"Physical", 0}, {"Artistic", 1}});
  t.field("model", &DepthOfField::model)
      .field("m_focusPlaneZ", &DepthOfField::m_focusPlaneZ)
      .field("m_lensRadius", &DepthOfField::m_lensRadius)
      .field("m_maxCoCRadiusPixels", &DepthOfField::m_maxCoCRadiusPixels)
      .field("m_nearBlurryPlaneZ", &DepthOfField::m_nearBlurryPlaneZ)
      .field("m_nearSharpPlaneZ", &DepthOfField::m_nearSharpPlaneZ)
      .field("m_farSharpPlaneZ", &DepthOfField::m_farSharpPlaneZ)
      .field("m_farBlurryPlaneZ", &DepthOfField::m_farBlurryPlaneZ)
      .field("m_nearRadiusFraction", &DepthOfField::m_nearRadiusFraction)
      .field("m_farRadiusFraction", &DepthOfField::m_farRadiusFraction)
      .field("m_boostCoverage", &DepthOfField::m_boostCoverage)
      .field("m_downsample", &DepthOfField::m_downsample)
      .field("shader", &DepthOfField::shader);
}
ENGINE_TYPE(DepthOfField);
