#pragma once
// Renderers, recorded only: enabled flag, materials (the shared assets and per-renderer
// instances), world bounds, and visibility computed by the camera pass, which calls
// OnBecameVisible / OnBecameInvisible on the object's behaviours when it changes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/kept_component.h"
#include "engine/core/ref.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"

namespace engine {

class Material;
class Mesh;
class MeshFilter;
class Sprite;
class Transform;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
enum class LightProbeUsage { Off = 0, BlendProbes = 1, UseProxyVolume = 2 };
enum class ReflectionProbeUsage { Off = 0, BlendProbes = 1, BlendProbesAndSkybox = 2, Simple = 3 };

class Renderer : public Behaviour {
 public:
  // --- authored ---
  std::vector<AssetRef<Material>> sharedMaterialRefs;  // "materials" in data
  Bounds localBounds{Vector3(0, 0, 0), Vector3(1, 1, 1)};  // used without a mesh
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;
  int sortingOrder = 0;
  std::string sortingLayerName = "Default";
  // Baked lighting: the lightmap drawn on (-1 none) and the area of it the mesh's second uvs
  // map into (scale x, y, offset x, y); probes as recorded state, the anchor lighting is taken
  // at (none: the bounds' centre).
  int lightmapIndex = -1;
  Vector4 lightmapScaleOffset{1, 1, 0, 0};
  Ref<Transform> probeAnchor;
  LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes;
  ReflectionProbeUsage reflectionProbeUsage = ReflectionProbeUsage::BlendProbes;

  Renderer();
  ~Renderer() override;

  // The first shared material (the asset), nullptr when none.
  Material* sharedMaterial() const;
  std::vector<Material*> sharedMaterials() const;
  void setSharedMaterial(std::shared_ptr<Material> m);
  void setSharedMaterials(std::vector<std::shared_ptr<Material>> ms);
  // This renderer's own copy of the first material, made on first use.
  Material* material();
  std::vector<Material*> materials();
  void setMaterial(std::shared_ptr<Material> m);
  // What is drawn in slot i: the instance once made, else the shared material.
  Material* activeMaterial(size_t i = 0) const;

  // World-space box.
  virtual Bounds bounds() const;
  bool isVisible() const { return visible_; }

  // The camera pass sets visibility; changes call the behaviours' callbacks.
  void SetVisible(bool v);

  // Whether a component of this renderer's object may take OnWillRenderObject: a behaviour whose
  // type overrides it (or one of a type without type information), enabled or not. Kept until
  // the object's components change, so the camera pass asks the few objects that have one.
  bool MayHearWillRender() const;

  void OnEnable() override;
  void OnDisable() override;

  static void describe(TypeBuilder<Renderer>& t);

 protected:
  Bounds WorldBox(const Bounds& local, const Transform* space) const;
  // WorldBox of `local` in this renderer's own transform, kept while neither changes.
  Bounds OwnWorldBox(const Bounds& local) const;
  // OwnWorldBox's kept box when it answers for `local`, else null (engine/render/kept_box.h).
  const Bounds* KeptWorldBox(const Bounds& local) const;
  // A MeshRenderer, whose box the camera pass reads through MeshRenderer::LocalBox and
  // KeptWorldBox.
  bool meshBox_ = false;

 private:
  // OwnWorldBox's work when the kept box does not answer.
  [[gnu::noinline]] Bounds NewWorldBox(const Bounds& local, const Transform* space) const;
  std::vector<std::shared_ptr<Material>> instances_;  // parallel to the shared list
  bool visible_ = false;
  // The last OwnWorldBox: the local box, the transform's change stamp it was taken at, the result.
  mutable Bounds boxLocal_;
  mutable Bounds boxWorld_;
  mutable uint64_t boxStamp_ = 0;
  mutable bool boxKnown_ = false;
  // The camera pass's tested box (below) holds the bits of boxWorld_: set by the pass, cleared
  // whenever boxWorld_ is made again.
  mutable bool boxTested_ = false;
  // MayHearWillRender's answer and the components version it was taken at.
  mutable uint64_t hearingVersion_ = 0;
  mutable bool hearingKnown_ = false;
  mutable bool mayHear_ = false;
  // The camera pass's last plane tests of this renderer: the box they tested (compared by its
  // bits) and, for each of the pass's first cameras, the number of the planes (0 none) and
  // whether the box lay outside them.
  static constexpr size_t kKeptPlaneTests = 6;
  Bounds testedBox_;
  uint64_t testedPlanes_[kKeptPlaneTests] = {};
  bool testedOutside_[kKeptPlaneTests] = {};
  // The passes in a row that found the same box (counted up to the number after which the pass
  // groups a renderer), and the group of still boxes the pass keeps this one in while its box
  // holds (~0u: none).
  uint16_t stillPasses_ = 0;
  uint32_t group_ = ~0u;
  friend class RenderModule;
};

class MeshRenderer final : public Renderer {
 public:
  MeshRenderer() { meshBox_ = true; }
  // The mesh filter's mesh bounds when there is one, else the local bounds.
  Bounds bounds() const override;
  static void describe(TypeBuilder<MeshRenderer>& t);

 private:
  // The local box bounds() takes: the filter's mesh's, else localBounds (engine/render/kept_box.h).
  const Bounds& LocalBox() const;
  KeptComponent<const MeshFilter> filter_;
  friend class RenderModule;
};

class SkinnedMeshRenderer : public Renderer {
 public:
  AssetRef<Mesh> sharedMesh;
  Ref<Transform> rootBone;
  std::vector<Ref<Transform>> bones;
  bool updateWhenOffscreen = false;
  // Local bounds taken relative to the root bone when set.
  Bounds bounds() const override;
  static void describe(TypeBuilder<SkinnedMeshRenderer>& t);
};

class SpriteRenderer : public Renderer {
 public:
  AssetRef<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  void setSprite(std::shared_ptr<Sprite> s);
  // The sprite's rectangle in units around its pivot (flat in Z).
  Bounds bounds() const override;
  static void describe(TypeBuilder<SpriteRenderer>& t);
};

class LineRenderer : public Renderer {
 public:
  std::vector<Vector3> positions;
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 1;
  float endWidth = 1;
  float widthMultiplier = 1;
  Color startColor = Color::white();
  Color endColor = Color::white();

  int positionCount() const { return static_cast<int>(positions.size()); }
  void setPositionCount(int n) { positions.resize(n > 0 ? static_cast<size_t>(n) : 0); }
  void SetPosition(int index, const Vector3& p);
  Vector3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vector3>& ps) { positions = ps; }
  Bounds bounds() const override;
  static void describe(TypeBuilder<LineRenderer>& t);
};

class TrailRenderer : public Renderer {
 public:
  float time = 5;  // seconds a point lives
  float startWidth = 1;
  float endWidth = 0;
  float minVertexDistance = 0.1f;
  bool emitting = true;
  bool autodestruct = false;
  Color startColor = Color::white();
  Color endColor = Color::white();

  void Clear() {
    points_.clear();
    hasLast_ = false;
  }
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int index) const;
  Bounds bounds() const override;
  // Adds the current position and drops expired points; the camera pass calls it.
  void Track(float now);
  static void describe(TypeBuilder<TrailRenderer>& t);

 private:
  struct Point {
    Vector3 position;
    float born = 0;
  };
  std::vector<Point> points_;
  Vector3 lastAdded_;
  bool hasLast_ = false;
  bool hadPoints_ = false;
};

}  // namespace engine
