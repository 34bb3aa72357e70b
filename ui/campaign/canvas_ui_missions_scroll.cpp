// The campaign map: opening and closing a chapter (the later cards move right to make room for
// its entries), the eased scroll of the scroll view and the content moves that bring a card or
// an entry into view.

#include "core/ease_function.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "ui/campaign/canvas_ui_missions.h"
#include "ui/campaign/episodio_ui.h"
#include "ui/campaign/mission_ui.h"

// Opening and closing must shift the cards by the same distance, so both ask here. The distance
// for chapter c depends on the card after it: a next card locked by time selects the second offset
// array, which leaves room for the time panel. The last chapter has no next card and takes the
// plain offset.
float CanvasUIMissions::OffsetFor(int c) {
  const EpisodioUI* next = Card(c + 1);
  return next && next->LockedByTime() ? OffsetDetailsLockedByTime(c) : OffsetDetails(c);
}

void CanvasUIMissions::ShowChapterDetails(int chapter) {
  if (isTargetingToScroll) return;
  StartRoutine(showDetails(chapter));
}

// isshowdetails keeps a second opening from running beside this one, since the routine spreads
// over several waits.
engine::Routine<> CanvasUIMissions::showDetails(int c) {
  if (isshowdetails) co_return;
  isshowdetails = true;
  if (isTranslatingChapters) {
    // A chapter move is running: the request is dropped.
    co_await engine::WaitSeconds(0.25f);
  } else {
    isTargetingToScroll = true;
    engine::Debug::Log("Details of: " + std::to_string(c));
    // Closing goes through the card, which calls HideChapterDetails; that shifts the later cards
    // back and resets currentDetailedChapter to -1. The wait lets that move finish before the next
    // shift starts, and the new index is stored after it so that the reset does not wipe it.
    if (currentDetailedChapter >= 0 && currentDetailedChapter != c) {
      engine::Debug::Log("Hiding details of: " + std::to_string(currentDetailedChapter));
      if (EpisodioUI* open = Card(currentDetailedChapter)) open->HideDetails(true);
      co_await engine::WaitSeconds(0.15f);
    }
    currentDetailedChapter = c;
    co_await translateChapters(c, 0.25f, OffsetFor(c), false);
    // The position is read after both moves: closing an earlier chapter has shifted this card
    // left, so a position taken at the start would be stale.
    if (EpisodioUI* card = Card(c)) co_await anchorPos(card->transform()->position());
    co_await engine::WaitSeconds(0.25f);
  }
  ForceLayout();
  isshowdetails = false;
}

// The chapter closed is the one the map holds as open, not the argument. The negated offset undoes
// the opening's shift: cards moved right by 300 go back by 300.
void CanvasUIMissions::HideChapterDetails(int /*chapter*/, bool resize) {
  if (currentDetailedChapter < 0) return;
  engine::Debug::Log(std::string("resize:") + (resize ? "True" : "False"));
  const int open = currentDetailedChapter;
  StartRoutine(translateChapters(open, 0.25f, -OffsetFor(open), false));
  currentDetailedChapter = -1;
}

// The shift happens in one step, and `time` has no effect on it. Card c stays where it is; the
// cards after it move. The content is resized one frame end later, and until then
// isTranslatingChapters makes showDetails drop requests.
engine::Routine<> CanvasUIMissions::translateChapters(int c, float /*time*/, float offset,
                                                      bool /*resize*/) {
  isTranslatingChapters = true;
  for (size_t i = static_cast<size_t>(std::max(c + 1, 0)); i < episodes.size(); ++i)
    if (EpisodioUI* card = episodes[i].get()) {
      engine::Transform* t = card->transform();
      t->setPosition(t->position() + engine::Vector3(offset, 0, 0));
    }
  ForceLayout();
  co_await engine::EndOfFrame();
  ResizeContent();
  isTranslatingChapters = false;
}

// Records the present scroll position as the start, so a new target given in the middle of a move
// continues from where the view stands.
void CanvasUIMissions::MoveScrollTo(float v) {
  initialScroll = myscroll ? myscroll->horizontalNormalizedPosition() : 0.0f;
  targetScroll = v;
  counterTargetingScroll = 0;
  isTargetingToScroll = true;
}

