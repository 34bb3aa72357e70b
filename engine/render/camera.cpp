#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#if defined(__AVX__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/bounds.h"
#include "engine/math/mathf.h"
#include "engine/platform/screen.h"
#include "engine/registry/type_builder.h"
#include "engine/render/kept_box.h"
#include "engine/render/material.h"
#include "engine/render/render_module.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace engine {

// ------------------------------------------------------------------ module

namespace {
// Kept by the module itself, as the runtime's table would answer: set when it is made, cleared
// when it goes (a camera or renderer asks at every enabling and the main camera at every look,
// where the table's look-up by type cost about 130 instructions).
RenderModule* g_current = nullptr;
}  // namespace

RenderModule::RenderModule() { g_current = this; }
RenderModule::~RenderModule() {
  if (g_current == this) g_current = nullptr;
}

RenderModule* RenderModule::Get() { return g_current; }

namespace {
template <class T>
void AddTo(std::vector<T*>& v, T* x) {
  if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
}
// True when it left an empty slot for Compact.
template <class T>
bool RemoveFrom(std::vector<T*>& v, T* x, bool iterating) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it == v.end()) return false;
  if (!iterating) {
    v.erase(it);
    return false;
  }
  *it = nullptr;
  return true;
}
uint64_t planeSets = 0;  // the last number given to a camera's planes
const bool kRenderModule =
    Runtime::RegisterModule(typeid(RenderModule), 400, [] { return std::make_unique<RenderModule>(); });
}  // namespace

RenderModule::Behaviours::Behaviours(RenderModule& m, const GameObject& go)
    : m_(m), depth_(m.gatherDepth_++) {
  while (m.behaviourScratch_.size() <= depth_) m.behaviourScratch_.emplace_back();
  std::vector<Behaviour*>& out = m.behaviourScratch_[depth_];
  out.clear();
  for (const auto& comp : go.components())
    if (!comp->isDestroying() && detail::IsKindOf<Behaviour>(comp.get()))
      out.push_back(static_cast<Behaviour*>(comp.get()));
}

void RenderModule::Add(Camera* c) { AddTo(cameras_, c); }
void RenderModule::Remove(Camera* c) {
  emptySlots_ |= RemoveFrom(cameras_, c, iterating_);
  DropBehaviours(c);
}

RenderModule::CameraBehaviours& RenderModule::KeptBehaviours(const Camera& c) {
  CameraBehaviours* kept = nullptr;
  for (const auto& k : cameraBehaviours_)
    if (k->camera == &c) kept = k.get();
  if (!kept) {
    kept = cameraBehaviours_.emplace_back(std::make_unique<CameraBehaviours>()).get();
    kept->camera = &c;
  } else if (kept->version == c.gameObject()->componentsVersion()) {
    // Those marked for destruction since stay in the list: every reader passes over them.
    return *kept;
  }
  kept->list.clear();
  for (const auto& comp : c.gameObject()->components())
    if (!comp->isDestroying() && detail::IsKindOf<Behaviour>(comp.get()))
      kept->list.push_back(static_cast<Behaviour*>(comp.get()));
  kept->version = c.gameObject()->componentsVersion();
  return *kept;
}

void RenderModule::DropBehaviours(const Camera* c) {
  for (auto it = cameraBehaviours_.begin(); it != cameraBehaviours_.end(); ++it) {
    if ((*it)->camera != c) continue;
    if (it->get() == reading_) dropRead_ = true;
    else cameraBehaviours_.erase(it);
    return;
  }
}
void RenderModule::Add(Renderer* r) {
  LeaveGroup(*r);
  AddTo(renderers_, r);
  if (dynamic_cast<TrailRenderer*>(r)) AddTo(trails_, r);
}
// Also from the renderer's destructor, where it is no longer a trail to a cast.
void RenderModule::Remove(Renderer* r) {
  LeaveGroup(*r);
  emptySlots_ |= RemoveFrom(renderers_, r, iterating_);
  emptySlots_ |= RemoveFrom(trails_, r, iterating_);
}

