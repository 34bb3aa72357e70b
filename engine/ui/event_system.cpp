#include "engine/ui/event_system.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/log/debug.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"

namespace engine {

GameObject* PointerEventData::enterObject() const {
  return pointerEnter.get();
}
GameObject* PointerEventData::pressObject() const {
  return pointerPress.get();
}

namespace {

constexpr float kDoubleClickTime = 0.3f;

const bool kModuleRegistered = Runtime::RegisterModule(
    typeid(UiModule), 50, [] { return std::make_unique<UiModule>(); });

// ------------------------------------------------------------------ hit tests

enum KindBits : uint8_t {
  kCanvas = 1,
  kGraphic = 2,
  kGroup = 4,
  kClip = 8,
  kRect = 16,
};

uint8_t KindOfCast(const Component* c) {
  uint8_t k = 0;
  if (dynamic_cast<const Canvas*>(c)) k |= kCanvas;
  if (dynamic_cast<const Graphic*>(c)) k |= kGraphic;
  if (dynamic_cast<const CanvasGroup*>(c)) k |= kGroup;
  if (dynamic_cast<const Mask*>(c) || dynamic_cast<const RectMask2D*>(c)) k |= kClip;
  if (dynamic_cast<const RectTransform*>(c)) k |= kRect;
  return k;
}

// Casts are slow for widgets with many interfaces; a component's type decides them once. Types
// are never unregistered, so what is learnt holds for the whole run (the reset clears the kinds
// anyway). A hit test asks for every component of every object it crosses, a press for every
// component up the pressed object's parents: the answers are kept in open tables by the type's
// address, a probe or two where a list would be walked.
class TypeTable {
 public:
  // The verdict kept for c's type `t`, else `decide(c)`, kept.
  uint8_t Get(const TypeInfo* t, const Component* c, uint8_t (*decide)(const Component*)) {
    for (size_t i = Home(t);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.type == t) return s.kind;
      if (!s.type) return Learn(t, decide(c));
    }
  }
  void Clear() {
    slots_.assign(kFirstSize, Slot{});
    mask_ = kFirstSize - 1;
    shift_ = kFirstShift;
    used_ = 0;
  }

 private:
  struct Slot {
    const TypeInfo* type = nullptr;
    uint8_t kind = 0;
  };
  static constexpr size_t kFirstSize = 8;
  static constexpr int kFirstShift = 64 - 3;

  // Types sit at even strides in memory: the product's top bits spread them over the table.
  size_t Home(const TypeInfo* t) const {
    const auto a = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t));
    return static_cast<size_t>((a * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  // Out of the way of the look-up, which the hit test makes inline.
  [[gnu::noinline]] uint8_t Learn(const TypeInfo* t, uint8_t k) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    Put(t, k);
    return k;
  }
  void Put(const TypeInfo* t, uint8_t k) {
    size_t i = Home(t);
    while (slots_[i].type) i = (i + 1) & mask_;
    slots_[i] = Slot{t, k};
    ++used_;
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    --shift_;
    used_ = 0;
    for (const Slot& s : old)
      if (s.type) Put(s.type, s.kind);
  }

  std::vector<Slot> slots_ = std::vector<Slot>(kFirstSize);
  size_t mask_ = kFirstSize - 1;
  int shift_ = kFirstShift;
  size_t used_ = 0;
};

TypeTable g_kinds;
const bool kKindsReset = [] {
  Runtime::AddResetHook([] { g_kinds.Clear(); });
  return true;
}();

uint8_t KindOf(const Component* c) {
  const TypeInfo* t = c->typeInfo();
  if (!t) return KindOfCast(c);
  return g_kinds.Get(t, c, &KindOfCast);
}

// Whether c implements the handler interface I (its type's verdict, kept).
template <class I>
bool Implements(const Component* c) {
  const TypeInfo* t = c->typeInfo();
  if (!t) return dynamic_cast<const I*>(c) != nullptr;
  static TypeTable verdicts;
  return verdicts.Get(t, c, [](const Component* x) -> uint8_t {
    return dynamic_cast<const I*>(x) != nullptr;
  }) != 0;
}

bool IsEnabledBehaviourOrOther(const Component* c) {
  const TypeInfo* t = c->typeInfo();
  if (t ? t->isBehaviour : dynamic_cast<const Behaviour*>(c) != nullptr)
    return static_cast<const Behaviour*>(c)->enabled();
  return true;
}

struct PointerRay {
  Vector3 origin;
  Vector3 direction;
  bool forwardOnly = false;  // camera rays: only hits in front
};

// Overlay canvases are in screen pixels: the ray runs straight into the screen. Others are
// reached through their camera's ray (none when the point lies outside its viewport).
std::optional<PointerRay> RayFor(const Canvas& canvas, Vector2 screen) {
  Camera* cam = canvas.eventCamera();
  if (!cam) return PointerRay{Vector3(screen.x, screen.y, 0.0f), Vector3::forward(), false};
  const Rect px = cam->pixelRect();
  if (screen.x < px.xMin() || screen.x > px.xMax() || screen.y < px.yMin() || screen.y > px.yMax())
    return std::nullopt;
  const Ray r = cam->ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f));
  return PointerRay{r.origin, r.direction, true};
}

