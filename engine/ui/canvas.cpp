#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"

namespace engine {

// ------------------------------------------------------------------ Canvas

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) {
    if (Canvas* r = rootCanvas(); r && r != this) return r->scaleFactor();
  }
  return OwnScaleFactor();
}

float Canvas::OwnScaleFactor() const {
  return OwnScaleFactor(Screen::width(), Screen::height(), Screen::dpi());
}

float Canvas::OwnScaleFactor(int width, int height, float dpi) const {
  if (renderMode != RenderMode::WorldSpace)
    if (auto* s = scaler_.Get(*gameObject()); s && s->enabled())
      return s->ComputeScaleFactor(Vector2(static_cast<float>(width), static_cast<float>(height)),
                                   dpi);
  return scaleFactor_;
}

void Canvas::PassFacts::Read() {
  layoutEpoch = RectTransform::LayoutEpoch();
  canvases = UiModule::CanvasEpoch() + Behaviour::DestroyMarkCount();
  parents = Transform::ParentChangeCount();
  width = Screen::width();
  height = Screen::height();
  dpi = Screen::dpi();
}

float Canvas::referencePixelsPerUnit() const {
  if (auto* s = scaler_.Get(*gameObject()); s && s->enabled())
    return s->ComputeReferencePixelsPerUnit();
  if (!isRootCanvas())
    if (Canvas* r = rootCanvas(); r && r != this) return r->referencePixelsPerUnit();
  return referencePixelsPerUnit_;
}

Canvas::Canvas() { UiModule::BumpCanvasEpoch(); }
Canvas::~Canvas() { UiModule::BumpCanvasEpoch(); }

// Whether a canvas stands above this one changes only with a re-parenting or with a canvas
// made, destroyed (or marked for it), enabled or disabled (an ancestor's canvas switched while it
// was inactive is enabled or disabled again before this canvas is active), so the answer found
// while this canvas is active and enabled is kept until one of those counts moves.
bool Canvas::isRootCanvas() const {
  if (overrideSorting) return true;
  PassFacts f;
  // Both counts only grow: their sum moves when either does.
  f.canvases = UiModule::CanvasEpoch() + Behaviour::DestroyMarkCount();
  f.parents = Transform::ParentChangeCount();
  return IsRootIn(f);
}

bool Canvas::IsRootIn(const PassFacts& f) const {
  return overrideSorting || IsRootIn(f, isActiveAndEnabled());
}

bool Canvas::IsRootIn(const PassFacts& f, bool active) const {
  if (overrideSorting) return true;
  const uint64_t epoch = f.canvases;
  const uint64_t parents = f.parents;
  if (active && rootKnown_ && rootEpoch_ == epoch && rootParents_ == parents) return root_;
  const bool root = FindRoot();
  if (active) {
    rootKnown_ = true;
    root_ = root;
    rootEpoch_ = epoch;
    rootParents_ = parents;
  }
  return root;
}

bool Canvas::FindRoot() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
  return root;
}

int Canvas::renderOrder() const {
  if (isRootCanvas()) return sortingOrder;
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled() && c->isRootCanvas())
      return c->sortingOrder;
  return sortingOrder;
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Cast(transform()); }

Camera* Canvas::eventCamera() const {
  const Canvas* root = isRootCanvas() ? this : rootCanvas();
  if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  Camera* cam = root->worldCamera.get();
  if (cam && !cam->isActiveAndEnabled()) cam = nullptr;
  if (!cam && root->renderMode == RenderMode::WorldSpace) cam = Camera::main();
  return cam;
}

void Canvas::UpdateCanvas() {
  UpdateCanvasAs(overrideSorting ? FindRoot() : isRootCanvas());
}

