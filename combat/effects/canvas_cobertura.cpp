#include "combat/effects/canvas_cobertura.h"

#include "engine/registry/type_builder.h"

void CanvasCobertura::updateText(float damage) {
  if (isDamaged) return;
  lostShare = damage;
  if (damage >= 0.99f) isDamaged = true;
}

void CanvasCobertura::describe(engine::TypeBuilder<CanvasCobertura>& t) {
  t.field("isDamaged", &CanvasCobertura::isDamaged);
}
ENGINE_TYPE(CanvasCobertura);