void CanvasUIMissions::MoveScrollTo(MissionUI* entry) {
  const engine::GameObject* tmpl = MissionUI_template.get();
  engine::RectTransform* content = contentRect.get();
  if (!entry || !tmpl || !content) return;
  // Turns a distance in world units into a scroll position, measured from the mission template.
  // With a content width of 1095 the span is 1020 / 3.4 + 20 = 320, so an entry 160 units right of
  // the template scrolls to 0.5.
  const float span = (content->rect().width - 75) / 3.4f + 20;
  MoveScrollTo((entry->transform()->position().x - tmpl->transform()->position().x) / span);
}

void CanvasUIMissions::Update() {
  if (!isTargetingToScroll) return;
  counterTargetingScroll += engine::Time::deltaTime();
  const float e =
      EaseFunction::EaseValue(EaseFunction::tipoEase::easeInOutBack, counterTargetingScroll);
  engine::ScrollRect* scroll = myscroll.get();
  // The move ends the first time the eased value reaches 1, and the exact target is set, so an
  // overshoot above 1 is not shown.
  if (e >= 1) {
    isTargetingToScroll = false;
    if (scroll) scroll->setHorizontalNormalizedPosition(targetScroll);
    return;
  }
  // A blend of start and target: from 0.2 to 0.8 with e = 0.5 the view stands at 0.5.
  if (scroll) scroll->setHorizontalNormalizedPosition((1 - e) * initialScroll + e * targetScroll);
}

engine::Routine<> CanvasUIMissions::anchorPos(engine::Vector3 p) {
  engine::RectTransform* content = contentRect.get();
  const engine::Transform* viewport = content ? content->parent() : nullptr;
  if (!viewport) co_return;
  isTargetingToScroll = true;
  const engine::Vector3 start = content->position();
  // The content moves by the distance between p and the viewport, so p ends at the viewport's x.
  // With the viewport at 0, the card at 400 and the content at -100, the target is -500.
  const engine::Vector3 target(start.x - (p.x - viewport->position().x), start.y, start.z);
  float timeLeft = kAnchorSeconds;
  while (timeLeft > 0) {
    // The map can be destroyed during a wait, so the reference is tested again before the raw
    // pointer is used.
    if (!contentRect) co_return;
    content->setPosition(engine::Vector3::Lerp(start, target, 1 - timeLeft / kAnchorSeconds));
    timeLeft -= engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  if (!contentRect) co_return;
  content->setPosition(target);
  isTargetingToScroll = false;
}

engine::Routine<> CanvasUIMissions::centerPos(engine::Vector3 p) {
  engine::RectTransform* content = contentRect.get();
  const engine::Transform* viewport = content ? content->parent() : nullptr;
  const engine::Transform* center = contenct_refCenter.get();
  if (!viewport || !center) co_return;
  isTargetingToScroll = true;
  const engine::Vector3 start = content->position();
  const engine::Vector3 target(start.x - (p.x - center->position().x), start.y, start.z);
  float timeLeft = kCenterSeconds;
  while (timeLeft > 0) {
    if (!contentRect || !contenct_refCenter) co_return;
    const engine::Vector3 at = engine::Vector3::Lerp(start, target, 1 - timeLeft / kCenterSeconds);
    // The content's left edge would come into view: the eased scroll takes over from here.
    if (at.x > viewport->position().x) co_return;
    content->setPosition(at);
    timeLeft -= engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  // The loop tests the interpolated positions, not the target itself, so the last step needs its
  // own test against the viewport's edge.
  if (!contentRect || target.x > viewport->position().x) co_return;
  content->setPosition(target);
  isTargetingToScroll = false;
}

// Uses anchorPos, so the card is brought to the viewport's x and not to contenct_refCenter.
void CanvasUIMissions::CenterChapter(int chapter) {
  if (EpisodioUI* card = Card(chapter)) StartRoutine(anchorPos(card->transform()->position()));
}