bool Canvas::UpdateCanvasAs(bool root, const PassFacts* facts) {
  RectTransform* rt = rectTransform();
  if (!rt) return true;
  // A screen-space root (no canvas above it: isRootCanvas() keeps that answer unless sorting is
  // overridden) covers the screen. Camera canvases map like overlays here: their rectangle is
  // the screen in canvas units either way.
  const bool screenRoot = renderMode != RenderMode::WorldSpace && root;
  RectTransform* top = rt->chainTop();
  // What a pass would find unchanged since the last one changed nothing: no pose or layout
  // input moved, the same screen and scale. Placing the canvas again would set each value to
  // what it holds, and the walk below would be skipped.
  const uint64_t poseStamp = rt->changeStamp();
  const uint64_t epoch = facts ? facts->layoutEpoch : RectTransform::LayoutEpoch();
  float s = 0;
  int width = 0, height = 0;
  Camera* cam = nullptr;
  if (screenRoot) {
    // A root's scale factor is its own.
    s = std::max(facts ? OwnScaleFactor(facts->width, facts->height, facts->dpi) : OwnScaleFactor(),
                 1e-4f);
    cam = renderMode == RenderMode::ScreenSpaceCamera ? eventCamera() : nullptr;
    width = facts ? facts->width : Screen::width();
    height = facts ? facts->height : Screen::height();
    if (!cam && quiet_ && placedScale_ == s && placedWidth_ == width && placedHeight_ == height &&
        placedPose_ == poseStamp && top == walkedTop_ && top->chainStamp() == walkedStamp_ &&
        epoch == walkedEpoch_)
      return true;
  }
  const uint64_t chainBefore = top->chainStamp();
  if (screenRoot) {
    const Rect px = cam ? cam->pixelRect()
                        : Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    const Vector2 size(px.width / s, px.height / s);
    rt->SetAnchorsPivotAndSize(Vector2::zero(), Vector2::zero(), Vector2(0.5f, 0.5f), size);
    if (cam) {
      // Facing the camera, planeDistance ahead, one canvas height filling the view's height.
      const float worldHeight =
          cam->orthographic ? 2.0f * cam->orthographicSize
                            : 2.0f * planeDistance * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
      const float k = size.y > 0 ? worldHeight / size.y : 1.0f;
      if (rt->localScale() != Vector3(k, k, k)) rt->setLocalScale(Vector3(k, k, k));
      rt->setRotation(cam->transform()->rotation());
      rt->setPosition(cam->ViewportToWorldPoint(Vector3(0.5f, 0.5f, planeDistance)));
    } else {
      if (rt->localScale() != Vector3(s, s, s)) rt->setLocalScale(Vector3(s, s, s));
      if (rt->localRotation() != Quaternion::identity()) rt->setLocalRotation(Quaternion::identity());
      if (Transform* parent = rt->parent()) {
        // As setPosition would, but a frame that finds the same local position moves nothing.
        const Vector3 lp = parent->InverseTransformPoint(Vector3(px.center().x, px.center().y, 0.0f));
        if (std::memcmp(&lp, &rt->localPosition(), sizeof(Vector3)) != 0) rt->setLocalPosition(lp);
      } else {
        rt->setAnchoredPosition(px.center());
      }
    }
  }
  // Nothing in the tree changed since the last walk (most frames of a HUD): nothing to do.
  if (top == walkedTop_ && top->chainStamp() == walkedStamp_ &&
      RectTransform::LayoutEpoch() == walkedEpoch_) {
    Placed(rt, top, s, width, height, poseStamp, chainBefore, epoch, cam != nullptr);
    return false;
  }
  rt->ForceUpdateRectTransforms();
  // What the walk itself moved is laid out already: the counts after it are those to keep.
  walkedTop_ = top;
  walkedStamp_ = top->chainStamp();
  walkedEpoch_ = RectTransform::LayoutEpoch();
  Placed(rt, top, s, width, height, poseStamp, chainBefore, epoch, cam != nullptr);
  return false;
}

void Canvas::Placed(const RectTransform* rt, const RectTransform* top, float s, int width,
                    int height, uint64_t poseBefore, uint64_t chainBefore, uint64_t epochBefore,
                    bool onCamera) {
  // Quiet: the pass found everything as it left it (nothing placed, nothing walked). One that
  // placed the canvas on a camera is not: a later pass without the camera places it as an
  // overlay.
  quiet_ = !onCamera && rt->changeStamp() == poseBefore && top->chainStamp() == chainBefore &&
           RectTransform::LayoutEpoch() == epochBefore;
  placedScale_ = s;
  placedWidth_ = width;
  placedHeight_ = height;
  placedPose_ = rt->changeStamp();
}

void Canvas::ForceUpdateCanvases() { UiModule::Get().UpdateCanvases(); }

void Canvas::OnEnable() {
  UiModule::BumpCanvasEpoch();
  UiModule::Get().AddCanvas(this);
  UpdateCanvas();
}

void Canvas::OnDisable() {
  UiModule::BumpCanvasEpoch();
  UiModule::Get().RemoveCanvas(this);
}

