/*
 * Repaints the gauge from the fill amount alone, with one threshold for the fire group and another
 * for the zoom group. The fire group is painted every frame; the zoom group turns white once and
 * is then left alone until the fill rises again.
 */
#include "combat/player/input/ui3dtouch.h"

#include <algorithm>

#include "core/centinelas.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"

namespace {

using Colour = Centinelas::enumcolores;

// Skips an unset graphic, which is what makes fxadd optional.
void Paint(engine::Graphic* g, Colour colour, int alpha) {
  if (g) g->color = Centinelas::_color(colour, alpha).ToColor();
}

}  // namespace

void ui3dtouch::LateUpdate() {
  if (!isActive) return;
  engine::Image* fill = fillimage.get();
  float f = fill ? fill->fillAmount() : 0;
  if (f > 0.82f) {
    Paint(FireText.get(), Colour::negro, 255);
    Paint(fill, Colour::naranja, 230);
    Paint(FireLine.get(), Colour::negro, 120);
    Paint(fxadd.get(), Colour::naranja, 255);
  } else {
    Paint(FireText.get(), Colour::blanco, 120);
    Paint(fill, Colour::naranja, 200);
    Paint(FireLine.get(), Colour::blanco, 120);
    // The glow fades in from 0.65: a fill of 0.75 gives alpha 127. The max keeps alpha from going
    // negative below that, and the branch ends at 0.82, near 216.
    Paint(fxadd.get(), Colour::rojo, static_cast<int>(std::max(0.0f, (f - 0.65f) * 5 * 255)));
  }
  if (f > 0.35f) {
    changedColor1 = true;
    Paint(ZoomText1.get(), Colour::negro, 120);
    Paint(ZoomLine.get(), Colour::negro, 120);
  } else if (changedColor1) {
    Paint(ZoomText1.get(), Colour::blanco, 120);
    Paint(ZoomLine.get(), Colour::blanco, 120);
    changedColor1 = false;
  }
}

void ui3dtouch::describe(engine::TypeBuilder<ui3dtouch>& t) {
  t.field("fillimage", &ui3dtouch::fillimage)
      .field("ZoomText1", &ui3dtouch::ZoomText1)
      .field("ZoomLine", &ui3dtouch::ZoomLine)
      .field("FireLine", &ui3dtouch::FireLine)
      .field("FireText", &ui3dtouch::FireText)
      .field("fxadd", &ui3dtouch::fxadd);
}
ENGINE_TYPE(ui3dtouch);