namespace {
// The component as an enabled behaviour that may override OnWillRenderObject, or null.
Behaviour* WillRenderListener(Component* c) {
  const TypeInfo* t = c->typeInfo();
  if (t && (t->hooks & kHookWillRenderObject) == 0) return nullptr;
  if (!detail::IsKindOf<Behaviour>(c)) return nullptr;
  auto* b = static_cast<Behaviour*>(c);
  return b->isActiveAndEnabled() && !b->isDestroying() ? b : nullptr;
}
bool HearsWillRender(const GameObject* go) {
  for (const auto& c : go->components())
    if (WillRenderListener(c.get())) return true;
  return false;
}
void SendWillRender(GameObject* go) {
  // A callback may add components: the list is read afresh at every step.
  for (size_t i = 0; i < go->components().size(); ++i)
    if (Behaviour* b = WillRenderListener(go->components()[i].get())) b->OnWillRenderObject();
}
}  // namespace

// The planes' answer for a box does not change while neither does: a renderer that stays put
// under a camera that stays put (scenery under a fixed or paused camera, a second camera's
// planes that came out the same) is answered from its last test against those planes.
void RenderModule::KeepPlaneTestsFor(Renderer& r, const Bounds& b) {
  // The six floats' bits as three words.
  static_assert(sizeof(Bounds) == 3 * sizeof(uint64_t));
  uint64_t was[3], now[3];
  std::memcpy(was, &r.testedBox_, sizeof was);
  std::memcpy(now, &b, sizeof now);
  if (((was[0] ^ now[0]) | (was[1] ^ now[1]) | (was[2] ^ now[2])) == 0) {
    if (r.stillPasses_ < kStillPasses && ++r.stillPasses_ == kStillPasses) ++cameToRest_;
    return;
  }
  r.testedBox_ = b;
  std::fill(std::begin(r.testedPlanes_), std::end(r.testedPlanes_), uint64_t{0});
  r.stillPasses_ = 0;
  LeaveGroup(r);
}

[[gnu::always_inline]] inline bool RenderModule::OutsidePlanesKept(Renderer& r,
                                                                     const Camera::Frustum& f,
                                                                     const Bounds& b, size_t slot) {
  if (slot >= Renderer::kKeptPlaneTests) return Camera::OutsidePlanes(f, b);
  if (r.testedPlanes_[slot] != f.planesId) {
    // A member's box is the one it was grouped with: it leaves when its box changes.
    const Side side = r.group_ != kNoGroup ? GroupSide(groups_[r.group_], f, slot) : kSomeInside;
    r.testedOutside_[slot] = side == kSomeInside ? Camera::OutsidePlanes(f, b) : side == kAllOutside;
    r.testedPlanes_[slot] = f.planesId;
  }
  return r.testedOutside_[slot];
}

[[gnu::always_inline]] inline RenderModule::Side RenderModule::GroupSide(
    Group& g, const Camera::Frustum& f, size_t slot) {
  static_assert(kGroupViews == Renderer::kKeptPlaneTests);
  if (g.planes[slot] != f.planesId) {
    Side side = kSomeInside;
    // A group found across the planes at its last few tests (spread wide, or where a camera looks
    // along its edge) is tested again only at every eighth new planes: meanwhile its members test
    // themselves, as they would after a test that found it across.
    if (f.finite && (g.across < kAcross || ++g.skipped % 8 == 0)) {
      if (Camera::PlanesBelow(f, g.lo, g.hi, true) != 0) side = kAllOutside;
      else if (Camera::PlanesBelow(f, g.lo, g.hi, false) == 0) side = kAllInside;
      g.across = side != kSomeInside ? 0 : std::min<uint8_t>(g.across + 1, kAcross);
    }
    g.side[slot] = side;
    g.planes[slot] = f.planesId;
  }
  return static_cast<Side>(g.side[slot]);
}

void RenderModule::LeaveGroup(Renderer& r) {
  if (r.group_ == kNoGroup) return;
  r.group_ = kNoGroup;
  --grouped_;
}

