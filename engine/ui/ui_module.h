#pragma once
// The UI's per-frame work and state (one instance per engine reset): canvases are brought up to
// date, and pointers and the navigation axes are processed in frame step 1, after Input has taken
// the frame's events.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/math/vector.h"
#include "engine/ui/event_data.h"

namespace engine {

class Canvas;
class EventSystem;
class InputField;

class UiModule : public RuntimeModule {
 public:
  // The module of the running engine (made on first use after a reset).
  static UiModule& Get();

  void PumpAsync(float unscaledDt) override;

  void UpdateCanvases();

  // Canvases and event systems register while enabled, in the order they were enabled. The list
  // of canvases may hold empty entries (skip them): a disabled canvas leaves its place empty, and
  // the empty places are dropped once they outnumber the others.
  std::vector<Ref<Canvas>> canvases;
  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  // Counts the canvases made, destroyed, enabled and disabled (never reset).
  static uint64_t CanvasEpoch();
  static void BumpCanvasEpoch();
  std::vector<Ref<EventSystem>> systems;

  std::map<int, PointerEventData> pointers;
  Ref<GameObject> selected;
  Ref<InputField> focused;

 private:
  void Compact();
  void CompactLaidOut();
  void ProcessInput();
  void ProcessKeyboard();
  void ProcessNavigation();

  Vector2 lastMouse_{-1.0f, -1.0f};
  int touchFrames_ = 0;  // frames since a finger was last down
  Vector2 lastMove_{};   // the axes of the last move sent
  int moveRepeats_ = 0;  // moves sent since the axes last changed direction
  double lastMoveTime_ = 0;
  size_t emptyCanvases_ = 0;
  // The listed canvases whose transform is a RectTransform (fixed for an object's life), in the
  // same order: the only ones UpdateCanvases has anything to lay out in. Its empty places are
  // dropped after the pass that found one.
  std::vector<Ref<Canvas>> laidOut_;
  size_t emptyLaidOut_ = 0;
  int updating_ = 0;  // UpdateCanvases calls running
};

}  // namespace engine
