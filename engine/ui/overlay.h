#pragma once
// An immediate-mode overlay: labels and buttons that code draws anew every frame (debug read-outs,
// test panels), apart from the canvases. Positions are in pixels from the screen's top-left
// corner. Nothing is drawn; the frame's record is kept so that tests and tools can read it back.
//
// The record belongs to the frame that drew it: the first draw of a new frame starts an empty
// one, and a frame that drew nothing shows none. A click injected between two frames is seen in
// the next one only: every button of that frame containing the point answers true. A label may
// carry a style (its font size and colour); without one it shows in the overlay's default size,
// in white.

#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace engine {

struct OverlayStyle {
  int fontSize = 0;  // 0: the overlay's default size
  Color color = Color::white();

  friend bool operator==(const OverlayStyle&, const OverlayStyle&) = default;
};

struct OverlayItem {
  enum class Kind { Label, Button };
  Kind kind = Kind::Label;
  Rect rect;
  std::string text;
  OverlayStyle style;
};

class Overlay {
 public:
  static void Label(const Rect& rect, std::string text, const OverlayStyle& style = {});
  // True when this frame's click fell inside the button.
  static bool Button(const Rect& rect, std::string text);

  // What was drawn in the current frame (empty when nothing was).
  static const std::vector<OverlayItem>& items();
  // This frame's first label or button whose rect holds the point, or null.
  static const OverlayItem* ItemAt(Vector2 point);

  static void InjectClick(Vector2 point);

  static void Reset();
};

}  // namespace engine
