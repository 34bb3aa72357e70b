#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/registry/type_info.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_module.h"
#include "engine/resources/texture.h"

namespace engine {

// ------------------------------------------------------------------ renderer

Renderer::Renderer() = default;
Renderer::~Renderer() {
  if (RenderModule* m = RenderModule::Get()) m->Remove(this);
}

void Renderer::OnEnable() {
  if (RenderModule* m = RenderModule::Get()) m->Add(this);
}
void Renderer::OnDisable() {
  if (RenderModule* m = RenderModule::Get()) m->Remove(this);
  SetVisible(false);
}

namespace {
void SendVisibility(const std::vector<Behaviour*>& list, const Renderer* self, bool v) {
  for (Behaviour* b : list) {
    if (!b->isActiveAndEnabled() && b != self) continue;
    if (v) b->OnBecameVisible();
    else b->OnBecameInvisible();
  }
}
}  // namespace

void Renderer::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  // The receivers are those the object has now: gathered before the first call.
  if (RenderModule* m = RenderModule::Get()) {
    const RenderModule::Behaviours gathered(*m, *gameObject());
    SendVisibility(gathered.list(), this, v);
  } else {
    SendVisibility(gameObject()->GetComponents<Behaviour>(), this, v);
  }
}

Material* Renderer::sharedMaterial() const {
  return sharedMaterialRefs.empty() ? nullptr : sharedMaterialRefs.front().get();
}
std::vector<Material*> Renderer::sharedMaterials() const {
  std::vector<Material*> out;
  for (const auto& m : sharedMaterialRefs) out.push_back(m.get());
  return out;
}
void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
  std::string path = m ? m->path() : std::string();
  if (sharedMaterialRefs.empty()) sharedMaterialRefs.emplace_back();
  sharedMaterialRefs.front() = AssetRef<Material>(std::move(m), path);
  if (!instances_.empty()) instances_.front().reset();
}
void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
  sharedMaterialRefs.clear();
  instances_.clear();
  for (auto& m : ms) {
    std::string path = m ? m->path() : std::string();
    sharedMaterialRefs.emplace_back(std::move(m), path);
  }
}

Material* Renderer::material() {
  if (sharedMaterialRefs.empty()) return nullptr;
  if (instances_.size() < sharedMaterialRefs.size()) instances_.resize(sharedMaterialRefs.size());
  if (!instances_.front()) {
    const Material* shared = sharedMaterialRefs.front().get();
    instances_.front() = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
    instances_.front()->setName((shared ? shared->materialName() : std::string()) + " (Instance)");
  }
  return instances_.front().get();
}
std::vector<Material*> Renderer::materials() {
  if (instances_.size() < sharedMaterialRefs.size()) instances_.resize(sharedMaterialRefs.size());
  std::vector<Material*> out;
  for (size_t i = 0; i < sharedMaterialRefs.size(); ++i) {
    if (!instances_[i]) {
      const Material* shared = sharedMaterialRefs[i].get();
      instances_[i] = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
      instances_[i]->setName((shared ? shared->materialName() : std::string()) + " (Instance)");
    }
    out.push_back(instances_[i].get());
  }
  return out;
}
void Renderer::setMaterial(std::shared_ptr<Material> m) {
  if (sharedMaterialRefs.empty()) sharedMaterialRefs.emplace_back();
  if (instances_.empty()) instances_.resize(1);
  instances_.front() = std::move(m);
}
Material* Renderer::activeMaterial(size_t i) const {
  if (i < instances_.size() && instances_[i]) return instances_[i].get();
  return i < sharedMaterialRefs.size() ? sharedMaterialRefs[i].get() : nullptr;
}

namespace {
// a == b, the six floats compared at once: -0 equals 0 and NaN equals nothing, as with ==.
bool SameBox(const Bounds& a, const Bounds& b) {
#if defined(__SSE2__)
  static_assert(sizeof(Bounds) == 6 * sizeof(float) && offsetof(Bounds, extents) == 3 * sizeof(float));
  const float* p = reinterpret_cast<const float*>(&a);
  const float* q = reinterpret_cast<const float*>(&b);
  const __m128 first = _mm_cmpeq_ps(_mm_loadu_ps(p), _mm_loadu_ps(q));
  const __m128 last = _mm_cmpeq_ps(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 4))),
                                   _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + 4))));
  return _mm_movemask_ps(first) == 0xF && (_mm_movemask_ps(last) & 0x3) == 0x3;