// Where the ray crosses the plane of a rectangle, in its local space.
bool LocalPoint(const Transform& rt, const PointerRay& ray, Vector2& local, Vector3* world) {
  const Matrix4x4 inv = rt.worldToLocalMatrix();
  const Vector3 o = inv.MultiplyPoint3x4(ray.origin);
  const Vector3 d = inv.MultiplyVector(ray.direction);
  if (std::fabs(d.z) < 1e-12f) return false;
  const float t = -o.z / d.z;
  if (ray.forwardOnly && t < 0.0f) return false;
  local = Vector2(o.x + d.x * t, o.y + d.y * t);
  if (world) *world = ray.origin + ray.direction * t;
  return true;
}

bool Inside(const Rect& r, Vector2 p) {
  return p.x >= r.xMin() && p.x < r.xMax() && p.y >= r.yMin() && p.y < r.yMax();
}

// Points where the ray meets the planes of a few transforms (siblings share their parent's).
struct SpaceCache {
  struct Entry {
    const Transform* space = nullptr;
    bool ok = false;
    Vector2 local;
    Vector3 world;
  };
  std::array<Entry, 8> entries{};
  size_t next = 0;
  bool Get(const Transform& space, const PointerRay& ray, Vector2& local, Vector3* world) {
    for (const Entry& e : entries)
      if (e.space == &space) {
        local = e.local;
        if (world) *world = e.world;
        return e.ok;
      }
    Entry& e = entries[next++ % entries.size()];
    e.space = &space;
    e.ok = LocalPoint(space, ray, e.local, &e.world);
    local = e.local;
    if (world) *world = e.world;
    return e.ok;
  }
};

// Whether the ray meets the rectangle (tested in the parent's space when the rectangle is
// axis-aligned in it, so that siblings sharing an edge split it exactly). With a cache the
// layout is taken as already brought up to date.
bool HitsRect(RectTransform& rt, const PointerRay& ray, Vector3* world, SpaceCache* cache = nullptr) {
  Rect r;
  const Transform* space = &rt;
  if (cache ? rt.CachedRectInParent(r) : rt.RectInParent(r))
    space = rt.parent();
  else
    r = cache ? rt.cachedRect() : rt.rect();
  Vector2 p;
  const bool met = cache ? cache->Get(*space, ray, p, world) : LocalPoint(*space, ray, p, world);
  return met && Inside(r, p);
}

bool Clips(const GameObject* go) {
  for (const auto& c : go->components()) {
    if (c->isDestroying() || !(KindOf(c.get()) & kClip)) continue;
    if (static_cast<const Behaviour*>(c.get())->enabled()) return true;
  }
  return false;
}

// The graphic's own test plus everything above it up to the canvas: masks and groups.
bool HitsGraphic(Graphic& g, const PointerRay& ray, const Transform* canvasRoot, Vector3& world,
                 SpaceCache& cache) {
  RectTransform* rt = RectTransform::Cast(g.transform());
  if (!rt) return false;
  if (!HitsRect(*rt, ray, &world, &cache)) return false;
  bool groupsDone = false;
  for (Transform* t = rt; t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (!groupsDone)
      for (const auto& c : go->components()) {
        if (!(KindOf(c.get()) & kGroup)) continue;
        auto* cg = static_cast<CanvasGroup*>(c.get());
        if (!cg->enabled() || cg->isDestroying()) continue;
        if (!cg->blocksRaycasts) return false;
        if (cg->ignoreParentGroups) groupsDone = true;
      }
    if (Clips(go))
      if (auto* mr = RectTransform::Cast(t))
        if (!HitsRect(*mr, ray, nullptr, &cache)) return false;
    if (t == canvasRoot) break;
  }
  return true;
}

