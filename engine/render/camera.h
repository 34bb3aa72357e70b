#pragma once
// Camera: a real projection (vertical field of view or orthographic size, clip planes, a
// viewport rectangle of the screen or of its target texture) for conversions between world,
// viewport and screen points and rays through them. View space is left-handed like the world:
// the camera looks along +Z. The camera pass (frame step 9) computes renderer visibility per
// camera (culling mask, frustum, per-layer cull distances), calls OnWillRenderObject on the
// objects each camera sees, then OnPostRender and OnRenderImage on the behaviours of each enabled
// camera's object, once per frame. A disabled camera renders only when asked (Render), and a
// replacement shader makes it draw everything it sees with that one shader.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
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
class Shader;
struct Bounds;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
// Bits of Camera::depthTextureMode.
enum DepthTextureMode { DepthTextureNone = 0, DepthTextureDepth = 1, DepthTextureDepthNormals = 2 };
// UsePlayerSettings renders with the project's path, which is Forward.
enum class RenderingPath {
  UsePlayerSettings = -1,
  VertexLit = 0,
  Forward = 1,
  DeferredLighting = 2,
  DeferredShading = 3
};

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
  RenderingPath renderingPath = RenderingPath::UsePlayerSettings;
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

  // The path it renders with: the authored one, Forward for UsePlayerSettings.
  RenderingPath actualRenderingPath() const;

  // Draws everything it sees with `shader` from now on (null: back to the objects' own shaders).
  // `replacementTag` names the shader tag that picks which objects are drawn (empty: all).
  void SetReplacementShader(std::shared_ptr<Shader> shader, std::string replacementTag);
  void ResetReplacementShader();
  const std::shared_ptr<Shader>& replacementShader() const { return replacementShader_; }
  const std::string& replacementTag() const { return replacementTag_; }

  // Renders once now, enabled or not: as the camera pass does for an enabled camera, without
  // changing what the pass has made visible. Nothing happens while its object is inactive.
  void Render();
  int renderCount() const { return renderCount_; }

  // Whether the box is in view: culling mask of the layer, frustum, the layer's cull distance.
  // A disabled camera sees nothing.
  bool Sees(const Bounds& worldBounds, int layer) const;
  // The same test whether the camera is enabled or not.
  bool InView(const Bounds& worldBounds, int layer) const;

  // The view volume as six planes (x, y, z the inward normal, w the offset: a point p is on the
  // inner side when x p.x + y p.y + z p.z + w >= 0), with the camera's world position and
  // forward. Kept between calls while the pose (the transform's change stamp) and the
  // projection (field of view, clip planes, orthographic size, aspect) hold, so a test against
  // an unmoved camera costs no matrix work.
  struct Frustum {
    // The planes by component, for a test of all of them at once; the last two of the eight
    // lanes always pass (0, 0, 0, 1).
    struct Lanes {
      alignas(16) std::array<float, 8> x, y, z, w;
    } lanes;
    // The normals' components parted by sign, lane by lane: `ahead` keeps those that are not
    // negative (0 in place of the others), `behind` the negative ones (0 in place of the rest),
    // so that a corner's sum is ahead times the far side plus behind times the near side.
    struct Parted {
      alignas(16) std::array<float, 8> aheadX, aheadY, aheadZ, behindX, behindY, behindZ;
    } parted;
    Vector3 position;
    Vector3 forward;
    // Names these planes among all cameras' planes: a new number whenever the planes come out
    // different from the ones before them (never 0), kept while they come out the same.
    uint64_t planesId = 0;
    // Every plane's four values are finite: a box holding other boxes answers for them (see
    // PlanesBelow) only then.
    bool finite = false;
  };
  const Frustum& frustum() const;
  // Whether the box lies wholly behind one of the planes: the part of InView that reads the
  // planes and the box only.
  static bool OutsidePlanes(const Frustum& f, const Bounds& worldBounds);
  // The planes (a bit for each of the eight lanes) that a corner of the box lo..hi lies below:
  // the corner furthest along each plane's normal when `far`, else the nearest. OutsidePlanes is
  // PlanesBelow(f, b.min(), b.max(), true) != 0. A sum never shrinks as the corner moves outward
  // (each rounding step keeps the order), so with finite values a box holding others speaks for
  // them: its far corner below a plane, so are theirs; its near corner below none, their far
  // corners are below none either.
  static int PlanesBelow(const Frustum& f, const Vector3& lo, const Vector3& hi, bool far);
  // The rest of InView after the planes passed: the layer's cull distance.
  bool BeyondCullDistance(const Frustum& f, const Bounds& worldBounds, int layer) const;
  // InView against planes taken earlier from this camera's frustum(); the caller vouches that
  // the camera has neither moved nor changed its projection since.
  bool InView(const Frustum& f, const Bounds& worldBounds, int layer) const;

  void OnEnable() override;
  void OnDisable() override;

  static void describe(TypeBuilder<Camera>& t);

 private:
  RenderTexture* codeTarget_ = nullptr;
  bool hasCodeTarget_ = false;
  float aspectOverride_ = 0;
  std::shared_ptr<Shader> replacementShader_;
  std::string replacementTag_;
  int renderCount_ = 0;
  // What the kept frustum was made from.
  // The aspect enters through what it is worked out from: the override, the viewport rectangle
  // and the target's size in pixels.
  struct FrustumKey {
    uint64_t stamp = 0;
    float fieldOfView = 0, nearClipPlane = 0, farClipPlane = 0, orthographicSize = 0;
    float aspectOverride = 0;
    Rect rect;
    int targetWidth = 0, targetHeight = 0;
    bool orthographic = false;
    bool operator==(const FrustumKey&) const = default;
  };
  FrustumKey ProjectionKey() const;
  // The view and projection matrices and the frustum made from them, kept while the key holds.
  struct View {
    Matrix4x4 worldToCamera;
    Matrix4x4 projection;
    Frustum frustum;
  };
  const View& KeptView() const;
  // KeptView's work when the key has changed: the view made again for `key` and the camera's
  // `position`, kept with the key.
  [[gnu::noinline]] const View& NewView(const FrustumKey& key, const Vector3& position) const;
  mutable View view_{};
  mutable FrustumKey viewKey_;
  mutable bool hasView_ = false;
  friend class RenderModule;
};

}  // namespace engine
