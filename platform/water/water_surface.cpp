/*
 * Answers one height for every x and z, read anew at each call: an object at y 1.5 with level 0.25
 * gives 1.75.
 */
#include "platform/water/water_surface.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"

WaterSurface* WaterSurface::Find() {
  return engine::FindObjectOfType<WaterSurface>();
}

float FlatWaterSurface::WaterHeight(float, float) const {
  return transform()->position().y + level;
}

void FlatWaterSurface::describe(engine::TypeBuilder<FlatWaterSurface>& t) {
  t.field("level", &FlatWaterSurface::level);
}
ENGINE_TYPE(FlatWaterSurface);
