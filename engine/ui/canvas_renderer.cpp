/*
 * Empties a widget's drawing state and describes its cull switch to the registry.
 */
#include "engine/ui/canvas_renderer.h"

#include "engine/registry/type_builder.h"
#include "engine/render/material.h"

namespace engine {

void CanvasRenderer::Clear() {
  vertices_.clear();
  // Gives up this share only; other holders keep the material alive.
  material_.reset();
}

void CanvasRenderer::describe(TypeBuilder<CanvasRenderer>& t) {
  t.field("cull", &CanvasRenderer::cull);
}
ENGINE_TYPE(CanvasRenderer);

}  // namespace engine
