/*
 * Holds a reference to the one camera the flares are drawn for and looks it up afresh at each
 * question, so an empty reference simply reads as not drawing.
 */
#include "engine/render/lens_flare.h"

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"

namespace engine {

void LensFlare::SetCamera(Camera* camera) {
  targetCamera = camera;
}

Camera* LensFlare::camera() const {
  return targetCamera.get();
}

bool LensFlare::IsDrawing() const {
  const Camera* c = targetCamera.get();
  return c && c->isActiveAndEnabled() && isActiveAndEnabled();
}

void LensFlare::describe(TypeBuilder<LensFlare>& t) {
  t.field("targetCamera", &LensFlare::targetCamera);
}

ENGINE_TYPE(LensFlare);

}  // namespace engine