struct HitWalk {
  const PointerRay& ray;
  const Transform* root;
  Vector2 screen;
  int sortingOrder;
  bool topOnly;
  std::vector<RaycastResult>& out;
  int depth = 0;  // 0 for the topmost graphic of the canvas, counting down
  SpaceCache cache;

  // Reverse drawing order, each rectangle brought up to date before its children; true to stop.
  bool Visit(Transform* t) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return false;
    if (KindOf(t) & kRect) {
      auto* rt = static_cast<RectTransform*>(t);
      if (t == root)
        rt->EnsureLayout();
      else
        rt->EnsureLayoutFromParent();
    }
    bool hasGraphic = false;
    for (const auto& c : go->components()) {
      const uint8_t k = KindOf(c.get());
      hasGraphic = hasGraphic || (k & kGraphic);
      if ((k & kCanvas) && t != root && !c->isDestroying()) {
        auto* cv = static_cast<Canvas*>(c.get());
        if (cv->enabled() && cv->overrideSorting) return false;  // sorted as a canvas of its own
      }
    }
    const auto& kids = t->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (Visit(*it)) return true;
    if (!hasGraphic) return false;
    for (const auto& c : go->components()) {
      if (!(KindOf(c.get()) & kGraphic)) continue;
      auto* g = static_cast<Graphic*>(c.get());
      if (!g->raycastTarget || !g->enabled() || g->isDestroying()) continue;
      --depth;
      Vector3 world;
      if (!HitsGraphic(*g, ray, root, world, cache)) continue;
      RaycastResult r;
      r.gameObject = go;
      r.screenPosition = screen;
      r.worldPosition = world;
      r.distance = Vector3::Distance(ray.origin, world);
      r.depth = depth + 1;
      r.sortingOrder = sortingOrder;
      out.push_back(r);
      if (topOnly) return true;
    }
    return false;
  }
};

// Root canvases, topmost first: overlays, then by their camera's depth (cameras drawn later on
// top), by sorting order, and the one listed later first. Each canvas's camera and depth are read
// once, not at every comparison.
std::vector<Canvas*> SortedCanvases() {
  UiModule& m = UiModule::Get();
  struct Entry {
    Canvas* canvas;
    bool overlay;
    float depth;
    int order;
    size_t slot;
  };
  std::vector<Entry> list;
  for (size_t i = 0; i < m.canvases.size(); ++i) {
    Canvas* c = m.canvases[i].get();
    if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    const Camera* cam = c->eventCamera();
    list.push_back({c, c->renderMode == RenderMode::ScreenSpaceOverlay, cam ? cam->depth : 0.0f,
                    c->sortingOrder, i});
  }
  // The slot sets every tie apart: the order is total, as the stable sort's was.
  std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
    if (a.overlay != b.overlay) return a.overlay;
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.order != b.order) return a.order > b.order;
    return a.slot > b.slot;
  });
  std::vector<Canvas*> out;
  out.reserve(list.size());
  for (const Entry& e : list) out.push_back(e.canvas);
  return out;
}

void RaycastInto(Vector2 screen, bool topOnly, std::vector<RaycastResult>& out) {
  for (Canvas* c : SortedCanvases()) {
    const std::optional<PointerRay> ray = RayFor(*c, screen);
    if (!ray) continue;
    HitWalk w{*ray, c->transform(), screen, c->sortingOrder, topOnly, out};
    if (w.Visit(c->transform()) && topOnly) return;
  }
}

// ------------------------------------------------------------------ delivery

template <class I>
bool CanHandle(const GameObject* go) {
  if (!go || !go->activeInHierarchy()) return false;
  for (const auto& c : go->components()) {
    if (c->isDestroying() || !Implements<I>(c.get())) continue;
    if (!IsEnabledBehaviourOrOther(c.get())) continue;
    return true;
  }
  return false;
}

// Calls fn on every active, enabled component of go that implements I.
template <class I, class F>
bool Execute(GameObject* go, F&& fn) {
  if (!go || !go->activeInHierarchy()) return false;
  std::vector<Ref<Component>> snapshot;
  for (const auto& c : go->components())
    if (Implements<I>(c.get())) snapshot.emplace_back(c.get());
  bool any = false;
  for (const Ref<Component>& r : snapshot) {
    Component* c = r.get();
    if (!c || c->isDestroying() || !go->activeInHierarchy()) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) continue;
    fn(*dynamic_cast<I*>(c));
    any = true;
  }
  return any;
}

template <class I>
GameObject* GetEventHandler(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (CanHandle<I>(t->gameObject())) return t->gameObject();
  return nullptr;
}