void RenderModule::Regroup() {
  grouping_.clear();
  for (Renderer* r : renderers_) {
    if (!r) continue;
    r->group_ = kNoGroup;
    if (r->stillPasses_ < kStillPasses) continue;
    // Only finite boxes: a sum that meets an infinity or NaN grows with nothing.
    const Vector3 mn = r->testedBox_.min(), mx = r->testedBox_.max();
    bool finite = true;
    for (int a = 0; a < 3; ++a) finite = finite && std::isfinite(mn[a]) && std::isfinite(mx[a]);
    if (finite) grouping_.push_back(r);
  }
  groups_.clear();
  grouped_ = grouping_.size();
  if (!grouping_.empty()) Split(grouping_.data(), grouping_.data() + grouping_.size());
  cameToRest_ = 0;
  sinceRegroup_ = 0;
}

void RenderModule::Split(Renderer** first, Renderer** last) {
  const size_t n = static_cast<size_t>(last - first);
  if (n <= kGroupSize) {
    const auto at = static_cast<uint32_t>(groups_.size());
    Group& g = groups_.emplace_back();
    g.lo = g.hi = (*first)->testedBox_.min();
    for (Renderer** it = first; it != last; ++it) {
      const Vector3 mn = (*it)->testedBox_.min(), mx = (*it)->testedBox_.max();
      for (int a = 0; a < 3; ++a) {
        g.lo[a] = std::min({g.lo[a], mn[a], mx[a]});
        g.hi[a] = std::max({g.hi[a], mn[a], mx[a]});
      }
      (*it)->group_ = at;
    }
    return;
  }
  const auto centre = [](const Renderer* r, int a) { return r->testedBox_.center[a]; };
  Vector3 lo = (*first)->testedBox_.center, hi = lo;
  for (Renderer** it = first; it != last; ++it)
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], centre(*it, a));
      hi[a] = std::max(hi[a], centre(*it, a));
    }
  int axis = 0;
  for (int a = 1; a < 3; ++a)
    if (hi[a] - lo[a] > hi[axis] - lo[axis]) axis = a;
  Renderer** mid = first + n / 2;
  std::nth_element(first, mid, last,
                   [&](const Renderer* a, const Renderer* b) { return centre(a, axis) < centre(b, axis); });
  Split(first, mid);
  Split(mid, last);
}

// Renderer::MayHearWillRender, its kept answer read here without a call.
inline bool RenderModule::MayHear(const Renderer& r) {
  if (r.hearingKnown_ && r.hearingVersion_ == r.gameObject()->componentsVersion()) return r.mayHear_;
  return r.MayHearWillRender();
}

void RenderModule::ReadViews(PassView* views, size_t count) {
  for (size_t v = 0; v < count; ++v) {
    Camera* c = passCameras_[v];
    views[v].frustum = &c->frustum();
    // A camera switched off sees no layer.
    views[v].mask = c->isActiveAndEnabled() ? c->cullingMask.value : 0u;
  }
}

