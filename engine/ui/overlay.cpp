/*
 * Keeps one frame's drawn items and one pending click in a single static state. Drawing goes
 * through Current, which empties the list once the frame count has moved on; reading compares
 * frame numbers and leaves the state alone.
 */
#include "engine/ui/overlay.h"

#include <optional>
#include <utility>

#include "engine/core/time.h"

namespace engine {
namespace {

struct PendingClick {
  Vector2 point;
  int frame = 0;  // the frame that sees it
};

struct OverlayState {
  std::vector<OverlayItem> items;
  int frame = -1;  // the frame the items belong to
  std::optional<PendingClick> click;
};

OverlayState& O() {
  static OverlayState state;
  return state;
}

// Far edges are excluded, so where two rects meet at x = 10, a point at 10 hits the right one
// alone.
bool Contains(const Rect& r, Vector2 p) {
  return p.x >= r.xMin() && p.x < r.xMax() && p.y >= r.yMin() && p.y < r.yMax();
}

// Starts the current frame's record when the one held is older.
std::vector<OverlayItem>& Current() {
  OverlayState& o = O();
  if (o.frame != Time::frameCount()) {
    o.items.clear();
    o.frame = Time::frameCount();
  }
  return o.items;
}

}  // namespace

void Overlay::Label(const Rect& rect, std::string text, const OverlayStyle& style) {
  Current().push_back({OverlayItem::Kind::Label, rect, std::move(text), style});
}

bool Overlay::Button(const Rect& rect, std::string text) {
  Current().push_back({OverlayItem::Kind::Button, rect, std::move(text)});
  const OverlayState& o = O();
  return o.click && o.click->frame == Time::frameCount() && Contains(rect, o.click->point);
}

const std::vector<OverlayItem>& Overlay::items() {
  static const std::vector<OverlayItem> kNone;
  const OverlayState& o = O();
  return o.frame == Time::frameCount() ? o.items : kNone;
}

// The pointer refers into the frame's list, so a later draw can invalidate it.
const OverlayItem* Overlay::ItemAt(Vector2 point) {
  for (const OverlayItem& item : items())
    if (Contains(item.rect, point)) return &item;
  return nullptr;
}

void Overlay::InjectClick(Vector2 point) {
  // Replaces a click still waiting. Injected in frame 7, it answers in frame 8 and is ignored from
  // 9 on.
  O().click = PendingClick{point, Time::frameCount() + 1};
}

void Overlay::Reset() {
  O() = OverlayState{};
}

}  // namespace engine
