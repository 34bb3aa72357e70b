#pragma once
// The layout sweep of the menu tests: every button a player sees (shown, interactable, not faded
// out, not scrolled out of its view) is looked at as a finger would find it: its rectangle on
// the screen and inside its parent's (a parent without an area, a mere anchor, is passed over;
// so is the rectangle of an item inside a scroll view's mask, which clips it), and a tap at its
// centre reaching it rather than something drawn over it. A button behind a modal layer (above
// it at its centre, something taking pointers over the whole screen: a dialog's shade, a
// full-screen panel) is covered as meant. Each fault is one line naming the button's path and
// what is wrong.

#include <optional>
#include <string>
#include <vector>

#include "engine/math/rect.h"

namespace coverline::testing {

struct LayoutSweepOptions {
  // Only the buttons whose path starts with one of these (all when empty).
  std::vector<std::string> under;
  // Only the buttons lying wholly in this area of the screen, in pixels (the middle of an
  // endless row, whose cells slide under its arrows and off the screen's edges at its ends).
  std::optional<engine::Rect> area;
  // Names of buttons hung outside their parent by design (a card widget's controls below the
  // card), whose parent is not checked.
  std::vector<std::string> hung;
};

struct LayoutSweep {
  int buttons = 0;  // the buttons looked at
  std::vector<std::string> faults;
};

LayoutSweep SweepLayout(const LayoutSweepOptions& options = {});

}  // namespace coverline::testing