void RenderModule::CameraPass() {
  // Made again when a fifth more renderers than are grouped came to rest, not more often than
  // every so many passes.
  if (++sinceRegroup_ >= kRegroupEvery && cameToRest_ >= kGroupSize && cameToRest_ * 5 >= grouped_) Regroup();
  iterating_ = true;
  const float now = Time::time();
  for (size_t i = 0; i < trails_.size(); ++i)
    if (Renderer* t = trails_[i]) static_cast<TrailRenderer*>(t)->Track(now);

  // Lowest depth first, in enabling order at equal depths: an insertion sort of the few
  // cameras, stable and without the buffer a library stable sort takes.
  passCameras_.clear();
  for (Camera* c : cameras_) {
    if (!c) continue;
    size_t at = passCameras_.size();
    passCameras_.push_back(c);
    for (; at > 0 && c->depth < passCameras_[at - 1]->depth; --at) passCameras_[at] = passCameras_[at - 1];
    passCameras_[at] = c;
  }

  // Each camera's planes, its culling mask and whether it is active and enabled are taken once
  // and trusted until a callback runs, which may move, reshape or switch any camera, a later one
  // of this very renderer's tests too: then they are asked for again before the next test (the
  // planes kept by the camera while they hold). Nothing else the loop calls runs game code.
  passViews_.resize(passCameras_.size());
  PassView* const views = passViews_.data();
  const size_t viewCount = passViews_.size();
  bool frustaStale = true;
  for (size_t i = 0; i < renderers_.size(); ++i) {
    Renderer* r = renderers_[i];
    if (!r) continue;
    // A mesh renderer's kept box, read here without a call; when it is the box the pass tested
    // last it needs no comparing with that either. One that no longer holds is made anew from
    // the local box just read, as bounds() would make it, without its call and second look.
    const Bounds* local = r->meshBox_ ? &static_cast<const MeshRenderer*>(r)->LocalBox() : nullptr;
    const Bounds* kept = local ? r->KeptWorldBox(*local) : nullptr;
    Bounds b;
    if (kept && r->boxTested_) {
      b = *kept;
      if (r->stillPasses_ < kStillPasses && ++r->stillPasses_ == kStillPasses) ++cameToRest_;
    } else {
      b = kept ? *kept : local ? r->NewWorldBox(*local, r->gameObject()->transform()) : r->bounds();
      KeepPlaneTestsFor(*r, b);
      r->boxTested_ = r->meshBox_;
    }
    GameObject* go = r->gameObject();
    const int layer = go->layer();
    // A layer outside 0..31 is in no mask.
    const uint32_t layerBit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
    bool seen = false;
    bool hears = false;
    // The views are asked for again before the first view's test after a callback: here, and
    // straight after a callback that leaves a view still to be tested.
    if (frustaStale) {
      ReadViews(views, viewCount);
      frustaStale = false;
    }
    for (size_t k = 0; k < viewCount; ++k) {
      const PassView& view = views[k];
      if ((view.mask & layerBit) == 0) continue;
      const Camera::Frustum& f = *view.frustum;
      if (OutsidePlanesKept(*r, f, b, k) || passCameras_[k]->BeyondCullDistance(f, b, layer)) continue;
      if (!seen) hears = MayHear(*r) && HearsWillRender(go);
      seen = true;
      if (!hears) break;
      SendWillRender(go);
      if (k + 1 < viewCount)
        ReadViews(views, viewCount);
      else
        frustaStale = true;
    }
    // A callback may have turned the renderer off.
    if (renderers_[i] && r->isVisible() != seen) {
      r->SetVisible(seen);
      frustaStale = true;
    }
  }

  for (Camera* c : passCameras_)
    if (c->isActiveAndEnabled()) RenderCamera(c, false);
  iterating_ = false;
  Compact();
}

void RenderModule::Compact() {
  if (!emptySlots_) return;
  emptySlots_ = false;
  std::erase(cameras_, nullptr);
  std::erase(renderers_, nullptr);
  std::erase(trails_, nullptr);
}