// Sends to the first object at or above go that handles I; returns that object.
template <class I, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
  GameObject* h = GetEventHandler<I>(go);
  if (h) Execute<I>(h, fn);
  return h;
}

int DragThreshold() {
  EventSystem* es = EventSystem::current();
  return es ? es->pixelDragThreshold : 10;
}

// The object events go to: the hit, unless a canvas group over it is not interactable.
GameObject* TargetOf(const RaycastResult& r) {
  GameObject* go = r.gameObject.get();
  if (go && !CanvasGroup::EffectiveInteractable(go)) return nullptr;
  return go;
}

// Exit for objects the pointer left, enter for those it reached (up to their common ancestor).
void HandleEnterExit(PointerEventData& e, GameObject* newEnter) {
  GameObject* old = e.pointerEnter.get();
  if (old == newEnter) return;
  auto chain = [](GameObject* go) {
    std::vector<GameObject*> v;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) v.push_back(t->gameObject());
    return v;
  };
  const std::vector<GameObject*> oldChain = chain(old);
  const std::vector<GameObject*> newChain = chain(newEnter);
  GameObject* common = nullptr;
  for (GameObject* n : newChain)
    if (std::find(oldChain.begin(), oldChain.end(), n) != oldChain.end()) {
      common = n;
      break;
    }
  for (GameObject* o : oldChain) {
    if (o == common) break;
    Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
  }
  e.pointerEnter = newEnter;
  for (GameObject* n : newChain) {
    if (n == common) break;
    Execute<IPointerEnterHandler>(n, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
  }
}

PointerEventData& Data(int id) {
  PointerEventData& e = UiModule::Get().pointers[id];
  e.pointerId = id;
  return e;
}

// With no UI under the pointer: the first collider seen through the cameras, the camera drawn
// last first, within each camera's culling mask and clip range.
RaycastResult RaycastColliders(Vector2 screen) {
  std::vector<Camera*> cams = Camera::allCameras();
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth > b->depth; });
  for (Camera* cam : cams) {
    if (!cam->isActiveAndEnabled() || cam->target()) continue;
    const Rect px = cam->pixelRect();
    if (screen.x < px.xMin() || screen.x > px.xMax() || screen.y < px.yMin() || screen.y > px.yMax())
      continue;
    const Ray ray = cam->ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f));
    auto hit = Physics::Raycast(ray, cam->farClipPlane, cam->cullingMask);
    if (!hit || !hit->collider) continue;
    RaycastResult r;
    r.gameObject = hit->collider->gameObject();
    r.screenPosition = screen;
    r.worldPosition = hit->point;
    r.distance = hit->distance;
    r.isUI = false;
    return r;
  }
  return {};
}

void Reraycast(PointerEventData& e) {
  e.pointerCurrentRaycast = EventSystem::Raycast(e.position);
  if (!e.pointerCurrentRaycast.isValid()) e.pointerCurrentRaycast = RaycastColliders(e.position);
}

// A press and a click select what they pressed (or clear the selection).
void SelectOnPress(GameObject* target) {
  GameObject* sel = target;
  // Select the nearest selectable handler, if any.
  for (Transform* t = target ? target->transform() : nullptr; t; t = t->parent())
    if (CanHandle<ISelectHandler>(t->gameObject())) {
      sel = t->gameObject();
      break;
    }
  EventSystem::SetSelectedGameObject(sel);
}

void DoDrag(PointerEventData& e) {
  GameObject* drag = e.pointerDrag.get();
  if (!drag) return;
  if (!e.dragging) {
    const float threshold = static_cast<float>(DragThreshold());
    const bool beyond = Vector2::SqrDistance(e.pressPosition, e.position) >= threshold * threshold;
    if (!(beyond || !e.useDragThreshold) || !e.IsPointerMoving()) return;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    e.dragging = true;
    // The first drag event carries the whole motion since the press.
    e.delta = e.position - e.pressPosition;
  }
  if (e.pointerPress.get() != drag) {
    if (GameObject* press = e.pointerPress.get())
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
  }
  if (e.IsPointerMoving())
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

}  // namespace

// ------------------------------------------------------------------ utility

