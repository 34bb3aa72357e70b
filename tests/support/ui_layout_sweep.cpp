/*
 * Measures the buttons on the screen, taps each in the middle and collects what is wrong as lines
 * of text. SweepLayout brings the canvases up to date, drops the buttons that do not qualify, then
 * checks the rest against the screen, their parent and a raycast. Dropped buttons are left out of
 * the count as well as the faults, while a counted one can add several faults. The helpers walk up
 * the transform parents to find the canvas and the masks that apply.
 */
#include "tests/support/ui_layout_sweep.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace coverline::testing {
namespace {

// Screen pixels a rectangle may stick out by (rounding of scaled layouts).
constexpr float kSlack = 1.0f;

struct ScreenBox {
  float x0, y0, x1, y1;
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  bool contains(engine::Vector2 p) const {
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
  }
  // Each edge has kSlack to spare: against a screen starting at 0, a left edge at -0.8 is inside
  // and one at -1.2 is not. The contains test above has no such slack.
  bool inside(const ScreenBox& o) const {
    return x0 >= o.x0 - kSlack && y0 >= o.y0 - kSlack && x1 <= o.x1 + kSlack && y1 <= o.y1 + kSlack;
  }
  std::string str() const {
    return fmt::format("({:.0f}, {:.0f})-({:.0f}, {:.0f})", x0, y0, x1, y1);
  }
};

// The search starts at t itself and passes over disabled canvases; null means that no active
// canvas holds the object.
engine::Canvas* CanvasAbove(engine::Transform* t) {
  for (; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<engine::Canvas>(); c && c->isActiveAndEnabled())
      return c;
  return nullptr;
}

// Takes the upright box around all four corners, so a rotated rectangle gives a box larger than
// itself.
ScreenBox BoxOf(engine::RectTransform& rt) {
  std::array<engine::Vector3, 4> c;
  rt.GetWorldCorners(c);
  engine::Canvas* canvas = CanvasAbove(&rt);
  const engine::Camera* cam = canvas ? canvas->eventCamera() : nullptr;
  // The edges start inside out, so the first corner replaces all four.
  ScreenBox b{1e9f, 1e9f, -1e9f, -1e9f};
  for (const engine::Vector3& w : c) {
    const engine::Vector2 p = engine::RectTransformUtility::WorldToScreenPoint(cam, w);
    b.x0 = std::min(b.x0, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

// An object counts as within itself, and a null inner is within nothing. A hit on a button's label
// therefore counts as a hit on the button.
bool Within(const engine::GameObject* inner, const engine::GameObject* outer) {
  for (const engine::Transform* t = inner ? inner->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == outer) return true;
  return false;
}

bool Clips(const engine::GameObject* go) {
  const auto* mask = go->GetComponent<engine::Mask>();
  const auto* rectMask = go->GetComponent<engine::RectMask2D>();
  return (mask && mask->isActiveAndEnabled()) || (rectMask && rectMask->isActiveAndEnabled());
}

// Whether a mask clips the object's sub-tree (a scroll view's items, a ticker's lines).
bool UnderAMask(engine::Transform* t) {
  // Begins at the parent, since a mask on the object itself does not make it an item in a masked
  // view.
  for (t = t->parent(); t; t = t->parent())
    if (Clips(t->gameObject())) return true;
  return false;
}

// Whether a mask above the button clips the point away: the button scrolled out of its view.
bool ClippedAt(engine::Transform* t, engine::Vector2 p) {
  for (t = t->parent(); t; t = t->parent()) {
    if (!Clips(t->gameObject())) continue;
    auto* rt = dynamic_cast<engine::RectTransform*>(t);
    if (rt && !BoxOf(*rt).contains(p)) return true;
  }
  return false;
}

// Whether the button stands behind a modal layer at `p`: above it there, something that takes
// pointers over the whole screen (a dialog's shade, a full-screen panel).
bool BehindAModal(const engine::GameObject* button, engine::Vector2 p, const ScreenBox& screen) {
  // The order of the hits matters: the walk ends at the button, so only what is listed ahead of it
  // can count as a modal layer.
  for (const engine::RaycastResult& hit : engine::EventSystem::RaycastAll(p)) {
    if (Within(hit.gameObject.get(), button)) return false;
    auto* rt = hit.gameObject->GetComponent<engine::RectTransform>();
    // The screen must fit inside the hit, not the other way round. With the slack, a panel from
    // 0.5 to 1919.5 still covers a screen 1920 wide.
    if (rt && screen.inside(BoxOf(*rt))) return true;
  }
  return false;
}

}  // namespace

LayoutSweep SweepLayout(const LayoutSweepOptions& options) {
  // Pending layout has to be applied before any corner is read, or the boxes could be out of date.
  engine::Canvas::ForceUpdateCanvases();
  LayoutSweep sweep;
  const ScreenBox screen{0, 0, static_cast<float>(engine::Screen::width()),
                         static_cast<float>(engine::Screen::height())};
  for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
    engine::GameObject* go = button->gameObject();
    if (!button->isActiveAndEnabled() || !button->IsInteractable()) continue;
    if (engine::CanvasGroup::EffectiveAlpha(go) <= 0.0f ||
        !engine::CanvasGroup::EffectiveBlocksRaycasts(go))
      continue;
    auto* rt = go->GetComponent<engine::RectTransform>();
    if (!rt || !CanvasAbove(rt)) continue;
    const std::string path = rt->path();
    // This is a plain text prefix, not a match of whole path parts: "Menu/Shop" also lets
    // "Menu/ShopOld" through.
    if (!options.under.empty() &&
        std::none_of(options.under.begin(), options.under.end(),
                     [&](const std::string& p) { return path.rfind(p, 0) == 0; }))
      continue;
    const ScreenBox box = BoxOf(*rt);
    const engine::Vector2 centre{(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2};
    // Only the centre decides: a button half scrolled out stays in the sweep while its centre
    // shows.
    if (ClippedAt(rt, centre)) continue;
    if (options.area && !box.inside({options.area->xMin(), options.area->yMin(),
                                     options.area->xMax(), options.area->yMax()}))
      continue;
    const bool masked = UnderAMask(rt);  // its view clips what sticks out
    ++sweep.buttons;
    if (!masked && !box.inside(screen)) {
      sweep.faults.push_back(fmt::format("{} lies off the screen at {}", path, box.str()));
      // A tap off the screen would only add a second fault for the same cause. On a screen 1920
      // wide, a button from 1800 to 2000 has its centre at 1900 and goes on to the tap, while one
      // from 1900 to 2000 stops here.
      if (!screen.contains(centre)) continue;
    }
    // Matched by object name, not path, so every button of that name skips the parent check.
    const bool hung =
        std::find(options.hung.begin(), options.hung.end(), go->name()) != options.hung.end();
    if (!masked && !hung) {
      if (auto* parent = dynamic_cast<engine::RectTransform*>(rt->parent())) {
        const ScreenBox outer = BoxOf(*parent);
        if (outer.width() > kSlack && outer.height() > kSlack && !box.inside(outer))
          sweep.faults.push_back(
              fmt::format("{} at {} sticks out of its parent at {}", path, box.str(), outer.str()));
      }
    }
    const engine::RaycastResult hit = engine::EventSystem::Raycast(centre);
    // Validity is tested first because the branches after it use the object that was hit.
    if (!hit.isValid())
      sweep.faults.push_back(fmt::format("{} takes no tap at its centre", path));
    else if (!Within(hit.gameObject.get(), go) && !BehindAModal(go, centre, screen))
      sweep.faults.push_back(
          fmt::format("{} is covered by {}", path, hit.gameObject->transform()->path()));
  }
  return sweep;
}

}  // namespace coverline::testing