void RenderModule::RenderCamera(Camera* c, bool onRequest) {
  const bool wasIterating = iterating_;
  iterating_ = true;
  if (onRequest) {
    for (size_t i = 0; i < renderers_.size(); ++i) {
      Renderer* r = renderers_[i];
      if (!r) continue;
      GameObject* go = r->gameObject();
      if (r->MayHearWillRender() && HearsWillRender(go) && c->InView(r->bounds(), go->layer()))
        SendWillRender(go);
    }
  }
  RenderRecord record;
  record.camera = c;
  record.target = c->target();
  if (RenderTexture* target = c->target()) target->contents = c->backgroundColor;
  if (c->replacementShader()) record.replacementShader = c->replacementShader()->persistentName();
  record.replacementTag = c->replacementTag();  // RecordRender keeps a copy of its own
  record.cullingMask = c->cullingMask;
  record.onRequest = onRequest;
  Graphics::RecordRender(std::move(record));
  ++c->renderCount_;

  // Image effects: every behaviour of the camera's object, once, with target-sized images.
  // Outside any other gathering the camera's kept list is read, the gathering depth raised
  // meanwhile so that a render or a visibility change the callbacks cause gathers for itself.
  std::optional<Behaviours> gathered;
  CameraBehaviours* kept = gatherDepth_ == 0 ? &KeptBehaviours(*c) : nullptr;
  if (kept) {
    ++gatherDepth_;
    reading_ = kept;
  } else {
    gathered.emplace(*this, *c->gameObject());
  }
  const std::vector<Behaviour*>& list = kept ? kept->list : gathered->list();
  // An object with no behaviour but the camera has no callback to make, so no images to take
  // from the pool and give back either.
  const bool others =
      std::any_of(list.begin(), list.end(), [c](const Behaviour* b) { return b != c; });
  RenderTexture* src = nullptr;
  RenderTexture* dst = nullptr;
  bool tempDst = false;
  if (others) {
    int w = c->target() ? c->target()->width : Screen::width();
    int h = c->target() ? c->target()->height : Screen::height();
    src = RenderTexture::GetTemporary(w, h, 24);
    dst = c->target();
    tempDst = dst == nullptr;
    if (tempDst) dst = RenderTexture::GetTemporary(w, h, 24);
    RenderTexture* previous = RenderTexture::active();
    RenderTexture::setActive(c->target());
    for (Behaviour* b : list)
      if (b != c && b->isActiveAndEnabled() && !b->isDestroying()) b->OnPostRender();
    RenderTexture::setActive(previous);
    for (Behaviour* b : list)
      if (b != c && b->isActiveAndEnabled() && !b->isDestroying()) b->OnRenderImage(src, dst);
  }
  if (kept) {
    --gatherDepth_;
    reading_ = nullptr;
    if (dropRead_) {
      dropRead_ = false;
      std::erase_if(cameraBehaviours_, [&](const auto& k) { return k.get() == kept; });
    }
  }
  if (src) RenderTexture::ReleaseTemporary(src);
  if (tempDst) RenderTexture::ReleaseTemporary(dst);
  iterating_ = wasIterating;
  if (!wasIterating) Compact();
}

// ------------------------------------------------------------------ camera

Camera::Camera() = default;
Camera::~Camera() {
  if (RenderModule* m = RenderModule::Get()) m->Remove(this);
}

void Camera::OnEnable() {
  if (RenderModule* m = RenderModule::Get()) m->Add(this);
}
void Camera::OnDisable() {
  if (RenderModule* m = RenderModule::Get()) m->Remove(this);
}

Camera* Camera::main() {
  RenderModule* m = RenderModule::Get();
  if (!m) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : m->cameras()) {
    if (!c || !c->isActiveAndEnabled()) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  if (RenderModule* m = RenderModule::Get())
    for (Camera* c : m->cameras())
      if (c && c->isActiveAndEnabled()) out.push_back(c);
  return out;
}
int Camera::allCamerasCount() { return static_cast<int>(allCameras().size()); }

RenderTexture* Camera::target() const { return hasCodeTarget_ ? codeTarget_ : targetTexture.get(); }
void Camera::setTargetTexture(RenderTexture* rt) {
  codeTarget_ = rt;
  hasCodeTarget_ = true;
  if (!rt) {
    hasCodeTarget_ = false;
    targetTexture.reset();
  }
}

Rect Camera::pixelRect() const {
  float w = static_cast<float>(target() ? target()->width : Screen::width());
  float h = static_cast<float>(target() ? target()->height : Screen::height());
  // The viewport is clipped to the target.
  float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  if (aspectOverride_ > 0) return aspectOverride_;
  Rect p = pixelRect();
  return p.height > 0 ? p.width / p.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
  float a = aspect();
  if (orthographic)
    return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                            orthographicSize, nearClipPlane, farClipPlane);
  return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3(1, 1, 1));
}
Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
  const View& m = KeptView();
  Vector3 v = m.worldToCamera.MultiplyPoint3x4(p);
  Vector4 clip = m.projection * Vector4(v, 1.0f);
  float w = clip.w;
  if (std::fabs(w) < 1e-12f) w = w < 0 ? -1e-12f : 1e-12f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
  float a = aspect();
  float hx, hy;
  if (orthographic) {
    hy = orthographicSize;
    hx = orthographicSize * a;
  } else {
    hy = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * vp.z;
    hx = hy * a;
  }
  Vector3 local((vp.x * 2 - 1) * hx, (vp.y * 2 - 1) * hy, vp.z);
  return cameraToWorldMatrix().MultiplyPoint3x4(local);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  Rect p = pixelRect();
  return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}
Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  Rect p = pixelRect();
  return {p.width > 0 ? (s.x - p.x) / p.width : 0, p.height > 0 ? (s.y - p.y) / p.height : 0, s.z};
}
Vector3 Camera::WorldToScreenPoint(const Vector3& p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vector3& v) const {
  Vector3 origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  if (orthographic) return Ray(origin, transform()->forward());
  return Ray(origin, origin - transform()->position());
}
Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

