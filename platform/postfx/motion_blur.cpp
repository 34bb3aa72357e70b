/*
 * Registers the motion blur's two settings with the engine; it draws nothing.
 */
#include "platform/postfx/motion_blur.h"

#include "engine/registry/type_builder.h"

void MotionBlur::describe(engine::TypeBuilder<MotionBlur>& t) {
  t.field("blurAmount", &MotionBlur::blurAmount).field("extraBlur", &MotionBlur::extraBlur);
}
ENGINE_TYPE(MotionBlur);