#else
  return a == b;
#endif
}
}  // namespace

Bounds Renderer::WorldBox(const Bounds& local, const Transform* space) const {
  const Matrix4x4& m = space->localToWorldMatrix();
  Vector3 c = m.MultiplyPoint3x4(local.center);
  Vector3 e;
  for (int r = 0; r < 3; ++r)
    e[r] = std::fabs(m(r, 0)) * local.extents.x + std::fabs(m(r, 1)) * local.extents.y +
           std::fabs(m(r, 2)) * local.extents.z;
  Bounds out;
  out.center = c;
  out.extents = e;
  return out;
}

// The pose is read first: a transform read clean gets a new stamp at its next change, its own
// or one above it, so an unchanged stamp means the same matrix.
// Inline where the renderers ask for their boxes (this file alone), the work of a new box out of
// line: a kept box costs no call.
inline Bounds Renderer::OwnWorldBox(const Bounds& local) const {
  const Transform* space = gameObject()->transform();
  if (boxKnown_ && boxStamp_ == space->changeStamp() && SameBox(boxLocal_, local)) return boxWorld_;
  return NewWorldBox(local, space);
}

Bounds Renderer::NewWorldBox(const Bounds& local, const Transform* space) const {
  boxWorld_ = WorldBox(local, space);
  boxStamp_ = space->changeStamp();
  boxLocal_ = local;
  boxKnown_ = true;
  return boxWorld_;
}

Bounds Renderer::bounds() const { return OwnWorldBox(localBounds); }

bool Renderer::MayHearWillRender() const {
  const GameObject* go = gameObject();
  if (hearingKnown_ && hearingVersion_ == go->componentsVersion()) return mayHear_;
  mayHear_ = false;
  for (const auto& c : go->components()) {
    const TypeInfo* t = c->typeInfo();
    if ((!t || (t->hooks & kHookWillRenderObject) != 0) && detail::IsKindOf<Behaviour>(c.get())) {
      mayHear_ = true;
      break;
    }
  }
  hearingVersion_ = go->componentsVersion();
  hearingKnown_ = true;
  return mayHear_;
}

void Renderer::describe(TypeBuilder<Renderer>& t) {
  enum_names<ShadowCastingMode>({{"Off", 0}, {"On", 1}, {"TwoSided", 2}, {"ShadowsOnly", 3}});
  enum_names<LightProbeUsage>({{"Off", 0}, {"BlendProbes", 1}, {"UseProxyVolume", 2}});
  enum_names<ReflectionProbeUsage>(
      {{"Off", 0}, {"BlendProbes", 1}, {"BlendProbesAndSkybox", 2}, {"Simple", 3}});
  t.field("materials", &Renderer::sharedMaterialRefs)
      .field("localBounds", &Renderer::localBounds)
      .field("shadowCastingMode", &Renderer::shadowCastingMode)
      .field("receiveShadows", &Renderer::receiveShadows)
      .field("sortingOrder", &Renderer::sortingOrder)
      .field("sortingLayerName", &Renderer::sortingLayerName)
      .field("lightmapIndex", &Renderer::lightmapIndex)
      .field("lightmapScaleOffset", &Renderer::lightmapScaleOffset)
      .field("probeAnchor", &Renderer::probeAnchor)
      .field("lightProbeUsage", &Renderer::lightProbeUsage)
      .field("reflectionProbeUsage", &Renderer::reflectionProbeUsage);
}
ENGINE_TYPE(Renderer);

// ------------------------------------------------------------------ kinds

Bounds MeshRenderer::bounds() const {
  if (const MeshFilter* f = filter_.Get(*gameObject()))
    if (const Mesh* mesh = f->sharedMesh.get()) return OwnWorldBox(mesh->bounds());
  return Renderer::bounds();
}
void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) { t.base<Renderer>(); }
ENGINE_TYPE(MeshRenderer);

Bounds SkinnedMeshRenderer::bounds() const {
  const Transform* space = rootBone ? rootBone.get() : transform();
  return WorldBox(localBounds, space);
}
void SkinnedMeshRenderer::describe(TypeBuilder<SkinnedMeshRenderer>& t) {
  t.base<Renderer>()
      .field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
      .field("rootBone", &SkinnedMeshRenderer::rootBone)
      .field("bones", &SkinnedMeshRenderer::bones)
      .field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
}
ENGINE_TYPE(SkinnedMeshRenderer);