namespace {
Canvas* CanvasOf(const Transform* t) {
  for (; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c->rootCanvas();
  return nullptr;
}
}  // namespace

namespace {
PointerRay RayTo(const RectTransform& rect, Vector2 screen) {
  Canvas* c = CanvasOf(&rect);
  Camera* cam = c ? c->eventCamera() : nullptr;
  if (!cam) return PointerRay{Vector3(screen.x, screen.y, 0.0f), Vector3::forward(), false};
  // Outside the viewport too: drags keep mapping while the pointer leaves it.
  const Ray r = cam->ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f));
  return PointerRay{r.origin, r.direction, false};
}
}  // namespace

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screen,
                                                              Vector2& local) {
  return LocalPoint(rect, RayTo(rect, screen), local, nullptr);
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, Vector2 screen) {
  return HitsRect(rect, RayTo(rect, screen), nullptr);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, const Vector3& world) {
  if (!cam) return Vector2(world.x, world.y);
  return Vector2(cam->WorldToScreenPoint(world));
}

// ------------------------------------------------------------------ module

UiModule& UiModule::Get() {
  static std::unique_ptr<UiModule> fallback;  // only before the engine's first reset
  if (auto* m = Runtime::GetModule<UiModule>()) return *m;
  if (!fallback) {
    fallback = std::make_unique<UiModule>();
    Runtime::AddResetHook([] { fallback.reset(); });
  }
  return *fallback;
}

void UiModule::PumpAsync(float /*unscaledDt*/) {
  UpdateCanvases();
  ProcessInput();
  ProcessKeyboard();
  ProcessNavigation();
}

namespace {
uint64_t g_canvasEpoch = 0;
}  // namespace

uint64_t UiModule::CanvasEpoch() { return g_canvasEpoch; }
void UiModule::BumpCanvasEpoch() { ++g_canvasEpoch; }

void UiModule::AddCanvas(Canvas* c) {
  RemoveCanvas(c);
  c->listSlot_ = static_cast<int>(canvases.size());
  canvases.emplace_back(c);
  if (RectTransform::Cast(c->transform())) {
    c->laidOutSlot_ = static_cast<int>(laidOut_.size());
    laidOut_.emplace_back(c);
  }
  if (updating_ == 0 && emptyCanvases_ * 2 > canvases.size()) Compact();
  if (updating_ == 0 && emptyLaidOut_ * 2 > laidOut_.size()) CompactLaidOut();
}

void UiModule::RemoveCanvas(Canvas* c) {
  const auto slot = static_cast<size_t>(c->listSlot_);
  if (c->listSlot_ >= 0 && slot < canvases.size() && canvases[slot] == c) {
    canvases[slot] = {};
    ++emptyCanvases_;
  }
  c->listSlot_ = -1;
  const auto laidOutSlot = static_cast<size_t>(c->laidOutSlot_);
  if (c->laidOutSlot_ >= 0 && laidOutSlot < laidOut_.size() && laidOut_[laidOutSlot] == c) {
    laidOut_[laidOutSlot] = {};
    ++emptyLaidOut_;
  }
  c->laidOutSlot_ = -1;
}

void UiModule::Compact() {
  size_t n = 0;
  for (const Ref<Canvas>& r : canvases)
    if (Canvas* c = r.get()) {
      c->listSlot_ = static_cast<int>(n);
      canvases[n++] = r;
    }
  canvases.resize(n);
  emptyCanvases_ = 0;
}

void UiModule::CompactLaidOut() {
  size_t n = 0;
  for (const Ref<Canvas>& r : laidOut_)
    if (Canvas* c = r.get()) {
      c->laidOutSlot_ = static_cast<int>(n);
      laidOut_[n++] = r;
    }
  laidOut_.resize(n);
  emptyLaidOut_ = 0;
}

void UiModule::UpdateCanvases() {
  // By place, not by copy: a canvas enabled meanwhile is brought up to date by its enabling and
  // waits for the next pass, a disabled one leaves an empty place; the list is compacted after.
  ++updating_;
  const size_t n = laidOut_.size();
  // The counts and the screen the canvases read, read again after a canvas that did work (what
  // it moved, and the calls it made, may have changed them).
  Canvas::PassFacts facts;
  facts.Read();
  // A canvas without a RectTransform has nothing to lay out (UpdateCanvas leaves it as it is),
  // so it is not in the list.
  for (size_t i = 0; i < n && i < laidOut_.size(); ++i)
    if (Canvas* c = laidOut_[i].get(); c && c->isActiveAndEnabled() && c->IsRootIn(facts, true))
      if (!c->UpdateCanvasAs(!c->overrideSorting || c->FindRoot(), &facts)) facts.Read();
  if (--updating_ == 0) {
    if (emptyCanvases_ * 2 > canvases.size()) Compact();
    if (emptyLaidOut_ > 0) CompactLaidOut();
  }
}

