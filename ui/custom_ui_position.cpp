/*
 * Copies the local position of one of two marker transforms to the HUD element itself, so the
 * markers line up with it only when they share its parent's space.
 */
#include "ui/custom_ui_position.h"

#include "core/centinelas.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"

void customUIPosition::Start() {
  UpdatePositions();
}

void customUIPosition::UpdatePositions() {
  const engine::Transform* place =
      (Centinelas::InvertControls() ? position_invert : position_default).get();
  // An unset marker leaves the element where it is.
  if (place) transform()->setLocalPosition(place->localPosition());
}

void customUIPosition::describe(engine::TypeBuilder<customUIPosition>& t) {
  t.field("position_default", &customUIPosition::position_default)
      .field("position_invert", &customUIPosition::position_invert)
      .method("UpdatePositions", &customUIPosition::UpdatePositions);
}
ENGINE_TYPE(customUIPosition);
