/*
 * Works out where renderers lie in the world, which materials they use and when their objects hear
 * of visibility changes. A renderer joins the RenderModule when enabled and leaves it when
 * disabled or destroyed. The mesh and sprite kinds give a local box and share a kept world box,
 * renewed through NewWorldBox; the skinned kind measures from its root bone, and lines and trails
 * grow a box from their points. Materials have two layers, shared references and copies private to
 * the renderer, and a copy takes precedence over the shared one in its slot.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/registry/type_builder.h"
#include "engine/registry/type_info.h"
#include "engine/render/kept_box.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_module.h"
#include "engine/resources/texture.h"

namespace engine {

// ------------------------------------------------------------------ renderer

Renderer::Renderer() = default;
// The module holds plain pointers, so the renderer must leave its lists before its memory goes.
// The module may already be gone, hence the check.
Renderer::~Renderer() {
  if (RenderModule* m = RenderModule::Get()) m->Remove(this);
}

void Renderer::OnEnable() {
  if (RenderModule* m = RenderModule::Get()) m->Add(this);
}
// The renderer leaves the module first, then reports the loss of visibility, so the callbacks run
// when it is no longer registered. SetVisible does nothing if it was not visible.
void Renderer::OnDisable() {
  if (RenderModule* m = RenderModule::Get()) m->Remove(this);
  SetVisible(false);
}

namespace {
void SendVisibility(const std::vector<Behaviour*>& list, const Renderer* self, bool v) {
  for (Behaviour* b : list) {
    // The state is checked just before each call, so a behaviour disabled by an earlier callback
    // is passed over. The renderer itself is exempt: OnDisable reports through here, when it may
    // no longer count as enabled.
    if (!b->isActiveAndEnabled() && b != self) continue;
    if (v) b->OnBecameVisible();
    else b->OnBecameInvisible();
  }
}
}  // namespace

// Only a change sends callbacks. The flag is stored before they run, so a callback that leads back
// here with the same value returns at once instead of recursing.
void Renderer::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  // The receivers are those the object has now: gathered before the first call.
  if (RenderModule* m = RenderModule::Get()) {
    // The list lives in the module's scratch storage at the current nesting depth and stays
    // reserved until this object leaves scope, so a callback that gathers again uses a deeper list
    // and leaves this one untouched.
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
// Replaces the first slot only, making it if there is none. The path is read while the pointer is
// still held, since the next step moves it away.
void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
  std::string path = m ? m->path() : std::string();
  if (sharedMaterialRefs.empty()) sharedMaterialRefs.emplace_back();
  sharedMaterialRefs.front() = AssetRef<Material>(std::move(m), path);
  // The private copy came from the previous material and would otherwise keep hiding the new one
  // in activeMaterial. Pointers returned earlier by material() may be dead after this.
  if (!instances_.empty()) instances_.front().reset();
}
// Every slot is replaced, so all private copies go too. A null entry still takes up a slot, with
// an empty path.
void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
  sharedMaterialRefs.clear();
  instances_.clear();
  for (auto& m : ms) {
    std::string path = m ? m->path() : std::string();
    sharedMaterialRefs.emplace_back(std::move(m), path);
  }
}

// Gives the first slot's private copy, made on first use, so changes through it leave the shared
// material alone. Later calls return the same copy. No slots give null, but a slot without a
// material gives a default one. The renderer owns the result.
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
// Does for each slot what material() does for the first. Growing the list keeps the copies already
// made, and one shared material used in two slots gets two separate copies.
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
// An empty shared slot is added when there is none, because material() returns null without slots
// and would never reach the instance stored here. The shared reference itself is left unchanged.
void Renderer::setMaterial(std::shared_ptr<Material> m) {
  if (sharedMaterialRefs.empty()) sharedMaterialRefs.emplace_back();
  if (instances_.empty()) instances_.resize(1);
  instances_.front() = std::move(m);
}
// Reads without making a copy, so asking what a slot draws with costs no allocation. An index past
// both lists gives null.
Material* Renderer::activeMaterial(size_t i) const {
  if (i < instances_.size() && instances_[i]) return instances_[i].get();
  return i < sharedMaterialRefs.size() ? sharedMaterialRefs[i].get() : nullptr;
}

namespace {
// Bounds(first, zero size), Encapsulate of each point in turn, then Expand(grow): the same
// float steps in the same order (the box's centre and extents taken back to corners at each
// point) without a call for each, x, y and z side by side as Encapsulate takes them (minps and
// maxps answer as Mathf::Min and Mathf::Max do).
template <class Points>
Bounds GrownBox(const Vector3& first, const Points& points, float grow) {
  // Lets one loop serve plain positions and trail points, which carry their position in a field.
  const auto at = [](const auto& p) -> const Vector3& {
    if constexpr (std::is_same_v<std::decay_t<decltype(p)>, Vector3>) return p;
    else return p.position;
  };
  // Growing by a width adds half of it on each side, and extents are already half sizes: a width
  // of 1 adds 0.5 to each extent.
  const float half = grow * 0.5f;
  Bounds b;
#if defined(__SSE2__)
  __m128 c = _mm_setr_ps(first.x, first.y, first.z, 0), e = _mm_setzero_ps();
  const __m128 halves = _mm_set1_ps(0.5f);
  for (const auto& point : points) {
    const Vector3& p = at(point);
    const __m128 q = _mm_setr_ps(p.x, p.y, p.z, 0);
    // Along one axis, a box at centre 0 with extent 0 that meets a point at 4 gets corners 0 and
    // 4, then extent 2 and centre 2. A following point at 3 lies inside and leaves it the same.
    // The fourth lane is padding and is not read back.
    const __m128 lo = _mm_min_ps(_mm_sub_ps(c, e), q);
    const __m128 hi = _mm_max_ps(_mm_add_ps(c, e), q);
    e = _mm_mul_ps(_mm_sub_ps(hi, lo), halves);
    c = _mm_add_ps(lo, e);
  }
  alignas(16) float cl[4], el[4];
  _mm_store_ps(cl, c);
  _mm_store_ps(el, _mm_add_ps(e, _mm_set1_ps(half)));
  b.center = Vector3(cl[0], cl[1], cl[2]);
  b.extents = Vector3(el[0], el[1], el[2]);
#else
  float c[3] = {first.x, first.y, first.z}, e[3] = {0, 0, 0};
  for (const auto& point : points) {
    const Vector3& p = at(point);
    const float q[3] = {p.x, p.y, p.z};
    for (int a = 0; a < 3; ++a) {
      const float lo = Mathf::Min(c[a] - e[a], q[a]);
      const float hi = Mathf::Max(c[a] + e[a], q[a]);
      e[a] = (hi - lo) * 0.5f;
      c[a] = lo + e[a];
    }
  }
  b.center = Vector3(c[0], c[1], c[2]);
  b.extents = Vector3(e[0] + half, e[1] + half, e[2] + half);
#endif
  return b;
}
}  // namespace

// The centre goes through the full matrix; the extents go through the absolute values of its 3x3
// part, which gives the axis-aligned box around the turned one. A quarter turn about z takes
// extents (2, 1, 0) to (1, 2, 0). Without the absolute values, negative entries would cancel and
// shrink the box.
Bounds Renderer::WorldBox(const Bounds& local, const Transform* space) const {
  const Matrix4x4& m = space->localToWorldMatrix();
  Bounds out;
#if defined(__SSE2__)
  // The three rows in the lanes of the matrix's columns: each lane the scalar sums below, in the
  // same order (the centre as Matrix4x4::MultiplyPoint3x4 takes it), so the same floats.
  const __m128 c0 = _mm_loadu_ps(&m.m[0]), c1 = _mm_loadu_ps(&m.m[4]), c2 = _mm_loadu_ps(&m.m[8]);
  const __m128 c3 = _mm_loadu_ps(&m.m[12]);
  const __m128 c = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(local.center.x)),
                                                    _mm_mul_ps(c1, _mm_set1_ps(local.center.y))),
                                         _mm_mul_ps(c2, _mm_set1_ps(local.center.z))),
                              c3);
  // Every bit but the sign bit is set, so the AND below gives the absolute value of each lane, as
  // fabs does in the scalar branch.
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const __m128 a0 = _mm_and_ps(c0, magnitude), a1 = _mm_and_ps(c1, magnitude);
  const __m128 a2 = _mm_and_ps(c2, magnitude);
  const __m128 e = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(local.extents.x)),
                                         _mm_mul_ps(a1, _mm_set1_ps(local.extents.y))),
                              _mm_mul_ps(a2, _mm_set1_ps(local.extents.z)));
  alignas(16) float cl[4], el[4];
  _mm_store_ps(cl, c);
  _mm_store_ps(el, e);
  out.center = Vector3(cl[0], cl[1], cl[2]);
  out.extents = Vector3(el[0], el[1], el[2]);
#else
  out.center = m.MultiplyPoint3x4(local.center);
  for (int r = 0; r < 3; ++r)
    out.extents[r] = std::fabs(m(r, 0)) * local.extents.x + std::fabs(m(r, 1)) * local.extents.y +
                     std::fabs(m(r, 2)) * local.extents.z;
#endif
  return out;
}

// Inline where the renderers ask for their boxes (this file and the camera pass), the work of a
// new box out of line: a kept box costs no call.
inline Bounds Renderer::OwnWorldBox(const Bounds& local) const {
  // The local box is passed along because it can change while the transform stays still, as when a
  // sprite is swapped.
  if (const Bounds* kept = KeptWorldBox(local)) return *kept;
  return NewWorldBox(local, gameObject()->transform());
}

// Stores the result together with what it was made from, the transform's change stamp and the
// local box, so that a later request can tell whether it still holds. These fields change inside a
// const method: asking for bounds writes to the renderer.
Bounds Renderer::NewWorldBox(const Bounds& local, const Transform* space) const {
  boxWorld_ = WorldBox(local, space);
  boxStamp_ = space->changeStamp();
  boxLocal_ = local;
  boxKnown_ = true;
  // A plane test kept from before was made against the previous box and must not answer for this
  // one.
  boxTested_ = false;
  return boxWorld_;
}

Bounds Renderer::bounds() const { return OwnWorldBox(localBounds); }

bool Renderer::MayHearWillRender() const {
  const GameObject* go = gameObject();
  // The answer depends only on which components the object has, so it is kept until the components
  // version moves. A per-frame caller then avoids walking the list.
  if (hearingKnown_ && hearingVersion_ == go->componentsVersion()) return mayHear_;
  mayHear_ = false;
  for (const auto& c : go->components()) {
    const TypeInfo* t = c->typeInfo();
    // A component without type information counts as a possible listener, since its hooks cannot
    // be looked up. The answer may therefore be true when nothing listens, at the price of a
    // needless call, but a behaviour is not missed for lack of type information.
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
  // The data key "materials" maps to the shared references; the private copies are not described.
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

Bounds MeshRenderer::bounds() const { return OwnWorldBox(LocalBox()); }
void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) { t.base<Renderer>(); }
ENGINE_TYPE(MeshRenderer);

// The local box is measured in the root bone's space when there is one, else in the object's own.
// It is worked out again at each call and leaves the kept box alone.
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
  // Without a sprite the box has no size and sits at the object's position.
  if (!s) return OwnWorldBox(Bounds(Vector3(0, 0, 0), Vector3(0, 0, 0)));
  // A resolution of zero or less falls back to 100, which also avoids dividing by zero.
  float ppu = s->pixelsPerUnit() > 0 ? s->pixelsPerUnit() : 100.0f;
  Vector2 size(s->rect().width / ppu, s->rect().height / ppu);
  Vector2 pivot = s->pivot();
  // The pivot is a fraction of the size and lies at the object's origin, so the centre is offset
  // from it. A 200 x 100 pixel sprite at 100 pixels per unit measures 2 x 1; with pivot (0, 0.5)
  // its centre is at (1, 0).
  Vector3 centre((0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0);
  return OwnWorldBox(Bounds(centre, Vector3(size.x, size.y, 0)));
}
void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
  t.base<Renderer>()
      .field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY);
}
ENGINE_TYPE(SpriteRenderer);

// An index outside the list is ignored and does not lengthen the line; GetPosition answers such an
// index with a default vector.
void LineRenderer::SetPosition(int index, const Vector3& p) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}
Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3();
}
Bounds LineRenderer::bounds() const {
  // Without points the box is only the object's position, and the reads of the first point below
  // stay within the list.
  if (positions.empty()) return Bounds(transform()->position(), Vector3());
  const float width = std::max(startWidth, endWidth) * widthMultiplier;
  // World-space points are used as they stand, so moving the object does not move the box.
  if (useWorldSpace) return GrownBox(positions[0], positions, width);
  // Each point is transformed before the box grows, which fits a turned line more closely than
  // transforming a finished local box. The width is added afterwards, so the object's scale does
  // not affect it.
  const Matrix4x4& m = transform()->localToWorldMatrix();
  Bounds b(m.MultiplyPoint3x4(positions[0]), Vector3());
  for (const Vector3& p : positions) b.Encapsulate(m.MultiplyPoint3x4(p));
  b.Expand(width);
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
  // Growth starts from the object's present position, so the box reaches the object even when its
  // last point lies behind, and a trail without points still has a box.
  return GrownBox(transform()->position(), points_, std::max(startWidth, endWidth));
}
// Old points go first, then a new one may be added, and the self-destruct check looks at what is
// left. The caller passes the current time, on the same clock as earlier calls, since ages are
// differences between the two.
void TrailRenderer::Track(float now) {
  // A point lasts up to and including its full time: with time 5, one born at 10 is still there at
  // 15 and goes just after.
  std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
  // Remembers that the trail has held points, so one that has not emitted yet is not destroyed
  // merely for being empty.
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
    // Reached when emission has stopped and the last point has expired. The whole object goes, not
    // just the trail, and the isDestroying check avoids asking twice.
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
  // Each name is paired with the number of its enum value, so a renumbered or added light type
  // needs its pair changed here as well.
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
