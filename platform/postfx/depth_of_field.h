#pragma once
// The separable depth-of-field filter of the post-effects pack: it blurs a near field and a far
// field separately and composites them over the sharp image. Two lens models: the physical one
// takes a focus plane and a lens radius, the artist one four planes (near blurry, near sharp,
// far sharp, far blurry; negative distances along the view axis). The planes keep their order
// and stay at least 0.001 apart. Enabling it adds depth to its camera's depth-texture modes.
// Without image effects, render targets or the half-float format it copies the image unchanged.
//
// Passes of its shader: 0 packs colour and signed blur radius into a half-float image; 1 and 2
// blur the near and the far field horizontally into downsampled images; 3 and 4 blur them
// vertically; 5 composites both fields ("_NearTex", "_FarTex") over the packed image. Nothing is
// drawn: the engine records the blits.

#include <memory>
#include <string>

#include "engine/core/behaviour.h"

namespace engine {
class Camera;
class Material;
class RenderTexture;
}  // namespace engine

class DepthOfField : public engine::Behaviour {
 public:
  enum class Model { Physical = 0, Artistic = 1 };
  static constexpr float kMinPlaneGap = 0.001f;

  DepthOfField();
  ~DepthOfField() override;

  Model model = Model::Physical;
  float m_focusPlaneZ = -10;
  float m_lensRadius = 0.01f;  // metres
  int m_maxCoCRadiusPixels = 6;
  float m_nearBlurryPlaneZ = -0.25f;
  float m_nearSharpPlaneZ = -1;
  float m_farSharpPlaneZ = -40;
  float m_farBlurryPlaneZ = -100;
  float m_nearRadiusFraction = 0.015f;  // of the image height
  float m_farRadiusFraction = 0.005f;
  float m_boostCoverage = 0.1f;  // widens the near field over the sharp image
  int m_downsample = 4;
  std::string shader;  // the filter shader's name

  float focusPlaneZ() const { return m_focusPlaneZ; }
  // Only negative values are taken.
  void setFocusPlaneZ(float z);
  // Each plane is held between its neighbours, kMinPlaneGap away from them; the near blurry
  // plane also stays in front of the camera (below 0).
  void setNearBlurryPlaneZ(float z);
  void setNearSharpPlaneZ(float z);
  void setFarSharpPlaneZ(float z);
  void setFarBlurryPlaneZ(float z);

  // Made from `shader` on first use; nullptr while the shader is missing.
  engine::Material* material();
  // Whether this frame's image gets the blur: image effects, render targets, the half-float
  // format and a supported shader.
  bool CanBlur();

  void OnEnable() override;
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

  static void describe(engine::TypeBuilder<DepthOfField>& t);

 private:
  // Brings planes read from data into order, from the near blurry plane outwards.
  void OrderPlanes();
  // Pixels of blur per metre at one metre from the lens, for the physical model.
  float ImagePlanePixelsPerMeter(const engine::Camera* cam, int imageHeight) const;

  std::unique_ptr<engine::Material> material_;
};