void SpriteRenderer::setSprite(std::shared_ptr<Sprite> s) {
  std::string path = s ? s->path() : std::string();
  sprite = AssetRef<Sprite>(std::move(s), path);
}
Bounds SpriteRenderer::bounds() const {
  const Sprite* s = sprite.get();
  if (!s) return WorldBox(Bounds(Vector3(0, 0, 0), Vector3(0, 0, 0)), transform());
  float ppu = s->pixelsPerUnit() > 0 ? s->pixelsPerUnit() : 100.0f;
  Vector2 size(s->rect().width / ppu, s->rect().height / ppu);
  Vector2 pivot = s->pivot();
  Vector3 centre((0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0);
  return WorldBox(Bounds(centre, Vector3(size.x, size.y, 0)), transform());
}
void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
  t.base<Renderer>()
      .field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY);
}
ENGINE_TYPE(SpriteRenderer);

void LineRenderer::SetPosition(int index, const Vector3& p) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}
Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3();
}
Bounds LineRenderer::bounds() const {
  if (positions.empty()) return Bounds(transform()->position(), Vector3());
  Bounds b(useWorldSpace ? positions[0] : transform()->TransformPoint(positions[0]), Vector3());
  for (const Vector3& p : positions) b.Encapsulate(useWorldSpace ? p : transform()->TransformPoint(p));
  b.Expand(std::max(startWidth, endWidth) * widthMultiplier);
  return b;
}
void LineRenderer::describe(TypeBuilder<LineRenderer>& t) {
  t.base<Renderer>()
      .field("positions", &LineRenderer::positions)
      .field("useWorldSpace", &LineRenderer::useWorldSpace)
      .field("loop", &LineRenderer::loop)
      .field("startWidth", &LineRenderer::startWidth)
      .field("endWidth", &LineRenderer::endWidth)
      .field("widthMultiplier", &LineRenderer::widthMultiplier)
      .field("startColor", &LineRenderer::startColor)
      .field("endColor", &LineRenderer::endColor);
}
ENGINE_TYPE(LineRenderer);

Vector3 TrailRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? points_[static_cast<size_t>(index)].position : Vector3();
}
Bounds TrailRenderer::bounds() const {
  Bounds b(transform()->position(), Vector3());
  for (const Point& p : points_) b.Encapsulate(p.position);
  b.Expand(std::max(startWidth, endWidth));
  return b;
}
void TrailRenderer::Track(float now) {
  std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
  if (!points_.empty()) hadPoints_ = true;
  if (emitting && isActiveAndEnabled()) {
    Vector3 pos = transform()->position();
    // A point each time the object has moved far enough from the last one added.
    if (!hasLast_ || Vector3::Distance(lastAdded_, pos) >= minVertexDistance) {
      points_.push_back({pos, now});
      lastAdded_ = pos;
      hasLast_ = true;
    }
  } else if (autodestruct && hadPoints_ && points_.empty() && !gameObject()->isDestroying()) {
    Destroy(gameObject());
  }
}
void TrailRenderer::describe(TypeBuilder<TrailRenderer>& t) {
  t.base<Renderer>()
      .field("time", &TrailRenderer::time)
      .field("startWidth", &TrailRenderer::startWidth)
      .field("endWidth", &TrailRenderer::endWidth)
      .field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .field("emitting", &TrailRenderer::emitting)
      .field("autodestruct", &TrailRenderer::autodestruct)
      .field("startColor", &TrailRenderer::startColor)
      .field("endColor", &TrailRenderer::endColor)
      .method("Clear", &TrailRenderer::Clear);
}
ENGINE_TYPE(TrailRenderer);

// ------------------------------------------------------------------ light

void Light::describe(TypeBuilder<Light>& t) {
  enum_names<LightType>({{"Spot", 0}, {"Directional", 1}, {"Point", 2}, {"Area", 3}});
  enum_names<LightShadows>({{"None", 0}, {"Hard", 1}, {"Soft", 2}});
  t.field("type", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle)
      .field("shadows", &Light::shadows)
      .field("shadowStrength", &Light::shadowStrength)
      .field("bounceIntensity", &Light::bounceIntensity)
      .field("cullingMask", &Light::cullingMask);
}
ENGINE_TYPE(Light);

}  // namespace engine
