#pragma once
// Camera: a real projection (vertical field of view or orthographic size, clip planes, a
// viewport rectangle of the screen or of its target texture) for conversions between world,
// viewport and screen points and rays through them. View space is left-handed like the world:
// the camera looks along +Z. The camera pass (frame step 9) computes renderer visibility per
// camera (culling mask, frustum, per-layer cull distances) and calls OnRenderImage on the
// behaviours of each enabled camera's object once per frame.

#include <array>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/layer_mask.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "engine/registry/asset_ref.h"

namespace engine {

class RenderTexture;
struct Bounds;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
// Bits of Camera::depthTextureMode.
enum DepthTextureMode { DepthTextureNone = 0, DepthTextureDepth = 1, DepthTextureDepthNormals = 2 };

class Camera : public Behaviour {
 public:
  // --- authored ---
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Rect rect{0, 0, 1, 1};   // viewport, 0..1 of the target
  float depth = 0;         // drawing order, lower first
  LayerMask cullingMask = LayerMask::Everything();
  std::array<float, 32> layerCullDistances{};  // 0: the far plane
  bool layerCullSpherical = false;
  bool orthographic = false;
  float orthographicSize = 5;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
  int depthTextureMode = DepthTextureNone;
  bool useOcclusionCulling = true;
  bool allowHDR = false;
  AssetRef<RenderTexture> targetTexture;

  Camera();
  ~Camera() override;

  // The enabled camera tagged "MainCamera", else the first enabled one; nullptr when none.
  static Camera* main();
  static std::vector<Camera*> allCameras();
  static int allCamerasCount();

  RenderTexture* target() const;
  // A target made in code (not owned); nullptr renders to the screen.
  void setTargetTexture(RenderTexture* rt);

  // Width over height of the viewport on its target.
  float aspect() const;
  void setAspect(float a) { aspectOverride_ = a; }
  void ResetAspect() { aspectOverride_ = 0; }
  // The viewport in pixels of its target.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  Matrix4x4 projectionMatrix() const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;

  // x, y in 0..1 of the viewport, z the distance along the camera's forward. Points behind the
  // camera get z < 0 and mirrored x, y.
  Vector3 WorldToViewportPoint(const Vector3& p) const;
  // z is the distance along the forward axis.
  Vector3 ViewportToWorldPoint(const Vector3& v) const;
  // Pixels of the target, origin bottom left.
  Vector3 WorldToScreenPoint(const Vector3& p) const;
  Vector3 ScreenToWorldPoint(const Vector3& s) const;
  Vector3 ScreenToViewportPoint(const Vector3& s) const;
  Vector3 ViewportToScreenPoint(const Vector3& v) const;
  // From the near plane through the point (x, y; z is ignored).
  Ray ViewportPointToRay(const Vector3& v) const;
  Ray ScreenPointToRay(const Vector3& s) const;

  // Whether the box is in view: culling mask of the layer, frustum, the layer's cull distance.
  bool Sees(const Bounds& worldBounds, int layer) const;

  void OnEnable() override;
  void OnDisable() override;

  static void describe(TypeBuilder<Camera>& t);

 private:
  RenderTexture* codeTarget_ = nullptr;
  bool hasCodeTarget_ = false;
  float aspectOverride_ = 0;
};

}  // namespace engine
