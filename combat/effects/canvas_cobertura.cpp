#include "combat/effects/canvas_cobertura.h"

#include "engine/registry/type_builder.h"

void CanvasCobertura::describe(engine::TypeBuilder<CanvasCobertura>& t) {
  t.field("isDamaged", &CanvasCobertura::isDamaged);
}
ENGINE_TYPE(CanvasCobertura);