void UiModule::ProcessInput() {
  // Fingers are pointers while down; one that vanished without an end is released.
  std::vector<int> gone;
  for (auto& [id, e] : pointers) {
    if (id < 0) continue;
    bool down = false;
    for (const Touch& t : Input::touches()) down = down || t.fingerId == id;
    if (!down) gone.push_back(id);
  }
  for (int id : gone) {
    auto it = pointers.find(id);
    if (it->second.pointerPress || it->second.pointerDrag) EventSystem::PointerUp(id, it->second.position);
    pointers.erase(id);
  }

  if (Input::touchCount() > 0) {
    touchFrames_ = 0;
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
      switch (t.phase) {
        case TouchPhase::Began: EventSystem::PointerDown(t.fingerId, t.position); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: EventSystem::PointerMove(t.fingerId, t.position); break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: EventSystem::PointerUp(t.fingerId, t.position); break;
      }
    }
    lastMouse_ = Vector2(Input::mousePosition());
    return;
  }
  ++touchFrames_;
  const Vector2 mouse(Input::mousePosition());
  bool anyButton = false;
  // Most frames no button acts: one look instead of the three asks of each button.
  for (int b = Input::MouseButtonsIdle() ? 3 : 0; b < 3; ++b) {
    const int id = -1 - b;
    if (Input::GetMouseButtonDown(b)) {
      EventSystem::PointerDown(id, mouse, static_cast<PointerButton>(b));
      anyButton = true;
    } else if (Input::GetMouseButton(b)) {
      EventSystem::PointerMove(id, mouse);
      anyButton = true;
    } else if (Input::GetMouseButtonUp(b)) {
      EventSystem::PointerUp(id, mouse);
      anyButton = true;
    }
  }
  // Hover: only for a mouse that moved by itself (not the position a finger left behind).
  if (!anyButton && mouse != lastMouse_ && touchFrames_ > 1) EventSystem::PointerMove(-1, mouse);
  lastMouse_ = mouse;
}

void UiModule::ProcessKeyboard() {
  InputField* f = focused.get();
  if (!f || !f->isFocused()) return;
  std::string typed;
  const bool shift = Input::GetKey(KeyCode::LeftShift);
  for (int k = static_cast<int>(KeyCode::A); k <= static_cast<int>(KeyCode::Z); ++k)
    if (Input::GetKeyDown(static_cast<KeyCode>(k)))
      typed += static_cast<char>((shift ? 'A' : 'a') + (k - static_cast<int>(KeyCode::A)));
  for (int k = static_cast<int>(KeyCode::Alpha0); k <= static_cast<int>(KeyCode::Alpha9); ++k)
    if (Input::GetKeyDown(static_cast<KeyCode>(k)))
      typed += static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0)));
  if (Input::GetKeyDown(KeyCode::Space)) typed += ' ';
  if (Input::GetKeyDown(KeyCode::Backspace)) typed += '\b';
  if (Input::GetKeyDown(KeyCode::Return)) typed += '\n';
  if (!typed.empty()) f->AppendText(typed);
}

void UiModule::ProcessNavigation() {
  const Vector2 axes(Input::GetAxisRaw(InputAxis::Horizontal),
                     Input::GetAxisRaw(InputAxis::Vertical));
  if (AxisEventData::DirectionOf(axes) == MoveDirection::None) {
    moveRepeats_ = 0;
    return;
  }
  // A new direction moves at once; held, it repeats after a delay, then at a steady rate.
  const EventSystem* es = EventSystem::current();
  const float delay = es ? es->repeatDelay : 0.5f;
  const float rate = es ? es->inputActionsPerSecond : 10.0f;
  const double now = Time::unscaledTime();
  const bool sameDirection = moveRepeats_ > 0 && Vector2::Dot(axes, lastMove_) > 0;
  if (sameDirection) {
    const double wait = moveRepeats_ == 1 ? delay : (rate > 0 ? 1.0 / rate : delay);
    if (now < lastMoveTime_ + wait) return;
  } else {
    moveRepeats_ = 0;
  }
  EventSystem::Move(axes);
  ++moveRepeats_;
  lastMove_ = axes;
  lastMoveTime_ = now;
}

// ------------------------------------------------------------------ EventSystem