void Canvas::describe(TypeBuilder<Canvas>& t) {
  enum_names<RenderMode>({{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2},
                          {"overlay", 0}, {"camera", 1}, {"world", 2}});
  t.field("renderMode", &Canvas::renderMode)
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("overrideSorting", &Canvas::overrideSorting)
      .field("pixelPerfect", &Canvas::pixelPerfect)
      .field("worldCamera", &Canvas::worldCamera)
      .field("planeDistance", &Canvas::planeDistance)
      .field("scaleFactor", &Canvas::scaleFactor_)
      .field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit_)
      .method("UpdateCanvas", &Canvas::UpdateCanvas);
}
ENGINE_TYPE(Canvas);

// ------------------------------------------------------------------ CanvasScaler

float CanvasScaler::ComputeScaleFactor(Vector2 screen, float dpi) const {
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      return scaleFactor;
    case ScaleMode::ScaleWithScreenSize: {
      if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
      const float rw = screen.x / referenceResolution.x;
      const float rh = screen.y / referenceResolution.y;
      switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
          return std::min(rw, rh);
        case ScreenMatchMode::Shrink:
          return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
          // Blend on log2 so that the midpoint of a 2x and a 1x ratio is sqrt(2), not 1.5.
          const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
          const float lw = std::log2(rw);
          const float lh = std::log2(rh);
          return std::exp2(lw + (lh - lw) * m);
        }
      }
    }
    case ScaleMode::ConstantPhysicalSize: {
      const float d = dpi > 0 ? dpi : fallbackScreenDPI;
      float target = 72.0f;
      switch (physicalUnit) {
        case PhysicalUnit::Centimeters: target = 2.54f; break;
        case PhysicalUnit::Millimeters: target = 25.4f; break;
        case PhysicalUnit::Inches: target = 1.0f; break;
        case PhysicalUnit::Points: target = 72.0f; break;
        case PhysicalUnit::Picas: target = 6.0f; break;
      }
      return d / target;
    }
  }
  return 1.0f;
}

float CanvasScaler::ComputeReferencePixelsPerUnit() const {
  if (uiScaleMode != ScaleMode::ConstantPhysicalSize) return referencePixelsPerUnit;
  float target = 72.0f;
  switch (physicalUnit) {
    case PhysicalUnit::Centimeters: target = 2.54f; break;
    case PhysicalUnit::Millimeters: target = 25.4f; break;
    case PhysicalUnit::Inches: target = 1.0f; break;
    case PhysicalUnit::Points: target = 72.0f; break;
    case PhysicalUnit::Picas: target = 6.0f; break;
  }
  return defaultSpriteDPI > 0 ? referencePixelsPerUnit * target / defaultSpriteDPI
                              : referencePixelsPerUnit;
}

void CanvasScaler::OnEnable() {
  if (auto* c = gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) c->UpdateCanvas();
}

void CanvasScaler::describe(TypeBuilder<CanvasScaler>& t) {
  enum_names<ScaleMode>(
      {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}, {"ConstantPhysicalSize", 2}});
  enum_names<ScreenMatchMode>({{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});
  enum_names<PhysicalUnit>(
      {{"Centimeters", 0}, {"Millimeters", 1}, {"Inches", 2}, {"Points", 3}, {"Picas", 4}});
  t.field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .field("scaleFactor", &CanvasScaler::scaleFactor)
      .field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit)
      .field("referenceResolution", &CanvasScaler::referenceResolution)
      .field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .field("physicalUnit", &CanvasScaler::physicalUnit)
      .field("fallbackScreenDPI", &CanvasScaler::fallbackScreenDPI)
      .field("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI);
}
ENGINE_TYPE(CanvasScaler);

// ------------------------------------------------------------------ CanvasGroup

namespace {
// Calls fn for each enabled group over go, nearest first, until a group ignoring its parents.
template <class F>
void ForEachGroup(const GameObject* go, F&& fn) {
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    bool stop = false;
    for (const auto& c : t->gameObject()->components()) {
      if (!detail::IsKindOf<CanvasGroup>(c.get())) continue;
      auto* g = static_cast<CanvasGroup*>(c.get());
      if (!g->enabled() || g->isDestroying()) continue;
      if (!fn(*g)) return;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
  float a = 1.0f;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    ok = g.interactable;
    return ok;
  });
  return ok;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    ok = g.blocksRaycasts;
    return ok;
  });
  return ok;
}

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
  t.field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
      .method("SetAlpha", &CanvasGroup::SetAlpha)
      .method("SetInteractable", &CanvasGroup::SetInteractable)
      .method("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}
ENGINE_TYPE(CanvasGroup);

}  // namespace engine