RenderingPath Camera::actualRenderingPath() const {
  return renderingPath == RenderingPath::UsePlayerSettings ? RenderingPath::Forward : renderingPath;
}

void Camera::SetReplacementShader(std::shared_ptr<Shader> shader, std::string tag) {
  replacementShader_ = std::move(shader);
  replacementTag_ = replacementShader_ ? std::move(tag) : std::string();
}
void Camera::ResetReplacementShader() {
  replacementShader_.reset();
  replacementTag_.clear();
}

void Camera::Render() {
  if (!gameObject()->activeInHierarchy()) return;
  if (RenderModule* m = RenderModule::Get()) m->RenderCamera(this, true);
}

bool Camera::Sees(const Bounds& b, int layer) const {
  return isActiveAndEnabled() && InView(b, layer);
}

Camera::FrustumKey Camera::ProjectionKey() const {
  FrustumKey k;
  k.stamp = gameObject()->transform()->changeStamp();
  k.fieldOfView = fieldOfView;
  k.nearClipPlane = nearClipPlane;
  k.farClipPlane = farClipPlane;
  k.orthographicSize = orthographicSize;
  k.aspectOverride = aspectOverride_;
  k.rect = rect;
  const RenderTexture* t = target();
  k.targetWidth = t ? t->width : Screen::width();
  k.targetHeight = t ? t->height : Screen::height();
  k.orthographic = orthographic;
  return k;
}

// The kept view costs the key and its comparison; the new one's work is out of line.
const Camera::View& Camera::KeptView() const {
  // The pose is read first: a transform read clean gets a new stamp at its next change.
  const Vector3 position = gameObject()->transform()->position();
  const FrustumKey key = ProjectionKey();
  if (hasView_ && key == viewKey_) return view_;
  return NewView(key, position);
}

const Camera::View& Camera::NewView(const FrustumKey& key, const Vector3& position) const {
  view_.worldToCamera = worldToCameraMatrix();
  // A camera that only moved keeps its projection, which is made from the rest of the key.
  FrustumKey moved = viewKey_;
  moved.stamp = key.stamp;
  if (!hasView_ || !(moved == key)) view_.projection = projectionMatrix();
  Matrix4x4 vp = view_.projection * view_.worldToCamera;
  Vector4 r0 = vp.GetRow(0), r1 = vp.GetRow(1), r2 = vp.GetRow(2), r3 = vp.GetRow(3);
  const std::array<Vector4, 8> planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1,
                                         r3 + r2, r3 - r2, Vector4(0, 0, 0, 1), Vector4(0, 0, 0, 1)};
  Frustum::Lanes& l = view_.frustum.lanes;
  const Frustum::Lanes before = l;
  for (size_t i = 0; i < planes.size(); ++i) {
    l.x[i] = planes[i].x;
    l.y[i] = planes[i].y;
    l.z[i] = planes[i].z;
    l.w[i] = planes[i].w;
  }
  // Compared by their bits: planes named alike give every box the same answer.
  if (!hasView_ || std::memcmp(&before, &l, sizeof l) != 0) view_.frustum.planesId = ++planeSets;
  Frustum::Parted& parted = view_.frustum.parted;
  const auto part = [](const std::array<float, 8>& n, std::array<float, 8>& ahead,
                       std::array<float, 8>& behind) {
#if defined(__SSE2__)
    // The normal's bits where it is not negative, else those of +0 (and the other way round).
    for (size_t i = 0; i < n.size(); i += 4) {
      const __m128 v = _mm_load_ps(&n[i]);
      const __m128 notNegative = _mm_cmpge_ps(v, _mm_setzero_ps());
      _mm_store_ps(&ahead[i], _mm_and_ps(notNegative, v));
      _mm_store_ps(&behind[i], _mm_andnot_ps(notNegative, v));
    }
#else
    for (size_t i = 0; i < n.size(); ++i) {
      ahead[i] = n[i] >= 0 ? n[i] : 0.0f;
      behind[i] = n[i] >= 0 ? 0.0f : n[i];
    }
#endif
  };
  part(l.x, parted.aheadX, parted.behindX);
  part(l.y, parted.aheadY, parted.behindY);
  part(l.z, parted.aheadZ, parted.behindZ);
  bool finite = true;
  for (size_t i = 0; i < planes.size(); ++i)
    finite = finite && std::isfinite(l.x[i]) && std::isfinite(l.y[i]) && std::isfinite(l.z[i]) &&
             std::isfinite(l.w[i]);
  view_.frustum.finite = finite;
  view_.frustum.position = position;
  view_.frustum.forward = transform()->forward();
  viewKey_ = key;
  hasView_ = true;
  return view_;
}