MoveDirection AxisEventData::DirectionOf(Vector2 axes) {
  const float x = std::fabs(axes.x), y = std::fabs(axes.y);
  if (x < kDeadZone && y < kDeadZone) return MoveDirection::None;
  if (x > y) return axes.x > 0 ? MoveDirection::Right : MoveDirection::Left;
  return axes.y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

bool EventSystem::Move(Vector2 axes) {
  AxisEventData e;
  e.moveVector = axes;
  e.moveDir = AxisEventData::DirectionOf(axes);
  if (e.moveDir == MoveDirection::None) return false;
  return Execute<IMoveHandler>(currentSelectedGameObject(), [&](IMoveHandler& h) { h.OnMove(e); });
}

EventSystem* EventSystem::current() {
  for (const Ref<EventSystem>& r : UiModule::Get().systems)
    if (EventSystem* es = r.get(); es && es->isActiveAndEnabled()) return es;
  return nullptr;
}

void EventSystem::OnEnable() {
  auto& list = UiModule::Get().systems;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Ref<EventSystem>& r) { return r == this || !r; }),
             list.end());
  if (!list.empty())
    Debug::LogWarning("There are " + std::to_string(list.size() + 1) +
                      " event systems enabled; '" + name() + "' is not the current one.");
  list.push_back(this);
  if (GameObject* first = firstSelectedGameObject.get(); first && list.size() == 1)
    SetSelectedGameObject(first);
}

void EventSystem::OnDisable() {
  auto& list = UiModule::Get().systems;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Ref<EventSystem>& r) { return r == this || !r; }),
             list.end());
}

GameObject* EventSystem::currentSelectedGameObject() { return UiModule::Get().selected.get(); }

void EventSystem::SetSelectedGameObject(GameObject* go) {
  UiModule& m = UiModule::Get();
  GameObject* old = m.selected.get();
  if (old == go) return;
  m.selected = go;
  if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (go && m.selected.get() == go)
    Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPos) {
  std::vector<RaycastResult> out;
  RaycastInto(screenPos, false, out);
  return out;
}

RaycastResult EventSystem::Raycast(Vector2 screenPos) {
  std::vector<RaycastResult> out;
  RaycastInto(screenPos, true, out);
  return out.empty() ? RaycastResult{} : out.front();
}

bool EventSystem::IsPointerOverUI(int pointerId) {
  auto& ps = UiModule::Get().pointers;
  auto it = ps.find(pointerId);
  return it != ps.end() && it->second.pointerCurrentRaycast.isValid() &&
         it->second.pointerCurrentRaycast.isUI;
}

const PointerEventData* EventSystem::pointer(int pointerId) {
  auto& ps = UiModule::Get().pointers;
  auto it = ps.find(pointerId);
  return it == ps.end() ? nullptr : &it->second;
}

std::optional<Vector2> EventSystem::ScreenPositionOf(const GameObject* go) {
  if (!go) return std::nullopt;
  auto* rt = dynamic_cast<RectTransform*>(go->transform());
  if (!rt) return std::nullopt;
  const Rect r = rt->rect();
  const Vector3 world = rt->TransformPoint(Vector3(r.center().x, r.center().y, 0.0f));
  Canvas* c = CanvasOf(rt);
  return RectTransformUtility::WorldToScreenPoint(c ? c->eventCamera() : nullptr, world);
}

