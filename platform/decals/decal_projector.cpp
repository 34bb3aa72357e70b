/*
 * Registers the component type with pushDistance as its one described field.
 */
#include "platform/decals/decal_projector.h"

#include "engine/registry/type_builder.h"

void DecalProjector::describe(engine::TypeBuilder<DecalProjector>& t) {
  t.field("pushDistance", &DecalProjector::pushDistance);
}
ENGINE_TYPE(DecalProjector);