const Camera::Frustum& Camera::frustum() const { return KeptView().frustum; }

bool Camera::InView(const Bounds& b, int layer) const {
  if (!cullingMask.Contains(layer)) return false;
  return InView(frustum(), b, layer);
}

bool Camera::InView(const Frustum& f, const Bounds& b, int layer) const {
  if (!cullingMask.Contains(layer)) return false;
  return !OutsidePlanes(f, b) && !BeyondCullDistance(f, b, layer);
}

namespace {
// The planes (a bit each) that the corner of lo..hi taking `up` along every normal that is not
// negative and `down` along the others lies below, plane by plane (the scalar sums below).
#if defined(__SSE2__)
[[gnu::noinline, gnu::cold]]
#endif
int CornerBelowInTurn(const Camera::Frustum::Lanes& l, Vector3 up, Vector3 down) {
  int below = 0;
  for (size_t i = 0; i < 8; ++i) {
    const float vx = l.x[i] >= 0 ? up.x : down.x;
    const float vy = l.y[i] >= 0 ? up.y : down.y;
    const float vz = l.z[i] >= 0 ? up.z : down.z;
    below |= (l.x[i] * vx + l.y[i] * vy + l.z[i] * vz + l.w[i] < 0) << i;
  }
  return below;
}

// The same planes, all in one pass without branches. Each lane's sum takes, along each axis, the
// normal's part ahead times `up` plus its part behind times `down`: one of the two products is
// the scalar one (the part is the normal's very float) and the other a zero part times a finite
// corner, a zero, which leaves the sum's value as it was (only a zero's sign may differ, and a
// zero is below no plane). A zero part times an infinite or NaN corner gives NaN instead: a box
// whose sum comes out NaN in any lane is taken plane by plane.
inline int CornerBelow(const Camera::Frustum& f, const Vector3& up, const Vector3& down) {
#if defined(__AVX__)
  // The eight lanes in one vector: each lane's products and sums are the four-lane form's.
  const Camera::Frustum::Parted& p = f.parted;
  const __m256 x =
      _mm256_add_ps(_mm256_mul_ps(_mm256_loadu_ps(p.aheadX.data()), _mm256_set1_ps(up.x)),
                    _mm256_mul_ps(_mm256_loadu_ps(p.behindX.data()), _mm256_set1_ps(down.x)));
  const __m256 y =
      _mm256_add_ps(_mm256_mul_ps(_mm256_loadu_ps(p.aheadY.data()), _mm256_set1_ps(up.y)),
                    _mm256_mul_ps(_mm256_loadu_ps(p.behindY.data()), _mm256_set1_ps(down.y)));
  const __m256 z =
      _mm256_add_ps(_mm256_mul_ps(_mm256_loadu_ps(p.aheadZ.data()), _mm256_set1_ps(up.z)),
                    _mm256_mul_ps(_mm256_loadu_ps(p.behindZ.data()), _mm256_set1_ps(down.z)));
  const __m256 sum =
      _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(x, y), z), _mm256_loadu_ps(f.lanes.w.data()));
  if (_mm256_movemask_ps(_mm256_cmp_ps(sum, sum, _CMP_UNORD_Q)) == 0) [[likely]]
    return _mm256_movemask_ps(_mm256_cmp_ps(sum, _mm256_setzero_ps(), _CMP_LT_OQ));