void EventSystem::PointerDown(int pointerId, Vector2 screenPos, PointerButton button) {
  PointerEventData& e = Data(pointerId);
  e.button = button;
  e.delta = screenPos - e.position;
  if (e.pointerPress || e.pointerDrag) PointerUp(pointerId, e.position);  // a lost release
  e.position = screenPos;
  e.delta = Vector2::zero();
  e.pressPosition = screenPos;
  e.used = false;
  e.dragging = false;
  e.useDragThreshold = true;
  e.eligibleForClick = true;
  Reraycast(e);
  e.pointerPressRaycast = e.pointerCurrentRaycast;
  GameObject* target = TargetOf(e.pointerCurrentRaycast);
  HandleEnterExit(e, target);

  GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
      target, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
  if (!press) press = GetEventHandler<IPointerClickHandler>(target);
  SelectOnPress(target);
  e.pointerPress = press;
  e.rawPointerPress = target;
  e.pointerDrag = GetEventHandler<IDragHandler>(target);
  if (GameObject* drag = e.pointerDrag.get())
    Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::PointerMove(int pointerId, Vector2 screenPos) {
  PointerEventData& e = Data(pointerId);
  e.delta = screenPos - e.position;
  e.position = screenPos;
  Reraycast(e);
  HandleEnterExit(e, TargetOf(e.pointerCurrentRaycast));
  DoDrag(e);
}

void EventSystem::PointerUp(int pointerId, Vector2 screenPos) {
  PointerEventData& e = Data(pointerId);
  if (screenPos != e.position) PointerMove(pointerId, screenPos);
  e.delta = Vector2::zero();
  GameObject* target = TargetOf(e.pointerCurrentRaycast);
  GameObject* press = e.pointerPress.get();
  if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(target);
  if (press && press == clickHandler && e.eligibleForClick) {
    const float now = static_cast<float>(Time::unscaledTime());
    const bool again = e.lastPress.get() == press && now - e.clickTime < kDoubleClickTime;
    e.clickCount = again ? e.clickCount + 1 : 1;
    e.clickTime = now;
    e.lastPress = press;
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  } else if (e.dragging && target) {
    ExecuteHierarchy<IDropHandler>(target, [&](IDropHandler& h) { h.OnDrop(e); });
  }
  if (e.dragging)
    if (GameObject* drag = e.pointerDrag.get())
      Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  e.eligibleForClick = false;
  e.pointerPress = nullptr;
  e.rawPointerPress = nullptr;
  e.pointerDrag = nullptr;
  e.dragging = false;
  // A finger leaves what it was over; the mouse stays.
  if (pointerId >= 0) HandleEnterExit(e, nullptr);
}

bool EventSystem::ClickAt(Vector2 screenPos) {
  constexpr int kId = -1;
  PointerDown(kId, screenPos);
  const PointerEventData& e = UiModule::Get().pointers[kId];
  const bool willClick =
      e.pointerPress && e.pointerPress.get() == GetEventHandler<IPointerClickHandler>(TargetOf(e.pointerCurrentRaycast));
  PointerUp(kId, screenPos);
  return willClick;
}

namespace {
bool IsInside(const GameObject* inner, const GameObject* outer) {
  for (const Transform* t = inner ? inner->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == outer) return true;
  return false;
}

std::optional<Vector2> ResolveTarget(std::string_view what, std::string_view path, GameObject*& go) {
  go = GameObject::Find(path);
  if (!go) {
    Debug::LogError(std::string(what) + ": no active object '" + std::string(path) + "'.");
    return std::nullopt;
  }
  auto pos = EventSystem::ScreenPositionOf(go);
  if (!pos) Debug::LogError(std::string(what) + ": '" + std::string(path) + "' is not a UI object.");
  return pos;
}

bool CheckOnTop(std::string_view what, std::string_view path, GameObject* go, Vector2 pos) {
  const RaycastResult top = EventSystem::Raycast(pos);
  if (top.isValid() && IsInside(top.gameObject.get(), go)) return true;
  std::string msg = std::string(what) + ": '" + std::string(path) + "' is ";
  if (top.isValid())
    msg += "covered by '" + top.gameObject->transform()->path() + "'";
  else
    msg += "not hit (hidden, clipped or not a raycast target)";
  Debug::LogWarning(msg + " at (" + std::to_string(pos.x) + ", " + std::to_string(pos.y) + ").");
  return false;
}
}  // namespace

bool EventSystem::Click(std::string_view objectPath) {
  GameObject* go = nullptr;
  auto pos = ResolveTarget("EventSystem.Click", objectPath, go);
  if (!pos) return false;
  const bool onTop = CheckOnTop("EventSystem.Click", objectPath, go, *pos);
  const bool clicked = ClickAt(*pos);
  return onTop && clicked;
}

bool EventSystem::Drag(std::string_view objectPath, Vector2 delta, int steps) {
  GameObject* go = nullptr;
  auto pos = ResolveTarget("EventSystem.Drag", objectPath, go);
  if (!pos) return false;
  CheckOnTop("EventSystem.Drag", objectPath, go, *pos);
  return Drag(*pos, delta, steps);
}

bool EventSystem::Drag(Vector2 from, Vector2 delta, int steps) {
  constexpr int kId = -1;
  steps = std::max(steps, 1);
  PointerDown(kId, from);
  bool dragged = false;
  for (int i = 1; i <= steps; ++i) {
    PointerMove(kId, from + delta * (static_cast<float>(i) / static_cast<float>(steps)));
    dragged = dragged || UiModule::Get().pointers[kId].dragging;
  }
  PointerUp(kId, from + delta);
  return dragged;
}

void EventSystem::describe(TypeBuilder<EventSystem>& t) {
  t.field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
      .field("inputActionsPerSecond", &EventSystem::inputActionsPerSecond)
      .field("repeatDelay", &EventSystem::repeatDelay)
      .field("firstSelectedGameObject", &EventSystem::firstSelectedGameObject);
}
ENGINE_TYPE(EventSystem);

}  // namespace engine