#elif defined(__SSE2__)
  const Camera::Frustum::Parted& p = f.parted;
  const __m128 zero = _mm_setzero_ps();
  const __m128 ux = _mm_set1_ps(up.x), uy = _mm_set1_ps(up.y), uz = _mm_set1_ps(up.z);
  const __m128 dx = _mm_set1_ps(down.x), dy = _mm_set1_ps(down.y), dz = _mm_set1_ps(down.z);
  int below = 0, unordered = 0;
  for (size_t i = 0; i < 8; i += 4) {
    const __m128 x = _mm_add_ps(_mm_mul_ps(_mm_load_ps(&p.aheadX[i]), ux),
                                _mm_mul_ps(_mm_load_ps(&p.behindX[i]), dx));
    const __m128 y = _mm_add_ps(_mm_mul_ps(_mm_load_ps(&p.aheadY[i]), uy),
                                _mm_mul_ps(_mm_load_ps(&p.behindY[i]), dy));
    const __m128 z = _mm_add_ps(_mm_mul_ps(_mm_load_ps(&p.aheadZ[i]), uz),
                                _mm_mul_ps(_mm_load_ps(&p.behindZ[i]), dz));
    const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_add_ps(x, y), z), _mm_load_ps(&f.lanes.w[i]));
    below |= _mm_movemask_ps(_mm_cmplt_ps(sum, zero)) << i;
    unordered |= _mm_movemask_ps(_mm_cmpunord_ps(sum, sum));
  }
  if (unordered == 0) [[likely]]
    return below;
#endif
  return CornerBelowInTurn(f.lanes, up, down);
}
}  // namespace

bool Camera::OutsidePlanes(const Frustum& f, const Bounds& b) {
  // Each plane against the corner furthest along its normal: outside when any sum is below zero.
  return CornerBelow(f, b.max(), b.min()) != 0;
}

int Camera::PlanesBelow(const Frustum& f, const Vector3& lo, const Vector3& hi, bool far) {
  return far ? CornerBelow(f, hi, lo) : CornerBelow(f, lo, hi);
}

bool Camera::BeyondCullDistance(const Frustum& f, const Bounds& b, int layer) const {
  float cull = layer >= 0 && layer < 32 ? layerCullDistances[static_cast<size_t>(layer)] : 0.0f;
  if (cull > 0 && cull < farClipPlane) {
    const Vector3& pos = f.position;
    if (layerCullSpherical) {
      if (Vector3::Distance(pos, b.ClosestPoint(pos)) > cull) return true;
    } else {
      const Vector3& fw = f.forward;
      float nearest = Vector3::Dot(b.center - pos, fw) -
                      (std::fabs(fw.x) * b.extents.x + std::fabs(fw.y) * b.extents.y + std::fabs(fw.z) * b.extents.z);
      if (nearest > cull) return true;
    }
  }
  return false;
}

void Camera::describe(TypeBuilder<Camera>& t) {
  enum_names<CameraClearFlags>({{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}});
  enum_names<RenderingPath>({{"UsePlayerSettings", -1},
                             {"VertexLit", 0},
                             {"Forward", 1},
                             {"DeferredLighting", 2},
                             {"DeferredShading", 3}});
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("rect", &Camera::rect)
      .field("depth", &Camera::depth)
      .field("cullingMask", &Camera::cullingMask)
      .field("layerCullDistances", &Camera::layerCullDistances)
      .field("layerCullSpherical", &Camera::layerCullSpherical)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("clearFlags", &Camera::clearFlags)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("depthTextureMode", &Camera::depthTextureMode)
      .field("useOcclusionCulling", &Camera::useOcclusionCulling)
      .field("allowHDR", &Camera::allowHDR)
      .field("renderingPath", &Camera::renderingPath)
      .field("targetTexture", &Camera::targetTexture);
}
ENGINE_TYPE(Camera);

}  // namespace engine
